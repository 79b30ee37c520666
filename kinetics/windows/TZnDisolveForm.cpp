/*
 * Runs the zinc dissolution window: it reads the rate constants of the condition chosen by radio
 * button, finds the potential for a typed current density and computes the impedance spectrum
 * there. Two sets of numbers live side by side: `data` holds the constants from the file and
 * yields the stored curves of the conditions, while `params` holds the chosen condition's
 * constants as edited and yields coverages and spectrum. The curves must exist before a current
 * density can be turned into E, which fixes the order of steps in FormActivate. Changing the
 * condition reloads `params` and only selects another stored curve.
 */
#include "kinetics/windows/TZnDisolveForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "dialogs/help/HelpWindow.h"
#include "platform/Services.h"
#include "platform/qt/ModalDialogs.h"

namespace pellucor::kinwin {

using namespace kinmodels;

// The window's help: how to use it, shown modally and freed.
class TInstZnDisForm : public dialogs::HelpWindow {
public:
    explicit TInstZnDisForm(QWidget* owner) : HelpWindow(owner, Spec()) {}
    // The function-local static is built on the first call and reused, so the returned reference
    // stays valid for later windows.
    static const dialogs::HelpWindowSpec& Spec() {
        static const dialogs::HelpWindowSpec s{
            "InstZnDisForm", " Reaction Model : Zinc dissolution in sulfate medium ", 400, 330, false, true,
            {"Reaction Model", "1.  Zinc is dissolved in three paths.",
             "2.  Adsorbed intermediates, Zn(I)_ad, Zn(II)_ad, .ZnOH_ad.", "What to do?",
             "Enter a current density,  0.35, 0.55, or 1.6 ma/cm2.", "Examine the effects of exposure time on the",
             "surface coverages,  relative current contributions, and Z.",
             "After selecting a condition, Click [Plot Z].", "Edit the values of the kinetic parameters.  Click [Plot Z].",
             "Reference.  Zinc dissolution through three adsorbed intermediates; rate constants of four surface "
             "conditions."}};
        return s;
    }
};

namespace {
// Indexed by Condition(), 0 to 3. Each text ends in "I = " because the spectrum title appends the
// typed current density and its unit.
const char* const kConditionPrefix[4] = {"C1, initial,  I = ", "C2, 1 hr,  I = ", "C3, extended,  I = ",
                                         "C4, prelim,  I = "};
}

TZnDisolveForm::TZnDisolveForm(QWidget* owner) : TReactionModelForm(owner, "ZnDisolveForm") {
    // Build creates the controls that the Bind calls below look up by name, so it has to come
    // first.
    Build(Spec());
    Bind(Label5, "Label5");
    Bind(Label2, "Label2");
    Bind(Label3, "Label3");
    BindEdits(Edit);
    // The index equals the number in the control's name; slot 0 stays null and must not be
    // dereferenced.
    for (int r = 1; r <= 9; ++r) Bind(RadioButton[static_cast<size_t>(r)], "RadioButton" + std::to_string(r));
    Bind(CheckBox1, "CheckBox1");
    Bind(CheckBox2, "CheckBox2");
    for (auto [button, name] : {std::pair{&SimulateZBtn, "SimulateZBtn"}, {&CopyBitBtn, "CopyBitBtn"},
                                {&CloseBtn, "CloseBtn"}, {&HelpBitBtn, "HelpBitBtn"}})
        Bind(*button, name);
    Edit[9]->setText("0");
    // Qt emits textEdited for typing but not for setText, so values written by the program do not
    // start a new search for E.
    connect(Edit[9], &QLineEdit::textEdited, this, [this] { Edit9Change(); });
}

ModelWindowSpec TZnDisolveForm::Spec() {
    ModelWindowSpec spec{" Zinc Dissolution, Ref: dissolution of zinc in sulfate medium through Zn(I)_ad, Zn(II)_ad "
                         "and ZnOH_ad",
                         QSize(1010, 620),
                         {QRect(8, 8, 400, 420), 3, true, {}, {"Electrode Polarization Curve "}, "Potential (V)",
                          "Current density (mA/cm2)"},
                         {}};
    using C = ControlRow;
    // The panel number that ends a row counts the groups of its own table, so everything marked 1
    // here sits in "Kinetic parameters"; the second table starts again at 1.
    std::vector<C> t = {{C::Group, "", "Kinetic parameters", QRect(416, 8, 300, 602)},
                        {C::Label, "", "Eo = -1.50 V", QRect(10, 20, 120, 20), 1},
                        {C::Label, "", "A = 0.20 cm2", QRect(150, 20, 120, 20), 1},
                        {C::Label, "", "moles/cm2-s", QRect(50, 44, 100, 20), 1},
                        {C::Label, "", "1/ V", QRect(200, 44, 60, 20), 1}};
    const char* names[8] = {"1", "-1", "2", "3", "4", "5", "6", "O2"};
    const RateColumns columns{10, 36, 48, 100, 160, 36, 198, 80, 160};
    std::vector<QString> aCaptions, bCaptions;
    for (const char* n : names) {
        // The suffix names the reaction step, giving captions such as "a-1" and "bO2". The order
        // of `names` must match kAEdit, kBEdit and the arrays in `params`, since all are matched
        // by position.
        aCaptions.push_back(QString("a") + n);
        bCaptions.push_back(QString("b") + n);
    }
    AddRateRows(t, 1, columns, 68, 30, aCaptions, {std::begin(kAEdit), std::end(kAEdit)}, bCaptions,
                {std::begin(kBEdit), std::end(kBEdit)});
    AddBetaCdlRows(t, 1, columns, 314, 30, 12, 13);
    t.insert(t.end(), {{C::Label, "", "Zn++_ad", QRect(10, 384, 80, 22), 1},
                       {C::Label, "Label2", "", QRect(100, 384, 100, 22), 1},
                       {C::Label, "", "ZnOH_ad", QRect(10, 412, 80, 22), 1},
                       {C::Label, "Label3", "", QRect(100, 412, 100, 22), 1}});

    // Panels: 1 plot style, 2 circuit type, 3 condition.
    const auto style = [this](int st) {
        // Radios 5, 6 and 7 map to plot styles 1, 2 and 3: "Coverages" is radio 6, so 6 - 4 = 2.
        // `st` is captured by value because the handler runs long after this function has
        // returned.
        return [this, st] {
            plotStyle = st - 4;
            PlotCurves(plotStyle);
        };
    };
    // One handler serves all four condition radios, because LoadCase asks Condition() which of
    // them is checked.
    const auto load = [this] { LoadCase(); };
    std::vector<C> t2 = {{C::Group, "", "Plot style", QRect(724, 294, 135, 92)},
                   NumberedRadio(5, "I - E", 8, 20, 1, true, style(5)),
                   NumberedRadio(6, "Coverages", 8, 44, 1, false, style(6)),
                   NumberedRadio(7, "Partials", 8, 68, 1, false, style(7)),
                   {C::Group, "", "Circuit type", QRect(867, 294, 135, 70)},
                   NumberedRadio(9, "(LR) based", 8, 20, 2, true, [this] { SetCircuitType(false); }),
                   NumberedRadio(8, "(CR) based", 8, 44, 2, false, [this] { SetCircuitType(true); }),
                   {C::Group, "", "Condition", QRect(724, 392, 135, 118)},
                   NumberedRadio(1, "C1, initial", 8, 20, 3, true, load),
                   NumberedRadio(2, "C2, 1 hr", 8, 44, 3, false, load),
                   NumberedRadio(3, "C3, extended", 8, 68, 3, false, load),
                   NumberedRadio(4, "C4, prelim.", 8, 92, 3, false, load),
                   {C::Label, "", "E (V)", QRect(867, 372, 52, 22)},
                   {C::Edit, "Edit14", "", QRect(922, 372, 80, 22)},
                   {C::Label, "", "ma/cm2", QRect(867, 400, 52, 22)},
                   {C::Edit, "Edit9", "", QRect(922, 400, 80, 22)},
                   {C::Label, "", "0.35, 0.55 or 1.6", QRect(867, 424, 135, 18)},
                   {C::Check, "CheckBox1", "Use Area", QRect(867, 446, 135, 20), 0, true},
                   {C::Check, "CheckBox2", "Reac. model", QRect(867, 470, 135, 20), 0, true},
                   {C::Button, "SimulateZBtn", "Plot Z", QRect(724, 520, 135, 28), 0, false, [this] { SimulateZBtnClick(); }},
                   {C::Button, "CopyBitBtn", "Copy", QRect(867, 520, 135, 28), 0, false, [this] { CopyBitBtnClick(); }},
                   {C::Button, "CloseBtn", "Close", QRect(867, 556, 135, 28), 0, false, [this] { close(); }},
                   {C::Button, "HelpBitBtn", "Help", QRect(724, 556, 135, 28), 0, false, [this] {
                        TInstZnDisForm help(this);
                        platform::qt::RunModal(help);
                    }}};
    spec.parts = {YFPanelSpec{QRect(8, 435, 400, 175), {"A3", "B3", "G3", "D3", "T3", "V3"},
                              {"Edit22", "Edit23", "Edit24", "Edit25", "Edit26", "Edit27"}, "D3 > 0,  T3 > 0",
                              "Label5"},
                  std::move(t),
                  CircuitPanelSpec{QRect(724, 8, 278, 280), 3,
                                   {"Edit34", "Edit21", "Edit28", "Edit29", "Edit30", "Edit31", "Edit32", "Edit33"},
                                   {"Label23", "Label24", "Label26", "Label28"},
                                   "Label31"},
                  std::move(t2)};
    spec.styles = {{"Label2", "background-color: yellow;"}, {"Label3", "background-color: yellow;"}};
    // Ties each step's two edits to its slots in `params`. The table keeps addresses, so `params`
    // may be assigned as a whole but its arrays must stay where they are.
    for (int i = 0; i < ZnSteps; ++i) {
        spec.parameters.push_back({EditName(kAEdit[i]), &params.a[static_cast<size_t>(i)]});
        spec.parameters.push_back({EditName(kBEdit[i]), &params.b[static_cast<size_t>(i)]});
    }
    spec.parameters.insert(spec.parameters.end(),
                           {{"Edit12", &params.beta}, {"Edit13", &params.cdl}, {"Edit14", &E, false}});
    spec.rateFile = kinfit::RateConstantKind::ZnDissolution;
    return spec;
}

// Turns radios 1 to 4 into the zero-based index used for the file data, the curves and the title
// prefixes; RadioButton3 gives 2. With none checked it falls back to the first condition.
int TZnDisolveForm::Condition() const {
    for (int c = 1; c <= 4; ++c)
        if (RadioButton[c]->isChecked()) return c - 1;
    return 0;
}

// The road label and circuit type are refreshed at each activation, the rest runs until it has
// succeeded once. If the file cannot be read, caseLoaded stays false and the next activation tries
// again.
void TZnDisolveForm::FormActivate() {
    Label5->setText("Kinetics + E");
    ShowCircuitType(circuit, crBased);
    if (caseLoaded) return;
    if (!ReadModelData()) return;
    // Coverages are left out here because they need E, and E is looked up on curves that are
    // computed in the next step.
    ShowParameters(false);
    ComputeConditionCurves();
    plotStyle = 1;
    PlotCurves(1);
    // The first spectrum is taken at ZnEo. ShowParameters(true) afterwards replaces E with the
    // potential of the typed current density, so swapping these steps would move the spectrum to
    // another potential.
    E = ZnEo;
    ComputeKineticSpectrum(true);
    ShowParameters(true);
    caseLoaded = true;
}

// `dataRead` and `params` change only after a successful read, so a failure leaves the parameters
// in use. Success overwrites edits made to them with the file's values for the condition.
bool TZnDisolveForm::ReadModelData() {
    if (!ReadRateFile(data, Condition())) return false;
    dataRead = true;
    params = ZnConditionParams(data, Condition());
    return true;
}

void TZnDisolveForm::ShowParameters(bool withCoverages) {
    ShowParameterTable();
    // Edit34 in the circuit panel repeats Cdl from Edit13, so it is copied after the table has
    // filled that edit.
    Edit[34]->setText(Edit[13]->text());
    if (!withCoverages) return;
    // Overwrites both E and its edit with the potential belonging to the typed current density;
    // the coverages below are then those of `params` at this potential.
    E = PotentialFromCurrentDensity();
    const ZnPoint z = ZnSteadyState(params, E);
    Label2->setText(ShowValue(z.thetaZnII));
    Label3->setText(ShowValue(z.thetaZnOH));
}

// Uses the constants in `data`, not the edited `params`, so the curves remain those of the file
// while the user changes parameters. All conditions are computed in one go, which lets a change of
// condition redraw without a new calculation.
void TZnDisolveForm::ComputeConditionCurves() {
    for (int c = 0; c < ZnConditionCount; ++c) {
        const ZnParams p = ZnConditionParams(data, c);
        // Emptied first because the loop below appends; a second call would otherwise double each
        // row.
        for (auto* v : {&curveE[c], &curveI[c], &curveZnII[c], &curveZnOH[c], &curveP1[c], &curveP2[c], &curveP3[c]})
            v->clear();
        // Potentials are numbered from 1. The seven rows grow together, so one index refers to the
        // same potential in all of them.
        for (int i = 1; i <= ZnCurvePoints; ++i) {
            const double e = ZnCurvePotential(i);
            const ZnPoint z = ZnSteadyState(p, e);
            curveE[c].push_back(e);
            curveI[c].push_back(z.current);
            curveZnII[c].push_back(z.thetaZnII);
            curveZnOH[c].push_back(z.thetaZnOH);
            curveP1[c].push_back(z.percent[0]);
            curveP2[c].push_back(z.percent[1]);
            curveP3[c].push_back(z.percent[2]);
        }
    }
}

void TZnDisolveForm::PlotCurves(int style) {
    const int c = Condition();
    const std::string line2 = "Condition C" + std::to_string(c + 1);
    std::vector<double> mA;
    // The curves are stored in A/cm2 and drawn in mA/cm2: 0.00055 becomes 0.55. Styles 2 and 3 use
    // this row as their horizontal axis.
    for (double i : curveI[c]) mA.push_back(1000 * i);
    if (style == 1) {
        StartCurves({"Current Density", line2});
        SetAxis(Chart1->BottomAxis, false, "POTENTIAL (V)");
        SetAxis(Chart1->LeftAxis, false, "CURRENT DENSITY (MA/SQCM)");
        AddCurve(1, "cd", curveE[c], mA);
    } else if (style == 2) {
        StartCurves({"Surface coverages", line2});
        SetAxis(Chart1->BottomAxis, false, "CURRENT DENSITY (MA/SQCM)");
        SetAxis(Chart1->LeftAxis, false, "COVERAGE");
        AddCurve(1, "Zn++_ad", mA, curveZnII[c]);
        AddCurve(2, "Zn(OH)_ad", mA, curveZnOH[c]);
    } else {
        StartCurves({"Partial current densities", line2});
        SetAxis(Chart1->BottomAxis, false, "CURRENT DENSITY (MA/SQCM)");
        SetAxis(Chart1->LeftAxis, false, "PARTIAL CURRENT (PERCENT)");
        AddCurve(1, "Zn+_ad", mA, curveP1[c]);
        AddCurve(2, "Zn++_ad", mA, curveP2[c]);
        AddCurve(3, "Zn(OH)_ad", mA, curveP3[c]);
    }
}

// Searches the stored curve of the chosen condition, so that curve must have been computed. The
// typed value is in mA/cm2 and is scaled to the curve's A/cm2: 0.55 becomes 0.00055. The result is
// also written to the E edit.
double TZnDisolveForm::PotentialFromCurrentDensity() {
    const int c = Condition();
    const double e = ZnPotentialFromCurrent(curveE[c], curveI[c], ReadValue(Edit[9]) * 0.001);
    SetValue(Edit[14], e);
    return e;
}

void TZnDisolveForm::Edit9Change() {
    // Typing is ignored until a file has been read, as there is no curve to search before that.
    if (!dataRead) return;
    E = PotentialFromCurrentDensity();
}

// Stops at a failed read, leaving parameters and plot as they were. ShowParameters(true) looks up
// E again because the same current density lies at a different potential on another condition's
// curve.
void TZnDisolveForm::LoadCase() {
    if (!ReadModelData()) return;
    ShowParameters(true);
    PlotCurves(plotStyle);
}

// With `ownRowsOnly` set, as at the first showing, no message appears and the inverted flag goes
// to PutKineticSpectrum; Plot Z clears it. Returns false without touching the displayed
// coefficients or elements when the steady state is unusable.
bool TZnDisolveForm::ComputeKineticSpectrum(bool ownRowsOnly) {
    point = ZnKinetics(params, E, CircuitTypeFromFlag(crBased));
    if (!CoefficientsUsable(point.status)) {
        if (!ownRowsOnly) ReportKinetics(point.status, "The kinetics have no finite steady state at E = " + ShowValue(E));
        return false;
    }
    ShowCoefficients(yfEdits, 3, point.a);
    ShowElements(point.invRt, point.e, point.J, point.u, point.w);
    // A milder case than the one above: the coefficients are usable but do not convert to circuit
    // branches. The spectrum can still be computed because it is built from `point.a`,
    // `point.invRt` and Cdl, not from the branch elements.
    if (!ownRowsOnly && point.status != KineticStatus::Ok)
        ReportKinetics(point.status, "The relaxations cannot be drawn as branches; the spectrum is computed all the same");
    return PutKineticSpectrum(Admittance(3, point.a, point.invRt, params.cdl), !ownRowsOnly,
                              kConditionPrefix[Condition()] + ShowValue(ReadValue(Edit[9])).toStdString() + " ma per sqcm",
                              E, ZnArea, CheckBox1->isChecked());
}

bool TZnDisolveForm::KineticsRoadChosen() const { return CheckBox2->isChecked(); }

bool TZnDisolveForm::KineticsRoad() {
    // Without its file the window has no curves to find E on: say which file.
    if (!dataRead && !ReadModelData()) return false;
    // Brings the edited constants into `params` before the calculation. It must follow the file
    // read above, which would otherwise overwrite them.
    ReadParameters();
    return ComputeKineticSpectrum(false);
}

// This road neither reads the kinetic parameters nor computes a steady state, so it works without
// the rate file.
void TZnDisolveForm::ElementsRoad() { SendCircuitElements(); }

}  // namespace pellucor::kinwin
