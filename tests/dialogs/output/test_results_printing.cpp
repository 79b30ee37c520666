// The printed result pages: where the title, the text lines and the chart
// rectangles go in each layout (read back from the recording printer), text
// that goes on to further pages, the nothing-to-print message, the plot kind
// given back however the print ends, and PDF pages kept for a reviewer.
#include <QImage>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <sstream>

#include "OutputTest.h"
#include "core/TextHelpers.h"
#include "dialogs/output/PrintPages.h"
#include "dialogs/output/ResultsPrinting.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/PdfPrinter.h"
#include "platform/testing/GfxDoubles.h"

namespace pellucor::output::testing {
namespace {

namespace fs = std::filesystem;
using chart::TRect;
using chart::testing::FindLandmarks;
using chart::testing::OutputChart;
using platform::testing::RecordingPrinter;
using platform::testing::ScriptedPrintDialog;

struct Text {
    int x, y;
    std::string text;
};

// The texts written before the first chart (whose own texts follow).
std::vector<Text> Texts(const RecordingPrinter& p) {
    // Reads recorded calls of the form "TextOut x y text" and stops at the first clip, where chart
    // drawing begins. A print without charts has no clip, so its texts are returned from start to
    // end, over page breaks.
    std::vector<Text> out;
    for (const std::string& call : p.device.calls) {
        if (call.rfind("ClipRect ", 0) == 0) break;
        if (call.rfind("TextOut ", 0) != 0) continue;
        std::istringstream in(call);
        std::string word;
        Text t{};
        in >> word >> t.x >> t.y;
        // The rest of the line is taken whole because texts contain spaces. One separating space
        // is removed and no more, so indentation survives and an empty text line still counts as
        // an entry.
        std::getline(in, t.text);
        if (!t.text.empty() && t.text[0] == ' ') t.text.erase(0, 1);
        out.push_back(t);
    }
    return out;
}

// The page rectangles the printed charts were clipped to (the recording
// gives them in page pixels): one per chart, of the chart's proportions;
// the plot areas inside them have other proportions.
std::vector<TRect> ChartClips(const RecordingPrinter& p, int cw, int ch) {
    std::vector<TRect> out;
    for (const std::string& call : p.device.CallsStartingWith("ClipRect ")) {
        std::istringstream in(call);
        std::string word;
        TRect r;
        in >> word >> r.Left >> r.Top >> r.Right >> r.Bottom;
        // The lower bound of 1 on the height keeps an empty rectangle from dividing by zero. For a
        // chart of 400 by 200 the ratio sought is 2, and clips between 1.99 and 2.01 are kept.
        const double ratio = static_cast<double>(r.Right - r.Left) / std::max(1, r.Bottom - r.Top);
        if (std::fabs(ratio - static_cast<double>(cw) / ch) < 0.01) out.push_back(r);
    }
    return out;
}

// A chart printed into rectangle `want` is clipped to it (mapped to the
// chart's logical units and back: a few pixels of rounding).
void ExpectRect(const TRect& got, const TRect& want, const std::string& label) {
    EXPECT_NEAR(got.Left, want.Left, 5) << label;
    EXPECT_NEAR(got.Top, want.Top, 5) << label;
    EXPECT_NEAR(got.Right, want.Right, 5) << label;
    EXPECT_NEAR(got.Bottom, want.Bottom, 5) << label;
}

class ResultsPrintingTest : public OutputTest {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        State().Folders.ProgramName = "Lumarest";
        State().Folders.VersionText = "3.20d";
        // A fixed clock makes the printed date predictable. Its time, 10:20:30, differs from the
        // 10:00:00 in the parameter file, so a test can tell which of the two was printed.
        services.clock.now = platform::DateTime{2026, 12, 11, 10, 20, 30, 0};
        parFile = Path("par/cell7, R(CR).par");
        // The unnamed stream closes at the end of this statement, so the five lines, the third of
        // them empty, are on disk before a test reads them.
        std::ofstream(parFile) << "12/11/2026, 10:00:00\ncell7.txt\n\nR(CR)\n1.0e-04 = chi squared\n";
    }
    // The callback that would redraw the chart in another plot kind just notes the kind asked for,
    // so tests can check which were drawn and in what order.
    PrintedChart Printed() {
        return PrintedChart{out.chart, [this](int k) { replots.push_back(k); }};
    }
    // Results of an iterate-mode fit, the parameter file present.
    void FitResults() {
        // With these flags the results count as those of a fit, and a quadrant set to 0 prints the
        // parameter file's lines.
        State().Run.ResultsComputed = true;
        State().Run.IterateMode = true;
        State().Run.DataLoaded = true;
    }

