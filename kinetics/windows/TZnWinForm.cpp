#include "kinetics/windows/TZnWinForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "kinetics/fitting/RateConstantFile.h"
#include "platform/Services.h"

namespace pellucor::kinwin {

using namespace kinmodels;

namespace {
const char* const kTitles[3] = {"ZnSO4 + H2SO4", "ZnSO4 + H2SO4 + 0.4 M H2O2", "ZnSO4 + H2SO4 + NiSO4"};
}  // namespace

TZnWinForm::TZnWinForm(QWidget* owner) : TReactionModelForm(owner, "ZnWinForm") {
    setWindowTitle(" Zinc Electrowinning in Acidic Sulfate Electrolytes, Ref: zinc deposition through four "
                   "adsorbed intermediates");
    setFixedSize(1060, 640);
    MakeChart(QRect(8, 8, 440, 400), 5, true);

    auto* kin = new QGroupBox("Kinetic parameters", this);
    kin->setGeometry(456, 8, 310, 420);
    MakeLabel(kin, "", "moles/cm2-s", QRect(60, 18, 100, 18));
    MakeLabel(kin, "", "1/ V", QRect(210, 18, 60, 18));
    const char* k0Names[12] = {"k01", "k02", "k03", "k04", "k05", "k06", "k07", "k0-7", "k08", "k09", "k010", "k011"};
    const char* bNames[12] = {"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b-7", "b8", "b9", "b10", "b11"};
    for (int i = 0; i < 12; ++i) {
        const int y = 38 + i * 27;
        MakeLabel(kin, "", k0Names[i], QRect(8, y, 42, 22));
        Edit[1 + i] = MakeEdit(kin, ("Edit" + std::to_string(1 + i)).c_str(), QRect(52, y, 100, 22));
        MakeLabel(kin, "", bNames[i], QRect(162, y, 36, 22));
        Edit[13 + i] = MakeEdit(kin, ("Edit" + std::to_string(13 + i)).c_str(), QRect(200, y, 90, 22));
    }
    MakeLabel(kin, "", "beta", QRect(8, 362, 42, 22));
    Edit[25] = MakeEdit(kin, "Edit25", QRect(52, 362, 100, 22));
    MakeLabel(kin, "", "mole/cm2", QRect(156, 362, 80, 22));
    MakeLabel(kin, "", "Cdl", QRect(8, 389, 42, 22));
    Edit[26] = MakeEdit(kin, "Edit26", QRect(52, 389, 100, 22));
    MakeLabel(kin, "", "F/cm2", QRect(156, 389, 80, 22));

    auto* yf = new QGroupBox("Electrochemical pars in YF", this);
    yf->setGeometry(8, 416, 440, 110);
    const char* yfNames[8] = {"A4", "B4", "G4", "H4", "D4", "T4", "V4", "U4"};
    for (int i = 0; i < 8; ++i) {
        const int x = 8 + (i % 4) * 108, y = 22 + (i / 4) * 28;
        MakeLabel(yf, "", yfNames[i], QRect(x, y, 24, 22));
        Edit[28 + i] = MakeEdit(yf, ("Edit" + std::to_string(28 + i)).c_str(), QRect(x + 25, y, 78, 22));
    }
    SourceLabel = MakeLabel(yf, "SourceLabel", "Kinetics + E", QRect(8, 80, 200, 22));
    roadLabel = SourceLabel;
    kineticsLabel = KineticsLabel::AfterRoad;

    auto* circ = new QGroupBox("Equivalent circuit", this);
    circ->setGeometry(774, 8, 278, 150);
    CircuitLabel = MakeLabel(circ, "CircuitLabel", "(CR(LR)(LR)(LR)(LR))", QRect(8, 20, 200, 22));
    CircuitLabel->setStyleSheet("background-color: yellow;");
    Image1 = MakeLabel(circ, "Image1", "", QRect(8, 46, 262, 96));
    Image1->setScaledContents(true);
    auto* el = new QGroupBox("Element values", this);
    el->setGeometry(774, 162, 278, 330);
    MakeLabel(el, "", "ohms-cm2", QRect(150, 16, 100, 18));
    const char* elNames[10] = {"Cdl", "Rt", "L1", "R1", "L2", "R2", "L3", "R3", "L4", "R4"};
    for (int i = 0; i < 10; ++i) {
        QLabel* l = MakeLabel(el, "", elNames[i], QRect(8, 36 + i * 28, 40, 22));
        if (i >= 1) ElementLabel[static_cast<size_t>(i + 1)] = l;
        Edit[36 + i] = MakeEdit(el, ("Edit" + std::to_string(36 + i)).c_str(), QRect(50, 36 + i * 28, 120, 22));
    }

    auto* add = new QGroupBox("Addition", this);
    add->setGeometry(456, 434, 160, 100);
    First = MakeRadio(add, "First", "None (OptimD)", QRect(8, 20, 140, 22));
    First->setChecked(true);
    RadioButton2 = MakeRadio(add, "RadioButton2", "0.4M H2O2", QRect(8, 46, 140, 22));
    RadioButton3 = MakeRadio(add, "RadioButton3", "NiSO4", QRect(8, 72, 140, 22));
    auto* style = new QGroupBox("Plot style", this);
    style->setGeometry(622, 434, 144, 78);
    RadioButton1 = MakeRadio(style, "RadioButton1", "I - E", QRect(8, 20, 120, 22));
    RadioButton1->setChecked(true);
    RadioButton4 = MakeRadio(style, "RadioButton4", "Coverages", QRect(8, 46, 120, 22));
    auto* type = new QGroupBox("Circuit type", this);
    type->setGeometry(774, 498, 140, 78);
    RadioButton5 = MakeRadio(type, "RadioButton5", "(CR) based", QRect(8, 20, 120, 22));
    RadioButton6 = MakeRadio(type, "RadioButton6", "(LR) based", QRect(8, 46, 120, 22));
    RadioButton6->setChecked(true);
    auto* src = new QGroupBox("Get Z from:", this);
    src->setGeometry(920, 498, 132, 78);
    RadioButton7 = MakeRadio(src, "RadioButton7", "Kinetics + E", QRect(8, 20, 120, 22));
    RadioButton7->setChecked(true);
    RadioButton8 = MakeRadio(src, "RadioButton8", "Elements", QRect(8, 46, 120, 22));

    MakeLabel(this, "", "Electrolye: 55g/dm3 ZnSO4. 7H2O", QRect(456, 540, 300, 20));
    MakeLabel(this, "", "+ 120g/dm3 H2SO4", QRect(456, 560, 300, 20));
    MakeLabel(this, "", "Eo = -1.4 V", QRect(456, 584, 100, 20));
    MakeLabel(this, "", "A = 0.2 cm2", QRect(566, 584, 100, 20));
    MakeLabel(this, "", "E (V)", QRect(8, 540, 40, 22));
    Edit[27] = MakeEdit(this, "Edit27", QRect(50, 540, 90, 22));
    CheckBox1 = MakeCheck(this, "CheckBox1", "Use Area", QRect(150, 540, 110, 22), true);
    SimulateZBtn = MakeButton(this, "SimulateZBtn", "Plot Z", QRect(8, 580, 100, 28));
    CopyBitBtn = MakeButton(this, "CopyBitBtn", "Copy", QRect(116, 580, 100, 28));
    BitBtn3 = MakeButton(this, "BitBtn3", "Close", QRect(224, 580, 100, 28));

    circuit.n = 4;
    circuit.code = CircuitLabel;
    circuit.image = Image1;
    circuit.element2Label = ElementLabel[2];
    circuit.branchLabels = {ElementLabel[3], ElementLabel[5], ElementLabel[7], ElementLabel[9]};
    for (int i = 36; i <= 45; ++i) circuit.edits.push_back(Edit[i]);
    for (int i = 28; i <= 35; ++i) yfEdits.push_back(Edit[i]);
    for (size_t i = 1; i <= 12; ++i) parameterTable.push_back({Edit[i], &params.k0[i]});
    for (size_t i = 1; i <= 12; ++i) parameterTable.push_back({Edit[12 + i], &params.b[i]});
    parameterTable.insert(parameterTable.end(), {{Edit[25], &params.gamma}, {Edit[26], &params.cdl}});

    connect(SimulateZBtn, &QPushButton::clicked, this, [this] { SimulateZBtnClick(); });
    connect(CopyBitBtn, &QPushButton::clicked, this, [this] { CopyBitBtnClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { close(); });
    connect(First, &QRadioButton::clicked, this, [this] { FirstClick(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton3Click(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { RadioButton4Click(); });
    connect(RadioButton5, &QRadioButton::clicked, this, [this] { RadioButton5Click(); });
    connect(RadioButton6, &QRadioButton::clicked, this, [this] { RadioButton6Click(); });
    connect(RadioButton7, &QRadioButton::clicked, this, [this] { RadioButton7Click(); });
    connect(RadioButton8, &QRadioButton::clicked, this, [this] { RadioButton8Click(); });
}

std::string TZnWinForm::CaseTitle() const { return kTitles[std::clamp(addition, 1, 3) - 1]; }

void TZnWinForm::FormActivate() {
    SourceLabel->setText("Kinetics + E");
    if (caseLoaded) return;
    addition = 1;
    plotStyle = 2;
    E = -1.5;
    sourceElements = false;
    SetValue(Edit[27], E);
    SetCircuitType(false);
    Recompute();
}

bool TZnWinForm::ReadModelData() {
    kinfit::RateConstantData data;
    if (!ReadRateFile(kinfit::RateConstantKind::ZnWinning, data, addition - 1)) return false;
    params = ZnWinFromFile(data, addition);
    return true;
}

void TZnWinForm::ShowParameters(double potential) {
    ShowParameterTable();
    SetValue(Edit[27], potential);
    Edit[36]->setText(Edit[26]->text());
}

void TZnWinForm::ComputePolarizationCurve() {
    curveE.clear();
    for (auto& c : curveI) c.clear();
    for (auto& c : curveTheta) c.clear();
    for (int j = 1; j <= ZnWinCurvePoints; ++j) {
        const double e = ZnWinCurvePotential(j);
        const ZnWinPoint p = ZnWinSteadyState(params, e);
        curveE.push_back(e);
        const double currents[5] = {p.iZn, -p.iC, p.iH, p.iHO, p.current};
        for (size_t k = 0; k < 5; ++k) curveI[k].push_back(currents[k]);
        const double thetas[4] = {p.thetaZnOH, p.thetaZnH, p.thetaZnPlus, p.thetaZnStar};
        for (size_t k = 0; k < 4; ++k) curveTheta[k].push_back(thetas[k]);
    }
}

void TZnWinForm::PlotCurves(int style) {
    std::vector<double> x;
    for (double e : curveE) x.push_back(1000 * e);
    StartCurves({"Zinc Electrowinning", style == 1 ? "Coverages" : "Current"});
    SetAxis(Chart1->BottomAxis, false, "POTENTIAL (MV)");
    if (style == 1) {
        SetAxis(Chart1->LeftAxis, false, "COVERAGES");
        const char* titles[4] = {"ZnOH", "ZnH", "Zn+", "Zn*"};
        for (size_t k = 0; k < 4; ++k) AddCurve(static_cast<int>(k) + 1, titles[k], x, curveTheta[k]);
    } else {
        SetAxis(Chart1->LeftAxis, false, "CURRENT DENSITY (MA/SQCM)");
        const char* titles[5] = {"Zn", "Cathodic", "H", "HO", "Total"};
        for (size_t k = 0; k < 5; ++k) {
            std::vector<double> y;
            for (double v : curveI[k]) y.push_back(1000 * v);
            AddCurve(static_cast<int>(k) + 1, titles[k], x, y);
        }
    }
}

bool TZnWinForm::ComputeKineticSpectrum(double potential, KineticAdmittance& kin) {
    point = ZnWinKinetics(params, potential, Type());
    if (ReportKinetics(point.status, "The kinetics give no equivalent circuit at E = " + ShowValue(potential)))
        return false;
    ShowCoefficients(yfEdits, 4, point.a);
    ShowElements(point.invRt, point.e);
    Edit[36]->setText(Edit[26]->text());
    kin = Admittance(4, point.a, point.invRt, params.cdl);
    return true;
}

void TZnWinForm::Recompute() {
    if (!ReadModelData()) return;
    ComputePolarizationCurve();
    E = ReadValue(Edit[27]);
    ShowParameters(E);
    PlotCurves(plotStyle);
    KineticAdmittance kin;
    if (ComputeKineticSpectrum(E, kin)) ComputeOwnSpectrum(kin, ZnWinArea, CheckBox1->isChecked());
    caseLoaded = true;
}

void TZnWinForm::LoadCase() {
    if (!ReadModelData()) return;
    ShowParameters(E);
    ComputePolarizationCurve();
    PlotCurves(plotStyle);
}

void TZnWinForm::SendElements() {
    SendCircuitElements([this] {
        E = ClampZnWinPotential(ReadValue(Edit[27]));
        State().Model.Potential = E;
    });
}

bool TZnWinForm::KineticsRoadChosen() const { return !sourceElements; }

bool TZnWinForm::KineticsRoad() {
    ReadParameters();
    E = ClampZnWinPotential(ReadValue(Edit[27]));
    ComputePolarizationCurve();
    PlotCurves(plotStyle);
    KineticAdmittance kin;
    const bool written =
        ComputeKineticSpectrum(E, kin) && PutKineticSpectrum(kin, true, CaseTitle(), E, ZnWinArea, CheckBox1->isChecked());
    SetValue(Edit[27], E);
    return written;
}

void TZnWinForm::ElementsRoad() {
    ReadParameters();
    SendElements();
}

std::string TZnWinForm::SpectrumNote() const { return ChemicalStepsNote(params.b[4], params.b[7], params.b[8]); }

void TZnWinForm::FirstClick() {
    addition = 1;
    LoadCase();
}
void TZnWinForm::RadioButton2Click() {
    addition = 2;
    LoadCase();
}
void TZnWinForm::RadioButton3Click() {
    addition = 3;
    LoadCase();
}

void TZnWinForm::RadioButton1Click() {
    ComputePolarizationCurve();
    E = ReadValue(Edit[27]);
    ShowParameters(E);
    plotStyle = 2;
    PlotCurves(plotStyle);
}
void TZnWinForm::RadioButton4Click() {
    ComputePolarizationCurve();
    E = ReadValue(Edit[27]);
    ShowParameters(E);
    plotStyle = 1;
    PlotCurves(plotStyle);
}

void TZnWinForm::RadioButton5Click() {
    SetCircuitType(true);
    Recompute();
}
void TZnWinForm::RadioButton6Click() {
    SetCircuitType(false);
    Recompute();
}

void TZnWinForm::RadioButton7Click() {
    sourceElements = false;
    SourceLabel->setText("Kinetics + E");
}
void TZnWinForm::RadioButton8Click() {
    sourceElements = true;
    SourceLabel->setText("Elements");
}

}  // namespace pellucor::kinwin
