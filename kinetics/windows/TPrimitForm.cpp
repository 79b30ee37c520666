#include "kinetics/windows/TPrimitForm.h"

#include <algorithm>

#include "core/ProgramState.h"
#include "dialogs/help/HelpWindows.h"
#include "platform/qt/ModalDialogs.h"

namespace pellucor::kinwin {

using namespace kinmodels;

namespace {
constexpr const char* kTitle = "Simple Passivation Model";
constexpr const char* kCode = "(CR(CR))";
}  // namespace

TPrimitForm::TPrimitForm(QWidget* owner) : TReactionModelForm(owner, "PrimitForm") {
    ModelWindowSpec spec{" Simple Passivation Model. Ref: a metal passivated by one adsorbed anion, dissolving on "
                         "the free sites",
                         QSize(930, 560),
                         {QRect(8, 8, 420, 400), 1, false},
                         {}};

    using C = ControlRow;
    // Panels: 1 kinetic parameters, 2 element values, 3 YF, 4 plot style.
    std::vector<C> t = {{C::Group, "", "Kinetic parameters", QRect(436, 150, 250, 250)}};
    const char* kinNames[] = {"k10", "k-10", "k20", "b1", "b-1", "b2", "[A-]", "beta"};
    for (int i = 1; i <= 8; ++i)
        t.insert(t.end(), {{C::Label, "", kinNames[i - 1], QRect(10, 22 + (i - 1) * 27, 50, 22), 1},
                           {C::Edit, EditName(i), "", QRect(70, 22 + (i - 1) * 27, 110, 22), 1}});
    t.push_back({C::Group, "", "Element values", QRect(436, 405, 250, 145)});
    const std::pair<int, const char*> els[] = {{9, "Cdl"}, {11, "Rp"}, {12, "Cpass"}, {13, "Rpass"}};
    for (int r = 0; r < 4; ++r)
        t.insert(t.end(), {{C::Label, "", els[r].second, QRect(10, 22 + r * 28, 50, 22), 2},
                           {C::Edit, EditName(els[r].first), "", QRect(70, 22 + r * 28, 110, 22), 2}});
    t.insert(
        t.end(),
        {{C::Label, "Image2", "", QRect(436, 8, 250, 136)},
         {C::Label, "Label27", kCode, QRect(694, 8, 110, 22)},
         {C::Label, "Image1", "", QRect(694, 34, 228, 110)},
         {C::Label, "", "M-A_ad", QRect(694, 150, 60, 22)},
         {C::Label, "Label29", "", QRect(756, 150, 90, 22)},
         {C::Group, "", "Electrochemical pars in YF", QRect(8, 415, 420, 135)},
         {C::Label, "", "A1", QRect(10, 25, 30, 22), 3},
         {C::Edit, "Edit14", "", QRect(45, 25, 110, 22), 3},
         {C::Label, "", "D1", QRect(170, 25, 30, 22), 3},
         {C::Edit, "Edit15", "", QRect(205, 25, 110, 22), 3},
         {C::Label, "Label13", "Kinetics + E", QRect(10, 60, 200, 22), 3},
         {C::Group, "", "Plot style", QRect(694, 180, 228, 100)},
         {C::Radio, "RadioButton2", "E - LOG (I)", QRect(10, 20, 200, 22), 4, false, Recurve(2, false)},
         {C::Radio, "RadioButton1", "LOG (I) - E", QRect(10, 45, 200, 22), 4, true, Recurve(1, false)},
         {C::Radio, "RadioButton3", "Coverage", QRect(10, 70, 200, 22), 4, false, Recurve(3, false)},
         {C::Label, "", "[A-] = conc. of A[-]", QRect(694, 284, 228, 20)},
         {C::Label, "", "beta = moles/cm2", QRect(694, 304, 228, 20)},
         {C::Button, "InitBitBtn", "Reset", QRect(694, 330, 100, 28), 0, false, [this] { InitBitBtnClick(); }},
         {C::Label, "", "E (V)", QRect(694, 368, 50, 22)},
         {C::Edit, "Edit10", "", QRect(746, 368, 100, 22)},
         {C::Check, "CheckBox1", "Reac. model", QRect(694, 398, 150, 22), 0, true},
         {C::Button, "Calculate", "Plot Z", QRect(694, 428, 100, 28), 0, false, [this] { CalculateClick(); }},
         {C::Button, "CopyBitBtn", "Copy", QRect(806, 428, 100, 28), 0, false, [this] { CopyBitBtnClick(); }},
         {C::Button, "CloseBtn", "Close", QRect(694, 466, 100, 28), 0, false, [this] { CloseBtnClick(); }},
         {C::Button, "BitBtn1", "Help", QRect(806, 466, 100, 28), 0, false, [this] { BitBtn1Click(); }}});
    spec.parts = {std::move(t)};
    spec.styles = {{"Label27", "background-color: yellow;"}, {"Label29", "background-color: yellow;"}};
    spec.scaledImages = {"Image1", "Image2"};

    // The one-branch "(CR(CR))" and its element and coefficient edits.
    spec.circuitCode = "Label27";
    spec.circuitImage = "Image1";
    spec.circuitEdits = {"Edit9", "Edit11", "Edit12", "Edit13"};
    spec.branches = 1;
    spec.crBased = true;
    spec.yfEdits = {"Edit14", "Edit15"};
    spec.roadLabel = "Label13";
    PassivationParams& p = params;
    spec.parameters = {{"Edit1", &p.k10}, {"Edit2", &p.km10}, {"Edit3", &p.k20},    {"Edit4", &p.b1},
                       {"Edit5", &p.bm1}, {"Edit6", &p.b2},   {"Edit7", &p.anion}, {"Edit8", &p.beta},
                       {"Edit9", &p.cdl}, {"Edit10", &E}};
    spec.pictures = {{"Image2", "PassModel.BMP"}};
    spec.members = Joined({Numbered("Edit", Edit),
                           {{"Label13", Label13}, {"Label27", Label27}, {"Label29", Label29}, {"Image1", Image1},
                            {"Image2", Image2}, {"RadioButton1", RadioButton1}, {"RadioButton2", RadioButton2},
                            {"RadioButton3", RadioButton3}, {"InitBitBtn", InitBitBtn}, {"CheckBox1", CheckBox1},
                            {"Calculate", Calculate}, {"CloseBtn", CloseBtn}, {"CopyBitBtn", CopyBitBtn},
                            {"BitBtn1", BitBtn1}}});
    spec.curvePoints = PassivationCurvePoints;
    spec.curvePotential = PassivationCurvePotential;
    Build(spec);
    FormCreate();
}

void TPrimitForm::FormCreate() {
    plotStyle = 2;
    InitBitBtnClick();
    caseLoaded = true;
}

void TPrimitForm::SetDefaultParameters() {
    params = PassivationParams{};
    E = 0.1;
    SetValue(Edit[10], E);
}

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

std::vector<double> TPrimitForm::CurvePoint(double e) {
    const PassivationPoint p = PassivationSteadyState(params, e);
    return {p.current, p.theta};
}

void TPrimitForm::PlotCurves(int style) {
    PlotPolarization(style, {1, 2, "CURRENT, A/SQCM", "Surface coverage", "POTENTIAL"}, curveE, curves[0], curves[1]);
}

bool TPrimitForm::KineticsRoad() {
    ReadParameters();
    ComputePolarizationCurve();
    SteadyState(E);
    if (ReportKinetics(point.status, "The kinetics have no finite steady state at E = " + ShowValue(E))) return false;
    ShowParameters(E);
    TransferCoefficients a{};
    a[1] = point.A1;
    a[5] = point.D1;
    // G = 1/Rp - A1/D1, which is 1/Rt; area 1: Z as computed, PerAreaUnits cleared.
    return PutKineticSpectrum(Admittance(1, a, 1 / point.Rp - point.A1 / point.D1, params.cdl), true, kTitle, E, 1.0,
                              false);
}

void TPrimitForm::ElementsRoad() {
    ReadParameters();
    SendCircuitElements(
        [this] { State().Model.Potential = std::clamp(ReadValue(Edit[10]), PassivationEMin, PassivationEMax); });
}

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
    SetValue(Edit[10], E);
    close();
}

void TPrimitForm::BitBtn1Click() {
    dialogs::TInstPassvnForm help(this);
    platform::qt::RunModal(help);
}

}  // namespace pellucor::kinwin
