// The main-window commands that only Lumarest binds (its profile puts them
// into the Batch, Output, Extrapolate and Help menus, the popup menu and the
// second tool bar). The batch, job-monitor, project-group, extrapolation and
// document windows are built apart; until a window exists its commands say
// so plainly. The commands that change the data a fit works on refuse while
// one runs.
#include "apps/LumarestCommands.h"

#include <QAction>
#include <QDialog>
#include <algorithm>
#include <filesystem>

#include "chart/ChartOutput.h"
#include "circuitapp/PagePrinting.h"
#include "circuitapp/TBatchForm.h"
#include "circuitapp/TJobReqForm.h"
#include "circuitapp/TManagerForm.h"
#include "circuitapp/batch/BatchRun.h"
#include "circuitapp/batch/ResultPaths.h"
#include "core/CircuitCode.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "dialogs/fit/TCDCForm.h"
#include "dialogs/fit/TProgressForm.h"
#include "kk/KramersKronig.h"
#include "kk/OrderScan.h"
#include "kk/TailExtrapolation.h"
#include "mainwindow/MainForm.h"
#include "platform/Desktop.h"
#include "platform/Services.h"
#include "platform/qt/ModalDialogs.h"

namespace pellucor::apps {

using mainwindow::TMainForm;

namespace {

// Help topic of technical support in the program's help file.
constexpr int kTechSupportContext = 2870;

using circuitapp::TBatchForm;
using circuitapp::TJobReqForm;
using circuitapp::TManagerForm;

// The jobs of the set-up the batch window holds.
circuitapp::BatchJobs JobsOf(const TBatchForm& batch) {
    const ProgramState& s = State();
    circuitapp::BatchJobs b;
    b.models = batch.Models();
    b.files = batch.Files();
    b.inputFolder = WithTrailingBackslash(s.Folders.DataFolder);
    b.outputFolder = WithTrailingBackslash(s.Folders.ParFolder);
    std::copy(s.Batch.JobMatrix, s.Batch.JobMatrix + circuitapp::JobMatrixSize, b.jobs.begin());
    return b;
}

// What a Kramers-Kronig request works on: the spectrum's rows and point
// count, the extrapolation's state, the view flags and the selection shown.
// A stopped request leaves nothing of itself: a Find or an Evaluate stopped
// part way used to leave the view of a degree it had not finished, the
// appended points of that degree counted in the spectrum and its "Spec:" and
// "Chsq:" written at the next drawing. What the last request that ended
// left is put back.
class KramersKronigWork {
public:
    KramersKronigWork()
        : spectrum_(State().Spectrum),
          extrapolation_(State().Extrap),
          selection_(State().Files.SelectedSpecName),
          extrapolatedView_(State().Run.ExtrapolatedView),
          kkView_(State().Run.KKView),
          resultsComputed_(State().Run.ResultsComputed) {}
    void PutBack() const {
        ProgramState& s = State();
        s.Spectrum = spectrum_;
        s.Extrap = extrapolation_;
        s.Files.SelectedSpecName = selection_;
        s.Run.ExtrapolatedView = extrapolatedView_;
        s.Run.KKView = kkView_;
        s.Run.ResultsComputed = resultsComputed_;
    }

private:
    const SpectrumBlock spectrum_;
    const ExtrapolationState extrapolation_;
    const std::string selection_;
    const bool extrapolatedView_, kkView_, resultsComputed_;
};

}  // namespace

LumarestCommands::LumarestCommands(TMainForm& form) : QObject(&form), form_(form) {
    setObjectName("LumarestCommands");
}

LumarestCommands* LumarestCommands::Of(const TMainForm& form) {
    return form.findChild<LumarestCommands*>("LumarestCommands", Qt::FindDirectChildrenOnly);
}

void LumarestCommands::WireCircuitWindows() {
    auto showWindow = [this](const char* name) {
        return [this, name] {
            if (QWidget* w = form_.FindWindow(name)) {
                platform::qt::KeepUsableBesideModal(*w);
                w->show();
            }
        };
    };
    auto* manager = dynamic_cast<TManagerForm*>(form_.FindWindow("ManagerForm"));
    if (auto* batch = dynamic_cast<TBatchForm*>(form_.FindWindow("BatchForm"))) {
        batch->ShowInstructions = showWindow("InstForm");
        batch->ChooseModel = [this]() -> std::optional<std::string> {
            auto* cdc = dynamic_cast<fitwin::TCDCForm*>(form_.FindWindow("CDCForm"));
            if (!cdc || !platform::qt::RunModal(*cdc)) return std::nullopt;
            cdc->ReloadLibraryAfterOk();
            return cdc->CodeText();
        };
        if (manager)
            batch->GroupMade = [manager](const std::vector<std::string>& members, const std::string& data,
                                         const std::string& par, const std::string& grp) {
                manager->TakeBatchGroup(members, data, par, grp);
            };
    }
    if (auto* monitor = dynamic_cast<TJobReqForm*>(form_.FindWindow("JobReqForm")))
        monitor->ShowInstructions = showWindow("InstMonitorForm");
    if (manager) manager->ShowInstructions = showWindow("InstManagerForm");
    // Printed pages draw the main chart, replotted by kind when a page asks
    // for one, and leave it as it was.
    circuitapp::PageChart() = [this](platform::Canvas& canvas, const platform::Rect& r, int kind) {
        RunState& run = State().Run;
        const int before = run.PlotKind;
        if (kind != 0) {
            run.PlotKind = kind;
            form_.Replot(kind);
        }
        chart::PrintPartialCanvas(form_.Chart().Plots().Chart().Output(), &canvas, r);
        if (kind != 0) {
            run.PlotKind = before;
            form_.Replot(before);
        }
    };
}

// ---- Batch ----

void LumarestCommands::Batchmode1Click() {
    form_.Trace("Batchmode1Click");
    if (form_.RefusedWhileRunning("Setup & Process")) return;
    auto* batch = dynamic_cast<TBatchForm*>(form_.FindWindow("BatchForm"));
    auto* monitor = dynamic_cast<TJobReqForm*>(form_.FindWindow("JobReqForm"));
    if (!batch || !monitor) {
        form_.NotAvailable("&Setup && Process");
        return;
    }
    WireCircuitWindows();
    ProgramState& s = State();
    RunState& r = s.Run;
    r.KKView = r.ExtrapolatedView = false;
    Windows().Opt->ReadOptions();
    if (auto* cdc = dynamic_cast<fitwin::TCDCForm*>(form_.FindWindow("CDCForm"))) {
        std::string code = cdc->CodeText();
        if (static_cast<int>(code.size()) <= MaxCodeLength && ValidateCdc(code)) s.Circuit.Code = code;
    }
    s.Params.ParamCount = ParseCircuitCode(s.Circuit.Code);
    r.BatchMode = true;
    r.SimulateMode = r.StopRequested = r.KineticData = false;
    for (int i = 1; i <= MaxParams; ++i) s.Params.Sign[i] = 1.0;
    if (!platform::qt::RunModal(*batch)) {
        r.BatchMode = false;
        return;
    }
    s.Group.GroupMode = false;
    form_.SampleIDs->setEnabled(false);
    form_.Copypars->setEnabled(true);
    form_.HideProsim();
    r.BatchMode = true;
    r.SimulateMode = false;
    // The set-up is run only under the name it was saved with: a refused or
    // cancelled save runs nothing.
    if (!s.Batch.SetupReady) {
        if (!batch->ModelListOk)
            ShowMessageCode(27);
        else if (!batch->FileListOk)
            ShowMessageCode(28);
        else if (batch->CollectCheckedJobs() == 0)
            ShowMessageCode(6);
        return;
    }
    if (!batch->ModelListOk) {
        ShowMessageCode(27);
        return;
    }
    if (!batch->FileListOk) {
        ShowMessageCode(28);
        return;
    }
    s.Folders.DataFolder = WithTrailingBackslash(s.Folders.DataFolder);
    if (batch->CollectCheckedJobs() == 0) {
        ShowMessageCode(6);
        return;
    }
    const circuitapp::BatchJobs jobs = JobsOf(*batch);
    monitor->Rows = circuitapp::PreparedJobRows(jobs);
    monitor->ShowRows();
    circuitapp::BatchLinks links;
    links.dataFileShown = [this](const std::string&) { form_.ShowDataFileCaption(); };
    links.modelShown = [this](const std::string& code) { form_.SetModelCombo(code); };
    links.runFit = form_.InProgressWindow();
    links.rowChanged = [monitor](int row) { monitor->ShowRow(row); };
    std::string reported;
    links.messagesHeld = [&reported](const std::vector<platform::HeldMessages::Message>& held) {
        reported = circuitapp::BatchMessagesText(held);
    };
    circuitapp::BatchEnd end = circuitapp::BatchEnd::Stopped;
    // While the jobs pump messages, every command that changes data (a second
    // batch, open, the monitor's reading of old statistics) waits.
    form_.RunLocked([&] { end = circuitapp::RunBatchJobs(jobs, monitor->Rows, links); });
    form_.Replot(r.PlotKind);
    if (end != circuitapp::BatchEnd::Completed) {
        if (!reported.empty()) platform::ShowMessage(reported, circuitapp::BatchMessagesCaption);
        return;
    }
    AppFolders& f = s.Folders;
    f.BatchFolder = WithTrailingBackslash(f.BatchFolder);
    s.Batch.StatisticsFileName = f.BatchFolder + BaseNameOfPath(s.Batch.SetupFileName) + ".sta";
    if (monitor->SaveStatistics(s.Batch.StatisticsFileName))
        platform::ShowMessage(StoredPath(f.AppFolder, s.Batch.StatisticsFileName),
                              "Saved execution statistics in ... ");
    int failed = 0;
    for (const circuitapp::JobRow& row : monitor->Rows) failed += row.ticked && row.failed;
    // One box for all that went wrong in the jobs.
    std::string summary;
    if (failed > 0)
        summary = std::to_string(failed) + (failed == 1 ? " job" : " jobs") +
                  " ended without saved results (see the job monitor).";
    if (!reported.empty()) summary += (summary.empty() ? "" : "\n\n") + reported;
    if (!summary.empty()) platform::ShowMessage(summary, circuitapp::BatchMessagesCaption);
    monitor->StatisticsAvailable = true;
    platform::qt::RunModal(*monitor);
    r.BatchMode = false;
}

void LumarestCommands::Examinebatchresults1Click() {
    form_.Trace("Examinebatchresults1Click");
    if (form_.RefusedWhileRunning("Locate Results")) return;
    if (!form_.FindWindow("BatchForm")) {
        form_.NotAvailable("&Locate Results");
        return;
    }
    RunState& r = State().Run;
    r.KineticData = r.SimulateMode = false;
    State().Group.GroupMode = false;
    form_.SampleIDs->setEnabled(false);
    form_.Copypars->setEnabled(true);
    LocateBatchResults();
    r.BatchMode = true;
    form_.HideProsim();
}

void LumarestCommands::LocateBatchResults() {
    auto* batch = dynamic_cast<TBatchForm*>(form_.FindWindow("BatchForm"));
    if (!batch) return;
    WireCircuitWindows();
    ProgramState& s = State();
    RunState& r = s.Run;
    r.BatchMode = true;
    s.Batch.SetupReady = false;
    batch->SetFiles({});
    batch->SetModels({});
    batch->SetPathLines({});
    batch->UncheckAllJobs();
    const std::optional<std::string> chosen =
        platform::services().fileDialogs->OpenFile(TBatchForm::SetupDialog("Open batch configuration"));
    if (!chosen) {
        r.BatchResultLoaded = false;
        ShowMessageCode(6);
        return;
    }
    r.BatchResultLoaded = false;
    // The set-up's files are read whole; one that cannot be read stops here.
    if (!batch->LoadSetup(*chosen)) return;
    s.Batch.SetupReady = true;
    circuitapp::JobMatrix jobs;
    std::copy(s.Batch.JobMatrix, s.Batch.JobMatrix + circuitapp::JobMatrixSize, jobs.begin());
    std::string check;
    const bool checked = circuitapp::ReadWholeTextFile(circuitapp::SetupCompanion(*chosen, ".chk"), check) &&
                         circuitapp::ParseJobCheckText(check, jobs);
    const int n = checked ? circuitapp::CountSelectedJobs(jobs, static_cast<int>(batch->Models().size()),
                                                         static_cast<int>(batch->Files().size()))
                          : 0;
    const bool models = batch->CheckModelList();
    const bool files = batch->CheckFileList();
    r.BatchResultLoaded = models && files;
    BatchNavigationStarted = false;
    if (n == 0) {
        r.BatchResultLoaded = false;
        ShowMessageCode(6);
        return;
    }
    if (r.BatchResultLoaded)
        GoToFirstBatchResult();
    else
        platform::ShowMessage("Moved or deleted ???", "Necessary files missing....");
}

void LumarestCommands::LoadBatchResult(int model, int file) {
    auto* batch = dynamic_cast<TBatchForm*>(form_.FindWindow("BatchForm"));
    if (!batch) return;
    ProgramState& s = State();
    const std::vector<std::string> models = batch->Models(), files = batch->Files();
    if (model < 1 || file < 1 || model > static_cast<int>(models.size()) || file > static_cast<int>(files.size()))
        return;
    const std::string input = WithTrailingBackslash(s.Folders.DataFolder);
    const std::string data = input + files[file - 1];
    const std::string result =
        WithTrailingBackslash(s.Folders.ParFolder) + circuitapp::ParFileNameFor(files[file - 1], models[model - 1]);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(result, ec)) {
        ShowMessageCode(37);
        return;
    }
    form_.Dialogs.OpenDialog1.fileName = data;
    form_.OpenDialog1FileName = data;
    s.Files.DataFileName = data;
    s.Files.ResultsFileName = result;
    form_.RunLocked([&] { circuitapp::LoadDataAndParFiles(data, result); });
    form_.ShowDataFileCaption();
}

