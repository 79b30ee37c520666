/*
 * Builds the print-selection dialog and moves choices between its radio buttons and the shared
 * `State().Print`. Button numbers carry the meaning: eight per quadrant from FirstButton(q), then
 * three for the page layout from 33. Showing the window copies the stored layout into the buttons,
 * OK copies the buttons back, and Cancel leaves the stored layout alone. Save installs this dialog
 * as the layout window just long enough for the option-file writer to run.
 */
#include "dialogs/output/TPlotOptForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


#include "core/OptionFiles.h"
#include "core/ProgramState.h"
#include "platform/Services.h"

namespace pellucor::output {

namespace {

// Runs parallel to kQuadrantValues: index 3 is "Re/Im" here and plot kind 6 there, so the two
// arrays must be reordered together.
constexpr const char* kQuadrantCaptions[8] = {"Params", "Z", "Bode", "Re/Im", "Y", "C", "Bode(Y)", "Re/Im(Y)"};

// First button of quadrant q (1..4): 1, 9, 17, 25.
int FirstButton(int q) { return 1 + 8 * (q - 1); }

}  // namespace

TPlotOptForm::TPlotOptForm(QWidget* owner) : QDialog(owner) {
    setObjectName("PlotOptForm");
    setWindowTitle("Print item selection");
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    const char* groupNames[4] = {"GroupBox1", "GroupBox3", "GroupBox4", "GroupBox5"};
    const char* groupCaptions[4] = {"Left-Top", "Left-Bottom", "Right-Top", "Right-Bottom"};
    QGroupBox** groups[4] = {&GroupBox1, &GroupBox3, &GroupBox4, &GroupBox5};
    for (int q = 1; q <= 4; ++q) {
        auto* g = new QGroupBox(groupCaptions[q - 1], this);
        g->setObjectName(groupNames[q - 1]);
        *groups[q - 1] = g;
        auto* v = new QVBoxLayout(g);
        for (int k = 0; k < 8; ++k) {
            const int n = FirstButton(q) + k;
            // Value 0 reads "Params" in the first quadrant and "None" in the others; the stored
            // number is the same.
            const char* caption = (k == 0 && q > 1) ? "None" : kQuadrantCaptions[k];
            // Having the group box as parent makes its eight buttons exclude one another without
            // affecting the other quadrants.
            auto* b = new QRadioButton(caption, g);
            b->setObjectName(QString("RadioButton%1").arg(n));
            RadioButton[n] = b;
            v->addWidget(b);
        }
        // Left column: quadrants 1 and 2; right column: 3 and 4.
        grid->addWidget(g, (q - 1) % 2, (q - 1) / 2);
    }
    GroupBox6 = new QGroupBox("Page layout", this);
    GroupBox6->setObjectName("GroupBox6");
    auto* lv = new QVBoxLayout(GroupBox6);
    const char* layoutCaptions[3] = {"Params + Current", "2, Left, Portrait ", "4, All, Landsacpe"};
    for (int k = 0; k < 3; ++k) {
        auto* b = new QRadioButton(layoutCaptions[k], GroupBox6);
        b->setObjectName(QString("RadioButton%1").arg(33 + k));
        // Layout code 1 is button 33 and code 3 is button 35; showing and reading both rely on
        // this offset of 32.
        RadioButton[33 + k] = b;
        lv->addWidget(b);
    }
    grid->addWidget(GroupBox6, 0, 2, 2, 1, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OkBitBtn = new QPushButton("OK", this);
    OkBitBtn->setObjectName("OkBitBtn");
    CancelBitBtn = new QPushButton("Cancel", this);
    CancelBitBtn->setObjectName("CancelBitBtn");
    SaveBitBtn = new QPushButton("Save", this);
    SaveBitBtn->setObjectName("SaveBitBtn");
    for (QPushButton* b : {OkBitBtn, CancelBitBtn, SaveBitBtn}) buttons->addWidget(b);
    outer->addLayout(buttons);
    connect(OkBitBtn, &QPushButton::clicked, this, [this] { OkBitBtnClick(); });
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(SaveBitBtn, &QPushButton::clicked, this, [this] { SaveBitBtnClick(); });
    // The start state is the default layout.
    RadioButton[1]->setChecked(true);
    // Quadrant 2 starts at 9, so button 10 is its second choice, "Z"; likewise 19 is "Bode" in
    // quadrant 3 and 28 is "Re/Im" in quadrant 4.
    RadioButton[10]->setChecked(true);
    RadioButton[19]->setChecked(true);
    RadioButton[28]->setChecked(true);
    RadioButton[33]->setChecked(true);
}

void TPlotOptForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TPlotOptForm::FormActivate() { ShowPrintItems(); }

// A stored value that matches no button leaves that group's present choice standing.
void TPlotOptForm::ShowPrintItems() {
    const PrintLayout& p = State().Print;
    for (int q = 1; q <= 4; ++q)
        for (int k = 0; k < 8; ++k)
            if (kQuadrantValues[k] == p.QuadrantItem[q]) RadioButton[FirstButton(q) + k]->setChecked(true);
    if (p.LayoutCode >= 1 && p.LayoutCode <= 3) RadioButton[32 + p.LayoutCode]->setChecked(true);
}

void TPlotOptForm::ReadPrintItems() {
    PrintLayout& p = State().Print;
    for (int q = 1; q <= 4; ++q)
        for (int k = 0; k < 8; ++k)
            if (RadioButton[FirstButton(q) + k]->isChecked()) p.QuadrantItem[q] = kQuadrantValues[k];
    for (int k = 1; k <= 3; ++k)
        if (RadioButton[32 + k]->isChecked()) p.LayoutCode = k;
    // Derived from the layout code, so it must follow the loop above: code 3 gives 4 plots, codes
    // 1 and 2 give 2.
    p.PlotsPerPage = p.LayoutCode == 3 ? 4 : 2;
}

void TPlotOptForm::OkBitBtnClick() {
    ReadPrintItems();
    accept();
}

void TPlotOptForm::SaveBitBtnClick() {
    if (platform::ShowMessage("Save as default option?", "Confirm...", platform::MsgButtons::YesNo,
                              platform::MsgIcon::Question) == platform::MsgResult::Yes) {
        // The writer takes the selection through the installed window.
        PrintLayoutWindow* installed = Windows().PlotOpt;
        // Copying the whole set keeps the other windows installed while only the PlotOpt entry is
        // exchanged and then put back.
        WindowSet set = Windows();
        set.PlotOpt = this;
        InstallWindows(set);
        WritePrintOptionFile();
        set.PlotOpt = installed;
        InstallWindows(set);
    }
}

}  // namespace pellucor::output
