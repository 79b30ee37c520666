/*
 * Runs four circuits with four sets of element values, to show that differently built circuits can
 * have the same impedance. CircuitChoice and DataSetChoice pick a row of the value table;
 * ShowDataSet puts that row into the edits, and SendElementsToSimulator runs the code in Label6
 * with whatever the edits hold. Label6 and the edits are thus the real input and must be filled
 * before the picture is drawn or the run starts. Showing the window, a choice and Plot Z all give
 * up first if ExampleRefusedWhileRunning says so.
 */
#include "dialogs/examples/TOneAdsForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <vector>

#include "core/ProgramState.h"
#include "dialogs/examples/ExampleRun.h"
#include "platform/qt/WidgetKit.h"

namespace pellucor::dialogs {

// A circuit number outside 1..4 gives the code of circuit 1, so the index stays within the four
// codes.
const char* EqualImpedanceCode(int circuit) {
    static const char* const codes[4] = {"(CR(LR))", "(C(R(CR)))", "(CR(CR))", "(C(R(LR)))"};
    return codes[(circuit >= 1 && circuit <= 4 ? circuit : 1) - 1];
}

// The four values follow the elements of the code from left to right. Data set 1 shows the match
// at zero frequency: circuit 1 has 100 parallel to 100, which is 50, and circuit 2 has 100 in
// series with -50, again 50.
const std::array<double, 4>& EqualImpedanceValues(int dataSet, int circuit) {
    static const std::array<std::array<std::array<double, 4>, 4>, 4> table = {{
        {{{1e-4, 100, 300, 100}, {1e-4, 100, -0.03, -50}, {1e-4, 50, -0.03, -100}, {1e-4, 50, 75, 50}}},
        {{{1e-4, 100, -300, -200}, {1e-4, 100, 0.03, 100}, {1e-4, 200, 0.0075, 200}, {1e-4, 200, -400, -100}}},
        {{{1e-4, 100, -300, -50}, {1e-4, 100, 0.03, -200}, {1e-4, -100, 0.12, 50}, {1e-4, -100, -600, 200}}},
        {{{1e-4, 100, -300, -100}, {1e-4, 100, 0.03, 1e15}, {1e-4, 1e15, 0.03, 100}, {1e-4, 1e15, 1e15, 1e15}}},
    }};
    // Each number falls back to 1 by itself: data set 7 with circuit 3 gives the values of data
    // set 1, circuit 3.
    const int d = dataSet >= 1 && dataSet <= 4 ? dataSet : 1, c = circuit >= 1 && circuit <= 4 ? circuit : 1;
    return table[d - 1][c - 1];
}

TOneAdsForm::TOneAdsForm(QWidget* owner) : QDialog(owner) {
    setObjectName("OneAdsForm");
    setWindowTitle(" Equal impedance with different circuits");
    setFixedSize(281, 168);
    Label6 = new QLabel("(CR(LR))", this);
    Label6->setObjectName("Label6");
    Label6->setStyleSheet("background: yellow;");
    Label6->setGeometry(6, 6, 96, 18);
    const char* symbols[4] = {"C", "R", "L", "R"};
    for (int i = 0; i < 4; ++i) {
        Labels[i] = new QLabel(symbols[i], this);
        Labels[i]->setObjectName(QString("Label%1").arg(i + 1));
        Labels[i]->setGeometry(6, 30 + 22 * i, 14, 20);
        Edits[i] = platform::qt::ShowFromStartWhenLeft(new QLineEdit(this));
        Edits[i]->setObjectName(QString("Edit%1").arg(i + 1));
        Edits[i]->setGeometry(22, 30 + 22 * i, 72, 20);
    }
    Label10 = new QLabel("**", this);
    Label10->setObjectName("Label10");
    Label10->setGeometry(95, 52, 9, 20);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setScaledContents(true);
    Image1->setGeometry(104, 6, 78, 54);
    PlotBitBtn = new QPushButton("Plot Z", this);
    PlotBitBtn->setObjectName("PlotBitBtn");
    PlotBitBtn->setGeometry(6, 122, 60, 25);
    CloseBitBtn = new QPushButton("Close", this);
    CloseBitBtn->setObjectName("CloseBitBtn");
    CloseBitBtn->setGeometry(70, 122, 60, 25);
    Label5 = new QLabel("Rt : 1st, 2nd", this);
    Label5->setObjectName("Label5");
    Label5->setGeometry(104, 64, 74, 16);
    Label9 = new QLabel("**", this);
    Label9->setObjectName("Label9");
    Label9->setGeometry(178, 64, 10, 16);
    Label7 = new QLabel("Rp: 3rd, 4th", this);
    Label7->setObjectName("Label7");
    Label7->setGeometry(104, 80, 76, 16);

    GroupBox1 = new QGroupBox("Equiv. circuit", this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(184, 2, 94, 96);
    Label8 = new QLabel("**", this);
    Label8->setObjectName("Label8");
    Label8->setGeometry(268, 0, 12, 14);
    GroupBox2 = new QGroupBox("Data set", this);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(140, 100, 138, 64);
    for (int c = 1; c <= 4; ++c) {
        auto* r = new QRadioButton(EqualImpedanceCode(c), GroupBox1);
        r->setObjectName(QString("RadioButton%1").arg(c));
        r->setGeometry(4, 16 + 19 * (c - 1), 80, 19);
        connect(r, &QRadioButton::clicked, this, [this, c] { CircuitClick(c); });
        RadioButtons[c] = r;
    }
    for (int d = 1; d <= 4; ++d) {
        auto* r = new QRadioButton(QString("No. %1").arg(d), GroupBox2);
        r->setObjectName(QString("RadioButton%1").arg(d + 4));
        // Two by two: No. 3 has column 0 and row 1, so it sits at x 4, y 38, and No. 4 at x 70, y
        // 38.
        r->setGeometry(4 + 66 * ((d - 1) % 2), 18 + 20 * ((d - 1) / 2), 62, 19);
        connect(r, &QRadioButton::clicked, this, [this, d] { DataSetClick(d); });
        // Data sets take slots 5..8 after the circuits in 1..4; slot 0 stays null.
        RadioButtons[d + 4] = r;
    }
    // Both can be checked at once because Qt keeps radio buttons exclusive within one parent, here
    // each group box. setChecked does not emit clicked, so nothing runs yet.
    RadioButtons[1]->setChecked(true);
    RadioButtons[5]->setChecked(true);
    connect(PlotBitBtn, &QPushButton::clicked, this, [this] { PlotBitBtnClick(); });
    connect(CloseBitBtn, &QPushButton::clicked, this, [this] { CloseBitBtnClick(); });
}

void TOneAdsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for instance on restoring a minimised
    // window; it must not throw away the current choice.
    if (!event->spontaneous()) FormActivate();
}

void TOneAdsForm::FormActivate() {
    if (ExampleRefusedWhileRunning("Equal Impedance with Different Circuits")) return;
    EnterExampleMode();
    State().Run.ReadyToRun = State().Run.SimulatedResults = false;
    CircuitChoice = 1;
    DataSetChoice = 1;
    // The buttons follow the choice they stand for.
    RadioButtons[1]->setChecked(true);
    RadioButtons[5]->setChecked(true);
    Label6->setText(EqualImpedanceCode(1));
    // ShowDataSet reads the two choices set above; the picture and the run then read Label6 and
    // the edits it has filled.
    ShowDataSet();
    ShowCircuitPicture();
    SendElementsToSimulator();
}

void TOneAdsForm::CircuitClick(int circuit) {
    if (ExampleRefusedWhileRunning("Equal Impedance with Different Circuits")) return;
    CircuitChoice = circuit;
    RadioButtons[circuit]->setChecked(true);
    Label6->setText(EqualImpedanceCode(circuit));
    // The third element is an inductor in circuits 1 and 4 and a capacitor in 2 and 3.
    Labels[2]->setText(circuit == 1 || circuit == 4 ? "L" : "C");
    ShowDataSet();
    ShowCircuitPicture();
    SendElementsToSimulator();
}

void TOneAdsForm::DataSetClick(int dataSet) {
    if (ExampleRefusedWhileRunning("Equal Impedance with Different Circuits")) return;
    DataSetChoice = dataSet;
    RadioButtons[dataSet + 4]->setChecked(true);
    // The circuit stays the same, so its picture is not drawn again.
    ShowDataSet();
    SendElementsToSimulator();
}

void TOneAdsForm::ShowDataSet() {
    ElementValues = EqualImpedanceValues(DataSetChoice, CircuitChoice);
    Label6->setText(EqualImpedanceCode(CircuitChoice));
    // ElementValues keeps the table's numbers; a run uses the edits, so what the user types over
    // them counts.
    for (int i = 0; i < 4; ++i) Edits[i]->setText(QString::fromStdString(ExampleShownValue(ElementValues[i])));
    ReadElementValues();
}

void TOneAdsForm::ReadElementValues() {
    std::vector<QString> texts;
    for (QLineEdit* e : Edits) texts.push_back(e->text());
    ReadExampleValues(texts);
}

void TOneAdsForm::ShowElementLabels() {
    for (int i = 0; i < 4; ++i) Labels[i]->setText(ParameterLabel(i + 1, true));
}

void TOneAdsForm::ShowCircuitPicture() { ShowExamplePicture(*Image1, Label6->text().toStdString(), false); }

void TOneAdsForm::PlotBitBtnClick() {
    if (ExampleRefusedWhileRunning("Equal Impedance with Different Circuits")) return;
    // Runs the values as they stand in the edits, so this is the way to try values outside the
    // table.
    SendElementsToSimulator();
}

void TOneAdsForm::SendElementsToSimulator() {
    RunExampleEdits(Label6->text().toStdString(), {Edits.begin(), Edits.end()});
    ShowElementLabels();
}

}  // namespace pellucor::dialogs
