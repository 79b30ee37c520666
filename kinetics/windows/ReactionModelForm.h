#pragma once
// TReactionModelForm: the frame every reaction-model window of Tamberic is
// built on. A window derives from it, lays out its own controls, keeps its
// mechanism's numbers in kinetics/models (no Qt) and uses the frame for
// everything the windows share:
//
//   - number display and reading (4 significant digits, the decimal-comma
//     option; typed text read as its longest leading number);
//   - "Kinetics + E": WriteKineticSpectrum builds the spectrum into the
//     window's own rows, refuses values that are not finite and spectra past
//     the point limit with a message, writes the rows into the shared
//     spectrum whole (with the flags of a kinetic spectrum) and replots the
//     main chart as plot kind 1;
//   - "Elements": SendElementsToSimulator puts the circuit code into the
//     model dialog, the quick simulator and the state, the element texts
//     into the parameter window's Start column, and simulates (twice when
//     asked, so the sign boxes follow the values sent); a refused simulation
//     puts the program back as it was;
//   - the run lock: while a fit pumps messages, a road is refused with a
//     message (RefusedWhileRunning) and nothing shared changes;
//   - the chart (Chart1 with point series Series1..), Copy, the circuit and
//     mechanism pictures (a missing one falls back to "NONE.BMP"), close =
//     hide.
//
// The frame also owns the windows' life cycle: the first showing (the
// window's file, its polarization curve, its parameters and a spectrum into
// its own rows), the loading of a case, the "Kinetics + E" road and the
// showing of parameters and linearised kinetics. A window gives what truly
// differs: its parameters from its file (ReadModelData), its steady-state
// curve (CurvePoint or its own ComputePolarizationCurve, and PlotCurves) and
// its linearisation at E (Linearise); its spec names the controls these
// fill. Showing or activating a window never touches the shared spectrum or
// the data flags: a window's first computations go into its own rows.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "chart/Series.h"
#include "chart/widget/ChartWidget.h"
#include "kinetics/algebra/KineticStatus.h"
#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/models/KineticSpectrum.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/WidgetKit.h"
#include "platform/qt/WindowPlacement.h"

class QScrollArea;
class QShowEvent;
class QWidget;

