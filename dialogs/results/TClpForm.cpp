/*
 * Shows the text files of a fit or simulation in two boxes, the upper for parameters or
 * covariances and the lower for the iteration history, and lets the person save, print or copy
 * them. State().Files.ResultsFileName is the hub: activation may set it, Save As replaces it, and
 * the history and covariance paths are derived from it. Each display clears its box, checks the
 * run flags, then loads. Printing and copying work on what a box holds at that moment, not on a
 * file. The graph and confidence windows are opened by object name, after a stricter check of the
 * run.
 */
#include "dialogs/results/TClpForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <string>
#include <system_error>

#include "core/FitDriver.h"
#include "core/ProgramState.h"
#include "core/ResultFiles.h"
#include "core/TextHelpers.h"
#include "dialogs/fit/FitWindowLinks.h"
#include "dialogs/output/PrintPages.h"
#include "dialogs/results/ResultsWindowKit.h"
#include "platform/Clipboard.h"
#include "platform/Services.h"

namespace pellucor::results {

namespace {

constexpr const char* kParFilter =
    "Parameters (*.par);;Text files (*.txt);;Data files (*.dat);;Covariance  (*.var);;All files (*)";
constexpr const char* kSaveFilter = "Parameters (*.par);;Text files (*.txt);;All files (*)";
constexpr const char* kHistFilter = "History files (*.hst);;Text files (*.txt);;Parameters (*.par);;All files (*)";

void Box(const char* text, const char* caption) { platform::ShowMessage(text, caption); }

// A file the person picked that could not be shown: one that is there is
// named with the reason it could not be read (a folder, a pipe, a device, far
// too large).
void CannotDisplay(const std::string& path, const std::string& why) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Box("Cannot display", "The file does not exist.");
    platform::ShowMessage("Cannot display\n" + StoredPath(State().Folders.AppFolder, path) + "\n(" + why + ")",
                          "Cannot read the file");
}

// Either kind of result will do for viewing: a simulation or a computed fit. OpenFitWindow asks
// for more.
bool HaveResults() {
    const RunState& r = State().Run;
    return r.SimulatedResults || r.ResultsComputed;
}

}  // namespace

// The files of one run share a base name and differ in folder and suffix. The folder is joined to
// the name without a separator, so HistFolder has to end in one already; CovarianceFileOf relies
// on the same of CovarsFolder.
std::string TClpForm::HistoryFileOf(const std::string& parFile) {
    return State().Folders.HistFolder + BaseNameOfPath(parFile) + ".hst";
}
std::string TClpForm::CovarianceFileOf(const std::string& parFile) {
    return State().Folders.CovarsFolder + BaseNameOfPath(parFile) + ".var";
}

