/*
 * Builds a kinetic model window from a ModelWindowSpec and then carries values between its edits,
 * the kinetic model, the chart and the program's shared spectrum. A showing leads through
 * showEvent and FormActivate to ReloadCase, which reads the rate constants, draws the polarization
 * curve and computes a spectrum for the window alone. "Plot Z" then takes one of two roads: the
 * kinetics at E are linearised and the spectrum is committed to the shared state, or the element
 * values are sent to the simulator as a circuit. Both roads meet in the circuit panel, whose edits
 * hold the element values in a fixed order: Cdl, Rt or Rp, then two per branch. Build has to come
 * first, since the later steps find their controls through the members it fills.
 */
#include "kinetics/windows/ReactionModelForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <algorithm>
#include <set>
#include <utility>

#include "core/CircuitCode.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "kinetics/algebra/KineticStatus.h"
#include "platform/Services.h"

namespace pellucor::kinwin {

namespace {
// The dynamic property of an element edit that shows "n.d.": the value computed.
constexpr const char* kComputedValue = "computedValue";
}  // namespace

using namespace chart;

// The text carries a precision of 4, so a value that is shown and then read back with ReadValue
// returns rounded to what the edit shows.
QString ShowValue(double value) { return QString::fromStdString(FormatGeneral(value, 4)); }

double ReadValue(const QLineEdit* edit) { return ReadTypedNumber(edit->text().toStdString()); }

void SetValue(QLineEdit* edit, double value) { edit->setText(ShowValue(value)); }

// Falls back to NONE.BMP when the name is empty or no such regular file exists. The error_code
// form makes a failing file system query count as "not there" instead of throwing. NONE.BMP itself
// is not looked for here; LoadPicture reports it if it cannot be loaded.
std::string ModelPicturePath(const std::string& fileName) {
    const std::string folder = WithTrailingBackslash(State().Folders.BmpFolder);
    const std::string own = folder + fileName;
    std::error_code ec;
    if (!fileName.empty() && std::filesystem::is_regular_file(own, ec)) return own;
    return folder + "NONE.BMP";
}

TReactionModelForm::TReactionModelForm(QWidget* owner, const QString& globalName) : QDialog(owner) {
    setObjectName(globalName);
    // A dialog's border, but beside the main window: never modal.
    setModal(false);
}

// The series are released while Chart1 still exists: the chart is a child widget, and Qt deletes
// it later, in the base class destructor.
TReactionModelForm::~TReactionModelForm() {
    for (auto& s : series_) s.reset();
}

// Makes the chart first, then the parts in the order of the spec, and only then looks controls up
// by name, because a name can be found only once its control exists. The widgets returned are
// those of the control tables, in table order; the edits of the YF and circuit panels are not
// among them.
std::vector<QWidget*> TReactionModelForm::Build(const ModelWindowSpec& spec) {
    setWindowTitle(spec.caption);
    setFixedSize(spec.size);
    const ChartSpec& c = spec.chart;
    MakeChart(c.at, c.series, c.legend);
    // Series numbers start at 1. This replaces the default pointer shape that MakeChart has just
    // given the series.
    for (const auto& [number, style] : c.pointers) Series(number).Pointer->SetStyle(style);
    if (!c.title.empty()) Chart1->Title->SetText(c.title);
    if (!c.bottomTitle.empty()) Chart1->BottomAxis->Title->SetCaption(c.bottomTitle);
    if (!c.leftTitle.empty()) Chart1->LeftAxis->Title->SetCaption(c.leftTitle);

    std::vector<QWidget*> made;
    for (const ControlPart& part : spec.parts) {
        if (const auto* table = std::get_if<std::vector<ControlRow>>(&part)) {
            // Each table is built by a call of its own, so the panel numbers in its rows count the
            // groups of that table alone, not those of earlier parts.
            const std::vector<QWidget*> controls = BuildControls(*table);
            made.insert(made.end(), controls.begin(), controls.end());
        } else if (const auto* yf = std::get_if<YFPanelSpec>(&part)) {
            yfEdits = MakeYFPanel(yf->at, yf->captions, yf->editNames, yf->hint, yf->roadLabelName, roadLabel);
            plotZSetsRoad = yf->plotZSetsRoad;
        } else if (const auto* panel = std::get_if<CircuitPanelSpec>(&part)) {
            circuit = MakeCircuitPanel(this, panel->at, panel->n, panel->editNames, panel->labelNames);
            if (!panel->codeName.empty()) circuit.code->setObjectName(QString::fromStdString(panel->codeName));
        }
    }
    for (const auto& [name, sheet] : spec.styles) Control<QWidget>(name)->setStyleSheet(sheet);
    for (const std::string& name : spec.scaledImages) Control<QLabel>(name)->setScaledContents(true);

    crBased = spec.crBased;
    // For a window whose circuit controls are plain table rows: the circuit members are bound to
    // these by name. The edits must be listed in element order, as the methods below address them
    // by position.
    if (!spec.circuitCode.empty()) {
        circuit.n = spec.branches;
        Bind(circuit.code, spec.circuitCode);
        if (!spec.circuitImage.empty()) Bind(circuit.image, spec.circuitImage);
        circuit.edits.clear();
        for (const std::string& name : spec.circuitEdits) circuit.edits.push_back(Control<QLineEdit>(name));
        circuit.branchLabels.clear();
        for (size_t i = 0; i < spec.circuitLabels.size(); ++i) {
            // The first name belongs to the label of element 2, which ShowCode sets to Rt or Rp;
            // the following ones are the branch labels, counted from branch 1.
            QLabel* label = Control<QLabel>(spec.circuitLabels[i]);
            if (i == 0)
                circuit.element2Label = label;
            else
                circuit.branchLabels.push_back(label);
        }
    }
    if (!spec.yfEdits.empty()) {
        yfEdits.clear();
        for (const std::string& name : spec.yfEdits) yfEdits.push_back(Control<QLineEdit>(name));
    }
    if (!spec.roadLabel.empty()) Bind(roadLabel, spec.roadLabel);
    // The table keeps the pointer p.value, not a copy of the number: ReadParameters writes through
    // it, so the variable must live as long as the window uses the table.
    for (const ModelWindowSpec::Parameter& p : spec.parameters)
        parameterTable.push_back({Control<QLineEdit>(p.edit), p.value, p.shown});
    rateFile_ = spec.rateFile;
    pictures_ = spec.pictures;
    for (const Member& m : spec.members) m.fill(Control<QWidget>(m.name));
    // Files the edits under the number in their name, so "Edit12" becomes Edit[12]. A name whose
    // rest is not a plain number is left out, and a number without a control leaves a null pointer
    // in the vector.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        bool numbered = false;
        const size_t n = e->objectName().startsWith("Edit") ? e->objectName().mid(4).toUInt(&numbered) : 0;
        if (!numbered) continue;
        if (Edit.size() <= n) Edit.resize(n + 1, nullptr);
        Edit[n] = e;
    }
    Bind(SimulateZBtn, "SimulateZBtn");
    Bind(CopyBitBtn, "CopyBitBtn");
    Bind(CloseBtn, "CloseBtn");

