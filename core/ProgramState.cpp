/*
 * Fills the program-wide state with its start values and puts them back on reset. A reset also
 * drops the simplex arrays, so AllocateWorkArrays has to run again before they are used.
 */
#include "core/ProgramState.h"

#include "core/NumericLib.h"

namespace pellucor {

// The paths are copies made once: changing AppFolder later does not move them.
AppFolders::AppFolders() {
    DataFolder = AppFolder + "data/";
    ParFolder = AppFolder + "par/";
    SimDataFolder = AppFolder + "data/simulation data/";
    ExportFolder = AppFolder + "data/export data/";
    SimParFolder = AppFolder + "par/simulation par/";
    PicsFolder = AppFolder + "pics/";
    DocFolder = AppFolder + "doc/";
    ReportFolder = AppFolder + "report/";
    BmpFolder = AppFolder + "bmp/";
    BatchFolder = AppFolder + "batch/";
    HistFolder = AppFolder + "hist/";
    TempFolder = AppFolder + "temp/";
    KineticsFolder = AppFolder + "kinetics/";
    CovarsFolder = AppFolder + "covars/";
    for (int i = 1; i <= MaxGroupSets; ++i) SampleId[i] = "#" + std::to_string(i);
}

ProgramState::ProgramState() {
    Params.Value.fill(1.0);
    Params.Sign.fill(1.0);
    // Folders is fully constructed before this body runs, so DataFolder already holds its path.
    Files.DataFileName = Folders.DataFolder + "temp.txt";
}

void ResetProgramState() {
    // Assigning into the one instance keeps references taken from State() valid.
    State() = ProgramState();
    ResetRandomGenerators();
}

void AllocateWorkArrays() {
    ProgramState& s = State();
    s.Fit.SimplexMatrix = AllocMatrix(1, MaxParams + 4, 1, MaxParams + 3);
    s.Fit.SimplexMatrix.fill(0.0);
    s.Fit.ScaleVector = AllocVector(0, MaxParams + 4);
    s.Fit.ScaleVector.fill(0.0);
    s.Group.GroupCount = 1;
    s.Group.GroupMode = false;
    s.Group.IncludeCalcCurves = true;
    s.Group.GroupPlotReady = false;
    s.Run.DataLoaded = false;
}

const std::string& WeightingName(int weighting) {
    static const std::string names[3] = {"Unity", "Modulus", "Statistical"};
    // Static, because the function returns a reference and a local string would dangle.
    static const std::string none;
    return weighting >= 0 && weighting <= 2 ? names[weighting] : none;
}

}  // namespace pellucor
