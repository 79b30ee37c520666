#include "kinetics/windows/TZnWinForm.h"

#include <algorithm>

#include "core/ProgramState.h"
#include "kinetics/fitting/RateConstantFile.h"

namespace pellucor::kinwin {

using namespace kinmodels;

namespace {
const char* const kTitles[3] = {"ZnSO4 + H2SO4", "ZnSO4 + H2SO4 + 0.4 M H2O2", "ZnSO4 + H2SO4 + NiSO4"};
}  // namespace

TZnWinForm::TZnWinForm(QWidget* owner) : TReactionModelForm(owner, "ZnWinForm") {
    using C = ControlRow;
    Parameters p;
    // Panels: 1 kinetic parameters, 2 YF, 3 circuit, 4 element values,
    // 5 addition, 6 plot style, 7 circuit type, 8 road.
    std::vector<C> t;
    AddGroup(t, "Kinetic parameters", QRect(456, 8, 310, 420),
             {{"moles/cm2-s", {60, 18, 100, 18}}, {"1/ V", {210, 18, 60, 18}}});
    AddRateRows(t, p, 1, {{8, 42, 52, 100, 162, 36, 200, 90, 156}, 38, 27, "k0", "b",
                          {"1", "2", "3", "4", "5", "6", "7", "-7", "8", "9", "10", "11"}, Range(1, 12), Range(13, 24),
                          &params.k0[1], &params.b[1]});
    t.insert(t.end(), {{C::Label, "", "beta", QRect(8, 362, 42, 22), 1},
                       {C::Edit, "Edit25", "", QRect(52, 362, 100, 22), 1},
                       {C::Label, "", "mole/cm2", QRect(156, 362, 80, 22), 1},
                       {C::Label, "", "Cdl", QRect(8, 389, 42, 22), 1},
                       {C::Edit, "Edit26", "", QRect(52, 389, 100, 22), 1},
                       {C::Label, "", "F/cm2", QRect(156, 389, 80, 22), 1},
                       {C::Group, "", "Electrochemical pars in YF", QRect(8, 416, 440, 110)}});
    p.insert(p.end(), {{"Edit25", &params.gamma}, {"Edit26", &params.cdl}});
    AddCaptionedEdits(t, 2, {8, 22, 108, 28, 4, true, 24, 25, 78},
                      {{28, "A4"}, {29, "B4"}, {30, "G4"}, {31, "H4"}, {32, "D4"}, {33, "T4"}, {34, "V4"}, {35, "U4"}});
    t.insert(t.end(), {{C::Label, "SourceLabel", "Kinetics + E", QRect(8, 80, 200, 22), 2},
                       {C::Group, "", "Equivalent circuit", QRect(774, 8, 278, 150)},
                       {C::Label, "CircuitLabel", "(CR(LR)(LR)(LR)(LR))", QRect(8, 20, 200, 22), 3},
                       {C::Label, "Image1", "", QRect(8, 46, 262, 96), 3},
                       {C::Group, "", "Element values", QRect(774, 162, 278, 330)},
                       {C::Label, "", "ohms-cm2", QRect(150, 16, 100, 18), 4}});
    // The element labels are unnamed: found by their place in the table.
    const size_t firstElementLabel = t.size();
    AddCaptionedEdits(t, 4, {8, 36, 0, 28, 10, false, 40, 42, 120},
                      {{36, "Cdl"}, {37, "Rt"}, {38, "L1"}, {39, "R1"}, {40, "L2"}, {41, "R2"}, {42, "L3"}, {43, "R3"},
                       {44, "L4"}, {45, "R4"}});
    // Panels 5 to 8: the addition (its rate constants read again), the plot
    // style (the curve again), the circuit type (the case again) and the road.
    const auto load = [this] { LoadCase(); };
    const auto curve = [this] {
        E = ReadValue(Edit[27]);
        ComputePolarizationCurve();
        ShowParameters(E);
    };
    const auto type = [this] {
        ShowCode();
        ReloadCase();
    };
    const auto road = [this] { SourceLabel->setText(sourceElements ? "Elements" : "Kinetics + E"); };
    AddRadioGroup(t, "Addition", QRect(456, 434, 160, 100), {8, 20, 26, 140, 22},
                  {{"First", "None (OptimD)", Choose(addition, 1, load)},
                   {"RadioButton2", "0.4M H2O2", Choose(addition, 2, load)},
                   {"RadioButton3", "NiSO4", Choose(addition, 3, load)}});
    const RadioColumn radios{8, 20, 26, 120, 22};
    AddRadioGroup(t, "Plot style", QRect(622, 434, 144, 78), radios,
                  {{"RadioButton1", "I - E", Choose(plotStyle, 2, curve)},
                   {"RadioButton4", "Coverages", Choose(plotStyle, 1, curve)}});
    AddRadioGroup(t, "Circuit type", QRect(774, 498, 140, 78), radios,
                  {{"RadioButton5", "(CR) based", Choose(crBased, true, type)},
                   {"RadioButton6", "(LR) based", Choose(crBased, false, type)}},
                  1);
    AddRadioGroup(t, "Get Z from:", QRect(920, 498, 132, 78), radios,
                  {{"RadioButton7", "Kinetics + E", Choose(sourceElements, false, road)},
                   {"RadioButton8", "Elements", Choose(sourceElements, true, road)}});
    t.insert(t.end(),
             {{C::Label, "", "Electrolye: 55g/dm3 ZnSO4. 7H2O", QRect(456, 540, 300, 20)},
              {C::Label, "", "+ 120g/dm3 H2SO4", QRect(456, 560, 300, 20)},
              {C::Label, "", "Eo = -1.4 V", QRect(456, 584, 100, 20)},
              {C::Label, "", "A = 0.2 cm2", QRect(566, 584, 100, 20)},
              {C::Label, "", "E (V)", QRect(8, 540, 40, 22)},
              {C::Edit, "Edit27", "", QRect(50, 540, 90, 22)},
              {C::Check, "CheckBox1", "Use Area", QRect(150, 540, 110, 22), 0, true},
              {C::Button, "SimulateZBtn", "Plot Z", QRect(8, 580, 100, 28)},
              {C::Button, "CopyBitBtn", "Copy", QRect(116, 580, 100, 28)},
              {C::Button, "BitBtn3", "Close", QRect(224, 580, 100, 28), 0, false, [this] { close(); }}});
    const std::vector<QWidget*> made =
        Build({.caption = " Zinc Electrowinning in Acidic Sulfate Electrolytes, Ref: zinc deposition through four "
                          "adsorbed intermediates",
               .size = QSize(1060, 640),
               .chart = {QRect(8, 8, 440, 400), 5, true},
               .parts = {std::move(t)},
               .styles = Yellow({"CircuitLabel"}),
               .scaledImages = {"Image1"},
               .circuitCode = "CircuitLabel",
               .circuitImage = "Image1",
               .circuitEdits = {"Edit36", "Edit37", "Edit38", "Edit39", "Edit40", "Edit41", "Edit42", "Edit43", "Edit44",
                                "Edit45"},
               .branches = 4,
               .yfEdits = {"Edit28", "Edit29", "Edit30", "Edit31", "Edit32", "Edit33", "Edit34", "Edit35"},
               .roadLabel = "SourceLabel",
               .parameters = std::move(p),
               .rateFile = kinfit::RateConstantKind::ZnWinning,
               .members = Joined({{{"CircuitLabel", CircuitLabel}, {"SourceLabel", SourceLabel}, {"Image1", Image1},
                                   {"First", First}, {"RadioButton1", RadioButton1}, {"RadioButton2", RadioButton2},
                                   {"RadioButton3", RadioButton3}, {"RadioButton4", RadioButton4},
                                   {"RadioButton5", RadioButton5}, {"RadioButton6", RadioButton6},
                                   {"RadioButton7", RadioButton7}, {"RadioButton8", RadioButton8},
                                   {"CheckBox1", CheckBox1}, {"BitBtn3", BitBtn3}}}),
               .life = {.eEdit = "Edit27", .parametersShowE = true, .cdlEdit = "Edit26", .spectrumShowsCdl = true,
                        .curvePoints = ZnWinCurvePoints, .curvePotential = ZnWinCurvePotential, .area = ZnWinArea,
                        .areaCheck = "CheckBox1", .strictKinetics = true, .roadClamp = ClampZnWinPotential}});
    for (size_t i = 2; i <= 10; ++i) ElementLabel[i] = static_cast<QLabel*>(made[firstElementLabel + 2 * (i - 1)]);
    circuit.element2Label = ElementLabel[2];
    circuit.branchLabels = {ElementLabel[3], ElementLabel[5], ElementLabel[7], ElementLabel[9]};
    kineticsLabel = KineticsLabel::AfterRoad;
    StartCase();
}

void TZnWinForm::StartCase() {
    addition = 1;
    plotStyle = 2;
    E = -1.5;
    sourceElements = false;
    crBased = false;
}

std::string TZnWinForm::CaseTitle() const { return kTitles[std::clamp(addition, 1, 3) - 1]; }

std::vector<double> TZnWinForm::CurvePoint(double e) {
    const ZnWinPoint p = ZnWinSteadyState(params, e);
    return {p.iZn, -p.iC, p.iH, p.iHO, p.current, p.thetaZnOH, p.thetaZnH, p.thetaZnPlus, p.thetaZnStar};
}

void TZnWinForm::PlotCurves(int style) {
    const std::vector<double> x = Scaled(curveE, 1000);
    if (style == 1)
        PlotStyle({"Zinc Electrowinning", "Coverages"}, {false, "POTENTIAL (MV)"}, {false, "COVERAGES"},
                  {{"ZnOH", x, curves[5]}, {"ZnH", x, curves[6]}, {"Zn+", x, curves[7]}, {"Zn*", x, curves[8]}});
    else
        PlotStyle({"Zinc Electrowinning", "Current"}, {false, "POTENTIAL (MV)"}, {false, "CURRENT DENSITY (MA/SQCM)"},
                  {{"Zn", x, Scaled(curves[0], 1000)}, {"Cathodic", x, Scaled(curves[1], 1000)},
                   {"H", x, Scaled(curves[2], 1000)}, {"HO", x, Scaled(curves[3], 1000)},
                   {"Total", x, Scaled(curves[4], 1000)}});
}

KineticsAtE TZnWinForm::Linearise(double e) {
    point = ZnWinKinetics(params, e, CircuitTypeFromFlag(crBased));
    return KineticsOf(point, 4, point.current, {}, params.cdl);
}

void TZnWinForm::ElementsRoad() {
    ReadParameters();
    SendCircuitElements([this] {
        E = ClampZnWinPotential(ReadValue(Edit[27]));
        State().Model.Potential = E;
    });
}

std::string TZnWinForm::SpectrumNote() const { return ChemicalStepsNote(params.b[4], params.b[7], params.b[8]); }

}  // namespace pellucor::kinwin
