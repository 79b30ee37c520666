#include "kinetics/windows/TNiCrForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/ProgramState.h"

namespace pellucor::kinwin {

using namespace kinmodels;

TNiCrForm::TNiCrForm(QWidget* owner) : TReactionModelForm(owner, "NiCrForm") {
    setWindowTitle(" Transpassive Dissolution of Ni-Cr alloys, Ref: dissolution through Ni(II)_ad and "
                   "Cr(III)_ad on the alloy surface");
    setFixedSize(1000, 600);
    MakeChart(QRect(8, 8, 400, 420), 3, true);
    Chart1->Title->SetText({"Electrode Polarization Curve "});
    Chart1->BottomAxis->Title->SetCaption("Potential (V)");
    Chart1->LeftAxis->Title->SetCaption("Current density (mA/cm2)");

    yfEdits = MakeYFPanel(QRect(8, 435, 400, 155), {"A2", "B2", "D2", "T2"}, {"Edit9", "Edit10", "Edit11", "Edit15"},
                          "D2 > 0, T2 > 0", "Label18", Label18);
    roadLabel = Label18;
    Edit[9] = yfEdits[0];
    Edit[10] = yfEdits[1];
    Edit[11] = yfEdits[2];
    Edit[15] = yfEdits[3];

    auto* kin = new QGroupBox("Reaction model", this);
    kin->setGeometry(416, 8, 300, 582);
    const char* steps[] = {"3. Ni dissolved + vac. formed", "4. O vac. reacts with water",
                           "5. Cr(III)  --> Cr(VI) + 3 e", "6. Reacts with water. Dissolved."};
    for (int i = 0; i < 4; ++i) MakeLabel(kin, "", steps[i], QRect(10, 22 + i * 20, 280, 20));
    MakeLabel(kin, "", "A = 0.16 cm2", QRect(10, 104, 120, 20));
    MakeLabel(kin, "", "Kinetic parameters", QRect(10, 128, 200, 20));
    MakeLabel(kin, "", "Eo", QRect(10, 152, 40, 22));
    Edit[22] = MakeEdit(kin, "Edit22", QRect(55, 152, 90, 22));
    MakeLabel(kin, "", "V", QRect(150, 152, 20, 22));
    MakeLabel(kin, "", "xNi", QRect(175, 152, 30, 22));
    Edit[23] = MakeEdit(kin, "Edit23", QRect(205, 152, 85, 22));
    const char* kNames[] = {"k03", "k04", "k05", "k06"};
    const char* bNames[] = {"b3", "b4", "b5", "b6"};
    for (int i = 0; i < 4; ++i) {
        MakeLabel(kin, "", kNames[i], QRect(10, 184 + i * 28, 40, 22));
        Edit[1 + i] = MakeEdit(kin, ("Edit" + std::to_string(1 + i)).c_str(), QRect(55, 184 + i * 28, 90, 22));
        MakeLabel(kin, "", bNames[i], QRect(160, 184 + i * 28, 30, 22));
        Edit[5 + i] = MakeEdit(kin, ("Edit" + std::to_string(5 + i)).c_str(), QRect(195, 184 + i * 28, 70, 22));
    }
    MakeLabel(kin, "", "moles/cm2-s", QRect(55, 296, 100, 20));
    MakeLabel(kin, "", "1/ V", QRect(195, 296, 60, 20));
    MakeLabel(kin, "", "beta", QRect(10, 322, 40, 22));
    Edit[12] = MakeEdit(kin, "Edit12", QRect(55, 322, 90, 22));
    MakeLabel(kin, "", "moles/cm2", QRect(150, 322, 100, 22));
    MakeLabel(kin, "", "Cdl", QRect(10, 352, 40, 22));
    Edit[13] = MakeEdit(kin, "Edit13", QRect(55, 352, 90, 22));
    MakeLabel(kin, "", "F/cm2", QRect(150, 352, 100, 22));
    MakeLabel(kin, "", "I (ma/cm2)", QRect(10, 392, 100, 22));
    Label6 = MakeLabel(kin, "Label6", "", QRect(120, 392, 100, 22));
    MakeLabel(kin, "", "Ni(II)_ad", QRect(10, 420, 100, 22));
    Label2 = MakeLabel(kin, "Label2", "", QRect(120, 420, 100, 22));
    MakeLabel(kin, "", "Cr(III)_ad", QRect(10, 448, 100, 22));
    Label3 = MakeLabel(kin, "Label3", "", QRect(120, 448, 100, 22));
    for (QLabel* l : {Label6, Label2, Label3}) l->setStyleSheet("background-color: yellow;");

    auto* circ = new QGroupBox("Equivalent circuit", this);
    circ->setGeometry(724, 8, 268, 330);
    Label33 = MakeLabel(circ, "Label33", "(CR(LR)(LR))", QRect(10, 22, 140, 20));
    Label33->setStyleSheet("background-color: yellow;");
    Image1 = MakeLabel(circ, "Image1", "", QRect(10, 46, 248, 100));
    Image1->setScaledContents(true);
    MakeLabel(circ, "", "Element values", QRect(10, 150, 150, 20));
    MakeLabel(circ, "", "Cdl", QRect(10, 174, 40, 22));
    Edit[16] = MakeEdit(circ, "Edit16", QRect(50, 174, 80, 22));
    Label42 = MakeLabel(circ, "Label42", "Rt", QRect(138, 174, 30, 22));
    Edit[17] = MakeEdit(circ, "Edit17", QRect(170, 174, 88, 22));
    Label26 = MakeLabel(circ, "Label26", "L1", QRect(10, 204, 40, 22));
    Edit[18] = MakeEdit(circ, "Edit18", QRect(50, 204, 80, 22));
    MakeLabel(circ, "", "R1", QRect(138, 204, 30, 22));
    Edit[19] = MakeEdit(circ, "Edit19", QRect(170, 204, 88, 22));
    Label34 = MakeLabel(circ, "Label34", "L2", QRect(10, 234, 40, 22));
    Edit[20] = MakeEdit(circ, "Edit20", QRect(50, 234, 80, 22));
    MakeLabel(circ, "", "R2", QRect(138, 234, 30, 22));
    Edit[21] = MakeEdit(circ, "Edit21", QRect(170, 234, 88, 22));
    MakeLabel(circ, "", "ohms-cm2", QRect(170, 260, 88, 20));
    CopyBitBtn = MakeButton(circ, "CopyBitBtn", "Copy", QRect(10, 290, 90, 28));

    auto Radio = [](QWidget* parent, const char* name, const char* text, int y) {
        return MakeRadio(parent, name, text, QRect(8, y, 150, 20));
    };
    auto* type = new QGroupBox("Circuit type", this);
    type->setGeometry(724, 344, 130, 70);
    RadioButton8 = Radio(type, "RadioButton8", "(LR) based", 20);
    RadioButton7 = Radio(type, "RadioButton7", "(CR) based", 44);
    RadioButton8->setChecked(true);
    auto* style = new QGroupBox("Plot style", this);
    style->setGeometry(862, 344, 130, 70);
    RadioButton5 = Radio(style, "RadioButton5", "LOG (I) - E", 20);
    RadioButton6 = Radio(style, "RadioButton6", "Coverages", 44);
    RadioButton5->setChecked(true);
    auto* alloys = new QGroupBox("Alloys", this);
    alloys->setGeometry(724, 420, 130, 140);
    RadioButton1 = Radio(alloys, "RadioButton1", "Ni-10Cr, pH=0", 20);
    RadioButton2 = Radio(alloys, "RadioButton2", "Ni-20Cr, pH=0", 43);
    RadioButton3 = Radio(alloys, "RadioButton3", "Ni-10Cr, pH=5", 66);
    RadioButton4 = Radio(alloys, "RadioButton4", "Ni-20Cr, pH=5", 89);
    RadioButton9 = Radio(alloys, "RadioButton9", "OptimA", 112);
    RadioButton1->setChecked(true);

    MakeLabel(this, "", "E (V)", QRect(862, 420, 40, 22));
    Edit[14] = MakeEdit(this, "Edit14", QRect(904, 420, 88, 22));
    CheckBox1 = MakeCheck(this, "CheckBox1", "Use Area", QRect(862, 448, 130, 20), true);
    CheckBox2 = MakeCheck(this, "CheckBox2", "Reac. Model", QRect(862, 472, 130, 20), true);
    SimulateZBtn = MakeButton(this, "SimulateZBtn", "Plot Z", QRect(862, 500, 130, 28));
    CloseBtn = MakeButton(this, "CloseBtn", "Close", QRect(862, 534, 130, 28));

    circuit.n = 2;
    circuit.code = Label33;
    circuit.image = Image1;
    circuit.element2Label = Label42;
    circuit.branchLabels = {Label26, Label34};
    for (int i = 16; i <= 21; ++i) circuit.edits.push_back(Edit[i]);
    for (int j = 1; j <= 4; ++j) {
        parameterTable.push_back({Edit[j], &params.k0[j]});
        parameterTable.push_back({Edit[4 + j], &params.b[j]});
    }
    parameterTable.insert(parameterTable.end(), {{Edit[12], &params.beta},
                                                 {Edit[13], &params.cdl},
                                                 {Edit[22], &params.eo},
                                                 {Edit[23], &params.xNi},
                                                 {Edit[14], &E, false}});

    connect(SimulateZBtn, &QPushButton::clicked, this, [this] { SimulateZBtnClick(); });
    connect(CopyBitBtn, &QPushButton::clicked, this, [this] { CopyBitBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    const std::pair<QRadioButton*, int> sets[] = {
        {RadioButton1, 1}, {RadioButton2, 3}, {RadioButton3, 6}, {RadioButton4, 8}, {RadioButton9, 11}};
    for (const auto& [radio, set] : sets)
        connect(radio, &QRadioButton::clicked, this, [this, set = set] { SetRadioClick(set); });
    connect(RadioButton5, &QRadioButton::clicked, this, [this] { RadioButton5Click(); });
    connect(RadioButton6, &QRadioButton::clicked, this, [this] { RadioButton6Click(); });
    connect(RadioButton7, &QRadioButton::clicked, this, [this] { RadioButton7Click(); });
    connect(RadioButton8, &QRadioButton::clicked, this, [this] { RadioButton8Click(); });
    // Its numbers: the first set at 1.3 V (shown at the first showing).
    SelectParameterSet(1);
}

void TNiCrForm::FormActivate() {
    Label18->setText("Kinetics + E");
    SetCircuitType(crBased);
    if (caseLoaded) return;
    setNumber = 1;
    E = 1.3;
    SetValue(Edit[14], E);
    SelectParameterSet(1);
    ShowParameters(false);
    plotStyle = 1;
    ComputePolarizationCurve();
    // The first spectrum stays in the window's own rows: showing the window
    // does not replace the data the main window holds.
    ComputeKineticSpectrum(E, false);
    ShowParameters(true);
    caseLoaded = true;
}

void TNiCrForm::SelectParameterSet(int set) {
    const NiCrSet* s = NiCrParameterSet(set);
    if (!s) return;
    setNumber = set;
    params = s->params;
}

void TNiCrForm::ShowParameters(bool withCoverages) {
    ShowParameterTable();
    Edit[16]->setText(Edit[13]->text());
    if (!withCoverages) return;
    const NiCrPoint p = NiCrSteadyState(params, E);
    Label2->setText(ShowValue(p.thetaNi));
    Label3->setText(ShowValue(p.thetaCr));
    SetValue(Edit[14], E);
}

void TNiCrForm::ComputePolarizationCurve() {
    curveE.clear();
    curveI.clear();
    curveNi.clear();
    curveCr.clear();
    for (int i = 1; i <= NiCrCurvePoints; ++i) {
        const double e = NiCrCurvePotential(i);
        const NiCrPoint p = NiCrSteadyState(params, e);
        curveE.push_back(e);
        curveI.push_back(p.current);
        curveNi.push_back(p.thetaNi);
        curveCr.push_back(p.thetaCr);
    }
    PlotCurves(plotStyle);
}

void TNiCrForm::PlotCurves(int style) {
    const std::string chartTitle = NiCrParameterSet(setNumber)->chartTitle;
    if (style == 2) {
        StartCurves({"Surface coverages", chartTitle});
        SetAxis(Chart1->BottomAxis, false, "POTENTIAL (V)");
        SetAxis(Chart1->LeftAxis, false, "COVERAGE");
        AddCurve(1, "Ni(II)", curveE, curveNi);
        AddCurve(2, "Cr(III)", curveE, curveCr);
        return;
    }
    StartCurves({"Current Density", chartTitle});
    SetAxis(Chart1->BottomAxis, false, "POTENTIAL (V)");
    SetAxis(Chart1->LeftAxis, true, "CURRENT DENSITY (MA/SQCM)");
    std::vector<double> mA;
    for (double i : curveI) mA.push_back(1000 * i);
    AddCurve(1, "cd", curveE, mA);
}

bool TNiCrForm::ComputeKineticSpectrum(double potential, bool report) {
    point = NiCrKinetics(params, potential, CircuitTypeFromFlag(crBased));
    if (!CoefficientsUsable(point.status)) {
        if (report) ReportKinetics(point.status, "The kinetics have no finite steady state at E = " + ShowValue(potential));
        return false;
    }
    Label2->setText(ShowValue(point.thetaNi));
    Label3->setText(ShowValue(point.thetaCr));
    Label6->setText(ShowValue(1000 * point.current));
    ShowCoefficients(yfEdits, 2, point.a);
    ShowElements(point.invRt, point.e);
    if (report && point.status != KineticStatus::Ok)
        ReportKinetics(point.status, "The relaxations at E = " + ShowValue(potential) +
                                         " cannot be drawn as branches; the spectrum is computed all the same");
    if (report) return true;
    return PutKineticSpectrum(Admittance(), false, "", potential, NiCrArea, CheckBox1->isChecked());
}

// The kinetic 1/Rt whatever the circuit type.
KineticAdmittance TNiCrForm::Admittance() const { return TReactionModelForm::Admittance(2, point.a, point.invRt, params.cdl); }

bool TNiCrForm::KineticsRoadChosen() const { return CheckBox2->isChecked(); }

bool TNiCrForm::KineticsRoad() {
    ReadParameters();
    ComputePolarizationCurve();
    return ComputeKineticSpectrum(E, true) &&
           PutKineticSpectrum(Admittance(), true, NiCrParameterSet(setNumber)->modelTitle, E, NiCrArea,
                              CheckBox1->isChecked());
}

void TNiCrForm::ElementsRoad() {
    ReadParameters();
    SendCircuitElements();
}

void TNiCrForm::SetRadioClick(int set) {
    SelectParameterSet(set);
    ShowParameters(true);
    ComputePolarizationCurve();
}

void TNiCrForm::RadioButton5Click() {
    plotStyle = 1;
    PlotCurves(1);
}
void TNiCrForm::RadioButton6Click() {
    plotStyle = 2;
    PlotCurves(2);
}
void TNiCrForm::RadioButton7Click() { SetCircuitType(true); }
void TNiCrForm::RadioButton8Click() { SetCircuitType(false); }

}  // namespace pellucor::kinwin
