/*
 * Shows the text of one of two matrix files in a memo, and copies or prints it. HistoryFileName is
 * the shared state: activation and the radio buttons set it, then call ShowHistoryFile to refill
 * the memo. Copying and printing work on the memo's text instead of reading the file again.
 */
#include "dialogs/results/TSeeVaryForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "dialogs/output/PrintPages.h"
#include "dialogs/results/ResultsWindowKit.h"
#include "platform/Services.h"

namespace pellucor::results {

namespace {

void Box(const char* text, const char* caption) { platform::ShowMessage(text, caption); }

}  // namespace

TSeeVaryForm::TSeeVaryForm(QWidget* owner) : QDialog(owner) {
    setObjectName("SeeVaryForm");
    setWindowTitle("Examine the change of parameters and chi-squared");
    auto* outer = new QHBoxLayout(this);
    Memo1 = MakeMemo(this, "Memo1");
    Memo1->setMinimumSize(521, 273);
    outer->addWidget(Memo1, 1);
    auto* panel = new QVBoxLayout;
    auto* group = new QGroupBox(this);
    group->setObjectName("GroupBox1");
    auto* gv = new QVBoxLayout(group);
    gv->addWidget(GroupCaption(group, "Label1", "Points"));
    RadioButton1 = MakeRadio(group, "RadioButton1", "Start", gv);
    RadioButton2 = MakeRadio(group, "RadioButton2", "Minimum ", gv);
    // Makes the .mat file the first one shown: FormActivate reads the button state when the window
    // appears, and setChecked itself emits no clicked signal.
    RadioButton2->setChecked(true);
    panel->addWidget(group);
    CopyBitBtn = MakeButton(this, "CopyBitBtn", "Copy", panel);
    PrintBitBtn = MakeButton(this, "PrintBitBtn", "Print", panel);
    panel->addStretch();
    OkBitBtn = MakeButton(this, "OkBitBtn", "OK", panel);
    outer->addLayout(panel);
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(CopyBitBtn, &QPushButton::clicked, this, [this] { CopyBitBtnClick(); });
    connect(PrintBitBtn, &QPushButton::clicked, this, [this] { PrintBitBtnClick(); });
    connect(OkBitBtn, &QPushButton::clicked, this, [this] { accept(); });
}

void TSeeVaryForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Joins the parts without adding a separator, so it relies on FormActivate having ended TempFolder
// with a backslash. With folder "C:\Temp\" and base "cell", ".mat" gives "C:\Temp\cell.mat".
std::string TSeeVaryForm::MatrixFile(const char* extension) const {
    return State().Folders.TempFolder + FileBase() + extension;
}

void TSeeVaryForm::FormActivate() {
    // Written back to the shared state, so the radio button handlers can build names later without
    // repeating this step.
    State().Folders.TempFolder = WithTrailingBackslash(State().Folders.TempFolder);
    HistoryFileName = MatrixFile(RadioButton1->isChecked() ? ".ma2" : ".mat");
    ShowHistoryFile();
}

void TSeeVaryForm::RadioButton1Click() {
    HistoryFileName = MatrixFile(".ma2");
    ShowHistoryFile();
}

void TSeeVaryForm::RadioButton2Click() {
    HistoryFileName = MatrixFile(".mat");
    ShowHistoryFile();
}

void TSeeVaryForm::ShowHistoryFile() {
    // Cleared before the checks, so a refusal does not leave the previous file's text under the
    // new file name.
    Memo1->clear();
    // Checked before the file is touched: while no results are computed, even an existing file is
    // not shown.
    if (!State().Run.ResultsComputed) {
        Box("No estimated parameters!", "Not computed...");
        return;
    }
    if (!LoadFileInto(*Memo1, HistoryFileName)) Box("No saved parameters!", "Cannot show...");
}

void TSeeVaryForm::CopyBitBtnClick() {
    // The file's existence is the condition, but the memo supplies the text. If the file is
    // missing, the click does nothing and shows no message.
    if (FileExists(HistoryFileName)) CopyMemo(*Memo1, "Copied the text to clipboard.");
}

void TSeeVaryForm::PrintBitBtnClick() {
    // The memo decides here, not the file, so an empty memo is refused before a print job is set
    // up.
    if (Memo1->toPlainText().isEmpty()) {
        Box("Cannot print", "Nothing to print...");
        return;
    }
    const std::vector<std::string> lines = MemoLines(*Memo1);
    // This title is shared program state; the graph window sets its own again in FormActivate
    // after the viewer closes.
    State().Files.PrintTitle = "Variation of Parameters and Chi-squared";
    ShowFailures([&] { output::PrintTextPages(State().Files.PrintTitle, lines, 10); }, "Printing failed");
}

}  // namespace pellucor::results
