#include "kinetics/windows/TZnModelForm.h"

#include "kinetics/fitting/RateConstantFile.h"

namespace pellucor::kinwin {

using namespace kinmodels;

namespace {
constexpr const char* kCode = "(CR(LR)(LR)(LR))";
}  // namespace

TZnModelForm::TZnModelForm(QWidget* owner) : TReactionModelForm(owner, "ZnModelForm") {
    using C = ControlRow;
    Parameters p;
    // Panels: 1 kinetic parameters, 2 the constants below them, 3 YF,
    // 4 element values, 5 plot style, 6 simulation, 7 current density.
    std::vector<C> t;
    AddGroup(t, "Kinetic parameters", QRect(446, 8, 300, 330),
             {{"moles/cm2-s", {60, 18, 100, 18}}, {"1/ V", {200, 18, 60, 18}}});
    // a0-7 is shown as every computation uses it: a07/ratio (ShowParameters).
    AddRateRows(t, p, 1, {{8, 40, 50, 100, 160, 35, 196, 90, 0}, 38, 27, "a0", "b",
                          {"1", "2", "3", "-3", "4", "5", "6", "7", "-7"}, Range(1, 9), {10, 11, 15, 16, 17, 18, 19, 20, 21},
                          &params.k0[1], &params.b[1]});
    t.push_back({C::Group, "", "", QRect(446, 342, 300, 120)});
    AddCaptionedEdits(t, 2, {8, 8, 148, 27, 3, false, 40, 42, 90},
                      {{22, "beta1"}, {23, "beta2"}, {24, "beta3"}, {12, "ratio"}, {13, "Cdl"}});
    p.insert(p.end(), {{"Edit22", &params.beta[1]}, {"Edit23", &params.beta[2]}, {"Edit24", &params.beta[3]},
                       {"Edit12", &params.ratio}, {"Edit13", &params.cdl}});
    t.insert(t.end(), {{C::Label, "", "ratio = A07/A0-7", QRect(156, 62, 136, 18), 2},
                       {C::Label, "", "Cdl in F/cm2", QRect(156, 90, 136, 18), 2},
                       {C::Group, "", "Electrochemical pars in YF", QRect(8, 416, 430, 110)}});
    AddCaptionedEdits(t, 3, {8, 22, 140, 28, 3, true, 26, 28, 100},
                      {{25, "A3"}, {26, "B3"}, {27, "G3"}, {28, "D3"}, {29, "T3"}, {30, "V3"}});
    t.insert(t.end(), {{C::Label, "Label28", "Kinetics + E", QRect(8, 80, 200, 22), 3},
                       {C::Group, "", "Element values", QRect(754, 150, 248, 270)},
                       {C::Label, "", "ohms-cm2", QRect(130, 16, 100, 18), 4}});
    AddCaptionedEdits(t, 4, {8, 36, 0, 28, 8, false, 40, 42, 120},
                      {{31, "Cdl"}, {32, "Rt"}, {33, "L1"}, {34, "R1"}, {35, "L2"}, {36, "R2"}, {37, "L3"}, {38, "R3"}});
    t.insert(t.end(),
             {{C::Label, "Label17", kCode, QRect(754, 8, 150, 22)}, {C::Label, "Image1", "", QRect(754, 34, 248, 110)}});
    // The plot style and the simulation (its site concentrations): the curve
    // again, the file not read again.
    const auto load = [this] { LoadCase(); };
    const auto simulation = [this] {
        const ZnCrystVariant& s = simulB ? ZnCrystSimulB : ZnCrystSimulA;
        params.beta = {0, s.beta1, s.beta2, s.beta3};
        LoadCase();
    };
    AddRadioGroup(t, "Plot style", QRect(446, 470, 140, 78), {8, 20, 26, 120, 22},
                  {{"RadioButton1", "I - E", Choose(plotStyle, 2, load)},
                   {"RadioButton4", "Coverages", Choose(plotStyle, 1, load)}});
    AddRadioGroup(t, "Simulation", QRect(592, 470, 154, 78), {8, 20, 26, 130, 22},
                  {{"RadioButton5", "Simul A", Choose(simulB, false, simulation)},
                   {"RadioButton6", "Simul B", Choose(simulB, true, simulation)}});
    AddRadioGroup(t, "Current density", QRect(754, 426, 120, 100), {8, 20, 26, 100, 22},
                  {{"First", "Highest"}, {"RadioButton3", "Medium"}, {"RadioButton2", "Lowest"}}, 2);
    t.insert(t.end(),
             {{C::Label, "", "E (V)", QRect(882, 430, 40, 22)},
              {C::Edit, "Edit14", "", QRect(922, 430, 80, 22)},
              {C::Label, "Label2", "0", QRect(882, 458, 70, 22)},
              {C::Label, "", "ma/cm2", QRect(952, 458, 50, 22)},
              {C::Check, "CheckBox1", "Reac. model", QRect(882, 484, 120, 22), 0, true},
              {C::Button, "SimulateZBtn", "Plot Z", QRect(8, 540, 100, 28)},
              {C::Button, "CopyBitBtn", "Copy", QRect(116, 540, 100, 28)},
              {C::Button, "CloseBtn", "Close", QRect(224, 540, 100, 28)}});
    Build({.caption = " Electrocrystallization of Zinc. Ref: zinc deposition through H_ad, Zn+_ad and ZnA_ad with "
                      "multiple steady states",
           .size = QSize(1010, 600),
           .chart = {QRect(8, 8, 430, 400), 3, true, {{1, chart::psCross}}},
           .parts = {std::move(t)},
           .styles = Yellow({"Label17"}),
           .scaledImages = {"Image1"},
           .circuitCode = "Label17",
           .circuitImage = "Image1",
           .circuitEdits = {"Edit31", "Edit32", "Edit33", "Edit34", "Edit35", "Edit36", "Edit37", "Edit38"},
           .branches = 3,
           .yfEdits = {"Edit25", "Edit26", "Edit27", "Edit28", "Edit29", "Edit30"},
           .roadLabel = "Label28",
           .parameters = std::move(p),
           .rateFile = kinfit::RateConstantKind::ZnDeposition,
           .members = Joined({{{"Label2", Label2}, {"Label17", Label17}, {"Label28", Label28}, {"Image1", Image1},
                               {"RadioButton1", RadioButton1}, {"RadioButton4", RadioButton4},
                               {"RadioButton5", RadioButton5}, {"RadioButton6", RadioButton6}, {"First", First},
                               {"RadioButton3", RadioButton3}, {"RadioButton2", RadioButton2},
                               {"CheckBox1", CheckBox1}}}),
           .life = {.eEdit = "Edit14", .parametersShowE = true, .cdlEdit = "Edit13", .spectrumShowsCdl = true,
                    .spectrumLabels = {{"Label2", 0}}, .area = ZnCrystArea, .strictKinetics = true,
                    .roadClamp = ClampZnCrystPotential}});
    kineticsLabel = KineticsLabel::AfterRoad;
    StartCase();
}

void TZnModelForm::StartCase() {
    plotStyle = 2;
    RadioButton5->setChecked(true);
    E = 0.04;
}

ZnCrystRootChoice TZnModelForm::RootChoice() const {
    if (First->isChecked()) return ZnCrystRootChoice::Highest;
    if (RadioButton3->isChecked()) return ZnCrystRootChoice::Medium;
    return ZnCrystRootChoice::Lowest;
}

std::string TZnModelForm::CaseTitle() const {
    return RadioButton5->isChecked() ? "Electrocrystallaization of Zn,  Sim A" : "Electrocrystallaization of Zn,  Sim B";
}

bool TZnModelForm::LoadCase() {
    ComputePolarizationCurve();
    ShowParameters(ReadValue(Edit[14]));
    return true;
}

void TZnModelForm::ShowParameters(double shownE) {
    TReactionModelForm::ShowParameters(shownE);
    SetValue(Edit[9], DerivedA0m7(params));
}

void TZnModelForm::ComputePolarizationCurve() {
    curve = ZnCrystPolarizationCurve(params);
    PlotCurves(plotStyle);
}

void TZnModelForm::PlotCurves(int style) {
    std::vector<double> x, y[3];
    for (size_t j = 0; j < static_cast<size_t>(curve.count()); ++j) {
        const ZnCrystState& s = curve.states[j];
        x.push_back(1000 * curve.potential[j]);
        const double q[3] = {style == 1 ? s.thetaH : 1000 * s.iDep, style == 1 ? s.theta : 1000 * s.iH2,
                             style == 1 ? s.thetaA : 1000 * s.current};
        for (int k = 0; k < 3; ++k) y[k].push_back(q[k]);
    }
    const bool c = style == 1;
    PlotStyle({"Electrocrystallization of Zinc", c ? "Coverage" : "Current"}, {false, "POTENTIAL (MV)"},
              {false, c ? "COVERAGE" : "CURRENT DENSITY (MA/SQCM)"},
              {{c ? "H_ad" : "Deposit.", x, y[0]}, {c ? "Zn+_ad" : "H2 Evol.", x, y[1]}, {c ? "ZnA_ad" : "Total", x, y[2]}});
}

KineticsAtE TZnModelForm::Linearise(double e) {
    kinetics = ZnCrystLinearised(params, e, RootChoice());
    return KineticsOf(kinetics, 3, kinetics.state.current, {}, params.cdl);
}

void TZnModelForm::ElementsRoad() {
    ReadParameters();
    SendCircuitElements();
    SetValue(Edit[14], E);
}

}  // namespace pellucor::kinwin