    OutputChart out;
    // Plot kinds in the order they were asked for, including the redraw that puts the screen's
    // kind back.
    std::vector<int> replots;
    std::string parFile;
    RecordingPrinter printer;
    ScriptedPrintDialog dialog;
};

TEST(FitChartToRect, KeepsTheChartsProportionsAtTheTopLeft) {
    // The top left corner stays where it is and at most one side shrinks, so the chart is neither
    // stretched nor larger than its rectangle. The new side is rounded down: 5.44 becomes 5 in the
    // last case.
    struct Case {
        TRect r;
        int wc, hc;
        TRect want;
    } cases[] = {
        {{100, 200, 1100, 700}, 400, 200, {100, 200, 1100, 700}},  // exactly 2:1
        {{100, 200, 1100, 1200}, 400, 200, {100, 200, 1100, 700}},  // tall: height cut, 1000*200/400
        {{0, 0, 1000, 300}, 400, 200, {0, 0, 600, 300}},            // wide: width cut, 300*400/200
        {{10, 10, 20, 110}, 656, 357, {10, 10, 20, 15}},            // 10*357 div 656 = 5
    };
    for (const auto& c : cases) {
        const TRect got = FitChartToRect(c.r, c.wc, c.hc);
        EXPECT_EQ(got.Left, c.want.Left);
        EXPECT_EQ(got.Top, c.want.Top);
        EXPECT_EQ(got.Right, c.want.Right);
        EXPECT_EQ(got.Bottom, c.want.Bottom);
    }
}

TEST_F(ResultsPrintingTest, TwoPlotLayoutPutsDatePathAndTwoChartsStacked) {
    // Sends printing to the recording printer and the scripted dialog while this object lives.
    ScopedPrinting seam(printer, dialog);
    FitResults();
    State().Print.LayoutCode = 2;
    State().Print.QuadrantItem[1] = 1;
    State().Print.QuadrantItem[2] = 2;
    State().Run.PlotKind = 6;
    // Off gives the date as 2026.12.11, on as 12/11/2026, as the test of four plots without
    // parameters shows.
    State().Options.PeriodDecimal = false;
    dialog.Answer(true);
    ASSERT_TRUE(PrintResultsWithTwoPlots(true, parFile, "", Printed()));
    const auto t = Texts(printer);
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[0].text, "EIS Data Analysis - Lumarest 3.20d");
    EXPECT_EQ(t[0].x, 320);
    // The line height depends on the printer's font, so it is taken from the title, which stands
    // four lines down. The check after it confirms that the division left no remainder.
    const int LH = t[0].y / 4;
    EXPECT_EQ(t[0].y, 4 * LH);
    EXPECT_EQ(t[1].text, "2026.12.11, 10:20:30");
    EXPECT_EQ(t[1].y, 6 * LH);
    EXPECT_EQ(t[2].y, 7 * LH);
    EXPECT_EQ(t[2].text, ".../par/cell7, R(CR).par");
    // Two plots: kinds 1 and 2 drawn, then the kind on screen again.
    EXPECT_EQ(replots, (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(State().Run.PlotKind, 6);
    const int W = printer.PageWidth(), H = printer.PageHeight();
    const int top = 9 * LH, A = (H - H / 20 - top) / 2;
    const auto clips = ChartClips(printer, out.chart.Width, out.chart.Height);
    ASSERT_EQ(clips.size(), 2u);
    const TRect first = FitChartToRect({W / 20, top, W - W / 20, top + A}, out.chart.Width, out.chart.Height);
    const TRect second =
        FitChartToRect({W / 20, top + A + LH, W - W / 20, top + 2 * A + LH}, out.chart.Width, out.chart.Height);
    ExpectRect(clips[0], first, "upper plot");
    ExpectRect(clips[1], second, "lower plot");
    EXPECT_EQ(printer.log.back(), "EndDoc");
}

TEST_F(ResultsPrintingTest, TwoPlotLayoutWithOnePlotPrintsTheParameterLines) {
    ScopedPrinting seam(printer, dialog);
    FitResults();
    State().Print.LayoutCode = 2;  // quadrants Params and Z: one plot
    dialog.Answer(true);
    ASSERT_TRUE(PrintResultsWithTwoPlots(true, parFile, "", Printed()));
    const auto t = Texts(printer);
    // The title and the five lines of the parameter file. Its empty line is printed as a text of
    // its own, so the lines after it keep their places. With one plot these lines stand where the
    // date and the path stood with two.
    ASSERT_EQ(t.size(), 6u);
    const int LH = t[0].y / 4;
    const char* lines[] = {"12/11/2026, 10:00:00", "cell7.txt", "", "R(CR)", "1.0e-04 = chi squared"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(t[k + 1].text, lines[k]);
        EXPECT_EQ(t[k + 1].y, (6 + k) * LH);
    }
    const int W = printer.PageWidth(), H = printer.PageHeight();
    const int top = 12 * LH;
    const auto clips = ChartClips(printer, out.chart.Width, out.chart.Height);
    ASSERT_EQ(clips.size(), 1u);
    ExpectRect(clips[0],
               FitChartToRect({W / 20, top, W - W / 20, H - H / 20},
                            out.chart.Width, out.chart.Height),
               "one plot");
    // The one plot is drawn in kind 1, from quadrant 2, and then the screen's kind is restored.
    EXPECT_EQ(replots, (std::vector<int>{1, State().Run.PlotKind}));
}

TEST_F(ResultsPrintingTest, ResultPagePrintsTheChartOnScreenWithoutRedrawing) {
    ScopedPrinting seam(printer, dialog);
    FitResults();
    dialog.Answer(true);
    ASSERT_TRUE(PrintResultPage(true, parFile, "", Printed()));
    // This page takes the chart as it is shown, so no kind is changed and none has to be given
    // back.
    EXPECT_TRUE(replots.empty());
    EXPECT_EQ(ChartClips(printer, out.chart.Width, out.chart.Height).size(), 1u);
    EXPECT_EQ(Texts(printer).size(), 6u);
}

TEST_F(ResultsPrintingTest, FourPlotLayoutOnALandscapePage) {
    ScopedPrinting seam(printer, dialog);
    FitResults();
    State().Print.LayoutCode = 3;
    State().Print.PlotsPerPage = 4;
    State().Run.PlotKind = 5;
    dialog.Answer(true);
    ASSERT_TRUE(PrintResultsWithFourPlots(parFile, "", Printed()));
    // The orientation has to be set before the document begins, since the page size that the
    // layout is computed from depends on it.
    EXPECT_EQ(printer.log.front(), "Orientation Landscape");
    const auto t = Texts(printer);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0].text, "EIS Data Analysis Results  - Lumarest 3.20d");
    const int LH = t[0].y / 4;
    EXPECT_EQ(t[1].y, 6 * LH);
    EXPECT_EQ(t[1].text, "12/11/2026, 10:00:00");
    // Quadrant 1 holds the parameters and draws no plot; quadrants 2 to 4 draw kinds 1, 2 and 6,
    // and 5 is the screen's kind coming back.
    EXPECT_EQ(replots, (std::vector<int>{1, 2, 6, 5}));
    const int W = printer.PageWidth(), H = printer.PageHeight(), M = W / 20;
    EXPECT_GT(W, H);
    const int top = 6 * LH, h = (H - H / 20 - top) / 2;
    // Listed in printing order, which is by quadrant number: 2 is left bottom, 3 right top and 4
    // right bottom. Each column runs from its margin to the middle of the page.
    const TRect quads[3] = {{M, top + h + LH, W / 2, top + 2 * h + LH},
                            {W / 2, top, W - M, top + h},
                            {W / 2, top + h + LH, W - M, top + 2 * h + LH}};
    const auto clips = ChartClips(printer, out.chart.Width, out.chart.Height);
    ASSERT_EQ(clips.size(), 3u);
    for (int i = 0; i < 3; ++i)
        ExpectRect(clips[i],
                   FitChartToRect(quads[i], out.chart.Width,
                                out.chart.Height),
                   "quadrant " + std::to_string(i + 2));
}