namespace pellucor::kinwin {

// The windows make their named controls with the platform's widget kit and
// find their place by its placement rules.
using platform::qt::ModelPlacement;
using platform::qt::PlaceBeside;
using platform::qt::PlaceModelWindow;
using platform::qt::MakeButton;
using platform::qt::MakeCheck;
using platform::qt::MakeEdit;
using platform::qt::MakeLabel;
using platform::qt::MakeRadio;

// One row of a window's control table: what the control is, its name (its
// objectName; "" for a caption label), caption, place, the panel it sits in
// (0: the window itself; k: the k-th Group of the table), whether it starts
// checked, and what a click does.
struct ControlRow {
    enum Kind { Group, Label, Edit, Button, Radio, Check };
    Kind kind;
    std::string name;
    QString caption;
    QRect at;
    int panel = 0;
    bool checked = false;
    std::function<void()> clicked{};
};

// The "Equivalent circuit" panel of the windows with n relaxation branches:
// the circuit label, its picture, "Cdl", element 2 ("Rt" or "Rp") and
// L_k/C_k, R_k per branch; the edits in element order.
struct CircuitPanel {
    int n = 0;
    QLabel* code = nullptr;
    QLabel* image = nullptr;
    QLabel* element2Label = nullptr;
    std::vector<QLabel*> branchLabels;  // "L1"/"C1", ... (one per branch)
    std::vector<QLineEdit*> edits;      // Cdl, element 2, L1/C1, R1, ... (2n + 2)
};

// One row of a window's parameter table: the edit and the model value it
// shows. `shown` is clear for a value that is read from its edit but shown
// by the window's own rule (E in several windows).
struct ParamEdit {
    QLineEdit* edit;
    double* value;
    bool shown = true;
};

// The "Electrochemical pars in YF" panel a window's spec asks for: captioned
// coefficient edits named `editNames` in two columns, the hint in red and
// the road label named `roadLabelName` (see MakeYFPanel), which "Plot Z"
// sets unless the window's road radios set it themselves.
struct YFPanelSpec {
    QRect at;
    std::vector<const char*> captions;
    std::vector<std::string> editNames;
    const char* hint = "";
    const char* roadLabelName = "";
    bool plotZSetsRoad = true;
};

// The "Equivalent circuit" panel a window's spec asks for (see
// MakeCircuitPanel); `codeName` names its circuit label where the window's
// controls know it by a name.
struct CircuitPanelSpec {
    QRect at;
    int n = 0;
    std::vector<std::string> editNames, labelNames;
    std::string codeName{};
};

// A piece of a window's controls: a control table, the YF panel or the
// circuit panel. The pieces are made in the spec's order, which is their
// painting and tab order.
using ControlPart = std::variant<std::vector<ControlRow>, YFPanelSpec, CircuitPanelSpec>;

// Chart1 of a window: its place, its series (Series1.. in the frame's curve
// styles, `pointers` naming the series drawn otherwise), the legend, and
// the title lines and axis titles it shows before the first curve.
struct ChartSpec {
    QRect at;
    int series = 1;
    bool legend = false;
    std::vector<std::pair<int, chart::TSeriesPointerStyle>> pointers{};
    std::vector<std::string> title{};
    std::string bottomTitle{}, leftTitle{};
};

// A member of a window that Build fills with the window's control of that
// name (null where the window has none).
struct Member {
    template <class W>
    Member(std::string controlName, W*& member)
        : name(std::move(controlName)), fill([&member](QWidget* w) { member = qobject_cast<W*>(w); }) {}
    std::string name;
    std::function<void(QWidget*)> fill;
};

// members[1..N-1] by the names prefix + first, prefix + (first + 1), ...
// ("Edit1", "Edit2", ...).
template <class W, size_t N>
std::vector<Member> Numbered(const std::string& prefix, std::array<W*, N>& members, int first = 1) {
    std::vector<Member> m;
    for (size_t i = 1; i < N; ++i) m.emplace_back(prefix + std::to_string(first - 1 + static_cast<int>(i)), members[i]);
    return m;
}

// The lists one after the other.
inline std::vector<Member> Joined(std::initializer_list<std::vector<Member>> lists) {
    std::vector<Member> all;
    for (const std::vector<Member>& l : lists) all.insert(all.end(), l.begin(), l.end());
    return all;
}

// A window's kinetics at one potential: the steady state as its value
// labels show it (current density in A/cm2, coverages in the window's
// order) and the linearisation (the faradaic-admittance coefficients and
// branch elements of n branches, 1/Rt, and the Cdl and series resistance of
// the spectrum).
struct KineticsAtE {
    KineticStatus status = KineticStatus::Ok;
    double current = 0;
    std::vector<double> theta{};
    int n = 0;
    TransferCoefficients a{};
    BranchElements e{};
    double invRt = 0, cdl = 0, rs = 0;
    DMatrix J{};
    DVector u{}, w{};  // the linearisation the elements come from
    // The same worked in long double, where the mechanism gives it (n = 0
    // where not): the elements and their errors then come from it.
    ExtendedKinetics extended{};
};

// What the frame's life cycle (FormActivate, ReloadCase, LoadCase,
// KineticsRoad, ShowParameters, ComputeKineticSpectrum) needs of a window.
struct LifeCycleSpec {
    // The E edit. The first showing writes the window's start E into it;
    // showing the parameters writes E into it where `parametersShowE`.
    std::string eEdit{};
    bool parametersShowE = false;
    // The Cdl parameter edit, whose text the Cdl element edit takes when the
    // parameters are shown (and with each spectrum where `spectrumShowsCdl`).
    std::string cdlEdit{};
    bool spectrumShowsCdl = false;
    // Value labels (name; 0 the current density in mA/cm2, k the k-th
    // coverage of KineticsAtE::theta) refreshed with the parameters and
    // with each spectrum.
    std::vector<std::pair<std::string, int>> parameterLabels{}, spectrumLabels{};
    // The polarization curve: its points and the potential of point j.
    int curvePoints = 0;
    double (*curvePotential)(int) = nullptr;
    // The electrode area and the "Use Area" box (none: always per area).
    double area = 1.0;
    std::string areaCheck{};
    // How the window tells kinetics without an answer (as it always did):
    // strict, any kinetics without an equivalent circuit are refused
    // whenever they are computed ("The kinetics give no equivalent
    // circuit"); else only kinetics without coefficients, and only on the
    // road, and relaxations that are no branches are noted (naming E where
    // `noteNamesE`).
    bool strictKinetics = false, noteNamesE = false;
    // The "Kinetics + E" road: the E of the edit held to the window's range
    // and shown after the road (`roadClamp`), the parameters shown on it.
    double (*roadClamp)(double) = nullptr;
    bool roadShowsParameters = false;
};

// Everything that makes one reaction-model window what it is, apart from
// its mechanism's numbers and the hooks where it truly differs. The frame
// consumes it in one place (TReactionModelForm::Build).
struct ModelWindowSpec {
    QString caption;  // the window title
    QSize size;       // its fixed size
    ChartSpec chart;
    std::vector<ControlPart> parts;
    // Style sheets of named labels (the yellow value labels, a red hint).
    std::vector<std::pair<std::string, QString>> styles{};
    // Named picture labels that scale their picture to their size.
    std::vector<std::string> scaledImages{};

