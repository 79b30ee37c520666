/*
 * Lays out the zinc electrocrystallization window as one table of controls and turns the numbers
 * in its edits into a polarization curve and an impedance spectrum. Recompute takes the long path:
 * rate file into params, curve from params, then the edits, the plot and the spectrum. The
 * simulation and plot-style radios skip the file and redraw from the params in memory.
 * KineticsRoad reads the edits back into params before it computes, while ElementsRoad sends the
 * circuit elements as they stand. The curve is a stored result, so code that changes params must
 * call ComputePolarizationCurve before PlotCurves.
 */
#include "kinetics/windows/TZnModelForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "kinetics/fitting/RateConstantFile.h"
#include "platform/Services.h"

namespace pellucor::kinwin {

using namespace kinmodels;

namespace {
constexpr const char* kCode = "(CR(LR)(LR)(LR))";
// Edit numbers of the nine k0 and the nine b, in step order.
constexpr int kK0Edit[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// Entry i belongs to the same step as kK0Edit[i]. The numbers jump from 11 to 15 because Edit12
// and Edit13 hold ratio and Cdl and Edit14 holds the potential.
constexpr int kBEdit[9] = {10, 11, 15, 16, 17, 18, 19, 20, 21};
}  // namespace

TZnModelForm::TZnModelForm(QWidget* owner) : TReactionModelForm(owner, "ZnModelForm") {
    // The controls have to exist before the lines below can bind the member pointers to them by
    // name.
    Build(Spec());
    BindEdits(Edit);
    // Only the first pair spells out its type and the braced ones after it take the same type, so
    // a loop can hold one kind of control and each kind needs its own.
    for (auto [label, name] : {std::pair{&Label28, "Label28"}, {&Label17, "Label17"}, {&Image1, "Image1"},
                               {&Label2, "Label2"}})
        Bind(*label, name);
    for (auto [radio, name] : {std::pair{&RadioButton1, "RadioButton1"}, {&RadioButton4, "RadioButton4"},
                               {&RadioButton5, "RadioButton5"}, {&RadioButton6, "RadioButton6"}, {&First, "First"},
                               {&RadioButton3, "RadioButton3"}, {&RadioButton2, "RadioButton2"}})
        Bind(*radio, name);
    Bind(CheckBox1, "CheckBox1");
    for (auto [button, name] : {std::pair{&SimulateZBtn, "SimulateZBtn"}, {&CopyBitBtn, "CopyBitBtn"},
                                {&CloseBtn, "CloseBtn"}})
        Bind(*button, name);
    kineticsLabel = KineticsLabel::AfterRoad;
}

// Controls are tied together by name: the same strings appear in the rows, in the style, circuit
// and parameter lists further down and in the constructor's bindings, so a renamed control must be
// renamed in all of them. The parameter list holds addresses inside params, which is how the edits
// and the model values are linked.
ModelWindowSpec TZnModelForm::Spec() {
    ModelWindowSpec spec{" Electrocrystallization of Zinc. Ref: zinc deposition through H_ad, Zn+_ad and ZnA_ad with "
                         "multiple steady states",
                         QSize(1010, 600),
                         {QRect(8, 8, 430, 400), 3, true, {{1, chart::psCross}}},
                         {}};
    using C = ControlRow;
    // Panels: 1 kinetic parameters, 2 the constants below them, 3 YF,
    // 4 element values, 5 plot style, 6 simulation, 7 current density.
    std::vector<C> t = {{C::Group, "", "Kinetic parameters", QRect(446, 8, 300, 330)},
                        {C::Label, "", "moles/cm2-s", QRect(60, 18, 100, 18), 1},
                        {C::Label, "", "1/ V", QRect(200, 18, 60, 18), 1}};
    // The order is step order with a reverse step right after its forward one, and it must match
    // the edit lists and params. For example a0-3 is entry 3 and lands in k0[4], while a0-7 is
    // entry 8 and lands in k0[9], shown in Edit9.
    const char* k0Names[9] = {"a01", "a02", "a03", "a0-3", "a04", "a05", "a06", "a07", "a0-7"};
    const char* bNames[9] = {"b1", "b2", "b3", "b-3", "b4", "b5", "b6", "b7", "b-7"};
    AddRateRows(t, 1, {8, 40, 50, 100, 160, 35, 196, 90, 0}, 38, 27, {std::begin(k0Names), std::end(k0Names)},
                {std::begin(kK0Edit), std::end(kK0Edit)}, {std::begin(bNames), std::end(bNames)},
                {std::begin(kBEdit), std::end(kBEdit)});
    t.push_back({C::Group, "", "", QRect(446, 342, 300, 120)});
    const std::pair<int, const char*> mores[] = {{22, "beta1"}, {23, "beta2"}, {24, "beta3"}, {12, "ratio"}, {13, "Cdl"}};
    for (int r = 0; r < 5; ++r) {
        // The first three rows fill the left column and the last two start again at the top of the
        // right one: r = 4 (Cdl) gives x = 156, y = 8 + 1 * 27 = 35. That leaves the space below
        // them for the two notes at y = 62 and y = 90.
        const int x = r < 3 ? 8 : 156, y = 8 + (r < 3 ? r : r - 3) * 27;
        t.insert(t.end(), {{C::Label, "", mores[r].second, QRect(x, y, 40, 22), 2},
                           {C::Edit, EditName(mores[r].first), "", QRect(x + 42, y, 90, 22), 2}});
    }
    t.insert(t.end(), {{C::Label, "", "ratio = A07/A0-7", QRect(156, 62, 136, 18), 2},
                       {C::Label, "", "Cdl in F/cm2", QRect(156, 90, 136, 18), 2},
                       {C::Group, "", "Electrochemical pars in YF", QRect(8, 416, 430, 110)}});
    const char* yfNames[6] = {"A3", "B3", "G3", "D3", "T3", "V3"};
    for (int i = 0; i < 6; ++i) {
        // Three to a row: i = 4 (T3) gives x = 8 + 140 = 148, y = 22 + 28 = 50, and its edit is
        // Edit29.
        const int x = 8 + (i % 3) * 140, y = 22 + (i / 3) * 28;
        t.insert(t.end(), {{C::Label, "", yfNames[i], QRect(x, y, 26, 22), 3},
                           {C::Edit, EditName(25 + i), "", QRect(x + 28, y, 100, 22), 3}});
    }
    t.insert(t.end(), {{C::Label, "Label28", "Kinetics + E", QRect(8, 80, 200, 22), 3},
                       {C::Group, "", "Element values", QRect(754, 150, 248, 270)},
                       {C::Label, "", "ohms-cm2", QRect(130, 16, 100, 18), 4}});
    // Cdl and Rt come first, then an L and R pair for each branch, filling Edit31 to Edit38. The
    // circuitEdits loop below lists the edits in this same order.
    const char* elNames[8] = {"Cdl", "Rt", "L1", "R1", "L2", "R2", "L3", "R3"};
    for (int i = 0; i < 8; ++i)
        t.insert(t.end(), {{C::Label, "", elNames[i], QRect(8, 36 + i * 28, 40, 22), 4},
                           {C::Edit, EditName(31 + i), "", QRect(50, 36 + i * 28, 120, 22), 4}});
    // The number after each rectangle is the panel, counted in the order of the Group rows, so a
    // new group placed earlier shifts the numbers of all later ones. The current density radios
    // carry no click handler: their choice is read when the next spectrum is computed.
    t.insert(
        t.end(),
        {{C::Label, "Label17", kCode, QRect(754, 8, 150, 22)},
         {C::Label, "Image1", "", QRect(754, 34, 248, 110)},
         {C::Group, "", "Plot style", QRect(446, 470, 140, 78)},
         {C::Radio, "RadioButton1", "I - E", QRect(8, 20, 120, 22), 5, true, [this] { RadioButton1Click(); }},
         {C::Radio, "RadioButton4", "Coverages", QRect(8, 46, 120, 22), 5, false, [this] { RadioButton4Click(); }},
         {C::Group, "", "Simulation", QRect(592, 470, 154, 78)},
         {C::Radio, "RadioButton5", "Simul A", QRect(8, 20, 130, 22), 6, true, [this] { RadioButton5Click(); }},
         {C::Radio, "RadioButton6", "Simul B", QRect(8, 46, 130, 22), 6, false, [this] { RadioButton6Click(); }},
         {C::Group, "", "Current density", QRect(754, 426, 120, 100)},
         {C::Radio, "First", "Highest", QRect(8, 20, 100, 22), 7},
         {C::Radio, "RadioButton3", "Medium", QRect(8, 46, 100, 22), 7},
         {C::Radio, "RadioButton2", "Lowest", QRect(8, 72, 100, 22), 7, true},
         {C::Label, "", "E (V)", QRect(882, 430, 40, 22)},
         {C::Edit, "Edit14", "", QRect(922, 430, 80, 22)},
         {C::Label, "Label2", "0", QRect(882, 458, 70, 22)},
         {C::Label, "", "ma/cm2", QRect(952, 458, 50, 22)},
         {C::Check, "CheckBox1", "Reac. model", QRect(882, 484, 120, 22), 0, true},
         {C::Button, "SimulateZBtn", "Plot Z", QRect(8, 540, 100, 28), 0, false, [this] { SimulateZBtnClick(); }},
         {C::Button, "CopyBitBtn", "Copy", QRect(116, 540, 100, 28), 0, false, [this] { CopyBitBtnClick(); }},
         {C::Button, "CloseBtn", "Close", QRect(224, 540, 100, 28), 0, false, [this] { close(); }}});
    spec.parts = {std::move(t)};
    spec.styles = {{"Label17", "background-color: yellow;"}};
    spec.scaledImages = {"Image1"};
    spec.circuitCode = "Label17";
    spec.circuitImage = "Image1";
    // Eight edits: two for Cdl and Rt plus two for each of the three branches, so this range and
    // the branch count must change together.
    for (int i = 31; i <= 38; ++i) spec.circuitEdits.push_back(EditName(i));
    spec.branches = 3;
    for (int i = 25; i <= 30; ++i) spec.yfEdits.push_back(EditName(i));
    spec.roadLabel = "Label28";
    // The model arrays are used from index 1: i = 0 ties Edit1 to k0[1] and Edit10 to b[1], and i
    // = 8 ties Edit9 to k0[9] and Edit21 to b[9]. The last field is false only for i = 8.
    for (size_t i = 0; i < 9; ++i) {
        // a0-7 is shown as every computation uses it: a07/ratio (ShowParameters).
        spec.parameters.push_back({EditName(kK0Edit[i]), &params.k0[i + 1], i != 8});
        spec.parameters.push_back({EditName(kBEdit[i]), &params.b[i + 1]});
    }
    // beta also counts from 1; the simulation handlers put a 0 in slot 0 as filler.
    spec.parameters.insert(spec.parameters.end(), {{"Edit22", &params.beta[1]},
                                                   {"Edit23", &params.beta[2]},
                                                   {"Edit24", &params.beta[3]},
                                                   {"Edit12", &params.ratio},
                                                   {"Edit13", &params.cdl}});
    spec.rateFile = kinfit::RateConstantKind::ZnDeposition;
    return spec;
}

// Lowest is the fallback when neither of the other two radios is checked, which agrees with the
// radio checked at the start.
ZnCrystRootChoice TZnModelForm::RootChoice() const {
    if (First->isChecked()) return ZnCrystRootChoice::Highest;
    if (RadioButton3->isChecked()) return ZnCrystRootChoice::Medium;
    return ZnCrystRootChoice::Lowest;
}

std::string TZnModelForm::CaseTitle() const {
    return RadioButton5->isChecked() ? "Electrocrystallaization of Zn,  Sim A" : "Electrocrystallaization of Zn,  Sim B";
}

// The labels are set at every activation, but the start case is loaded only until one load
// succeeds. Recompute sets caseLoaded only after the rate file was read, so a failed read makes
// the next activation try again.
void TZnModelForm::FormActivate() {
    Label28->setText("Kinetics + E");
    Label17->setText(kCode);
    if (caseLoaded) return;
    plotStyle = 2;
    RadioButton5->setChecked(true);
    // The picture's file name is the circuit code itself, here "(CR(LR)(LR)(LR)).BMP".
    LoadPicture(Image1, Label17->text().toStdString() + ".BMP");
    E = 0.04;
    // Recompute takes the potential back out of this edit, so it has to be filled first.
    SetValue(Edit[14], E);
    Recompute();
}

// params is replaced only after a successful read; on failure the former values stay in use.
bool TZnModelForm::ReadModelData() {
    kinfit::RateConstantData data;
    if (!ReadRateFile(data)) return false;
    params = ZnCrystFromFile(data, simulB);
    return true;
}

// The whole table goes first because Edit9 is then overwritten with the derived value. With a07 =
// 6 and ratio = 2 it shows 3, whatever params.k0[9] holds.
void TZnModelForm::ShowParameters(double potential) {
    ShowParameterTable();
    // a0-7 is shown as every computation uses it: a07/ratio.
    SetValue(Edit[kK0Edit[8]], DerivedA0m7(params));
    SetValue(Edit[14], potential);
    // The first circuit element is the same Cdl, copied as text so that both edits show the same
    // digits.
    Edit[31]->setText(Edit[13]->text());
}

void TZnModelForm::ComputePolarizationCurve() { curve = ZnCrystPolarizationCurve(params); }

// Draws the stored curve without recomputing it. Style 1 gives the coverages and every other value
// the currents.
void TZnModelForm::PlotCurves(int style) {
    std::vector<double> x, y[3];
    for (int j = 0; j < curve.count(); ++j) {
        const ZnCrystState& s = curve.states[static_cast<size_t>(j)];
        // Volts become millivolts, so 0.04 V is drawn at 40; the currents below get the same
        // factor to match their axis, while coverages stay unscaled.
        x.push_back(1000 * curve.potential[static_cast<size_t>(j)]);
        if (style == 1) {
            y[0].push_back(s.thetaH);
            y[1].push_back(s.theta);
            y[2].push_back(s.thetaA);
        } else {
            y[0].push_back(1000 * s.iDep);
            y[1].push_back(1000 * s.iH2);
            y[2].push_back(1000 * s.current);
        }
    }
    StartCurves({"Electrocrystallization of Zinc", style == 1 ? "Coverage" : "Current"});
    SetAxis(Chart1->BottomAxis, false, "POTENTIAL (MV)");
    SetAxis(Chart1->LeftAxis, false, style == 1 ? "COVERAGE" : "CURRENT DENSITY (MA/SQCM)");
    const char* titles[2][3] = {{"H_ad", "Zn+_ad", "ZnA_ad"}, {"Deposit.", "H2 Evol.", "Total"}};
    for (int k = 0; k < 3; ++k) AddCurve(k + 1, titles[style == 1 ? 0 : 1][k], x, y[k]);
}

// When the kinetics are reported as unusable this returns before filling kin or showing any
// result, so callers may use kin only after true.
bool TZnModelForm::ComputeKineticSpectrum(double potential, KineticAdmittance& kin) {
    kinetics = ZnCrystLinearised(params, potential, RootChoice());
    if (ReportKinetics(kinetics.status, "The kinetics give no equivalent circuit at E = " + ShowValue(potential)))
        return false;
    Label2->setText(ShowValue(1000 * kinetics.state.current));
    ShowCoefficients(yfEdits, 3, kinetics.a);
    ShowElements(kinetics.invRt, kinetics.e, kinetics.J, kinetics.u, kinetics.w);
    Edit[31]->setText(Edit[13]->text());
    // The double layer comes from params.cdl, not from Edit31, which has just been overwritten
    // with the text of Edit13.
    kin = Admittance(3, kinetics.a, kinetics.invRt, params.cdl);
    return true;
}

// A failed read leaves params, curve and plot as they were. E is read before ShowParameters
// because that call writes the potential edit again.
void TZnModelForm::Recompute() {
    if (!ReadModelData()) return;
    ComputePolarizationCurve();
    E = ReadValue(Edit[14]);
    ShowParameters(E);
    PlotCurves(plotStyle);
    KineticAdmittance kin;
    if (ComputeKineticSpectrum(E, kin)) ComputeOwnSpectrum(kin, ZnCrystArea, true);
    // Set even when the spectrum could not be computed, since the curve and the parameters are in
    // place by then.
    caseLoaded = true;
}

// The potential in the edit is only shown again; the member E keeps its value until a spectrum is
// computed.
void TZnModelForm::LoadCase() {
    ComputePolarizationCurve();
    ShowParameters(ReadValue(Edit[14]));
    PlotCurves(plotStyle);
}

void TZnModelForm::SendElements() { SendCircuitElements(); }

bool TZnModelForm::KineticsRoadChosen() const { return CheckBox1->isChecked(); }

bool TZnModelForm::KineticsRoad() {
    // Clamped before use, so the spectrum, its recorded potential and the value written back at
    // the end agree even when the typed number was out of range.
    E = ClampZnCrystPotential(ReadValue(Edit[14]));
    ReadParameters();
    ComputePolarizationCurve();
    PlotCurves(plotStyle);
    KineticAdmittance kin;
    // The order of the && matters: kin is filled only when the first call succeeds, and nothing is
    // put out otherwise.
    const bool written = ComputeKineticSpectrum(E, kin) && PutKineticSpectrum(kin, true, CaseTitle(), E, ZnCrystArea, true);
    SetValue(Edit[14], E);
    return written;
}

void TZnModelForm::ElementsRoad() {
    ReadParameters();
    SendElements();
    // E was not read from the edit on this road, so a potential typed since the last computation
    // is replaced by the one in use.
    SetValue(Edit[14], E);
}

// The edits are not read here: the curve comes from params as it stands, and the table is then
// shown from the same values.
void TZnModelForm::RadioButton1Click() {
    ComputePolarizationCurve();
    ShowParameters(ReadValue(Edit[14]));
    plotStyle = 2;
    PlotCurves(plotStyle);
}

void TZnModelForm::RadioButton4Click() {
    ComputePolarizationCurve();
    ShowParameters(ReadValue(Edit[14]));
    plotStyle = 1;
    PlotCurves(plotStyle);
}

// Only the flag and the three betas change; the rate constants in params stay, as the file is not
// read. The flag must follow the radio because ReadModelData passes it on when the constants are
// next loaded.
void TZnModelForm::RadioButton5Click() {
    simulB = false;
    params.beta = {0, ZnCrystSimulA.beta1, ZnCrystSimulA.beta2, ZnCrystSimulA.beta3};
    LoadCase();
}

void TZnModelForm::RadioButton6Click() {
    simulB = true;
    params.beta = {0, ZnCrystSimulB.beta1, ZnCrystSimulB.beta2, ZnCrystSimulB.beta3};
    LoadCase();
}

}  // namespace pellucor::kinwin
