#pragma once
// Shared set-up of the fitting-engine tests: spectra from closed-form
// impedances (written here, independently of the evaluator), a model with
// start values entered as in the parameter window, and a full run as the run
// control starts it.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "closed_form_fit.h"
#include "core/CircuitCode.h"
#include "core/FitDriver.h"
#include "core/ProgramState.h"
#include "core/WindowHooks.h"
#include "platform/testing/Doubles.h"

namespace pellucor::fittest {

// Every result file of these tests goes below the test output folder, one
// folder per test: the tests run side by side in separate processes.
inline void UseOutputFolders() {
    AppFolders& f = State().Folders;
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = t ? std::string(t->test_suite_name()) + "." + t->name() : "none";
    f.AppFolder = std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/fit/" + name + "/";
    f.DataFolder = f.AppFolder + "data/";
    f.ParFolder = f.AppFolder + "par/";
    f.CovarsFolder = f.AppFolder + "covars/";
    f.TempFolder = f.AppFolder + "temp/";
    f.HistFolder = f.AppFolder + "hist/";
    State().Files.DataFileName = f.DataFolder + "synthetic.txt";
    for (const std::string& d : {f.DataFolder, f.ParFolder, f.CovarsFolder, f.TempFolder, f.HistFolder})
        std::filesystem::create_directories(d);
}

// The code chosen with user start values typed into the parameter window,
// every parameter free unless named in `fixed`.
inline void SelectModel(const std::string& code, const std::vector<double>& start,
                        const std::vector<int>& fixed = {}) {
    ProgramState& s = State();
    s.Circuit.Code = code;
    s.Params.ParamCount = ParseCircuitCode(code);
    s.Run.ModelValid = true;
    s.Run.IterateMode = true;
    s.Run.MonitorMode = s.Run.SimulateMode = s.Run.BatchMode = false;
    s.Run.StartValuesApplied = true;
    ParamWindow& w = *Windows().Par;
    w.FreeAllParameters();
    for (int i : fixed) w.SetFixedBox(i, true);
    for (int i = 1; i <= MaxParams; ++i) s.Params.Sign[i] = 1.0;
    for (size_t i = 0; i < start.size(); ++i) s.Params.Value[static_cast<int>(i) + 1] = start[i];
    w.ShowStartValues(false);
    w.ShowModelInfo(s.Files.DataFileName);
}

// What "Select Model & Run Mode" does with user start values: the start-value
// evaluation, then the run of iterations.
inline RunOutcome RunFullFit() {
    StartRunClock();
    InitialEvaluation(State().Files.DataFileName, FitOptionsOf(State().Options));
    return RunIterations(State().Files.DataFileName, FitOptionsOf(State().Options));
}

inline double Fitted(int j) {
    const ParamSet& p = State().Params;
    return std::exp(p.LnValue[j]) * p.Sign[j];
}

// A fresh program state, windows, work arrays and output folders: the set-up
// of every test, and of every case of a test that loops over cases.
inline void FreshFitState() {
    ResetProgramState();
    ResetWindows();
    AllocateWorkArrays();
    UseOutputFolders();
}

class FitTest : public ::testing::Test {
protected:
    void SetUp() override { FreshFitState(); }
    platform::testing::ScopedServices services;
};

}  // namespace pellucor::fittest