    life_ = spec.life;
    // An empty name gives a null pointer, which switches off the optional steps that test for it.
    // A spec that sets roadClamp or parametersShowE has to name an E edit, as those steps use it
    // directly.
    const auto named = [this](const std::string& name) { return name.empty() ? nullptr : Control<QWidget>(name); };
    eEdit_ = qobject_cast<QLineEdit*>(named(life_.eEdit));
    cdlEdit_ = qobject_cast<QLineEdit*>(named(life_.cdlEdit));
    areaCheck_ = qobject_cast<QCheckBox*>(named(life_.areaCheck));
    for (const auto& [name, quantity] : life_.parameterLabels) parameterLabels_.push_back({Control<QLabel>(name), quantity});
    for (const auto& [name, quantity] : life_.spectrumLabels) spectrumLabels_.push_back({Control<QLabel>(name), quantity});
    return made;
}

// Loads the case only as long as caseLoaded is false. Later showings just renew the road label and
// the circuit code, so what was typed stays; a load that failed is tried again at the next
// showing.
void TReactionModelForm::FormActivate() {
    if (roadLabel) roadLabel->setText("Kinetics + E");
    if (!caseLoaded) StartCase();
    ShowCode();
    if (caseLoaded) return;
    // E goes into the edit first because ReloadCase reads it back from there; the model therefore
    // runs at the potential as it is displayed.
    if (eEdit_) SetValue(eEdit_, E);
    ReloadCase();
}

// Reads, computes and shows the case, with the spectrum kept in the window's own rows (commit is
// false). Only a failed reading returns false, and it leaves caseLoaded as it was; a spectrum that
// cannot be computed does not stop the case from counting as loaded.
bool TReactionModelForm::ReloadCase() {
    if (!ReadModelData()) return false;
    if (eEdit_) E = ReadValue(eEdit_);
    ComputePolarizationCurve();
    ShowParameters(E);
    ComputeKineticSpectrum(false);
    return caseLoaded = true;
}

bool TReactionModelForm::ReadModelData() {
    // A window without a rate file has nothing to read, which counts as success so that the
    // callers go on with the values they have.
    if (!rateFile_) return true;
    kinfit::RateConstantData data;
    // TakeRates is reached only with a completely read set, so after a failure the parameters keep
    // their former values.
    if (!ReadRateFile(data, RateSet())) return false;
    TakeRates(data);
    return true;
}

// Unlike ReloadCase, this keeps the present E instead of reading the edit, computes no spectrum
// and leaves caseLoaded alone.
bool TReactionModelForm::LoadCase() {
    if (!ReadModelData()) return false;
    ComputePolarizationCurve();
    ShowParameters(E);
    return true;
}

// Takes the typed parameters through the curve to a committed spectrum and returns whether it was
// written. E has to be settled before ShowParameters and ComputeKineticSpectrum, as both work at
// that potential.
bool TReactionModelForm::KineticsRoad() {
    ReadParameters();
    if (life_.roadClamp) E = life_.roadClamp(ReadValue(eEdit_));
    ComputePolarizationCurve();
    if (life_.roadShowsParameters) ShowParameters(E);
    const bool written = ComputeKineticSpectrum(true);
    // Written back whether or not a spectrum came out, so the edit shows the E that was really
    // used after the clamp.
    if (life_.roadClamp) SetValue(eEdit_, E);
    return written;
}

// The table comes before ShowCdl, because the Cdl edit may be one of the parameters just shown and
// its text is what ShowCdl copies. The kinetics are linearised here only if there are labels that
// need the result.
void TReactionModelForm::ShowParameters(double shownE) {
    ShowParameterTable();
    if (life_.parametersShowE) SetValue(eEdit_, shownE);
    ShowCdl();
    if (!parameterLabels_.empty()) ShowValueLabels(parameterLabels_, Linearise(shownE));
}

void TReactionModelForm::ShowCdl() {
    // Element order puts Cdl at index 0. Copying the text rather than the number keeps both edits
    // alike to the last digit.
    if (cdlEdit_) circuit.edits[0]->setText(cdlEdit_->text());
}

// Quantity 0 is the current times 1000; quantity q from 1 up is a coverage, stored from index 0.
// So quantity 2 shows k.theta[1].
void TReactionModelForm::ShowValueLabels(const std::vector<std::pair<QLabel*, int>>& labels, const KineticsAtE& k) {
    for (const auto& [label, quantity] : labels)
        label->setText(ShowValue(quantity == 0 ? 1000 * k.current : k.theta[static_cast<size_t>(quantity - 1)]));
}

// Rebuilds the potentials and curves from nothing and redraws them in the present style. Curves
// are matched to curveE by position, so CurvePoint has to return the same number of values at each
// potential; values beyond the number of curves are dropped.
void TReactionModelForm::ComputePolarizationCurve() {
    curveE.clear();
    for (auto& c : curves) c.clear();
    for (int j = 1; j <= life_.curvePoints; ++j) {
        const double e = life_.curvePotential(j);
        curveE.push_back(e);
        const std::vector<double> q = CurvePoint(e);
        for (size_t i = 0; i < q.size() && i < curves.size(); ++i) curves[i].push_back(q[i]);
    }
    PlotCurves(plotStyle);
}

// Linearises at E, fills the coefficient and element edits, and passes the admittance on. Strict
// windows stop at any status but Ok and say so even for an uncommitted spectrum. The others stop
// only when the coefficients are unusable, and then stay silent unless the spectrum was to be
// committed.
bool TReactionModelForm::ComputeKineticSpectrum(bool commit) {
    const KineticsAtE k = Linearise(E);
    if (life_.strictKinetics) {
        if (ReportKinetics(k.status, "The kinetics give no equivalent circuit at E = " + ShowValue(E))) return false;
    } else if (!kinmodels::CoefficientsUsable(k.status)) {
        if (commit) ReportKinetics(k.status, "The kinetics have no finite steady state at E = " + ShowValue(E));
        return false;
    }
    ShowValueLabels(spectrumLabels_, k);
    ShowCoefficients(yfEdits, static_cast<int>(yfEdits.size()) / 2, k.a);
    // The elements must be in their edits before PutKineticSpectrum runs, because a commit
    // collects the element texts from there. The extended kinetics are handed over only if they
    // hold any species.
    ShowElements(k.invRt, k.e, k.J, k.u, k.w, k.extended.n > 0 ? &k.extended : nullptr);
    if (life_.spectrumShowsCdl) ShowCdl();
    if (commit && k.status != KineticStatus::Ok)
        ReportKinetics(k.status, "The relaxations" + (life_.noteNamesE ? " at E = " + ShowValue(E) : QString()) +
                                     " cannot be drawn as branches; the spectrum is computed all the same");
    // A window without an area check box counts as having it checked.
    return PutKineticSpectrum({k.n, k.a, k.invRt, k.cdl, k.rs}, commit, CaseTitle(), E, life_.area,
                              !areaCheck_ || areaCheck_->isChecked());
}

