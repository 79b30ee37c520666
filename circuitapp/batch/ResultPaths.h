#pragma once
// Names and places of the circuit program's result files. The paths its
// batch set-up, statistics and project-group files keep are written by
// StoredPath and read back by RebasePath (core/TextHelpers.h): short inside
// the program folder, whole outside it.
#include <string>
#include <vector>

#include "core/TextHelpers.h"

namespace pellucor::circuitapp {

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
