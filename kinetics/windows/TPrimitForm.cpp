/*
 * Lays out the passivation window and turns its edits into either a kinetic spectrum or circuit
 * elements. The constructor ties the edits to the fields of `params` and to `E`, then loads the
 * defaults. From there the data runs from the edits through `params` and PassivationSteadyState
 * into `point`, which feeds the element, coefficient and coverage displays and the spectrum.
 * `point` is the shared result, so SteadyState has to run before ShowParameters whenever a
 * parameter or E has changed.
 */
#include "kinetics/windows/TPrimitForm.h"

#include <algorithm>

#include "core/ProgramState.h"
#include "dialogs/help/HelpWindows.h"

namespace pellucor::kinwin {

using namespace kinmodels;

namespace {
constexpr const char* kTitle = "Simple Passivation Model";
constexpr const char* kCode = "(CR(CR))";
}  // namespace

TPrimitForm::TPrimitForm(QWidget* owner) : TReactionModelForm(owner, "PrimitForm") {
    using C = ControlRow;
    // Panels: 1 kinetic parameters, 2 element values, 3 YF, 4 plot style.
    std::vector<C> t = {{C::Group, "", "Kinetic parameters", QRect(436, 150, 250, 250)}};
    AddCaptionedEdits(t, 1, {10, 22, 0, 27, 8, false, 50, 60, 110},
                      {{1, "k10"}, {2, "k-10"}, {3, "k20"}, {4, "b1"}, {5, "b-1"}, {6, "b2"}, {7, "[A-]"}, {8, "beta"}});
    t.push_back({C::Group, "", "Element values", QRect(436, 405, 250, 145)});
    // The numbering skips 10 because Edit10 holds E, outside this panel. Cdl in Edit9 is typed by
    // the user, while Rp, Cpass and Rpass are overwritten from `point` by ShowParameters.
    AddCaptionedEdits(t, 2, {10, 22, 0, 28, 4, false, 50, 60, 110}, {{9, "Cdl"}, {11, "Rp"}, {12, "Cpass"}, {13, "Rpass"}});
    t.insert(t.end(), {{C::Label, "Image2", "", QRect(436, 8, 250, 136)},
                       {C::Label, "Label27", kCode, QRect(694, 8, 110, 22)},
                       {C::Label, "Image1", "", QRect(694, 34, 228, 110)},
                       {C::Label, "", "M-A_ad", QRect(694, 150, 60, 22)},
                       {C::Label, "Label29", "", QRect(756, 150, 90, 22)},
                       {C::Group, "", "Electrochemical pars in YF", QRect(8, 415, 420, 135)}});
    AddCaptionedEdits(t, 3, {10, 25, 160, 0, 2, true, 30, 35, 110}, {{14, "A1"}, {15, "D1"}});
    t.push_back({C::Label, "Label13", "Kinetics + E", QRect(10, 60, 200, 22), 3});
    AddRadioGroup(t, "Plot style", QRect(694, 180, 228, 100), {10, 20, 25, 200, 22},
                  {{"RadioButton2", "E - LOG (I)", Recurve(2, false)}, {"RadioButton1", "LOG (I) - E", Recurve(1, false)},
                   {"RadioButton3", "Coverage", Recurve(3, false)}}, 1);
    t.insert(
        t.end(),
        {{C::Label, "", "[A-] = conc. of A[-]", QRect(694, 284, 228, 20)},
         {C::Label, "", "beta = moles/cm2", QRect(694, 304, 228, 20)},
         {C::Button, "InitBitBtn", "Reset", QRect(694, 330, 100, 28), 0, false, [this] { InitBitBtnClick(); }},
         {C::Label, "", "E (V)", QRect(694, 368, 50, 22)},
         {C::Edit, "Edit10", "", QRect(746, 368, 100, 22)},
         {C::Check, "CheckBox1", "Reac. model", QRect(694, 398, 150, 22), 0, true},
         {C::Button, "Calculate", "Plot Z", QRect(694, 428, 100, 28), 0, false, [this] { CalculateClick(); }},
         {C::Button, "CopyBitBtn", "Copy", QRect(806, 428, 100, 28)},
         {C::Button, "CloseBtn", "Close", QRect(694, 466, 100, 28), 0, false, [this] { CloseBtnClick(); }},
         {C::Button, "BitBtn1", "Help", QRect(806, 466, 100, 28), 0, false, [this] { BitBtn1Click(); }}});
    // The parameter table below stores the addresses of these fields, so the alias must refer to
    // the member itself; a local copy would leave the edits tied to a dead object.
    PassivationParams& p = params;
    // The one-branch "(CR(CR))" and its element and coefficient edits.
    Build({.caption = " Simple Passivation Model. Ref: a metal passivated by one adsorbed anion, dissolving on the free "
                      "sites",
           .size = QSize(930, 560),
           .chart = {QRect(8, 8, 420, 400), 1, false},
           .parts = {std::move(t)},
           .styles = Yellow({"Label27", "Label29"}),
           .scaledImages = {"Image1", "Image2"},
           .circuitCode = "Label27",
           .circuitImage = "Image1",
           .circuitEdits = {"Edit9", "Edit11", "Edit12", "Edit13"},
           .branches = 1,
           .crBased = true,
           .yfEdits = {"Edit14", "Edit15"},
           .roadLabel = "Label13",
           .parameters = {{"Edit1", &p.k10}, {"Edit2", &p.km10}, {"Edit3", &p.k20}, {"Edit4", &p.b1}, {"Edit5", &p.bm1},
                          {"Edit6", &p.b2}, {"Edit7", &p.anion}, {"Edit8", &p.beta}, {"Edit9", &p.cdl}, {"Edit10", &E}},
           .pictures = {{"Image2", "PassModel.BMP"}},
           .members = Joined({{{"Label13", Label13}, {"Label27", Label27}, {"Label29", Label29}, {"Image1", Image1},
                               {"Image2", Image2}, {"RadioButton1", RadioButton1}, {"RadioButton2", RadioButton2},
                               {"RadioButton3", RadioButton3}, {"InitBitBtn", InitBitBtn}, {"CheckBox1", CheckBox1},
                               {"Calculate", Calculate}, {"BitBtn1", BitBtn1}}}),
           .life = {.curvePoints = PassivationCurvePoints, .curvePotential = PassivationCurvePotential}});
    // Comes last because it writes to edits and labels that exist only once Build has run.
    FormCreate();
}

void TPrimitForm::FormCreate() {
    // 2 is the number the "E - LOG (I)" radio passes to Recurve.
    plotStyle = 2;
    InitBitBtnClick();
    caseLoaded = true;
}

void TPrimitForm::SetDefaultParameters() {
    // Assigns in place, so the field addresses held by the parameter table stay valid. Cdl is one
    // of these fields and is reset as well.
    params = PassivationParams{};
    E = 0.1;
    SetValue(Edit[10], E);
}

// The potential argument is ignored: everything below the table comes from `point`, so the values
// shown belong to the potential last given to SteadyState.
void TPrimitForm::ShowParameters(double) {
    ShowParameterTable();
    SetValue(Edit[11], point.Rp);
    SetValue(Edit[12], point.Cpass);
    SetValue(Edit[13], point.Rpass);
    SetValue(Edit[14], point.A1);
    SetValue(Edit[15], point.D1);
    Label29->setText(ShowValue(point.theta));
}

void TPrimitForm::SteadyState(double potential) { point = PassivationSteadyState(params, potential); }

// Works on a local point, so sweeping the curve does not disturb `point`, which must stay at E.
// The order of the result matters: current becomes curves[0] and coverage curves[1] in PlotCurves.
std::vector<double> TPrimitForm::CurvePoint(double e) {
    const PassivationPoint p = PassivationSteadyState(params, e);
    return {p.current, p.theta};
}

void TPrimitForm::PlotCurves(int style) {
    PlotPolarization(style, {1, 2, "CURRENT, A/SQCM", "Surface coverage", "POTENTIAL"}, curveE, curves[0], curves[1]);
}

// The edits are read first so that curve and steady state use the same parameters. The status is
// checked before anything is shown, so a failed steady state leaves the earlier elements and
// coverage on display.
bool TPrimitForm::KineticsRoad() {
    ReadParameters();
    ComputePolarizationCurve();
    SteadyState(E);
    if (ReportKinetics(point.status, "The kinetics have no finite steady state at E = " + ShowValue(E))) return false;
    ShowParameters(E);
    // Only slots 1 and 5 are filled for the single adsorbed species; the braces set the others to
    // zero. As an example of the conductance below, Rp = 50 and A1/D1 = -0.03 give 0.02 + 0.03 =
    // 0.05, so Rt = 20.
    TransferCoefficients a{};
    a[1] = point.A1;
    a[5] = point.D1;
    // G = 1/Rp - A1/D1, which is 1/Rt; area 1: Z as computed, PerAreaUnits cleared.
    return PutKineticSpectrum({1, a, 1 / point.Rp - point.A1 / point.D1, params.cdl}, true, kTitle, E, 1.0, false);
}

void TPrimitForm::ElementsRoad() {
    ReadParameters();
    // The potential is taken from the edit and clamped to the model's range before it enters the
    // shared state, so an out-of-range entry is stored as the nearest limit.
    SendCircuitElements(
        [this] { State().Model.Potential = std::clamp(ReadValue(Edit[10]), PassivationEMin, PassivationEMax); });
}

// The steady state must follow the defaults and precede the display, otherwise the new parameters
// would appear beside elements of the old ones.
void TPrimitForm::InitBitBtnClick() {
    SetDefaultParameters();
    SteadyState(E);
    ShowParameters(E);
    ComputePolarizationCurve();
}

void TPrimitForm::CloseBtnClick() {
    // The window's E is held to its range; the shared potential belongs to
    // the spectrum the main window shows and stays as it is.
    E = std::clamp(ReadValue(Edit[10]), PassivationEMin, PassivationEMax);
    // Writes the clamped value back so that the edit and `E` agree if the window is shown again.
    SetValue(Edit[10], E);
    close();
}

void TPrimitForm::BitBtn1Click() { ShowHelp<dialogs::TInstPassvnForm>(); }

}  // namespace pellucor::kinwin
