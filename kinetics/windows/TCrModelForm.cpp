/*
 * Runs the chromium passivation window: it turns kinetic parameters from a data file into a
 * polarization curve, thirteen circuit element values and, on request, an optimized parameter set.
 * Activation and the Proceed button both go through RunPatternSearch, which fills initial, the
 * curve and, when optimizing, optimum; PlotCurves and ShowParameterValues then display them. The
 * optimize flag selects the parameter set behind the curve and the element values, so it must be
 * set before RunPatternSearch is called. ElementsRoad is the second path: it settles what stands
 * in the element edits and sends those texts to the simulator.
 */
#include "kinetics/windows/TCrModelForm.h"

#include <cmath>

#include "core/FileWriting.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "dialogs/input/TSelectNdxForm.h"
#include "platform/Services.h"

namespace pellucor::kinwin {

using namespace kinmodels;

namespace {
constexpr const char* kCode = "(QR(RO)(RC)(RL)(RQ))";
// Slot 0 is a filler, so that index i means the same element here, in Edit[i] and in the computed
// el.e[i].
const char* const kElementNames[14] = {"",     "Cdl",   "ndl", "Rt", "Rdiff", "Ydiff", "B",
                                       "Rpass", "Cpass", "Rb",  "Lb", "Rgox",  "Cgox",  "ngox"};
// Shown in place of a measured value of magnitude below 1e-32.
const double kElementDefault[14] = {0, 9.99e-10, 0.999, 9.99e10, 9.99e10, 9.99e-10, 0.999,
                                    9.99e10, 9.99e10, 9.99e10, 9.99e-10, 9.99e10, 9.99e10, 0.999};
// Also counted from 1. The blank captions at even places up to 18 belong to the right-hand edit
// beside a captioned one; from 19 on both columns have captions.
const char* const kParamCaptions[27] = {"",   "k01", "", "k02", "", "k03",  "", "k-03", "", "k04", "", "k-04", "", "k05",
                                        "",   "k06", "", "k07", "", "k",    "box", "Cdl", "gh", "gox0", "[H+]", "beta", "Ag"};
}  // namespace

TCrModelForm::TCrModelForm(QWidget* owner) : TReactionModelForm(owner, "CrModelForm") {
    using C = ControlRow;
    std::vector<C> t;
    const char* help[4] = {"Input : Reaction model, init. guess of kinetic pars,",
                           "element values estimated at 7 potentials", "Kinetic pars + E --> Element values --> Z",
                           "Optimization : Adjust the kinetic parameters "};
    for (int i = 0; i < 4; ++i) t.push_back({C::Label, "", help[i], QRect(8, 420 + i * 20, 420, 20)});
    // Panels: 1 kinetic parameters with their "fixed" boxes (shown, not
    // changed), 2 element values, 3 kinetic pars, 4 road.
    t.push_back({C::Group, "", "Kinetic parameters ", QRect(436, 8, 330, 400)});
    for (int i = 1; i <= 26; ++i) {
        // Odd parameters go left and even ones right, two to a row: i = 3 gives col 0, row 1 and
        // so x = 6, y = 48, while i = 26 gives col 1, row 12 and so x = 168, y = 356.
        const int col = (i - 1) % 2, row = (i - 1) / 2;
        const int x = 6 + col * 162, y = 20 + row * 28;
        // Edit1 to Edit13 hold elements and Edit14 holds E, so parameter 1 is Edit15 and parameter
        // 26 is Edit40. ShowParameterValues relies on the same offset.
        t.insert(t.end(), {{C::Label, "", kParamCaptions[i], QRect(x, y, 36, 22), 1},
                           {C::Edit, EditName(14 + i), "", QRect(x + 38, y, 90, 22), 1},
                           {C::Check, "CheckBox" + std::to_string(i), "", QRect(x + 132, y, 22, 22), 1}});
    }
    t.insert(t.end(), {{C::Label, "Image1", "", QRect(774, 8, 278, 84)},
                       {C::Group, "", "Element values", QRect(774, 124, 150, 400)}});
    std::vector<std::pair<int, QString>> elements;
    for (int i = 1; i <= 13; ++i) elements.push_back({i, kElementNames[i]});
    AddCaptionedEdits(t, 2, {6, 20, 0, 28, 13, false, 44, 46, 92}, elements);
    t.push_back({C::Label, "Label4", kCode, QRect(774, 96, 200, 22)});
    const RadioColumn radios{6, 20, 26, 112, 22};
    AddRadioGroup(t, "Kinetic pars.", QRect(930, 150, 124, 78), radios,
                  {{"InputBtn", "Init. guess"}, {"OptimizeBtn", "Optimize"}});
    t.insert(t.end(),
             {{C::Label, "Label2", "Not computed...", QRect(930, 232, 124, 20)},
              {C::Button, "IvsEplot", "Proceed", QRect(930, 256, 100, 28), 0, false, [this] { IvsEplotClick(); }}});
    AddRadioGroup(t, "Get Z using", QRect(930, 290, 124, 104), radios,
                  {{"RadioButton2", "Kinetics + E"}, {"RadioButton1", "Exp. data"}, {"RadioButton3", "Elements"}});
    t.insert(t.end(),
             {{C::Label, "", "E (V)", QRect(930, 400, 40, 22)},
              {C::Edit, "Edit14", "", QRect(972, 400, 80, 22)},
              {C::Button, "SimulateZBtn", "Plot Z", QRect(930, 430, 100, 28)},
              {C::Button, "CopyBitBtn", "Copy", QRect(930, 464, 100, 28)},
              {C::Button, "CloseBtn", "Close", QRect(930, 498, 100, 28)}});
    Build({.caption = " Passivation of Chromium. Ref: film growth and dissolution through adsorbed intermediates",
           .size = QSize(1060, 640),
           .chart = {QRect(8, 8, 420, 400), 1, false},
           .parts = {std::move(t)},
           .styles = {{"Label4", "background-color: yellow;"}, {"Label2", "color: red;"}},
           .scaledImages = {"Image1"},
           .pictures = {{"Image1", "", "Label4"}},
           .members = Joined({Numbered("CheckBox", CheckBox), {{"Image1", Image1}, {"Label4", Label4},
                               {"Label2", Label2}, {"InputBtn", InputBtn}, {"OptimizeBtn", OptimizeBtn},
                               {"RadioButton2", RadioButton2}, {"RadioButton1", RadioButton1},
                               {"RadioButton3", RadioButton3}, {"IvsEplot", IvsEplot}}})});
    // Has to follow Build, since the pointers start as null and are bound there.
    for (int i = 1; i <= 26; ++i) CheckBox[static_cast<size_t>(i)]->setEnabled(false);
}

// Does its work on the first activation only; optimize is still false at that point unless it was
// set beforehand, so the curve comes from the file's values without a search. The E edit is
// written last because RunPatternSearch(true) leaves the potential of the curve's last element
// values in it.
void TCrModelForm::FormActivate() {
    if (caseLoaded) return;
    fileFaultReported = false;
    State().Model.Potential = 0.1;
    RunPatternSearch(true);
    PlotCurves(2);
    ShowInitialParameters();
    State().Model.Potential = 0.1;
    Edit[14]->setText("0.1");
    caseLoaded = true;
}

// The file is read anew at each call, so values changed on disk take effect with the next command.
// Each command clears fileFaultReported at its start, which lets the first failing read speak and
// keeps the later ones quiet.
bool TCrModelForm::ReadModelData() {
    // A command reads the file several times; its fault is told once.
    if (ReadFitDataFile("cr_passn2.dat", kinfit::FitDataLayout::WithFitFlags, data, !fileFaultReported)) return true;
    fileFaultReported = true;
    return false;
}

// Returns 0 as the sign of failure, and in that case leaves the edits as they were. On success it
// also overwrites the E edit, so callers that evaluate at some other potential must restore that
// edit afterwards.
double TCrModelForm::ComputeElementValues(double potential) {
    const CrElements el = CrElementValues(optimize ? optimum : initial, potential);
    if (ReportKinetics(el.status, "The kinetics give no element values at E = " + ShowValue(potential))) return 0;
    for (int i = 1; i <= 13; ++i) SetValue(Edit[static_cast<size_t>(i)], el.e[static_cast<size_t>(i)]);
    SetValue(Edit[14], potential);
    return el.conductance;
}

void TCrModelForm::RunPatternSearch(bool withCurve) {
    if (!ReadModelData()) return;
    // Starting from a fresh set means that parameters beyond the end of a short file do not keep
    // values from an earlier read. The file's list counts from 0 and the model's from 1:
    // data.params[0] becomes initial[1].
    initial = CrParams{};
    for (int i = 1; i <= data.paramCount() && i <= CrParamCount; ++i)
        initial[static_cast<size_t>(i)] = data.params[static_cast<size_t>(i - 1)].value;
    // Once a search has ended at a fit, later calls reuse optimum and go straight to the curve.
    if (optimize && !searchDone) {
        lastSearch = RunCrSearch(searchRule, data);
        // A search that did not run leaves optimum, the curve and the element edits untouched, and
        // searchDone stays false, so the next Proceed tries again.
        if (!lastSearch.search.ran) {
            ShowWarning(lastSearch.search.message);
            return;
        }
        // The end values are taken over and written to the file before the end is judged, so
        // optimum and "crkbs.dat" also reflect a search that did not end at a fit.
        optimum = CrFromValues(lastSearch.search.values);
        SaveTextFile(WithTrailingBackslash(State().Folders.KineticsFolder) + "crkbs.dat", lastSearch.crkbs);
        lastEnd = kinfit::JudgeSearchEnd(lastSearch.search, lastSearch.rounding, lastSearch.oppositeSigns);
        // Only a fit is kept for later "Proceed" clicks; otherwise the next
        // one searches again, from the file's start values as they are then.
        searchDone = lastEnd.kind == kinfit::SearchEnd::Kind::Fit;
        if (!searchDone)
            ShowWarning(lastEnd.message + " The search starts from the values in \"cr_passn2.dat\" (kinetics "
                                          "folder): change them there (rate constants a factor of 3 or so, potential "
                                          "factors 20 % away) and Proceed again with \"Optimize\".");
    }
    if (withCurve) {
        curve = CrPolarizationCurve(optimize ? optimum : initial);
        // An empty curve replaces a failed one, so no partial result is plotted as if it were
        // complete.
        if (ReportKinetics(curve.status, "The polarization curve meets potentials without element values"))
            curve = CrCurve{};
        // The curve's last element values (0.395 V) stay in the element
        // edits; the E edit shows the program's potential afterwards. The
        // program's potential may belong to another window (-0.95 V after
        // the nickel window), outside this model's range.
        ComputeElementValues(CrCurveLastElements);
    } else {
        ComputeElementValues(State().Model.Potential);
    }
}

void TCrModelForm::PlotCurves(int) {
    // The currents are scaled by 1000 to match the milliampere axis: 0.002 is drawn as 2.
    PlotStyle({"Passivation of Chromium",
               optimize ? "Optimum values of kinetic parameters" : "Initial values of kinetic parameters"},
              {false, "POTENTIAL (V)"}, {false, "CURRENT DENSITY (MA/SQCM)"},
              {{"", curve.potential, Scaled(curve.current, 1000)}});
}

void TCrModelForm::ShowInitialParameters() { ShowParameterValues(initial); }

void TCrModelForm::ShowOptimumParameters() { ShowParameterValues(optimum); }

// The numbers come from the argument; the file is read only for the flags, where type 0 means that
// the parameter is held fixed. Parameters the file does not list are shown unchecked.
void TCrModelForm::ShowParameterValues(const CrParams& values) {
    ReadModelData();
    for (int i = 1; i <= 26; ++i) {
        SetValue(Edit[static_cast<size_t>(14 + i)], values[static_cast<size_t>(i)]);
        const bool fixed = i <= data.paramCount() && data.params[static_cast<size_t>(i - 1)].type == 0;
        CheckBox[static_cast<size_t>(i)]->setChecked(fixed);
    }
}

bool TCrModelForm::ShowMeasuredElements() {
    dialogs::TSelectNdxForm& form = selectForm ? *selectForm : dialogs::SelectNdxForm();
    // The dialog counts data sets from 1 and uses 0 for cancel, hence index - 1 below: choice 3
    // takes potentials[2].
    const int index = form.Choose();
    // Cancel: nothing changes, neither the potential nor the element edits.
    if (index == 0) return false;
    // Both ranges skip slot 0 and cover 1 to 13, so each edit is paired with its own default. The
    // potential is changed only after the row has been shown.
    if (!ReadModelData() || !ShowMeasuredRow(data, index, "data set", {Edit.begin() + 1, Edit.begin() + 14},
                                             {std::begin(kElementDefault) + 1, std::end(kElementDefault)}))
        return false;
    State().Model.Potential = data.potentials[static_cast<size_t>(index - 1)];
    SetValue(Edit[14], State().Model.Potential);
    return true;
}

// Sends the texts as they stand in the edits, whether computed, measured or typed by hand. The
// callback takes the program's potential from the E edit and passes it through ClampCrPotential to
// keep it in the model's range.
void TCrModelForm::SendElements() {
    std::vector<QString> texts;
    for (size_t i = 1; i <= 13; ++i) texts.push_back(Edit[i]->text());
    SendElementsToSimulator(kCode, texts, 2, [this] { State().Model.Potential = ClampCrPotential(ReadValue(Edit[14])); });
    Label4->setText(kCode);
}

void TCrModelForm::IvsEplotClick() {
    if (RefusedWhileRunning("Proceed")) return;
    fileFaultReported = false;
    optimize = OptimizeBtn->isChecked();
    Label2->setText(optimize ? "Computing ...." : "Initial");
    // Resets the outcome before a new search, so that an unreadable file or a search that does not
    // run cannot leave an earlier label on display. After a fit, lastEnd is kept and its label is
    // shown again.
    if (optimize && !searchDone) lastEnd = {kinfit::SearchEnd::Kind::NotAtMinimum, "Not computed...", ""};
    RunPatternSearch(true);
    PlotCurves(2);
    ShowParameterValues(optimize ? optimum : initial);
    // The curve's last potential is in the E edit by now; this puts the program's potential back.
    SetValue(Edit[14], State().Model.Potential);
    // "Done!" only where the search ended at a fit.
    if (optimize) Label2->setText(QString::fromStdString(lastEnd.label));
}

// With "Elements" chosen neither branch runs, and the edits are sent unchanged. The old potential
// is saved first because both branches may change it, and SetPlotTitles is given the value from
// before the command.
void TCrModelForm::ElementsRoad() {
    fileFaultReported = false;
    const double before = State().Model.Potential;
    if (RadioButton2->isChecked()) {
        const double potential = ReadValue(Edit[14]);
        // A zero conductance means that no element values were found; leaving here keeps the
        // program's potential and sends nothing.
        if (ComputeElementValues(potential) == 0) return;
        State().Model.Potential = potential;
    } else if (RadioButton1->isChecked()) {
        // A cancelled data-set choice ends the command: nothing is sent.
        if (!ShowMeasuredElements()) return;
    }
    SetPlotTitles("Passivation of Chromium", before);
    SendElements();
}

}  // namespace pellucor::kinwin
