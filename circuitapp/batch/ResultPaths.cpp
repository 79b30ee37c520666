/*
 * Turns parameter folders into data folders, builds result file names and looks up the data file
 * behind one. MapParFolder takes the folder's own word from ParFolderTag; SplitMemberName reverses
 * ParFileNameFor, giving a base name of the kind FindMemberDataFile completes with an extension.
 * Only that last search asks the disk; the rest works on text.
 */
#include "circuitapp/batch/ResultPaths.h"

#include <filesystem>

#include "core/TextHelpers.h"

namespace pellucor::circuitapp {

std::string ParFolderTag(const std::string& folder) {
    const size_t par = folder.rfind(" par");
    if (par == std::string::npos) return {};
    // Searching back from the " par" found leaves just that folder's own name: "x/par/Cell par/"
    // gives "Cell".
    const size_t sep = folder.rfind(PathSep, par);
    const size_t from = sep == std::string::npos ? 0 : sep + 1;
    return folder.substr(from, par - from);
}

std::string MapParFolder(const std::string& appFolder, const std::string& folder) {
    const std::string base = appFolder + PathSep;
    const std::string data = base + "data" + PathSep;
    if (folder == base + "Par" || folder == base + "Par" + PathSep || folder == base + "par" ||
        folder == base + "par" + PathSep)
        return data;
    const std::string tag = ParFolderTag(folder);
    if (tag.empty()) return data;
    return data + tag + " data" + PathSep;
}

std::string ParFileNameFor(const std::string& dataFileName, const std::string& model) {
    return StripExtension(dataFileName) + ", " + model + ".par";
}

bool SplitMemberName(const std::string& member, MemberParts& out) {
    const std::string stem = StripExtension(member);
    // The data name may hold commas itself: "cell, 25C, RC.par" gives "cell, 25C" and "RC". `out`
    // is written only on success.
    const size_t comma = stem.rfind(',');
    if (comma == std::string::npos || comma + 1 >= stem.size() || stem[comma + 1] != ' ') return false;
    const std::string code = stem.substr(comma + 2);
    if (code.empty()) return false;
    out.dataBase = stem.substr(0, comma);
    out.code = code;
    return true;
}

const std::vector<std::string>& MemberDataExtensions() {
    static const std::vector<std::string> order{".dat", ".sim", ".ext", ".txt", ".dta", ".z", ".z60"};
    return order;
}

std::string FindMemberDataFile(const std::string& folder, const std::string& dataBase) {
    std::error_code ec;
    for (const std::string& ext : MemberDataExtensions()) {
        const std::string path = WithTrailingBackslash(folder) + dataBase + ext;
        // With `ec` passed, a path that cannot be examined counts as not found instead of
        // throwing.
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

}  // namespace pellucor::circuitapp
