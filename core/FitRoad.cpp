/*
 * Carries one fit from its start values through its iterations, working on the shared ProgramState
 * and the parameter window rather than on data passed along. FitDataFile sets the order: optional
 * reset and read, the caller's check, the start values, a second check, then the iterations. Each
 * early exit records its reason in `end` and returns at once, so later steps can rely on the
 * earlier ones. KeepFitResults is left to the caller, once the fit has returned.
 */
#include "core/FitRoad.h"

#include "core/DataReader.h"
#include "core/ProgramState.h"
#include "core/RoughSearch.h"
#include "core/WindowHooks.h"

namespace pellucor {

int EvaluateStartValues(const std::string& dataFile, const FitOptions& fit) {
    StartRunClock();
    const int r = InitialEvaluation(dataFile, fit);
    Windows().Par->ShowStartValues(false);
    CountSearchParameters();
    return r;
}

void ForgetPreviousFit() {
    ProgramState& s = State();
    // Parameter arrays count from 1, so MaxParams itself is included.
    for (int i = 1; i <= MaxParams; ++i) {
        s.Params.Sign[i] = 1.0;
        s.Params.SearchSelect[i] = false;
        s.Params.Fixed[i] = false;
    }
    s.Run.StartValuesApplied = false;
    s.Run.UserStartValues = false;
    s.Run.SearchRequested = false;
    s.Run.PerAreaUnits = false;
    s.Fit.SampleArea = 1.0;
    s.History.Iteration = 0;
    s.Fit.ChiSq = 0;
    ParamWindow& par = *Windows().Par;
    par.ClearSignBoxes();
    for (int i = 1; i <= MaxParams; ++i) par.SetSearchBox(i, false);
}

DataFitResult FitDataFile(const std::string& dataFile, const FitRoadOptions& o) {
    ProgramState& s = State();
    RunState& r = s.Run;
    ParamWindow& par = *Windows().Par;
    auto step = [&](const std::function<void()>& body) {
        // The runner's answer tells whether the body ran; without a runner it runs here and counts
        // as run.
        if (o.stepRunner) return o.stepRunner(body);
        body();
        return true;
    };
    DataFitResult result;
    if (o.readFile) {
        ForgetPreviousFit();
        r.ResultsComputed = false;
        r.ResultsFileSet = false;
        r.ParamsValid = true;
        result.read = ReadImpedanceData(dataFile);
        if (!result.read) {
            result.end = DataFitEnd::DataRefused;
            return result;
        }
        r.DataLoaded = true;
        par.FreeAllParameters();
        par.ReadFixedFlags();
    }
    if (o.mayFit && !o.mayFit()) {
        par.ShowStartValues(false);
        result.end = DataFitEnd::NotFitted;
        return result;
    }
    if (o.evaluateStartValues) {
        // Set beforehand because the step's own answer is not looked at: if the runner declines,
        // this value stays and the default check below ends the fit as NotEvaluated.
        result.evaluation = ComputeDataUnavailable;
        step([&] { result.evaluation = EvaluateStartValues(dataFile, o.fit); });
    } else {
        StartRunClock();  // the run's history times it from here, not from an earlier run
    }
    const bool goOn = o.afterStartValues ? o.afterStartValues(result.evaluation) : result.evaluation == ComputeDone;
    if (!goOn) {
        result.end = DataFitEnd::NotEvaluated;
        return result;
    }
    RunOutcome run = RunOutcome::Failed;
    auto iterations = [&] { return RunIterations(dataFile, o.fit); };
    if (!step([&] { run = o.runner ? o.runner(iterations) : iterations(); })) {
        result.end = DataFitEnd::Refused;
        return result;
    }
    r.ResultsFileSet = false;
    // The stop request is tested first, so a run that was stopped and also came back Failed is
    // reported as Stopped.
    result.end = r.StopRequested             ? DataFitEnd::Stopped
                 : run == RunOutcome::Failed ? DataFitEnd::Failed
                                             : DataFitEnd::Fitted;
    return result;
}

void KeepFitResults(const std::string& resultsFile, bool computed) {
    ProgramState& s = State();
    s.Run.ResultsComputed = computed;
    s.Files.ResultsFileName = resultsFile;
    s.Run.SearchRequested = false;
}

}  // namespace pellucor
