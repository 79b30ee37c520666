#include "core/FitRoad.h"

#include "core/DataReader.h"
#include "core/ProgramState.h"
#include "core/RoughSearch.h"
#include "core/WindowHooks.h"

namespace pellucor {

int EvaluateStartValues(const std::string& dataFile) {
    StartRunClock();
    const int r = InitialEvaluation(dataFile);
    Windows().Par->ShowStartValues(false);
    CountSearchParameters();
    return r;
}

void ForgetPreviousFit() {
    ProgramState& s = State();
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

DataFitResult FitDataFile(const std::string& dataFile, const IterationsRunner& runner,
                          const std::function<bool()>& mayFit) {
    ProgramState& s = State();
    RunState& r = s.Run;
    DataFitResult result;
    ForgetPreviousFit();
    r.ResultsComputed = false;
    r.ParamsValid = true;
    result.read = ReadImpedanceData(dataFile);
    if (!result.read) {
        result.end = DataFitEnd::DataRefused;
        return result;
    }
    r.DataLoaded = true;
    ParamWindow& par = *Windows().Par;
    par.FreeAllParameters();
    par.ReadFixedFlags();
    if (mayFit && !mayFit()) {
        par.ShowStartValues(false);
        result.end = DataFitEnd::NotFitted;
        return result;
    }
    result.evaluation = EvaluateStartValues(dataFile);
    if (result.evaluation != ComputeDone) {
        result.end = DataFitEnd::NotEvaluated;
        return result;
    }
    auto iterations = [&] { return RunIterations(dataFile); };
    const RunOutcome run = runner ? runner(iterations) : iterations();
    result.end = s.Run.StopRequested         ? DataFitEnd::Stopped
                 : run == RunOutcome::Failed ? DataFitEnd::Failed
                                             : DataFitEnd::Fitted;
    return result;
}

}  // namespace pellucor