TEST_F(ResultsPrintingTest, FourPlotsWithoutParametersPrintDateAndPath) {
    ScopedPrinting seam(printer, dialog);
    State().Run.DataLoaded = true;
    fs::remove(parFile);
    State().Print.LayoutCode = 3;
    State().Print.PlotsPerPage = 4;
    // With a plot in quadrant 1 no quadrant asks for parameters, so the missing file is no
    // obstacle: date and path are printed in place of its lines, and four charts follow.
    State().Print.QuadrantItem[1] = 3;
    State().Options.PeriodDecimal = true;
    dialog.Answer(true);
    ASSERT_TRUE(PrintResultsWithFourPlots(parFile, "", Printed()));
    const auto t = Texts(printer);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].text, "12/11/2026, 10:20:30");
    EXPECT_EQ(ChartClips(printer, out.chart.Width, out.chart.Height).size(), 4u);
}

TEST_F(ResultsPrintingTest, NothingToPrintShowsMessage35Only) {
    ScopedPrinting seam(printer, dialog);
    fs::remove(parFile);
    // With every quadrant at 0 and no results there is neither a plot nor a text to print. This is
    // found before the dialog opens, so the printer and the chart are left untouched.
    for (int i = 1; i <= 4; ++i) State().Print.QuadrantItem[i] = 0;
    State().Print.LayoutCode = 2;
    EXPECT_FALSE(PrintResultsWithTwoPlots(true, parFile, "", Printed()));
    State().Print.LayoutCode = 3;
    State().Print.PlotsPerPage = 4;
    EXPECT_FALSE(PrintResultsWithFourPlots(parFile, "", Printed()));
    ASSERT_EQ(services.messages.transcript().size(), 2u);
    for (const auto& m : services.messages.transcript()) {
        EXPECT_EQ(m.text, "Nothing to print!");
        EXPECT_EQ(m.caption, "Cannot print...");
    }
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_TRUE(printer.log.empty());
    EXPECT_TRUE(replots.empty());
}

