#include "circuitapp/batch/BatchRun.h"

#include <cmath>
#include <filesystem>

#include "circuitapp/batch/ResultPaths.h"
#include "core/CircuitCode.h"
#include "core/DataReader.h"
#include "core/FitRoad.h"
#include "core/Messages.h"
#include "core/ResultFiles.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "platform/Services.h"

namespace pellucor::circuitapp {

namespace {

std::string DateAndTime(const platform::DateTime& t) {
    return platform::FormatDate(t, State().Options.PeriodDecimal) + "    " + platform::FormatTime(t);
}

}  // namespace

std::vector<JobRow> PreparedJobRows(const BatchJobs& b) {
    std::vector<JobRow> rows(b.models.size() * b.files.size());
    for (JobRow& r : rows) {
        r.description = "  ";
        r.started = r.completed = "   ";
    }
    return rows;
}

std::string ElapsedText(double startSerial, double endSerial) {
    double d = endSerial - startSerial;
    if (d < 0) d += 1.0;  // over midnight
    std::string t = platform::FormatTimeMs(platform::DateTime::FromSerial(d));
    return "   " + t.substr(3);
}

bool SaveResultsWithoutAsking(const std::string& dataFile, const std::string& parFile) {
    Windows().Opt->ReadOptions();
    if (!WriteParameterFile(dataFile, parFile)) return false;
    // Each saved file waits for the disk: the windows get a turn between.
    platform::PumpOneMessage();
    const bool ok = WriteHistoryFile(parFile);
    platform::PumpOneMessage();
    return ok;
}

BatchEnd RunBatchJobs(const BatchJobs& b, std::vector<JobRow>& rows, const BatchLinks& links) {
    ProgramState& s = State();
    RunState& r = s.Run;
    const std::string input = WithTrailingBackslash(b.inputFolder);
    const std::string output = WithTrailingBackslash(b.outputFolder);
    auto changed = [&](int row) {
        if (links.rowChanged) links.rowChanged(row);
    };
    int k = 0;
    for (size_t j = 0; j < b.models.size(); ++j) {
        const std::string& model = b.models[j];
        s.Circuit.Code = model.substr(0, MaxCodeLength);
        if (links.modelShown) links.modelShown(s.Circuit.Code);
        s.Params.ParamCount = ParseCircuitCode(s.Circuit.Code);
        Windows().Par->ShowParameterLabels(s.Params.ParamCount);
        r.ModelValid = true;
        s.Params.FreeCount = s.Params.ParamCount;
        for (size_t i = 0; i < b.files.size(); ++i, ++k) {
            platform::PumpOneMessage();
            const std::string dataFile = input + b.files[i];
            const bool job = j < MaxBatchModels && i < MaxBatchFiles &&
                             b.jobs[JobIndex(static_cast<int>(j), static_cast<int>(i))] == 1;
            // A job fits its pair as if alone (the fit road forgets the job
            // before); a job left out leaves nothing of it either.
            if (!job) ForgetPreviousFit();
            s.Files.DataFileName = dataFile;
            if (links.dataFileShown) links.dataFileShown(dataFile);
            const std::string name = ParFileNameFor(b.files[i], model);
            s.Files.ResultsFileName = output + name;
            Windows().Par->ShowModelInfo(dataFile);
            JobRow& row = rows.at(k);
            row.description = name;
            row.ticked = job;
            row.failed = false;
            if (!job) {
                row.elapsed = "  ";
                changed(k);
                continue;
            }
            const platform::DateTime start = platform::Now();
            row.started = DateAndTime(start);
            changed(k);
            // The fit needs the output folder; a job without one is not fitted.
            std::error_code ec;
            FitRoadOptions road;
            road.mayFit = [&] { return std::filesystem::is_directory(output, ec); };
            road.runner = links.runFit;
            const DataFitResult fit = FitDataFile(dataFile, road);
            if (fit.end == DataFitEnd::DataRefused) {
                ShowMessageCode(2);
                return BatchEnd::DataRejected;
            }
            r.ResultsFileSet = false;
            if (r.StopRequested) {
                platform::ShowMessage(ForcedTerminationText, ForcedTerminationCaption);
                return BatchEnd::Stopped;
            }
            bool ok = fit.end == DataFitEnd::Fitted;
            ok = ok && SaveResultsWithoutAsking(dataFile, output + name);
            s.Files.ResultsFileName = output + name;
            r.SearchRequested = false;
            r.ResultsComputed = ok;
            const platform::DateTime end = platform::Now();
            row.failed = !ok;
            row.completed = ok ? DateAndTime(end)
                               : (std::filesystem::is_directory(output, ec) ? "Failed: no results saved"
                                                                             : "Failed: no output folder");
            row.elapsed = ElapsedText(start.ToSerial(), end.ToSerial());
            changed(k);
        }
        r.ModelValid = r.DataLoaded = r.ParamsValid = r.BatchMode = true;
    }
    return BatchEnd::Completed;
}

bool LoadDataFileByName(const std::string& dataFile) {
    ProgramState& s = State();
    RunState& r = s.Run;
    if (r.KineticData) {
        ShowMessageCode(81);
        return false;
    }
    r.ExtrapolatedView = r.ResultsComputed = r.ResultsFileSet = false;
    const bool read = ReadImpedanceData(dataFile) == 0;
    if (read) {
        s.Files.DataFileName = dataFile;
        AfterDataLoaded();
    } else {
        ShowMessageCode(2);
    }
    Windows().Main->Replot();
    return read;
}

PairLoad LoadDataAndParFiles(const std::string& dataFile, const std::string& resultFile) {
    ProgramState& s = State();
    RunState& r = s.Run;
    if (r.KineticData) {
        ShowMessageCode(81);
        return PairLoad::Kinetic;
    }
    r.ExtrapolatedView = r.ResultsComputed = r.ResultsFileSet = false;
    if (ReadImpedanceData(dataFile) != 0) {
        ShowMessageCode(2);
        Windows().Main->Replot();
        return PairLoad::DataRefused;
    }
    s.Files.DataFileName = dataFile;
    s.History.Iteration = 0;
    s.Fit.ChiSqDivisor = 1;
    s.Fit.ChiSq = 0.0;
    AfterDataLoaded();
    if (ReadParameterFile(dataFile, resultFile) != 1) {
        // A missing file says nothing of itself; a damaged one was refused
        // with its own box. Either way the data are shown without results.
        std::error_code ec;
        if (!std::filesystem::exists(resultFile, ec)) ShowMessageCode(37);
        Windows().Main->Replot();
        return PairLoad::ResultsRefused;
    }
    s.Files.LastParFileName = resultFile;
    r.ResultsFileSet = true;
    Windows().Main->SetModelComboText(s.Circuit.Code);
    RefreshAfterParametersLoaded();
    Windows().Par->ShowSignBoxes();
    r.ModelValid = r.ParamsValid = r.ReadyToRun = r.ResultsComputed = true;
    r.ResetParamWindow = false;
    s.History.Iteration = 0;
    if (std::abs(s.Fit.SampleArea - 1.0) > 1e-10) {
        r.PerAreaUnits = true;
        ReadImpedanceData(dataFile);
    }
    ParamWindow& par = *Windows().Par;
    par.ShowEndValues(false);
    par.CopyEndToStart();
    par.ReadStartValues();
    // A refused recomputation (said by the engine) left no results of these values.
    r.ResultsComputed = ComputeAndShow(dataFile) == ComputeDone;
    Windows().Main->Replot();
    return PairLoad::Loaded;
}

}  // namespace pellucor::circuitapp
