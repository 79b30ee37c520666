#include "kinetics/windows/TFeModelForm.h"

#include "dialogs/help/HelpWindows.h"

namespace pellucor::kinwin {

using namespace kinmodels;

TFeModelForm::TFeModelForm(QWidget* owner) : TReactionModelForm(owner, "FeModelForm") {
    using C = ControlRow;
    Parameters p;
    std::vector<C> t;
    AddGroup(t, "Kinetic parameters", QRect(416, 150, 300, 470),
             {{"Eo = 0 V", {10, 20, 100, 20}}, {"A = 4e-4 cm2", {150, 20, 120, 20}}, {"moles/cm2-s", {50, 42, 100, 20}},
              {"1/ V", {200, 42, 60, 20}}});
    const RateColumns columns{10, 36, 48, 100, 160, 36, 198, 80, 160};
    AddRateRows(t, p, 1, {columns, 64, 30, "k0", "b", {"1", "2", "3", "4", "5", "6"}, Range(1, 6), Range(7, 12),
                          &params.k0[1], &params.b[1]});
    AddBetaCdlRows(t, p, 1, columns, 250, 30, 13, &params.beta, 14, &params.cdl);
    AddValueRows(t, 1, {10, 318, 28, 90, 110, 100},
                 {{"I (ma/cm2)", "Label1"}, {"FeOH_ad", "Label2"}, {"FeCl[-]_ad", "Label3"}, {"FeCl_ad", "Label4"}});
    t.push_back({C::Label, "Image2", "", QRect(416, 8, 300, 136)});
    p.push_back({"Edit15", &E, false});

    // Panels: 1 chloride, 2 E, 3 plot style, 4 circuit type.
    const auto chloride = [this](int c) { return [this, c] { SetCase(c); }; };
    const auto type = [this](bool cr) { return [this, cr] { SetCircuitType(cr); }; };
    const RadioColumn radios{8, 20, 24, 120, 20};
    std::vector<C> t2;
    AddRadioGroup(t2, "Chloride", QRect(724, 294, 135, 140), radios,
                  {{"RadioButton1", "None", chloride(1)}, {"RadioButton2", "0.1 M", chloride(2)},
                   {"RadioButton3", "1 M", chloride(3)}, {"RadioButton10", "OptimB", chloride(4)},
                   {"RadioButton11", "OptimC", chloride(5)}});
    AddRadioGroup(t2, "E (V)", QRect(867, 294, 135, 92), radios,
                  {{"RadioButton4", "-0.45 V", [this] { Edit[15]->setText("-0.45"); }},
                   {"RadioButton5", "-0.40 V", [this] { Edit[15]->setText("-0.4"); }}, {"RadioButton6", "Other"}});
    AddRadioGroup(t2, "Plot style", QRect(724, 440, 135, 92), radios,
                  {{"RadioButton7", "LOG(I) - E", Recurve(2, true)}, {"RadioButton8", "Coverages", Recurve(1, true)},
                   {"RadioButton9", "E - LOG(I)", Recurve(3, true)}});
    AddRadioGroup(t2, "Circuit type", QRect(867, 392, 135, 70), radios,
                  {{"RadioButton13", "(LR) based", type(false)}, {"RadioButton12", "(CR) based", type(true)}});
    t2.insert(t2.end(),
              {{C::Label, "", "E (V)", QRect(867, 468, 50, 22)},
               {C::Edit, "Edit15", "", QRect(917, 468, 85, 22)},
               {C::Check, "CheckBox1", "Reac. model", QRect(867, 496, 135, 20), 0, true},
               {C::Check, "CheckBox2", "Use area", QRect(867, 518, 135, 20), 0, true},
               {C::Button, "SimulateZBtn", "Plot Z", QRect(724, 545, 135, 28)},
               {C::Button, "CopyBitBtn", "Copy", QRect(867, 545, 135, 28)},
               {C::Button, "HelpBitBtn", "Help", QRect(724, 580, 135, 28), 0, false, [this] { HelpBitBtnClick(); }},
               {C::Button, "CloseBtn", "Close", QRect(867, 580, 135, 28)}});
    const std::vector<std::pair<std::string, int>> values = {{"Label1", 0}, {"Label2", 1}, {"Label3", 2}, {"Label4", 3}};
    Build({.caption = " Iron Dissolution. Ref: iron in sulfate with ferricyanide, FeOH_ad, FeCl[-]_ad and FeCl_ad",
           .size = QSize(1010, 630),
           .chart = {QRect(8, 8, 400, 420), 3, true},
           .parts = {YFPanelSpec{QRect(8, 435, 400, 185), {"A3", "B3", "G3", "D3", "T3", "V3"},
                                 {"Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"}, "D3 > 0,  T3 > 0", "Label5"},
                     std::move(t),
                     CircuitPanelSpec{QRect(724, 8, 278, 280), 3,
                                      {"Edit22", "Edit23", "Edit24", "Edit25", "Edit26", "Edit27", "Edit28", "Edit29"},
                                      {"Label6", "Label7", "Label8", "Label9"}},
                     std::move(t2)},
           .styles = Yellow({"Label1", "Label2", "Label3", "Label4"}),
           .scaledImages = {"Image2"},
           .parameters = std::move(p),
           .rateFile = kinfit::RateConstantKind::FeDissolution,
           .pictures = {{"Image2", "FeModelAds.BMP"}},
           .members = Joined({Numbered("RadioButton", RadioButton), Numbered("Label", Coverage, 2), {{"Label1", Label1},
                               {"Label5", Label5}, {"Image2", Image2}, {"CheckBox1", CheckBox1},
                               {"CheckBox2", CheckBox2}, {"HelpBitBtn", HelpBitBtn}}}),
           .life = {.eEdit = "Edit15", .cdlEdit = "Edit14", .parameterLabels = values, .spectrumLabels = values,
                    .curvePoints = FeChlorideCurvePoints, .curvePotential = FeChlorideCurvePotential,
                    .area = FeChlorideArea, .areaCheck = "CheckBox2", .roadShowsParameters = true}});
    StartCase();
}

void TFeModelForm::StartCase() {
    E = -0.4;
    caseNumber = 1;
    plotStyle = 2;
}

std::vector<double> TFeModelForm::CurvePoint(double e) {
    const FeChloridePoint p = FeChlorideSteadyState(params, caseNumber, e);
    return {p.current, p.theta[1], p.theta[2], p.theta[3]};
}

void TFeModelForm::PlotCurves(int style) {
    const std::vector<std::string> lines = {"Iron Dissolution", FeChlorideCaseOf(caseNumber)->chartLine};
    const std::vector<double> mA = Scaled(curves[0], 1000, true);
    if (style == 1)
        PlotStyle(lines, {false, "POTENTIAL (V)"}, {false, "COVERAGE"},
                  {{"FeOH_ad", curveE, curves[1]}, {"FeCl[-]_ad", curveE, curves[2]}, {"FeCl_ad", curveE, curves[3]}});
    else if (style == 2)
        PlotStyle(lines, {false, "POTENTIAL (V)"}, {true, "CURRENT DENSITY (MA/SQCM)"}, {{"Net", curveE, mA}});
    else
        PlotStyle(lines, {true, "CURRENT DENSITY (MA/SQCM)"}, {false, "POTENTIAL (V)"}, {{"Net", mA, curveE}});
}

KineticsAtE TFeModelForm::Linearise(double e) {
    const FeChloridePoint p = FeChlorideKinetics(params, caseNumber, e, CircuitTypeFromFlag(crBased));
    return KineticsOf(p, p.n, p.current, {p.theta[1], p.theta[2], p.theta[3]}, params.cdl);
}

void TFeModelForm::ShowCode() {
    circuit.n = caseNumber == 1 ? 1 : 3;
    TReactionModelForm::ShowCode();
}

void TFeModelForm::SetCase(int c) {
    caseNumber = c;
    ShowCode();
    E = ReadValue(Edit[15]);
    LoadCase();
}

void TFeModelForm::HelpBitBtnClick() { ShowHelp<dialogs::TInstFeModelForm>(); }

}  // namespace pellucor::kinwin
