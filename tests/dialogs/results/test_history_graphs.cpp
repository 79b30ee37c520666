// The iteration-history graphs: per mode the series shown and their values
// against the matrix files a fit wrote, the logarithmic axis in whole
// decades, the refused start-point modes, the proposed picture names, the
// saved and copied pictures; and the values viewer.
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <cmath>

#include "OutputTest.h"
#include "chart/widget/ChartWidget.h"
#include "core/CircuitCode.h"
#include "core/ElementKinds.h"
#include "core/ResultFiles.h"
#include "core/TextHelpers.h"
#include "dialogs/output/ChartPictures.h"
#include "dialogs/output/PrintPages.h"
#include "dialogs/results/TGraphForm.h"
#include "dialogs/results/TSeeVaryForm.h"
#include "platform/testing/GfxDoubles.h"
#include "platform/testing/ModalDoubles.h"

namespace pellucor::results {
namespace {

using output::testing::OutputTest;
using output::testing::ReadBytes;

// A three-iteration R(CR) history written to the two matrix files, then
// the history in memory cleared, so that what is shown comes from the files.
class GraphFormTest : public OutputTest {
protected:
    // Runs before each test body and leaves two files on disk and an empty history in memory. The
    // file names are built from the data file name and the circuit code, so both are set before
    // anything is written.
    void SetUp() override {
        OutputTest::SetUp();
        ProgramState& s = State();
        s.Circuit.Code = "R(CR)";
        s.Files.DataFileName = Path("cell7.txt");
        ParseCircuitCode(s.Circuit.Code);
        IterationHistory& h = s.History;
        h.IterationCount = 3;
        // The count is 3 but the rows run from 0 to 3 inclusive, so each series later holds four
        // points per kind of value.
        for (int q = 0; q <= 3; ++q) {
            h.ChiSqPerDof[q] = chi[q];
            h.Ndir[q] = 3;
            for (int i = 1; i <= 3; ++i) {
                // Both matrices use the same slot for iteration q and parameter i, so a start
                // point and its minimum stay paired.
                h.ValueMatrix[HistoryValueSlot(q, i)] = Minimum(q, i);
                h.StartMatrix[HistoryValueSlot(q, i)] = Start(q, i);
            }
        }
        // The writers are given just the names; the numbers come from the history in the program
        // state. A fatal failure here ends SetUp, and googletest then skips the test body.
        ASSERT_TRUE(WriteMinimaMatrix(s.Files.DataFileName, s.Circuit.Code));
        ASSERT_TRUE(WriteStartPointMatrix(s.Files.DataFileName, s.Circuit.Code));
        // The tests delete these files to bring about the refusals, so the paths must match what
        // the writers produced, as the two existence checks confirm.
        mat = s.Folders.TempFolder + "cell7, R(CR).mat";
        ma2 = s.Folders.TempFolder + "cell7, R(CR).ma2";
        ASSERT_TRUE(std::filesystem::exists(mat));
        ASSERT_TRUE(std::filesystem::exists(ma2));
        // h is a reference, so this resets the program state's own history and not a local copy.
        // It has to follow both writes.
        h = IterationHistory();
    }
    // Values with a sign, a zero and a tiny one among them.
    static double Minimum(int q, int i) { return i == 1 ? 10.0 + q : i == 2 ? -2e-5 * (q + 1) : (q == 1 ? 0.0 : 90.0 * q); }
    // Differs from the minimum for every q and i, so files mixed up would show. For q = 0 the
    // pairs are 15 against 10, -3e-5 against -2e-5, and 1 against 0, where the added 1 keeps the
    // third parameter apart.
    static double Start(int q, int i) { return 1.5 * Minimum(q, i) + (i == 3 ? 1.0 : 0.0); }
    // What a logarithmic axis can take: the magnitude, with a floor for zero. -2e-5 is expected at
    // 2e-5, and 0 at 1e-32.
    static double Shown(double v) { return std::max(std::fabs(v), 1e-32); }
    double chi[4] = {5e-2, 3e-3, 1e-4, 9.5e-5};
    std::string mat, ma2;
    // Constructed with the fixture, before SetUp has set the circuit and written the files, so the
    // tests activate or click it afterwards to see them.
    TGraphForm form;
};

// The chart is white round the plot as well as behind it, on the screen
// and after a picture was saved.
TEST_F(GraphFormTest, TheChartIsWhite) {
    form.show();
    form.FormActivate();
    QCoreApplication::processEvents();
    // Grabs the chart anew at each call, so the second use sees the state after the save. Pixel
    // (8, 8) lies near the corner, in the margin round the plot.
    auto cornerOf = [&] {
        const QImage shot = form.Chart1->grab().toImage();
        return QColor(shot.pixel(8, 8));
    };
    EXPECT_EQ(form.Chart1->Color, chart::clWhite);
    EXPECT_EQ(cornerOf(), QColor(Qt::white));
    // The reply is queued before the click, because the save runs to its end inside SaveBtnClick.
    services.messages.Answer(platform::MsgResult::Yes);
    form.SaveBtnClick();
    EXPECT_EQ(form.Chart1->Color, chart::clWhite);
    EXPECT_EQ(cornerOf(), QColor(Qt::white));
    form.grab().save(QString::fromStdString(Path("GraphForm.png")));
    form.hide();
}

TEST_F(GraphFormTest, EachModeShowsTheFilesValues) {
    form.FormActivate();
    EXPECT_EQ(form.ParameterCount, 3);
    // Mode 1: chi-squared alone.
    ASSERT_TRUE(form.Series[1]->Active);
    EXPECT_FALSE(form.Series[2]->Active);
    EXPECT_EQ(form.Series[1]->Title, "ChiSqr");
    // Fatal on a wrong count, so that the loop below cannot read past the end of the series.
    ASSERT_EQ(form.Series[1]->Count(), 4);
    for (int q = 0; q <= 3; ++q) {
        EXPECT_EQ(form.Series[1]->GetxValue(q), q);
        EXPECT_NEAR(form.Series[1]->GetyValue(q), chi[q], 1e-3 * chi[q]);
    }
    EXPECT_TRUE(form.Chart1->LeftAxis->Logarithmic());
    // Whole decades round the data: the smallest value, 9.5e-5, lies just under 1e-4 and pulls the
    // lower end to 1e-5, while the largest, 5e-2, fits under 1e-1.
    EXPECT_DOUBLE_EQ(form.Chart1->LeftAxis->Minimum(), 1e-5);
    EXPECT_DOUBLE_EQ(form.Chart1->LeftAxis->Maximum(), 1e-1);
    EXPECT_EQ(form.Chart1->Title->Text, (std::vector<std::string>{"Chi-squared at local minima", "cell7", "Model: R(CR)"}));
    EXPECT_EQ(form.Chart1->LeftAxis->Title->Caption, "Chi-squared");

    // The mode numbers do not follow the order of the rows: start points alone are mode 4, and
    // both together are mode 3 with two points per iteration.
    struct Case {
        const char* name;
        void (TGraphForm::*click)();
        int mode, pointsPerIteration;
    } cases[] = {{"minima", &TGraphForm::ParamBtnClick, 2, 1},
                 {"start points", &TGraphForm::StartBtnClick, 4, 1},
                 {"start points and minima", &TGraphForm::BothBtnClick, 3, 2}};
    for (const auto& c : cases) {
        (form.*c.click)();
        EXPECT_EQ(form.PlotMode, c.mode) << c.name;
        for (int i = 1; i <= 3; ++i) {
            const auto& s = *form.Series[i];
            EXPECT_TRUE(s.Active) << c.name;
            EXPECT_EQ(s.Title, ElementKindTable(State().Params.Kind[i]).ShortName) << c.name;
            ASSERT_EQ(s.Count(), 4 * c.pointsPerIteration) << c.name;
            for (int q = 0; q <= 3; ++q) {
                // In mode 3 the points alternate: index 2q is the start point, drawn half a step
                // before its minimum at index 2q + 1. For q = 2 and i = 1 that is 18 at x = 1.5
                // (index 4), then 12 at x = 2 (index 5).
                if (c.mode == 3) {
                    EXPECT_DOUBLE_EQ(s.GetxValue(2 * q), q - 0.5);
                    EXPECT_NEAR(s.GetyValue(2 * q), Shown(Start(q, i)), 1e-3 * Shown(Start(q, i))) << c.name;
                    EXPECT_DOUBLE_EQ(s.GetxValue(2 * q + 1), q);
                    EXPECT_NEAR(s.GetyValue(2 * q + 1), Shown(Minimum(q, i)), 1e-3 * Shown(Minimum(q, i))) << c.name;
                } else {
                    const double v = Shown(c.mode == 2 ? Minimum(q, i) : Start(q, i));
                    // The tolerance is relative because the expected values span from 1e-32 to
                    // several hundred; a fixed one would hide errors in the small values.
                    EXPECT_NEAR(s.GetyValue(q), v, 1e-3 * v) << c.name << " q " << q << " i " << i;
                }
            }
        }
        for (int i = 4; i <= 15; ++i) EXPECT_FALSE(form.Series[i]->Active) << c.name;
        EXPECT_EQ(form.Chart1->LeftAxis->Title->Caption, "Absolute Value");
        EXPECT_EQ(form.Chart1->BottomAxis->Title->Caption,
                  c.mode == 3 ? "Start(n-0.5), Minimum(n)" : "Iteration Index");
    }
    // A zero plots at 1e-32: the axis reaches down to that decade.
    form.ParamBtnClick();
    // The third parameter's minimum is zero at iterations 0 and 1, which sets the lower end here.
    EXPECT_DOUBLE_EQ(form.Chart1->LeftAxis->Minimum(), 1e-32);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(GraphFormTest, StartPointModesNeedTheirFile) {
    // The minima file stays, so ParamBtnClick works and the two modes that need start points are
    // refused.
    std::filesystem::remove(ma2);
    form.FormActivate();
    form.ParamBtnClick();
    form.StartBtnClick();
    form.BothBtnClick();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Not computed in iteration mode | Cannot display",
                                                 "Not computed in iteration mode | Cannot display"}));
    // Three clicks gave two messages. A refused click leaves the earlier mode and its four points
    // per series in place.
    EXPECT_EQ(form.PlotMode, 2);
    EXPECT_EQ(form.Series[2]->Count(), 4);
}

