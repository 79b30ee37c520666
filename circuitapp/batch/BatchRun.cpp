#include "circuitapp/batch/BatchRun.h"

#include <cmath>
#include <filesystem>

#include "circuitapp/batch/ResultPaths.h"
#include "core/CircuitCode.h"
#include "core/DataReader.h"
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

// What one job may leave in the fit state that the next job would otherwise
// start from; a person fitting the next pair alone starts without it.
void ForgetPreviousJob() {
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
            ForgetPreviousJob();
            const std::string dataFile = input + b.files[i];
            s.Files.DataFileName = dataFile;
            if (links.dataFileShown) links.dataFileShown(dataFile);
            const std::string name = ParFileNameFor(b.files[i], model);
            s.Files.ResultsFileName = output + name;
            Windows().Par->ShowModelInfo(dataFile);
            JobRow& row = rows.at(k);
            row.description = name;
            const bool job = j < MaxBatchModels && i < MaxBatchFiles &&
                             b.jobs[JobIndex(static_cast<int>(j), static_cast<int>(i))] == 1;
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
            r.ResultsComputed = false;
            r.ParamsValid = true;
            // What the file holds was said when it was put in the list.
            if (const ReadResult read = ReadImpedanceData(dataFile); !read) {
                ShowReadResult(read);
                ShowMessageCode(2);
                return BatchEnd::DataRejected;
            }
            r.DataLoaded = true;
            StartRunClock();
            Windows().Par->FreeAllParameters();
            Windows().Par->ReadFixedFlags();
            // The fit needs the output folder; a job without one is not fitted.
            std::error_code ec;
            bool ok = std::filesystem::is_directory(output, ec);
            if (ok) ok = InitialEvaluation(dataFile) == ComputeDone;
            Windows().Par->ShowStartValues(false);
            RunOutcome outcome = RunOutcome::Failed;
            if (ok) {
                auto iterations = [&] { return RunIterations(dataFile); };
                outcome = links.runFit ? links.runFit(iterations) : iterations();
            }
            r.ResultsFileSet = false;
            if (r.StopRequested) {
                platform::ShowMessage(ForcedTerminationText, ForcedTerminationCaption);
                return BatchEnd::Stopped;
            }
            ok = ok && outcome != RunOutcome::Failed && SaveResultsWithoutAsking(dataFile, output + name);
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

bool DataFileReadable(const std::string& path) {
    const ProgramState keep = State();
    const ReadResult read = ReadImpedanceData(path);
    ShowReadResult(read);
    const bool ok = static_cast<bool>(read);
    State() = keep;
    return ok;
}

bool LoadDataFileByName(const std::string& dataFile) {
    ProgramState& s = State();
    RunState& r = s.Run;
    if (r.KineticData) {
        ShowMessageCode(81);
        return false;
    }
    r.ExtrapolatedView = r.ResultsComputed = r.ResultsFileSet = false;
    const ReadResult read = ReadImpedanceData(dataFile);
    ShowReadResult(read);
    if (read) {
        s.Files.DataFileName = dataFile;
        AfterDataLoaded();
    } else {
        ShowMessageCode(2);
    }
    Windows().Main->Replot();
    return static_cast<bool>(read);
}

PairLoad LoadDataAndParFiles(const std::string& dataFile, const std::string& resultFile) {
    ProgramState& s = State();
    RunState& r = s.Run;
    if (r.KineticData) {
        ShowMessageCode(81);
        return PairLoad::Kinetic;
    }
    r.ExtrapolatedView = r.ResultsComputed = r.ResultsFileSet = false;
    const ReadResult read = ReadImpedanceData(dataFile);
    ShowReadResult(read);
    if (!read) {
        ShowMessageCode(2);
        Windows().Main->Replot();
        return PairLoad::DataRefused;
    }
    s.Files.DataFileName = dataFile;
    s.History.Iteration = 0;
    s.Fit.ChiSqDivisor = 1;
    s.Fit.ChiSq = 0.0;
    AfterDataLoaded();
    if (const ReadResult results = ReadParameterFile(dataFile, resultFile); !results) {
        // A missing file says nothing of itself; a damaged one is refused
        // with its reason. Either way the data are shown without results.
        ShowReadResult(results);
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
        // The file read again for the area: only a refusal is news.
        ShowReadResult(ReadImpedanceData(dataFile), false);
    }
    ParamWindow& par = *Windows().Par;
    par.ShowEndValues(false);
    par.CopyEndToStart();
    par.ReadStartValues();
    ComputeAndShow(dataFile);
    r.ResultsComputed = true;
    Windows().Main->Replot();
    return PairLoad::Loaded;
}

}  // namespace pellucor::circuitapp