// Derives the labels and the picture from circuit.n and crBased: the CR type gives Rp and C1, C2
// and so on, the other type Rt and L1, L2. The picture's file name is the code just written with
// .BMP added, so the text has to be set first.
void TReactionModelForm::ShowCode() {
    if (!circuit.code) return;
    circuit.code->setText(QString::fromStdString(kinmodels::BranchCircuitCode(circuit.n, crBased)));
    if (circuit.element2Label) circuit.element2Label->setText(crBased ? "Rp" : "Rt");
    for (size_t k = 1; k <= circuit.branchLabels.size(); ++k)
        circuit.branchLabels[k - 1]->setText((crBased ? "C" : "L") + QString::number(k));
    LoadPicture(circuit.image, circuit.code->text().toStdString() + ".BMP");
}

void TReactionModelForm::ShowSpecPictures() {
    // A code label takes precedence over the fixed file name; it is read at the time of the call,
    // so the picture follows the text the label has then.
    for (const ModelWindowSpec::Picture& p : pictures_)
        LoadPicture(Control<QLabel>(p.image),
                    p.codeLabel.empty() ? p.file : Control<QLabel>(p.codeLabel)->text().toStdString() + ".BMP");
}

// Places the window once beside its owner and, if there is too little room for its full size,
// turns its content into a scrolled page. Without an owner nothing is done.
void TReactionModelForm::PlaceBesideOwner() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner) return;
    const QSize full = size();
    // Given less room, it may scroll down to half its width and two thirds of
    // its height.
    const QSize smallest(full.width() / 2, full.height() * 2 / 3);
    // Half the width and two thirds of the height mean, for a window of 800 by 600, a lower limit
    // of 400 by 400.
    platform::qt::FirstPlace p = platform::qt::PlaceAtFirstShowing(*this, *owner, full, smallest);
    if (p.frame.isNull()) return;
    const QSize given = p.Client();
    if (given.width() < full.width() || given.height() < full.height()) {
        const QRect ownerFrame = owner->frameGeometry();
        const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : p.frame;
        // Has to come before maximumWidth() is read, because ScrollWithin is what sets the new
        // maximum.
        ScrollWithin(smallest);
        // The scrolled layout wants the page, its scroll bar and the button
        // column side by side (its widest): the window takes that width
        // where there is room for it beside the owner, so that only one
        // scroll bar is left.
        const int wanted = maximumWidth();
        QRect wider = p.frame;
        // Widens the outer frame by what the client area lacks: with 900 wanted, 800 given and a
        // frame of 810, the frame becomes 910. If it then leaves the screen, it is moved so that
        // its right edge meets the screen's; it is accepted only if it fits there without covering
        // the owner, otherwise the first frame stays.
        if (wanted > given.width()) wider.setWidth(p.frame.width() + wanted - given.width());
        if (!available.contains(wider)) wider.moveRight(available.right());
        if (available.contains(wider) && !wider.intersects(ownerFrame)) p.frame = wider;
    }
    platform::qt::ShowAt(*this, p);
}

// Works once per window: scroll_ is set on the first call and ends later ones. The size is taken
// before anything moves, as it becomes the size of the page.
void TReactionModelForm::ScrollWithin(const QSize& smallest) {
    if (scroll_) return;
    const QSize full = size();
    auto* page = new QWidget;
    page->setObjectName("ScrolledPage");
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow()) w->setParent(page);
    }
    // The page keeps the window's full size, so the controls stay at the coordinates they were
    // built with and only the visible part changes.
    page->setFixedSize(full);
    // What the person presses stays in view whatever part of the page is
    // scrolled to: the buttons leave the page for a column of their own at
    // the right, in their order on the page (by rows, then from the left).
    std::vector<QPushButton*> pressed;
    // A button hidden by an explicit call stays on the page. One that counts as hidden merely
    // because nothing has shown it yet is taken along.
    for (QPushButton* b : page->findChildren<QPushButton*>())
        if (!b->isHidden() || !b->testAttribute(Qt::WA_WState_ExplicitShowHide)) pressed.push_back(b);
    // Positions are measured relative to the page, which works only while the buttons are still
    // inside it; the sorting therefore precedes the move into the column.
    const auto onPage = [page](const QWidget* w) { return w->mapTo(page, QPoint(0, 0)); };
    // Buttons in the same band of 16 pixels count as one row. Tops at 34 and 40 both fall into
    // band 2 and are ordered from the left, while tops at 30 and 34 fall into bands 1 and 2 and
    // are ordered by height.
    std::stable_sort(pressed.begin(), pressed.end(), [&](const QPushButton* a, const QPushButton* b) {
        const QPoint pa = onPage(a), pb = onPage(b);
        return pa.y() / 16 != pb.y() / 16 ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    int buttonWidth = 0;
    for (const QPushButton* b : pressed) buttonWidth = std::max(buttonWidth, b->width());
    auto* buttons = new QWidget(this);
    buttons->setObjectName("ButtonColumn");
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(8, 8, 8, 8);
    for (QPushButton* b : pressed) {
        const int height = b->height();
        // Changing the parent hides a widget in Qt, which is why each button is shown again below.
        // The common width is that of the widest button.
        b->setParent(buttons);
        b->setFixedSize(buttonWidth, height);
        b->show();
        column->addWidget(b);
    }
    column->addStretch(1);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The page was made without a parent; the scroll area takes ownership of it here.
    scroll_->setWidget(page);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll_, 1);
    layout->addWidget(buttons);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int columnWidth = buttons->sizeHint().width();
    // These limits replace the fixed size set in Build, so the window can be resized from now on.
    // At the maximum the whole page, a scroll bar and the button column fit: a page of 800 by 600
    // with a bar of 17 and a column of 100 gives 917 by 617.
    setMinimumSize(smallest);
    setMaximumSize(full + QSize(bar + columnWidth, bar));
}

// Spontaneous events come from the window system, for example when a minimised window is restored;
// they must not reload or relabel anything.
void TReactionModelForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (!placed_) {
        // Set before the placing, so that a show event raised meanwhile does not place the window
        // a second time.
        placed_ = true;
        PlaceBesideOwner();
    }
    ShowSpecPictures();
    FormActivate();
}

bool TReactionModelForm::RefusedWhileRunning(const QString& command) const {
    return Windows().Main->RefusedWhileRunning(command.toStdString());
}

