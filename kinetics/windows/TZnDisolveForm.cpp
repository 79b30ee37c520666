#include "kinetics/windows/TZnDisolveForm.h"

#include "dialogs/help/HelpWindows.h"

namespace pellucor::kinwin {

using namespace kinmodels;

namespace {
const char* const kConditionPrefix[4] = {"C1, initial,  I = ", "C2, 1 hr,  I = ", "C3, extended,  I = ",
                                         "C4, prelim,  I = "};
}

TZnDisolveForm::TZnDisolveForm(QWidget* owner) : TReactionModelForm(owner, "ZnDisolveForm") {
    using C = ControlRow;
    Parameters p;
    std::vector<C> t;
    AddGroup(t, "Kinetic parameters", QRect(416, 8, 300, 602),
             {{"Eo = -1.50 V", {10, 20, 120, 20}}, {"A = 0.20 cm2", {150, 20, 120, 20}},
              {"moles/cm2-s", {50, 44, 100, 20}}, {"1/ V", {200, 44, 60, 20}}});
    const RateColumns columns{10, 36, 48, 100, 160, 36, 198, 80, 160};
    // a_i and b_i of step i in file order.
    AddRateRows(t, p, 1, {columns, 68, 30, "a", "b", {"1", "-1", "2", "3", "4", "5", "6", "O2"}, Range(1, 8),
                          {10, 11, 15, 16, 17, 18, 19, 20}, params.a.data(), params.b.data()});
    AddBetaCdlRows(t, p, 1, columns, 314, 30, 12, &params.beta, 13, &params.cdl);
    AddValueRows(t, 1, {10, 384, 28, 80, 100, 100}, {{"Zn++_ad", "Label2"}, {"ZnOH_ad", "Label3"}});
    p.push_back({"Edit14", &E, false});

    // Panels: 1 plot style, 2 circuit type, 3 condition.
    const auto load = [this] { LoadCase(); };
    const RadioColumn radios{8, 20, 24, 120, 20};
    std::vector<C> t2;
    AddRadioGroup(t2, "Plot style", QRect(724, 294, 135, 92), radios,
                  {{"RadioButton5", "I - E", Restyle(1)}, {"RadioButton6", "Coverages", Restyle(2)},
                   {"RadioButton7", "Partials", Restyle(3)}});
    AddRadioGroup(t2, "Circuit type", QRect(867, 294, 135, 70), radios,
                  {{"RadioButton9", "(LR) based", [this] { SetCircuitType(false); }},
                   {"RadioButton8", "(CR) based", [this] { SetCircuitType(true); }}});
    AddRadioGroup(t2, "Condition", QRect(724, 392, 135, 118), radios,
                  {{"RadioButton1", "C1, initial", load}, {"RadioButton2", "C2, 1 hr", load},
                   {"RadioButton3", "C3, extended", load}, {"RadioButton4", "C4, prelim.", load}});
    t2.insert(t2.end(),
              {{C::Label, "", "E (V)", QRect(867, 372, 52, 22)},
               {C::Edit, "Edit14", "", QRect(922, 372, 80, 22)},
               {C::Label, "", "ma/cm2", QRect(867, 400, 52, 22)},
               {C::Edit, "Edit9", "", QRect(922, 400, 80, 22)},
               {C::Label, "", "0.35, 0.55 or 1.6", QRect(867, 424, 135, 18)},
               {C::Check, "CheckBox1", "Use Area", QRect(867, 446, 135, 20), 0, true},
               {C::Check, "CheckBox2", "Reac. model", QRect(867, 470, 135, 20), 0, true},
               {C::Button, "SimulateZBtn", "Plot Z", QRect(724, 520, 135, 28)},
               {C::Button, "CopyBitBtn", "Copy", QRect(867, 520, 135, 28)},
               {C::Button, "CloseBtn", "Close", QRect(867, 556, 135, 28)},
               {C::Button, "HelpBitBtn", "Help", QRect(724, 556, 135, 28), 0, false,
                [this] { ShowHelp<dialogs::TInstZnDisForm>(); }}});
    Build({.caption = " Zinc Dissolution, Ref: dissolution of zinc in sulfate medium through Zn(I)_ad, Zn(II)_ad "
                      "and ZnOH_ad",
           .size = QSize(1010, 620),
           .chart = {QRect(8, 8, 400, 420), 3, true, {}, {"Electrode Polarization Curve "}, "Potential (V)",
                     "Current density (mA/cm2)"},
           .parts = {YFPanelSpec{QRect(8, 435, 400, 175), {"A3", "B3", "G3", "D3", "T3", "V3"},
                                 {"Edit22", "Edit23", "Edit24", "Edit25", "Edit26", "Edit27"}, "D3 > 0,  T3 > 0", "Label5"},
                     std::move(t),
                     CircuitPanelSpec{QRect(724, 8, 278, 280), 3,
                                      {"Edit34", "Edit21", "Edit28", "Edit29", "Edit30", "Edit31", "Edit32", "Edit33"},
                                      {"Label23", "Label24", "Label26", "Label28"}, "Label31"},
                     std::move(t2)},
           .styles = Yellow({"Label2", "Label3"}),
           .parameters = std::move(p),
           .rateFile = kinfit::RateConstantKind::ZnDissolution,
           .members = Joined({Numbered("RadioButton", RadioButton), {{"Label2", Label2}, {"Label3", Label3},
                               {"Label5", Label5}, {"CheckBox1", CheckBox1}, {"CheckBox2", CheckBox2},
                               {"HelpBitBtn", HelpBitBtn}}}),
           .life = {.cdlEdit = "Edit13", .parameterLabels = {{"Label2", 1}, {"Label3", 2}}, .area = ZnArea,
                    .areaCheck = "CheckBox1"}});
    StartCase();
    Edit[9]->setText("0");
    connect(Edit[9], &QLineEdit::textEdited, this, [this] { Edit9Change(); });
}

int TZnDisolveForm::Condition() const {
    for (int c = 1; c <= 4; ++c)
        if (RadioButton[c]->isChecked()) return c - 1;
    return 0;
}

void TZnDisolveForm::TakeRates(const kinfit::RateConstantData& d) {
    data = d;
    dataRead = true;
    params = ZnConditionParams(data, Condition());
}

void TZnDisolveForm::ShowParameters(double) {
    E = PotentialFromCurrentDensity();
    TReactionModelForm::ShowParameters(E);
}

void TZnDisolveForm::ComputeConditionCurves() {
    for (int c = 0; c < ZnConditionCount; ++c) {
        const ZnParams p = ZnConditionParams(data, c);
        for (auto& v : conditionCurves[c]) v.clear();
        for (int i = 1; i <= ZnCurvePoints; ++i) {
            const double e = ZnCurvePotential(i);
            const ZnPoint z = ZnSteadyState(p, e);
            const double q[7] = {e, z.current, z.thetaZnII, z.thetaZnOH, z.percent[0], z.percent[1], z.percent[2]};
            for (size_t k = 0; k < 7; ++k) conditionCurves[c][k].push_back(q[k]);
        }
    }
}

void TZnDisolveForm::ComputePolarizationCurve() {
    if (!caseLoaded) ComputeConditionCurves();
    PlotCurves(plotStyle);
}

void TZnDisolveForm::PlotCurves(int style) {
    const auto& c = conditionCurves[static_cast<size_t>(Condition())];
    const std::string line2 = "Condition C" + std::to_string(Condition() + 1);
    const std::vector<double> mA = Scaled(c[1], 1000);
    if (style == 1)
        PlotStyle({"Current Density", line2}, {false, "POTENTIAL (V)"}, {false, "CURRENT DENSITY (MA/SQCM)"},
                  {{"cd", c[0], mA}});
    else if (style == 2)
        PlotStyle({"Surface coverages", line2}, {false, "CURRENT DENSITY (MA/SQCM)"}, {false, "COVERAGE"},
                  {{"Zn++_ad", mA, c[2]}, {"Zn(OH)_ad", mA, c[3]}});
    else
        PlotStyle({"Partial current densities", line2}, {false, "CURRENT DENSITY (MA/SQCM)"},
                  {false, "PARTIAL CURRENT (PERCENT)"},
                  {{"Zn+_ad", mA, c[4]}, {"Zn++_ad", mA, c[5]}, {"Zn(OH)_ad", mA, c[6]}});
}

double TZnDisolveForm::PotentialFromCurrentDensity() {
    const auto& c = conditionCurves[static_cast<size_t>(Condition())];
    const double e = ZnPotentialFromCurrent(c[0], c[1], ReadValue(Edit[9]) * 0.001);
    SetValue(Edit[14], e);
    return e;
}

void TZnDisolveForm::Edit9Change() {
    if (!dataRead) return;
    E = PotentialFromCurrentDensity();
}

KineticsAtE TZnDisolveForm::Linearise(double e) {
    const ZnPoint p = ZnKinetics(params, e, CircuitTypeFromFlag(crBased));
    return KineticsOf(p, 3, p.current, {p.thetaZnII, p.thetaZnOH}, params.cdl);
}

std::string TZnDisolveForm::CaseTitle() const {
    return kConditionPrefix[Condition()] + ShowValue(ReadValue(Edit[9])).toStdString() + " ma per sqcm";
}

bool TZnDisolveForm::KineticsRoad() {
    // Without its file the window has no curves to find E on: say which file.
    if (!dataRead && !ReadModelData()) return false;
    ReadParameters();
    return ComputeKineticSpectrum(true);
}

}  // namespace pellucor::kinwin