    // The equivalent circuit, where the controls make it rather than a
    // CircuitPanelSpec: its code label, picture and element edits (element
    // order) by name, the labels of element 2 and the branches where the
    // circuit type can be chosen (element 2 first), and its branch count.
    std::string circuitCode{}, circuitImage{};
    std::vector<std::string> circuitEdits{}, circuitLabels{};
    int branches = 0;
    bool crBased = false;  // "(CR) based" at the start
    // The "Electrochemical pars in YF" edits by name where the controls make
    // them (a1.., then a5..), and the road label's name.
    std::vector<std::string> yfEdits{};
    std::string roadLabel{};

    // The parameter table: edit name, model value, shown by the table.
    struct Parameter {
        std::string edit;
        double* value;
        bool shown = true;
    };
    std::vector<Parameter> parameters{};

    // The rate-constant file the window reads (ReadRateFile), if any.
    std::optional<kinfit::RateConstantKind> rateFile{};

    // Pictures loaded at every showing (before FormActivate): into the
    // label named `image`, the file `file`, or the circuit picture of the
    // code that the label named `codeLabel` shows (its text + ".BMP").
    struct Picture {
        std::string image, file, codeLabel{};
    };
    std::vector<Picture> pictures{};

    // The window's named members, filled from its controls.
    std::vector<Member> members{};

    // What the frame's life cycle needs of the window.
    LifeCycleSpec life{};
};

// A value as the windows show it: general format, 4 significant digits,
// the decimal-comma option's separator.
QString ShowValue(double value);
// An edit's number: decimal comma or point, the longest leading number of
// the text; text without a number reads 0.
double ReadValue(const QLineEdit* edit);
void SetValue(QLineEdit* edit, double value);


// BmpFolder + name when that file exists, else BmpFolder + "NONE.BMP".
std::string ModelPicturePath(const std::string& fileName);

class TReactionModelForm : public QDialog {
    Q_OBJECT
public:
    ~TReactionModelForm() override;

    // Runs at every showing of the window (the activation of the window
    // family) and leaves the shared state alone: the road label reads
    // "Kinetics + E", the circuit shows its type (ShowCode); the first
    // showing (until it has read the window's case) takes the start case
    // (StartCase), shows its E and runs ReloadCase.
    virtual void FormActivate();

    // ---- the life cycle, the same for every window ----
    // The case again: the window's parameters from its file, E from its
    // edit, the curve, the parameters shown, and the spectrum into the
    // window's own rows; the case counts as loaded once its file was read.
    bool ReloadCase();
    // The window's parameters from its file, its polarization curve, the
    // parameters shown; false (after the reader's message) when the file
    // could not be read.
    virtual bool LoadCase();
    // "Kinetics + E": the parameter edits read (E held to the window's range
    // where it has one), the curve, the parameters where the window shows
    // them on this road, and the spectrum into the shared spectrum; true
    // when it was written.
    virtual bool KineticsRoad();
    // The parameter table into its edits, E (`shownE`) into the E edit where
    // the window shows it there, the Cdl element and the value labels of
    // the steady state at `shownE`.
    virtual void ShowParameters(double shownE);
    // N points of CurvePoint into curveE and curves, then PlotCurves in the
    // window's plot style.
    virtual void ComputePolarizationCurve();
    // The linearised kinetics at E into the value labels, the YF edits and
    // the element edits; then the spectrum into the shared spectrum
    // (`commit`, titled CaseTitle) or into the window's own rows only.
    // False, after the window's message, when the kinetics give none.
    bool ComputeKineticSpectrum(bool commit);

