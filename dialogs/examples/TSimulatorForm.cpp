/*
 * Lets the user run ready-made circuits, each a code with its element values, from a table that
 * also supplies the button captions. RadioButtonClick finds the preset, puts the code in Label15
 * and the values in the edits, then draws the picture and runs the circuit. Those widgets feed
 * each run, so Plot Z repeats a run with edited values by sending them again. When the window is
 * shown, the values come from the parameters in the program state instead, and the first showing
 * goes on to run the first example.
 */
#include "dialogs/examples/TSimulatorForm.h"

#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStringList>

#include <algorithm>

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "dialogs/examples/ExampleRun.h"
#include "platform/qt/WidgetKit.h"

namespace pellucor::dialogs {

// One flag for the whole program, so a second window of this type does not run the first example
// again.
bool TSimulatorForm::ExamplesShown = false;

// The values follow the code from left to right, and some elements take more than one: in R(QR)
// the 10 is the first R, 1e-4 and 0.8 belong to Q, and 100 is the last R. No entry has more than
// eight values, the number of edits.
const std::vector<SimulatePreset>& SimulatePresets() {
    static const std::vector<SimulatePreset> presets = {
        {1, "RT", {100, 0.01, 3}},
        {2, "RO", {100, 0.01, 3}},
        {3, "R(CR)", {10, 1e-4, 100}},
        {4, "R(QR)", {10, 1e-4, 0.8, 100}},
        {5, "RQ", {100, 1e-4, 0.8}},
        {6, "(C(CQ))", {0.001, 0.001, 0.008, 0.6}},
        {7, "LR(CR)", {1e-5, 10, 1e-4, 100}},
        {8, "R(CR(LR))", {10, 1e-6, 50, 1, 100}},
        {9, "R(CR)(CR)", {10, 1e-6, 10, 1e-4, 50}},
        {10, "R(CR(CR))", {10, 1e-6, 60, 7e-5, 12}},
        {11, "R(C(R(CR)))", {10, 1e-6, 10, 0.01, 50}},
        {12, "R(QR(CR)(CR))", {1, 1e-5, 0.8, 20, 1e-4, 100, 0.001, 200}},
        {13, "R(QR(CR)(LR))", {1, 1e-5, 0.8, 100, 1e-4, 200, 1000, 1000}},
        {14, "R(QR(LR)(LR))", {2, 2e-4, 0.8, 50, 30, 20, 4, 50}},
        {15, "R(C(R(C(RT))))", {5, 1e-4, 15, 0.004, 20, 0.2, 10}},
        {16, "(CR(CR)(CR)(CR))", {5e-5, 1.58, -0.0001667, -30, -0.0133, -15, -4, -5}},
        {17, "(CR(LR)(LR)(LR))", {5e-5, 3, 0.15, 30, 3, 15, 100, 5}},
        {18, "R(Q(R(QR)))", {0.1, 1e-4, 0.8, 1, 0.01, 0.8, 10}},
        {19, "R(QR)(QR)", {0.1, 0.01008, 0.8, 10.02, 1e-4, 0.8, 0.9803}},
        {20, "R(QR(QR))", {0.1, 1e-4, 0.8, 11, 0.008264, 0.8, 1.1}},
        {21, "R(C(RW))", {1, 0.01, 5, 1}},
        {22, "R(C(R(C(RW))))", {5, 1e-4, 15, 0.004, 20, 0.2}},
        {23, "R(C(RT))", {1, 0.01, 5, 1, 10}},
        {24, "R(C(RO))", {1, 0.01, 5, 1, 10}},
        {25, "RM", {10, 1000, 10, 100, 1, 10, 0.01}},
        {26, "RP", {1, 1000, 10000}},
        {27, "RU", {10, 1000, 10, 100, 1, 1, 0.01}},
        {28, "RV", {10, 1000, 500, 100, 10, 3}},
        {29, "RX", {100, 24000, 2.3e-5, 0.91, 14800, 1, 1}},
        {31, "(HC)", {1e-5, 0.01, 1, 0.4, 5e-6}},
        {32, "RN", {10, 1000, 500, 100, 1, 3}},
        {34, "RB", {100, 0.001, 10, 10, 0.5}},
        {35, "RJ", {100, 0.001, 100, 0.01, 100}},
        {36, "RI", {100, 0.001, 100, 0.01, 100}},
    };
    return presets;
}

namespace {

// Searches by button number, since the numbers skip 30 and 33 and so are not positions in the
// table. Gives null for a number without a preset; the pointer stays good because the table is
// static and const.
const SimulatePreset* PresetOf(int button) {
    for (const SimulatePreset& p : SimulatePresets())
        if (p.button == button) return &p;
    return nullptr;
}

const char* CaptionColour(int button) {
    if (button >= 9 && button <= 11) return "red";
    if (button >= 12 && button <= 14) return "maroon";
    if (button == 15 || button == 22) return "green";
    if (button == 16 || button == 17) return "purple";
    if (button >= 18 && button <= 20) return "navy";
    return "black";
}

// The picture comes before the run for these, after it for the others.
bool PictureFirst(int button) { return button <= 3 || button == 5 || button == 6 || button == 7; }

}  // namespace

TSimulatorForm::TSimulatorForm(QWidget* owner) : QDialog(owner) {
    setObjectName("SimulatorForm");
    setWindowTitle("Simulate Mode Run Examples");
    setFixedSize(552, 231);
    QFont small = font();
    small.setPointSizeF(7.5);

    Label15 = new QLabel(this);
    Label15->setObjectName("Label15");
    Label15->setStyleSheet("background: yellow;");
    Label15->setGeometry(4, 6, 118, 18);
    for (int i = 0; i < 8; ++i) {
        Labels[i] = new QLabel("  ", this);
        Labels[i]->setObjectName(QString("Label%1").arg(i + 1));
        Labels[i]->setGeometry(4, 30 + 22 * i, 54, 20);
        Edits[i] = platform::qt::ShowFromStartWhenLeft(new QLineEdit(" ", this));
        Edits[i]->setObjectName(QString("Edit%1").arg(i + 1));
        Edits[i]->setGeometry(58, 30 + 22 * i, 64, 20);
    }
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setScaledContents(true);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setGeometry(126, 6, 60, 45);
    PlotBitBtn = new QPushButton("Plot Z", this);
    PlotBitBtn->setObjectName("PlotBitBtn");
    PlotBitBtn->setGeometry(126, 168, 60, 25);
    BitBtn2 = new QPushButton("Close", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(126, 200, 60, 25);
    connect(PlotBitBtn, &QPushButton::clicked, this, [this] { PlotBitBtnClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    GroupBox1 = new QGroupBox("Equivalent circuit", this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setStyleSheet("QGroupBox::title { color: blue; text-decoration: underline; }");
    GroupBox1->setGeometry(190, 2, 360, 226);
    // Five columns: three of the general examples, then the sorted ones
    // under their headings. Each column is as wide as its widest caption.
    const QFontMetrics fm(small);
    const int line = 17;
    struct Item {
        int button;           // 0 for a heading
        const char* heading;  // the heading's text
        const char* colour;
    };
    auto radio = [](int b) { return Item{b, "", ""}; };
    auto heading = [](const char* t, const char* colour = "black") { return Item{0, t, colour}; };
    // Each button number listed here must have a preset, because its code is read below without a
    // test for null. Together the columns hold each of the 34 presets once.
    const std::vector<std::vector<Item>> columns = {
        {radio(1), radio(2), radio(3), radio(4), radio(5), radio(6), radio(7), radio(8), radio(9), radio(10),
         radio(11), radio(12)},
        {radio(13), radio(14), radio(15), radio(16), radio(17), radio(18), radio(19), radio(20), radio(21),
         radio(22), radio(23), radio(24)},
        {heading("Porous"), heading("electrodes"), radio(27), radio(28), radio(25), radio(32), heading("Dielectric"),
         heading("systems"), radio(26), radio(31)},
        {heading("Linear"), heading("diffusion"), radio(34), radio(36), radio(35), heading("Axial"),
         heading("diffusion"), radio(29), heading("(See Tech", "red"), heading("Note 39)", "red")},
    };
    int x = 4;
    for (const auto& column : columns) {
        int width = 0;
        for (const Item& it : column) {
            const QString text = it.button ? QString(PresetOf(it.button)->code) : QString(it.heading);
            width = std::max(width, fm.horizontalAdvance(text) + (it.button ? 24 : 2));
        }
        // Rows start at 17 and are 17 high, so the twelfth ends at 17 + 12 * 17 = 221, still
        // inside the box of 226.
        int y = 17;
        for (const Item& it : column) {
            if (it.button) {
                auto* r = new QRadioButton(PresetOf(it.button)->code, GroupBox1);
                r->setObjectName(QString("RadioButton%1").arg(it.button));
                r->setFont(small);
                r->setStyleSheet(QString("color: %1;").arg(CaptionColour(it.button)));
                r->setGeometry(x, y, width, line);
                // The handler gets a copy of the number, because the item it comes from is gone
                // once the constructor returns.
                const int button = it.button;
                connect(r, &QRadioButton::clicked, this, [this, button] { RadioButtonClick(button); });
                RadioButtons[it.button] = r;
            } else {
                auto* l = new QLabel(it.heading, GroupBox1);
                l->setFont(small);
                l->setStyleSheet(QString("color: %1;").arg(it.colour));
                l->setGeometry(x, y, width, line);
            }
            y += line;
        }
        x += width + 2;
    }
    // Checking from code does not emit clicked, so the first example is not run here; FormActivate
    // does that.
    RadioButtons[1]->setChecked(true);

    // The edits hold every example's values as written and any value as
    // shown (a sign, four digits, an exponent of three): each must be read
    // whole, so the edits are made wide enough and the rest moves over.
    QStringList longest;
    for (const SimulatePreset& p : SimulatePresets())
        for (double v : p.values) longest << QString::fromStdString(ExampleValueText(v));
    longest << QString::fromStdString(ExampleShownValue(-8.888e-32)) << QString::fromStdString(ExampleShownValue(-8.888e32));
    int grow = 0;
    // The largest shortfall counts: if the edits are 64 wide and the longest text needs 78, grow
    // becomes 14. It stays 0 when all texts fit.
    for (const QString& t : longest) grow = std::max(grow, platform::qt::EditWidthFor(*Edits[0], t) - Edits[0]->width());
    if (grow > 0) {
        // Label15 and the edits both end at x 122, so they grow by the same amount to keep their
        // right edges in line.
        for (QLineEdit* e : Edits) e->resize(e->width() + grow, e->height());
        Label15->resize(Label15->width() + grow, Label15->height());
        platform::qt::MakeRoomAt(*this, Image1->x(), grow);
    }
}

void TSimulatorForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormActivate();
}

void TSimulatorForm::FormActivate() {
    if (ExampleRefusedWhileRunning("Simulate Mode Run Examples")) return;
    EnterExampleMode();
    ShowElementLabels();
    ShowParameterValues();
    // A refusal above leaves the flag unset, so the first example still gets its run at a later
    // showing.
    if (!ExamplesShown) {
        RadioButtons[1]->setChecked(true);
        RadioButtonClick(1);
        ExamplesShown = true;
    }
}

// Shows and runs one example. The code goes into Label15 and the values into the edits before
// anything else, because ReadElementValues, the picture and the run take their input from there. A
// number without a preset, such as 30, changes nothing.
void TSimulatorForm::RadioButtonClick(int button) {
    if (ExampleRefusedWhileRunning("Simulate Mode Run Examples")) return;
    const SimulatePreset* p = PresetOf(button);
    if (!p) return;
    if (RadioButtons[button]) RadioButtons[button]->setChecked(true);
    Label15->setText(p->code);
    // Blanks all eight first: going from example 16 with eight values to example 1 with three
    // would otherwise leave five old values behind.
    ClearElementValues();
    for (std::size_t i = 0; i < p->values.size() && i < Edits.size(); ++i)
        Edits[i]->setText(QString::fromStdString(ExampleValueText(p->values[i])));
    ReadElementValues();
    if (PictureFirst(button)) {
        ShowCircuitPicture();
        SendElementsToSimulator();
    } else {
        SendElementsToSimulator();
        ShowCircuitPicture();
    }
}

void TSimulatorForm::PlotBitBtnClick() {
    if (ExampleRefusedWhileRunning("Simulate Mode Run Examples")) return;
    SendElementsToSimulator();
}

void TSimulatorForm::ShowCircuitPicture() {
    // The label goes back to its first size before each picture, so the size of the previous one
    // has no influence.
    Image1->resize(60, 45);
    ShowExamplePicture(*Image1, Label15->text().toStdString(), true);
}

void TSimulatorForm::ShowElementLabels() {
    for (int i = 0; i < 8; ++i) Labels[i]->setText(ParameterLabel(i + 1, false));
}

// Shows parameters 1 to 8 of the program state and changes that state on the way: entries after
// ParamCount, up to 10, become 1. With a ParamCount of 3, entries 4 to 10 are set to 1 and edits 4
// to 8 show it.
void TSimulatorForm::ShowParameterValues() {
    ParamSet& p = State().Params;
    for (int k = std::max(1, p.ParamCount + 1); k <= 10; ++k) p.Value[k] = 1.0;
    for (int i = 0; i < 8; ++i)
        Edits[i]->setText(QString::fromStdString(ExampleShownValue(p.Value[i + 1])));
}

void TSimulatorForm::ReadElementValues() { ReadExampleValues(EditTexts()); }

void TSimulatorForm::ClearElementValues() {
    // An edit without a value holds one blank, the same text the constructor gives it.
    for (QLineEdit* e : Edits) e->setText(" ");
}

void TSimulatorForm::SendElementsToSimulator() {
    RunExampleEdits(Label15->text().toStdString(), {Edits.begin(), Edits.end()});
    // ParameterLabel is not given the code, so the labels are fetched once the run has taken it.
    ShowElementLabels();
}

// Blank edits are included, so the text at position i belongs to parameter i + 1 whatever the
// example's length.
std::vector<QString> TSimulatorForm::EditTexts() const {
    std::vector<QString> texts;
    for (QLineEdit* e : Edits) texts.push_back(e->text());
    return texts;
}

}  // namespace pellucor::dialogs
