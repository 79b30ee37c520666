#include "dialogs/output/TPlotOptForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

#include "core/OptionFiles.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"

namespace pellucor::output {

namespace {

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
            const char* caption = (k == 0 && q > 1) ? "None" : kQuadrantCaptions[k];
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
        WindowSet set = Windows();
        set.PlotOpt = this;
        InstallWindows(set);
        WritePrintOptionFile();
        set.PlotOpt = installed;
        InstallWindows(set);
    }
}

// ---------------------------------------------------------------- Z'(inf)

std::string FourDigitGeneral(double value, char decimalSeparator) {
    std::string text;
    const double a = std::fabs(value);
    char buf[64];
    if (value == 0) {
        text = "0";
    } else if (!std::isfinite(value)) {
        text = std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    } else if (a >= 9999.5 || a < 0.0001) {
        std::snprintf(buf, sizeof buf, "%.3E", value);
        std::string s = buf;  // d.dddE+xx
        const size_t e = s.find('E');
        std::string mant = s.substr(0, e);
        int exp = std::stoi(s.substr(e + 1));
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
        text = mant + "E" + std::to_string(exp);
    } else {
        std::snprintf(buf, sizeof buf, "%.4G", value);
        text = buf;
        if (text.find('.') != std::string::npos && text.find('E') == std::string::npos) {
            while (text.back() == '0') text.pop_back();
            if (text.back() == '.') text.pop_back();
        }
    }
    for (char& c : text)
        if (c == '.') c = decimalSeparator;
    return text;
}

TZrvalueForm::TZrvalueForm(QWidget* owner) : QDialog(owner) {
    setObjectName("ZrvalueForm");
    setWindowTitle("Z ' at infinite frequency");
    auto* outer = new QVBoxLayout(this);
    auto* panel = new QGroupBox(this);
    panel->setObjectName("Panel1");
    auto* g = new QGridLayout(panel);
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, panel);
        l->setObjectName(name);
        return l;
    };
    Label6 = label("Label6", "");
    Label1 = label("Label1", "Specification :");
    Label3 = label("Label3", "");
    Label2 = label("Label2", "Z ' (inf) + correction :");
    Label4 = label("Label4", "");
    Label5 = label("Label5", "Ohms");
    g->addWidget(Label6, 0, 0, 1, 3);
    g->addWidget(Label1, 1, 0);
    g->addWidget(Label3, 1, 1, 1, 2);
    g->addWidget(Label2, 2, 0);
    g->addWidget(Label4, 2, 1);
    g->addWidget(Label5, 2, 2);
    outer->addWidget(panel);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    outer->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { accept(); });
    setMinimumWidth(320);
}

void TZrvalueForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TZrvalueForm::FormActivate() {
    const ProgramState& s = State();
    Label6->setText(QString::fromStdString(FileNameOfPath(s.Files.DataFileName)));
    Label3->setText(QString::fromStdString(s.Files.SelectedSpecName));
    const QString dec = QLocale::system().decimalPoint();
    Label4->setText(QString::fromStdString(FourDigitGeneral(s.Extrap.ZRealAt1, dec.isEmpty() ? '.' : dec[0].toLatin1())));
}

}  // namespace pellucor::output
