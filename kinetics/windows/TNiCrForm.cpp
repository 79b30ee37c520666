#include "kinetics/windows/TNiCrForm.h"

namespace pellucor::kinwin {

using namespace kinmodels;

TNiCrForm::TNiCrForm(QWidget* owner) : TReactionModelForm(owner, "NiCrForm") {
    using C = ControlRow;
    Parameters p;
    // Panels: 1 reaction model, 2 equivalent circuit, 3 circuit type, 4 plot
    // style, 5 alloys.
    std::vector<C> t = {{C::Group, "", "Reaction model", QRect(416, 8, 300, 582)}};
    const char* steps[] = {"3. Ni dissolved + vac. formed", "4. O vac. reacts with water",
                           "5. Cr(III)  --> Cr(VI) + 3 e", "6. Reacts with water. Dissolved."};
    for (int i = 0; i < 4; ++i) t.push_back({C::Label, "", steps[i], QRect(10, 22 + i * 20, 280, 20), 1});
    t.insert(t.end(), {{C::Label, "", "A = 0.16 cm2", QRect(10, 104, 120, 20), 1},
                       {C::Label, "", "Kinetic parameters", QRect(10, 128, 200, 20), 1},
                       {C::Label, "", "Eo", QRect(10, 152, 40, 22), 1},
                       {C::Edit, "Edit22", "", QRect(55, 152, 90, 22), 1},
                       {C::Label, "", "V", QRect(150, 152, 20, 22), 1},
                       {C::Label, "", "xNi", QRect(175, 152, 30, 22), 1},
                       {C::Edit, "Edit23", "", QRect(205, 152, 85, 22), 1}});
    const RateColumns columns{10, 40, 55, 90, 160, 30, 195, 70, 150};
    AddRateRows(t, p, 1, {columns, 184, 28, "k0", "b", {"3", "4", "5", "6"}, Range(1, 4), Range(5, 8), &params.k0[1],
                          &params.b[1]});
    t.insert(t.end(), {{C::Label, "", "moles/cm2-s", QRect(55, 296, 100, 20), 1},
                       {C::Label, "", "1/ V", QRect(195, 296, 60, 20), 1}});
    AddBetaCdlRows(t, p, 1, columns, 322, 30, 12, &params.beta, 13, &params.cdl);
    p.insert(p.end(), {{"Edit22", &params.eo}, {"Edit23", &params.xNi}, {"Edit14", &E, false}});
    AddValueRows(t, 1, {10, 392, 28, 100, 120, 100},
                 {{"I (ma/cm2)", "Label6"}, {"Ni(II)_ad", "Label2"}, {"Cr(III)_ad", "Label3"}});
    t.insert(t.end(), {{C::Group, "", "Equivalent circuit", QRect(724, 8, 268, 330)},
                       {C::Label, "Label33", "(CR(LR)(LR))", QRect(10, 22, 140, 20), 2},
                       {C::Label, "Image1", "", QRect(10, 46, 248, 100), 2},
                       {C::Label, "", "Element values", QRect(10, 150, 150, 20), 2}});
    // Cdl, element 2, then L_k (C_k) and R_k of the two branches.
    const char* elements[6][2] = {{"", "Cdl"}, {"Label42", "Rt"}, {"Label26", "L1"},
                                  {"", "R1"},  {"Label34", "L2"}, {"", "R2"}};
    for (int i = 0; i < 6; ++i) {
        const int x = i % 2 ? 138 : 10, y = 174 + 30 * (i / 2);
        t.insert(t.end(), {{C::Label, elements[i][0], elements[i][1], QRect(x, y, i % 2 ? 30 : 40, 22), 2},
                           {C::Edit, EditName(16 + i), "", QRect(x + (i % 2 ? 32 : 40), y, i % 2 ? 88 : 80, 22), 2}});
    }
    t.insert(t.end(), {{C::Label, "", "ohms-cm2", QRect(170, 260, 88, 20), 2},
                       {C::Button, "CopyBitBtn", "Copy", QRect(10, 290, 90, 28), 2}});
    const auto set = [this](int number) { return [this, number] { SetRadioClick(number); }; };
    AddRadioGroup(t, "Circuit type", QRect(724, 344, 130, 70), {8, 20, 24, 150, 20},
                  {{"RadioButton8", "(LR) based", [this] { SetCircuitType(false); }},
                   {"RadioButton7", "(CR) based", [this] { SetCircuitType(true); }}});
    AddRadioGroup(t, "Plot style", QRect(862, 344, 130, 70), {8, 20, 24, 150, 20},
                  {{"RadioButton5", "LOG (I) - E", Restyle(1)}, {"RadioButton6", "Coverages", Restyle(2)}});
    AddRadioGroup(t, "Alloys", QRect(724, 420, 130, 140), {8, 20, 23, 150, 20},
                  {{"RadioButton1", "Ni-10Cr, pH=0", set(1)}, {"RadioButton2", "Ni-20Cr, pH=0", set(3)},
                   {"RadioButton3", "Ni-10Cr, pH=5", set(6)}, {"RadioButton4", "Ni-20Cr, pH=5", set(8)},
                   {"RadioButton9", "OptimA", set(11)}});
    t.insert(t.end(),
             {{C::Label, "", "E (V)", QRect(862, 420, 40, 22)},
              {C::Edit, "Edit14", "", QRect(904, 420, 88, 22)},
              {C::Check, "CheckBox1", "Use Area", QRect(862, 448, 130, 20), 0, true},
              {C::Check, "CheckBox2", "Reac. Model", QRect(862, 472, 130, 20), 0, true},
              {C::Button, "SimulateZBtn", "Plot Z", QRect(862, 500, 130, 28)},
              {C::Button, "CloseBtn", "Close", QRect(862, 534, 130, 28)}});
    Build({.caption = " Transpassive Dissolution of Ni-Cr alloys, Ref: dissolution through Ni(II)_ad and Cr(III)_ad on "
                      "the alloy surface",
           .size = QSize(1000, 600),
           .chart = {QRect(8, 8, 400, 420), 3, true, {}, {"Electrode Polarization Curve "}, "Potential (V)",
                     "Current density (mA/cm2)"},
           .parts = {YFPanelSpec{QRect(8, 435, 400, 155), {"A2", "B2", "D2", "T2"}, {"Edit9", "Edit10", "Edit11", "Edit15"},
                                 "D2 > 0, T2 > 0", "Label18"},
                     std::move(t)},
           .styles = Yellow({"Label6", "Label2", "Label3", "Label33"}),
           .scaledImages = {"Image1"},
           .circuitCode = "Label33",
           .circuitImage = "Image1",
           .circuitEdits = {"Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"},
           .circuitLabels = {"Label42", "Label26", "Label34"},
           .branches = 2,
           .parameters = std::move(p),
           .members = Joined({{{"Label2", Label2}, {"Label3", Label3}, {"Label6", Label6}, {"Label18", Label18},
                               {"Label26", Label26}, {"Label33", Label33}, {"Label34", Label34}, {"Label42", Label42},
                               {"Image1", Image1}, {"RadioButton1", RadioButton1}, {"RadioButton2", RadioButton2},
                               {"RadioButton3", RadioButton3}, {"RadioButton4", RadioButton4},
                               {"RadioButton5", RadioButton5}, {"RadioButton6", RadioButton6},
                               {"RadioButton7", RadioButton7}, {"RadioButton8", RadioButton8},
                               {"RadioButton9", RadioButton9}, {"CheckBox1", CheckBox1}, {"CheckBox2", CheckBox2}}}),
           .life = {.eEdit = "Edit14", .parametersShowE = true, .cdlEdit = "Edit13",
                    .parameterLabels = {{"Label2", 1}, {"Label3", 2}},
                    .spectrumLabels = {{"Label2", 1}, {"Label3", 2}, {"Label6", 0}}, .curvePoints = NiCrCurvePoints,
                    .curvePotential = NiCrCurvePotential, .area = NiCrArea, .areaCheck = "CheckBox1",
                    .noteNamesE = true}});
    // Its numbers: the first set at 1.3 V (shown at the first showing).
    StartCase();
    SelectParameterSet(1);
}

void TNiCrForm::StartCase() {
    setNumber = 1;
    E = 1.3;
    plotStyle = 1;
}

void TNiCrForm::SelectParameterSet(int set) {
    const NiCrSet* s = NiCrParameterSet(set);
    if (!s) return;
    setNumber = set;
    params = s->params;
}

bool TNiCrForm::ReadModelData() {
    SelectParameterSet(setNumber);
    return true;
}

std::vector<double> TNiCrForm::CurvePoint(double e) {
    const NiCrPoint p = NiCrSteadyState(params, e);
    return {p.current, p.thetaNi, p.thetaCr};
}

void TNiCrForm::PlotCurves(int style) {
    const std::string chartTitle = NiCrParameterSet(setNumber)->chartTitle;
    if (style == 2)
        PlotStyle({"Surface coverages", chartTitle}, {false, "POTENTIAL (V)"}, {false, "COVERAGE"},
                  {{"Ni(II)", curveE, curveNi}, {"Cr(III)", curveE, curveCr}});
    else
        PlotStyle({"Current Density", chartTitle}, {false, "POTENTIAL (V)"}, {true, "CURRENT DENSITY (MA/SQCM)"},
                  {{"cd", curveE, Scaled(curveI, 1000)}});
}

KineticsAtE TNiCrForm::Linearise(double e) {
    const NiCrPoint p = NiCrKinetics(params, e, CircuitTypeFromFlag(crBased));
    return KineticsOf(p, 2, p.current, {p.thetaNi, p.thetaCr}, params.cdl);
}

void TNiCrForm::ElementsRoad() {
    ReadParameters();
    SendCircuitElements();
}

void TNiCrForm::SetRadioClick(int set) {
    SelectParameterSet(set);
    ShowParameters(E);
    ComputePolarizationCurve();
}

}  // namespace pellucor::kinwin
