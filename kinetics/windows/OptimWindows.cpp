/*
 * Describes three parameter-fitting windows as data and adds what differs in code, how each draws
 * its curves. Each spec function builds a constant table on its first call and hands out a
 * reference to it, and each constructor passes that table to TOptimisationForm, which makes the
 * controls and runs the case from it. The constructor then adds its plot-style radios, whose style
 * numbers come back to PlotCurves on a click and on each recalculation. The curves are read from
 * curveE, curveI and curveTheta, which the base fills beforehand.
 */
#include "kinetics/windows/OptimWindows.h"

#include <QLabel>
#include <QRadioButton>
#include <cmath>

#include "kinetics/models/OptimAMechanism.h"
#include "kinetics/models/OptimBCMechanism.h"
#include "kinetics/models/OptimDMechanism.h"

namespace pellucor::kinwin {

using namespace kinmodels;

// Order matters in this table, because the base form works by position: params are k0 and b pairs
// followed by beta and Cdl, and elementEdits are Cdl, the resistance, then two per intermediate,
// so three intermediates need 2 + 2 * 3 = 8. The number in each coefficientEdits entry is the slot
// of the coefficient shown; slots 4 and 8 have no edit here. The defaults count from 0: data set 1
// is "optimB1.dat" and measured potential 3 is -0.40 V, equal to eDefault.
const OptimWindowSpec& OptB2Spec() {
    using C = OptimBCConstants;
    static const OptimWindowSpec s{
        .globalName = "OptB2Form",
        .caption = " Determination of Kinetic Parameters, OptimB and OptimC: Equivalent circuits (CR(LR)(LR)(LR)) and "
                   "(CR(CR)(CR)(CR))",
        .example = OptimExample::BC, .species = C::kSpecies,
        .params = {{"Edit1", "k01", "CheckBox2", 1},  {"Edit11", "b1", "CheckBox3", 2},  {"Edit2", "k02", "CheckBox4", 1},
                   {"Edit15", "b2", "CheckBox5", 2},  {"Edit3", "k03", "CheckBox6", 1},  {"Edit16", "b3", "CheckBox7", 2},
                   {"Edit4", "k04", "CheckBox8", 1},  {"Edit17", "b4", "CheckBox9", 2},  {"Edit5", "k05", "CheckBox10", 1},
                   {"Edit18", "b5", "CheckBox11", 2}, {"Edit6", "k06", "CheckBox12", 1}, {"Edit19", "b6", "CheckBox13", 2},
                   {"Edit12", "beta", "CheckBox14", 1}, {"Edit13", "Cdl", "CheckBox15", 1}},
        .elementEdits = {"Edit29", "Edit22", "Edit23", "Edit24", "Edit25", "Edit26", "Edit27", "Edit28"},
        .coefficientEdits = {{1, "Edit7"}, {2, "Edit8"}, {3, "Edit9"}, {5, "Edit10"}, {6, "Edit20"}, {7, "Edit21"}},
        .coefficientLabels = {"A3", "B3", "G3", "D3", "T3", "V3"},
        .dataSets = {{"RadioButton4", "OptB, (CR)", "optimB2.dat", true, "Optimization B, 3 adsorbed intermediates"},
                     {"RadioButton5", "OptB, (LR)", "optimB1.dat", false, "Optimization B, 3 adsorbed intermediates"},
                     {"RadioButton6", "OptC, (CR)", "optimC2.dat", true, "Optimization C, 3 adsorbed intermediates"},
                     {"RadioButton13", "OptC, (LR)", "optimC1.dat", false, "Optimization C, 3 adsorbed intermediates"}},
        .defaultDataSet = 1,
        .measuredAt = {{"RadioButton1", "-0.25", -0.25}, {"RadioButton2", "-0.30", -0.30}, {"RadioButton3", "-0.35", -0.35},
                       {"RadioButton10", "-0.40", -0.40}, {"RadioButton11", "-0.45", -0.45}},
        .defaultMeasuredAt = 3, .measuredPrecision = 5,
        .eEdit = "Edit14", .eDefault = -0.4, .eLow = C::kElementsLow, .eHigh = C::kElementsHigh,
        .curveStart = C::kCurveStart, .curveStep = C::kCurveSpan / 40, .curvePoints = 40,
        .eo = C::kEo, .area = C::kArea, .eoLabel = "Eo = 0 V", .areaLabel = "A = 4e-4 cm2",
        .misfitEdit = "Edit32", .zChiEdit = "Edit33", .statusLabel = "StatusLabel", .proceedName = "ProceedBtn",
        .questionCaption = " Optimization completed... ", .thetaCaptions = {"theta1", "theta2", "theta3"},
        .currentLabel = true, .loadCaseShowsDataFile = true, .formActivateSetsKineticData = false};
    return s;
}

// Two intermediates give 2 + 2 * 2 = 6 element edits and four coefficient edits, for slots 1, 2, 5
// and 6. The labels start at step 3, but the base counts by position, so k03 and b3 are the first
// pair. loadCaseStyle 2 puts the current curve back each time a case is loaded, even when the
// coverages were showing. The entries of measuredAt must stand in the order of the potentials in
// the data file, since the checked radio's index picks the measured row.
const OptimWindowSpec& OptimA2Spec() {
    using C = OptimAConstants;
    static const OptimWindowSpec s{
        .globalName = "OptimA2Form",
        .caption = " Determination of Kinetic Parameters, OptimA: Equivalent circuits (CR(LR)(LR)) and (CR(CR)(CR))",
        .example = OptimExample::A, .species = C::kSpecies,
        .params = {{"Edit17", "k03", "CheckBox1", 1}, {"Edit18", "b3", "CheckBox2", 2}, {"Edit19", "k04", "CheckBox3", 1},
                   {"Edit20", "b4", "CheckBox4", 2},  {"Edit21", "k05", "CheckBox5", 1}, {"Edit22", "b5", "CheckBox6", 2},
                   {"Edit23", "k06", "CheckBox7", 1}, {"Edit24", "b6", "CheckBox8", 2},  {"Edit25", "beta", "CheckBox9", 1},
                   {"Edit26", "Cdl", "CheckBox10", 1}},
        .elementEdits = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"},
        .coefficientEdits = {{1, "Edit7"}, {2, "Edit8"}, {5, "Edit9"}, {6, "Edit10"}},
        .coefficientLabels = {"A2", "B2", "D2", "T2"},
        .dataSets = {{"RadioButton10", "(LR) based", "optimA1.dat", false, "Simulation A, 2 adsorbed intermediates"},
                     {"RadioButton2", "(CR) based", "optimA2.dat", true, "Simulation A, 2 adsorbed intermediates"}},
        .defaultDataSet = 0,
        .measuredAt = {{"RadioButton4", "1.25", 1.25}, {"RadioButton5", "1.30", 1.30}, {"RadioButton6", "1.35", 1.35},
                       {"RadioButton7", "1.40", 1.40}, {"RadioButton8", "1.45", 1.45}, {"RadioButton11", "1.50", 1.50}},
        .defaultMeasuredAt = 2, .measuredPrecision = 4,
        .eEdit = "Edit14", .eDefault = 1.35, .eLow = C::kElementsLow, .eHigh = C::kElementsHigh,
        .curveStart = C::kCurveStart, .curveStep = C::kCurveSpan / 40, .curvePoints = 40,
        .eo = C::kEo, .area = C::kArea, .eoLabel = "Eo = 1.1 V", .areaLabel = "A = 0.16 cm2",
        .misfitEdit = "Edit11", .zChiEdit = "Edit15", .statusLabel = "StatusLabel", .proceedName = "IvsEplot",
        .questionCaption = " Optimization completed ", .thetaCaptions = {"theta1", "theta2"},
        .currentLabel = true, .loadCaseShowsDataFile = true, .formActivateSetsKineticData = true, .loadCaseStyle = 2};
    return s;
}

// Steps 7 and -7 have separate pairs, so from there on a pair's position is one more than its step
// number: k08 is the ninth pair. The twelve pairs plus beta and Cdl make 26 parameters. With a
// single data set the base makes no selection radios, and the empty thetaCaptions and the false
// flags leave out the coverage labels, CurrentLabel and FileLabel, which is why base code tests
// those two pointers before use.
const OptimWindowSpec& OptimDSpec() {
    using C = OptimDConstants;
    static const OptimWindowSpec s{
        .globalName = "OptimDForm",
        .caption = " Determination of Kinetic Parameters, OptimD,  Equivalent circuit (CR(LR)(LR)(LR)(LR))  (4 adsorbed)",
        .example = OptimExample::D, .species = C::kSpecies,
        .params = {{"Edit1", "k01", "CheckBox2", 1},    {"Edit10", "b1", "CheckBox14", 2},  {"Edit2", "k02", "CheckBox3", 1},
                   {"Edit11", "b2", "CheckBox15", 2},   {"Edit3", "k03", "CheckBox4", 1},   {"Edit15", "b3", "CheckBox16", 2},
                   {"Edit4", "k04", "CheckBox5", 1},    {"Edit16", "b4", "CheckBox17", 2},  {"Edit5", "k05", "CheckBox6", 1},
                   {"Edit17", "b5", "CheckBox18", 2},   {"Edit6", "k06", "CheckBox7", 1},   {"Edit18", "b6", "CheckBox19", 2},
                   {"Edit7", "k07", "CheckBox8", 1},    {"Edit19", "b7", "CheckBox20", 2},  {"Edit8", "k0-7", "CheckBox9", 1},
                   {"Edit20", "b-7", "CheckBox21", 2},  {"Edit9", "k08", "CheckBox10", 1},  {"Edit21", "b8", "CheckBox22", 2},
                   {"Edit25", "k09", "CheckBox11", 1},  {"Edit22", "b9", "CheckBox23", 2},  {"Edit26", "k010", "CheckBox12", 1},
                   {"Edit23", "b10", "CheckBox24", 2},  {"Edit27", "k011", "CheckBox13", 1}, {"Edit24", "b11", "CheckBox25", 2},
                   {"Edit12", "beta", "CheckBox26", 1}, {"Edit13", "Cdl", "CheckBox27", 1}},
        .elementEdits = {"Edit28", "Edit29", "Edit30", "Edit31", "Edit32", "Edit33", "Edit34", "Edit35", "Edit36", "Edit37"},
        .coefficientEdits = {{1, "Edit38"}, {2, "Edit39"}, {3, "Edit40"}, {4, "Edit41"}, {5, "Edit42"}, {6, "Edit43"},
                             {7, "Edit44"}, {8, "Edit45"}},
        .coefficientLabels = {"A4", "B4", "G4", "H4", "D4", "T4", "V4", "U4"},
        .dataSets = {{"", "", "optimD1.dat", false, "Optimization D, 4 adsorbed intermediates"}},
        .defaultDataSet = 0,
        .measuredAt = {{"RadioButton5", "-1.50", -1.5}, {"RadioButton3", "-1.472", -1.472}, {"RadioButton2", "-1.44", -1.44},
                       {"First", "-1.41", -1.41}},
        .defaultMeasuredAt = 0, .measuredPrecision = 5,
        .eEdit = "Edit14", .eDefault = -1.5, .eLow = C::kElementsLow, .eHigh = C::kElementsHigh,
        .curveStart = C::kCurveStart, .curveStep = (C::kCurveEnd - C::kCurveStart) / 40, .curvePoints = 40,
        .eo = C::kEo, .area = C::kArea, .eoLabel = "Eo = -1.4 V", .areaLabel = "A = 0.2 cm2",
        .misfitEdit = "Edit46", .zChiEdit = "Edit47", .statusLabel = "Label13", .proceedName = "ProceedBtn",
        .questionCaption = " Optimization completed... ", .thetaCaptions = {},
        .currentLabel = false, .loadCaseShowsDataFile = false, .formActivateSetsKineticData = false};
    return s;
}

// ---- B and C ----------------------------------------------------------------------

TOptB2Form::TOptB2Form(QWidget* owner) : TOptimisationForm(owner, OptB2Spec()) {
    // The radios come back in the order of this list, so r[0] is the "E - LOG(I)" button. Style 3
    // is checked at the start and kept as plotStyle for the first drawing.
    const auto r = AddStyleRadios(
        {{"RadioButton9", "E - LOG(I)", 3}, {"RadioButton7", "LOG(I) - E", 2}, {"RadioButton8", "Coverage", 1}}, 3);
    RadioButton9 = r[0];
    RadioButton7 = r[1];
    RadioButton8 = r[2];
}

void TOptB2Form::PlotCurves(int style) {
    if (style == 1) {
        PlotCoverages({"Optimization Example B", "Surface Coverage"}, "POTENTIAL (V)", "COVERAGE",
                      {"Theta1", "Theta2", "Theta3"});
    } else if (style == 2) {
        // The same curve as in the last branch with the axes exchanged: here potential is the
        // first vector and current the second. The factor 1000 turns A/cm2 into mA/cm2, so a size
        // of 0.002 is drawn as 2. Any style other than 1 or 2 falls to the last branch.
        PlotStyle({"Optimization Example B", "Current density"}, {false, "POTENTIAL (V)"},
                  {true, "CURRENT DENSITY (MA/SQCM)"}, {{"Net", curveE, Scaled(curveI, 1000, true)}});
    } else {
        PlotStyle({"Optimzation Example B", "Current density"}, {true, "CURRENT DENSITY (MA/SQCM)"},
                  {false, "POTENTIAL (V)"}, {{"Net", Scaled(curveI, 1000, true), curveE}});
    }
}

// ---- A ------------------------------------------------------------------------------

TOptimA2Form::TOptimA2Form(QWidget* owner) : TOptimisationForm(owner, OptimA2Spec()) {
    // The 2 at the end must be one of the listed styles, or no radio would be checked. It matches
    // loadCaseStyle, so the first load does not change it.
    const auto r = AddStyleRadios({{"IVButton", "E - LOG (I)", 2}, {"CoverageButton", "Coverages", 1}}, 2);
    IVButton = r[0];
    CoverageButton = r[1];
}

void TOptimA2Form::PlotCurves(int style) {
    if (style == 1) {
        PlotCoverages({"Electrode Polarization Curve", "Simulation A"}, "POTENTIAL, V", "COVERAGE",
                      {"THETA1", "THETA2"});
    } else {
        // The series keeps the title it had (THETA1 after the coverages).
        const std::string title = Series(1).Title.empty() || Series(1).Title == "Series1" ? "THETA1" : Series(1).Title;
        // lastProceedOptimized is set when Proceed is clicked, before the curves are redrawn, so
        // the second title line tells whether Proceed last asked for a fit or for the start
        // values.
        PlotStyle({"Simulation A", lastProceedOptimized ? "Optimum kinetic parameters" : "Initial kinetic parameters"},
                  {false, "POTENTIAL (V)"}, {true, "CURRENT DENSITY (MA/SQCM)"}, {{title, curveE, Scaled(curveI, 1000)}});
    }
}

// ---- D ------------------------------------------------------------------------------

TOptimDForm::TOptimDForm(QWidget* owner) : TOptimisationForm(owner, OptimDSpec()) {
    // The base constructor has named this label "SourceLabel"; after this line a search by object
    // name finds it as "Label1" in this window.
    SourceLabel->setObjectName("Label1");
    const auto r = AddStyleRadios({{"CurrentBtn", "I - E", 2}, {"CoverageBtn", "Coverages", 1}}, 2);
    CurrentBtn = r[0];
    CoverageBtn = r[1];
}

void TOptimDForm::PlotCurves(int style) {
    if (style == 1) {
        // PlotCoverages pairs titles with curves by position, so these four must follow the order
        // of theta[1] to theta[4] in the kinetics.
        PlotCoverages({"Zinc Electrowinning", "Coverages"}, "POTENTIAL (V)", "COVERAGES", {"ZnOH", "ZnH", "Zn+", "Zn*"});
    } else {
        PlotStyle({"Zinc Electrowinning", "Current"}, {false, "POTENTIAL (V)"}, {false, "CURRENT DENSITY (MA/SQCM)"},
                  {{"Net", curveE, Scaled(curveI, 1000)}});
    }
}

}  // namespace pellucor::kinwin