void LumarestCommands::GoToFirstBatchResult() {
    RunState& r = State().Run;
    r.BatchMode = true;
    BatchFileIndex = BatchModelIndex = 1;
    BatchNavigationStarted = true;
    if (State().Batch.JobMatrix[0] == 1) {
        LoadBatchResult(1, 1);
        r.ResultsComputed = true;
    } else {
        GoToNextBatchResult();
    }
}

void LumarestCommands::GoToNextBatchResult() {
    auto* batch = dynamic_cast<TBatchForm*>(form_.FindWindow("BatchForm"));
    if (!batch) return;
    RunState& r = State().Run;
    const int* jobs = State().Batch.JobMatrix;
    r.BatchMode = true;
    const int models = std::min(static_cast<int>(batch->Models().size()), circuitapp::MaxBatchModels);
    const int files = std::min(static_cast<int>(batch->Files().size()), circuitapp::MaxBatchFiles);
    if (!BatchNavigationStarted) {
        BatchFileIndex = BatchModelIndex = 1;
        BatchNavigationStarted = true;
        if (jobs[0] == 1) {
            LoadBatchResult(1, 1);
            r.ResultsComputed = true;
            return;
        }
    }
    // At most one round over the pairs: a set-up without a ticked listed job
    // ends here instead of going round for ever.
    for (int step = 0; step < models * files; ++step) {
        if (++BatchFileIndex > files) {
            BatchFileIndex = 1;
            if (++BatchModelIndex > models) BatchModelIndex = 1;
        }
        if (jobs[circuitapp::JobIndex(BatchModelIndex - 1, BatchFileIndex - 1)] == 1) {
            LoadBatchResult(BatchModelIndex, BatchFileIndex);
            r.ResultsComputed = true;
            return;
        }
    }
}