namespace {
// A spectrum refused for `why`: told, and nothing plotted; false.
bool SpectrumRefused(const std::string& why) {
    platform::ShowMessage(why + " Nothing was plotted.", "Cannot compute the kinetic spectrum",
                          platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    return false;
}
}  // namespace

// Builds the spectrum into rows_ over the frequency range of the program options. An empty reason
// means success; any other is shown to the user and gives false.
bool TReactionModelForm::ComputeOwnSpectrum(const kinmodels::KineticAdmittance& kin, double area, bool perArea) {
    const ProgramOptions& o = State().Options;
    const std::string why = kinmodels::BuildKineticSpectrum(kin, o.MinFreqExponent, o.MaxFreqExponent, area, perArea, rows_);
    return why.empty() || SpectrumRefused(why);
}

// Computes the window's own rows, commits them to the shared spectrum and then records code,
// element values and rows in the model context. The record is written only after both steps have
// succeeded, so a refusal leaves the context's former entries in place.
bool TReactionModelForm::WriteKineticSpectrum(const kinmodels::KineticAdmittance& kin,
                                              const kinmodels::KineticCommit& commit, const std::string& code,
                                              const std::vector<QString>& elementTexts) {
    kinmodels::KineticCommit c = commit;
    const ProgramOptions& o = State().Options;
    // The exponents are taken from the same options that ComputeOwnSpectrum uses, so the commit
    // describes the range the rows were computed for.
    c.minExponent = o.MinFreqExponent;
    c.maxExponent = o.MaxFreqExponent;
    if (!ComputeOwnSpectrum(kin, c.area, c.useArea)) return false;
    std::string why;
    if (!kinmodels::CommitKineticSpectrum(rows_, c, why)) return SpectrumRefused(why);
    ModelContext& m = State().Model;
    m.KineticCode = code;
    m.KineticElements.clear();
    for (size_t i = 0; i < elementTexts.size(); ++i) {
        // The computed value is a property of the edit and stays there when the edit later shows a
        // number again, or when the caller passes other texts. It is therefore used only if this
        // edit itself shows the not-determined text now.
        const QString& t = elementTexts[i];
        // A value not determined keeps its sign: the one computed.
        if (t == kinmodels::NotDeterminedText && i < circuit.edits.size() && circuit.edits[i]->text() == t)
            m.KineticElements.push_back(circuit.edits[i]->property(kComputedValue).toDouble());
        else
            m.KineticElements.push_back(ReadTypedNumber(t.toStdString()));
    }
    const SpectrumBlock& sp = State().Spectrum;
    // Stored flat, three numbers a point, while the shared arrays count from 1: point i starts at
    // index 3 * (i - 1), so two points make six numbers and the second starts at index 3.
    m.KineticRows.clear();
    for (int i = 1; i <= sp.PointCount; ++i)
        m.KineticRows.insert(m.KineticRows.end(), {sp.Frequency[i], sp.ZReal[i], sp.ZImag[i]});
    State().Run.PlotKind = 1;
    Windows().Main->Replot();
    return true;
}

bool TReactionModelForm::PutKineticSpectrum(const kinmodels::KineticAdmittance& kin, bool commit,
                                            const std::string& title, double potential, double area, bool useArea) {
    // Uncommitted, only rows_ change; title and potential are not used and the shared spectrum
    // stays as it is.
    if (!commit) return ComputeOwnSpectrum(kin, area, useArea);
    return PutKineticSpectrum(kin, title, potential, area, useArea, circuit.code->text().toStdString(), ElementTexts());
}

bool TReactionModelForm::PutKineticSpectrum(const kinmodels::KineticAdmittance& kin, const std::string& title,
                                            double potential, double area, bool useArea, const std::string& code,
                                            const std::vector<QString>& elementTexts) {
    // The frequency exponents are left open here, since WriteKineticSpectrum fills them in from
    // the options.
    kinmodels::KineticCommit c;
    c.modelTitle = title;
    c.potential = potential;
    c.area = area;
    c.useArea = useArea;
    return WriteKineticSpectrum(kin, c, code, elementTexts);
}

void TReactionModelForm::ReadParameters() {
    for (const ParamEdit& p : parameterTable) *p.value = ReadValue(p.edit);
}

// Parameters marked as not shown are skipped here although ReadParameters does read them, so their
// edits keep the text they have.
void TReactionModelForm::ShowParameterTable() {
    for (const ParamEdit& p : parameterTable)
        if (p.shown) SetValue(p.edit, *p.value);
}

// Runs the road that is chosen and keeps the road label in step with it. Nothing is read or
// changed while the main window refuses the command.
void TReactionModelForm::PlotZ() {
    if (RefusedWhileRunning("Plot Z")) return;
    if (KineticsRoadChosen()) {
        const auto label = [this] {
            if (roadLabel && plotZSetsRoad) roadLabel->setText("Kinetics + E");
        };
        // The three settings differ when the road fails: BeforeRoad and AfterRoad put the label up
        // regardless, WhenWritten leaves the old one unless a spectrum was written.
        if (kineticsLabel == KineticsLabel::BeforeRoad) label();
        const bool written = KineticsRoad();
        if (kineticsLabel == KineticsLabel::AfterRoad || (written && kineticsLabel == KineticsLabel::WhenWritten))
            label();
        // The note is asked for only after the spectrum was written, so a refusal is not followed
        // by a remark on a spectrum that does not exist.
        if (written)
            if (const std::string note = SpectrumNote(); !note.empty()) ShowWarning(note);
        return;
    }
    ElementsRoad();
    if (roadLabel && plotZSetsRoad) roadLabel->setText("Elements");
    ShowElementCoefficients();
}

// Computes the admittance coefficients backwards from the element edits. If the elements give
// none, the reason is reported, the coefficient edits keep their contents and false is returned.
bool TReactionModelForm::ShowYFParameters() {
    CircuitElements e{};
    // The edits count from 0 and the elements from 1, so Cdl in edits[0] becomes e[1] and Rt or Rp
    // becomes e[2]. At most ten are taken; elements without an edit stay zero.
    for (int i = 0; i < static_cast<int>(circuit.edits.size()) && i < 10; ++i) e[i + 1] = ReadValue(circuit.edits[i]);
    TransferCoefficients a{};
    if (ReportKinetics(TransferFunctionFromElements(CircuitTypeFromFlag(crBased), circuit.n, e, a),
                       "The element values give no admittance coefficients"))
        return false;
    ShowCoefficients(yfEdits, circuit.n, a);
    return true;
}

void TReactionModelForm::SendCircuitElements(const std::function<void()>& beforeSimulate) {
    SendElementsToSimulator(circuit.code->text().toStdString(), ElementTexts(), 2, beforeSimulate);
}

// Changes only the type, the code and the labels. The numbers in the element edits are not
// converted; they stay those of the former type until something is computed or typed anew.
void TReactionModelForm::SetCircuitType(bool cr) {
    crBased = cr;
    ShowCode();
}

// Shows the charge-transfer element in edits[1] and the branch elements from edits[2] on; Cdl in
// edits[0] is not touched. A value appears as a number only if its shown digits hold against its
// estimated error.
void TReactionModelForm::ShowElements(double invRt, const BranchElements& e, const DMatrix& J, const DVector& u,
                                      const DVector& w, const ExtendedKinetics* extended) {
    // The kinetics' own species count (the chloride window's first case has
    // one relaxation).
    const int n = std::min(u.hi(), circuit.n);
    const CircuitType type = CircuitTypeFromFlag(crBased);
    // The extended kinetics serve for the errors only if they have as many species as are shown
    // here; otherwise the errors come from J, u and w.
    const BranchElements errors = extended && extended->n == n ? BranchElementErrors(type, *extended, e)
                                                               : BranchElementErrors(type, n, J, u, w, e);
    auto show = [](QLineEdit* edit, double value, double error) {
        if (kinmodels::ShownDigitsHold(value, error)) {
            SetValue(edit, value);
            // Removes the explanation left by an earlier result in which this element was not
            // determined.
            edit->setToolTip(QString());
            return;
        }
        edit->setText(kinmodels::NotDeterminedText);
        // Kept for the signs an Auto Setup of the kinetic spectrum starts
        // from (WriteKineticSpectrum); never shown nor simulated.
        edit->setProperty(kComputedValue, value);
        // The error is a fraction of the value and is capped at 1 for the text: 0.25 reads as 25
        // %, and 3 reads as 100 %.
        edit->setToolTip(QString::fromStdString(
            "Not determined: computed as " + FormatGeneral(value, 4) + ", but its relaxation carries so little of "
            "the admittance that the value may be off by " + FormatGeneral(100 * std::min(error, 1.0), 2) +
            " % or more, beyond its last digit shown."));
    };
    show(circuit.edits[1], kinmodels::ChargeTransferElement(invRt, e, n, crBased),
         kinmodels::ChargeTransferElementError(invRt, e, errors, n, crBased));
    // Element i goes to edits[1 + i]. With one relaxation in a panel of two branches, e[1] and
    // e[2] fill edits[2] and edits[3], and edits[4] and edits[5] show zero.
    for (int i = 1; i + 1 < static_cast<int>(circuit.edits.size()); ++i)
        show(circuit.edits[static_cast<size_t>(1 + i)], i <= 2 * n ? e[i] : 0.0, i <= 2 * n ? errors[i] : 0.0);
}

std::vector<QString> TReactionModelForm::ElementTexts() const {
    std::vector<QString> texts;
    // A circuit of n branches has 2n + 2 elements, so n = 2 gives six texts: Cdl, Rt or Rp, and
    // two for each branch. Edits beyond these are not part of the circuit.
    for (size_t i = 0; i < circuit.edits.size() && i < static_cast<size_t>(2 * circuit.n + 2); ++i)
        texts.push_back(circuit.edits[i]->text());
    return texts;
}

// Checks the element values and then simulates them as an ordinary circuit. The checks come before
// any change of program state, so refused values leave the simulator's code and parameters alone.
void TReactionModelForm::SendElementsToSimulator(const std::string& code, const std::vector<QString>& elementTexts,
                                                 int passes, const std::function<void()>& beforeSimulate) {
    std::vector<double> values;
    std::vector<std::string> texts;
    for (const QString& t : elementTexts) {
        texts.push_back(t.toStdString());
        values.push_back(ReadTypedNumber(texts.back()));
    }
    // Cleared at each attempt, so that a refusal from earlier cannot silence a message in
    // ReportKinetics about the present values.
    elementsRefused_ = false;
    // Texts are checked before numbers, because an element marked as not determined has no number
    // that ElementsRefusal could judge.
    std::string why = kinmodels::NotDeterminedRefusal(texts);
    if (why.empty()) why = kinmodels::ElementsRefusal(values);
    if (!why.empty()) {
        ShowWarning(why);
        elementsRefused_ = true;
        return;
    }
    Windows().Main->UndoneWhenSimulationRefused([&] {
        // Each pass sets the flags, code and start texts anew, so it does not depend on what the
        // simulation of the pass before left in them.
        for (int pass = 0; pass < passes; ++pass) {
            ProgramState& s = State();
            RunState& r = s.Run;
            r.SimulateMode = true;
            r.KineticData = false;
            r.ModelValid = r.ParamsValid = true;
            Windows().Main->SetModelComboText(code);
            s.Circuit.Code = code;
            Windows().Main->ShowSimulatorCode(code);
            s.Params.ParamCount = ParseCircuitCode(s.Circuit.Code);
            s.Model.ModelFormFlag = true;
            r.DataLoaded = false;
            ParamWindow& par = *Windows().Par;
            par.ShowSignBoxes();
            // The parameter window counts from 1. It gets the texts as they stand in the edits,
            // not the numbers parsed for the check, so no digits are lost or added.
            for (int i = 0; i < static_cast<int>(elementTexts.size()) && i < MaxParams; ++i)
                par.SetStartText(i + 1, elementTexts[i].toStdString());
            if (beforeSimulate) beforeSimulate();
            // Set again because beforeSimulate runs in between and is free to change these flags.
            r.ModelValid = r.ParamsValid = true;
            Windows().Main->SimulateCurrentModel(true);
        }
    });
}

// Returns true when there is a problem, the reverse of the other bool methods here, so that
// callers can write "if (ReportKinetics(...)) return false". The silent case below also returns
// true, since the failure still holds.
bool TReactionModelForm::ReportKinetics(KineticStatus status, const QString& what) const {
    if (status == KineticStatus::Ok) return false;
    // Zero elements the "Elements" road has just refused: said once.
    if (status == KineticStatus::ZeroElement && elementsRefused_) return true;
    platform::ShowMessage(what.toStdString() + " (" + KineticStatusName(status) + ").",
                          windowTitle().trimmed().toStdString(), platform::MsgButtons::Ok,
                          platform::MsgIcon::Warning);
    return true;
}

// A picture that fails to load leaves the label empty. The set of reported paths is shared by all
// windows, so the same missing file is reported once in a run of the program. Where
// ModelPicturePath fell back, the path reported is that of NONE.BMP.
void TReactionModelForm::LoadPicture(QLabel* image, const std::string& fileName) {
    const std::string path = ModelPicturePath(fileName);
    QPixmap pic;
    if (!pic.load(QString::fromStdString(path))) {
        static std::set<std::string> reported;
        if (reported.insert(path).second) platform::ReportError("Picture not found: " + path);
    }
    image->setPixmap(pic);
}

void TReactionModelForm::CopyBitBtnClick() {
    // White serves for the copy only, so the picture does not carry the window's background
    // colour; the colour of the form is put back after the message.
    Chart1->SetColor(clWhite);
    Chart1->CopyToClipboardMetafile(true);
    platform::ShowMessage("Copied plot to clipboard.", "Ready to paste!!!");
    Chart1->SetColor(clBtnFace);
    Chart1->Invalidate();
}

void TReactionModelForm::MakeChart(const QRect& geometry, int seriesCount, bool legend) {
    Chart1 = new TChartWidget(this);
    Chart1->setObjectName("Chart1");
    Chart1->setGeometry(geometry);
    Chart1->SetView3D(false);
    Chart1->BackWall->SetColor(clWhite);
    Chart1->SetColor(clBtnFace);
    Chart1->Legend->SetVisible(legend);
    Chart1->Legend->SetLegendStyle(lsSeries);
    for (TChartAxis* axis : {Chart1->BottomAxis, Chart1->LeftAxis}) {
        axis->Grid->SetColor(clSilver);
        axis->Grid->SetStyle(TPenStyle::Solid);
        axis->Title->GetFont().SetStyle(platform::fsBold);
    }
    struct Look {
        TColor color;
        TSeriesPointerStyle style;
    };
    static const Look looks[] = {{clRed, psCircle},  {clGreen, psRectangle}, {clYellow, psTriangle},
                                 {clBlue, psDiamond}, {clBlack, psCross}};
    // There are five looks, so no more than five series are made even if more are asked for. They
    // start inactive and empty; AddCurve switches on those it fills.
    for (int i = 0; i < seriesCount && i < 5; ++i) {
        auto s = std::make_unique<TPointSeries>();
        s->Name = "Series" + std::to_string(i + 1);
        s->SetParentChart(Chart1);
        s->SetSeriesColor(looks[i].color);
        s->Pointer->SetStyle(looks[i].style);
        s->Pointer->SetHorizSize(3);
        s->Pointer->SetVertSize(3);
        s->Pointer->SetVisible(true);
        s->MarksVisible = false;
        s->SetActive(false);
        series_.push_back(std::move(s));
    }
}

// Numbers start at 1. A number outside the series made, 0 included, throws out_of_range from at().
TPointSeries& TReactionModelForm::Series(int number) { return *series_.at(number - 1); }

void TReactionModelForm::StartCurves(const std::vector<std::string>& titleLines) {
    Chart1->Title->Clear();
    // All series are emptied and switched off, so a style with fewer curves than the last one does
    // not leave old points on the chart.
    for (auto& s : series_) {
        s->Clear();
        s->SetActive(false);
    }
    Chart1->Title->SetText(titleLines);
}

void TReactionModelForm::SetAxis(TChartAxis* axis, bool logarithmic, const std::string& title) {
    axis->SetAutomatic(true);
    axis->SetLogarithmic(logarithmic);
    axis->SetValuesFormat(logarithmic ? "0E+00" : "#,##0.###");
    axis->Title->SetCaption(title);
}

// The axes must be set before the curves are added, because AddCurve asks them whether they are
// logarithmic to decide which points can be drawn. Curve i goes to series i + 1, so no more curves
// may be passed than the chart has series.
void TReactionModelForm::PlotStyle(const std::vector<std::string>& titleLines, const Axis& bottom, const Axis& left,
                                   const std::vector<Curve>& curves) {
    StartCurves(titleLines);
    SetAxis(Chart1->BottomAxis, bottom.logarithmic, bottom.title);
    SetAxis(Chart1->LeftAxis, left.logarithmic, left.title);
    for (size_t i = 0; i < curves.size(); ++i) AddCurve(static_cast<int>(i) + 1, curves[i].title, curves[i].x, curves[i].y);
}

// The sign is removed before the factor is applied, so a factor of 1000 turns -0.002 into 2 when
// magnitude is set. This makes currents of either sign fit for a logarithmic axis.
std::vector<double> TReactionModelForm::Scaled(const std::vector<double>& values, double factor, bool magnitude) {
    std::vector<double> out;
    for (double v : values) out.push_back(factor * (magnitude ? std::fabs(v) : v));
    return out;
}

// Any style that is neither of the two current plots draws the coverage. The current goes on a
// logarithmic axis, so it has to come as magnitudes: negative values would be dropped by AddCurve.
void TReactionModelForm::PlotPolarization(int style, const PolarizationLook& look, const std::vector<double>& e,
                                          const std::vector<double>& current, const std::vector<double>& theta) {
    if (style == look.logIvsE)
        PlotStyle({"log(I) vs E"}, {false, "POTENTIAL, V"}, {true, look.currentAxis}, {{"", e, current}});
    else if (style == look.eVsLogI)
        PlotStyle({"E vs log(I)"}, {true, look.currentAxis}, {false, "POTENTIAL, V"}, {{"", current, e}});
    else
        PlotStyle({look.coverageTitle}, {false, look.coverageBottom}, {false, "SURFACE COVERAGE"}, {{"THETA", e, theta}});
}

void TReactionModelForm::AddCurve(int number, const std::string& title, const std::vector<double>& x,
                                  const std::vector<double>& y) {
    TPointSeries& s = Series(number);
    s.SetTitle(title);
    s.SetActive(true);
    const bool logX = Chart1->BottomAxis->Logarithmic(), logY = Chart1->LeftAxis->Logarithmic();
    // Stops at the shorter of the two vectors. Points that are not finite, or not positive on a
    // logarithmic axis, are left out one by one: on a logarithmic left axis the values -1, 0 and 2
    // leave just the last.
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
        if ((logX && !(x[i] > 0)) || (logY && !(y[i] > 0))) continue;
        s.AddXY(x[i], y[i], "", UseSeriesColor);
    }
    Chart1->Invalidate();
}

