#include "circuitapp/batch/BatchRun.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "circuitapp/batch/ResultPaths.h"
#include "core/CircuitCode.h"
#include "core/DataReader.h"
#include "core/FitRoad.h"
#include "core/Messages.h"
#include "core/ResultFiles.h"
#include "core/SavedResults.h"
#include "core/StateKeep.h"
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

std::string BatchMessagesText(const std::vector<platform::HeldMessages::Message>& held) {
    struct Seen {
        std::string line;
        int times = 0;
    };
    std::vector<Seen> seen;
    for (const platform::HeldMessages::Message& m : held) {
        std::string line = m.caption.empty() ? m.text : m.caption + ": " + m.text;
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        line = ShortForDisplay(line, 160);
        auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& x) { return x.line == line; });
        if (it == seen.end()) seen.push_back({line, 1});
        else ++it->times;
    }
    constexpr size_t shown = 8;
    std::string text = "The jobs reported:";
    for (size_t i = 0; i < seen.size() && i < shown; ++i)
        text += "\n- " + seen[i].line + (seen[i].times > 1 ? " (" + std::to_string(seen[i].times) + " times)" : "");
    if (seen.size() > shown) text += "\n... and " + std::to_string(seen.size() - shown) + " other messages.";
    return text;
}

BatchEnd RunBatchJobs(const BatchJobs& b, std::vector<JobRow>& rows, const BatchLinks& links) {
    std::vector<platform::HeldMessages::Message> held;
    // Said once, however the batch ends.
    struct SayHeld {
        const std::vector<platform::HeldMessages::Message>& held;
        const BatchLinks& links;
        ~SayHeld() {
            if (held.empty()) return;
            if (links.messagesHeld) links.messagesHeld(held);
            else platform::ShowMessage(BatchMessagesText(held), BatchMessagesCaption);
        }
    } say{held, links};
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
            // What the fit and the writers report waits for the batch's end:
            // a box per job would stop the batch until someone answers, and
            // its time on screen would count as the job's.
            std::error_code ec;
            DataFitResult fit;
            bool ok = false;
            platform::DateTime end;
            std::vector<platform::HeldMessages::Message> jobHeld;
            {
                platform::HeldMessages jobMessages;
                // The fit needs the output folder; a job without one is not fitted.
                FitRoadOptions road;
                road.fit = ReadFitOptions();
                road.mayFit = [&] { return std::filesystem::is_directory(output, ec); };
                road.runner = links.runFit;
                fit = FitDataFile(dataFile, road);
                if (fit.end != DataFitEnd::DataRefused && !r.StopRequested)
                    ok = fit.end == DataFitEnd::Fitted && SaveResultsWithoutAsking(dataFile, output + name);
                end = platform::Now();
                jobHeld = jobMessages.Held();
            }
            if (fit.end == DataFitEnd::DataRefused) {
                // A refused data file ends the batch: why the reader refused
                // it, then why the batch ends.
                ShowReadResult(fit.read);
                ShowMessageCode(2);
                return BatchEnd::DataRejected;
            }
            held.insert(held.end(), jobHeld.begin(), jobHeld.end());
            if (r.StopRequested) {
                platform::ShowMessage(ForcedTerminationText, ForcedTerminationCaption);
                return BatchEnd::Stopped;
            }
            KeepFitResults(output + name, ok);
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
    // The data without results, which the load comes back to when the
    // results turn out to be another data set's.
    StateKeep dataAlone;
    double saved = std::numeric_limits<double>::quiet_NaN();
    if (const ReadResult results = ReadParameterFile(dataFile, resultFile, &saved); !results) {
        // A missing file says nothing of itself; a damaged one is refused
        // with its reason. Either way the data are shown without results.
        ShowReadResult(results);
        std::error_code ec;
        if (!std::filesystem::exists(resultFile, ec)) ShowMessageCode(37);
        Windows().Main->Replot();
        return PairLoad::ResultsRefused;
    }
    // Data that lack points the results were fitted to cannot be theirs:
    // the results are not refitted to them in their name.
    const FittedPointsCheck points = CheckFittedPoints(resultFile);
    if (points.relation == FittedPoints::Other) {
        const std::string text =
            NotTheirDataText(points, resultFile, dataFile, "The data are shown without these results.");
        dataAlone.Restore();
        Windows().Main->SetModelComboText(s.Circuit.Code);
        platform::ShowMessage(text, OtherDataCaption, platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        Windows().Main->Replot();
        return PairLoad::OtherData;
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
    SavedResultsCheck check(saved);
    // A refused recomputation (said by the engine) left no results of these values.
    r.ResultsComputed = ComputeAndShow(dataFile, FitOptionsOf(s.Options)) == ComputeDone;
    const SavedResultsOutcome outcome = r.ResultsComputed ? check.Outcome() : SavedResultsOutcome::Recomputed;
    if (outcome == SavedResultsOutcome::AsSaved) check.ShowAsSaved();
    if (outcome == SavedResultsOutcome::OtherData) {
        // The results' data with points deleted before the fit here again,
        // or a data file whose values changed since: the recomputation is
        // shown, with a note that it is not the saved fit.
        Windows().Main->Replot();
        platform::ShowMessage(check.DifferentDataText(points, resultFile, dataFile), DifferentDataCaption,
                              platform::MsgButtons::Ok, platform::MsgIcon::Information);
        return PairLoad::Loaded;
    }
    Windows().Main->Replot();
    return PairLoad::Loaded;
}

}  // namespace pellucor::circuitapp
