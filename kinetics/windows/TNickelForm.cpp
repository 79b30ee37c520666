/*
 * Runs the nickel deposition window, where rate parameters are read from a data file or typed,
 * fitted to measured data, and turned into a polarization curve and a spectrum. Values passes from
 * the file or the edits into the steady-state model, whose result at E is kept in point and shown
 * from there. The display and the admittance both read point, so SteadyState() has to run after
 * any change of values or E. "Proceed" loads the start values or runs the search, while "Plot Z"
 * takes the kinetic, the measured or the typed element road.
 */
#include "kinetics/windows/TNickelForm.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"
#include "platform/qt/WidgetKit.h"

namespace pellucor::kinwin {

using namespace kinmodels;

namespace {
// The element texts passed along with this code follow its order: Re, Cdl, Rt, L, R.
constexpr const char* kCode = "R(CR(LR))";
constexpr const char* kTitle = "Electrocrystallization of nickel";
// Record i (1..6) is shown in this edit.
constexpr int kParamEdit[7] = {0, 1, 3, 4, 6, 7, 8};
// Listed by record number, with slot 0 unused. Read through kParamEdit, record 2 belongs to Edit3,
// so k30 starts at 1e5, and record 3 belongs to Edit4, so b1 starts at 20.
const double kBuiltIn[7] = {0, 1.0, 1e5, 20, 10, 0.001, 1e-6};
// These texts serve both as radio captions and as numbers parsed in MeasuredAtClick(), so each one
// from index 1 on has to stay a plain number.
const char* const kMeasuredAt[5] = {"", "-0.95", "-0.98", "-1.03", "-1.10"};
}  // namespace

TNickelForm::TNickelForm(QWidget* owner) : TReactionModelForm(owner, "NickelForm") {
    using C = ControlRow;
    // Panels: 1 YF, 2 kinetic parameters, 3 chi-squared, 4 equivalent
    // circuit, 5 element values, 6 plot style, 7 kinetic pars, 8 measured
    // at, 9 road.
    std::vector<C> t = {{C::Group, "", "Electrochemical pars in YF", QRect(8, 416, 420, 90)}};
    AddCaptionedEdits(t, 1, {8, 24, 152, 0, 2, true, 26, 28, 110}, {{15, "A1"}, {16, "D1"}});
    t.insert(t.end(), {{C::Label, "Label30", "Kinetics + E", QRect(8, 56, 200, 22), 1},
                       {C::Label, "Image2", "", QRect(436, 8, 260, 120)},
                       {C::Group, "", "Kinetic parameters", QRect(436, 134, 260, 250)}});
    // The rows are laid out by reaction step, k10 with b1 and k30 with b3, which is not the order
    // of the records. The edit numbers have to agree with kParamEdit.
    AddCaptionedEdits(t, 2, {8, 22, 0, 27, 6, false, 60, 62, 110},
                      {{1, "k10"}, {4, "b1"}, {3, "k30"}, {6, "b3"}, {7, "[NiOH+]"}, {8, "beta"}});
    t.insert(t.end(), {{C::Label, "", "Eo = 0 V", QRect(190, 22, 66, 22), 2},
                       {C::Label, "", "NiOH(ad)", QRect(8, 190, 70, 22), 2},
                       {C::Label, "Label25", "", QRect(80, 190, 100, 22), 2},
                       {C::Group, "", "Chi-squared", QRect(436, 390, 260, 90)}});
    AddCaptionedEdits(t, 3, {8, 22, 0, 30, 2, false, 80, 84, 120}, {{5, "Pars in YF"}, {14, "Z value"}});
    t.insert(t.end(), {{C::Group, "", "Equivalent circuit", QRect(704, 8, 140, 150)},
                       {C::Label, "Label10", kCode, QRect(8, 20, 120, 22), 4},
                       {C::Label, "Image1", "", QRect(8, 46, 124, 96), 4},
                       {C::Group, "", "Element values", QRect(704, 164, 140, 200)}});
    // Re has its own edit, Edit2, and is left out of circuitEdits below, which names only Cdl, Rt,
    // L and R.
    AddCaptionedEdits(t, 5, {8, 22, 0, 28, 5, false, 30, 32, 92}, {{2, "Re"}, {9, "Cdl"}, {11, "Rt"}, {12, "L"}, {13, "R"}});
    t.insert(t.end(), {{C::Label, "", "ohms-cm2", QRect(40, 166, 90, 22), 5},
                       {C::Label, "", "File name :", QRect(852, 8, 140, 20)},
                       {C::Label, "Label29", "", QRect(852, 28, 140, 20)}});
    // The style numbers do not follow the button numbers: RadioButton1 is style 2, the one the
    // window starts with, and RadioButton2 is style 1.
    AddRadioGroup(t, "Plot style", QRect(852, 52, 140, 100), {8, 20, 25, 126, 22},
                  {{"RadioButton2", "E - LOG (I)", Recurve(1, false)}, {"RadioButton1", "LOG (I) - E", Recurve(2, false)},
                   {"RadioButton3", "Coverage", Recurve(3, false)}}, 1);
    AddRadioGroup(t, "Kinetic pars", QRect(852, 156, 140, 78), {8, 20, 26, 126, 22},
                  {{"RadioButton7", "Init. guess"}, {"RadioButton8", "Optimize"}});
    t.insert(t.end(),
             {{C::Label, "Label5", "Not computed ...", QRect(852, 238, 140, 20)},
              {C::Button, "ProceedBtn", "Proceed", QRect(852, 260, 100, 28), 0, false, [this] { ProceedBtnClick(); }},
              {C::Label, "", "E (V)", QRect(852, 296, 40, 22)},
              {C::Edit, "Edit10", "", QRect(894, 296, 98, 22)}});
    // The index is copied into each handler, since the handlers outlive the constructor.
    const auto at = [this](int i) { return [this, i] { MeasuredAtClick(i); }; };
    AddRadioGroup(t, "Measured at", QRect(852, 324, 140, 130), {8, 20, 26, 120, 22},
                  {{"RadioButton9", kMeasuredAt[1], at(1)}, {"RadioButton10", kMeasuredAt[2], at(2)},
                   {"RadioButton11", kMeasuredAt[3], at(3)}, {"RadioButton12", kMeasuredAt[4], at(4)}});
    // Two of the three choices lead to ElementsRoad(). "Msd. data" first fills the element edits
    // from the measured row, and "Elements" sends them as they stand.
    AddRadioGroup(t, "Get Z from:", QRect(704, 370, 140, 104), {8, 20, 26, 126, 22},
                  {{"RadioButton4", "Kinetics + E"}, {"RadioButton5", "Msd. data"}, {"RadioButton6", "Elements"}});
    t.insert(
        t.end(),
        {{C::Button, "CurrentBitBtn", "Plot Z", QRect(704, 484, 100, 28), 0, false, [this] { CurrentBitBtnClick(); }},
         {C::Button, "CopyBitBtn", "Copy", QRect(812, 484, 100, 28)},
         {C::Button, "CloseBtn", "Close", QRect(704, 520, 100, 28), 0, false, [this] { CloseBtnClick(); }}});
    // "R(CR(LR))": the series resistance Re before the one-branch circuit.
    Build({.caption = " Electrocrystallization of Nickel. Ref: nickel deposition through NiOH(ad)",
           .size = QSize(1000, 600),
           .chart = {QRect(8, 8, 420, 400), 1, false},
           .parts = {std::move(t)},
           .styles = Yellow({"Label25", "Label10"}),
           .scaledImages = {"Image1", "Image2"},
           .circuitCode = "Label10",
           .circuitImage = "Image1",
           .circuitEdits = {"Edit9", "Edit11", "Edit12", "Edit13"},
           .branches = 1,
           .yfEdits = {"Edit15", "Edit16"},
           .roadLabel = "Label30",
           .pictures = {{"Image1", "", "Label10"}, {"Image2", "NiDepModel.BMP"}},
           .members = Joined({Numbered("RadioButton", MeasuredAt, 9), {{"Label5", Label5}, {"Label10", Label10},
                               {"Label25", Label25}, {"Label29", Label29}, {"Label30", Label30}, {"Image1", Image1},
                               {"Image2", Image2}, {"RadioButton1", RadioButton1}, {"RadioButton2", RadioButton2},
                               {"RadioButton3", RadioButton3}, {"RadioButton4", RadioButton4},
                               {"RadioButton5", RadioButton5}, {"RadioButton6", RadioButton6},
                               {"RadioButton7", RadioButton7}, {"RadioButton8", RadioButton8},
                               {"ProceedBtn", ProceedBtn}, {"CurrentBitBtn", CurrentBitBtn}}}),
           .life = {.curvePoints = NickelCurvePoints, .curvePotential = NickelCurvePotential}});
    kineticsLabel = KineticsLabel::AfterRoad;
    E = -0.95;
    plotStyle = 2;
    // Counted from 1 like the records. The vector has to exist before ReadParameters() writes into
    // it.
    values = AllocVector(1, NickelParamCount);
}

// Loads and draws the case at the first activation only, so returning to the window does not
// discard typed or fitted values.
void TNickelForm::FormActivate() {
    if (caseLoaded) return;
    // This path is only shown in the window; ReadModelData() gives the file name to the reader
    // itself.
    const std::string path = WithTrailingBackslash(State().Folders.KineticsFolder) + "ni_dep.dat";
    platform::qt::ShowPathIn(*Label29, QString::fromStdString(StoredPath(State().Folders.AppFolder, path)));
    LoadCase();
    plotStyle = 2;
    ShowCase();
    // ShowCase() has just filled point at E. A spectrum is built only from a clean status, because
    // Admittance() divides by its Rt.
    if (point.status == KineticStatus::Ok) ComputeOwnSpectrum(Admittance(), 1.0, false);
    caseLoaded = true;
}

// Returns false without touching values when the file cannot be read, and LoadCase() then falls
// back on the built-in numbers.
bool TNickelForm::ReadModelData() {
    if (!ReadFitDataFile("ni_dep.dat", kinfit::FitDataLayout::Basic, data)) return false;
    // Room is kept for the six model parameters even if the file has fewer. With 4 records the
    // vector still runs from 1 to 6, and with 8 it runs from 1 to 8.
    values = AllocVector(1, std::max(NickelParamCount, data.paramCount()));
    // The file's records count from 0 and values counts from 1, so record 1 comes from params[0].
    for (int i = 1; i <= data.paramCount(); ++i) values[i] = data.params[static_cast<size_t>(i - 1)].value;
    return true;
}

// Restores the starting case. Cdl and Re are fixed here and do not come from the file. The result
// is true in either case, since the built-in values replace a missing file. Apart from E, the
// edits are not written until ShowCase() runs.
bool TNickelForm::LoadCase() {
    cdl = 9e-6;
    re = 9.5;
    if (!ReadModelData()) {
        // Without the file the built-in values stand.
        values = AllocVector(1, NickelParamCount);
        for (int i = 1; i <= NickelParamCount; ++i) values[i] = kBuiltIn[i];
    }
    E = -0.95;
    // The edit is set together with E, because ReadParameters() takes E back from it.
    Edit[10]->setText("-0.95");
    return true;
}

// Reads the inputs only: the six parameters, Cdl, E and Re. Rt, L and R are results of the
// kinetics and are not taken from their edits here.
void TNickelForm::ReadParameters() {
    for (int i = 1; i <= NickelParamCount; ++i) values[i] = ReadValue(Edit[kParamEdit[i]]);
    cdl = ReadValue(Edit[9]);
    E = ReadValue(Edit[10]);
    re = ReadValue(Edit[2]);
}

// Writes the members back to the edits. The potential argument is unused; the E shown is the
// member. Since Rt, L, R and the coefficients come from point, SteadyState() has to run first.
// Measured or typed element values in these edits are overwritten.
void TNickelForm::ShowParameters(double) {
    for (int i = 1; i <= NickelParamCount; ++i) SetValue(Edit[kParamEdit[i]], values[i]);
    SetValue(Edit[9], cdl);
    SetValue(Edit[10], E);
    SetValue(Edit[2], re);
    SetValue(Edit[11], point.Rt);
    SetValue(Edit[12], point.L);
    SetValue(Edit[13], point.R);
    SetValue(Edit[15], point.a1);
    SetValue(Edit[16], point.a5);
    Label25->setText(ShowValue(point.theta));
    Label30->setText(RadioButton4->isChecked() ? "Kinetics + E" : "Elements");
}

void TNickelForm::SteadyState(double potential) { point = NickelSteadyState(Params(), potential); }

// Uses a local result, so computing the curve leaves point, which belongs to E, as it was.
std::vector<double> TNickelForm::CurvePoint(double e) {
    const NickelPoint p = NickelSteadyState(Params(), e);
    return {p.current, p.theta};
}

// The stored current is scaled by 1000 for the chart only, so 0.002 A is drawn as 2 mA.
void TNickelForm::PlotCurves(int style) {
    PlotPolarization(style, {2, 1, "CURRENT, MA", "Surface coverage with NiOH(ads)", "POTENTIAL, V"}, curveE,
                     Scaled(curves[0], 1000), curves[1]);
}

bool TNickelForm::ComputeKineticSpectrum(double potential) {
    SteadyState(potential);
    // A true answer means that the status was reported as a failure, and nothing is stored then.
    if (ReportKinetics(point.status, "The kinetics have no finite steady state at E = " + ShowValue(potential)))
        return false;
    return PutKineticSpectrum(Admittance(), kTitle, potential, 1.0, false, kCode,
                              {ShowValue(re), ShowValue(cdl), ShowValue(point.Rt), ShowValue(point.L), ShowValue(point.R)});
}

// The steady state at E comes before the display, which shows the contents of point.
void TNickelForm::ShowCase() {
    ComputePolarizationCurve();
    SteadyState(E);
    ShowParameters(E);
}

// The curve and the edits are refreshed first, so they are up to date even if the spectrum is then
// refused.
bool TNickelForm::Recompute() {
    ShowCase();
    return ComputeKineticSpectrum(E);
}

void TNickelForm::ShowMeasuredElements() {
    // The first measured potential is used if no radio is checked.
    int index = 1;
    for (int i = 1; i <= 4; ++i)
        if (MeasuredAt[static_cast<size_t>(i)]->isChecked()) index = i;
    // Re, Cdl, Rt, L, R.
    if (!ShowMeasuredRow(data, index, "fit potential", {Edit[2], Edit[9], Edit[11], Edit[12], Edit[13]},
                         {9.99e-10, 9.99e19, 9.99e-10, 9.99e19, 9.99e-10}))
        return;
    // Reached only when the row was shown, so E changes together with the elements. The potentials
    // count from 0, so the fourth radio takes potentials[3].
    E = data.potentials[static_cast<size_t>(index - 1)];
    SetValue(Edit[10], E);
}

// Sends the texts straight from the edits, so what is shown is what goes out. The potential handed
// to the program state is clamped to the model's range, while E and its edit stay unchanged.
void TNickelForm::SendElements() {
    SendElementsToSimulator(kCode, {Edit[2]->text(), Edit[9]->text(), Edit[11]->text(), Edit[12]->text(), Edit[13]->text()},
                            1, [this] { State().Model.Potential = ClampNickelPotential(ReadValue(Edit[10])); });
}

// Packs point for the spectrum of one adsorbed species. Only coefficients 1 and 5 are set and the
// others stay zero. An Rt of 50 becomes 0.02. Rt must not be zero, which is why the callers check
// the status first.
KineticAdmittance TNickelForm::Admittance() const {
    TransferCoefficients a{};
    a[1] = point.a1;
    a[5] = point.a5;
    return {1, a, 1 / point.Rt, cdl, re};
}

bool TNickelForm::KineticsRoad() {
    ReadParameters();
    return Recompute();
}

void TNickelForm::ElementsRoad() {
    // The measured row has to be in the edits before SendElements() reads them.
    if (RadioButton5->isChecked()) ShowMeasuredElements();
    SendElements();
}

// With "Init. guess" the starting case is loaded again and typed values are dropped, E included.
// With "Optimize" the search starts from the edits, so a second press continues from the last fit.
void TNickelForm::ProceedBtnClick() {
    if (RefusedWhileRunning("Proceed")) return;
    if (RadioButton7->isChecked()) {
        LoadCase();
    } else {
        ReadParameters();
        Label5->setText("Computing ...");
        const auto& o = State().Options;
        lastSearch = RunNickelSearch(searchRule, values, data, cdl, re, o.MinFreqExponent, o.MaxFreqExponent);
        // A search that did not run leaves by this return, so the curve, the spectrum and the
        // edits are not recomputed.
        if (!lastSearch.search.ran) {
            ShowWarning(lastSearch.search.message);
            Label5->setText("Not computed ...");
            return;
        }
        values = lastSearch.search.values;
        SetValue(Edit[5], lastSearch.parsInYF);
        SetValue(Edit[14], lastSearch.zValue);
        // E as its edit shows it.
        SetValue(Edit[10], E);
        E = ReadValue(Edit[10]);
        // Draws the fitted curve and fills the edits before any of the warnings below can appear.
        ShowCase();
        // "Done!" only where the search ended at a fit.
        const kinfit::SearchEnd end =
            kinfit::JudgeSearchEnd(lastSearch.search, lastSearch.rounding, lastSearch.oppositeSigns);
        Label5->setText(QString::fromStdString(end.label));
        // At most one warning is given. A search that stopped short of a minimum comes before a
        // local minimum, and the mirror fit is mentioned only if neither applies.
        if (end.kind == kinfit::SearchEnd::Kind::NotAtMinimum)
            ShowWarning(end.message + " Proceed again with \"Optimize\" to continue from them.");
        else if (end.kind == kinfit::SearchEnd::Kind::LocalMinimum)
            ShowWarning(end.message + " Type other start values (rate constants a factor of 3 or so, potential "
                                      "factors 20 % away) and Proceed again with \"Optimize\".");
        else if (lastSearch.mirrorFits)
            ShowWarning(NickelMirrorMessage(values, lastSearch.mirror));
    }
    // Serves both choices. After "Init. guess" this is what first brings the loaded values into
    // the edits, and in both cases it computes the spectrum.
    Recompute();
}

// Changes only the edit; E follows when the edits are next read. The caption passes through a
// number, so "-1.10" becomes -1.1 before it is formatted.
void TNickelForm::MeasuredAtClick(int index) {
    Edit[10]->setText(QString::fromStdString(FormatGeneral(std::stod(kMeasuredAt[index]), 5)));
}

// Leaves a potential within the model's range in both E and its edit for the next time the window
// is opened.
void TNickelForm::CloseBtnClick() {
    E = ClampNickelPotential(ReadValue(Edit[10]));
    SetValue(Edit[10], E);
    close();
}

}  // namespace pellucor::kinwin
