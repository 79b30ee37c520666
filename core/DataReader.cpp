#include "core/DataReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <istream>
#include <sstream>
#include <string>
#include <limits>
#include <utility>
#include <vector>

#include "core/DataColumns.h"
#include "core/FileWriting.h"
#include "core/ReadingKit.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "platform/WholeFile.h"

namespace pellucor {

namespace {

constexpr int MinDataPoints = 15;
// Points that fit the rows (slot 0 is unused).
constexpr int MaxStoredPoints = MaxPoints - 1;

// A line holds at most this many characters; the rest of a longer line is
// passed over (no layout needs more for its fields).
constexpr size_t MaxLineChars = 254;

// The reader's whole result before it is taken over.
struct ScratchRead {
    SpectrumBlock spectrum;
    int count = 0;
    int positive = 0;
    bool capacitances = false;  // the file holds C', C'' (read as the impedance they stand for)
    // Refusals found while reading (empty when none).
    std::string refusal, refusalCaption;
    // Lines that gave no point (rows no calculation could use, and other
    // lines between data lines), by line number, and the text of the first.
    std::vector<int> skipped;
    std::string firstSkipped;
    // Points that were usable as read and are not once multiplied by the
    // sample area.
    int lostToArea = 0;
    // The header's units applied to the values (empty when none was).
    std::string unitNote;
    // Lines whose frequency was read before (measured again).
    std::vector<int> remeasured;
};

const char* const SampleAreaRule =
    "The sample area must be a number above 0, and the data multiplied by it must stay within the range of "
    "numbers the program computes with.";
const char* const SampleAreaCaption = "Invalid sample area";

// Frequencies in the order of the file, to tell one sweep from several run
// together. A sweep may measure a frequency twice in a row, measure a few
// points again (in its middle, or the first few at its end to check for
// drift, or the lowest few on the way back up), or start in the middle and
// begin its down leg a point or two above where it started. A second
// spectrum is told two ways. By its course: after the frequencies have run
// one way over a decade or more, they jump back and run that way again over
// a decade or more of the frequencies already read, whatever its grid and
// density (a sparser second cell, a grid a little off the first, the lowest
// decades measured again). And by its frequencies: it comes back to those
// already read and goes on through most of them, either way.
class SweepWatch {
public:
    // True once `f` (read from `line`) shows a second spectrum; `startLine`
    // is then the line it starts at.
    bool SecondSpectrum(double f, int line) {
        if (!runs_.empty() && Same(f, runs_.back())) return false;  // the same frequency again in a row
        const bool seen = std::any_of(runs_.begin(), runs_.end(), [&](double g) { return Same(f, g); });
        if (seen) remeasured.push_back(line);
        const bool course = Course(f, line);
        runs_.push_back(f);
        if (course) return true;
        if (!seen) {
            ++distinct_;
            streak_ = 0;
            return false;
        }
        if (++streak_ == 1) {
            streakLine_ = line;
            distinctBefore_ = distinct_;
        }
        if (streak_ >= SecondSpectrumPoints && 2 * streak_ > distinctBefore_) {
            startLine = streakLine_;
            return true;
        }
        return false;
    }
    int startLine = 0;
    // Lines whose frequency was read before, not in the line just above.
    std::vector<int> remeasured;

private:
    // Half the points a spectrum needs: fewer repeated points are points
    // measured again, not a spectrum. Cycles of fewer points each still
    // come to this many, one cycle running on into the next.
    static constexpr int SecondSpectrumPoints = (MinDataPoints + 1) / 2;
    // Instruments write a set frequency with the digits they measured it to.
    static bool Same(double a, double b) { return std::fabs(a - b) <= 1e-3 * std::max(std::fabs(a), std::fabs(b)); }
    static bool ADecade(double a, double b) { return std::max(a, b) >= 10 * (1 - 1e-3) * std::min(a, b); }

