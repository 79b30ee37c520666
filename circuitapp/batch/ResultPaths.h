#pragma once
// Names and places of the circuit program's result files and of the paths its
// batch set-up, statistics and project-group files keep. Paths inside the
// program folder are kept short ("..." and the rest of the path after the
// program folder) so a program folder can move; a path outside it is kept
// whole, since cutting it would name some other file when read back.
#include <string>
#include <vector>

namespace pellucor::circuitapp {

// The short form of a path inside `appFolder`; any other path whole.
std::string StoredPath(const std::string& appFolder, const std::string& path);
// The path a stored or shown text stands for: `root` in place of the three
// dots of a short form; a text without them is a whole path already.
std::string RebasePath(const std::string& root, const std::string& text);

// The word before " par" of a parameter folder such as ".../par/Cell par/";
// empty when the folder has no " par".
std::string ParFolderTag(const std::string& folder);
// The data folder that matches a parameter folder (the reverse of
// ParFolderForData): "<app>/par/" gives "<app>/data/", "<app>/par/Cell par/"
// gives "<app>/data/Cell data/".
std::string MapParFolder(const std::string& appFolder, const std::string& folder);
// "<data file without extension>, <model>.par": a job's name and result file.
std::string ParFileNameFor(const std::string& dataFileName, const std::string& model);

// A project-group member "<data base>, <code>.par" split at its last comma.
// False when the name has no ", " before the code or the code is empty.
struct MemberParts {
    std::string dataBase;
    std::string code;
};
bool SplitMemberName(const std::string& member, MemberParts& out);
// The extensions a member's data file may have, in the order they are tried.
const std::vector<std::string>& MemberDataExtensions();
// The first existing `folder` + base + extension in that order; empty when
// none exists.
std::string FindMemberDataFile(const std::string& folder, const std::string& dataBase);

}  // namespace pellucor::circuitapp
