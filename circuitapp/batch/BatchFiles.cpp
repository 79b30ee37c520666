/*
 * Converts the batch and group lists to text and back, and reads such files whole. The conversions
 * work on strings alone; ReadTextFile does the file access and rejects content that is not text.
 * The parsers fill a local value and hand it over at the end, so a failure halfway never leaves a
 * partly read result. Writers and parsers depend on the same line positions, so a layout changed
 * on one side must be changed on the other. Job ticks are addressed through JobIndex throughout,
 * ten entries to a model.
 */
#include "circuitapp/batch/BatchFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "circuitapp/batch/ResultPaths.h"
#include "core/DataReader.h"
#include "core/FileWriting.h"
#include "core/ReadingKit.h"
#include "core/SafeFile.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"
#include "platform/WholeFile.h"

namespace pellucor::circuitapp {

// The limits are clamped to the matrix, so longer lists do not index past its 40 entries. For 2
// models and 3 files it looks at entries 0 to 2 and 10 to 12.
int CountSelectedJobs(const JobMatrix& jobs, int models, int files) {
    int n = 0;
    for (int m = 0; m < std::min(models, MaxBatchModels); ++m)
        for (int f = 0; f < std::min(files, MaxBatchFiles); ++f)
            if (jobs[JobIndex(m, f)] == 1) ++n;
    return n;
}

namespace {

std::string Lower(const std::string& s) {
    std::string out = s;
    // The cast is needed because tolower is undefined for negative char values, which bytes above
    // 0x7F can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "%5d %40s \n": the count right-aligned in five, the text in forty.
std::string CountLine(int count, const char* text) { return FormatText("%5d %40s \n", count, text); }

}  // namespace

// Stable, so items differing only in case keep their order: "b", "A", "a" becomes "A", "a", "b".
void SortCaseless(std::vector<std::string>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
}

std::string DateTimeLine(bool periodDecimal) {
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const platform::DateTime now = platform::Now();
    return platform::FormatDate(now, periodDecimal) + ",  " + platform::FormatTime(now);
}

std::string SetupCompanion(const std::string& setupFile, const std::string& extension) {
    return StripExtension(setupFile) + extension;
}

std::string SetupFileText(const std::string& appFolder, const SetupPaths& p) {
    std::string text;
    for (const std::string* s : {&p.modelList, &p.dataList, &p.inputFolder, &p.outputFolder})
        text += StoredPath(appFolder, *s) + "\r\n";
    return text;
}

// Lines come back in the order SetupFileText writes them, still in their stored form. Lines after
// the fourth are ignored; with fewer than four, `lines` is untouched.
bool ParseSetupText(const std::string& text, std::vector<std::string>& lines) {
    std::vector<std::string> all = SplitTextLines(text);
    if (all.size() < 4) return false;
    all.resize(4);
    lines = all;
    return true;
}

std::string ListFileText(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& s : items) text += s + "\r\n";
    return text;
}

std::vector<std::string> ListFileItems(const std::string& text) {
    std::vector<std::string> items;
    // Blank lines are dropped, so an empty item written by ListFileText does not come back.
    for (const std::string& line : SplitTextLines(text))
        if (!line.empty()) items.push_back(line);
    return items;
}

std::string JobCheckText(const JobMatrix& jobs) {
    std::string text;
    for (int v : jobs) text += FormatText("%2d \n", v);
    return text;
}

bool ParseJobCheckText(const std::string& text, JobMatrix& jobs) {
    // A damaged file ticks nothing: what `jobs` held belongs to another set-up.
    jobs.fill(0);
    const std::vector<std::string> lines = SplitTextLines(text);
    if (lines.size() < JobMatrixSize) return false;
    JobMatrix read{};
    for (int k = 0; k < JobMatrixSize; ++k) {
        // A number no entry holds (4294967297 would wrap round to 1, a job) is refused.
        if (!WholeCount(lines[k], IntMin, IntMax, read[k])) return false;
    }
    jobs = read;
    return true;
}

std::string JobListText(const JobListContent& c) {
    std::string t = c.dateLine + "\n" + c.setupFile + "\n\n";
    t += CountLine(static_cast<int>(c.models.size()), "  = the number of models");
    for (const std::string& m : c.models) t += m + "\n";
    t += "\n" + c.inputLine + "\n" + c.outputLine + "\n\n";
    t += CountLine(static_cast<int>(c.files.size()), "  = the number of files");
    for (const std::string& f : c.files) t += f + "\n";
    t += "\n";
    t += FormatText("%s \n", "Job identification");
    for (size_t m = 0; m < c.models.size(); ++m)
        for (size_t f = 0; f < c.files.size(); ++f) {
            // The bounds are tested before the index is formed. With 11 files, model 0 and file 10
            // would give entry 10, which is the tick of model 1 and file 0.
            const bool job = m < MaxBatchModels && f < MaxBatchFiles &&
                             c.jobs[JobIndex(static_cast<int>(m), static_cast<int>(f))] == 1;
            t += ParFileNameFor(c.files[f], c.models[m]) + (job ? "    : selected..." : "    : skipped...") + "\n";
        }
    return t;
}

// Four heading lines, a blank, the count and a blank put the first job at line index 7, where
// ParseStatisticsText starts. A ticked job takes six lines and a skipped one three, so a line
// break inside any field would shift all that follows.
std::string StatisticsText(const StatisticsContent& c) {
    std::string t = c.dateLine + "\n" + c.fileLine + "\n" + c.inputLine + "\n" + c.outputLine + "\n\n";
    t += FormatText("%5d %40s \n\n", static_cast<int>(c.rows.size()), "  = the number of available jobs");
    for (const JobRow& r : c.rows) {
        t += r.description + "\n";
        if (r.ticked) {
            t += std::string(r.failed ? FailedLine : CompletedLine) + "\n";
            t += r.started + "\n" + r.completed + "\n" + r.elapsed + "\n";
        } else {
            t += std::string(SkippedLine) + "\n";
        }
        t += "\n";
    }
    return t;
}

bool ParseStatisticsText(const std::string& text, StatisticsContent& out, std::string& why) {
    const std::vector<std::string> lines = SplitTextLines(text);
    if (lines.size() < 7) {
        why = "The file ends before its list of jobs.";
        return false;
    }
    StatisticsContent read;
    read.dateLine = lines[0];
    read.fileLine = lines[1];
    read.inputLine = lines[2];
    read.outputLine = lines[3];
    int n = 0;
    // The count line carries words after its number, so just its beginning is read as a number.
    if (!LeadingCount(lines[5], 0, 100000, n)) {
        why = "The number of jobs is not a number.";
        return false;
    }
    size_t at = 7;
    auto next = [&](std::string& line) {
        if (at >= lines.size()) return false;
        line = lines[at++];
        return true;
    };
    for (long k = 0; k < n; ++k) {
        JobRow r;
        std::string status, blank;
        if (!next(r.description) || !next(status)) {
            why = "The file ends before its last job.";
            return false;
        }
        // Any status that begins with "C" is a completed job, as it always was.
        const bool completed = !status.empty() && status[0] == 'C';
        // compare copes with a status shorter than seven characters, even an empty one; it simply
        // does not match.
        const bool failed = status.compare(0, 7, "Failed.") == 0;
        if (completed || failed) {
            r.ticked = true;
            r.failed = failed;
            if (!next(r.started) || !next(r.completed) || !next(r.elapsed)) {
                why = "The file ends before its last job.";
                return false;
            }
        } else {
            // A skipped job has no time lines in the file, so none are consumed here; reading them
            // would swallow the next job.
            r.started = r.completed = r.elapsed = "  ";
        }
        // The result is ignored, so the last job may lack its closing blank line.
        next(blank);
        read.rows.push_back(r);
    }
    out = std::move(read);
    return true;
}

std::string GroupFolderText(const std::string& dataFolder, const std::string& parFolder) {
    return dataFolder + "\r\n" + parFolder + "\r\n";
}

// The count stands at line index 5 and the members start at index 6. Lines end in LF here, unlike
// the CR LF of GroupFolderText.
std::string MemberListText(const MemberListContent& c) {
    std::string t = c.dateLine + "\n" + c.groupFile + "\n" + c.dataFolder + "\n" + c.parFolder + "\n\n";
    t += CountLine(static_cast<int>(c.members.size()), "  = the number of files");
    for (const std::string& m : c.members) t += m + "\n";
    return t;
}

bool ReadTextFile(const std::string& path, std::string& out, std::string& why) {
    std::string text, reason;
    std::error_code ec;
    switch (platform::ReadFileWhole(path, DataFileByteLimit, &text, &reason)) {
        case platform::WholeRead::Read: break;
        case platform::WholeRead::Folder:
        case platform::WholeRead::NotAFile:
        case platform::WholeRead::TooLarge:
            // The reader's own reason, as a sentence of the box.
            reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
            why = reason + ".";
            return false;
        case platform::WholeRead::NotOpened:
            // The error code overload does not throw; a path that cannot be examined is reported
            // as missing.
            why = std::filesystem::exists(path, ec) ? "It cannot be opened." : "There is no such file.";
            return false;
        case platform::WholeRead::Failed: why = "It cannot be read."; return false;
    }
    // Tabs, line ends, form feeds and the old end-of-file mark are text;
    // other control bytes only come from a file of another kind.
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 names are accepted, while a zero byte is enough to
        // refuse the file.
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A) {
            why = "It is not a text file.";
            return false;
        }
    }
    out = std::move(text);
    return true;
}

bool ReadWholeTextFile(const std::string& path, std::string& out) {
    std::string why;
    return ReadTextFile(path, out, why);
}

// Shortened to the stored form first, so `width` applies to what is shown and not to the whole
// path.
std::string PathForDisplay(const std::string& path, size_t width) {
    return ShortForDisplay(StoredPath(State().Folders.AppFolder, path), width);
}

std::string ShortForDisplay(const std::string& text, size_t width) {
    std::string clean = text;
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    // Widths below 8 return the text uncut, which also keeps the subtraction of 3 below from
    // wrapping round.
    if (clean.size() <= width || width < 8) return clean;
    // Width counts bytes. For 80, tail is 38 and head 39, and with the three dots that makes 80
    // again.
    const size_t tail = (width - 3) / 2, head = width - 3 - tail;
    // Never cut inside a UTF-8 sequence.
    size_t h = head, t = clean.size() - tail;
    while (h > 0 && (static_cast<unsigned char>(clean[h]) & 0xC0) == 0x80) --h;
    while (t < clean.size() && (static_cast<unsigned char>(clean[t]) & 0xC0) == 0x80) ++t;
    return clean.substr(0, h) + "..." + clean.substr(t);
}

}  // namespace pellucor::circuitapp