    // A run of frequencies one way: its direction (+1 up, -1 down), steps,
    // first and last frequency, the line of its first, and the range of
    // every frequency read before that.
    struct Leg {
        int direction = 0, steps = 0;
        double first = 0, last = 0;
        int firstLine = 0;
        double lowBefore = 0, highBefore = 0;
    };
    bool Course(double f, int line) {
        if (runs_.empty()) {
            low_ = high_ = f;
            lastLine_ = line;
            return false;
        }
        const double previous = runs_.back();
        const int direction = f > previous ? 1 : -1;
        if (legs_.empty() || legs_.back().direction != direction) {
            Leg leg;
            leg.direction = direction;
            leg.first = previous;
            leg.firstLine = lastLine_;
            leg.lowBefore = lowBeforeLast_;
            leg.highBefore = highBeforeLast_;
            if (legs_.size() == 3) legs_.erase(legs_.begin());
            legs_.push_back(leg);
        }
        Leg& now = legs_.back();
        ++now.steps;
        now.last = f;
        lowBeforeLast_ = low_;
        highBeforeLast_ = high_;
        low_ = std::min(low_, f);
        high_ = std::max(high_, f);
        lastLine_ = line;
        if (legs_.size() < 3) return false;
        // One way, one step back, the same way again.
        const Leg& first = legs_[0];
        const Leg& jump = legs_[1];
        if (jump.steps != 1 || now.steps < 2 || first.direction != now.direction ||
            !ADecade(first.first, first.last))
            return false;
        // Over a decade of the frequencies read before, and back at them: at
        // two of them at least, or near (a grid a little off the first). A
        // sweep measured out of order fills the gaps between the points read
        // before instead, never near one of them.
        const double low = std::max(std::min(now.first, now.last), now.lowBefore);
        const double high = std::min(std::max(now.first, now.last), now.highBefore);
        if (!(low < high) || !ADecade(low, high)) return false;
        const size_t earlier = runs_.size() - static_cast<size_t>(now.steps);  // points before the leg's first
        int back = NearEarlier(f, earlier) ? 1 : 0;
        for (size_t i = earlier; i < runs_.size() && back < 2; ++i) back += NearEarlier(runs_[i], earlier);
        if (back < 2) return false;
        startLine = now.firstLine;
        return true;
    }

    // Whether `g` lies at one of the first `count` frequencies read, or
    // nearer to it than a quarter of the way to that frequency's nearest
    // neighbour among them (on a logarithmic scale).
    bool NearEarlier(double g, size_t count) const {
        if (count < 2) return false;
        size_t at = 0;
        for (size_t i = 1; i < count; ++i)
            if (std::fabs(std::log(g / runs_[i])) < std::fabs(std::log(g / runs_[at]))) at = i;
        const double e = runs_[at];
        if (Same(g, e)) return true;
        double gap = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < count; ++i)
            if (!Same(runs_[i], e)) gap = std::min(gap, std::fabs(std::log(e / runs_[i])));
        return std::fabs(std::log(g / e)) < 0.25 * gap;
    }

    std::vector<double> runs_;  // one entry per run of equal frequencies
    int distinct_ = 0;          // frequencies read, each once
    int streak_ = 0, distinctBefore_ = 0, streakLine_ = 0;
    std::vector<Leg> legs_;  // the last three
    double low_ = 0, high_ = 0, lowBeforeLast_ = 0, highBeforeLast_ = 0;
    int lastLine_ = 0;
};

// Blank, or a rule under a header ("--------   ------"): no names, no data.
bool IsRuleLine(const std::string& line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '-' || c == '=' || c == '_' || c == '*'; });
}

