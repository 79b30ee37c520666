#include "kinetics/windows/TIronModelForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"

namespace pellucor::kinwin {

using namespace kinmodels;

TIronModelForm::TIronModelForm(QWidget* owner) : TReactionModelForm(owner, "IronModelForm") {
    setWindowTitle(" Iron Dissolution, Ref: iron in acidic sulfate through Fe(I), Fe*(I), Fe*(II) and Fe(II) adsorbates");
    setFixedSize(1060, 660);
    MakeChart(QRect(8, 8, 400, 400), 4, true);

    yfEdits = MakeYFPanel(QRect(8, 415, 400, 235), {"A4", "B4", "G4", "H4", "D4", "T4", "V4", "U4"},
                           {"Edit24", "Edit25", "Edit26", "Edit27", "Edit28", "Edit29", "Edit30", "Edit31"}, "", "Label6",
                           Label6);
    for (int i = 0; i < 8; ++i) Edit[24 + i] = yfEdits[i];

    auto* kin = new QGroupBox("Kinetic parameters", this);
    kin->setGeometry(416, 8, 330, 642);
    MakeLabel(kin, "", "Eo = 0 V", QRect(10, 20, 100, 20));
    MakeLabel(kin, "", "A = 1.44e-4 cm2", QRect(150, 20, 150, 20));
    MakeLabel(kin, "", "mole/cm2-s", QRect(50, 42, 100, 20));
    MakeLabel(kin, "", "1/ V", QRect(220, 42, 60, 20));
    const char* names[10] = {"1", "2", "3", "-3", "4", "5", "-5", "6", "7", "-7"};
    for (int i = 1; i <= 10; ++i) {
        const int y = 64 + (i - 1) * 30;
        MakeLabel(kin, "", QString("k0") + names[i - 1], QRect(10, y, 40, 22));
        Edit[i] = MakeEdit(kin, ("Edit" + std::to_string(i)).c_str(), QRect(52, y, 100, 22));
        MakeLabel(kin, "", QString("b") + names[i - 1], QRect(170, y, 36, 22));
        Edit[10 + i] = MakeEdit(kin, ("Edit" + std::to_string(10 + i)).c_str(), QRect(210, y, 80, 22));
    }
    MakeLabel(kin, "", "beta", QRect(10, 370, 40, 22));
    Edit[21] = MakeEdit(kin, "Edit21", QRect(52, 370, 100, 22));
    MakeLabel(kin, "", "moles/cm2", QRect(170, 370, 100, 22));
    MakeLabel(kin, "", "Cdl", QRect(10, 400, 40, 22));
    Edit[22] = MakeEdit(kin, "Edit22", QRect(52, 400, 100, 22));
    MakeLabel(kin, "", "F/cm2", QRect(170, 400, 100, 22));
    MakeLabel(kin, "", "I (ma/cm2)", QRect(10, 440, 90, 22));
    Label1 = MakeLabel(kin, "Label1", "", QRect(110, 440, 100, 22));
    const char* cov[4] = {"Fe(I)", "Fe*(I)", "Fe*(II)", "Fe(II)"};
    for (int i = 1; i <= 4; ++i) {
        MakeLabel(kin, "", cov[i - 1], QRect(10, 440 + 28 * i, 90, 22));
        Coverage[i] = MakeLabel(kin, ("Label" + std::to_string(1 + i)).c_str(), "", QRect(110, 440 + 28 * i, 100, 22));
    }
    for (QLabel* l : {Label1, Coverage[1], Coverage[2], Coverage[3], Coverage[4]})
        l->setStyleSheet("background-color: yellow;");

    circuit = MakeCircuitPanel(this, QRect(754, 8, 298, 310), 4,
                               {"Edit32", "Edit33", "Edit34", "Edit35", "Edit36", "Edit37", "Edit38", "Edit39",
                                "Edit40", "Edit41"},
                               {"Label7", "Label8", "Label9", "Label10", "Label11"});

    auto radio = [this](QWidget* parent, int number, const char* text, int x, int y) {
        return RadioButton[number] = MakeRadio(parent, ("RadioButton" + std::to_string(number)).c_str(), text, QRect(x, y, 120, 20));
    };
    auto* ph = new QGroupBox("pH", this);
    ph->setGeometry(754, 324, 145, 92);
    for (int p = 0; p <= 5; ++p) radio(ph, p + 1, std::to_string(p).c_str(), 8 + (p / 3) * 65, 20 + (p % 3) * 24);
    RadioButton[4]->setChecked(true);
    auto* style = new QGroupBox("Plot style", this);
    style->setGeometry(907, 324, 145, 70);
    radio(style, 7, "LOG(I) - E", 8, 20)->setChecked(true);
    radio(style, 8, "Coverages", 8, 44);
    auto* type = new QGroupBox("Circuit type", this);
    type->setGeometry(754, 422, 145, 70);
    radio(type, 10, "(LR) based", 8, 20)->setChecked(true);
    radio(type, 9, "(CR) based", 8, 44);
    auto* road = new QGroupBox("Get Z from:", this);
    road->setGeometry(907, 400, 145, 70);
    radio(road, 11, "Kinetics + E", 8, 20)->setChecked(true);
    radio(road, 12, "Elements", 8, 44);

    MakeLabel(this, "", "E (V)", QRect(907, 478, 50, 22));
    Edit[23] = MakeEdit(this, "Edit23", QRect(960, 478, 92, 22));
    CheckBox1 = MakeCheck(this, "CheckBox1", "Use Area", QRect(754, 500, 135, 20), true);
    SimulateZBtn = MakeButton(this, "SimulateZBtn", "Plot Z", QRect(754, 530, 145, 28));
    CopyBitBtn = MakeButton(this, "CopyBitBtn", "Copy", QRect(907, 530, 145, 28));
    CloseBtn = MakeButton(this, "CloseBtn", "Close", QRect(907, 566, 145, 28));

    for (int i = 1; i <= 10; ++i) {
        parameterTable.push_back({Edit[i], &params.k0[i]});
        parameterTable.push_back({Edit[10 + i], &params.b[i]});
    }
    parameterTable.insert(parameterTable.end(),
                          {{Edit[21], &params.beta}, {Edit[22], &params.cdl}, {Edit[23], &E, false}});

    connect(SimulateZBtn, &QPushButton::clicked, this, [this] { SimulateZBtnClick(); });
    connect(CopyBitBtn, &QPushButton::clicked, this, [this] { CopyBitBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    for (int p = 1; p <= 6; ++p) connect(RadioButton[p], &QRadioButton::clicked, this, [this] { LoadCase(); });
    for (int st : {7, 8})
        connect(RadioButton[st], &QRadioButton::clicked, this, [this, st] {
            ReadParameters();
            plotStyle = st == 7 ? 2 : 1;
            ComputePolarizationCurve();
        });
    for (int t : {9, 10})
        connect(RadioButton[t], &QRadioButton::clicked, this, [this, t] {
            SetCircuitType(t == 9);
            // The elements of the new type, into the window's own rows.
            ReadParameters();
            ComputeKineticSpectrum(true);
        });
    connect(RadioButton[11], &QRadioButton::clicked, this, [this] { Label6->setText("Kinetics + E"); });
    connect(RadioButton[12], &QRadioButton::clicked, this, [this] { Label6->setText("Elements"); });
}

int TIronModelForm::PH() const {
    for (int p = 1; p <= 6; ++p)
        if (RadioButton[p]->isChecked()) return p - 1;
    return 3;
}

void TIronModelForm::FormActivate() {
    Label6->setText("Kinetics + E");
    ShowCircuitType(circuit, crBased);
    if (caseLoaded) return;
    plotStyle = 2;
    E = -0.9;
    SetValue(Edit[23], E);
    if (!ReadModelData()) return;
    ComputePolarizationCurve();
    ShowParameters();
    ComputeKineticSpectrum(true);
    caseLoaded = true;
}

bool TIronModelForm::ReadModelData() {
    if (!ReadRateFile(kinfit::RateConstantKind::FeInAcid, data)) return false;
    params = IronParamsOf(data, PH());
    return true;
}

void TIronModelForm::ShowParameters() {
    ShowParameterTable();
    circuit.edits[0]->setText(Edit[22]->text());
    const IronPoint p = IronSteadyState(params, E);
    for (int i = 1; i <= 4; ++i) Coverage[i]->setText(ShowValue(p.theta[i]));
    Label1->setText(ShowValue(1000 * p.current));
}

void TIronModelForm::ComputePolarizationCurve() {
    curveE.clear();
    for (int i = 1; i <= 4; ++i) {
        curveTheta[i].clear();
        curveCurrent[i].clear();
    }
    for (int j = 1; j <= IronCurvePoints; ++j) {
        const double e = IronCurvePotential(j);
        const IronPoint p = IronSteadyState(params, e);
        curveE.push_back(e);
        for (int i = 1; i <= 4; ++i) curveTheta[i].push_back(p.theta[i]);
        curveCurrent[1].push_back(p.i1);
        curveCurrent[2].push_back(p.i2);
        curveCurrent[3].push_back(p.i3);
        curveCurrent[4].push_back(p.current);
    }
    PlotCurves(plotStyle);
}

void TIronModelForm::PlotCurves(int style) {
    if (style == 1) {
        StartCurves({"Fe in acidic sulfate", "Surface Coverage"});
        SetAxis(Chart1->BottomAxis, false, "POTENTIAL (V)");
        SetAxis(Chart1->LeftAxis, true, "COVERAGE");
        const char* titles[4] = {"Fe(I)", "Fe*(I)", "Fe*(II)", "Fe(II)"};
        for (int i = 1; i <= 4; ++i) AddCurve(i, titles[i - 1], curveE, curveTheta[i]);
        return;
    }
    StartCurves({"Fe in acidic solution", "Current density"});
    SetAxis(Chart1->BottomAxis, false, "POTENTIAL (V)");
    SetAxis(Chart1->LeftAxis, true, "CURRENT DENSITY (A/SQCM)");
    const char* titles[4] = {"Fe(I)", "Fe*(I)", "Fe**(II)", "Net"};
    for (int i = 1; i <= 4; ++i) AddCurve(i, titles[i - 1], curveE, curveCurrent[i]);
}

bool TIronModelForm::ComputeKineticSpectrum(bool ownRowsOnly) {
    point = IronKinetics(params, E, CircuitTypeFromFlag(crBased));
    if (!CoefficientsUsable(point.status)) {
        if (!ownRowsOnly) ReportKinetics(point.status, "The kinetics have no finite steady state at E = " + ShowValue(E));
        return false;
    }
    ShowCoefficients(yfEdits, 4, point.a);
    ShowElements(point.invRt, point.e);
    // Rs in ohm on the electrode: Rs A in ohm cm2.
    const KineticAdmittance kin = Admittance(4, point.a, point.invRt, params.cdl, IronSeriesResistance * IronArea);
    if (!ownRowsOnly && point.status != KineticStatus::Ok)
        ReportKinetics(point.status, "The relaxations cannot be drawn as branches; the spectrum is computed all the same");
    return PutKineticSpectrum(kin, !ownRowsOnly, IronCaseTitle(PH()), E, IronArea, CheckBox1->isChecked());
}

void TIronModelForm::LoadCase() {
    RadioButton[11]->setChecked(true);
    Label6->setText("Kinetics + E");
    E = ReadValue(Edit[23]);
    if (!ReadModelData()) return;
    ComputePolarizationCurve();
    ShowParameters();
}

bool TIronModelForm::KineticsRoadChosen() const { return !RadioButton[12]->isChecked(); }

bool TIronModelForm::KineticsRoad() {
    ReadParameters();
    ComputePolarizationCurve();
    ShowParameters();
    return ComputeKineticSpectrum(false);
}

void TIronModelForm::ElementsRoad() {
    SendCircuitElements([this] { State().Model.Potential = std::clamp(ReadValue(Edit[23]), IronEMin, IronEMax); });
}

}  // namespace pellucor::kinwin
