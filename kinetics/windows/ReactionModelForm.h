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
// Showing or activating a window never touches the shared spectrum or the
// data flags: a window's first computations go into its own rows.
// FormActivate runs at every showing; a window keeps its own first-showing
// flag for the work it does only once.
#include <QDialog>
#include <QPoint>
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
#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/models/KineticSpectrum.h"
#include "platform/qt/WidgetKit.h"

class QCheckBox;
class QScrollArea;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QWidget;

namespace pellucor::kinwin {

// The windows make their named controls with the platform's widget kit.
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
};

// A value as the windows show it: general format, 4 significant digits,
// the decimal-comma option's separator.
QString ShowValue(double value);
// An edit's number: decimal comma or point, the longest leading number of
// the text; text without a number reads 0.
double ReadValue(const QLineEdit* edit);
void SetValue(QLineEdit* edit, double value);

// Where a window of `size` (its frame) goes beside `owner` (the owner's
// frame) on `screen` (the screen's available area): to the right of the
// owner, else to its left, below or above it; when none of these fits, the
// place on the screen that covers the least of the owner.
QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& screen);

// Where a model window goes at its first showing so that the owner's plot
// stays in view. `owner` and `size` are frames (the window's frame size at
// its full size), `smallest` the least frame size it may take (it then
// scrolls). In turn: beside the owner where it is, at its full size
// (PlaceBeside's four sides); else the owner moves to a corner of the
// screen and the window takes the strip beside or below it that shows the
// most of it (the first corner, top left, where it fits whole), no smaller
// than `smallest`; else, as PlaceBeside, the place that covers the least of
// the owner where it is.
struct ModelPlacement {
    QPoint ownerAt;  // the owner's frame
    QRect frame;     // the window's frame
};
ModelPlacement PlaceModelWindow(const QRect& owner, const QSize& size, const QSize& smallest, const QRect& screen);

// BmpFolder + name when that file exists, else BmpFolder + "NONE.BMP".
std::string ModelPicturePath(const std::string& fileName);

class TReactionModelForm : public QDialog {
    Q_OBJECT
public:
    ~TReactionModelForm() override;

    // Runs at every showing of the window (the activation of the window
    // family). Leaves the shared state alone.
    virtual void FormActivate() {}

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

    // ---- what each window declares for the operations below ----
    // The equivalent circuit: its code label, picture, element-2 and branch
    // labels (where the circuit type can be chosen) and the element edits
    // in element order.
    CircuitPanel circuit;
    // The "Electrochemical pars in YF" edits: a1.., then a5.. of n.
    std::vector<QLineEdit*> yfEdits;
    // "(CR) based" (true) or "(LR) based".
    bool crBased = false;

    // The road label ("Kinetics + E" / "Elements") that "Plot Z" sets; none
    // in a window whose road radios set it themselves.
    QLabel* roadLabel = nullptr;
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
    // shown. A window given less than its size scrolls (ScrollWithin).
    void PlaceBesideOwner();
    // From now on the controls lie on a page of the window's full size in a
    // scroll area, and the window may be made as small as `smallest` (and as
    // large as the page).
    void ScrollWithin(const QSize& smallest);

    // The window's parameter table, model values in the order of its edits.
    std::vector<ParamEdit> parameterTable;
    // Every value of the parameter table (but the ones not `shown`) into
    // its edit.
    void ShowParameterTable();

