/*
 * Converts numbers between decimal point and comma, takes paths apart and rebuilds them, and cuts
 * text into lines. The string and path helpers work on their arguments alone; FormatGeneral also
 * reads the shared decimal option, and FileExistsInFolder asks the disk. StoredPath and RebasePath
 * are a pair, the first shortening a path below the program folder and the second putting a root
 * back. ResultFileName runs a data file's path through the folder and name helpers to get the name
 * of its parameter file.
 */
#include "core/TextHelpers.h"

#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "core/NumberText.h"
#include "core/ProgramState.h"

namespace pellucor {

std::string CommaToPoint(const std::string& text) {
    std::string s = text;
    // Stopping before the last character keeps s[i + 1] in range and leaves an empty text alone.
    // "1,5, 2,5" becomes "1.5, 2.5", while a closing comma stays.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == ',' && s[i + 1] != ' ') s[i] = '.';
    return s;
}

std::string PointToComma(bool pointNotation, const std::string& text) {
    if (pointNotation) return text;
    std::string s = text;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '.') s[i] = ',';
    return s;
}

std::string ToDecimalSeparator(bool pointNotation, const std::string& text) {
    return pointNotation ? CommaToPoint(text) : PointToComma(false, text);
}

// Works in place: one character replaces another, so the length and the terminating zero stay, and
// the caller gets its own pointer back.
char* CommaToPointBuf(char* buffer) {
    const size_t n = std::strlen(buffer);
    for (size_t i = 0; i + 1 < n; ++i)
        if (buffer[i] == ',' && buffer[i + 1] != ' ') buffer[i] = '.';
    return buffer;
}

char* PointToCommaBuf(bool pointNotation, char* buffer) {
    if (pointNotation) return buffer;
    const size_t n = std::strlen(buffer);
    for (size_t i = 0; i + 1 < n; ++i)
        if (buffer[i] == '.') buffer[i] = ',';
    return buffer;
}

std::string WithTrailingBackslash(const std::string& folder) {
    if (!folder.empty() && folder.back() == PathSep) return folder;
    return folder + PathSep;
}

// Cuts by length alone and never compares the two texts, so the caller must know that the path
// begins with the folder; StoredPath checks this first.
std::string ShortDisplayPath(const std::string& appFolder, const std::string& path) {
    if (path.size() <= appFolder.size()) return "...";
    return "..." + path.substr(appFolder.size());
}

std::string StoredPath(const std::string& appFolder, const std::string& path) {
    // The folder without its closing separator, so a path inside it reads
    // ".../data/a.txt" whether the folder was named with one or not.
    std::string app = appFolder;
    while (app.size() > 1 && app.back() == PathSep) app.pop_back();
    // The folder itself, with or without its separator, stays whole. The length test also keeps
    // path[app.size()] below in range.
    if (app.empty() || path.size() <= app.size() + 1) return path;
    // The separator test keeps "/opt/app2/a.txt" from counting as inside "/opt/app". The root
    // folder is exempt because its one character is already the separator.
    if (path.compare(0, app.size(), app) != 0 || (app != "/" && path[app.size()] != PathSep)) return path;
    return ShortDisplayPath(app == "/" ? std::string() : app, path);
}

// The text after the dots starts with its own separator, so the root is given without a closing
// one: "/opt/app" and ".../data/a.txt" give "/opt/app/data/a.txt".
std::string RebasePath(const std::string& root, const std::string& text) {
    if (text.compare(0, 3, "...") != 0) return text;
    return root + text.substr(3);
}

std::string FolderOfPath(const std::string& path) {
    const size_t p = path.rfind(PathSep);
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string FileNameOfPath(const std::string& path) {
    const size_t p = path.rfind(PathSep);
    return p == std::string::npos ? path : path.substr(p + 1);
}

// Only a point in the last path component starts an extension, so a folder
// name with a point is never cut.
std::string StripExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t sep = path.rfind(PathSep);
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return path;
    return path.substr(0, dot);
}

std::string BaseNameOfPath(const std::string& path) { return StripExtension(FileNameOfPath(path)); }

std::string LastWordOfBaseName(const std::string& path) {
    const std::string s = StripExtension(path);
    const size_t blank = s.rfind(' ');
    if (blank == std::string::npos) return FileNameOfPath(s);
    return s.substr(blank + 1);
}

// The tag is what stands between the last blank and the separator before it: "/opt/app/KCl data/"
// gives "KCl". Finding " data" first guarantees that a blank exists.
std::string DataFolderTag(const std::string& folder) {
    if (folder.find(" data") == std::string::npos) return std::string();
    const size_t blank = folder.rfind(' ');
    const size_t sep = folder.rfind(PathSep, blank);
    const size_t start = sep == std::string::npos ? 0 : sep + 1;
    return folder.substr(start, blank - start);
}

// With "/opt/app" as program folder, "/opt/app/KCl data/" leads to "/opt/app/par/KCl par/"; a
// folder without a tag leads to "/opt/app/par/".
std::string ParFolderForData(const std::string& appFolder, const std::string& dataFolder) {
    const std::string base = appFolder + PathSep;
    if (dataFolder == base + "Data" || dataFolder == base + "Data" + PathSep ||
        dataFolder == base + "data" || dataFolder == base + "data" + PathSep)
        return base + "par" + PathSep;
    const std::string tag = DataFolderTag(dataFolder);
    if (tag.empty()) return base + "par" + PathSep;
    return base + "par" + PathSep + tag + " par" + PathSep;
}

std::string ResultFileName(bool withCode, const std::string& appFolder, const std::string& dataFile,
                           const std::string& code) {
    const std::string folder = WithTrailingBackslash(ParFolderForData(appFolder, FolderOfPath(dataFile)));
    return folder + BaseNameOfPath(dataFile) + ", " + (withCode ? code : std::string()) + ".par";
}

bool FileExistsInFolder(const std::string& folder, const std::string& fileName,
                        std::uintmax_t& sizeOut) {
    namespace fs = std::filesystem;
    // With an error code passed in, a missing or unreadable file gives false and size 0 instead of
    // an exception.
    std::error_code ec;
    const fs::path p = fs::path(WithTrailingBackslash(folder)) / fileName;
    if (fs::is_regular_file(p, ec)) {
        sizeOut = fs::file_size(p, ec);
        if (!ec) return true;
    }
    sizeOut = 0;
    return false;
}

std::string FormatGeneral(double value, int digits) {
    return PointToComma(State().Options.PeriodDecimal, FormatGeneralText(value, digits));
}

bool TextLines::Next(std::string& line) {
    // npos means the chunk is used up and the next one must be read; any other value is where the
    // next line starts in it. "a\rb\r\n" arrives as one chunk and gives "a", then "b".
    if (pos_ == std::string::npos) {
        if (!std::getline(in_, chunk_)) return false;
        pos_ = 0;
    }
    const size_t cr = chunk_.find('\r', pos_);
    if (cr == std::string::npos) {
        line.assign(chunk_, pos_);
        pos_ = std::string::npos;
        return true;
    }
    line.assign(chunk_, pos_, cr - pos_);
    // A CR that ends the chunk is the first half of CR LF, not a line of its own.
    pos_ = cr + 1 < chunk_.size() ? cr + 1 : std::string::npos;
    return true;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::istringstream in(text);
    TextLines lines(in);
    std::vector<std::string> out;
    std::string line;
    while (lines.Next(line)) out.push_back(line);
    return out;
}

}  // namespace pellucor