TEST_F(ResultsPrintingTest, CancelledDialogPrintsNothingAndKeepsTheKind) {
    ScopedPrinting seam(printer, dialog);
    FitResults();
    State().Run.PlotKind = 2;
    dialog.Answer(false);
    EXPECT_FALSE(PrintResultsWithFourPlots(parFile, "", Printed()));
    // An empty log means that not even the orientation was set: the printer is first touched after
    // the dialog is accepted.
    EXPECT_TRUE(printer.log.empty());
    EXPECT_EQ(State().Run.PlotKind, 2);
}

TEST_F(ResultsPrintingTest, AFailureWhilePrintingAbortsAndGivesTheKindBack) {
    ScopedPrinting seam(printer, dialog);
    FitResults();
    State().Print.LayoutCode = 3;
    State().Print.PlotsPerPage = 4;
    State().Run.PlotKind = 7;
    int draws = 0;
    PrintedChart failing{out.chart, [&](int k) {
                             replots.push_back(k);
                             // Fails on the second draw alone. The third call is the one that
                             // restores the screen's kind, and it has to succeed for the checks
                             // below: the kinds asked for are 1, 2 and then 7.
                             if (++draws == 2) throw std::runtime_error("printer out of paper");
                         }};
    dialog.Answer(true);
    EXPECT_THROW(PrintResultsWithFourPlots(parFile, "", failing), std::runtime_error);
    // The started document is dropped, not finished with the pages drawn so far, and the exception
    // still reaches the caller.
    EXPECT_NE(std::find(printer.log.begin(), printer.log.end(), "Abort"), printer.log.end());
    EXPECT_EQ(State().Run.PlotKind, 7);
    EXPECT_EQ(replots.back(), 7);
    // A printer that cannot begin: nothing drawn, the kind as it was.
    printer.failBegin = true;
    replots.clear();
    dialog.Answer(true);
    EXPECT_THROW(PrintResultsWithFourPlots(parFile, "", Printed()), platform::PrinterError);
    EXPECT_EQ(State().Run.PlotKind, 7);
}