CircuitPanel TReactionModelForm::MakeCircuitPanel(QWidget* parent, const QRect& geometry, int n,
                                                 const std::vector<std::string>& editNames,
                                                 const std::vector<std::string>& labelNames) {
    CircuitPanel p;
    p.n = n;
    auto* box = new QGroupBox("Equivalent circuit", parent);
    box->setGeometry(geometry);
    p.code = MakeLabel(box, "", "", QRect(10, 20, 200, 20));
    p.code->setStyleSheet("background-color: yellow;");
    p.image = MakeLabel(box, "Image1", "", QRect(10, 44, geometry.width() - 20, 96));
    p.image->setScaledContents(true);
    MakeLabel(box, "", "Element values  (ohms-cm2)", QRect(10, 144, 200, 18));
    // The index i serves only to pick the name; the place in p.edits comes from push_back. The
    // calls below must therefore go through the elements in ascending order. A name that is not
    // given leaves the control unnamed.
    auto edit = [&](int i, int x, int y) {
        p.edits.push_back(MakeEdit(box, i < static_cast<int>(editNames.size()) ? editNames[i].c_str() : "",
                                   QRect(x, y, 88, 22)));
    };
    MakeLabel(box, "", "Cdl", QRect(10, 166, 34, 22));
    edit(0, 44, 166);
    p.element2Label = MakeLabel(box, labelNames.empty() ? "" : labelNames[0].c_str(), "Rt", QRect(138, 166, 30, 22));
    edit(1, 170, 166);
    for (int k = 1; k <= n; ++k) {
        // Branch k has a line of its own, 28 pixels below the one before, with its first element
        // at index 2k and its resistance at 2k + 1. For k = 2 that is y = 222 with edits 4 and 5.
        const int y = 166 + 28 * k;
        p.branchLabels.push_back(MakeLabel(box, k < static_cast<int>(labelNames.size()) ? labelNames[k].c_str() : "",
                                           "L" + QString::number(k), QRect(10, y, 34, 22)));
        edit(2 * k, 44, y);
        MakeLabel(box, "", "R" + QString::number(k), QRect(138, y, 30, 22));
        edit(2 * k + 1, 170, y);
    }
    return p;
}