    // ---- what a window gives to the life cycle ----
    // The start case's choices (E, plot style, case); the constructor takes
    // them too.
    virtual void StartCase() {}
    // Its parameters from its file; false after a message naming the file.
    // The frame's reads the rate-constant file of the spec (parameter set
    // RateSet) and gives what it read to TakeRates.
    virtual bool ReadModelData();
    virtual int RateSet() const { return 0; }
    virtual void TakeRates(const kinfit::RateConstantData&) {}
    // The quantities of one steady state on the curve (the window's order).
    virtual std::vector<double> CurvePoint(double) { return {}; }
    // Redraws the window's chart in `style`.
    virtual void PlotCurves(int) {}
    // The linearised kinetics at `potential`.
    virtual KineticsAtE Linearise(double) { return {}; }
    // A mechanism's point (its status, coefficients, elements and 1/Rt) with
    // the rest of what the life cycle shows and computes of it.
    template <class Point>
    static KineticsAtE KineticsOf(const Point& p, int n, double current, std::vector<double> theta, double cdl,
                                  double rs = 0) {
        return {p.status, current, std::move(theta), n, p.a, p.e, p.invRt, cdl, rs, p.J, p.u, p.w};
    }
    // The model title of the spectrum the window writes.
    virtual std::string CaseTitle() const { return ""; }
    // The circuit label, its element labels and picture of the current
    // circuit type (a window without a circuit type shows nothing here).
    virtual void ShowCode();

    // The window's potential E, plot style, and whether its first showing
    // has loaded its case.
    double E = 0;
    int plotStyle = 1;
    bool caseLoaded = false;
    // The polarization curve: potentials and the quantities of CurvePoint.
    std::vector<double> curveE;
    std::array<std::vector<double>, 9> curves;

    // The window's own kinetic spectrum: the last one computed, written to
    // the shared spectrum or not.
    const kinmodels::SpectrumRows& KineticRows() const { return rows_; }

    chart::TChartWidget* Chart1 = nullptr;
    // Series1.. of Chart1.
    chart::TPointSeries& Series(int number);
    int SeriesCount() const { return static_cast<int>(series_.size()); }

    // "Copy": the chart on a white background to the clipboard as an
    // enhanced metafile, "Copied plot to clipboard.", background back.
    void CopyBitBtnClick();
    // "Plot Z".
    void SimulateZBtnClick() { PlotZ(); }

    // The controls every window has by these names (null where one has
    // not): its edits Edit1, Edit2, ... by their numbers, "Plot Z", "Copy"
    // and "Close". A button of these names whose row gives no click runs
    // PlotZ, CopyBitBtnClick or close.
    std::vector<QLineEdit*> Edit;
    QPushButton* SimulateZBtn = nullptr;
    QPushButton* CopyBitBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    // ---- what each window declares for the operations below ----
    // The equivalent circuit: its code label, picture, element-2 and branch
    // labels (where the circuit type can be chosen) and the element edits
    // in element order.
    CircuitPanel circuit;
    // The "Electrochemical pars in YF" edits: a1.., then a5.. of n.
    std::vector<QLineEdit*> yfEdits;
    // "(CR) based" (true) or "(LR) based".
    bool crBased = false;

    // The road label ("Kinetics + E" / "Elements"): every showing sets it
    // to "Kinetics + E"; "Plot Z" sets it unless the window's road radios
    // set it themselves (`plotZSetsRoad` clear).
    QLabel* roadLabel = nullptr;
    bool plotZSetsRoad = true;
    // When "Plot Z" sets the road label to "Kinetics + E": only when the
    // spectrum was written, after the road whatever it gave, or before the
    // road (so that it reads so while the road's messages are shown).
    enum class KineticsLabel { WhenWritten, AfterRoad, BeforeRoad };
    KineticsLabel kineticsLabel = KineticsLabel::WhenWritten;

