#pragma once
// A fresh program state for a benchmark's fit: windows, work arrays, and the
// folders its result files go to below $TMPDIR (default /tmp): measure on an
// ordinary disk, not on a memory file system.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/ProgramState.h"
#include "core/WindowHooks.h"

namespace pellucor::bench {

inline void FreshFitState(const std::string& folderName) {
    ResetProgramState();
    ResetWindows();
    AllocateWorkArrays();
    ProgramState& s = State();
    s.Folders.AppFolder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + folderName + "/";
    s.Folders.ParFolder = s.Folders.AppFolder + "par/";
    s.Folders.CovarsFolder = s.Folders.AppFolder + "covars/";
    s.Folders.TempFolder = s.Folders.AppFolder + "temp/";
    s.Files.DataFileName = s.Folders.AppFolder + "bench.txt";
    for (const std::string& f : {s.Folders.ParFolder, s.Folders.CovarsFolder, s.Folders.TempFolder})
        std::filesystem::create_directories(f);
}

}  // namespace pellucor::bench