void LumarestCommands::BeginBtnClick() {
    form_.Trace("BeginBtnClick");
    if (form_.RefusedWhileRunning("Go Home")) return;
    if (State().Run.BatchResultLoaded)
        GoToFirstBatchResult();
    else
        ShowMessageCode(34);
}
void LumarestCommands::NextBtnClick() {
    form_.Trace("NextBtnClick");
    if (form_.RefusedWhileRunning("Move to Next")) return;
    if (State().Run.BatchResultLoaded)
        GoToNextBatchResult();
    else
        ShowMessageCode(34);
}
// The job monitor, modally; what it returns does not matter. Not while a
// batch runs: its activation may read the rows of an older statistics file
// over those the batch is writing.
void LumarestCommands::CheckStatusClick() {
    form_.Trace("CheckStatusClick");
    if (form_.RefusedWhileRunning("Check Progress")) return;
    if (auto* monitor = qobject_cast<QDialog*>(form_.FindWindow("JobReqForm"))) {
        WireCircuitWindows();
        platform::qt::RunModal(*monitor);
    } else {
        form_.NotAvailable("&Check Progress");
    }
}

// ---- Output ----

void LumarestCommands::PrintMangerClick() {
    form_.Trace("PrintMangerClick");
    if (form_.RefusedWhileRunning("Print Project Group")) return;
    auto* manager = dynamic_cast<TManagerForm*>(form_.FindWindow("ManagerForm"));
    if (!manager) {
        form_.NotAvailable("Print &Project Group");
        return;
    }
    WireCircuitWindows();
    ProgramState& s = State();
    GroupSpectra& g = s.Group;
    bool ok = false;
    // Loading the members fits nothing but evaluates each once and replots.
    form_.RunLocked([&] { ok = platform::qt::RunModal(*manager); });
    if (!ok) return;
    g.GroupMode = true;
    if (g.ProjectGroupMode) {
        // A load that stopped at a member left sets that must not be drawn.
        if (!manager->MembersLoaded) {
            g.GroupMode = g.GroupPlotReady = false;
            return;
        }
        for (int k = 1; k <= MaxGroupSets; ++k) s.Folders.SampleId[k] = "#" + std::to_string(k);
        g.GroupCount = std::min(static_cast<int>(manager->Members().size()), MaxGroupSets);
        if (g.GroupCount == 0) {
            g.GroupPlotReady = false;
            return;
        }
        g.GroupPlotReady = true;
        form_.SampleIDs->setEnabled(true);
        form_.Copypars->setEnabled(false);
        form_.Replot(s.Run.PlotKind);
    } else {
        g.GroupPlotReady = false;
    }
}
// The document window keeps its document between showings: it is shown, not
// made anew.
void LumarestCommands::InterfaceswithMSWord1Click() {
    form_.Trace("InterfaceswithMSWord1Click");
    form_.ShowModeless("WordForm1", "MS &Word Document");
}