    // ---- operations every window has ----
    // "Plot Z": refused while a fit runs; else the road the window's choice
    // names. "Kinetics + E": KineticsRoad with the road label (see
    // kineticsLabel), then, when the spectrum was written, the window's
    // SpectrumNote as a warning. "Elements": ElementsRoad, the road label,
    // then the coefficients of the element edits (ShowElementCoefficients).
    void PlotZ();
    // Every edit of the parameter table into its value.
    void ReadParameters();
    // The coefficients of the element edits into the YF edits; false after
    // a message when the elements give none.
    bool ShowYFParameters();

protected:
    // `globalName` becomes the objectName ("PrimitForm").
    TReactionModelForm(QWidget* owner, const QString& globalName);

    // The window as its spec says: title, size, chart, controls in the
    // spec's order, styles, circuit, YF edits, road label, parameter table,
    // rate file and the pictures of each showing. Returns the controls of
    // the spec's tables in their order (for a window that finds an unnamed
    // one by its place).
    std::vector<QWidget*> Build(const ModelWindowSpec& spec);

    void showEvent(QShowEvent* event) override;
    // The window's place at its first showing (PlaceModelWindow), so that the
    // spectrum the owner plots stays in view: the owner's frame margins stand
    // for the window's own, which the window system draws only once it is
    // shown. A window given less than its size is laid out for the size it
    // gets (ScrollWithin), as wide as that layout wants where there is room.
    void PlaceBesideOwner();
    // From now on the controls lie on a page of the window's full size in a
    // scroll area, but for the push buttons, which stay in view in a column
    // at the right; the window may be made as small as `smallest` (and as
    // large as the page with its scroll bars and the column).
    void ScrollWithin(const QSize& smallest);

    // The window's parameter table, model values in the order of its edits.
    std::vector<ParamEdit> parameterTable;
    // Every value of the parameter table (but the ones not `shown`) into
    // its edit.
    void ShowParameterTable();

    // ---- the roads ----
    // The hooks of "Plot Z": which road the window's controls choose, the
    // kinetic road (KineticsRoad above), the road of the element values
    // (the circuit's, twice, unless the window sends otherwise), and what
    // follows it in the YF edits.
    virtual bool KineticsRoadChosen() const = 0;
    virtual void ElementsRoad() { SendCircuitElements(); }
    virtual void ShowElementCoefficients() { ShowYFParameters(); }
    // Where the window's linearisation departs from its polarization curve
    // by design for the parameters it holds: why, else "".
    virtual std::string SpectrumNote() const { return ""; }

    // True, after a message, while a fit runs: the command must not change
    // the data under it.
    bool RefusedWhileRunning(const QString& command) const;

    // "Kinetics + E": the spectrum of `kin` into the window's own rows, then
    // into the shared spectrum with `commit`, then the main chart replots as
    // plot kind 1. A spectrum that cannot be built or committed is reported
    // with a message and changes nothing shared; returns false then.
    // `code` and `elementTexts` are the window's circuit and its element
    // values at E: a later Auto Setup of the same code starts from their
    // signs.
    bool WriteKineticSpectrum(const kinmodels::KineticAdmittance& kin, const kinmodels::KineticCommit& commit,
                              const std::string& code, const std::vector<QString>& elementTexts);
    // The spectrum into the window's own rows only (a first showing).
    bool ComputeOwnSpectrum(const kinmodels::KineticAdmittance& kin, double area, bool perArea);
    // The kinetic spectrum of `kin` at `potential` for an electrode of
    // `area`: with `commit`, titled `title`, into the shared spectrum with
    // the circuit panel's code and elements; else into the window's own
    // rows only.
    bool PutKineticSpectrum(const kinmodels::KineticAdmittance& kin, bool commit, const std::string& title,
                            double potential, double area, bool useArea);
    // The same written with its own circuit `code` and `elementTexts`.
    bool PutKineticSpectrum(const kinmodels::KineticAdmittance& kin, const std::string& title, double potential,
                            double area, bool useArea, const std::string& code, const std::vector<QString>& elementTexts);