// Results not saved yet have no parameter file: each layout says so, and
// what to do, before the print dialog, and prints nothing; not the system's
// "No such file or directory". A file that is there but cannot be read is
// named with the reason.
TEST_F(ResultsPrintingTest, ResultsNotSavedYetAreToBeSavedFirst) {
    ScopedPrinting seam(printer, dialog);
    struct Case {
        const char* name;
        bool fit;  // results of a fit, else of a simulation
        // Wrapping the calls lets layouts whose functions take different arguments go through one
        // loop.
        std::function<bool(const std::string&)> print;
    } cases[] = {
        {"two plots, fit", true, [this](const std::string& f) { return PrintResultsWithTwoPlots(true, f, "", Printed()); }},
        {"two plots, simulation", false,
         [this](const std::string& f) { return PrintResultsWithTwoPlots(true, f, "", Printed()); }},
        {"result page, fit", true, [this](const std::string& f) { return PrintResultPage(true, f, "", Printed()); }},
        {"four plots, fit", true, [this](const std::string& f) { return PrintResultsWithFourPlots(f, "", Printed()); }},
        {"four plots, simulation", false,
         [this](const std::string& f) { return PrintResultsWithFourPlots(f, "", Printed()); }},
    };
    fs::remove(parFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        // Clears the flags of the case before; a simulation would otherwise still count as a fit.
        State().Run = RunState{};
        if (c.fit)
            FitResults();
        else
            State().Run.SimulatedResults = State().Run.DataLoaded = true;
        State().Print.LayoutCode = 2;
        State().Print.PlotsPerPage = 2;
        // 0 asks for the parameters in quadrant 1, which is what makes the missing file matter.
        State().Print.QuadrantItem[1] = 0;
        EXPECT_FALSE(c.print(parFile));
        // The count is not reset between cases, so zero here covers the earlier ones as well.
        EXPECT_EQ(dialog.shown, 0);
        const auto& shown = services.messages.transcript();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Cannot print...");
        EXPECT_EQ(shown[0].text,
                  "The results are not saved yet (there is no parameter file .../par/cell7, R(CR).par).\n"
                  "Save them first (File, Save Parameters), then print.");
    }
    // There, but a folder: named, with the reason.
    fs::create_directories(parFile);
    // The run state is still that of the last case, so the parameter file is wanted; its name now
    // belongs to a folder, possible because the file was removed above.
    services.messages.clear();
    EXPECT_FALSE(PrintResultsWithTwoPlots(true, parFile, "", Printed()));
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].text,
              "Cannot read the parameter file .../par/cell7, R(CR).par: it is a folder, not a file");
    EXPECT_EQ(dialog.shown, 0);
}