std::string ColumnRefusal(const std::string& line, bool capacitances) {
    const size_t from = line.find_first_not_of(" \t"), to = line.find_last_not_of(" \t");
    const std::string header = from == std::string::npos ? std::string() : line.substr(from, to - from + 1);
    std::string shown = header.size() > 80 ? header.substr(0, 80) + "..." : header;
    return "The header line of the data file names its columns \"" + shown + "\", not as frequency, " +
           (capacitances ? "C' and C'' (capacitance data are chosen)" : "Z' and Z''") +
           ". The file was not read: its values would be taken for other quantities.";
}

// Whether one point can serve every later step.
bool UsableImpedancePoint(double f, double zr, double zi) {
    // No frequency, values that are not finite, an impedance whose squared
    // modulus is beyond the range of a double (1e200 ohm, or data times an
    // area of 1e300), which no weight or extreme can hold, and one whose
    // squared modulus lies below the smallest full-precision double (zero,
    // or 1e-160 ohm): weights divide by it, and its reciprocal overflows.
    const double omega = TwoPi * f;
    const double square = zr * zr + zi * zi;
    const double inv = 1.0 / (omega * std::sqrt(square));
    return f > 0 && std::isfinite(f) && std::isfinite(zr) && std::isfinite(zi) && std::isfinite(omega) &&
           square >= std::numeric_limits<double>::min() && std::isfinite(square) && std::isfinite(inv);
}

// The columns of the rows, decided at the first row: the nearest line above
// it that names the columns (a header, not a note) decides; without one the
// layout's `positions` hold. A line that names another technique's
// quantities refuses the file. `header` is the deciding line.
HeaderVerdict DecideColumns(const std::vector<std::string>& linesAbove, size_t rowFields, bool comma,
                            bool capacitances, const ColumnMap& positions, ColumnMap& map, std::string& header) {
    map = positions;
    for (auto line = linesAbove.rbegin(); line != linesAbove.rend(); ++line) {
        const std::vector<std::string> names = SplitHeaderNames(*line, comma);
        const bool tabbed = !comma && line->find('\t') != std::string::npos;
        if (ReadLineNames(names, rowFields, tabbed) == LineNames::Note) continue;
        header = *line;
        return MapHeaderColumns(names, rowFields, capacitances, map, positions, tabbed);
    }
    return HeaderVerdict::ByPosition;
}

std::string UnitRefusal(const ColumnMap& map, bool capacitances) {
    const int i = std::clamp(map.unknownUnit, 0, 2);
    const char* kind = i == 0 ? "frequency" : capacitances ? "capacitance" : "impedance";
    const std::string given = "The header line of the data file gives the column \"" + map.name[i] + "\" the unit \"" +
                              map.unit[i] + "\", which ";
    const char* const notRead = ". The file was not read: its values would be taken in another unit.";
    if (CapitalsHideThePrefix(map.unit[i]))
        return given + "may mean milli or mega: in capitals the M does not tell them apart" + notRead;
    return given + "is no unit of " + kind + " the program knows" + notRead;
}

// The units the header gave, said once they were applied. Values per area
// ("kOhm cm2") stay per area.
std::string UnitNote(const ColumnMap& map, bool capacitances) {
    static const char* const what[3] = {"the frequency", "the real part", "the imaginary part"};
    std::string given;
    bool perArea = false;
    for (int i = 0; i < 3; ++i) {
        if (map.scale[i] == 1.0) continue;
        given += (given.empty() ? "" : ", ") + std::string(what[i]) + " in " + map.unit[i];
        if (i > 0 && map.unit[i].find("cm") != std::string::npos) perArea = true;
    }
    if (given.empty()) return "";
    return "The header line of the data file gives " + given + "; the values were read in Hz and " +
           (capacitances ? (perArea ? "F/cm2" : "F") : (perArea ? "ohm cm2" : "ohm")) + ".";
}