    // "Elements": `passes` times (two in most windows): SimulateMode on,
    // KineticData off, the code into the model dialog's combo box, the state
    // and the quick simulator's label, ParamCount from the code, DataLoaded
    // off, the sign boxes from the current values, the element texts into
    // the Start edits 1.., ModelValid and ParamsValid on, and the simulation
    // of the code. `beforeSimulate` runs before each simulation (a window
    // that takes E from its edit there). All of it inside the main window's
    // undo of a refused simulation. Refused with a message, and nothing
    // sent, when no branch value is left (ElementsRefusal).
    void SendElementsToSimulator(const std::string& code, const std::vector<QString>& elementTexts, int passes,
                                 const std::function<void()>& beforeSimulate = {});
    // The same with the circuit panel's code and element edits, twice.
    void SendCircuitElements(const std::function<void()>& beforeSimulate = {});

    // A message for kinetics without an answer at E (the window's caption
    // as the message's caption). Returns true when `status` is not Ok. Zero
    // elements that "Elements" has just refused are not reported again.
    bool ReportKinetics(KineticStatus status, const QString& what) const;

    // ---- pictures ----
    // The picture named `fileName` from the bmp folder, or "NONE.BMP"
    // there; an image without either is left empty (reported to the error
    // sink once per file).
    static void LoadPicture(QLabel* image, const std::string& fileName);

    // ---- the chart ----
    // Chart1 at `geometry` with `seriesCount` point series: Series1 red
    // circles, Series2 green squares, Series3 yellow triangles, Series4
    // blue diamonds, Series5 black crosses.
    void MakeChart(const QRect& geometry, int seriesCount, bool legend);
    // Clears the title lines and every series, deactivates the series, then
    // sets the title lines.
    void StartCurves(const std::vector<std::string>& titleLines);
    // One axis: logarithmic or linear, its format ("0E+00" on a logarithmic
    // axis, "#,##0.###" else) and title.
    static void SetAxis(chart::TChartAxis* axis, bool logarithmic, const std::string& title);
    // Activates series `number` under `title` and adds its points (points
    // that are no finite numbers, or not positive on a logarithmic axis,
    // are left out).
    void AddCurve(int number, const std::string& title, const std::vector<double>& x, const std::vector<double>& y);

    // One style of the curve plot: its title lines, the bottom and left axes
    // (logarithmic or not, title) and its curves, Series1.. in their order.
    struct Axis {
        bool logarithmic;
        std::string title;
    };
    struct Curve {
        std::string title;
        std::vector<double> x, y;
    };
    void PlotStyle(const std::vector<std::string>& titleLines, const Axis& bottom, const Axis& left,
                   const std::vector<Curve>& curves);
    // `values` times `factor` (their magnitudes where `magnitude`).
    static std::vector<double> Scaled(const std::vector<double>& values, double factor, bool magnitude = false);

    // The polarization curve of a one-adsorbate window in one of its three
    // styles: the current on a logarithmic axis against E ("log(I) vs E"),
    // E against the logarithmic current ("E vs log(I)"), or else the coverage
    // against E. The windows differ in which style number is which, the
    // current's unit and the coverage plot's titles.
    struct PolarizationLook {
        int logIvsE;  // the style number of "log(I) vs E"
        int eVsLogI;  // the style number of "E vs log(I)"
        std::string currentAxis, coverageTitle, coverageBottom;
    };
    void PlotPolarization(int style, const PolarizationLook& look, const std::vector<double>& e,
                          const std::vector<double>& current, const std::vector<double>& theta);

    // The circuit panel at `geometry` with its edits named `editNames`
    // (2n + 2 names, element order) and the labels of element 2 and the
    // branches named `labelNames` (n + 1 names, element 2 first).
    CircuitPanel MakeCircuitPanel(QWidget* parent, const QRect& geometry, int n,
                                  const std::vector<std::string>& editNames,
                                  const std::vector<std::string>& labelNames);
    // The circuit type: crBased, then ShowCode.
    void SetCircuitType(bool cr);
    // Element 2 and the branch elements of a linearisation (J, u, w, its
    // conductance 1/Rt and the elements computed from them) of the circuit's
    // n branches: each value whose error (BranchElementErrors) could change
    // its four digits is shown as "n.d." (NotDeterminedText), with the reason
    // as its tooltip. The kinetics' species count (the size of u) may be
    // below the circuit's n, and the circuit's edits may hold more branches
    // than n: the branches beyond show 0. `extended`, when given for the n
    // species, is the linearisation the elements came from, and their errors
    // are estimated on it rather than on J, u, w.
    void ShowElements(double invRt, const BranchElements& e, const DMatrix& J, const DVector& u, const DVector& w,
                      const ExtendedKinetics* extended = nullptr);
    // The texts of the circuit's 2n + 2 element edits.
    std::vector<QString> ElementTexts() const;
    // The coefficients of n branches into coefficient edits whose first half
    // holds a1.. and second half a5.. (n = 2 of 2: a1, a2, a5, a6; n = 3: a1,
    // a2, a3, a5, a6, a7; n = 4: all eight; one branch of three: a1, a5 in
    // the first places of the halves).
    static void ShowCoefficients(const std::vector<QLineEdit*>& edits, int n, const TransferCoefficients& a);

