/*
 * Runs the iron dissolution window, where a chloride case selects the rate constants and the model
 * gives currents, coverages, circuit elements and an impedance spectrum. ReadModelData fills
 * params for caseNumber; from these ComputePolarizationCurve builds and plots the curve, while
 * ComputeKineticSpectrum linearises the kinetics at the single potential E. Case 1 is treated as a
 * one-branch circuit throughout and the other cases as three-branch ones, which SentCode and
 * SentTexts must agree on. Edited values reach params only through ReadParameters, so handlers
 * that should honour them call it before computing.
 */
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
    // Build creates the controls from the specification; the Bind calls look them up by name and
    // therefore have to come after it.
    Build(Spec());
    Bind(Label5, "Label5");
    Bind(Label1, "Label1");
    // Coverage counts from 1 and the labels are shifted by one: Coverage[1] is Label2 and
    // Coverage[3] is Label4.
    for (int i = 1; i <= 3; ++i) Bind(Coverage[static_cast<size_t>(i)], "Label" + std::to_string(1 + i));
    Bind(Image2, "Image2");
    BindEdits(Edit);
    for (int r = 1; r <= 13; ++r) Bind(RadioButton[static_cast<size_t>(r)], "RadioButton" + std::to_string(r));
    Bind(CheckBox1, "CheckBox1");
    Bind(CheckBox2, "CheckBox2");
    for (auto [button, name] : {std::pair{&SimulateZBtn, "SimulateZBtn"}, {&CopyBitBtn, "CopyBitBtn"},
                                {&HelpBitBtn, "HelpBitBtn"}, {&CloseBtn, "CloseBtn"}})
        Bind(*button, name);
}

