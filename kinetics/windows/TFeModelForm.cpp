#include "kinetics/windows/TFeModelForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "dialogs/help/HelpWindows.h"
#include "platform/Services.h"
#include "platform/qt/ModalDialogs.h"

namespace pellucor::kinwin {

using namespace kinmodels;

TFeModelForm::TFeModelForm(QWidget* owner) : TReactionModelForm(owner, "FeModelForm") {
    setWindowTitle(" Iron Dissolution. Ref: iron in sulfate with ferricyanide, FeOH_ad, FeCl[-]_ad and FeCl_ad");
    setFixedSize(1010, 630);
    MakeChart(QRect(8, 8, 400, 420), 3, true);

    yfEdits = MakeYFPanel(QRect(8, 435, 400, 185), {"A3", "B3", "G3", "D3", "T3", "V3"},
                           {"Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"}, "D3 > 0,  T3 > 0", "Label5",
                           Label5);
    roadLabel = Label5;
    for (int i = 0; i < 6; ++i) Edit[16 + i] = yfEdits[i];

    auto* kin = new QGroupBox("Kinetic parameters", this);
    kin->setGeometry(416, 150, 300, 470);
    MakeLabel(kin, "", "Eo = 0 V", QRect(10, 20, 100, 20));
    MakeLabel(kin, "", "A = 4e-4 cm2", QRect(150, 20, 120, 20));
    MakeLabel(kin, "", "moles/cm2-s", QRect(50, 42, 100, 20));
    MakeLabel(kin, "", "1/ V", QRect(200, 42, 60, 20));
    for (int i = 1; i <= 6; ++i) {
        const int y = 64 + (i - 1) * 30;
        MakeLabel(kin, "", "k0" + QString::number(i), QRect(10, y, 36, 22));
        Edit[i] = MakeEdit(kin, ("Edit" + std::to_string(i)).c_str(), QRect(48, y, 100, 22));
        MakeLabel(kin, "", "b" + QString::number(i), QRect(160, y, 36, 22));
        Edit[6 + i] = MakeEdit(kin, ("Edit" + std::to_string(6 + i)).c_str(), QRect(198, y, 80, 22));
    }
    MakeLabel(kin, "", "beta", QRect(10, 250, 36, 22));
    Edit[13] = MakeEdit(kin, "Edit13", QRect(48, 250, 100, 22));
    MakeLabel(kin, "", "moles/cm2", QRect(160, 250, 100, 22));
    MakeLabel(kin, "", "Cdl", QRect(10, 280, 36, 22));
    Edit[14] = MakeEdit(kin, "Edit14", QRect(48, 280, 100, 22));
    MakeLabel(kin, "", "F/cm2", QRect(160, 280, 100, 22));
    MakeLabel(kin, "", "I (ma/cm2)", QRect(10, 318, 90, 22));
    Label1 = MakeLabel(kin, "Label1", "", QRect(110, 318, 100, 22));
    const char* cov[3] = {"FeOH_ad", "FeCl[-]_ad", "FeCl_ad"};
    for (int i = 1; i <= 3; ++i) {
        MakeLabel(kin, "", cov[i - 1], QRect(10, 318 + 28 * i, 90, 22));
        Coverage[i] = MakeLabel(kin, ("Label" + std::to_string(1 + i)).c_str(), "", QRect(110, 318 + 28 * i, 100, 22));
    }
    for (QLabel* l : {Label1, Coverage[1], Coverage[2], Coverage[3]}) l->setStyleSheet("background-color: yellow;");
    Image2 = MakeLabel(this, "Image2", "", QRect(416, 8, 300, 136));
    Image2->setScaledContents(true);

    circuit = MakeCircuitPanel(this, QRect(724, 8, 278, 280), 3,
                               {"Edit22", "Edit23", "Edit24", "Edit25", "Edit26", "Edit27", "Edit28", "Edit29"},
                               {"Label6", "Label7", "Label8", "Label9"});

    auto radio = [this](QWidget* parent, int number, const char* text, int y) {
        return RadioButton[number] = MakeRadio(parent, ("RadioButton" + std::to_string(number)).c_str(), text, QRect(8, y, 120, 20));
    };
    auto* cases = new QGroupBox("Chloride", this);
    cases->setGeometry(724, 294, 135, 140);
    radio(cases, 1, "None", 20)->setChecked(true);
    radio(cases, 2, "0.1 M", 44);
    radio(cases, 3, "1 M", 68);
    radio(cases, 10, "OptimB", 92);
    radio(cases, 11, "OptimC", 116);
    auto* pot = new QGroupBox("E (V)", this);
    pot->setGeometry(867, 294, 135, 92);
    radio(pot, 4, "-0.45 V", 20)->setChecked(true);
    radio(pot, 5, "-0.40 V", 44);
    radio(pot, 6, "Other", 68);
    auto* style = new QGroupBox("Plot style", this);
    style->setGeometry(724, 440, 135, 92);
    radio(style, 7, "LOG(I) - E", 20)->setChecked(true);
    radio(style, 8, "Coverages", 44);
    radio(style, 9, "E - LOG(I)", 68);
    auto* type = new QGroupBox("Circuit type", this);
    type->setGeometry(867, 392, 135, 70);
    radio(type, 13, "(LR) based", 20)->setChecked(true);
    radio(type, 12, "(CR) based", 44);

    MakeLabel(this, "", "E (V)", QRect(867, 468, 50, 22));
    Edit[15] = MakeEdit(this, "Edit15", QRect(917, 468, 85, 22));
    CheckBox1 = MakeCheck(this, "CheckBox1", "Reac. model", QRect(867, 496, 135, 20), true);
    CheckBox2 = MakeCheck(this, "CheckBox2", "Use area", QRect(867, 518, 135, 20), true);
    SimulateZBtn = MakeButton(this, "SimulateZBtn", "Plot Z", QRect(724, 545, 135, 28));
    CopyBitBtn = MakeButton(this, "CopyBitBtn", "Copy", QRect(867, 545, 135, 28));
    HelpBitBtn = MakeButton(this, "HelpBitBtn", "Help", QRect(724, 580, 135, 28));
    CloseBtn = MakeButton(this, "CloseBtn", "Close", QRect(867, 580, 135, 28));

    for (int i = 1; i <= 6; ++i) {
        parameterTable.push_back({Edit[i], &params.k0[i]});
        parameterTable.push_back({Edit[6 + i], &params.b[i]});
    }
    parameterTable.insert(parameterTable.end(),
                          {{Edit[13], &params.beta}, {Edit[14], &params.cdl}, {Edit[15], &E, false}});

    connect(SimulateZBtn, &QPushButton::clicked, this, [this] { SimulateZBtnClick(); });
    connect(CopyBitBtn, &QPushButton::clicked, this, [this] { CopyBitBtnClick(); });
    connect(HelpBitBtn, &QPushButton::clicked, this, [this] { HelpBitBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    const std::pair<int, int> caseRadios[] = {{1, 1}, {2, 2}, {3, 3}, {10, 4}, {11, 5}};
    for (const auto& [number, c] : caseRadios)
        connect(RadioButton[number], &QRadioButton::clicked, this, [this, c = c] { SetCase(c); });
    connect(RadioButton[4], &QRadioButton::clicked, this, [this] { Edit[15]->setText("-0.45"); });
    connect(RadioButton[5], &QRadioButton::clicked, this, [this] { Edit[15]->setText("-0.4"); });
    const std::pair<int, int> styles[] = {{7, 2}, {8, 1}, {9, 3}};
    for (const auto& [number, st] : styles)
        connect(RadioButton[number], &QRadioButton::clicked, this, [this, st = st] {
            ReadParameters();
            plotStyle = st;
            ComputePolarizationCurve();
        });
    connect(RadioButton[12], &QRadioButton::clicked, this, [this] {
        crBased = true;
        ShowCode();
    });
    connect(RadioButton[13], &QRadioButton::clicked, this, [this] {
        crBased = false;
        ShowCode();
    });
}

void TFeModelForm::FormActivate() {
    Label5->setText("Kinetics + E");
    LoadPicture(Image2, "FeModelAds.BMP");
    if (caseLoaded) return;
    E = -0.4;
    SetValue(Edit[15], E);
    caseNumber = 1;
    plotStyle = 2;
    ShowCode();
    if (!ReadModelData()) return;
    ComputePolarizationCurve();
    ShowParameters();
    ComputeKineticSpectrum(true);
    caseLoaded = true;
}

bool TFeModelForm::ReadModelData() {
    if (!ReadRateFile(kinfit::RateConstantKind::FeDissolution, data)) return false;
    params = FeChlorideParamsOf(data, caseNumber);
    return true;
}

void TFeModelForm::ShowParameters() {
    ShowParameterTable();
    circuit.edits[0]->setText(Edit[14]->text());
    const FeChloridePoint p = FeChlorideSteadyState(params, caseNumber, E);
    for (int i = 1; i <= 3; ++i) Coverage[i]->setText(ShowValue(p.theta[i]));
    Label1->setText(ShowValue(1000 * p.current));
}

void TFeModelForm::ComputePolarizationCurve() {
    curveE.clear();
    curveI.clear();
    for (auto& t : curveTheta) t.clear();
    for (int j = 1; j <= FeChlorideCurvePoints; ++j) {
        const double e = FeChlorideCurvePotential(j);
        const FeChloridePoint p = FeChlorideSteadyState(params, caseNumber, e);
        curveE.push_back(e);
        curveI.push_back(p.current);
        for (int i = 1; i <= 3; ++i) curveTheta[i].push_back(p.theta[i]);
    }
    PlotCurves(plotStyle);
}

void TFeModelForm::PlotCurves(int style) {
    const std::vector<std::string> lines = {"Iron Dissolution", FeChlorideCaseOf(caseNumber)->chartLine};
    std::vector<double> mA;
    for (double i : curveI) mA.push_back(std::abs(i) * 1000);
    StartCurves(lines);
    if (style == 1) {
        SetAxis(Chart1->BottomAxis, false, "POTENTIAL (V)");
        SetAxis(Chart1->LeftAxis, false, "COVERAGE");
        AddCurve(1, "FeOH_ad", curveE, curveTheta[1]);
        AddCurve(2, "FeCl[-]_ad", curveE, curveTheta[2]);
        AddCurve(3, "FeCl_ad", curveE, curveTheta[3]);
    } else if (style == 2) {
        SetAxis(Chart1->BottomAxis, false, "POTENTIAL (V)");
        SetAxis(Chart1->LeftAxis, true, "CURRENT DENSITY (MA/SQCM)");
        AddCurve(1, "Net", curveE, mA);
    } else {
        SetAxis(Chart1->BottomAxis, true, "CURRENT DENSITY (MA/SQCM)");
        SetAxis(Chart1->LeftAxis, false, "POTENTIAL (V)");
        AddCurve(1, "Net", mA, curveE);
    }
}

bool TFeModelForm::ComputeKineticSpectrum(bool ownRowsOnly) {
    point = FeChlorideKinetics(params, caseNumber, E, CircuitTypeFromFlag(crBased));
    if (!CoefficientsUsable(point.status)) {
        if (!ownRowsOnly) ReportKinetics(point.status, "The kinetics have no finite steady state at E = " + ShowValue(E));
        return false;
    }
    for (int i = 1; i <= 3; ++i) Coverage[i]->setText(ShowValue(point.theta[i]));
    Label1->setText(ShowValue(1000 * point.current));
    ShowCoefficients(yfEdits, 3, point.a);
    // Element 2 and the branches of the point's own n; branches it has not are 0.
    SetValue(circuit.edits[1], ChargeTransferElement(point.invRt, point.e, point.n, crBased));
    for (int i = 1; i <= 6; ++i) SetValue(circuit.edits[1 + i], i <= 2 * point.n ? point.e[i] : 0.0);
    const KineticAdmittance kin = Admittance(point.n, point.a, point.invRt, params.cdl);
    if (ownRowsOnly) return ComputeOwnSpectrum(kin, FeChlorideArea, CheckBox2->isChecked());
    if (point.status != KineticStatus::Ok)
        ReportKinetics(point.status, "The relaxations cannot be drawn as branches; the spectrum is computed all the same");
    KineticCommit commit;
    commit.modelTitle = FeChlorideCaseOf(caseNumber)->modelTitle;
    commit.potential = E;
    commit.area = FeChlorideArea;
    commit.useArea = CheckBox2->isChecked();
    // The circuit of the case: one branch without chloride.
    return WriteKineticSpectrum(kin, commit, SentCode(), SentTexts());
}

void TFeModelForm::ShowCode() {
    ShowCircuitType(circuit, crBased);
    // The circuit of the case: one branch without chloride.
    circuit.code->setText(QString::fromStdString(SentCode()));
    LoadPicture(circuit.image, SentCode() + ".BMP");
}

void TFeModelForm::SetCase(int c) {
    caseNumber = c;
    ShowCode();
    E = ReadValue(Edit[15]);
    if (!ReadModelData()) return;
    ComputePolarizationCurve();
    ShowParameters();
}

std::string TFeModelForm::SentCode() const { return BranchCircuitCode(caseNumber == 1 ? 1 : 3, crBased); }

std::vector<QString> TFeModelForm::SentTexts() const {
    // One adsorbate: Cdl, element 2, L1/C1, R1. Branches of zero elements
    // would be short circuits in the simulated circuit.
    std::vector<QString> texts = ElementTexts(circuit);
    if (caseNumber == 1) texts.resize(4);
    return texts;
}

bool TFeModelForm::KineticsRoadChosen() const { return CheckBox1->isChecked(); }

bool TFeModelForm::KineticsRoad() {
    ReadParameters();
    ComputePolarizationCurve();
    ShowParameters();
    return ComputeKineticSpectrum(false);
}

void TFeModelForm::ElementsRoad() { SendElementsToSimulator(SentCode(), SentTexts(), 2); }

void TFeModelForm::ShowElementCoefficients() {
    if (caseNumber == 1) {
        CircuitPanel one = circuit;
        one.n = 1;
        one.edits.resize(4);
        ShowYFFromElements(one, crBased, {yfEdits[0], yfEdits[3]});
    } else {
        ShowYFParameters();
    }
}

void TFeModelForm::HelpBitBtnClick() {
    dialogs::TInstFeModelForm help(this);
    platform::qt::RunModal(help);
}

}  // namespace pellucor::kinwin