TEST_F(GraphFormTest, PictureNamesSavesAndCopies) {
    form.FormActivate();
    struct Case {
        void (TGraphForm::*click)();
        int format;
        const char* name;
    } cases[] = {{&TGraphForm::ChiSqBtnClick, 1, "cell7, R(CR)chisq.emf"},
                 {&TGraphForm::ParamBtnClick, 2, "cell7, R(CR)pars.wmf"},
                 {&TGraphForm::BothBtnClick, 3, "cell7, R(CR)par2.bmp"},
                 {&TGraphForm::StartBtnClick, 4, "cell7, R(CR)par3.jpg"}};
    for (const auto& c : cases) {
        (form.*c.click)();
        // The extension follows this option and the suffix follows the mode last clicked, so both
        // are set before the name is asked for.
        State().Options.SavePlotFormat = c.format;
        EXPECT_EQ(form.PlotFileName("pics/"), std::string("pics/") + c.name);
        services.messages.Answer(platform::MsgResult::Yes);
        // A colour other than the usual white, so the check after the save shows that the chart's
        // own colour survives it.
        form.Chart1->SetColor(chart::clBtnFace);
        form.SaveBtnClick();
        const std::string b = ReadBytes(State().Folders.PicsFolder + c.name);
        // Also guards the substr(40, 4) below, which throws if the string is shorter than its
        // start position.
        ASSERT_GT(b.size(), 50u) << c.name;
        // Each file holds the picture its name says: EMF header, placeable WMF key, BMP, JPEG.
        const std::string heads[5] = {"", " EMF", "\xD7\xCD\xC6\x9A", "BM", "\xFF\xD8"};
        EXPECT_EQ(c.format == 1 ? b.substr(40, 4) : b.substr(0, heads[c.format].size()), heads[c.format]) << c.name;
        EXPECT_EQ(form.Chart1->Color, chart::clBtnFace);
    }
    services.messages.clear();
    form.CopyBitBtnClick();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Copied plot to clipboard. | Ready to paste!!!"}));
    EXPECT_EQ(clipboard.Data(platform::kMimeEmf).substr(40, 4), " EMF");
    // The form was activated while both files existed, so these refusals show that copy and print
    // depend on the files at the time of the click.
    std::filesystem::remove(mat);
    std::filesystem::remove(ma2);
    services.messages.clear();
    form.CopyBitBtnClick();
    form.PrintBitBtnClick();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Cannot copy plot to clipboard. | No results saved...",
                                                 "Cannot print | Nothing to print..."}));
}