ModelWindowSpec TFeModelForm::Spec() {
    ModelWindowSpec spec{" Iron Dissolution. Ref: iron in sulfate with ferricyanide, FeOH_ad, FeCl[-]_ad and FeCl_ad",
                         QSize(1010, 630),
                         {QRect(8, 8, 400, 420), 3, true},
                         {}};
    using C = ControlRow;
    std::vector<C> t = {{C::Group, "", "Kinetic parameters", QRect(416, 150, 300, 470)},
                        {C::Label, "", "Eo = 0 V", QRect(10, 20, 100, 20), 1},
                        {C::Label, "", "A = 4e-4 cm2", QRect(150, 20, 120, 20), 1},
                        {C::Label, "", "moles/cm2-s", QRect(50, 42, 100, 20), 1},
                        {C::Label, "", "1/ V", QRect(200, 42, 60, 20), 1}};
    const RateColumns columns{10, 36, 48, 100, 160, 36, 198, 80, 160};
    std::vector<QString> k0Captions, bCaptions;
    for (int i = 1; i <= 6; ++i) {
        k0Captions.push_back("k0" + QString::number(i));
        bCaptions.push_back("b" + QString::number(i));
    }
    // The k0 values occupy Edit1 to Edit6 and the b values Edit7 to Edit12; the parameter table at
    // the end of this method has to use the same numbering.
    AddRateRows(t, 1, columns, 64, 30, k0Captions, {1, 2, 3, 4, 5, 6}, bCaptions, {7, 8, 9, 10, 11, 12});
    AddBetaCdlRows(t, 1, columns, 250, 30, 13, 14);
    AddCurrentRows(t, 1, 318, {"FeOH_ad", "FeCl[-]_ad", "FeCl_ad"});
    t.push_back({C::Label, "Image2", "", QRect(416, 8, 300, 136)});

    // Panels: 1 chloride, 2 E, 3 plot style, 4 circuit type.
    const auto chloride = [this](int c) { return [this, c] { SetCase(c); }; };
    // Reads the edits first, so that switching the plot style also redraws with parameters typed
    // since the last computation. The new style must be stored before the curve is computed,
    // because that call ends by plotting with plotStyle.
    const auto style = [this](int st) {
        return [this, st] {
            ReadParameters();
            plotStyle = st;
            ComputePolarizationCurve();
        };
    };
    // Changes only the form of the circuit, its code and its picture; the kinetics are not
    // recomputed here.
    const auto type = [this](bool cr) {
        return [this, cr] {
            crBased = cr;
            ShowCode();
        };
    };
    // Radio numbers are not case or style numbers: RadioButton10 selects case 4, and RadioButton7
    // selects style 2. The E radios only write text into Edit15, and the member E follows when
    // that edit is next read. Panel numbers start again at 1 in this list, independently of the
    // panel in the list above.
    std::vector<C> t2 = {{C::Group, "", "Chloride", QRect(724, 294, 135, 140)},
                   NumberedRadio(1, "None", 8, 20, 1, true, chloride(1)),
                   NumberedRadio(2, "0.1 M", 8, 44, 1, false, chloride(2)),
                   NumberedRadio(3, "1 M", 8, 68, 1, false, chloride(3)),
                   NumberedRadio(10, "OptimB", 8, 92, 1, false, chloride(4)),
                   NumberedRadio(11, "OptimC", 8, 116, 1, false, chloride(5)),
                   {C::Group, "", "E (V)", QRect(867, 294, 135, 92)},
                   NumberedRadio(4, "-0.45 V", 8, 20, 2, true, [this] { Edit[15]->setText("-0.45"); }),
                   NumberedRadio(5, "-0.40 V", 8, 44, 2, false, [this] { Edit[15]->setText("-0.4"); }),
                   NumberedRadio(6, "Other", 8, 68, 2, false, {}),
                   {C::Group, "", "Plot style", QRect(724, 440, 135, 92)},
                   NumberedRadio(7, "LOG(I) - E", 8, 20, 3, true, style(2)),
                   NumberedRadio(8, "Coverages", 8, 44, 3, false, style(1)),
                   NumberedRadio(9, "E - LOG(I)", 8, 68, 3, false, style(3)),
                   {C::Group, "", "Circuit type", QRect(867, 392, 135, 70)},
                   NumberedRadio(13, "(LR) based", 8, 20, 4, true, type(false)),
                   NumberedRadio(12, "(CR) based", 8, 44, 4, false, type(true)),
                   {C::Label, "", "E (V)", QRect(867, 468, 50, 22)},
                   {C::Edit, "Edit15", "", QRect(917, 468, 85, 22)},
                   {C::Check, "CheckBox1", "Reac. model", QRect(867, 496, 135, 20), 0, true},
                   {C::Check, "CheckBox2", "Use area", QRect(867, 518, 135, 20), 0, true},
                   {C::Button, "SimulateZBtn", "Plot Z", QRect(724, 545, 135, 28), 0, false, [this] { SimulateZBtnClick(); }},
                   {C::Button, "CopyBitBtn", "Copy", QRect(867, 545, 135, 28), 0, false, [this] { CopyBitBtnClick(); }},
                   {C::Button, "HelpBitBtn", "Help", QRect(724, 580, 135, 28), 0, false, [this] { HelpBitBtnClick(); }},
                   {C::Button, "CloseBtn", "Close", QRect(867, 580, 135, 28), 0, false, [this] { close(); }}};
    // The circuit panel has eight edits for three branches: Cdl, element 2, and then two values
    // for each branch, 2 + 3 * 2 = 8.
    spec.parts = {YFPanelSpec{QRect(8, 435, 400, 185), {"A3", "B3", "G3", "D3", "T3", "V3"},
                              {"Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"}, "D3 > 0,  T3 > 0",
                              "Label5"},
                  std::move(t),
                  CircuitPanelSpec{QRect(724, 8, 278, 280), 3,
                                   {"Edit22", "Edit23", "Edit24", "Edit25", "Edit26", "Edit27", "Edit28", "Edit29"},
                                   {"Label6", "Label7", "Label8", "Label9"}},
                  std::move(t2)};
    for (const char* l : {"Label1", "Label2", "Label3", "Label4"}) spec.styles.push_back({l, "background-color: yellow;"});
    spec.scaledImages = {"Image2"};
    // Ties each edit to the address of its field, so the shared code can move values both ways:
    // for i = 3, Edit3 goes with k0[3] and Edit9 with b[3].
    for (int i = 1; i <= 6; ++i) {
        spec.parameters.push_back({EditName(i), &params.k0[i]});
        spec.parameters.push_back({EditName(6 + i), &params.b[i]});
    }
    // E sits in the same table although it is not part of params, so it is handled along with the
    // parameters.
    spec.parameters.insert(spec.parameters.end(),
                           {{"Edit13", &params.beta}, {"Edit14", &params.cdl}, {"Edit15", &E, false}});
    spec.rateFile = kinfit::RateConstantKind::FeDissolution;
    spec.pictures = {{"Image2", "FeModelAds.BMP"}};
    return spec;
}

