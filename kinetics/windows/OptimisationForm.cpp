/*
 * Runs a window that fits kinetic parameters, with its controls taken from an OptimWindowSpec.
 * Loading a case reads the data file into data and current and shows the values in the edits;
 * Recompute then reads the edits back into model, from which the curves, element values and
 * spectrum come. For a fit, Proceed takes the edits into current, RunFit starts there and leaves
 * its result in optimised, and that is shown and recomputed. The edits thus link the parameter
 * sets, so values must be shown before Recompute. Parameter vectors count from 1, the edits and
 * freeFlags from 0.
 */
#include "kinetics/windows/OptimisationForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "core/ProgramState.h"
#include "kinetics/models/OptimDMechanism.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"
#include "platform/qt/WidgetKit.h"

namespace pellucor::kinwin {

using namespace kinmodels;

namespace {

// What "Msd. data" shows for a measured element of (nearly) zero: a
// vanishing capacitance or inductance, a very large resistance.
constexpr double kZeroOdd = 9.99e-10, kZeroEven = 9.99e19;

QString Precise(double v, int digits) { return QString::fromStdString(FormatGeneral(v, digits)); }

}  // namespace

// Builds the controls from the spec and sizes the state but computes nothing: FormActivate loads
// the first case, after the derived constructor has added its style radios. PlotCurves is virtual
// and the derived part does not exist yet, so nothing here may draw.
TOptimisationForm::TOptimisationForm(QWidget* owner, const OptimWindowSpec& s)
    : TReactionModelForm(owner, s.globalName), spec(s) {
    setWindowTitle(s.caption);
    const int nPar = static_cast<int>(s.params.size());
    // Leaves out the last two parameters and halves the rest: 14 give 6 step rows and 26 give 12.
    // An odd count would push the last edit into a third column.
    const int steps = (nPar - 2) / 2;
    MakeChart(QRect(8, 8, 440, 330), s.species, true);

    // Parameters: k0 | b per step, then Gamma | Cdl; a check box before each edit.
    auto* par = new QGroupBox("Kinetic parameters (checked = fixed)", this);
    const int rowH = 24;
    par->setGeometry(456, 8, 340, (steps + 1) * rowH + 52);
    MakeLabel(par, "", "moles/cm2-s", QRect(30, 18, 140, 18));
    MakeLabel(par, "", "1/ V", QRect(200, 18, 120, 18));
    for (int i = 0; i < nPar; ++i) {
        const OptimParamSpec& p = s.params[static_cast<size_t>(i)];
        // With 6 steps, i = 3 lands in row 1, column 1 (b of the second step), while i = 12 and 13
        // share row 6, columns 0 and 1.
        const int row = i < 2 * steps ? i / 2 : steps;
        const int col = i < 2 * steps ? i % 2 : i - 2 * steps;
        const int x = 6 + col * 168, y = 38 + row * rowH;
        auto* box = new QCheckBox(par);
        box->setObjectName(p.check);
        box->setGeometry(x, y + 2, 18, 18);
        // FixedBoxes, ParamEdits and freeFlags share one index, so the box and the edit must be
        // appended in the same pass.
        FixedBoxes.push_back(box);
        MakeLabel(par, "", p.label, QRect(x + 20, y, 46, 20));
        ParamEdits.push_back(MakeEdit(par, p.edit, QRect(x + 66, y, 92, 20)));
    }
    MakeLabel(par, "", "beta: moles/cm2, Cdl: F/cm2", QRect(30, 38 + (steps + 1) * rowH - 4, 300, 18));
    int y = par->geometry().bottom() + 6;

    // Element values.
    auto* el = new QGroupBox("Element values", this);
    const int nEl = static_cast<int>(s.elementEdits.size());
    el->setGeometry(804, 8, 198, nEl * rowH + 52);
    for (int k = 0; k < nEl; ++k) {
        ElementLabels.push_back(MakeLabel(el, ("ElementLabel" + std::to_string(k + 1)).c_str(), "",
                                          QRect(8, 22 + k * rowH, 50, 20)));
        ElementEdits.push_back(MakeEdit(el, s.elementEdits[static_cast<size_t>(k)], QRect(60, 22 + k * rowH, 128, 20)));
    }
    ElementLabels[0]->setText("Cdl");
    MakeLabel(el, "", "ohms-cm2", QRect(60, 22 + nEl * rowH, 128, 20));
    int yRight = el->geometry().bottom() + 6;

    // Faradaic-admittance coefficients.
    auto* yf = new QGroupBox("Electrochemical pars in YF", this);
    yf->setGeometry(8, 344, 440, 128);
    for (size_t c = 0; c < s.coefficientEdits.size(); ++c) {
        const int col = static_cast<int>(c) / 4, row = static_cast<int>(c) % 4;
        MakeLabel(yf, "", s.coefficientLabels[c], QRect(10 + col * 215, 22 + row * 24, 30, 20));
        CoefficientEdits.push_back(MakeEdit(yf, s.coefficientEdits[c].second, QRect(42 + col * 215, 22 + row * 24, 160, 20)));
    }
    SourceLabel = MakeLabel(this, "SourceLabel", "Kinetics + E", QRect(300, 344, 140, 18));

    // Circuit, picture, data file, coverages and current.
    CircuitLabel = MakeLabel(this, "CircuitLabel", "", QRect(8, 478, 200, 22));
    CircuitLabel->setStyleSheet("background-color: yellow;");
    Image1 = MakeLabel(this, "Image1", "", QRect(8, 504, 200, 100));
    Image1->setScaledContents(true);
    if (s.example == OptimExample::BC) {
        MakeLabel(this, "", "Rt : Charge transfer", QRect(8, 608, 200, 18));
        MakeLabel(this, "", "Rp: Polarization", QRect(8, 626, 200, 18));
    }
    if (s.loadCaseShowsDataFile) {
        MakeLabel(this, "", "File name:", QRect(216, 478, 70, 20));
        FileLabel = MakeLabel(this, "FileLabel", "", QRect(288, 478, 160, 20));
    }
    for (size_t t = 0; t < s.thetaCaptions.size(); ++t) {
        MakeLabel(this, "", s.thetaCaptions[t], QRect(216, 504 + static_cast<int>(t) * 22, 60, 20));
        ThetaLabels.push_back(MakeLabel(this, ("ThetaLabel" + std::to_string(t + 1)).c_str(), "",
                                        QRect(280, 504 + static_cast<int>(t) * 22, 90, 20)));
        ThetaLabels.back()->setStyleSheet("background-color: yellow;");
    }
    if (s.currentLabel) {
        const int cy = 504 + static_cast<int>(s.thetaCaptions.size()) * 22;
        MakeLabel(this, "", "Current density (ma/cm2)", QRect(216, cy, 160, 20));
        CurrentLabel = MakeLabel(this, "CurrentLabel", "", QRect(376, cy, 72, 20));
        CurrentLabel->setStyleSheet("background-color: yellow;");
    }

    // Roads, fit choice, area.
    auto* getZ = new QGroupBox("Get Z from", this);
    getZ->setGeometry(456, y, 160, 96);
    GetZKinetics = MakeRadio(getZ, "GetZKinetics", s.example == OptimExample::BC ? "Kinetic+E" : "Kinetics + E",
                         QRect(8, 20, 140, 22));
    GetZMsd = MakeRadio(getZ, "GetZMsd", "Msd. data", QRect(8, 44, 140, 22));
    GetZElements = MakeRadio(getZ, "GetZElements", "Elements", QRect(8, 68, 140, 22));
    GetZKinetics->setChecked(true);
    auto* kp = new QGroupBox("Kinetic pars", this);
    kp->setGeometry(622, y, 174, 70);
    InitGuess = MakeRadio(kp, "InitGuess", "Init. guess", QRect(8, 20, 150, 22));
    Optimize = MakeRadio(kp, "Optimize", "Optimize", QRect(8, 44, 150, 22));
    InitGuess->setChecked(true);
    UseArea = MakeCheck(this, "UseArea", "Use Area", QRect(628, y + 74, 160, 22), true);
    y += 102;

    if (s.dataSets.size() > 1) {
        auto* ds = new QGroupBox(s.example == OptimExample::A ? "Circuit type" : "Data selection", this);
        const int rows = static_cast<int>(s.dataSets.size() + 1) / 2;
        ds->setGeometry(456, y, 340, rows * 24 + 28);
        for (size_t d = 0; d < s.dataSets.size(); ++d) {
            DataSetRadios.push_back(MakeRadio(ds, s.dataSets[d].radio, s.dataSets[d].caption,
                                          QRect(8 + static_cast<int>(d % 2) * 165, 20 + static_cast<int>(d / 2) * 24, 160, 22)));
            const int index = static_cast<int>(d);
            // The clicked signal is emitted on a click and not by setChecked, so checking the
            // default radio below does not load a file during construction.
            connect(DataSetRadios.back(), &QRadioButton::clicked, this, [this, index] { SelectDataSet(index); });
        }
        DataSetRadios[static_cast<size_t>(s.defaultDataSet)]->setChecked(true);
        y = ds->geometry().bottom() + 6;
    }

    auto* chi = new QGroupBox("Chi-squared", this);
    chi->setGeometry(456, y, 340, 54);
    MakeLabel(chi, "", "Pars in YF", QRect(8, 22, 70, 20));
    MisfitEdit = MakeEdit(chi, s.misfitEdit, QRect(78, 22, 90, 20));
    MakeLabel(chi, "", "Z values", QRect(176, 22, 60, 20));
    ZChiEdit = MakeEdit(chi, s.zChiEdit, QRect(236, 22, 96, 20));
    MisfitEdit->setText("0");
    ZChiEdit->setText("0");
    y = chi->geometry().bottom() + 6;

    MakeLabel(this, "", "E (V)", QRect(456, y, 40, 22));
    EEdit = MakeEdit(this, s.eEdit, QRect(498, y, 90, 22));
    MakeLabel(this, "", s.eoLabel, QRect(596, y, 100, 22));
    MakeLabel(this, "", s.areaLabel, QRect(696, y, 104, 22));
    y += 30;
    SimulateZBtn = MakeButton(this, "SimulateZBtn", "Plot Z", QRect(456, y, 80, 28));
    ProceedBtn = MakeButton(this, s.proceedName, "Proceed", QRect(544, y, 80, 28));
    StatusLabel = MakeLabel(this, s.statusLabel, "Not computed...", QRect(632, y + 4, 164, 20));
    StatusLabel->setStyleSheet("color: red;");
    y += 34;
    CopyBitBtn = MakeButton(this, "CopyBitBtn", "Copy", QRect(456, y, 80, 28));
    CloseBtn = MakeButton(this, "CloseBtn", "Close", QRect(544, y, 80, 28));
    y += 34;

    // "Measured at" and the plot style under the element values.
    auto* ma = new QGroupBox("Measured at", this);
    ma->setGeometry(804, yRight, 198, static_cast<int>(s.measuredAt.size()) * 22 + 28);
    for (size_t m = 0; m < s.measuredAt.size(); ++m) {
        MeasuredRadios.push_back(MakeRadio(ma, s.measuredAt[m].radio, s.measuredAt[m].caption,
                                       QRect(8, 20 + static_cast<int>(m) * 22, 180, 20)));
        const int index = static_cast<int>(m);
        connect(MeasuredRadios.back(), &QRadioButton::clicked, this, [this, index] { MeasuredAtClick(index); });
    }
    MeasuredRadios[static_cast<size_t>(s.defaultMeasuredAt)]->setChecked(true);
    yRight = ma->geometry().bottom() + 6;
    PlotStyleBox = new QGroupBox("Plot style", this);
    PlotStyleBox->setGeometry(804, yRight, 198, 96);
    setFixedSize(1010, std::max({y, yRight + 102, 650}));

    connect(SimulateZBtn, &QPushButton::clicked, this, [this] { SimulateZBtnClick(); });
    connect(ProceedBtn, &QPushButton::clicked, this, [this] { ProceedBtnClick(); });
    connect(CopyBitBtn, &QPushButton::clicked, this, [this] { CopyBitBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });

    dataSet = s.defaultDataSet;
    crBased = s.dataSets[static_cast<size_t>(dataSet)].crBased;
    current = DVector(1, nPar);
    optimised = DVector(1, nPar);
    model = DVector(1, nPar);
    freeFlags.assign(static_cast<size_t>(nPar), true);
    curveTheta.assign(static_cast<size_t>(s.species), {});
    // The record and the pointers below hand this window's controls to shared code. They must be
    // set after the controls are made, or they would hold null pointers and empty lists.
    circuit.n = s.species;
    circuit.code = CircuitLabel;
    circuit.image = Image1;
    circuit.edits = ElementEdits;
    yfEdits = CoefficientEdits;
    roadLabel = SourceLabel;
    kineticsLabel = KineticsLabel::BeforeRoad;
    SetCircuitLabels();
}

TOptimisationForm::~TOptimisationForm() = default;

// Stacks the radios 22 pixels apart and returns them in the order given. The pairs kept in
// styleRadios_ let LoadCase check the right one when it sets the style itself.
std::vector<QRadioButton*> TOptimisationForm::AddStyleRadios(const std::vector<StyleRadio>& radios, int style) {
    std::vector<QRadioButton*> out;
    for (size_t r = 0; r < radios.size(); ++r) {
        QRadioButton* b = MakeRadio(PlotStyleBox, radios[r].name, radios[r].caption, QRect(8, 20 + static_cast<int>(r) * 22, 180, 20));
        const int st = radios[r].style;
        b->setChecked(st == style);
        // Stores the style before drawing, so a later Recompute draws the same kind of plot. The
        // click itself redraws from the curves already held.
        connect(b, &QRadioButton::clicked, this, [this, st] { PlotCurves(plotStyle = st); });
        out.push_back(b);
        styleRadios_.emplace_back(b, st);
    }
    plotStyle = style;
    return out;
}

void TOptimisationForm::PlotCoverages(const std::vector<std::string>& titleLines, const char* bottomTitle,
                                      const char* leftTitle, const std::vector<std::string>& seriesTitles) {
    std::vector<Curve> shown;
    // Stops at the shorter of titles and curves, so an extra title is dropped instead of reading
    // past curveTheta.
    for (size_t k = 0; k < seriesTitles.size() && k < curveTheta.size(); ++k)
        shown.push_back({seriesTitles[k], curveE, curveTheta[k]});
    PlotStyle(titleLines, {false, bottomTitle}, {false, leftTitle}, shown);
}

std::string TOptimisationForm::CircuitCode() const { return BranchCircuitCode(spec.species, crBased); }

// After Cdl and the resistance, intermediate k owns labels 2k and 2k + 1, so for k = 1 labels 2
// and 3 become C1 or L1 and R1. It has to run again whenever crBased changes, as SelectDataSet
// does.
void TOptimisationForm::SetCircuitLabels() {
    CircuitLabel->setText(QString::fromStdString(CircuitCode()));
    ElementLabels[1]->setText(crBased ? "Rp" : "Rt");
    for (int k = 1; k <= spec.species; ++k) {
        ElementLabels[static_cast<size_t>(2 * k)]->setText(QString(crBased ? "C%1" : "L%1").arg(k));
        ElementLabels[static_cast<size_t>(2 * k + 1)]->setText(QString("R%1").arg(k));
    }
}

void TOptimisationForm::LoadCircuitPicture() { LoadPicture(Image1, CircuitCode() + ".BMP"); }

// ---- activation and the case ------------------------------------------------

void TOptimisationForm::FormActivate() {
    // Only the window's own labels: showing a window leaves the shared
    // spectrum and the data flags alone.
    SourceLabel->setText("Kinetics + E");
    // Later activations stop here, which keeps typed values and fit results when the window is
    // shown again.
    if (caseLoaded) return;
    fitDone = false;
    SelectDataSet(spec.defaultDataSet);
}

void TOptimisationForm::SelectDataSet(int index) {
    // Remembered before LoadCase sets caseLoaded. The first load passes commit = false, so it
    // computes and draws without setting the plot titles; a later choice of data set commits.
    const bool first = !caseLoaded;
    dataSet = index;
    const OptimDataSet& d = spec.dataSets[static_cast<size_t>(index)];
    crBased = d.crBased;
    fitDone = false;
    dataPath = WithTrailingBackslash(State().Folders.KineticsFolder) + d.file;
    if (FileLabel)
        platform::qt::ShowPathIn(*FileLabel, QString::fromStdString(StoredPath(State().Folders.AppFolder, dataPath)));
    SetCircuitLabels();
    LoadCircuitPicture();
    LoadCase(!first);
}

// Reads into a local and moves it to data only after the counts match the spec, so after a failed
// read or an unsuitable file data, current and freeFlags still hold the former case.
bool TOptimisationForm::ReadModelData(const std::string& path) {
    kinfit::KineticFitData d;
    const auto layout = spec.example == OptimExample::D ? kinfit::FitDataLayout::NameFirst : kinfit::FitDataLayout::Basic;
    if (const ReadResult read = kinfit::ReadKineticFitData(path, layout, d); !read) {
        platform::ShowMessage(read.reason, read.caption, platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    const int nPar = static_cast<int>(spec.params.size());
    const size_t nEl = spec.elementEdits.size();
    bool fits = d.paramCount() == nPar && d.elementCount == static_cast<int>(nEl) && !d.potentials.empty();
    if (fits && spec.example == OptimExample::D) fits = d.secondCount == kinmodels::OptimDConstants::kSteps;
    if (!fits) {
        platform::ShowMessage("\"" + StoredPath(State().Folders.AppFolder, path) + "\" does not hold this example's " + std::to_string(nPar) +
                                  " parameters and " + std::to_string(nEl) + " elements per potential.",
                              "Cannot read the model data", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    data = std::move(d);
    for (int i = 1; i <= nPar; ++i) {
        current[i] = data.params[static_cast<size_t>(i - 1)].value;
        // Type 0 means fixed; any other type leaves the parameter free in the fit.
        freeFlags[static_cast<size_t>(i - 1)] = data.params[static_cast<size_t>(i - 1)].type != 0;
    }
    return true;
}

bool TOptimisationForm::LoadCase(bool commit) {
    if (spec.loadCaseStyle != 0) {
        plotStyle = spec.loadCaseStyle;
        for (auto& [radio, style] : styleRadios_) radio->setChecked(style == plotStyle);
    }
    const bool read = ReadModelData(dataPath);
    // If the very first read fails there are no values to show and the edits stay as they are.
    // After an earlier load, current still holds that case and is shown again.
    if (read || caseLoaded) ShowParameters(current);
    E = spec.eDefault;
    SetValue(EEdit, E);
    const bool ok = Recompute(commit);
    // Set even when reading failed, so showing the window again does not repeat the message;
    // SelectDataSet or Proceed reads the file again.
    caseLoaded = true;
    return read && ok;
}

// ---- parameters -----------------------------------------------------------------

void TOptimisationForm::ReadParameters() {
    // Fills model, the set the kinetics run on, and leaves current alone, so typed changes do not
    // replace the start values until a fit is asked for.
    for (size_t i = 0; i < ParamEdits.size(); ++i) {
        model[static_cast<int>(i) + 1] = ReadValue(ParamEdits[i]);
        freeFlags[i] = !FixedBoxes[i]->isChecked();
    }
    E = ReadValue(EEdit);
}

// Takes the start values of a fit into current and leaves E and model as they are; model follows
// in Recompute.
void TOptimisationForm::ReadParametersAndFlags() {
    for (size_t i = 0; i < ParamEdits.size(); ++i) {
        current[static_cast<int>(i) + 1] = ReadValue(ParamEdits[i]);
        freeFlags[i] = !FixedBoxes[i]->isChecked();
    }
}

void TOptimisationForm::ShowParameters(const DVector& set) {
    for (size_t i = 0; i < ParamEdits.size(); ++i) {
        SetValue(ParamEdits[i], set[static_cast<int>(i) + 1]);
        FixedBoxes[i]->setChecked(!freeFlags[i]);
    }
    // Cdl is both the last parameter and the first element, so its text is copied to keep the two
    // edits alike.
    ElementEdits[0]->setText(ParamEdits.back()->text());
}

// ---- kinetics -------------------------------------------------------------------

double TOptimisationForm::SteadyState(bool store, int j, double potential) {
    // A local result keeps the curve sweep from overwriting point, which belongs to the single
    // potential of the spectrum. With store set, j counts from 1 and goes to slot j - 1, and
    // Recompute must already have sized the curve vectors.
    LinearisedKinetics s;
    Example(spec.example).kinetics(model, potential, s);
    if (store) {
        curveE[static_cast<size_t>(j - 1)] = potential;
        curveI[static_cast<size_t>(j - 1)] = s.current;
        for (int k = 1; k <= spec.species; ++k) curveTheta[static_cast<size_t>(k - 1)][static_cast<size_t>(j - 1)] = s.theta[k];
    }
    return s.current;
}

// Works out point from model at the given potential, then fills in the coefficients, elements,
// coverages and current. Without a finite steady state it returns before touching any of them. The
// spectrum is then made from the coefficients, the conductance and Cdl, the last entry of model.
bool TOptimisationForm::ComputeKineticSpectrum(double potential, bool commit) {
    if (!Example(spec.example).kinetics(model, potential, point)) {
        platform::ShowMessage("The kinetic parameters give no finite steady state at E = " +
                                  ShowValue(potential).toStdString() + " V. Nothing was plotted.",
                              windowTitle().trimmed().toStdString(), platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
        return false;
    }
    TransferCoefficients a{};
    BranchElements e{};
    const KineticStatus st = StateElements(point, CircuitTypeFromFlag(crBased), a, e);
    for (size_t c = 0; c < CoefficientEdits.size(); ++c) SetValue(CoefficientEdits[c], a[spec.coefficientEdits[c].first]);
    ShowElements(point.conductance, e, point.J, point.v, point.q);
    ElementEdits[0]->setText(ParamEdits.back()->text());
    for (size_t t = 0; t < ThetaLabels.size(); ++t) ThetaLabels[t]->setText(ShowValue(point.theta[static_cast<int>(t) + 1]));
    if (CurrentLabel) CurrentLabel->setText(ShowValue(point.current * 1000));
    if (st != KineticStatus::Ok && ReportKinetics(st, "The kinetics give no element values at this potential")) {
        // The spectrum does not need the elements; it goes on from the coefficients.
    }
    return PutKineticSpectrum({spec.species, a, point.conductance, model[model.hi()]}, commit,
                              spec.dataSets[static_cast<size_t>(dataSet)].caseTitle, potential, spec.area,
                              UseArea->isChecked());
}

bool TOptimisationForm::Recompute(bool commit) {
    // Must come first, since the curves and the spectrum use model and E as read here.
    ReadParameters();
    const int n = spec.curvePoints;
    curveE.assign(static_cast<size_t>(n), 0.0);
    curveI.assign(static_cast<size_t>(n), 0.0);
    for (auto& t : curveTheta) t.assign(static_cast<size_t>(n), 0.0);
    // j = 1 is curveStart itself and j = 40 lies 39 steps on, one step short of 40 full steps.
    for (int j = 1; j <= n; ++j) SteadyState(true, j, spec.curveStart + (j - 1) * spec.curveStep);
    PlotCurves(plotStyle);
    if (commit) SetPlotTitles();
    return ComputeKineticSpectrum(E, commit);
}

void TOptimisationForm::SetPlotTitles() {
    // Qualified because this method hides the base one of the same name, which takes the case
    // title and the potential.
    TReactionModelForm::SetPlotTitles(spec.dataSets[static_cast<size_t>(dataSet)].caseTitle, E);
}

// ---- roads ------------------------------------------------------------------------

void TOptimisationForm::SendElementsToSimulator() {
    // The potential is held within eLow and eHigh on its way to the shared model state, while its
    // edit keeps what was typed. clamp needs eLow not above eHigh.
    SendCircuitElements([this] {
        E = std::clamp(ReadValue(EEdit), spec.eLow, spec.eHigh);
        State().Model.Potential = E;
    });
}

void TOptimisationForm::ShowMeasuredElements() {
    // The index of the checked radio is also the row in the measured data; 0 stands when none is
    // checked.
    size_t m = 0;
    for (size_t i = 0; i < MeasuredRadios.size(); ++i)
        if (MeasuredRadios[i]->isChecked()) m = i;
    if (m >= data.measured.size()) return;  // no such potential in the data
    const std::vector<double>& row = data.measured[m];
    for (size_t k = 0; k < ElementEdits.size() && k < row.size(); ++k) {
        double v = row[k];
        // The elements of odd position are C or L (Cdl first); in example D
        // the ninth (L4) takes the resistances' default as well.
        const bool odd = k % 2 == 0 && !(spec.example == OptimExample::D && k == 8);
        // With k = 1, the resistance, a 0 becomes 9.99e19, and with k = 2, a C or L, it becomes
        // 9.99e-10. A negative value passes unchanged unless its size is below 1e-32.
        if (std::fabs(v) < 1e-32) v = odd ? kZeroOdd : kZeroEven;
        SetValue(ElementEdits[k], v);
    }
    // Taken from the data file and not from the radio's caption, so E goes with the row just
    // shown.
    E = data.potentials[m];
    SetValue(EEdit, E);
}

bool TOptimisationForm::KineticsRoadChosen() const { return GetZKinetics->isChecked(); }

void TOptimisationForm::ElementsRoad() {
    // The measured values have to be in the edits first, because SendElementsToSimulator reads the
    // potential back from its edit.
    if (GetZMsd->isChecked()) ShowMeasuredElements();
    SendElementsToSimulator();
}

std::string TOptimisationForm::SpectrumNote() const { return ExampleSpectrumNote(spec.example, model); }

void TOptimisationForm::MeasuredAtClick(int index) {
    // Changes the text alone; E and the plots follow when the edit is next read.
    EEdit->setText(Precise(spec.measuredAt[static_cast<size_t>(index)].potential, spec.measuredPrecision));
}

// ---- Proceed ------------------------------------------------------------------------

bool TOptimisationForm::RunFit() {
    // Gathers the fit's input, starting from current and freeFlags, so ReadParametersAndFlags must
    // have run. Showing the result, redrawing and setting fitDone are left to ProceedBtnClick.
    ExampleFitInput in;
    in.which = spec.example;
    in.start = current;
    in.free = freeFlags;
    for (const OptimParamSpec& p : spec.params) in.names.push_back(p.label);
    in.potentials = data.potentials;
    in.elements = data.measured;
    in.resolution = data.resolution;
    in.circuit = CircuitTypeFromFlag(crBased);
    in.tracePath = WithTrailingBackslash(State().Folders.KineticsFolder) + "simpkbs.dat";
    in.evaluationLimit = evaluationLimitOverride;
    in.spectra.minExponent = State().Options.MinFreqExponent;
    in.spectra.maxExponent = State().Options.MaxFreqExponent;
    in.spectra.useArea = UseArea->isChecked();
    const ExampleFitResult r = RunExampleFit(in);
    // Stored before the test, so the count of a failed fit can be read too; the results below
    // change only on success.
    lastEvaluations = r.evaluations;
    if (!r.ok) {
        platform::ShowMessage(r.message, windowTitle().trimmed().toStdString(), platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
        return false;
    }
    if (!r.message.empty())  // the trace could not be written; the result stands
        platform::ReportError(r.message);
    optimised = r.values;
    followsData = r.followsData;
    localMinimumMessage =
        r.followsData ? ""
                      : "The fit ended at a minimum (misfit " + ShowValue(r.misfit).toStdString() +
                            " per compared quantity) where " + kinfit::BeyondRoundingText(r.rounding) +
                            ": the model does not follow the data there. It is a local minimum (or the model cannot "
                            "describe these data). Type other start values (rate constants a factor of 3 or so, "
                            "potential factors 20 % away) and Proceed again with \"Optimize\".";
    determinacyWarning = r.warning;
    misfit = r.misfit;
    impedanceChiSquare = r.impedanceChiSquare;
    return true;
}

// Without "Optimize" the case is loaded again, so the file's values replace typed ones. With it,
// the fit starts from what the edits show, which after an earlier fit are the fitted values unless
// they were edited.
void TOptimisationForm::ProceedBtnClick() {
    if (RefusedWhileRunning("Proceed")) return;
    lastProceedOptimized = Optimize->isChecked();
    if (!Optimize->isChecked()) {
        StatusLabel->setText("Initial pars");
        LoadCase(true);
        ShowParameters(current);
        SetValue(EEdit, E);
        return;
    }
    if (fitDone) {
        const auto answer = platform::ShowMessage("Try again with new values?", spec.questionCaption,
                                                  platform::MsgButtons::YesNo, platform::MsgIcon::Question);
        // Refusing keeps the last result and puts back the status that goes with it. fitDone stays
        // true, so the next Proceed with "Optimize" asks again.
        if (answer != platform::MsgResult::Yes) {
            StatusLabel->setText(followsData ? "Done!" : "Local minimum");
            SetValue(EEdit, E);
            return;
        }
    } else {
        StatusLabel->setText("Not computed...");
    }
    // Cleared before the fit, so that after a failure the next Proceed starts without asking.
    fitDone = false;
    StatusLabel->setText("Computing ....");
    ReadParametersAndFlags();
    if (!RunFit()) {
        StatusLabel->setText("Not computed...");
        SetValue(EEdit, E);
        return;
    }
    // Recompute reads the edits, so the fitted values have to be shown first; otherwise the curves
    // would be drawn from the start values.
    ShowParameters(optimised);
    MisfitEdit->setText(ShowValue(misfit));
    ZChiEdit->setText(ShowValue(impedanceChiSquare));
    SetValue(EEdit, E);
    Recompute(true);
    fitDone = true;
    // "Done!" only where the model follows the data.
    StatusLabel->setText(followsData ? "Done!" : "Local minimum");
    SetValue(EEdit, E);
    // A local minimum takes precedence, so determinacyWarning is shown only for a fit that follows
    // the data.
    if (!followsData)
        ShowWarning(localMinimumMessage);
    else if (!determinacyWarning.empty())
        ShowWarning(determinacyWarning);
}

}  // namespace pellucor::kinwin