// The first half of the edits shows the coefficients from a[1], the second half those from a[5].
// With six edits and n = 2, edits 0 and 1 get a[1] and a[2], edits 3 and 4 get a[5] and a[6], and
// edits 2 and 5 keep their text.
void TReactionModelForm::ShowCoefficients(const std::vector<QLineEdit*>& edits, int n, const TransferCoefficients& a) {
    const size_t half = edits.size() / 2;
    for (size_t i = 1; i <= static_cast<size_t>(n) && i <= half; ++i) {
        SetValue(edits[i - 1], a[static_cast<int>(i)]);
        SetValue(edits[half + i - 1], a[static_cast<int>(4 + i)]);
    }
}

bool TReactionModelForm::ReadRateFile(kinfit::RateConstantData& data, int set) const {
    if (!rateFile_) {
        ShowWarning("This window has no rate-constant file to read.");
        return false;
    }
    const kinfit::RateConstantKind kind = *rateFile_;
    // Read into a local first, so the caller's data change only when the whole file was read. The
    // set number does not influence the reading; it goes into the echoed text only.
    kinfit::RateConstantData read;
    const std::string path = WithTrailingBackslash(State().Folders.KineticsFolder) + kinfit::LayoutOf(kind).fileName;
    if (const ReadResult result = kinfit::ReadRateConstantFile(path, kind, read); !result) {
        platform::ShowMessage(result.reason, result.caption, platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    // The readers of the files with several parameter sets report the set
    // they took on standard output (not shown by the windowed program).
    if (kinfit::LayoutOf(kind).setCount > 1) std::cout << kinfit::EchoText(kind, read, set) << std::flush;
    data = std::move(read);
    return true;
}

bool TReactionModelForm::ReadFitDataFile(const char* name, kinfit::FitDataLayout layout, kinfit::KineticFitData& data,
                                         bool tell) const {
    const std::string path = WithTrailingBackslash(State().Folders.KineticsFolder) + name;
    kinfit::KineticFitData read;
    if (const ReadResult result = kinfit::ReadKineticFitData(path, layout, read); !result) {
        // With tell false a file that is missing or unreadable is passed over in silence, and the
        // caller sees it from the result alone. The caller's data are untouched in either case.
        if (tell) ShowWarning(result.reason);
        return false;
    }
    data = std::move(read);
    return true;
}

std::vector<QLineEdit*> TReactionModelForm::MakeYFPanel(const QRect& geometry, const std::vector<const char*>& captions,
                                                        const std::vector<std::string>& editNames, const char* hint,
                                                        const char* roadLabelName, QLabel*& road) {
    auto* yf = new QGroupBox("Electrochemical pars in YF", this);
    yf->setGeometry(geometry);
    std::vector<QLineEdit*> edits;
    // The captions fill two columns, the first one getting the odd one out. Five captions make
    // three rows, so the last (i = 4) stands in the second column, second row: x = 200, y = 55.
    // There must be an edit name for each caption.
    const int rows = (static_cast<int>(captions.size()) + 1) / 2;
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        const int x = 10 + (i / rows) * 190, y = 25 + (i % rows) * 30;
        MakeLabel(yf, "", captions[i], QRect(x, y, 30, 22));
        edits.push_back(MakeEdit(yf, editNames[i].c_str(), QRect(x + 35, y, 120, 22)));
    }
    const int y = 30 + rows * 30;
    if (hint && *hint) MakeLabel(yf, "", hint, QRect(10, y, 150, 22))->setStyleSheet("color: red;");
    road = MakeLabel(yf, roadLabelName, "Kinetics + E", QRect(200, y, 180, 22));
    return edits;
}

// Adds one line per reaction step, a k0 edit and a b edit, and ties them to r.k0[i] and r.b[i] by
// pointer. The lists of edit numbers must be at least as long as the list of steps, and the arrays
// must outlive the parameter table.
void TReactionModelForm::AddRateRows(std::vector<ControlRow>& table, Parameters& parameters, int panel,
                                     const RateRows& r) {
    const RateColumns& c = r.columns;
    for (size_t i = 0; i < r.steps.size(); ++i) {
        const int y = r.y0 + static_cast<int>(i) * r.pitch;
        const std::string k0 = EditName(r.k0Edits[i]), b = EditName(r.bEdits[i]);
        table.insert(table.end(), {{ControlRow::Label, "", QString(r.k0Prefix) + r.steps[i], QRect(c.kx, y, c.kw, 22), panel},
                                   {ControlRow::Edit, k0, "", QRect(c.ex, y, c.ew, 22), panel},
                                   {ControlRow::Label, "", QString(r.bPrefix) + r.steps[i], QRect(c.bx, y, c.bw, 22), panel},
                                   {ControlRow::Edit, b, "", QRect(c.fx, y, c.fw, 22), panel}});
        parameters.insert(parameters.end(), {{k0, r.k0 + i}, {b, r.b + i}});
    }
}

// Puts the two edits in the same columns as AddRateRows, with a unit label behind each, and ties
// them to the caller's variables by pointer.
void TReactionModelForm::AddBetaCdlRows(std::vector<ControlRow>& table, Parameters& parameters, int panel,
                                        const RateColumns& c, int y, int pitch, int betaEdit, double* beta,
                                        int cdlEdit, double* cdl) {
    const std::pair<const char*, const char*> rows[2] = {{"beta", "moles/cm2"}, {"Cdl", "F/cm2"}};
    const int edits[2] = {betaEdit, cdlEdit};
    for (int r = 0; r < 2; ++r) {
        const int at = y + r * pitch;
        table.insert(table.end(), {{ControlRow::Label, "", rows[r].first, QRect(c.kx, at, c.kw, 22), panel},
                                   {ControlRow::Edit, EditName(edits[r]), "", QRect(c.ex, at, c.ew, 22), panel},
                                   {ControlRow::Label, "", rows[r].second, QRect(c.unitX, at, 100, 22), panel}});
    }
    parameters.insert(parameters.end(), {{EditName(betaEdit), beta}, {EditName(cdlEdit), cdl}});
}

void TReactionModelForm::AddValueRows(std::vector<ControlRow>& table, int panel, const ValueColumn& g,
                                      const std::vector<std::pair<QString, std::string>>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const int y = g.y + g.dy * static_cast<int>(i);
        // The second label of a row starts empty; its name is what lets the spec find it later and
        // have a value written into it.
        table.insert(table.end(), {{ControlRow::Label, "", rows[i].first, QRect(g.x, y, g.captionWidth, 22), panel},
                                   {ControlRow::Label, rows[i].second, "", QRect(g.valueX, y, g.valueWidth, 22), panel}});
    }
}