    // The rate-constant file of the window's spec from the kinetics folder
    // into `data`; a missing or short file is named in a message and `data`
    // stays. The readers of the files that hold several parameter sets
    // ("znwin.dat", "zn_diss.dat") echo what they read of set `set` to
    // standard output.
    bool ReadRateFile(kinfit::RateConstantData& data, int set = 0) const;

    // The kinetic fit data file `name` of the kinetics folder in `layout`
    // into `data`; a file that cannot be read leaves `data` as it was and is
    // told in a warning (when `tell`).
    bool ReadFitDataFile(const char* name, kinfit::FitDataLayout layout, kinfit::KineticFitData& data,
                         bool tell = true) const;

    // "Electrochemical pars in YF": captioned coefficient edits named
    // `editNames` in two columns, the hint in red and the road label (named
    // `roadLabelName`). Returns the edits; the road label in `road`.
    std::vector<QLineEdit*> MakeYFPanel(const QRect& geometry, const std::vector<const char*>& captions,
                                        const std::vector<std::string>& editNames, const char* hint,
                                        const char* roadLabelName, QLabel*& road);

    // The controls of `table`, made in its order (their painting and tab
    // order); returned in that order.
    std::vector<QWidget*> BuildControls(const std::vector<ControlRow>& table);
    // The places of a kinetic-parameter panel's columns (x and width): the
    // k0 caption, its edit, the b caption, its edit, and the units.
    struct RateColumns {
        int kx, kw, ex, ew, bx, bw, fx, fw, unitX;
    };
    // The parameter table a window's spec gives (see ModelWindowSpec).
    using Parameters = std::vector<ModelWindowSpec::Parameter>;
    // A kinetic-parameter panel's rate rows: per step i (rows `pitch` apart
    // from y0, 22 high) k0Prefix + steps[i] and its edit
    // EditName(k0Edits[i]), bPrefix + steps[i] and its edit
    // EditName(bEdits[i]); those edits read and show k0[i] and b[i].
    struct RateRows {
        RateColumns columns;
        int y0, pitch;
        const char *k0Prefix, *bPrefix;
        std::vector<const char*> steps;
        std::vector<int> k0Edits, bEdits;
        double *k0, *b;
    };
    static void AddRateRows(std::vector<ControlRow>& table, Parameters& parameters, int panel, const RateRows& r);
    // "beta" with its edit (reading and showing `beta`) and "moles/cm2" at y,
    // "Cdl" with its edit (`cdl`) and "F/cm2" at y + pitch.
    static void AddBetaCdlRows(std::vector<ControlRow>& table, Parameters& parameters, int panel, const RateColumns& c,
                               int y, int pitch, int betaEdit, double* beta, int cdlEdit, double* cdl);
    // Captions and their value labels (named) in a column from (x, y), rows
    // dy apart, 22 high: the caption `captionWidth` wide, the value at
    // valueX, `valueWidth` wide.
    struct ValueColumn {
        int x, y, dy, captionWidth, valueX, valueWidth;
    };
    static void AddValueRows(std::vector<ControlRow>& table, int panel, const ValueColumn& g,
                             const std::vector<std::pair<QString, std::string>>& rows);
    // The numbers from..to.
    static std::vector<int> Range(int from, int to);