// ---- Extrapolate ----

// The Kramers-Kronig check of the data in memory: the extrapolation dialog
// chooses the frequency limit, the degree and the request; the request runs
// under the progress window (closing it stops the searches between their
// steps) and inside the run lock, since the searches let messages through and
// must not have the data changed under them.
void LumarestCommands::Extrapolate1Click() {
    form_.Trace("Extrapolate1Click");
    if (form_.RefusedWhileRunning("Apply Kramers-Kronig")) return;
    QDialog* poly = form_.ModalWindow("PolyForm", "Apply &Kramers-Kronig");
    if (!poly) return;
    ProgramState& s = State();
    ExtrapolationState& ex = s.Extrap;
    s.Files.PrintTitle = "Extrapolation Results";
    s.Run.SimulateMode = false;
    s.Run.KKView = false;
    s.Run.StopRequested = false;
    if (!s.Run.DataLoaded) {
        ShowMessageCode(1);
        return;
    }
    // The transforms are of the measured data: after a simulation they come
    // back first, as for a fit (refused, message 2 said why).
    if (!MeasuredDataBack(form_.OpenDialog1FileName)) return;
    // Data the transforms cannot take are refused once, here, before any
    // search could compute a figure or set a result flag.
    if (!kk::SpectrumAllowsExtrapolation()) return;
    const int last = std::clamp(s.Spectrum.FilePointCount, 1, MaxPoints - 1);
    ex.OmegaAtN = s.Spectrum.Omega[last];
    ex.OmegaAt1 = s.Spectrum.Omega[1];
    s.Folders.TempFolder = WithTrailingBackslash(s.Folders.TempFolder);
    s.Files.SummaryFileName = s.Folders.TempFolder + BaseNameOfPath(form_.OpenDialog1FileName) + ".sum";
    if (!platform::qt::RunModal(*poly)) return;
    if (ex.ExtrapolationRequest != 1 && ex.SameAsPreviousSelection &&
        platform::ShowMessage("Try again?", "Same as previous selection.", platform::MsgButtons::YesNo,
                              platform::MsgIcon::Question) != platform::MsgResult::Yes)
        return;
    ex.OmegaLow = ex.OmegaAtN / ex.ExtrapDivisor;
    // Without appended points the extrapolated view would be empty and there
    // would be nothing to save: said now, and nothing runs.
    if (!kk::ExtrapolationHasPoints()) return;
    s.Run.StopRequested = false;
    const std::string opened = form_.OpenDialog1FileName;
    // Put back if the request is stopped (with this request's choices from
    // the dialog, taken above).
    const KramersKronigWork before;
    // The searches draw the chart after every degree they evaluate; it is
    // drawn once, when the request has ended (a stopped one is not drawn).
    mainwindow::TMainForm::ReplotsHeld held(form_);
    form_.RunLocked([&] {
        fitwin::RunInsideProgressWindow(&form_, [&] {
            switch (ex.ExtrapolationRequest) {
                case 1:
                    if (!s.Run.StopRequested) kk::ScanExtrapolationOrders(opened);
                    ex.OrderScanDone = true;
                    break;
                case 2:
                    ex.KKResidual = kk::TailZrInfSearch();
                    s.Run.ExtrapolatedView = true;
                    if (!s.Run.StopRequested) {
                        kk::EvaluateKramersKronig(ex.ZrInfSearchOn);
                        kk::SolveTailPolynomials(ex.ZRealAt1);
                        ex.KKResidual = kk::TailDeviation();
                        s.Run.KKView = false;
                        s.Spectrum.PointCount = s.Spectrum.FilePointCount;
                        s.Run.ResultsComputed = true;
                        s.Run.ExtrapolatedView = true;
                    }
                    break;
                default:
                    ex.KKResidual = kk::TailZrInfSearch();
                    s.Run.ExtrapolatedView = true;
                    if (!s.Run.StopRequested) ex.KKResidual = kk::EvaluateKramersKronig(ex.ZrInfSearchOn);
                    break;
            }
        });
    });
    if (s.Run.StopRequested) {
        before.PutBack();
        held.Drop();
    } else {
        form_.Replot(s.Run.PlotKind);
    }
}