TEST_F(GraphFormTest, PrintPutsTheChartBelowTheFilesLines) {
    platform::testing::RecordingPrinter printer;
    platform::testing::ScriptedPrintDialog dialog;
    // Declared after the two doubles it refers to, so it is destroyed before them.
    output::ScopedPrinting seam(printer, dialog);
    form.FormActivate();
    dialog.Answer(true);
    form.PrintBitBtnClick();
    const std::vector<std::string> lines = SplitTextLines(ReadBytes(mat));
    const auto texts = printer.device.CallsStartingWith("TextOut ");
    // Entry 0 is the heading and entries 1 to lines.size() are the file's lines, so there must be
    // more texts than lines for the loop below to stay in range.
    ASSERT_GT(texts.size(), lines.size());
    EXPECT_NE(texts[0].find("Start Point of Each Iteration - "), std::string::npos);
    EXPECT_EQ(printer.log.back(), "EndDoc");
    // The chart's rectangle starts below the last line of the file.
    int lastLineY = 0;
    // Each record reads as the call's name, x, then y. Every pass overwrites lastLineY, which ends
    // as the y of the file's last line.
    for (size_t i = 1; i <= lines.size(); ++i) {
        std::istringstream in(texts[i]);
        std::string w;
        int x = 0;
        in >> w >> x >> lastLineY;
    }
    const auto clips = printer.device.CallsStartingWith("ClipRect ");
    ASSERT_FALSE(clips.empty());
    std::istringstream in(clips[0]);
    std::string w;
    int l = 0, t = 0;
    in >> w >> l >> t;
    // Page y grows downward, so a larger top means the chart is lower on the page.
    EXPECT_GT(t, lastLineY);
    EXPECT_NEAR(l, printer.PageWidth() / 20, 5);
}