// Line numbers as the notes list them: the first eight, then how many more.
std::string LineList(const std::vector<int>& lines) {
    const size_t shown = std::min<size_t>(lines.size(), 8);
    std::string text;
    for (size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + std::to_string(lines[i]);
    if (lines.size() > shown) text += " and " + std::to_string(lines.size() - shown) + " more";
    return text;
}

// False when the text was given up as far too large for a spectrum.
bool ReadPoints(std::istream& in, ScratchRead& r, size_t byteLimit) {
    const ProgramState& st = State();
    SpectrumBlock& sp = r.spectrum;
    sp.ZModMin = 1e20;
    sp.ZModMax = 1e-32;
    sp.InvOmegaZMin = 1e32;
    sp.InvOmegaZMax = 1e-32;

    ScopedCNumericLocale cLocale;
    std::string raw;
    const DataLayoutEntry* layout = nullptr;
    bool inData = false;
    CappedLines lines(in, MaxLineChars, byteLimit);
    // The lines with text above the first row (one may name the columns),
    // and how the columns are read once the first row has shown its fields.
    std::vector<std::string> linesAbove;
    bool columnsDecided = false, byName = false, commaRows = false;
    ColumnMap map;
    // Text lines after the first point that gave none: skipped lines
    // between data lines once another point follows.
    std::vector<int> pendingSkips;
    std::string pendingFirst;
    auto keepSkipped = [&](int line, const std::string& text) {
        if (r.skipped.empty()) r.firstSkipped = text;
        r.skipped.push_back(line);
    };
    auto takePending = [&] {
        for (size_t i = 0; i < pendingSkips.size(); ++i) keepSkipped(pendingSkips[i], i == 0 ? pendingFirst : "");
        pendingSkips.clear();
    };
    // A line that is no row of the layout: said once a point follows it (a
    // line without a digit, a note or a rule, held no point).
    auto skipText = [&](const std::string& text) {
        if (r.count == 0 || std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return;
        if (pendingSkips.empty()) pendingFirst = text;
        pendingSkips.push_back(lines.LineNumber());
    };
    // A row whose point no calculation could use: said wherever it is, the
    // last line of the file included.
    auto skipRow = [&](const std::string& text) {
        takePending();
        keepSkipped(lines.LineNumber(), text);
    };
    SweepWatch sweep;
    while (r.count < MaxPoints && lines.Next(raw)) {
        const int lineNo = lines.LineNumber();
        // Editors that save "UTF-8 with signature" put three marker bytes in
        // front of line 1; they would hide its layout marker or its point.
        if (!layout && StartsWithUtf8Mark(raw)) raw.erase(0, 3);
        const std::string line = CommaToPoint(raw);
        if (!layout) {
            layout = &LayoutOfFirstLine(line);
            inData = layout->opensData == nullptr;
        }
        if (!inData) {
            // The line that opens the data block is itself no data.
            inData = layout->opensData(line);
            continue;
        }

        ScannedRow row;
        const bool isRow = layout->scanRow(raw, line, row);
        if (!columnsDecided) {
            if (!isRow) {
                if (layout->namesDecide && !IsRuleLine(raw)) linesAbove.push_back(raw);
                skipText(raw);
                continue;
            }
            // The first row shows how the rows are laid out; a header of as
            // many names decides which columns hold what, and their units.
            columnsDecided = true;
            commaRows = row.comma;
            map = layout->columns;
            if (layout->namesDecide) {
                std::string header;
                const size_t fields = SplitRowFields(commaRows ? raw : line, commaRows).size();
                switch (DecideColumns(linesAbove, fields, commaRows, r.capacitances, layout->columns, map, header)) {
                    case HeaderVerdict::ByPosition: break;
                    case HeaderVerdict::ByName: byName = true; break;
                    case HeaderVerdict::Refused:
                        r.refusal = ColumnRefusal(header, r.capacitances);
                        r.refusalCaption = "  Invalid data - Columns not understood.";
                        return true;
                    case HeaderVerdict::UnknownUnit:
                        r.refusal = UnitRefusal(map, r.capacitances);
                        r.refusalCaption = "  Invalid data - Unit not understood.";
                        return true;
                }
                r.unitNote = UnitNote(map, r.capacitances);
            }
        }
        double f = row.f, zr = row.zr, zi = row.zi;
        if (byName ? !ScanMappedRow(SplitRowFields(commaRows ? raw : line, commaRows), map, f, zr, zi) : !isRow) {
            skipText(raw);
            continue;
        }
        // Values in the units the header gives (kHz, mOhm) are taken to Hz and ohm.
        f *= map.scale[0];
        zr *= map.scale[1];
        zi *= map.scale[2];
        const double omega = TwoPi * f;
        if (r.capacitances) {
            // Capacitances C', C'' in the file: held as the impedance they stand for.
            const double m = 1.0 / (zr * zr + zi * zi);
            const double cr = zr, ci = zi;
            zr = ci * m / omega;
            zi = cr * m / omega;
        }
        // The area scales the impedance, after a capacitance became one: an
        // impedance per area (ohm sq. cm) is a capacitance per area (F/sq. cm)
        // divided, not multiplied, by the area.
        if (st.Run.PerAreaUnits) {
            const bool usable = UsableImpedancePoint(f, zr, zi);
            zr *= st.Fit.SampleArea;
            zi *= st.Fit.SampleArea;
            if (usable && !UsableImpedancePoint(f, zr, zi)) ++r.lostToArea;
        }
        // Points no later division or logarithm could use are skipped like
        // lines that do not scan.
        if (!UsableImpedancePoint(f, zr, zi)) {
            skipRow(raw);
            continue;
        }
        const double mod = std::sqrt(zr * zr + zi * zi);
        const double inv = 1.0 / (omega * mod);
        if (sweep.SecondSpectrum(f, lineNo)) {
            r.refusal = "The data file holds more than one spectrum: from line " + std::to_string(sweep.startLine) +
                        " on, the frequencies come back to those read before. Save each spectrum in a file "
                        "of its own and open that.";
            r.refusalCaption = "  Invalid data - More than one spectrum.";
            return true;
        }

        ++r.count;
        takePending();
        if (r.count <= MaxStoredPoints) {
            sp.Frequency[r.count] = f;
            sp.Omega[r.count] = omega;
            sp.ZReal[r.count] = zr;
            sp.ZImag[r.count] = zi;
        }
        if (mod > sp.ZModMax) sp.ZModMax = mod;
        if (mod < sp.ZModMin) sp.ZModMin = mod;
        if (inv > sp.InvOmegaZMax) sp.InvOmegaZMax = inv;
        if (inv < sp.InvOmegaZMin) sp.InvOmegaZMin = inv;
        if (zi > 0) ++r.positive;
    }
    r.remeasured = sweep.remeasured;
    return r.count >= MaxPoints || !lines.LimitReached();
}

}  // namespace

namespace {

// Lines that gave no point: the person learns which points are not there.
std::string SkippedLinesText(const ScratchRead& r) {
    std::string first = r.firstSkipped.size() > 60 ? r.firstSkipped.substr(0, 60) + "..." : r.firstSkipped;
    const bool one = r.skipped.size() == 1;
    return std::string(one ? "Line " : "Lines ") + LineList(r.skipped) + " of the data file " +
           (one ? "holds" : "hold") + " no point that can be read (" + (one ? "" : "the first: ") + "\"" + first +
           "\"); " + (one ? "it was" : "they were") + " skipped, and " + std::to_string(r.count) +
           " points were read.";
}

// A run of frequencies measured again (two or more), read into the one
// spectrum beside the first measurements: the person learns where.
std::string RemeasuredText(const ScratchRead& r) {
    return "Lines " + LineList(r.remeasured) +
           " of the data file measure frequencies read before again (a drift check); they were read into the one "
           "spectrum beside the first measurements.";
}

ReadResult TooLargeRefusal(size_t byteLimit) {
    return ReadResult::Refused("The data file is far larger than 200 data points need (more than " +
                                   std::to_string(byteLimit) + " bytes); it was not read.",
                               "Error message");
}

// `detectSign`: whether the sign option "detect the sign of Z''" may turn the
// rows over.
ReadResult ReadSpectrum(std::istream& in, bool capacitances, bool detectSign, size_t byteLimit) {
    ProgramState& st = State();
    ScratchRead r;
    r.capacitances = capacitances;
    // The calculated rows go along with the sort, so start from the current set.
    r.spectrum = st.Spectrum;
    const bool whole = ReadPoints(in, r, byteLimit);
    // A read that broke off (a folder chosen as file, a drive gone mid-file)
    // must not pass for the whole spectrum, however many points came before.
    if (in.bad()) return ReadResult::Refused("Cannot read the data file.", "Error message");
    if (!whole) return TooLargeRefusal(byteLimit);
    if (!r.refusal.empty()) return ReadResult::Refused(r.refusal, r.refusalCaption);
    // Points lost to the area are no fault of the file: the area is refused,
    // whatever number of points is left.
    if (r.lostToArea > 0) return ReadResult::Refused(SampleAreaRule, SampleAreaCaption);
    const int n = r.count;
    if (n < MinDataPoints)
        return ReadResult::Refused("You have only " + std::to_string(n) + " data points.",
                                   "  Invalid data - Needs at least 15 points.");
    if (n >= MaxPoints)
        return ReadResult::Refused("You have " + std::to_string(n) + " data points.",
                                   "  Invalid data - Less than 200 points allowed.");

    SpectrumBlock& sp = r.spectrum;
    sp.PointCount = sp.FilePointCount = sp.ExtendedPointCount = n;
    if ((detectSign && st.Options.AutoSignZImag && 2 * r.positive < n) || st.Options.ReverseZImag) {
        for (int i = 1; i <= n; ++i) sp.ZImag[i] = -sp.ZImag[i];
    }
    SortByFrequency(sp);
    sp.FirstImagNegative = sp.ZImag[1] < 0 && sp.ZImag[2] < 0 && sp.ZImag[3] < 0;
    sp.HighImpedance = sp.ZModMax > 1e5;

    st.Spectrum = sp;
    st.Extrap.OmegaAt1 = sp.Omega[1];
    st.Extrap.OmegaAtN = sp.Omega[n];
    st.Extrap.OmegaLow = st.Extrap.OmegaAtN / st.Extrap.ExtrapDivisor;
    st.Extrap.ZRealAt1 = sp.ZReal[1];
    // The extrapolation scans take their scale from Z' as read.
    st.Extrap.ZRealAtN = sp.ZReal[1];
    st.Fit.ResistanceScale = sp.ZModMin * 1e5 < sp.ZModMax ? 1e6 : 1.0;
    std::string note = r.unitNote;
    auto add = [&](const std::string& text) { note += (note.empty() ? "" : "\n") + text; };
    if (!r.skipped.empty()) add(SkippedLinesText(r));
    if (r.remeasured.size() >= 2) add(RemeasuredText(r));
    if (!note.empty()) return ReadResult::ReadWithNote(note, "Data file");
    return ReadResult::Read();
}

}  // namespace

ReadResult ReadImpedanceData(const std::string& path) {
    // A named pipe would block the open until something writes to it, and a
    // device never ends: only files are read, and no larger one than a
    // spectrum can fill.
    std::string text, reason;
    switch (platform::ReadFileWhole(path, DataFileByteLimit, &text, &reason)) {
        case platform::WholeRead::Read: break;
        case platform::WholeRead::Folder:
        case platform::WholeRead::NotAFile:
            return ReadResult::Refused(
                "Cannot open the data file " + StoredPath(State().Folders.AppFolder, path) + ": " + reason + ".",
                "Error message");
        case platform::WholeRead::TooLarge: return TooLargeRefusal(DataFileByteLimit);
        case platform::WholeRead::NotOpened:
            return ReadResult::Refused("Cannot open the data file " + StoredPath(State().Folders.AppFolder, path) + ".",
                                       "Error message");
        case platform::WholeRead::Failed: return ReadResult::Refused("Cannot read the data file.", "Error message");
    }
    std::istringstream in(text);
    // A data file the program wrote holds impedances; read as capacitances
    // it would become nonsense (10 ohm as 2.5e-8 ohm). It also holds Z'' with
    // the sign the rows had, turned over only for the reversed-sign option:
    // the sign detection, which takes the majority sign for capacitive, would
    // turn a mostly inductive spectrum (a simulated R(LR), say) into its
    // mirror image the moment it is saved and opened again.
    const ProgramState& st = State();
    const bool ownFile = !st.Files.WrittenAsImpedances.empty() && path == st.Files.WrittenAsImpedances;
    return ReadSpectrum(in, st.Run.ReadCData && !ownFile, !ownFile, DataFileByteLimit);
}

ReadResult ReadImpedanceData(std::istream& in, size_t byteLimit) {
    return ReadSpectrum(in, State().Run.ReadCData, true, byteLimit);
}


void SortByFrequency(SpectrumBlock& s) {
    const int n = s.PointCount;
    for (int i = 1; i <= n - 1; ++i) {
        for (int j = n; j >= i + 1; --j) {
            if (s.Frequency[i] < s.Frequency[j]) {
                std::swap(s.Frequency[i], s.Frequency[j]);
                std::swap(s.Omega[i], s.Omega[j]);
                std::swap(s.ZReal[i], s.ZReal[j]);
                std::swap(s.ZImag[i], s.ZImag[j]);
                std::swap(s.ZRealCalc[i], s.ZRealCalc[j]);
                std::swap(s.ZImagCalc[i], s.ZImagCalc[j]);
            }
        }
    }
}

void SortByFrequency() { SortByFrequency(State().Spectrum); }

void AfterDataLoaded() {
    RunState& run = State().Run;
    run.DataLoaded = true;
    run.ModelValid = false;
    run.ParamsValid = false;
    run.SimulateMode = false;
    run.ResultsComputed = false;
    run.ExtrapolatedView = false;
    run.SimulatedResults = false;
    // New data have no fit yet: the fit texts under the chart must not go
    // on showing the iteration and chi-squared of the data before, nor a
    // chi-squared of 0 as if results retrieved for the data before were
    // theirs.
    run.ResultsFileSet = false;
    State().History.Iteration = 0;
    State().Fit.ChiSq = 0;
    Windows().Main->Replot();
    ParamWindow& par = *Windows().Par;
    par.FreeAllParameters();
    par.ResetUnusedSigns();
    par.ClearSignBoxes();
    par.ShowStartValues(true);
}

std::string SampleAreaRefusal(double area, const std::string& dataFile) {
    if (!(area > 0) || !std::isfinite(area)) return SampleAreaRule;
    if (dataFile.empty()) return "";
    const ProgramState keep = State();
    State().Fit.SampleArea = area;
    State().Run.PerAreaUnits = std::fabs(area - 1.0) > 1e-6;
    const ReadResult read = ReadImpedanceData(dataFile);
    State() = keep;
    return !read && read.caption == SampleAreaCaption ? SampleAreaRule : "";
}

bool DataFileReadable(const std::string& path) {
    const ProgramState keep = State();
    const ReadResult read = ReadImpedanceData(path);
    ShowReadResult(read);
    const bool ok = static_cast<bool>(read);
    State() = keep;
    return ok;
}

void ResetDataOrigin() {
    ProgramState& s = State();
    s.Model.CustomTitles = false;
    s.Run.KineticData = false;
    s.Run.BatchResultLoaded = false;
    s.Run.KKView = false;
    s.Run.ExtrapolatedView = false;
}

}  // namespace pellucor