void LumarestCommands::Addpoints1Click() {
    form_.Trace("Addpoints1Click");
    if (form_.RefusedWhileRunning("Add Points")) return;
    ProgramState& s = State();
    if (!s.Run.ExtrapolatedView) {
        ShowMessageCode(7);
        return;
    }
    s.Run.ResultsComputed = false;
    s.Spectrum.PointCount = s.Spectrum.ExtendedPointCount;
    form_.Replot(s.Run.PlotKind);
    // From here on the appended points are data like the measured ones.
    s.Run.ExtrapolatedView = false;
}

void LumarestCommands::Removepoints1Click() {
    form_.Trace("Removepoints1Click");
    if (form_.RefusedWhileRunning("Remove Points")) return;
    ProgramState& s = State();
    s.Spectrum.PointCount = s.Spectrum.FilePointCount;
    s.Run.ResultsComputed = false;
    form_.Replot(s.Run.PlotKind);
    s.Run.ExtrapolatedView = false;
}

void LumarestCommands::Recalc1Click() {
    form_.Trace("Recalc1Click");
    if (form_.RefusedWhileRunning("Calculate Impedance")) return;
    ProgramState& s = State();
    s.Run.StopRequested = false;
    const KramersKronigWork before;
    mainwindow::TMainForm::ReplotsHeld held(form_);
    form_.RunLocked([&] {
        fitwin::RunInsideProgressWindow(&form_, [&] {
            if (!s.Run.StopRequested) s.Extrap.KKResidual = kk::EvaluateKramersKronig(false);
        });
    });
    if (s.Run.StopRequested) {
        before.PutBack();
        held.Drop();
    }
}