// Both ends are included, so Range(3, 5) gives 3, 4, 5; a start above the end gives an empty list.
std::vector<int> TReactionModelForm::Range(int from, int to) {
    std::vector<int> numbers;
    for (int i = from; i <= to; ++i) numbers.push_back(i);
    return numbers;
}

void TReactionModelForm::AddCaptionedEdits(std::vector<ControlRow>& table, int panel, const EditGrid& g,
                                           const std::vector<std::pair<int, QString>>& edits) {
    for (size_t k = 0; k < edits.size(); ++k) {
        const int line = static_cast<int>(k) / g.perLine, place = static_cast<int>(k) % g.perLine;
        const int x = g.x + g.dx * (g.byRows ? place : line), y = g.y + g.dy * (g.byRows ? line : place);
        table.insert(table.end(), {{ControlRow::Label, "", edits[k].second, QRect(x, y, g.captionWidth, 22), panel},
                                   {ControlRow::Edit, EditName(edits[k].first), "",
                                    QRect(x + g.editOffset, y, g.editWidth, 22), panel}});
    }
}

// The radios get the new group as their parent, which makes them exclude one another in Qt
// independently of other groups. Their places are relative to the group; an index in "checked"
// that matches no radio leaves them all off.
void TReactionModelForm::AddRadioGroup(std::vector<ControlRow>& table, const QString& title, const QRect& at,
                                       const RadioColumn& g, const std::vector<Radio>& radios, int checked) {
    const int panel = AddGroup(table, title, at);
    for (size_t k = 0; k < radios.size(); ++k)
        table.push_back({ControlRow::Radio, radios[k].name, radios[k].caption,
                         QRect(g.x, g.y0 + static_cast<int>(k) * g.pitch, g.w, g.h), panel,
                         static_cast<int>(k) == checked, radios[k].clicked});
}