    // Captions and their edits (22 high) in a grid: item k in column
    // k / perColumn and row k % perColumn (`byRows`: row k / perLine, column
    // k % perLine), columns dx and rows dy apart from (x, y); the caption
    // `captionWidth` wide, its edit `editOffset` to its right and
    // `editWidth` wide. Items: edit number and caption.
    struct EditGrid {
        int x, y, dx, dy, perLine;
        bool byRows;
        int captionWidth, editOffset, editWidth;
    };
    static void AddCaptionedEdits(std::vector<ControlRow>& table, int panel, const EditGrid& g,
                                  const std::vector<std::pair<int, QString>>& edits);

    // A group box of radios (the next panel of `table`): radio k at (x, y0 +
    // k pitch), w x h; the radio `checked` starts checked.
    struct RadioColumn {
        int x, y0, pitch, w, h;
    };
    struct Radio {
        std::string name;
        QString caption;
        std::function<void()> clicked{};
    };
    static void AddRadioGroup(std::vector<ControlRow>& table, const QString& title, const QRect& at,
                              const RadioColumn& g, const std::vector<Radio>& radios, int checked = 0);

    // A plot-style radio's click: the curve redrawn in `style`
    // (Restyle), or computed again (from the parameter edits where
    // `readFirst`) and drawn in it (Recurve).
    std::function<void()> Restyle(int style);
    std::function<void()> Recurve(int style, bool readFirst);
    // A radio's click: the window's `choice` becomes `value`, then `then`
    // runs.
    template <class T>
    static std::function<void()> Choose(T& choice, T value, const std::function<void()>& then) {
        return [&choice, value, then] {
            choice = value;
            then();
        };
    }

    // The value labels' yellow.
    static std::vector<std::pair<std::string, QString>> Yellow(const std::vector<std::string>& labels);

    // A group box titled `title` at `at` (the next panel of `table`, whose
    // number it returns) with caption labels in it.
    static int AddGroup(std::vector<ControlRow>& table, const QString& title, const QRect& at,
                         const std::vector<std::pair<QString, QRect>>& captions = {});

    // The help window `Help`, modal, freed when closed.
    template <class Help>
    void ShowHelp() {
        Help help(this);
        platform::qt::RunModal(help);
    }


    // A control of the window by its name.
    template <class W>
    W* Control(const std::string& name) const {
        return findChild<W*>(QString::fromStdString(name));
    }
    template <class W>
    void Bind(W*& control, const std::string& name) const {
        control = Control<W>(name);
    }
    static std::string EditName(int i) { return "Edit" + std::to_string(i); }

    // A warning with the window's caption (a data file the window could not
    // read, a search that was refused).
    void ShowWarning(const std::string& text) const;
    // The measured element values of data potential `index` (1..) of `data`
    // into `edits` (element order; a value below 1e-32 in magnitude, or one
    // the row lacks, shows that element's default); false after a warning
    // naming the `set` when the data have no such potential.
    bool ShowMeasuredRow(const kinfit::KineticFitData& data, int index, const std::string& set,
                         const std::vector<QLineEdit*>& edits, const std::vector<double>& defaults) const;
    // The plot titles of a spectrum or a simulation: the model title `title`
    // and "E (V) = " the potential (custom titles off).
    static void SetPlotTitles(const std::string& title, double potential);

private:
    // The pictures the spec loads at every showing.
    void ShowSpecPictures();

    bool placed_ = false;
    std::optional<kinfit::RateConstantKind> rateFile_;
    std::vector<ModelWindowSpec::Picture> pictures_;
    kinmodels::SpectrumRows rows_;
    std::vector<std::unique_ptr<chart::TPointSeries>> series_;
    QScrollArea* scroll_ = nullptr;  // made by ScrollWithin
    bool elementsRefused_ = false;  // the last "Elements" was refused (all branch values zero)

    // The life cycle's choices and controls, from the spec.
    LifeCycleSpec life_;
    QLineEdit* eEdit_ = nullptr;
    QLineEdit* cdlEdit_ = nullptr;
    QCheckBox* areaCheck_ = nullptr;
    std::vector<std::pair<QLabel*, int>> parameterLabels_, spectrumLabels_;
    // The Cdl element edit shows the Cdl parameter edit's text.
    void ShowCdl();
    // Labels of the current density (mA/cm2) or a coverage of `k`.
    static void ShowValueLabels(const std::vector<std::pair<QLabel*, int>>& labels, const KineticsAtE& k);
};

}  // namespace pellucor::kinwin
