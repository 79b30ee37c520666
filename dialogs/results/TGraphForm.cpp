/*
 * Plots the stored iteration history as up to fifteen line series on a logarithmic value axis, and
 * prints, copies or saves the plot. Each showing runs FormActivate, which rebuilds the two matrix
 * file names, reads both files and hands the selected mode to PlotHistory. PlotMode is the state
 * the buttons share: 1 is chi-squared, 2 the minima, 3 start points with minima, 4 start points
 * alone. The radio buttons set it and replot without reading again; printing, copying and saving
 * use it to choose a file or a picture name.
 */
#include "dialogs/results/TGraphForm.h"
#include "dialogs/results/TSeeVaryForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "chart/widget/ChartWidget.h"
#include "core/CircuitCode.h"
#include "core/ElementKinds.h"
#include "core/ProgramState.h"
#include "core/ResultFiles.h"
#include "core/SafeFile.h"
#include "core/TextHelpers.h"
#include "dialogs/fit/FitWindowLinks.h"
#include "dialogs/output/ChartPictures.h"
#include "dialogs/output/PrintPages.h"
#include "dialogs/results/ResultsWindowKit.h"
#include "platform/Clipboard.h"
#include "platform/Services.h"
#include "platform/qt/ModalDialogs.h"

namespace pellucor::results {

using namespace chart;

namespace {

void Box(const char* text, const char* caption) { platform::ShowMessage(text, caption); }

// Indexed by series number, so entry 0 is a filler: series 1 is red, series 2 green.
constexpr TColor kColors[16] = {clNone, clRed, clGreen, clBlue, 0x4080FF, clLime, clGray, clFuchsia, clTeal,
                                clNavy, clMaroon, 0xC08080, clOlive, clPurple, 0xFF0080, clAqua};

// Every plotted value: the magnitude, at least 1e-32 (the log axis).
double Plotted(double v) {
    // The sign is dropped, so -0.002 plots as 0.002. Zero, NaN and infinity all become 1e-32,
    // which keeps the log10 calls in PlotHistory finite.
    const double a = std::fabs(v);
    return std::isfinite(a) && a >= 1e-32 ? a : 1e-32;
}

}  // namespace

TGraphForm::TGraphForm(QWidget* owner) : QDialog(owner) {
    setObjectName("GraphForm");
    setWindowTitle("Changes of start points and local minima with iteration");
    auto* outer = new QHBoxLayout(this);
    Chart1 = new TChartWidget(this);
    Chart1->setObjectName("Chart1");
    Chart1->setMinimumSize(380, 360);
    SetUpResultChart(*Chart1);
    // White round the plot as well as behind it; a copy or a saved picture
    // gives it back white.
    Chart1->SetColor(clWhite);
    for (int i = 1; i <= 15; ++i) {
        auto s = std::make_unique<TLineSeries>();
        s->Name = "Series" + std::to_string(i);
        s->SetParentChart(Chart1);
        s->SetSeriesColor(kColors[i]);
        s->LinePen->SetWidth(2);
        s->Pointer->SetVisible(false);
        s->MarksVisible = false;
        // No sorting is needed: PlotHistory adds its points with rising x, in mode 3 as -0.5, 0,
        // 0.5, 1.
        s->XValues->Order = loNone;
        s->SetActive(false);
        Series[i] = std::move(s);
    }
    outer->addWidget(Chart1, 1);
    auto* panel = new QVBoxLayout;
    auto* group = new QGroupBox(this);
    group->setObjectName("GroupBox1");
    auto* gv = new QVBoxLayout(group);
    gv->addWidget(GroupCaption(group, "Label1", "Plot items"));
    ChiSqBtn = MakeRadio(group, "ChiSqBtn", "ChiSqr", gv);
    ParamBtn = MakeRadio(group, "ParamBtn", "Minima", gv);
    StartBtn = MakeRadio(group, "StartBtn", "Start points", gv);
    // "&&" shows one ampersand.
    BothBtn = MakeRadio(group, "BothBtn", "Start && min.", gv);
    // setChecked does not emit clicked, so nothing is plotted here; the first plot comes from
    // showEvent, which finds this button checked.
    ChiSqBtn->setChecked(true);
    panel->addWidget(group);
    ValueBtn = MakeButton(this, "ValueBtn", "Values", panel);
    CopyBitBtn = MakeButton(this, "CopyBitBtn", "Copy", panel);
    PrintBitBtn = MakeButton(this, "PrintBitBtn", "Print", panel);
    SaveBtn = MakeButton(this, "SaveBtn", "Save Plot", panel);
    panel->addStretch();
    HelpBitBtn = MakeButton(this, "HelpBitBtn", "Help", panel);
    OkBitBtn = MakeButton(this, "OkBitBtn", "OK", panel);
    outer->addLayout(panel);
    connect(ChiSqBtn, &QRadioButton::clicked, this, [this] { ChiSqBtnClick(); });
    connect(ParamBtn, &QRadioButton::clicked, this, [this] { ParamBtnClick(); });
    connect(StartBtn, &QRadioButton::clicked, this, [this] { StartBtnClick(); });
    connect(BothBtn, &QRadioButton::clicked, this, [this] { BothBtnClick(); });
    connect(ValueBtn, &QPushButton::clicked, this, [this] { ValueBtnClick(); });
    connect(CopyBitBtn, &QPushButton::clicked, this, [this] { CopyBitBtnClick(); });
    connect(PrintBitBtn, &QPushButton::clicked, this, [this] { PrintBitBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(HelpBitBtn, &QPushButton::clicked, this, [this] { HelpBitBtnClick(); });
    connect(OkBitBtn, &QPushButton::clicked, this, [this] { accept(); });
    resize(519, 392);
}

// The series have Chart1 as their parent chart. Chart1 is a child widget, deleted by the QWidget
// base destructor after this body, so the series go while their chart still exists.
TGraphForm::~TGraphForm() {
    for (auto& s : Series) s.reset();
}

// Qt also sends a show event when a minimised window is restored, so FormActivate has to bear
// being run repeatedly.
void TGraphForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TGraphForm::FormActivate() {
    ProgramState& s = State();
    s.Files.PrintTitle = "Change of Start Point";
    // The mode numbers do not follow the order of the buttons: "Start && min." is 3, and 4 is what
    // remains when none of the other three is checked.
    PlotMode = ChiSqBtn->isChecked() ? 1 : ParamBtn->isChecked() ? 2 : BothBtn->isChecked() ? 3 : 4;
    ParameterCount = ParseCircuitCode(s.Circuit.Code);
    // The file names below are made by plain concatenation, so the folder must end in its
    // separator first.
    s.Folders.TempFolder = WithTrailingBackslash(s.Folders.TempFolder);
    MatFileName = s.Folders.TempFolder + FileBase() + ".mat";
    Ma2FileName = s.Folders.TempFolder + FileBase() + ".ma2";
    // Both files are read whatever the mode, because a later click on a radio button only replots.
    ShowReadResult(ReadMinimaMatrix(MatFileName, ParameterCount, s.Circuit.Code));
    ShowReadResult(ReadStartPointMatrix(Ma2FileName, ParameterCount, s.Circuit.Code));
    // Modes 3 and 4 need the .ma2 file. Without it a message appears and PlotHistory is not
    // called.
    if (PlotMode == 1)
        PlotHistory(1, 1);
    else if (PlotMode == 2)
        PlotHistory(2, ParameterCount);
    else if (FileExists(Ma2FileName))
        PlotHistory(PlotMode, ParameterCount);
    else
        Box("Not computed in iteration mode", "Cannot display");
}

// Hiding keeps the old points in the series, which is why the range search in PlotHistory skips
// inactive ones.
void TGraphForm::HideAllSeries() {
    for (int i = 1; i <= 15; ++i) Series[i]->SetActive(false);
}

// Parameters beyond the fifteenth get no series. Clearing matters because PlotHistory appends its
// points, and a second plot would otherwise add to the first.
void TGraphForm::ShowParameterSeries(int n) {
    for (int i = 1; i <= std::min(n, 15); ++i) {
        Series[i]->SetActive(true);
        Series[i]->Clear();
        Series[i]->SetTitle(ElementKindTable(State().Params.Kind[i]).ShortName);
    }
}

// Draws from State().History, not from the files. The parameter count n has no effect in mode 1,
// which uses series 1 alone.
void TGraphForm::PlotHistory(int mode, int n) {
    const ProgramState& s = State();
    const IterationHistory& h = s.History;
    Chart1->Title->SetText({});
    HideAllSeries();
    TChartAxis* left = Chart1->LeftAxis;
    left->SetValuesFormat("0.0E+00");
    // The range of the value axis is set at the end of this method, from the points actually
    // added.
    left->SetAutomatic(false);
    left->SetLogarithmic(true);
    Chart1->BottomAxis->SetAutomatic(true);
    Chart1->BottomAxis->SetLogarithmic(false);
    // Iterations are whole numbers: no labels between them.
    Chart1->BottomAxis->SetDesiredIncrement(mode == 3 ? 0.5 : 1.0);
    static const char* titles[5] = {"", "Chi-squared at local minima", "Local minima",
                                    "Start points and local minima", "Start points"};
    Chart1->Title->SetText({titles[mode], BaseNameOfPath(s.Files.DataFileName), "Model: " + s.Circuit.Code});
    Chart1->BottomAxis->Title->SetCaption(mode == 3 ? "Start(n-0.5), Minimum(n)" : "Iteration Index");
    left->Title->SetCaption(mode == 1 ? "Chi-squared" : "Absolute Value");
    if (mode == 1) {
        Series[1]->SetActive(true);
        Series[1]->Clear();
        Series[1]->SetTitle("ChiSqr");
    } else {
        ShowParameterSeries(n);
    }
    // Iterations the value tables hold (they hold every iteration the
    // iteration limit allows; nothing is read beyond them).
    const int last = std::clamp(h.IterationCount, 0, MaxHistory - 1);
    // Both ends count: an IterationCount of 5 gives points 0 to 5, and a count of 0 still gives
    // the point at 0.
    for (int q = 0; q <= last; ++q) {
        if (mode == 1) {
            Series[1]->AddXY(q, Plotted(h.ChiSqPerDof[q]));
            continue;
        }
        for (int i = 1; i <= std::min(n, 15); ++i) {
            // One slot serves both matrices, so a parameter's start value and its minimum in
            // iteration q share an index.
            const int slot = HistoryValueSlot(q, i);
            if (mode == 2) Series[i]->AddXY(q, Plotted(h.ValueMatrix[slot]));
            if (mode == 4) Series[i]->AddXY(q, Plotted(h.StartMatrix[slot]));
            if (mode == 3) {
                // The start point goes half a step before its minimum: for q = 1 the points lie at
                // 0.5 and 1, and the line runs from start to minimum and on to the next start.
                Series[i]->AddXY(q - 0.5, Plotted(h.StartMatrix[slot]));
                Series[i]->AddXY(q, Plotted(h.ValueMatrix[slot]));
            }
        }
    }
    // Whole decades around the values shown.
    double lo = 0, hi = 0;
    // Until the first value is seen, lo and hi mean nothing; that value replaces both, so their
    // initial zeros never enter the range.
    bool any = false;
    for (int i = 1; i <= 15; ++i) {
        if (!Series[i]->Active) continue;
        for (int k = 0; k < Series[i]->Count(); ++k) {
            const double y = Series[i]->GetyValue(k);
            lo = any ? std::min(lo, y) : y;
            hi = any ? std::max(hi, y) : y;
            any = true;
        }
    }
    if (any) {
        // Values from 0.003 to 0.2 give an axis from 0.001 to 1.
        double top = std::pow(10.0, std::ceil(std::log10(hi)));
        const double bottom = std::pow(10.0, std::floor(std::log10(lo)));
        // If every value is the same exact power of ten, both limits coincide: for 0.01 alone, the
        // top is raised to 0.1 so that the axis keeps a height.
        if (top <= bottom) top = bottom * 10;
        left->SetMinMax(bottom, top);
    }
    Chart1->Invalidate();
}

void TGraphForm::ChiSqBtnClick() {
    PlotMode = 1;
    PlotHistory(1, 1);
}

void TGraphForm::ParamBtnClick() {
    PlotMode = 2;
    PlotHistory(2, ParameterCount);
}

// The file is checked before PlotMode changes, so a refusal leaves both the mode and the drawn
// plot as they were.
void TGraphForm::StartPointMode(int mode) {
    if (!FileExists(Ma2FileName)) {
        Box("Not computed in iteration mode", "Cannot display");
        return;
    }
    PlotMode = mode;
    PlotHistory(mode, ParameterCount);
}

void TGraphForm::StartBtnClick() { StartPointMode(4); }
void TGraphForm::BothBtnClick() { StartPointMode(3); }

void TGraphForm::PrintBitBtnClick() {
    std::string file;
    // The start-point modes print the .ma2 text when that file exists; otherwise the .mat file is
    // used in any mode.
    if (PlotMode >= 3 && FileExists(Ma2FileName))
        file = Ma2FileName;
    else if (FileExists(MatFileName))
        file = MatFileName;
    if (file.empty()) {
        Box("Cannot print", "Nothing to print...");
        return;
    }
    ShowFailures([&] { PrintHistoryPage(file); }, "Printing failed");
}

bool TGraphForm::PrintHistoryPage(const std::string& file) {
    Chart1->PrintResolution = 0;
    std::string text, error;
    // The file is read before the print job begins, so a read failure throws before any page is
    // started.
    if (!ReadWholeFile(file, ResultFileByteLimit, &text, &error)) throw std::runtime_error("Cannot read " + file + ": " + error);
    const std::vector<std::string> lines = SplitTextLines(text);
    const std::string title = State().Files.PrintTitle;
    return output::RunPrintJob(platform::PrinterOrientation::Portrait, title, [&](platform::Printer& p) {
        const int PW = p.PageWidth(), PH = p.PageHeight();
        // The chart keeps its screen proportions at 90% of the page width: 500 by 400 on a page
        // 5000 wide becomes 3600 high. A width of zero gives height 0 instead of a division by
        // zero.
        const int chartHeight = Chart1->Width > 0 ? static_cast<int>(PW * 0.9 * Chart1->Height / Chart1->Width) : 0;
        output::PageWriter w(p, 8);
        w.Title(output::PrintedTitle(title));
        w.Lines(lines);
        // The chart below the last line (on a further page when it has no room).
        const int top = w.RoomFor(std::min(chartHeight, PH / 3)) - w.LineHeight();
        // Room was requested for at most a third of the page, so the chart may be cut shorter
        // here. With PH 7000, top 4000 and chartHeight 3600, the bottom is 6650, not 7600.
        const int bottom = std::min(top + chartHeight, static_cast<int>(0.95 * PH));
        Chart1->PrintPartial(p, TRect{PW / 20, top, PW - PW / 20, bottom});
    });
}

std::string TGraphForm::PlotFileName(const std::string& folder) {
    if (PlotMode == 1)
        PlotHistory(1, 1);
    else
        PlotHistory(PlotMode, ParameterCount);
    static const char* words[5] = {"", "chisq", "pars", "par2", "par3"};
    // The folder is joined as it stands and must already end in a separator. In mode 3, a base
    // name of "cell" gives "cellpar2" plus the extension.
    return folder + FileBase() + words[std::clamp(PlotMode, 1, 4)] +
           output::PictureExtension(State().Options.SavePlotFormat);
}

void TGraphForm::SaveBtnClick() {
    // The local lives to the end of the method, so it stays in force while the picture is saved.
    output::WhitePanel white(*Chart1);
    output::AskAndSavePlot(PlotFileName(State().Folders.PicsFolder), *Chart1);
}

void TGraphForm::CopyBitBtnClick() {
    output::WhitePanel white(*Chart1);
    // The .mat file is enough in any mode; modes 3 and 4 also accept the .ma2 file alone.
    if ((PlotMode >= 3 && FileExists(Ma2FileName)) || FileExists(MatFileName)) {
        ShowFailures([this] {
            output::CopyChartToClipboard(1, *Chart1);
            // Inside the guarded call, so success is reported only if the copy did not throw.
            Box("Copied plot to clipboard.", "Ready to paste!!!");
        }, "Cannot copy");
    } else {
        Box("Cannot copy plot to clipboard.", "No results saved...");
    }
}

void TGraphForm::ValueBtnClick() {
    auto* viewer = new TSeeVaryForm(this);
    platform::qt::RunModal(*viewer);
    // The viewer is a child of this window; without the delete, one more would stay alive after
    // each use until this window is destroyed.
    delete viewer;
    // Coming back, the window is active again: both files are read anew.
    FormActivate();
}

void TGraphForm::HelpBitBtnClick() { ShowHelp("TInstGlobalForm"); }

}  // namespace pellucor::results
