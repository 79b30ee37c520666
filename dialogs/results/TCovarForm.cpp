/*
 * Draws the joint confidence ellipses of two chosen parameters, with optional one-parameter
 * intervals, from the normalized covariance table of the current results file. Each showing parses
 * the circuit code, reads the table once into NormCovariance and notes success in
 * CovarianceReadable; later clicks redraw from that copy. A redraw takes the pair from the radio
 * buttons and the levels from the check boxes, fills one point series per level, fits the axes to
 * the ellipses, and then lays the interval lines across those axes. That order has to stay, as the
 * lines take their length from the final axis limits.
 */
#include "dialogs/results/TCovarForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "chart/ChartOutput.h"
#include "chart/EqualScales.h"
#include "chart/widget/ChartWidget.h"
#include "core/CircuitCode.h"
#include "core/ElementKinds.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "dialogs/fit/FitWindowLinks.h"
#include "dialogs/output/ChartPictures.h"
#include "dialogs/results/ResultsWindowKit.h"
#include "platform/Services.h"

namespace pellucor::results {

using namespace chart;

namespace {

void Box(const std::string& text, const char* caption) { platform::ShowMessage(text, caption); }

// Colour and pointer of one point series; the size is used for both the horizontal and the
// vertical extent.
struct SeriesLook {
    TColor color;
    TSeriesPointerStyle style;
    int size;
};
// Indexed like Series, from 1; entry 0 is a filler. Entries 1 to 5 go to the checked levels in
// order and 6 to the intervals. A look belongs to the position, not to the level: with levels 1, 3
// and 5 checked, level 3 is drawn by Series[2] as green crosses.
constexpr SeriesLook kLooks[7] = {{clNone, psCircle, 0},      {clRed, psCircle, 2},   {clGreen, psCross, 1},
                                  {clYellow, psRectangle, 1}, {clBlue, psDiamond, 2}, {clGray, psStar, 2},
                                  {clLime, psSmallDot, 1}};

// Reads the Reciprocal flags, so SetReciprocalFlags has to run for the current circuit before the
// axis captions are made.
std::string ParamName(int i) {
    const ParamSet& p = State().Params;
    const std::string name = ElementKindTable(p.Kind[i]).ShortName;
    return p.Reciprocal[i] ? "1/ " + name : name;
}

}  // namespace

TCovarForm::TCovarForm(QWidget* owner) : QDialog(owner) {
    setObjectName("CovarForm");
    setWindowTitle(" Confidence regions in two parameters ");
    auto* outer = new QHBoxLayout(this);
    Chart1 = new TChartWidget(this);
    Chart1->setObjectName("Chart1");
    Chart1->setFixedSize(329, 281);
    Chart1->Width = 329;
    Chart1->Height = 281;
    SetUpResultChart(*Chart1);
    Chart1->SetColor(clWhite);
    // All six series are made once and stay inactive; drawing clears, fills and activates them
    // again. The form owns them through Series, while the chart is given to them as their parent.
    for (int k = 1; k <= 6; ++k) {
        auto s = std::make_unique<TPointSeries>();
        s->Name = "Series" + std::to_string(k);
        s->SetParentChart(Chart1);
        s->SetSeriesColor(kLooks[k].color);
        s->Pointer->SetStyle(kLooks[k].style);
        s->Pointer->SetHorizSize(kLooks[k].size);
        s->Pointer->SetVertSize(kLooks[k].size);
        s->Pointer->SetVisible(true);
        s->Pointer->Pen->SetColor(kLooks[k].color);
        s->MarksVisible = false;
        s->SetActive(false);
        Series[k] = std::move(s);
    }
    outer->addWidget(Chart1, 0, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    Label16 = new QLabel(this);
    Label16->setObjectName("Label16");
    Label16->setStyleSheet("background: yellow;");
    Label16->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    right->addWidget(Label16);
    // One row per parameter: its name, then its button in each column.
    auto* pairs = new QGroupBox(this);
    pairs->setObjectName("PairBox");
    auto* grid = new QGridLayout(pairs);
    grid->setVerticalSpacing(0);
    // All the radio buttons share one parent widget, where Qt would allow a single checked button
    // among them. The two groups make each column exclusive by itself.
    auto* firstColumn = new QButtonGroup(this);
    firstColumn->setObjectName("GroupBox2");
    auto* secondColumn = new QButtonGroup(this);
    secondColumn->setObjectName("GroupBox3");
    grid->addWidget(GroupCaption(pairs, "Label18", "1st"), 0, 1);
    grid->addWidget(GroupCaption(pairs, "Label19", "2nd"), 0, 2);
    for (int i = 1; i <= 15; ++i) {
        Label[i] = new QLabel(pairs);
        Label[i]->setObjectName(QString("Label%1").arg(i));
        Label[i]->setMinimumWidth(40);
        grid->addWidget(Label[i], i, 0);
        auto* first = new QRadioButton(pairs);
        first->setObjectName(QString("RadioButton%1").arg(18 + i));
        // Button numbers encode column and row: 18 + i is the first parameter (19 to 33) and 3 + i
        // the second (4 to 18). Row 2 therefore holds buttons 20 and 5. ReadSelectedPair undoes
        // the same offsets.
        RadioButton[18 + i] = first;
        firstColumn->addButton(first);
        grid->addWidget(first, i, 1);
        auto* second = new QRadioButton(pairs);
        second->setObjectName(QString("RadioButton%1").arg(3 + i));
        RadioButton[3 + i] = second;
        secondColumn->addButton(second);
        grid->addWidget(second, i, 2);
    }
    right->addWidget(pairs);
    outer->addLayout(right);

    auto* options = new QVBoxLayout;
    auto* panel = new QGroupBox(this);
    panel->setObjectName("Panel1");
    auto* pv = new QVBoxLayout(panel);
    pv->addWidget(GroupCaption(panel, "Label17", "Confidence levels"));
    for (int k = 1; k <= 5; ++k) {
        CheckBox[k] = new QCheckBox(Level(k).caption, panel);
        pv->addWidget(CheckBox[k]);
    }
    options->addWidget(panel);
    CheckBox[6] = new QCheckBox("Grid lines", this);
    CheckBox[7] = new QCheckBox("Intervals in 1-dim.", this);
    CheckBox[8] = new QCheckBox("Equal aspect ratio", this);
    for (int k = 1; k <= 8; ++k) CheckBox[k]->setObjectName(QString("CheckBox%1").arg(k));
    for (int k = 6; k <= 8; ++k) options->addWidget(CheckBox[k]);
    options->addStretch();
    CopyBitBtn = MakeButton(this, "CopyBitBtn", "Copy", options);
    HelpBitBtn = MakeButton(this, "HelpBitBtn", "Help", options);
    OkBitBtn = MakeButton(this, "OkBitBtn", "OK", options);
    outer->addLayout(options);

    // The starting pair is parameter 1 (19 - 18) against parameter 2 (5 - 3). setChecked does not
    // emit clicked, so nothing is drawn before the window is shown and the table read.
    RadioButton[19]->setChecked(true);
    RadioButton[5]->setChecked(true);
    for (int k : {1, 3, 5}) CheckBox[k]->setChecked(true);
    CheckBox[7]->setChecked(true);

    // The range 4 to 33 covers both columns. A click in either goes through the check for fixed
    // parameters before drawing.
    for (int n = 4; n <= 33; ++n)
        connect(RadioButton[n], &QRadioButton::clicked, this, [this] { ShowSelectedPair(); });
    for (int k = 1; k <= 8; ++k) connect(CheckBox[k], &QCheckBox::clicked, this, [this] { RedrawPair(); });
    connect(CopyBitBtn, &QPushButton::clicked, this, [this] { CopyBitBtnClick(); });
    connect(HelpBitBtn, &QPushButton::clicked, this, [this] { HelpBitBtnClick(); });
    connect(OkBitBtn, &QPushButton::clicked, this, [this] { accept(); });
}

TCovarForm::~TCovarForm() {
    // The series refer to Chart1, a child widget that the base class destructor deletes later;
    // releasing them here means the chart still exists when they go.
    for (auto& s : Series) s.reset();
}

void TCovarForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TCovarForm::FormActivate() {
    ProgramState& s = State();
    // The parameter count comes first, because the table reader needs it as the number of rows and
    // columns, and RedrawPair uses it as the upper limit for both choices.
    s.Params.ParamCount = ParseCircuitCode(s.Circuit.Code);
    Label16->setText(QString::fromStdString(s.Circuit.Code));
    ShowParameterNames();
    // The outcome is kept, so an unusable file is reported once per showing and not again at each
    // click.
    CovarianceReadable = ReadNormalizedCovariance(s.Params.ParamCount);
    ShowSelectedPair();
}

void TCovarForm::ShowParameterNames() {
    // All 15 rows get a label whatever the circuit's size; a choice beyond ParamCount is turned
    // away in RedrawPair.
    for (int i = 1; i <= 15; ++i)
        Label[i]->setText(QString::fromStdString(ElementKindTable(State().Params.Kind[i]).ShortName));
}

bool TCovarForm::ReadNormalizedCovariance(int n) {
    const std::string path =
        State().Folders.CovarsFolder + BaseNameOfPath(State().Files.ResultsFileName) + ".var";
    std::string reason;
    // The qualifier picks the free function; without it the name would find this member, which
    // hides it. On failure NormCovariance keeps its former contents, possibly those of another
    // fit, so CovarianceReadable must be tested before the table is used.
    if (results::ReadNormalizedCovariance(path, n, NormCovariance, reason)) return true;
    Box("The covariance file " + StoredPath(State().Folders.AppFolder, path) + " cannot be used: " + reason + ".", "Cannot do...");
    return false;
}

void TCovarForm::ReadSelectedPair() {
    // Row and parameter number are the same. A column without a checked button would leave its
    // former choice standing.
    for (int i = 1; i <= 15; ++i) {
        if (RadioButton[18 + i]->isChecked()) FirstParam = i;
        if (RadioButton[3 + i]->isChecked()) SecondParam = i;
    }
}

int TCovarForm::CheckedLevels() {
    LevelCount = 0;
    for (int k = 1; k <= 5; ++k)
        if (CheckBox[k]->isChecked()) Levels[++LevelCount] = k;
    return LevelCount;
}

void TCovarForm::ShowSelectedPair() {
    ReadSelectedPair();
    const ParamSet& p = State().Params;
    if (p.Fixed[FirstParam] || p.Fixed[SecondParam]) {
        Box("Either parameter is fixed", "Cannot do...");
        return;
    }
    RedrawPair();
}

void TCovarForm::RedrawPair() {
    // Read again here because the check boxes call this method directly, without ShowSelectedPair.
    ReadSelectedPair();
    const int n = State().Params.ParamCount;
    // With 4 parameters, the pair 2 and 5 fails the range test and gets "Needs two parameters".
    // Two equal choices get the other message even when both lie beyond the count.
    if (FirstParam != SecondParam && FirstParam <= n && SecondParam <= n)
        DrawConfidenceRegions();
    else if (FirstParam == SecondParam)
        Box("Needs different parameters", "Cannot do...");
    else
        Box("Needs two parameters", "Cannot do...");
}

void TCovarForm::ClearPlot() {
    for (int k = 1; k <= 6; ++k) {
        Series[k]->Clear();
        Series[k]->SetActive(false);
    }
}

void TCovarForm::DrawConfidenceRegions() {
    // The call also fills Levels and LevelCount, which the rest of this method and SetAxisMargins
    // depend on; it has to come before them.
    if (CheckedLevels() == 0) {
        Box("Select confidence levels.", "Nothing to display!!!");
        return;
    }
    ProgramState& s = State();
    // Sets the flags that ParamName reads in the next two captions.
    SetReciprocalFlags(s.Circuit.Code, s.Params);
    Chart1->BottomAxis->Title->SetCaption(ParamName(FirstParam) + ", % error");
    Chart1->LeftAxis->Title->SetCaption(ParamName(SecondParam) + ", % error");
    ClearPlot();
    for (int k = 1; k <= LevelCount; ++k) {
        Series[k]->SetActive(true);
        Series[k]->SetTitle(Level(Levels[k]).title);
    }
    if (CheckBox[7]->isChecked()) {
        Series[6]->SetActive(true);
        Series[6]->SetTitle("Intervals");
    }
    for (TChartAxis* a : {Chart1->BottomAxis, Chart1->LeftAxis}) {
        a->Grid->SetVisible(CheckBox[6]->isChecked());
        a->SetValuesFormat("#,##0.###");
    }
    Chart1->Title->SetText({BaseNameOfPath(s.Files.DataFileName), "Model: " + s.Circuit.Code});
    // Tested after the captions and title are set, so an empty plot still names the pair and the
    // model. The reason was already given when the file was read.
    if (!CovarianceReadable) {
        ClearPlot();
        return;
    }
    const int a = FirstParam, b = SecondParam;
    const double A = NormCovariance[a][a], B = NormCovariance[b][b], K = NormCovariance[a][b];
    Ellipse probe;
    // Whether an ellipse exists depends on A, B and K and not on the scale q, so one trial with q
    // = 1 answers for all levels, and the loop below need not look at the status again.
    const EllipseStatus status = EllipseOf(A, B, K, 1.0, probe);
    if (status != EllipseStatus::Drawn) {
        ClearPlot();
        if (status == EllipseStatus::NotPositive)
            Box("The covariances of these two parameters are not those of a confidence region (a variance "
                "or the determinant is not positive).", "Cannot do...");
        else if (status == EllipseStatus::NotFinite)
            Box("The covariance file holds a value that is not a number for these parameters.", "Cannot do...");
        return;
    }
    for (int k = 1; k <= LevelCount; ++k) {
        Ellipse e;
        // The semi-axes grow with the square root of chiSquare. With A = B = 0.0001, K = 0 and a
        // chiSquare of 4, both would be 100 * sqrt(4 * 0.0001) = 2 percent.
        EllipseOf(A, B, K, Level(Levels[k]).chiSquare, e);
        for (const auto& [x, y] : EllipsePoints(e)) Series[k]->AddXY(x, y);
    }
    // Placed between the ellipses and the intervals: the limits are taken from the ellipse points,
    // and the interval lines below then run exactly from one limit to the other.
    SetAxisMargins();
    if (NeedsExponentFormat(Chart1->MaxXValue(Chart1->BottomAxis))) Chart1->BottomAxis->SetValuesFormat("0.00E+00");
    if (NeedsExponentFormat(Chart1->MaxYValue(Chart1->LeftAxis))) Chart1->LeftAxis->SetValuesFormat("0.00E+00");
    if (CheckBox[7]->isChecked()) {
        // Relative variances become standard errors in percent: A = 0.0004 gives sa = 2, so a
        // sigma of 2 puts the vertical lines at -4 and +4.
        const double sa = 100 * std::sqrt(std::fabs(A)), sb = 100 * std::sqrt(std::fabs(B));
        const double y0 = Chart1->LeftAxis->Minimum(), y1 = Chart1->LeftAxis->Maximum();
        const double x0 = Chart1->BottomAxis->Minimum(), x1 = Chart1->BottomAxis->Maximum();
        // Pass 0 draws the two centre lines through zero, once each; the later passes draw a pair
        // at plus and minus z in each direction. Three levels make 7 vertical and 7 horizontal
        // lines.
        for (int j = 0; j <= LevelCount; ++j) {
            const double z = j == 0 ? 0 : Level(Levels[j]).sigma;
            for (int i = 0; i <= 200; ++i) {
                // A point series draws no connecting line, so each line is a row of 201 points.
                // The product with i is a double before the division, so nothing is lost to
                // integer arithmetic.
                const double y = y0 + (y1 - y0) * i / 200;
                Series[6]->AddXY(z * sa, y);
                if (j > 0) Series[6]->AddXY(-z * sa, y);
            }
            for (int i = 0; i <= 200; ++i) {
                const double x = x0 + (x1 - x0) * i / 200;
                Series[6]->AddXY(x, z * sb);
                if (j > 0) Series[6]->AddXY(x, -z * sb);
            }
        }
    }
    Chart1->Invalidate();
}

void TCovarForm::SetAxisMargins() {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    // Looks at the level series and leaves out Series[6], whose lines are built from the limits
    // set here.
    for (int k = 1; k <= LevelCount; ++k)
        for (int i = 0; i < Series[k]->Count(); ++i) {
            const double x = Series[k]->GetxValue(i), y = Series[k]->GetyValue(i);
            if (!any) {
                minX = maxX = x;
                minY = maxY = y;
                any = true;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    // Without points there is no range to set, and the axes stay as they are.
    if (!any) return;
    // A fifth of the width is added at each end: ellipses from -5 to 5 get an axis from -7 to 7.
    const double mx = 0.2 * (maxX - minX), my = 0.2 * (maxY - minY);
    Chart1->BottomAxis->SetAutomatic(false);
    Chart1->LeftAxis->SetAutomatic(false);
    Chart1->BottomAxis->SetMinMax(minX - mx, maxX + mx);
    Chart1->LeftAxis->SetMinMax(minY - my, maxY + my);
    // Comes last, because it widens the ranges just set and would be overwritten if it ran
    // earlier.
    if (CheckBox[8]->isChecked()) EqualiseAxisScales();
}

// Makes one unit equally long on both axes by widening one range. The chart is drawn into a bitmap
// first because ChartRect, read below, comes from a draw. A growth of 10 on an axis from -5 to 5,
// for example, gives -10 to 10.
void TCovarForm::EqualiseAxisScales() {
    // The plot rectangle of a draw at the chart's present size.
    chart::ChartCreateBitmap(Chart1->Output(), clWhite, Chart1->GetRectangle());
    TChartAxis* bx = Chart1->BottomAxis;
    TChartAxis* ly = Chart1->LeftAxis;
    const EqualScales e =
        EqualScalesFor(Chart1->ChartRect.Right - Chart1->ChartRect.Left, Chart1->ChartRect.Bottom - Chart1->ChartRect.Top,
                       bx->Maximum() - bx->Minimum(), ly->Maximum() - ly->Minimum());
    // The range grows by half at each end, so the regions stay centred.
    if (e.change == EqualScales::Change::Vertical)
        ly->SetMinMax(ly->Minimum() - e.growth / 2, ly->Maximum() + e.growth / 2);
    else if (e.change == EqualScales::Change::Horizontal)
        bx->SetMinMax(bx->Minimum() - e.growth / 2, bx->Maximum() + e.growth / 2);
}

void TCovarForm::CopyBitBtnClick() {
    // A named local, so it lasts until the method ends and covers the copying below.
    output::WhitePanel white(*Chart1);
    if (FileExists(State().Files.ResultsFileName)) {
        ShowFailures([this] {
            // The success message sits inside the guarded body: if copying throws, it is skipped
            // and ShowFailures shows the error in its place.
            output::CopyChartToClipboard(1, *Chart1);
            Box("Copied plot to clipboard.", "Ready to paste!!!");
        }, "Cannot copy");
    } else {
        Box("Cannot copy plot to clipboard.", "No results saved...");
    }
}

void TCovarForm::HelpBitBtnClick() { ShowHelp("TInstCovarForm"); }

}  // namespace pellucor::results