TClpForm::TClpForm(QWidget* owner) : QDialog(owner) {
    setObjectName("ClpForm");
    setWindowTitle("View, print and copy results");
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    Memo1 = MakeMemo(this, "Memo1");
    Memo2 = MakeMemo(this, "Memo2");
    left->addWidget(Memo1, 3);
    left->addWidget(Memo2, 2);
    auto* bottom = new QHBoxLayout;
    // The captured this makes the dialog the parent of each button, so Qt deletes them with it;
    // the layouts do the placing.
    auto button = [this](const char* name, const char* caption) { return MakeButton(this, name, caption); };
    HelpBitBtn = button("HelpBitBtn", "Help");
    BitBtn1 = button("BitBtn1", "Cancel");
    OKBitBtn1 = button("OKBitBtn1", "OK");
    bottom->addStretch();
    for (QPushButton* b : {HelpBitBtn, BitBtn1, OKBitBtn1}) bottom->addWidget(b);
    left->addLayout(bottom);
    outer->addLayout(left, 1);

    auto* column = new QVBoxLayout;
    column->addWidget(GroupCaption(this, "Label1", "View Pars"));
    CurrentButton1 = button("CurrentButton1", "Current");
    CrtPlusBitBtn = button("CrtPlusBitBtn", "Current +");
    OthersButton1 = button("OthersButton1", "Others");
    Covariance = button("Covariance", "Covariance");
    CovarBitBtn = button("CovarBitBtn", "Confidence");
    for (QPushButton* b : {CurrentButton1, CrtPlusBitBtn, OthersButton1, Covariance, CovarBitBtn}) column->addWidget(b);
    column->addSpacing(8);
    column->addWidget(GroupCaption(this, "Label2", "Output Pars"));
    SaveBitBtn = button("SaveBitBtn", "Save As");
    PrintButton1 = button("PrintButton1", "Print");
    ToClipButton2 = button("ToClipButton2", "Copy");
    for (QPushButton* b : {SaveBitBtn, PrintButton1, ToClipButton2}) column->addWidget(b);
    column->addSpacing(8);
    column->addWidget(GroupCaption(this, "Label3", "Iteration History"));
    RecentBitBtn = button("RecentBitBtn", "Recent");
    AncientBitBtn = button("AncientBitBtn", "Ancient");
    Print2BitBtn = button("Print2BitBtn", "Print history");
    EvalBitBtn = button("EvalBitBtn", "Review");
    for (QPushButton* b : {RecentBitBtn, AncientBitBtn, Print2BitBtn, EvalBitBtn}) column->addWidget(b);
    column->addStretch();
    outer->addLayout(column);

    connect(CurrentButton1, &QPushButton::clicked, this, [this] { CurrentButton1Click(); });
    connect(CrtPlusBitBtn, &QPushButton::clicked, this, [this] { CrtPlusBitBtnClick(); });
    connect(OthersButton1, &QPushButton::clicked, this, [this] { OthersButton1Click(); });
    connect(Covariance, &QPushButton::clicked, this, [this] { CovarianceClick(); });
    connect(CovarBitBtn, &QPushButton::clicked, this, [this] { CovarBitBtnClick(); });
    connect(SaveBitBtn, &QPushButton::clicked, this, [this] { SaveBitBtnClick(); });
    connect(PrintButton1, &QPushButton::clicked, this, [this] { PrintButton1Click(); });
    connect(ToClipButton2, &QPushButton::clicked, this, [this] { ToClipButton2Click(); });
    connect(RecentBitBtn, &QPushButton::clicked, this, [this] { RecentBitBtnClick(); });
    connect(AncientBitBtn, &QPushButton::clicked, this, [this] { AncientBitBtnClick(); });
    connect(Print2BitBtn, &QPushButton::clicked, this, [this] { Print2BitBtnClick(); });
    connect(EvalBitBtn, &QPushButton::clicked, this, [this] { EvalBitBtnClick(); });
    connect(HelpBitBtn, &QPushButton::clicked, this, [this] { HelpBitBtnClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { reject(); });
    connect(OKBitBtn1, &QPushButton::clicked, this, [this] { accept(); });
    resize(720, 520);
}

// Filling the boxes here rather than in the constructor means a dialog that is kept and shown
// again picks up the results of the latest run.
void TClpForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Settles which results file is meant before anything is displayed. In simulate mode the name is
// built from the circuit code, so code "RC" gives SimParFolder + "RC.par". The order matters: both
// display methods read ResultsFileName, and both test the flags that the batch line may set.
void TClpForm::FormActivate() {
    ProgramState& s = State();
    s.Folders.ParFolder = WithTrailingBackslash(s.Folders.ParFolder);
    if (s.Run.SimulateMode) {
        s.Folders.SimParFolder = WithTrailingBackslash(s.Folders.SimParFolder);
        s.Files.ResultsFileName = s.Folders.SimParFolder + s.Circuit.Code + ".par";
    }
    // A result loaded in batch mode counts as computed from here on, for HaveResults and for the
    // windows behind OpenFitWindow as well.
    if (s.Run.BatchMode && s.Run.BatchResultLoaded) s.Run.ResultsComputed = true;
    display_current();
    display_recent();
}

void TClpForm::display_current() {
    // Cleared ahead of the checks, so that a refusal or a failed load does not leave the text of
    // an earlier file looking like the current one.
    Memo1->clear();
    if (!HaveResults()) {
        Box("No saved parameters!", "Cannot do...");
        return;
    }
    if (!LoadFileInto(*Memo1, State().Files.ResultsFileName)) Box("No saved parameters!", "Cannot show...");
}

void TClpForm::display_recent() {
    Memo2->clear();
    if (!HaveResults()) {
        Box("Cannot display", "No history...");
        return;
    }
    // The history is looked up through the results file's name, so it follows any change of
    // ResultsFileName made by FormActivate or Save As.
    if (!LoadFileInto(*Memo2, HistoryFileOf(State().Files.ResultsFileName)))
        Box("Cannot display", "The file does not exist.");
}

void TClpForm::CurrentButton1Click() { display_current(); }
void TClpForm::RecentBitBtnClick() { display_recent(); }
void TClpForm::CrtPlusBitBtnClick() { append_history_to_pars(State().Files.ResultsFileName); }

// Joins the parameter text and the history in the upper box, using the lower box as a scratch area
// for the parameter file. Both files are checked before either box is touched, so when one is
// missing the person keeps what was on display.
void TClpForm::append_history_to_pars(const std::string& parFile) {
    ProgramState& s = State();
    s.Folders.ParFolder = WithTrailingBackslash(s.Folders.ParFolder);
    if (!HaveResults()) {
        Box("No estimated parameters!", "Not computed...");
        return;
    }
    const std::string hist = HistoryFileOf(parFile);
    if (!FileExists(parFile) || !FileExists(hist)) {
        Box("Cannot append", "Either results or history not available");
        return;
    }
    // The parameter text first, then the history; the clipboard keeps the
    // parameter text and the lower box ends empty.
    if (!LoadFileInto(*Memo2, parFile) || !LoadFileInto(*Memo1, hist)) {
        // The parameter file may already have been loaded into the lower box when the history
        // fails, so the half-finished work is taken away.
        Memo2->clear();
        Box("Cannot append", "Either results or history not available");
        return;
    }
    const QString pars = Memo2->toPlainText();
    platform::Clipboard().SetText(pars.toStdString());
    // The right-hand side is evaluated first, while the upper box still holds the history:
    // parameters "a" and history "b" give the lines "a" and "b". Setting the text before that read
    // would lose the history.
    Memo1->setPlainText(pars + "\n" + Memo1->toPlainText());
    Memo1->moveCursor(QTextCursor::Start);
    Memo2->clear();
}

void TClpForm::OthersButton1Click() {
    platform::FileDialogRequest req;
    req.initialDir = State().Folders.ParFolder;
    req.filter = kParFilter;
    req.defaultSuffix = "par";
    const auto chosen = platform::services().fileDialogs->OpenFile(req);
    if (!chosen) return;
    // A chosen file changes the upper box alone. ResultsFileName stays, so Current, Covariance and
    // the history still refer to the run's own files, while Print takes the text now shown. The
    // reason lives just for this statement and goes into the message.
    if (std::string why; !LoadFileInto(*Memo1, *chosen, &why)) CannotDisplay(*chosen, why);
}

void TClpForm::AncientBitBtnClick() {
    platform::FileDialogRequest req;
    req.title = "Open history files";
    req.initialDir = State().Folders.HistFolder;
    req.filter = kHistFilter;
    req.defaultSuffix = "hst";
    const auto chosen = platform::services().fileDialogs->OpenFile(req);
    if (!chosen) return;
    // Same pattern as OthersButton1Click, but for the lower box; a cancelled dialog has returned
    // above with the box untouched.
    if (std::string why; !LoadFileInto(*Memo2, *chosen, &why)) CannotDisplay(*chosen, why);
}

// The covariance text takes the place of the parameters in the upper box, so Print and Copy act on
// it until Current or another view is chosen.
void TClpForm::CovarianceClick() {
    Memo1->clear();
    if (!HaveResults()) {
        Box("Cannot display", "No covariance...");
        return;
    }
    if (!LoadFileInto(*Memo1, CovarianceFileOf(State().Files.ResultsFileName)))
        Box("Cannot display", "The file does not exist.");
}

void TClpForm::SaveBitBtnClick() {
    ProgramState& s = State();
    s.Folders.ParFolder = WithTrailingBackslash(s.Folders.ParFolder);
    platform::FileDialogRequest req;
    req.initialDir = s.Folders.ParFolder;
    // The dialog proposes the present base name in the parameter folder. The folder's trailing
    // backslash was made sure of above, because folder and name are simply joined.
    req.fileName = s.Folders.ParFolder + BaseNameOfPath(s.Files.ResultsFileName) + ".par";
    req.filter = kSaveFilter;
    req.defaultSuffix = "par";
    const auto chosen = platform::services().fileDialogs->SaveFile(req);
    if (!chosen) return;
    // Called before the writer, so that what it takes over is in place when the file is written;
    // after a cancelled dialog it is not reached.
    TakeCdcFromParForm();
    // A file that cannot be written is reported by the writer; the names stay.
    if (!WriteParameterFile(s.Files.DataFileName, *chosen)) return;
    // The names change after a successful write and not before, so a failed save leaves the viewer
    // on the old file. From here HistoryFileOf and CovarianceFileOf derive their paths from the
    // new name: saving as "run2.par" makes the history path HistFolder + "run2.hst".
    s.Files.ResultsFileName = *chosen;
    s.Run.ResultsFileSet = true;
    s.Files.LastParFileName = s.Files.ResultsFileName;
    LoadFileInto(*Memo1, *chosen);
}

void TClpForm::print_single_page(const QPlainTextEdit& memo, const std::string& title) {
    State().Files.PrintTitle = title;
    // The lines are copied out of the memo before printing starts. The lambda below may hold them
    // by reference because ShowFailures runs it at once and does not keep it.
    const std::vector<std::string> lines = MemoLines(memo);
    ShowFailures([&] { output::PrintTextPages(title, lines, 10); }, "Printing failed");
}

void TClpForm::PrintButton1Click() {
    if (Memo1->toPlainText().isEmpty()) {
        Box("Cannot print", "Nothing to print...");
        return;
    }
    print_single_page(*Memo1, "EIS Data Analysis Results");
}

void TClpForm::Print2BitBtnClick() {
    const RunState& r = State().Run;
    // In simulate mode a history is printed just when results were also computed; SimulatedResults
    // by itself is not enough. Outside simulate mode the text in the box decides.
    if ((r.SimulateMode && !r.ResultsComputed) || Memo2->toPlainText().isEmpty()) {
        Box("Cannot print", "Nothing to print...");
        return;
    }
    print_single_page(*Memo2, "Iteration History");
}

void TClpForm::ToClipButton2Click() {
    // The condition is that the results file exists on disk; what gets copied is the text of the
    // upper box, whichever file it came from.
    if (FileExists(State().Files.ResultsFileName)) CopyMemo(*Memo1, "Copied results to clipboard.");
}

// The graphs and the regions need a fit's results, not a simulation's.
void TClpForm::OpenFitWindow(const char* name) {
    const RunState& r = State().Run;
    // Stricter than HaveResults: a run with SimulatedResults alone may be viewed above but is
    // turned away here, and simulate mode is refused even if ResultsComputed is set.
    if (r.SimulateMode || !r.ResultsComputed) {
        Box("Not computed ...", "Error message");
        return;
    }
    RunProgramWindowModal(name);
}

// These strings must equal the object names the windows give themselves in their constructors,
// such as "CovarForm" in TCovarForm; a changed name would end in the "not available" message.
void TClpForm::EvalBitBtnClick() { OpenFitWindow("GraphForm"); }
void TClpForm::CovarBitBtnClick() { OpenFitWindow("CovarForm"); }
void TClpForm::HelpBitBtnClick() { ShowHelp("TInstPHForm"); }

}  // namespace pellucor::results
