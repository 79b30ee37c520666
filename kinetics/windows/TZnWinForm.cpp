/*
 * Lays out the zinc electrowinning window and computes its polarization curve and impedance
 * spectrum for one of three electrolyte additions. The addition selects a set of rate constants in
 * the file; LoadCase and Recompute read that set into params and rebuild the curve, and Recompute
 * also computes a spectrum. The plot-style radios work from the params in memory, and KineticsRoad
 * is the path that reads the edits back into params before computing. The flag sourceElements
 * decides between that road and the one that sends the circuit elements directly. The curve
 * vectors are stored results, so they must be recomputed after params changes and before
 * PlotCurves.
 */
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
// In the order of addition, which counts from 1: entry 0 belongs to addition 1.
const char* const kTitles[3] = {"ZnSO4 + H2SO4", "ZnSO4 + H2SO4 + 0.4 M H2O2", "ZnSO4 + H2SO4 + NiSO4"};
}  // namespace

TZnWinForm::TZnWinForm(QWidget* owner) : TReactionModelForm(owner, "ZnWinForm") {
    // Build's widgets are kept because the element labels have no names and can be reached only by
    // their row position. Spec also sets firstElementLabel_, so it must have run before the loop
    // below.
    const std::vector<QWidget*> made = Build(Spec());
    BindEdits(Edit);
    // Each element takes two rows, label then edit, hence the step of 2: i = 2 is two rows past
    // the start (Rt) and i = 10 is eighteen past it (R4). Slot 1 stays null because Cdl keeps its
    // name in both circuit types. The cast is unchecked, so a wrong offset would treat an edit as
    // a label.
    for (size_t i = 2; i <= 10; ++i) ElementLabel[i] = static_cast<QLabel*>(made[firstElementLabel_ + 2 * (i - 1)]);
    SourceLabel = Control<QLabel>("SourceLabel");
    CircuitLabel = Control<QLabel>("CircuitLabel");
    Image1 = Control<QLabel>("Image1");
    First = Control<QRadioButton>("First");
    RadioButton1 = Control<QRadioButton>("RadioButton1");
    RadioButton2 = Control<QRadioButton>("RadioButton2");
    RadioButton3 = Control<QRadioButton>("RadioButton3");
    RadioButton4 = Control<QRadioButton>("RadioButton4");
    RadioButton5 = Control<QRadioButton>("RadioButton5");
    RadioButton6 = Control<QRadioButton>("RadioButton6");
    RadioButton7 = Control<QRadioButton>("RadioButton7");
    RadioButton8 = Control<QRadioButton>("RadioButton8");
    CheckBox1 = Control<QCheckBox>("CheckBox1");
    SimulateZBtn = Control<QPushButton>("SimulateZBtn");
    CopyBitBtn = Control<QPushButton>("CopyBitBtn");
    BitBtn3 = Control<QPushButton>("BitBtn3");
    kineticsLabel = KineticsLabel::AfterRoad;

    // Only the labels whose text depends on the circuit type are handed over: Rt or Rp, and the L
    // or C of each branch. The R labels at 4, 6, 8 and 10 read the same either way.
    circuit.element2Label = ElementLabel[2];
    circuit.branchLabels = {ElementLabel[3], ElementLabel[5], ElementLabel[7], ElementLabel[9]};
}