TEST_F(ResultsPrintingTest, LongTextGoesOnToFurtherPagesLineByLine) {
    ScopedPrinting seam(printer, dialog);
    std::vector<std::string> lines;
    for (int i = 1; i <= 400; ++i) lines.push_back("line " + std::to_string(i));
    dialog.Answer(true);
    ASSERT_TRUE(PrintTextPages("Iteration History", lines));
    const auto t = Texts(printer);
    // The title and 400 lines: the title is printed once and not repeated on further pages.
    ASSERT_EQ(t.size(), 401u);
    const int LH = t[0].y / 4, H = printer.PageHeight();
    int pages = 1;
    for (size_t i = 1; i < t.size(); ++i) {
        EXPECT_EQ(t[i].text, lines[i - 1]);
        // The bottom of the line counts, not its top, so one that starts above the margin but runs
        // into it fails.
        EXPECT_LE(t[i].y + LH, H - H / 20) << "line " << i << " below the margin";
        // Lines go down the page, so a smaller y than the line before means that a new page has
        // begun.
        if (t[i].y < t[i - 1].y) ++pages;
    }
    const long newPages = std::count(printer.log.begin(), printer.log.end(), "NewPage");
    // The first page comes with the document and has no call of its own, hence the 1. A blank page
    // at the end would add a call without adding text and so fail here.
    EXPECT_EQ(newPages + 1, pages);
    EXPECT_GE(pages, 3);
}

// The three layouts as PDF pages, turned into PNGs for a reviewer; the
// charts are found in the quadrants where they were put.
TEST_F(ResultsPrintingTest, PdfPagesOfTheThreeLayouts) {
    const fs::path dir = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "printed";
    fs::create_directories(dir);
    FitResults();
    struct Case {
        const char* name;
        int layout;
    } cases[] = {{"layout1", 1}, {"layout2", 2}, {"layout3", 3}};
    for (const auto& c : cases) {
        const std::string pdf = (dir / (std::string(c.name) + ".pdf")).string();
        // This printer is still alive when its file is read further down, so the PDF has to be
        // complete once the print function returns.
        platform::PdfPrinter pdfPrinter(pdf, 300);
        ScopedPrinting seam(pdfPrinter, dialog);
        State().Print.LayoutCode = c.layout;
        State().Print.PlotsPerPage = c.layout == 3 ? 4 : 2;
        // Layout 2 gets plots in both quadrants and so prints two charts; the others have the
        // parameters in quadrant 1.
        State().Print.QuadrantItem[1] = c.layout == 2 ? 1 : 0;
        State().Print.QuadrantItem[2] = 2;
        dialog.Answer(true);
        if (c.layout == 1)
            PrintResultPage(true, parFile, "", Printed());
        else if (c.layout == 2)
            PrintResultsWithTwoPlots(true, parFile, "", Printed());
        else
            PrintResultsWithFourPlots(parFile, "", Printed());
        ASSERT_TRUE(fs::exists(pdf)) << c.name;
        const std::string stem = (dir / c.name).string();
        // At 40 dots per inch an 8-inch side becomes 320 pixels, enough to find the lines. The
        // converter adds the page number to the stem, hence "-1.png"; the first page is the one
        // looked at.
        const std::string cmd = "pdftoppm -r 40 -png '" + pdf + "' '" + stem + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << c.name;
        QImage page(QString::fromStdString(stem + "-1.png"));
        ASSERT_FALSE(page.isNull()) << c.name;
        page = page.convertToFormat(QImage::Format_RGB32);
        if (c.layout == 3) {
            // Right half: the top and bottom quadrants each show the chart's blue line.
            const int w = page.width(), h = page.height();
            EXPECT_GT(w, h);
            // The two search areas overlap because the text lines push the quadrants below the
            // middle of the page. With h = 330 the upper one ends at 198 and the lower one starts
            // at 181. A negative position means that no blue line was found.
            EXPECT_GE(FindLandmarks(page, w / 2, 0, w, h / 2 + h / 10).blueY, 0) << "right-top";
            EXPECT_GE(FindLandmarks(page, w / 2, h / 2 + h / 20, w, h).blueY, 0) << "right-bottom";
        } else {
            // The title and text take the top of the page, so a line found in its first tenth
            // would mean a chart printed over them.
            EXPECT_GE(FindLandmarks(page).blueY, page.height() / 10) << c.name;
        }
    }
}

}  // namespace
}  // namespace pellucor::output::testing
