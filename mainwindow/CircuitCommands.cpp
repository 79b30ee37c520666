// The main-window commands that only Lumarest binds (its profile puts them
// into the Batch, Output, Extrapolate and Help menus, the popup menu and the
// second tool bar). The batch, job-monitor, project-group, extrapolation and
// document windows are built apart; until a window exists its commands say
// so plainly. The commands that change the data a fit works on refuse while
// one runs.
#include <QDialog>
#include <algorithm>

#include "core/ProgramState.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "dialogs/fit/TProgressForm.h"
#include "kk/KramersKronig.h"
#include "kk/OrderScan.h"
#include "kk/TailExtrapolation.h"
#include "mainwindow/MainForm.h"
#include "platform/Desktop.h"
#include "platform/Services.h"
#include "platform/qt/ModalDialogs.h"

namespace pellucor::mainwindow {

namespace {

// Help topic of technical support in the program's help file.
constexpr int kTechSupportContext = 2870;

}  // namespace

// ---- Batch ----

void TMainForm::Batchmode1Click() {
    Trace("Batchmode1Click");
    if (!RefusedWhileRunning("Setup & Process")) NotAvailable("&Setup && Process");
}
void TMainForm::Examinebatchresults1Click() {
    Trace("Examinebatchresults1Click");
    if (!RefusedWhileRunning("Locate Results")) NotAvailable("&Locate Results");
}
void TMainForm::BeginBtnClick() {
    Trace("BeginBtnClick");
    if (!RefusedWhileRunning("Go Home")) NotAvailable("Go &Home");
}
void TMainForm::NextBtnClick() {
    Trace("NextBtnClick");
    if (!RefusedWhileRunning("Move to Next")) NotAvailable("Move to &Next ");
}
// The job monitor, modally; what it returns does not matter.
void TMainForm::CheckStatusClick() {
    Trace("CheckStatusClick");
    if (auto* monitor = qobject_cast<QDialog*>(FindWindow("JobReqForm")))
        platform::qt::RunModal(*monitor);
    else
        NotAvailable("&Check Progress");
}

// ---- Output ----

void TMainForm::PrintMangerClick() {
    Trace("PrintMangerClick");
    NotAvailable("Print &Project Group");
}
// The document window keeps its document between showings: it is shown, not
// made anew.
void TMainForm::InterfaceswithMSWord1Click() {
    Trace("InterfaceswithMSWord1Click");
    ShowModeless("WordForm1", "MS &Word Document");
}

// ---- Extrapolate ----

// The Kramers-Kronig check of the data in memory: the extrapolation dialog
// chooses the frequency limit, the degree and the request; the request runs
// under the progress window (closing it stops the searches between their
// steps) and inside the run lock, since the searches let messages through and
// must not have the data changed under them.
void TMainForm::Extrapolate1Click() {
    Trace("Extrapolate1Click");
    if (RefusedWhileRunning("Apply Kramers-Kronig")) return;
    QDialog* poly = ModalWindow("PolyForm", "Apply &Kramers-Kronig");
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
    const int last = std::clamp(s.Spectrum.FilePointCount, 1, MaxPoints - 1);
    ex.OmegaAtN = s.Spectrum.Omega[last];
    ex.OmegaAt1 = s.Spectrum.Omega[1];
    s.Folders.TempFolder = WithTrailingBackslash(s.Folders.TempFolder);
    s.Files.SummaryFileName = s.Folders.TempFolder + BaseNameOfPath(OpenDialog1FileName) + ".sum";
    if (!platform::qt::RunModal(*poly)) return;
    if (ex.ExtrapolationRequest != 1 && ex.SameAsPreviousSelection &&
        platform::ShowMessage("Try again?", "Same as previous selection.", platform::MsgButtons::YesNo,
                              platform::MsgIcon::Question) != platform::MsgResult::Yes)
        return;
    ex.OmegaLow = ex.OmegaAtN / ex.ExtrapDivisor;
    s.Run.StopRequested = false;
    const std::string opened = OpenDialog1FileName;
    RunLocked([&] {
        fitwin::RunInsideProgressWindow(this, [&] {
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
    if (!s.Run.StopRequested) Replot(s.Run.PlotKind);
}

void TMainForm::Addpoints1Click() {
    Trace("Addpoints1Click");
    if (RefusedWhileRunning("Add Points")) return;
    ProgramState& s = State();
    if (!s.Run.ExtrapolatedView) {
        ShowMessageCode(7);
        return;
    }
    s.Run.ResultsComputed = false;
    s.Spectrum.PointCount = s.Spectrum.ExtendedPointCount;
    Replot(s.Run.PlotKind);
    // From here on the appended points are data like the measured ones.
    s.Run.ExtrapolatedView = false;
}

void TMainForm::Removepoints1Click() {
    Trace("Removepoints1Click");
    if (RefusedWhileRunning("Remove Points")) return;
    ProgramState& s = State();
    s.Spectrum.PointCount = s.Spectrum.FilePointCount;
    s.Run.ResultsComputed = false;
    Replot(s.Run.PlotKind);
    s.Run.ExtrapolatedView = false;
}

void TMainForm::Recalc1Click() {
    Trace("Recalc1Click");
    if (RefusedWhileRunning("Calculate Impedance")) return;
    ProgramState& s = State();
    s.Run.StopRequested = false;
    RunLocked([&] {
        fitwin::RunInsideProgressWindow(this, [&] {
            if (!s.Run.StopRequested) s.Extrap.KKResidual = kk::EvaluateKramersKronig(false);
        });
    });
}

void TMainForm::Saveasdata1Click() {
    Trace("Saveasdata1Click");
    if (RefusedWhileRunning("Save Extrapolated")) return;
    ProgramState& s = State();
    s.Run.ResultsComputed = false;
    s.Spectrum.PointCount = s.Spectrum.ExtendedPointCount;
    Replot(s.Run.PlotKind);
    s.Run.ExtrapolatedView = false;
    kk::SaveExtrapolatedHooks hooks;
    hooks.openDataFile = [this](const std::string& file) { OpenDataFile(file); };
    hooks.setCaption = [this](const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); };
    RunLocked([&] { kk::SaveExtrapolatedData(hooks); });
}

void TMainForm::ZvsSqrtwClick() {
    Trace("ZvsSqrtwClick");
    PlotKindCommand(9);
}

// ---- Help ----

// The help file of the program folder, the one "Contents" opens. The viewer
// is asked whether or not the file is there; when it can show nothing (no
// such file, no viewer) the person is told, since no viewer window appears.
void TMainForm::TechSupportClick() {
    Trace("TechSupportClick");
    const AppFolders& f = State().Folders;
    const std::string file = WithTrailingBackslash(f.AppFolder) + f.HelpFileName;
    if (!platform::desktop().help->ShowContext(file, kTechSupportContext))
        platform::ShowMessage("Cannot show the help file " + file + ".", "Technical support",
                              platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

}  // namespace pellucor::mainwindow
