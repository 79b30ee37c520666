/*
 * Runs the window for the transpassive dissolution of Ni-Cr alloys. An alloy radio copies a
 * built-in set into params, which then feeds both the polarization curve over a range of
 * potentials and the spectrum at E. The curve is stored and can be redrawn in either plot style
 * without new kinetics, while the spectrum goes through point, which holds the latest kinetic
 * result. Edits reach params only through ReadParameters(), so the kinetic road calls it before it
 * computes. The other road sends the element values of the equivalent circuit.
 */
#include "kinetics/windows/TNiCrForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/ProgramState.h"

namespace pellucor::kinwin {

using namespace kinmodels;

TNiCrForm::TNiCrForm(QWidget* owner) : TReactionModelForm(owner, "NiCrForm") {
    // The controls have to exist before the Bind() calls below, which look them up by name to fill
    // the member pointers.
    Build(Spec());
    Bind(Label18, "Label18");
    BindEdits(Edit);
    // Only the first entry spells out std::pair. The element type of the list is deduced from it
    // and the other entries are converted to it.
    for (auto [label, name] : {std::pair{&Label6, "Label6"}, {&Label2, "Label2"}, {&Label3, "Label3"},
                               {&Label33, "Label33"}, {&Image1, "Image1"}, {&Label42, "Label42"},
                               {&Label26, "Label26"}, {&Label34, "Label34"}})
        Bind(*label, name);
    for (auto [radio, name] : {std::pair{&RadioButton1, "RadioButton1"}, {&RadioButton2, "RadioButton2"},
                               {&RadioButton3, "RadioButton3"}, {&RadioButton4, "RadioButton4"},
                               {&RadioButton5, "RadioButton5"}, {&RadioButton6, "RadioButton6"},
                               {&RadioButton7, "RadioButton7"}, {&RadioButton8, "RadioButton8"},
                               {&RadioButton9, "RadioButton9"}})
        Bind(*radio, name);
    Bind(CheckBox1, "CheckBox1");
    Bind(CheckBox2, "CheckBox2");
    for (auto [button, name] : {std::pair{&SimulateZBtn, "SimulateZBtn"}, {&CopyBitBtn, "CopyBitBtn"},
                                {&CloseBtn, "CloseBtn"}})
        Bind(*button, name);

    // Its numbers: the first set at 1.3 V (shown at the first showing).
    SelectParameterSet(1);
}

// Describes the window as data for Build(): the control rows, the names of the circuit controls
// and the table that ties edits to fields. The handlers capture this and the table holds addresses
// inside params, so a new set has to be assigned into the same params object, as
// SelectParameterSet() does.
ModelWindowSpec TNiCrForm::Spec() {
    ModelWindowSpec spec{" Transpassive Dissolution of Ni-Cr alloys, Ref: dissolution through Ni(II)_ad and "
                         "Cr(III)_ad on the alloy surface",
                         QSize(1000, 600),
                         {QRect(8, 8, 400, 420), 3, true, {}, {"Electrode Polarization Curve "}, "Potential (V)",
                          "Current density (mA/cm2)"},
                         {}};
    using C = ControlRow;
    // Panels: 1 reaction model, 2 equivalent circuit, 3 circuit type, 4 plot
    // style, 5 alloys.
    std::vector<C> t = {{C::Group, "", "Reaction model", QRect(416, 8, 300, 582)}};
    // The steps shown are numbered from 3 to 6, and so are the captions k03 to k06 and b3 to b6.
    // The arrays behind them run from 1 to 4, so "k03" is k0[1].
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
    AddRateRows(t, 1, columns, 184, 28, {"k03", "k04", "k05", "k06"}, {1, 2, 3, 4}, {"b3", "b4", "b5", "b6"},
                {5, 6, 7, 8});
    t.insert(t.end(), {{C::Label, "", "moles/cm2-s", QRect(55, 296, 100, 20), 1},
                       {C::Label, "", "1/ V", QRect(195, 296, 60, 20), 1}});
    AddBetaCdlRows(t, 1, columns, 322, 30, 12, 13);
    // Places a radio button inside its panel. The panels differ only in the y position, the text
    // and the handler.
    const auto radio = [](const char* name, const char* text, int y, int panel, bool checked,
                          std::function<void()> clicked) {
        return C{C::Radio, name, text, QRect(8, y, 150, 20), panel, checked, clicked};
    };
    // The set number is copied into the handler, because the handler runs long after this function
    // has returned. The alloy radios reach sets 1, 3, 6, 8 and 11.
    const auto set = [this](int number) { return [this, number] { SetRadioClick(number); }; };
    t.insert(
        t.end(),
        {{C::Label, "", "I (ma/cm2)", QRect(10, 392, 100, 22), 1},
         {C::Label, "Label6", "", QRect(120, 392, 100, 22), 1},
         {C::Label, "", "Ni(II)_ad", QRect(10, 420, 100, 22), 1},
         {C::Label, "Label2", "", QRect(120, 420, 100, 22), 1},
         {C::Label, "", "Cr(III)_ad", QRect(10, 448, 100, 22), 1},
         {C::Label, "Label3", "", QRect(120, 448, 100, 22), 1},
         {C::Group, "", "Equivalent circuit", QRect(724, 8, 268, 330)},
         {C::Label, "Label33", "(CR(LR)(LR))", QRect(10, 22, 140, 20), 2},
         {C::Label, "Image1", "", QRect(10, 46, 248, 100), 2},
         {C::Label, "", "Element values", QRect(10, 150, 150, 20), 2},
         {C::Label, "", "Cdl", QRect(10, 174, 40, 22), 2},
         {C::Edit, "Edit16", "", QRect(50, 174, 80, 22), 2},
         {C::Label, "Label42", "Rt", QRect(138, 174, 30, 22), 2},
         {C::Edit, "Edit17", "", QRect(170, 174, 88, 22), 2},
         {C::Label, "Label26", "L1", QRect(10, 204, 40, 22), 2},
         {C::Edit, "Edit18", "", QRect(50, 204, 80, 22), 2},
         {C::Label, "", "R1", QRect(138, 204, 30, 22), 2},
         {C::Edit, "Edit19", "", QRect(170, 204, 88, 22), 2},
         {C::Label, "Label34", "L2", QRect(10, 234, 40, 22), 2},
         {C::Edit, "Edit20", "", QRect(50, 234, 80, 22), 2},
         {C::Label, "", "R2", QRect(138, 234, 30, 22), 2},
         {C::Edit, "Edit21", "", QRect(170, 234, 88, 22), 2},
         {C::Label, "", "ohms-cm2", QRect(170, 260, 88, 20), 2},
         {C::Button, "CopyBitBtn", "Copy", QRect(10, 290, 90, 28), 2, false, [this] { CopyBitBtnClick(); }},
         {C::Group, "", "Circuit type", QRect(724, 344, 130, 70)},
         radio("RadioButton8", "(LR) based", 20, 3, true, [this] { RadioButton8Click(); }),
         radio("RadioButton7", "(CR) based", 44, 3, false, [this] { RadioButton7Click(); }),
         {C::Group, "", "Plot style", QRect(862, 344, 130, 70)},
         radio("RadioButton5", "LOG (I) - E", 20, 4, true, [this] { RadioButton5Click(); }),
         radio("RadioButton6", "Coverages", 44, 4, false, [this] { RadioButton6Click(); }),
         {C::Group, "", "Alloys", QRect(724, 420, 130, 140)},
         radio("RadioButton1", "Ni-10Cr, pH=0", 20, 5, true, set(1)),
         radio("RadioButton2", "Ni-20Cr, pH=0", 43, 5, false, set(3)),
         radio("RadioButton3", "Ni-10Cr, pH=5", 66, 5, false, set(6)),
         radio("RadioButton4", "Ni-20Cr, pH=5", 89, 5, false, set(8)),
         radio("RadioButton9", "OptimA", 112, 5, false, set(11)),
         {C::Label, "", "E (V)", QRect(862, 420, 40, 22)},
         {C::Edit, "Edit14", "", QRect(904, 420, 88, 22)},
         {C::Check, "CheckBox1", "Use Area", QRect(862, 448, 130, 20), 0, true},
         {C::Check, "CheckBox2", "Reac. Model", QRect(862, 472, 130, 20), 0, true},
         {C::Button, "SimulateZBtn", "Plot Z", QRect(862, 500, 130, 28), 0, false, [this] { SimulateZBtnClick(); }},
         {C::Button, "CloseBtn", "Close", QRect(862, 534, 130, 28), 0, false, [this] { close(); }}});
    // These are the edits that later receive the coefficients of the Faradaic admittance. The rows
    // are moved out here, so anything to be added to t has to come earlier.
    spec.parts = {YFPanelSpec{QRect(8, 435, 400, 155), {"A2", "B2", "D2", "T2"},
                              {"Edit9", "Edit10", "Edit11", "Edit15"}, "D2 > 0, T2 > 0", "Label18"},
                  std::move(t)};
    for (const char* l : {"Label6", "Label2", "Label3", "Label33"}) spec.styles.push_back({l, "background-color: yellow;"});
    spec.scaledImages = {"Image1"};

    // Names the controls that follow the circuit type: the code, the picture, the edits and the
    // three captions that change with it. The edits stand in the order Cdl, Rt, L1, R1, L2, R2,
    // that is two values and then two for each of the two branches, six together.
    spec.circuitCode = "Label33";
    spec.circuitImage = "Image1";
    spec.circuitEdits = {"Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"};
    spec.circuitLabels = {"Label42", "Label26", "Label34"};
    spec.branches = 2;
    // Edits 1 to 4 hold k0 and edits 5 to 8 hold b. For j = 2, Edit2 is bound to k0[2], captioned
    // "k04", and Edit6 to b[2], captioned "b4".
    for (int j = 1; j <= 4; ++j) {
        spec.parameters.push_back({EditName(j), &params.k0[j]});
        spec.parameters.push_back({EditName(4 + j), &params.b[j]});
    }
    spec.parameters.insert(spec.parameters.end(), {{"Edit12", &params.beta},
                                                   {"Edit13", &params.cdl},
                                                   {"Edit22", &params.eo},
                                                   {"Edit23", &params.xNi},
                                                   {"Edit14", &E, false}});
    return spec;
}

// Sets the road label and the circuit type at each activation, but loads the first set only once.
// The caseLoaded flag is raised at the end, so a later activation keeps the numbers then in the
// window.
void TNiCrForm::FormActivate() {
    Label18->setText("Kinetics + E");
    SetCircuitType(crBased);
    if (caseLoaded) return;
    setNumber = 1;
    E = 1.3;
    SetValue(Edit[14], E);
    SelectParameterSet(1);
    ShowParameters(false);
    plotStyle = 1;
    ComputePolarizationCurve();
    // The first spectrum stays in the window's own rows: showing the window
    // does not replace the data the main window holds.
    ComputeKineticSpectrum(E, false);
    // Now the coverages at E are written as well; the call before the curve filled in only the
    // parameters.
    ShowParameters(true);
    caseLoaded = true;
}

// An unknown number leaves both the set and setNumber as they were. Other methods look up the
// titles with setNumber and use the result without a null check, so setNumber has to name an
// existing set at all times.
void TNiCrForm::SelectParameterSet(int set) {
    const NiCrSet* s = NiCrParameterSet(set);
    if (!s) return;
    setNumber = set;
    params = s->params;
}

// Writes the parameters to their edits and, if asked, the steady-state coverages at E. The current
// in Label6 is not written here; it comes with the spectrum.
void TNiCrForm::ShowParameters(bool withCoverages) {
    ShowParameterTable();
    // The double-layer capacity of the circuit is copied as text from the parameter edit, so both
    // show the same digits. This has to follow the table, which fills Edit13.
    Edit[16]->setText(Edit[13]->text());
    if (!withCoverages) return;
    const NiCrPoint p = NiCrSteadyState(params, E);
    Label2->setText(ShowValue(p.thetaNi));
    Label3->setText(ShowValue(p.thetaCr));
    SetValue(Edit[14], E);
}

// Computes the curve from params as they stand, without looking at the edits, and ends by drawing
// it in the current plot style. A caller that wants typed values has to read them first.
void TNiCrForm::ComputePolarizationCurve() {
    curveE.clear();
    curveI.clear();
    curveNi.clear();
    curveCr.clear();
    // The potentials are counted from 1 up to and including NiCrCurvePoints. One value goes into
    // each vector per pass, so equal indices belong to the same potential.
    for (int i = 1; i <= NiCrCurvePoints; ++i) {
        const double e = NiCrCurvePotential(i);
        const NiCrPoint p = NiCrSteadyState(params, e);
        curveE.push_back(e);
        curveI.push_back(p.current);
        curveNi.push_back(p.thetaNi);
        curveCr.push_back(p.thetaCr);
    }
    PlotCurves(plotStyle);
}

// Draws from the stored curve only. Style 2 gives the coverages and any other value gives the
// current. The chart title comes from the chosen set.
void TNiCrForm::PlotCurves(int style) {
    const std::string chartTitle = NiCrParameterSet(setNumber)->chartTitle;
    if (style == 2) {
        StartCurves({"Surface coverages", chartTitle});
        SetAxis(Chart1->BottomAxis, false, "POTENTIAL (V)");
        SetAxis(Chart1->LeftAxis, false, "COVERAGE");
        AddCurve(1, "Ni(II)", curveE, curveNi);
        AddCurve(2, "Cr(III)", curveE, curveCr);
        return;
    }
    StartCurves({"Current Density", chartTitle});
    SetAxis(Chart1->BottomAxis, false, "POTENTIAL (V)");
    SetAxis(Chart1->LeftAxis, true, "CURRENT DENSITY (MA/SQCM)");
    // The curve is stored in A/cm2 and scaled for the chart alone, so 0.002 is drawn as 2 mA/cm2
    // and redrawing does not scale it twice.
    std::vector<double> mA;
    for (double i : curveI) mA.push_back(1000 * i);
    AddCurve(1, "cd", curveE, mA);
}

// Computes the kinetics at one potential into point and shows the coverages, the current, the
// coefficients and the elements. With report set it may warn, and it leaves the storing of the
// spectrum to the caller. Without report it stays silent and stores the spectrum in the window's
// own rows.
bool TNiCrForm::ComputeKineticSpectrum(double potential, bool report) {
    point = NiCrKinetics(params, potential, CircuitTypeFromFlag(crBased));
    // Without usable coefficients the method stops before any label or edit is changed, so the
    // window keeps showing the previous result although point has been replaced.
    if (!CoefficientsUsable(point.status)) {
        if (report) ReportKinetics(point.status, "The kinetics have no finite steady state at E = " + ShowValue(potential));
        return false;
    }
    Label2->setText(ShowValue(point.thetaNi));
    Label3->setText(ShowValue(point.thetaCr));
    Label6->setText(ShowValue(1000 * point.current));
    ShowCoefficients(yfEdits, 2, point.a);
    ShowElements(point.invRt, point.e, point.J, point.u, point.w);
    // A usable result can still have a status other than Ok. That earns a warning about the
    // branches, but the work goes on.
    if (report && point.status != KineticStatus::Ok)
        ReportKinetics(point.status, "The relaxations at E = " + ShowValue(potential) +
                                         " cannot be drawn as branches; the spectrum is computed all the same");
    // KineticsRoad() passes the spectrum on itself, with the title of the set, so it must not be
    // stored here too.
    if (report) return true;
    return PutKineticSpectrum(Admittance(), false, "", potential, NiCrArea, CheckBox1->isChecked());
}

// The kinetic 1/Rt whatever the circuit type.
KineticAdmittance TNiCrForm::Admittance() const { return TReactionModelForm::Admittance(2, point.a, point.invRt, params.cdl); }

bool TNiCrForm::KineticsRoadChosen() const { return CheckBox2->isChecked(); }

// The order matters: the edits are read first, so the curve and the spectrum use the same typed
// values. The && keeps a failed computation from sending a spectrum built on an unusable point.
// The title is that of the last chosen alloy, also after its parameters have been edited.
bool TNiCrForm::KineticsRoad() {
    ReadParameters();
    ComputePolarizationCurve();
    return ComputeKineticSpectrum(E, true) &&
           PutKineticSpectrum(Admittance(), true, NiCrParameterSet(setNumber)->modelTitle, E, NiCrArea,
                              CheckBox1->isChecked());
}

void TNiCrForm::ElementsRoad() {
    ReadParameters();
    SendCircuitElements();
}

// The new set is evaluated at the present E, which no set changes. ShowParameters() writes E back
// to its edit, so a potential typed there but not yet read is replaced. No spectrum is computed
// here; that waits for "Plot Z".
void TNiCrForm::SetRadioClick(int set) {
    SelectParameterSet(set);
    ShowParameters(true);
    ComputePolarizationCurve();
}

// Keeps the style for later curves and redraws the stored one, with no new kinetics.
void TNiCrForm::RadioButton5Click() {
    plotStyle = 1;
    PlotCurves(1);
}
void TNiCrForm::RadioButton6Click() {
    plotStyle = 2;
    PlotCurves(2);
}
// True selects the (CR) based circuit, the same meaning as the crBased flag that the kinetics are
// computed with.
void TNiCrForm::RadioButton7Click() { SetCircuitType(true); }
void TNiCrForm::RadioButton8Click() { SetCircuitType(false); }

}  // namespace pellucor::kinwin