std::vector<std::pair<std::string, QString>> TReactionModelForm::Yellow(const std::vector<std::string>& labels) {
    std::vector<std::pair<std::string, QString>> styles;
    for (const std::string& l : labels) styles.push_back({l, "background-color: yellow;"});
    return styles;
}

// Only redraws the curves already computed, which suits styles that show the same data in another
// way.
std::function<void()> TReactionModelForm::Restyle(int style) {
    return [this, style] {
        plotStyle = style;
        PlotCurves(style);
    };
}

// Computes the curve anew, from the typed parameters if readFirst is set. The style has to be
// stored first, because ComputePolarizationCurve ends by drawing in plotStyle.
std::function<void()> TReactionModelForm::Recurve(int style, bool readFirst) {
    return [this, style, readFirst] {
        if (readFirst) ReadParameters();
        plotStyle = style;
        ComputePolarizationCurve();
    };
}

int TReactionModelForm::AddGroup(std::vector<ControlRow>& table, const QString& title, const QRect& at,
                                 const std::vector<std::pair<QString, QRect>>& captions) {
    // Number 0 is the window itself, so the first group gets 1, and a table that already holds two
    // groups gives 3. BuildControls counts the same way; rows meant for the group carry the number
    // returned here.
    int panel = 1;
    for (const ControlRow& row : table) panel += row.kind == ControlRow::Group;
    table.push_back({ControlRow::Group, "", title, at});
    for (const auto& [caption, place] : captions) table.push_back({ControlRow::Label, "", caption, place, panel});
    return panel;
}

// Makes the controls in table order and returns them in that order. A group has to stand before
// the rows that name it as their panel, since its number exists only once it is built; an earlier
// use throws out_of_range from at(). A group may itself lie in another group.
std::vector<QWidget*> TReactionModelForm::BuildControls(const std::vector<ControlRow>& table) {
    std::vector<QWidget*> made;
    std::vector<QWidget*> panels{this};
    for (const ControlRow& row : table) {
        QWidget* parent = panels.at(static_cast<size_t>(row.panel));
        QWidget* w = nullptr;
        QAbstractButton* button = nullptr;
        switch (row.kind) {
            case ControlRow::Group:
                w = platform::qt::MakeGroup(parent, row.name.c_str(), row.caption, row.at);
                panels.push_back(w);
                break;
            case ControlRow::Label: w = MakeLabel(parent, row.name.c_str(), row.caption, row.at); break;
            case ControlRow::Edit: w = MakeEdit(parent, row.name.c_str(), row.at); break;
            case ControlRow::Button: w = button = MakeButton(parent, row.name.c_str(), row.caption, row.at); break;
            case ControlRow::Radio:
                w = button = MakeRadio(parent, row.name.c_str(), row.caption, row.at);
                button->setChecked(row.checked);
                break;
            case ControlRow::Check: w = button = MakeCheck(parent, row.name.c_str(), row.caption, row.at, row.checked); break;
        }
        // A handler given in the row goes before the standard one. The three names below get the
        // frame's own handlers only if the row brings none.
        std::function<void()> clicked = row.clicked;
        if (!clicked && row.name == "SimulateZBtn") clicked = [this] { SimulateZBtnClick(); };
        if (!clicked && row.name == "CopyBitBtn") clicked = [this] { CopyBitBtnClick(); };
        if (!clicked && row.name == "CloseBtn") clicked = [this] { close(); };
        if (button && clicked) connect(button, &QAbstractButton::clicked, this, [f = clicked] { f(); });
        made.push_back(w);
    }
    return made;
}

void TReactionModelForm::ShowWarning(const std::string& text) const {
    platform::ShowMessage(text, windowTitle().trimmed().toStdString(), platform::MsgButtons::Ok,
                          platform::MsgIcon::Warning);
}

// Copies one measured row into the edits; index counts from 1. A value that is missing, or smaller
// in magnitude than 1e-32, counts as not given and is replaced by its default, so there must be a
// default for each edit. A row with the single value 0.5 and three edits thus shows 0.5 and then
// the second and third defaults.
bool TReactionModelForm::ShowMeasuredRow(const kinfit::KineticFitData& data, int index, const std::string& set,
                                         const std::vector<QLineEdit*>& edits,
                                         const std::vector<double>& defaults) const {
    if (index > data.potentialCount()) {
        ShowWarning("The data file has no " + set + " " + std::to_string(index) + ".");
        return false;
    }
    const auto& row = data.measured[static_cast<size_t>(index - 1)];
    for (size_t j = 0; j < edits.size(); ++j) {
        const double v = j < row.size() ? row[j] : 0.0;
        SetValue(edits[j], std::fabs(v) < 1e-32 ? defaults[j] : v);
    }
    return true;
}

void TReactionModelForm::SetPlotTitles(const std::string& title, double potential) {
    ModelContext& m = State().Model;
    // Custom titles are switched off along with setting the new ones, and the same title goes both
    // to the file state and to the chart's first line.
    m.CustomTitles = false;
    State().Files.ModelTitle = title;
    m.ChartTitle1 = title;
    m.ChartTitle2 = "E (V) = " + ShowValue(potential).toStdString();
}

}  // namespace pellucor::kinwin