// The road label is set on every activation, the rest only until a case has loaded. A failed read
// returns before caseLoaded is set, so the next activation tries again. The spectrum is computed
// with ownRowsOnly, which raises no kinetics message and commits nothing.
void TFeModelForm::FormActivate() {
    Label5->setText("Kinetics + E");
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

// The result depends on caseNumber, which must be set beforehand. If the read fails, params keeps
// its previous values.
bool TFeModelForm::ReadModelData() {
    if (!ReadRateFile(data)) return false;
    params = FeChlorideParamsOf(data, caseNumber);
    return true;
}

void TFeModelForm::ShowParameters() {
    ShowParameterTable();
    // Copies the Cdl text into the first circuit edit, so it has to follow ShowParameterTable,
    // which refreshes Edit14.
    circuit.edits[0]->setText(Edit[14]->text());
    const FeChloridePoint p = FeChlorideSteadyState(params, caseNumber, E);
    for (int i = 1; i <= 3; ++i) Coverage[i]->setText(ShowValue(p.theta[i]));
    // Scaled by 1000 to show milliamperes: a current of 0.002 appears as 2.
    Label1->setText(ShowValue(1000 * p.current));
}

// Solves the steady state at a fixed series of potentials that does not depend on E. The vectors
// are emptied first and grow together, so the same index is the same potential in all of them;
// slot 0 of curveTheta stays empty because the adsorbates count from 1.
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
    // The logarithmic axis needs positive numbers, so the sign of the net current is dropped:
    // -0.003 is plotted as 3.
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

// Returns false when there are no usable coefficients, before any label or edit is changed. With
// ownRowsOnly that happens without a message, and a good result goes no further than the window's
// own spectrum; otherwise the spectrum is committed together with the circuit.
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
    ShowElements(point.invRt, point.e, point.J, point.u, point.w);
    // The admittance is built from the coefficients themselves and not from the branch elements,
    // which is why a spectrum can still be computed when the relaxations have no branch form.
    const KineticAdmittance kin = Admittance(point.n, point.a, point.invRt, params.cdl);
    if (ownRowsOnly) return ComputeOwnSpectrum(kin, FeChlorideArea, CheckBox2->isChecked());
    // A status that is usable but not Ok only adds a message here; the work carries on.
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
    // Must run before the code text is set: the panel always has three branches, and the text and
    // picture that follow are those of the case, which may have one.
    ShowCircuitType(circuit, crBased);
    // The circuit of the case: one branch without chloride.
    circuit.code->setText(QString::fromStdString(SentCode()));
    LoadPicture(circuit.image, SentCode() + ".BMP");
}

// The case is stored first because both the circuit code and ReadModelData depend on it.
// Parameters typed by hand are replaced by those of the case, while E is kept from its edit. The
// curve, coverages and current are renewed, but the spectrum is not.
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
    // Keeps the first four texts, matching the one-branch code that SentCode returns for this
    // case.
    if (caseNumber == 1) texts.resize(4);
    return texts;
}

bool TFeModelForm::KineticsRoadChosen() const { return CheckBox1->isChecked(); }

// Takes the edits as they stand, typed changes included, then refreshes the curve and the labels
// before the spectrum is committed. The return value tells whether that last step succeeded.
bool TFeModelForm::KineticsRoad() {
    ReadParameters();
    ComputePolarizationCurve();
    ShowParameters();
    return ComputeKineticSpectrum(false);
}

// Sends the circuit edits as displayed and does not consult the kinetics.
void TFeModelForm::ElementsRoad() { SendElementsToSimulator(SentCode(), SentTexts(), 2); }

void TFeModelForm::ShowElementCoefficients() {
    if (caseNumber == 1) {
        // Works on a copy, so that narrowing it to one branch and four edits leaves the window's
        // own three-branch panel intact. Only positions 0 and 3 of the coefficient edits, A3 and
        // D3, are passed on for a single adsorbate.
        CircuitPanel one = circuit;
        one.n = 1;
        one.edits.resize(4);
        ShowYFFromElements(one, crBased, {yfEdits[0], yfEdits[3]});
    } else {
        ShowYFParameters();
    }
}

void TFeModelForm::HelpBitBtnClick() {
    // The dialog is a local object, so it has to be run modally: it must be closed before this
    // method returns and destroys it.
    dialogs::TInstFeModelForm help(this);
    platform::qt::RunModal(help);
}

}  // namespace pellucor::kinwin