TEST_F(GraphFormTest, ValuesViewerShowsCopiesAndPrintsEitherFile) {
    State().Run.ResultsComputed = true;
    TSeeVaryForm viewer;
    viewer.FormActivate();
    EXPECT_EQ(viewer.HistoryFileName, mat);
    // The memo's text lacks the line end that closes the file, so it is added before comparing.
    EXPECT_EQ(viewer.Memo1->toPlainText().toStdString() + "\n", ReadBytes(mat));
    viewer.RadioButton1->setChecked(true);
    // In Qt, setChecked does not emit clicked, so the handler is called directly.
    viewer.RadioButton1Click();
    EXPECT_EQ(viewer.Memo1->toPlainText().toStdString() + "\n", ReadBytes(ma2));
    viewer.CopyBitBtnClick();
    EXPECT_EQ(clipboard.text, viewer.Memo1->toPlainText().toStdString());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Copied the text to clipboard. | Ready to paste!!!"}));
    // Only the minima file: "Start" empties the box; Print and Copy refuse.
    std::filesystem::remove(ma2);
    services.messages.clear();
    // Emptied first, so that finding it empty afterwards proves the copy put nothing there.
    clipboard.text.clear();
    viewer.RadioButton1Click();
    viewer.CopyBitBtnClick();
    viewer.PrintBitBtnClick();
    EXPECT_TRUE(viewer.Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(clipboard.text.empty());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"No saved parameters! | Cannot show...",
                                                 "Cannot print | Nothing to print..."}));
    services.messages.clear();
    // The minima file is still on disk, so the cleared flag alone causes this refusal.
    State().Run.ResultsComputed = false;
    viewer.RadioButton2Click();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"No estimated parameters! | Not computed..."}));
}

TEST_F(GraphFormTest, ValuesButtonOpensTheViewerAndScreenshots) {
    platform::testing::ScopedModalRunner modal;
    State().Run.ResultsComputed = true;
    const std::string dir = std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/";
    // The hook runs while the viewer counts as open, so the picture is taken without a person to
    // close the dialog. The images are not compared with anything; the checks are the number of
    // dialogs and the caption.
    modal.runner.whileOpen = [dir](QDialog& d) {
        d.show();
        d.grab().save(QString::fromStdString(dir + "SeeVaryForm.png"));
    };
    form.show();
    form.ValueBtnClick();
    ASSERT_EQ(modal.runner.shown.size(), 1u);
    EXPECT_EQ(modal.runner.shown[0].caption, "Examine the change of parameters and chi-squared");
    form.ParamBtnClick();
    form.grab().save(QString::fromStdString(dir + "GraphForm.png"));
}

}  // namespace
}  // namespace pellucor::results