// Besides returning the table this sets firstElementLabel_, which the constructor needs. Names
// used in the lists at the end must match names given in the rows, and the parameter list holds
// addresses inside params.
ModelWindowSpec TZnWinForm::Spec() {
    ModelWindowSpec spec{" Zinc Electrowinning in Acidic Sulfate Electrolytes, Ref: zinc deposition through four "
                         "adsorbed intermediates",
                         QSize(1060, 640),
                         {QRect(8, 8, 440, 400), 5, true},
                         {}};
    using C = ControlRow;
    const auto e = EditName;

    // Panels: 1 kinetic parameters, 2 YF, 3 circuit, 4 element values,
    // 5 addition, 6 plot style, 7 circuit type, 8 road.
    std::vector<C> t = {{C::Group, "", "Kinetic parameters", QRect(456, 8, 310, 420)},
                        {C::Label, "", "moles/cm2-s", QRect(60, 18, 100, 18), 1},
                        {C::Label, "", "1/ V", QRect(210, 18, 60, 18), 1}};
    // The reverse step k0-7 takes the eighth place, so from there on the index runs one ahead of
    // the step number: k08 is k0[9] in Edit9 and k011 is k0[12] in Edit12. The b names shift in
    // the same way, with b8 in b[9] and Edit21.
    const char* k0Names[12] = {"k01", "k02", "k03", "k04", "k05", "k06", "k07", "k0-7", "k08", "k09", "k010", "k011"};
    const char* bNames[12] = {"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b-7", "b8", "b9", "b10", "b11"};
    AddRateRows(t, 1, {8, 42, 52, 100, 162, 36, 200, 90, 156}, 38, 27, {std::begin(k0Names), std::end(k0Names)},
                {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {std::begin(bNames), std::end(bNames)},
                {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24});
    t.insert(t.end(), {{C::Label, "", "beta", QRect(8, 362, 42, 22), 1},
                       {C::Edit, e(25), "", QRect(52, 362, 100, 22), 1},
                       {C::Label, "", "mole/cm2", QRect(156, 362, 80, 22), 1},
                       {C::Label, "", "Cdl", QRect(8, 389, 42, 22), 1},
                       {C::Edit, e(26), "", QRect(52, 389, 100, 22), 1},
                       {C::Label, "", "F/cm2", QRect(156, 389, 80, 22), 1},
                       {C::Group, "", "Electrochemical pars in YF", QRect(8, 416, 440, 110)}});
    const char* yfNames[8] = {"A4", "B4", "G4", "H4", "D4", "T4", "V4", "U4"};
    for (int i = 0; i < 8; ++i) {
        // Four to a row: i = 5 (T4) gives x = 8 + 108 = 116, y = 22 + 28 = 50, and its edit is
        // Edit33.
        const int x = 8 + (i % 4) * 108, y = 22 + (i / 4) * 28;
        t.insert(t.end(), {{C::Label, "", yfNames[i], QRect(x, y, 24, 22), 2},
                           {C::Edit, e(28 + i), "", QRect(x + 25, y, 78, 22), 2}});
    }
    t.insert(t.end(), {{C::Label, "SourceLabel", "Kinetics + E", QRect(8, 80, 200, 22), 2},
                       {C::Group, "", "Equivalent circuit", QRect(774, 8, 278, 150)},
                       {C::Label, "CircuitLabel", "(CR(LR)(LR)(LR)(LR))", QRect(8, 20, 200, 22), 3},
                       {C::Label, "Image1", "", QRect(8, 46, 262, 96), 3},
                       {C::Group, "", "Element values", QRect(774, 162, 278, 330)},
                       {C::Label, "", "ohms-cm2", QRect(150, 16, 100, 18), 4}});
    // The element labels are unnamed: found by their place in the table.
    firstElementLabel_ = t.size();
    // The constructor counts rows from here, so the loop must keep adding exactly one label and
    // one edit per element with no other row between them.
    const char* elNames[10] = {"Cdl", "Rt", "L1", "R1", "L2", "R2", "L3", "R3", "L4", "R4"};
    for (int i = 0; i < 10; ++i)
        t.insert(t.end(), {{C::Label, "", elNames[i], QRect(8, 36 + i * 28, 40, 22), 4},
                           {C::Edit, e(36 + i), "", QRect(50, 36 + i * 28, 120, 22), 4}});
    // The radios checked here agree with the state FormActivate sets: no addition, I - E, the (LR)
    // circuit and the kinetic road. A new group has to go after the existing ones or the panel
    // numbers in the rows must be shifted.
    t.insert(
        t.end(),
        {{C::Group, "", "Addition", QRect(456, 434, 160, 100)},
         {C::Radio, "First", "None (OptimD)", QRect(8, 20, 140, 22), 5, true, [this] { FirstClick(); }},
         {C::Radio, "RadioButton2", "0.4M H2O2", QRect(8, 46, 140, 22), 5, false, [this] { RadioButton2Click(); }},
         {C::Radio, "RadioButton3", "NiSO4", QRect(8, 72, 140, 22), 5, false, [this] { RadioButton3Click(); }},
         {C::Group, "", "Plot style", QRect(622, 434, 144, 78)},
         {C::Radio, "RadioButton1", "I - E", QRect(8, 20, 120, 22), 6, true, [this] { RadioButton1Click(); }},
         {C::Radio, "RadioButton4", "Coverages", QRect(8, 46, 120, 22), 6, false, [this] { RadioButton4Click(); }},
         {C::Group, "", "Circuit type", QRect(774, 498, 140, 78)},
         {C::Radio, "RadioButton5", "(CR) based", QRect(8, 20, 120, 22), 7, false, [this] { RadioButton5Click(); }},
         {C::Radio, "RadioButton6", "(LR) based", QRect(8, 46, 120, 22), 7, true, [this] { RadioButton6Click(); }},
         {C::Group, "", "Get Z from:", QRect(920, 498, 132, 78)},
         {C::Radio, "RadioButton7", "Kinetics + E", QRect(8, 20, 120, 22), 8, true, [this] { RadioButton7Click(); }},
         {C::Radio, "RadioButton8", "Elements", QRect(8, 46, 120, 22), 8, false, [this] { RadioButton8Click(); }},
         {C::Label, "", "Electrolye: 55g/dm3 ZnSO4. 7H2O", QRect(456, 540, 300, 20)},
         {C::Label, "", "+ 120g/dm3 H2SO4", QRect(456, 560, 300, 20)},
         {C::Label, "", "Eo = -1.4 V", QRect(456, 584, 100, 20)},
         {C::Label, "", "A = 0.2 cm2", QRect(566, 584, 100, 20)},
         {C::Label, "", "E (V)", QRect(8, 540, 40, 22)},
         {C::Edit, e(27), "", QRect(50, 540, 90, 22)},
         {C::Check, "CheckBox1", "Use Area", QRect(150, 540, 110, 22), 0, true},
         {C::Button, "SimulateZBtn", "Plot Z", QRect(8, 580, 100, 28), 0, false, [this] { SimulateZBtnClick(); }},
         {C::Button, "CopyBitBtn", "Copy", QRect(116, 580, 100, 28), 0, false, [this] { CopyBitBtnClick(); }},
         {C::Button, "BitBtn3", "Close", QRect(224, 580, 100, 28), 0, false, [this] { close(); }}});
    spec.parts = {std::move(t)};
    spec.styles = {{"CircuitLabel", "background-color: yellow;"}};
    spec.scaledImages = {"Image1"};
    spec.circuitCode = "CircuitLabel";
    spec.circuitImage = "Image1";
    // Ten edits: Cdl and Rt plus two for each of the four branches, so the range and the branch
    // count go together.
    for (int i = 36; i <= 45; ++i) spec.circuitEdits.push_back(EditName(i));
    spec.branches = 4;
    for (int i = 28; i <= 35; ++i) spec.yfEdits.push_back(EditName(i));
    spec.roadLabel = "SourceLabel";
    // Edit numbers and model indices coincide for k0, and b follows twelve edits later: b[1] is
    // Edit13 and b[12] is Edit24. Slot 0 of both arrays has no edit.
    for (size_t i = 1; i <= 12; ++i) spec.parameters.push_back({EditName(static_cast<int>(i)), &params.k0[i]});
    for (size_t i = 1; i <= 12; ++i) spec.parameters.push_back({EditName(12 + static_cast<int>(i)), &params.b[i]});
    // The edit labelled "beta" is stored in params.gamma.
    spec.parameters.insert(spec.parameters.end(), {{"Edit25", &params.gamma}, {"Edit26", &params.cdl}});
    spec.rateFile = kinfit::RateConstantKind::ZnWinning;
    return spec;
}

// The clamp keeps the index inside the table: an addition of 0 would give the first title and one
// of 5 the third.
std::string TZnWinForm::CaseTitle() const { return kTitles[std::clamp(addition, 1, 3) - 1]; }

// Everything after the caseLoaded test is the start case. It is repeated at each activation until
// a rate file has been read, because Recompute leaves caseLoaded unset when the read fails.
void TZnWinForm::FormActivate() {
    SourceLabel->setText("Kinetics + E");
    if (caseLoaded) return;
    addition = 1;
    plotStyle = 2;
    E = -1.5;
    sourceElements = false;
    // The potential and the circuit type must both be set before Recompute, which reads the first
    // from this edit and linearises for the second.
    SetValue(Edit[27], E);
    SetCircuitType(false);
    Recompute();
}

// The file's sets count from 0 and the model's additions from 1, so NiSO4 is set 2 but addition 3.
// params keeps its former values when the read fails.
bool TZnWinForm::ReadModelData() {
    kinfit::RateConstantData data;
    if (!ReadRateFile(data, addition - 1)) return false;
    params = ZnWinFromFile(data, addition);
    return true;
}

void TZnWinForm::ShowParameters(double potential) {
    ShowParameterTable();
    SetValue(Edit[27], potential);
    // Cdl is also the first circuit element; copying the text keeps the two edits identical.
    Edit[36]->setText(Edit[26]->text());
}

// All vectors are emptied first and then grow by one value per point, so entry j - 1 of each
// belongs to the same potential. PlotCurves relies on these equal lengths.
void TZnWinForm::ComputePolarizationCurve() {
    curveE.clear();
    for (auto& c : curveI) c.clear();
    for (auto& c : curveTheta) c.clear();
    for (int j = 1; j <= ZnWinCurvePoints; ++j) {
        const double e = ZnWinCurvePotential(j);
        const ZnWinPoint p = ZnWinSteadyState(params, e);
        curveE.push_back(e);
        // The order must match the titles in PlotCurves, where the second is "Cathodic"; that
        // current is stored with its sign reversed, and the plot does not change it again. The
        // coverages below are matched to their titles in the same way.
        const double currents[5] = {p.iZn, -p.iC, p.iH, p.iHO, p.current};
        for (size_t k = 0; k < 5; ++k) curveI[k].push_back(currents[k]);
        const double thetas[4] = {p.thetaZnOH, p.thetaZnH, p.thetaZnPlus, p.thetaZnStar};
        for (size_t k = 0; k < 4; ++k) curveTheta[k].push_back(thetas[k]);
    }
}

// Draws what ComputePolarizationCurve stored last. Potentials and currents are multiplied by 1000
// for the axes, so -1.5 V is drawn at -1500; coverages are drawn as they are.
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

// The result depends on the circuit type as well as on params, which is why a change of type needs
// a new call. On false, kin has not been filled and the coefficients and elements have not been
// shown.
bool TZnWinForm::ComputeKineticSpectrum(double potential, KineticAdmittance& kin) {
    point = ZnWinKinetics(params, potential, Type());
    if (ReportKinetics(point.status, "The kinetics give no equivalent circuit at E = " + ShowValue(potential)))
        return false;
    ShowCoefficients(yfEdits, 4, point.a);
    ShowElements(point.invRt, point.e, point.J, point.u, point.w);
    Edit[36]->setText(Edit[26]->text());
    kin = Admittance(4, point.a, point.invRt, params.cdl);
    return true;
}

// The rate file is read again each time, so parameters typed into the edits do not survive this
// call; KineticsRoad is the path that uses them.
void TZnWinForm::Recompute() {
    if (!ReadModelData()) return;
    ComputePolarizationCurve();
    E = ReadValue(Edit[27]);
    ShowParameters(E);
    PlotCurves(plotStyle);
    KineticAdmittance kin;
    if (ComputeKineticSpectrum(E, kin)) ComputeOwnSpectrum(kin, ZnWinArea, CheckBox1->isChecked());
    // Reached whenever the file was read, even if no spectrum came out.
    caseLoaded = true;
}

// Unlike Recompute this shows the member E instead of reading the edit, and it computes no
// spectrum: the new rate constants reach the impedance at the next computation.
void TZnWinForm::LoadCase() {
    if (!ReadModelData()) return;
    ShowParameters(E);
    ComputePolarizationCurve();
    PlotCurves(plotStyle);
}

// The circuit carries no potential of its own, so the function passed along supplies it, storing
// one clamped value both in E and in the program state.
void TZnWinForm::SendElements() {
    SendCircuitElements([this] {
        E = ClampZnWinPotential(ReadValue(Edit[27]));
        State().Model.Potential = E;
    });
}

bool TZnWinForm::KineticsRoadChosen() const { return !sourceElements; }

// The edits are read first so that the curve and the spectrum use the same typed parameters.
bool TZnWinForm::KineticsRoad() {
    ReadParameters();
    E = ClampZnWinPotential(ReadValue(Edit[27]));
    ComputePolarizationCurve();
    PlotCurves(plotStyle);
    KineticAdmittance kin;
    // PutKineticSpectrum runs only if the first call succeeded, since kin has no usable content
    // otherwise.
    const bool written =
        ComputeKineticSpectrum(E, kin) && PutKineticSpectrum(kin, true, CaseTitle(), E, ZnWinArea, CheckBox1->isChecked());
    // Written back even after a failure, so the edit shows the clamped potential that was tried.
    SetValue(Edit[27], E);
    return written;
}

void TZnWinForm::ElementsRoad() {
    ReadParameters();
    SendElements();
}

// Because of the reverse step in eighth place, these indices are the edits labelled b4, b7 and
// b-7.
std::string TZnWinForm::SpectrumNote() const { return ChemicalStepsNote(params.b[4], params.b[7], params.b[8]); }

// addition must change before LoadCase, which uses it to pick the set of rate constants.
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
    // Taken over before ShowParameters writes the edit, so a newly typed potential is kept in E.
    // It is not clamped here; that happens when a spectrum is requested.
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

// The type changes which elements the same kinetics give, so the spectrum has to be computed
// again. This goes through Recompute and therefore starts from the constants in the file.
void TZnWinForm::RadioButton5Click() {
    SetCircuitType(true);
    Recompute();
}
void TZnWinForm::RadioButton6Click() {
    SetCircuitType(false);
    Recompute();
}

// Only the choice and its label change; the road is followed when a spectrum is next requested.
void TZnWinForm::RadioButton7Click() {
    sourceElements = false;
    SourceLabel->setText("Kinetics + E");
}
void TZnWinForm::RadioButton8Click() {
    sourceElements = true;
    SourceLabel->setText("Elements");
}

}  // namespace pellucor::kinwin
