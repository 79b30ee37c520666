/*
 * Builds the iron dissolution window and supplies the model numbers that its base form plots and
 * sends on. The constructor describes the controls, the edits bound to the parameters and the
 * curve settings in one Build() call, so most of the control flow runs in the base form.
 * CurvePoint() gives the steady state at one potential for the curves and Linearise() gives the
 * kinetics at E for the spectrum. Both work from the same params, which TakeRates() fills for the
 * chosen pH. ElementsRoad() sends the element values instead.
 */
#include "kinetics/windows/TIronModelForm.h"

#include <algorithm>

#include "core/ProgramState.h"

namespace pellucor::kinwin {

using namespace kinmodels;

TIronModelForm::TIronModelForm(QWidget* owner) : TReactionModelForm(owner, "IronModelForm") {
    using C = ControlRow;
    // Pairs edit names with the addresses of this form's own fields, so params and E have to stay
    // in place for as long as the window lives.
    Parameters p;
    std::vector<C> t;
    AddGroup(t, "Kinetic parameters", QRect(416, 8, 330, 642),
             {{"Eo = 0 V", {10, 20, 100, 20}}, {"A = 1.44e-4 cm2", {150, 20, 150, 20}}, {"mole/cm2-s", {50, 42, 100, 20}},
              {"1/ V", {220, 42, 60, 20}}});
    const RateColumns columns{10, 40, 52, 100, 170, 36, 210, 80, 170};
    // Ten steps fill Edit1 to Edit10 with k0 and Edit11 to Edit20 with b. Both arrays start at
    // index 1, so the third row, labelled "3", is Edit3 with k0[3] and Edit13 with b[3].
    AddRateRows(t, p, 1, {columns, 64, 30, "k0", "b", {"1", "2", "3", "-3", "4", "5", "-5", "6", "7", "-7"},
                          Range(1, 10), Range(11, 20), &params.k0[1], &params.b[1]});
    AddBetaCdlRows(t, p, 1, columns, 370, 30, 21, &params.beta, 22, &params.cdl);
    AddValueRows(t, 1, {10, 440, 28, 90, 110, 100},
                 {{"I (ma/cm2)", "Label1"}, {"Fe(I)", "Label2"}, {"Fe*(I)", "Label3"}, {"Fe*(II)", "Label4"},
                  {"Fe(II)", "Label5"}});
    p.push_back({"Edit23", &E, false});

    // Panels: 1 pH, 2 plot style, 3 circuit type, 4 road.
    const auto type = [this](bool cr) {
        return [this, cr] {
            SetCircuitType(cr);
            // The elements of the new type, into the window's own rows.
            ReadParameters();
            ComputeKineticSpectrum(false);
        };
    };
    // A new pH switches the road back to the kinetics. The label is written here too, because
    // setChecked() does not emit Qt's clicked(). E is taken from its edit before LoadCase() runs.
    const auto pH = [this] {
        RadioButton[11]->setChecked(true);
        Label6->setText("Kinetics + E");
        E = ReadValue(Edit[23]);
        LoadCase();
    };
    // The panel numbers follow the order of the Group rows, so a group put in between shifts the
    // numbers behind it.
    std::vector<C> r = {{C::Group, "", "pH", QRect(754, 324, 145, 92)}};
    // Fills two columns of three. For h = 4 the column is 1 and the row is 1, which puts the
    // button at x = 73, y = 44. pH 3 starts checked.
    for (int h = 0; h <= 5; ++h)
        r.push_back({C::Radio, "RadioButton" + std::to_string(h + 1), QString::number(h),
                     QRect(8 + (h / 3) * 65, 20 + (h % 3) * 24, 120, 20), 1, h == 3, pH});
    const RadioColumn radios{8, 20, 24, 120, 20};
    AddRadioGroup(r, "Plot style", QRect(907, 324, 145, 70), radios,
                  {{"RadioButton7", "LOG(I) - E", Recurve(2, true)}, {"RadioButton8", "Coverages", Recurve(1, true)}});
    AddRadioGroup(r, "Circuit type", QRect(754, 422, 145, 70), radios,
                  {{"RadioButton10", "(LR) based", type(false)}, {"RadioButton9", "(CR) based", type(true)}});
    AddRadioGroup(r, "Get Z from:", QRect(907, 400, 145, 70), radios,
                  {{"RadioButton11", "Kinetics + E", [this] { Label6->setText("Kinetics + E"); }},
                   {"RadioButton12", "Elements", [this] { Label6->setText("Elements"); }}});
    r.insert(r.end(),
             {{C::Label, "", "E (V)", QRect(907, 478, 50, 22)},
              {C::Edit, "Edit23", "", QRect(960, 478, 92, 22)},
              {C::Check, "CheckBox1", "Use Area", QRect(754, 500, 135, 20), 0, true},
              {C::Button, "SimulateZBtn", "Plot Z", QRect(754, 530, 145, 28)},
              {C::Button, "CopyBitBtn", "Copy", QRect(907, 530, 145, 28)},
              {C::Button, "CloseBtn", "Close", QRect(907, 566, 145, 28)}});
    // The road radios set the road label themselves.
    Build({.caption = " Iron Dissolution, Ref: iron in acidic sulfate through Fe(I), Fe*(I), Fe*(II) and Fe(II) "
                      "adsorbates",
           .size = QSize(1060, 660),
           .chart = {QRect(8, 8, 400, 400), 4, true},
           .parts = {YFPanelSpec{QRect(8, 415, 400, 235), {"A4", "B4", "G4", "H4", "D4", "T4", "V4", "U4"},
                                 {"Edit24", "Edit25", "Edit26", "Edit27", "Edit28", "Edit29", "Edit30", "Edit31"}, "",
                                 "Label6", false},
                     std::move(t),
                     CircuitPanelSpec{QRect(754, 8, 298, 310), 4,
                                      {"Edit32", "Edit33", "Edit34", "Edit35", "Edit36", "Edit37", "Edit38", "Edit39",
                                       "Edit40", "Edit41"},
                                      {"Label7", "Label8", "Label9", "Label10", "Label11"}},
                     std::move(r)},
           .styles = Yellow({"Label1", "Label2", "Label3", "Label4", "Label5"}),
           .parameters = std::move(p),
           .rateFile = kinfit::RateConstantKind::FeInAcid,
           .members = Joined({Numbered("RadioButton", RadioButton), Numbered("Label", Coverage, 2), {{"Label1", Label1},
                               {"Label6", Label6}, {"CheckBox1", CheckBox1}}}),
           .life = {.eEdit = "Edit23", .cdlEdit = "Edit22",
                    .parameterLabels = {{"Label1", 0}, {"Label2", 1}, {"Label3", 2}, {"Label4", 3}, {"Label5", 4}},
                    .curvePoints = IronCurvePoints, .curvePotential = IronCurvePotential, .area = IronArea,
                    .areaCheck = "CheckBox1", .roadShowsParameters = true}});
    StartCase();
}

// Sets only the potential and the plot style and draws nothing. Style 2 matches the "LOG(I) - E"
// radio.
void TIronModelForm::StartCase() {
    E = -0.9;
    plotStyle = 2;
}

int TIronModelForm::PH() const {
    // Button p stands for pH p - 1, so RadioButton4 gives 3. With no button checked the answer is
    // also 3, the value checked at the start.
    for (int p = 1; p <= 6; ++p)
        if (RadioButton[p]->isChecked()) return p - 1;
    return 3;
}

// The order is fixed by PlotCurves(), which reads the currents from curves[0] to curves[3] and the
// coverages from curves[4] to curves[7].
std::vector<double> TIronModelForm::CurvePoint(double e) {
    const IronPoint p = IronSteadyState(params, e);
    return {p.i1, p.i2, p.i3, p.current, p.theta[1], p.theta[2], p.theta[3], p.theta[4]};
}

void TIronModelForm::PlotCurves(int style) {
    if (style == 1)
        PlotStyle({"Fe in acidic sulfate", "Surface Coverage"}, {false, "POTENTIAL (V)"}, {true, "COVERAGE"},
                  {{"Fe(I)", curveE, curves[4]}, {"Fe*(I)", curveE, curves[5]}, {"Fe*(II)", curveE, curves[6]},
                   {"Fe(II)", curveE, curves[7]}});
    else
        PlotStyle({"Fe in acidic solution", "Current density"}, {false, "POTENTIAL (V)"},
                  {true, "CURRENT DENSITY (A/SQCM)"},
                  {{"Fe(I)", curveE, curves[0]}, {"Fe*(I)", curveE, curves[1]}, {"Fe**(II)", curveE, curves[2]},
                   {"Net", curveE, curves[3]}});
}

// Rs in ohm on the electrode: Rs A in ohm cm2.
KineticsAtE TIronModelForm::Linearise(double e) {
    const IronPoint p = IronKinetics(params, e, CircuitTypeFromFlag(crBased));
    // The current and the four coverages are passed in the order in which the constructor numbers
    // Label1 to Label5 from 0 to 4. With the 10 ohm of the class comment and the 1.44e-4 cm2 shown
    // in the window, the series term is 1.44e-3 ohm cm2.
    KineticsAtE k = KineticsOf(p, 4, p.current, {p.theta[1], p.theta[2], p.theta[3], p.theta[4]}, params.cdl,
                               IronSeriesResistance * IronArea);
    k.extended = p.extended;
    return k;
}

void TIronModelForm::ElementsRoad() {
    // Only the potential stored in the program state is clamped to the model's range; the edit
    // keeps what was typed.
    SendCircuitElements([this] { State().Model.Potential = std::clamp(ReadValue(Edit[23]), IronEMin, IronEMax); });
}

}  // namespace pellucor::kinwin