void LumarestCommands::Saveasdata1Click() {
    form_.Trace("Saveasdata1Click");
    if (form_.RefusedWhileRunning("Save Extrapolated")) return;
    ProgramState& s = State();
    // A spectrum that fills the data rows never gets extrapolated points.
    if (s.Run.DataLoaded && !s.Run.ExtrapolatedView && s.Spectrum.PointCount <= s.Spectrum.FilePointCount &&
        s.Spectrum.FilePointCount >= MaxPoints - 1 && !kk::ExtrapolationHasPoints())
        return;
    s.Run.ResultsComputed = false;
    s.Spectrum.PointCount = s.Spectrum.ExtendedPointCount;
    form_.Replot(s.Run.PlotKind);
    s.Run.ExtrapolatedView = false;
    kk::SaveExtrapolatedHooks hooks;
    hooks.openDataFile = [this](const std::string& file) { form_.OpenDataFile(file); };
    hooks.setCaption = [this](const std::string& caption) { form_.setWindowTitle(QString::fromStdString(caption)); };
    form_.RunLocked([&] { kk::SaveExtrapolatedData(hooks); });
}

void LumarestCommands::ZvsSqrtwClick() {
    form_.Trace("ZvsSqrtwClick");
    form_.PlotKindCommand(9);
}

// ---- Help ----

// The help file of the program folder, the one "Contents" opens. The viewer
// is asked whether or not the file is there; when it can show nothing (no
// such file, no viewer) the person is told, since no viewer window appears.
void LumarestCommands::TechSupportClick() {
    form_.Trace("TechSupportClick");
    const AppFolders& f = State().Folders;
    const std::string file = WithTrailingBackslash(f.AppFolder) + f.HelpFileName;
    if (const platform::HelpShown shown = platform::desktop().help->ShowContext(file, kTechSupportContext); !shown)
        mainwindow::ReportHelpNotShown(file, shown, "Technical support");
}

}  // namespace pellucor::apps