    // ---- the roads ----
    // The hooks of "Plot Z": which road the window's controls choose, the
    // kinetic road (true when the spectrum was written), the road of the
    // element values, and what follows it in the YF edits.
    virtual bool KineticsRoadChosen() const = 0;
    virtual bool KineticsRoad() = 0;
    virtual void ElementsRoad() = 0;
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
    // The faradaic admittance of n branches with coefficients `a`, the
    // charge-transfer conductance, Cdl and a series resistance.
    static kinmodels::KineticAdmittance Admittance(int n, const TransferCoefficients& a, double invRt, double cdl,
                                                   double rs = 0);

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
    // The circuit type: crBased, the circuit's code, labels and picture.
    void SetCircuitType(bool cr);
    static void ShowCircuitType(CircuitPanel& panel, bool crBased);
    // Element 2 and the branch elements of a linearisation (J, u, w, its
    // conductance 1/Rt and the elements computed from them): each value
    // whose error (BranchElementErrors) could change its four digits is shown
    // as "n.d." (NotDeterminedText), with the reason as its tooltip. The
    // kinetics' species count n (the size of u) may be below the panel's:
    // the branches beyond it show 0.
    void ShowElements(double invRt, const BranchElements& e, const DMatrix& J, const DVector& u, const DVector& w);
    static void ShowElements(CircuitPanel& panel, int n, double invRt, const BranchElements& e,
                             const BranchElements& errors, bool crBased);
    static std::vector<QString> ElementTexts(const CircuitPanel& panel);
    // The coefficients of the panel's elements into `coefficientEdits` (the
    // ones of n in the order a1.., a5..); false after a message when the
    // elements give none.
    bool ShowYFFromElements(const CircuitPanel& panel, bool crBased, const std::vector<QLineEdit*>& coefficientEdits);
    // The coefficients of n into their edits (n = 2: a1, a2, a5, a6; n = 3:
    // a1, a2, a3, a5, a6, a7; n = 4: all eight).
    static void ShowCoefficients(const std::vector<QLineEdit*>& edits, int n, const TransferCoefficients& a);

    // The rate-constant file of the window's spec from the kinetics folder
    // into `data`; a missing or short file is named in a message and `data`
    // stays. The readers of the files that hold several parameter sets
    // ("znwin.dat", "zn_diss.dat") echo what they read of set `set` to
    // standard output.
    bool ReadRateFile(kinfit::RateConstantData& data, int set = 0) const;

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
    // Per step i (rows `pitch` apart from y0, 22 high): its k0 caption and
    // edit EditName(k0Edits[i]), its b caption and edit EditName(bEdits[i]).
    static void AddRateRows(std::vector<ControlRow>& table, int panel, const RateColumns& c, int y0, int pitch,
                            const std::vector<QString>& k0Captions, const std::vector<int>& k0Edits,
                            const std::vector<QString>& bCaptions, const std::vector<int>& bEdits);
    // "beta" with its edit and "moles/cm2" at y, "Cdl" with its edit and
    // "F/cm2" at y + pitch.
    static void AddBetaCdlRows(std::vector<ControlRow>& table, int panel, const RateColumns& c, int y, int pitch,
                               int betaEdit, int cdlEdit);
    // "I (ma/cm2)" and its value label "Label1" at y, then each coverage's
    // name and value label (Label2..) 28 below the one before.
    static void AddCurrentRows(std::vector<ControlRow>& table, int panel, int y, const std::vector<const char*>& coverages);

    // The radio button "RadioButton<number>" at (x, y), 120 x 20.
    static ControlRow NumberedRadio(int number, const QString& caption, int x, int y, int panel, bool checked,
                                    std::function<void()> clicked);

    // A control of the window by its name.
    template <class W>
    W* Control(const std::string& name) const {
        return findChild<W*>(QString::fromStdString(name));
    }
    template <class W>
    void Bind(W*& control, const std::string& name) const {
        control = Control<W>(name);
    }
    // Edit[1..N-1] by their names "Edit1".. (null where the window has none).
    template <size_t N>
    void BindEdits(std::array<QLineEdit*, N>& edits) const {
        for (size_t i = 1; i < N; ++i) edits[i] = Control<QLineEdit>(EditName(static_cast<int>(i)));
    }
    static std::string EditName(int i) { return "Edit" + std::to_string(i); }

    // A warning with the window's caption (a data file the window could not
    // read, a search that was refused).
    void ShowWarning(const std::string& text) const;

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
};

}  // namespace pellucor::kinwin
