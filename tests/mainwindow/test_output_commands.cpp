// The Output commands and "View results" on a real fit driven through the
// windows: the results viewer on the fit's files and its Save As read back
// by Retrieve, Copy Results, the history graphs of the fit, the plot copied
// and saved under its default names, and printing with the chosen layout.
#include <QPlainTextEdit>
#include <QLabel>
#include <QRadioButton>

#include "MainRoadFixture.h"
#include "chart/Chart.h"
#include "circuitapp/TManagerForm.h"
#include "core/ResultFiles.h"
#include "dialogs/output/ChartPictures.h"
#include "dialogs/output/PrintPages.h"
#include "dialogs/output/TPlotOptForm.h"
#include "dialogs/results/TClpForm.h"
#include "dialogs/results/TGraphForm.h"
#include "kk/windows/TPolyForm.h"
#include "platform/testing/GfxDoubles.h"

namespace pellucor::testing_support {
namespace {

using results::TClpForm;

// Drops each '\r' wherever it stands, then one last '\n' at most: "a\r\nb\r\n" becomes "a\nb",
// while a text ending in two line ends keeps the first. An empty text comes back empty; it must be
// tested before back(), which is undefined on an empty string.
std::string Unix(std::string s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != '\r') out += s[i];
    // A memo holds the file's lines: the text without its last line end.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Adds a fitted start state, the path of its parameter file and a clipboard in memory to the base
// fixture. The path par stays empty until FittedCell7 has run. Tests that install clip install
// nullptr again at their end, because the member is destroyed with the fixture.
class OutputCommandsTest : public MainRoadTest {
public:
    // The project-group window names the group "Coatings" and its members
    // are drawn in one plot.
    static void GroupPlotShown(TMainForm& f, bool calculated) {
        // ASSERT_NE needs a void function and returns from this helper alone: after a failure here
        // the calling test goes on with the group flags unset.
        auto* manager = dynamic_cast<circuitapp::TManagerForm*>(f.FindWindow("ManagerForm"));
        ASSERT_NE(manager, nullptr);
        // The proposed file names take the group's name from this label without folder and
        // extension, so this text gives names that begin with "Coatings, ".
        manager->Label5->setText("...batch/Coatings.grp");
        GroupSpectra& g = State().Group;
        // The group's name needs all three flags. With GroupPlotReady cleared again, the proposed
        // name is that of the single fit, "cell7, R(CR)N.emf".
        g.GroupMode = g.ProjectGroupMode = g.GroupPlotReady = true;
        g.IncludeCalcCurves = calculated;
    }

protected:
    // Lumarest with cell7.txt of a known R(CR) fitted and saved.
    TMainForm& FittedCell7(const std::string& folder) {
        fs::path data;
        TMainForm& f = StartWithOpenedData(folder, truth, "cell7.txt", data);
        FitRcr(f, true);
        // Whatever the start and the fit left in the window runner and the message log is cleared,
        // so that a test counts just its own windows and boxes.
        modal.runner.whileOpen = nullptr;
        modal.runner.shown.clear();
        services.messages.clear();
        // The fit's files are named after the data file without extension, a comma and the circuit
        // code. The same stem returns with .hst, .var and the picture extensions.
        par = root / "par" / "cell7, R(CR).par";
        // EXPECT, because the ASSERT macros do not compile in a function that returns a value.
        EXPECT_TRUE(fs::is_regular_file(par));
        return f;
    }
    // Joins text and caption of each message in the order shown, so that one comparison checks
    // wording, number and order of the boxes.
    std::vector<std::string> Boxes() {
        std::vector<std::string> v;
        for (const auto& m : services.messages.transcript()) v.push_back(m.text + " | " + m.caption);
        return v;
    }
    // Values handed to the fixture when the data are opened. The tests compare with the saved file
    // and the program state, not with these.
    const Rcr truth{12.0, 2.0e-5, 90.0};
    fs::path par;
    platform::MemoryClipboard clip;
};

TEST_F(OutputCommandsTest, ViewerShowsTheFitsFilesAndSavesAParameterFileRetrieveReads) {
    TMainForm& f = FittedCell7("output_viewer");
    platform::InstallClipboard(&clip);
    const fs::path hst = root / "hist" / "cell7, R(CR).hst";
    ASSERT_TRUE(fs::is_regular_file(hst));
    const fs::path saved = root / "par" / "cell7 copy.par";
    modal.runner.answers.push_back(true);
    // The handler also runs, nested, for the windows that the last two clicks open from inside it.
    // The cast tells them apart, so the steps below are done for the viewer alone.
    modal.runner.whileOpen = [&](QDialog& d) {
        auto* v = dynamic_cast<TClpForm*>(&d);
        if (!v) return;  // the graphs, opened from the viewer: below
        v->FormActivate();
        EXPECT_EQ(v->Memo1->toPlainText().toStdString(), Unix(ReadText(par)));
        EXPECT_EQ(v->Memo2->toPlainText().toStdString(), Unix(ReadText(hst)));
        // Memo1 changes from the parameter text to the covariance text here. CurrentButton1Click
        // has to follow before the copy, since the clipboard is expected to hold the parameter
        // text.
        v->CovarianceClick();
        EXPECT_EQ(v->Memo1->toPlainText().toStdString(), Unix(ReadText(root / "covars" / "cell7, R(CR).var")));
        v->CurrentButton1Click();
        v->ToClipButton2Click();
        EXPECT_EQ(clip.text, Unix(ReadText(par)));
        // The file name is queued before the click, because the save asks for it during the call.
        // Memo1 is then compared with the new file, and the numbers of both files further down.
        services.fileDialogs.AnswerSave(saved.string());
        v->SaveBitBtnClick();
        EXPECT_EQ(v->Memo1->toPlainText().toStdString(), Unix(ReadText(saved)));
        v->EvalBitBtnClick();
        v->CovarBitBtnClick();
    };
    // This command opens the viewer, and the whole handler above runs before the call returns.
    f.ToClipboardClick();
    modal.runner.whileOpen = nullptr;
    // ASSERT, since the next lines index three entries. They stand in the order of opening: the
    // viewer, then the windows of EvalBitBtnClick and CovarBitBtnClick.
    ASSERT_EQ(modal.runner.shown.size(), 3u);
    EXPECT_EQ(modal.runner.shown[0].name, "ClpForm");
    EXPECT_EQ(modal.runner.shown[1].name, "GraphForm");
    EXPECT_EQ(modal.runner.shown[2].name, "CovarForm");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Copied results to clipboard. | Ready to paste!!!"}));
    // Later views use the new name; Retrieve reads the values back.
    EXPECT_EQ(State().Files.ResultsFileName, saved.string());
    const std::vector<double> before = ParEndValues(ReadText(par));
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(ParEndValues(ReadText(saved)), before);
    // A logarithm of 0 means a value of 1 for each parameter, so the fit's own values cannot pass
    // for values read from the file.
    for (int i = 1; i <= 3; ++i) State().Params.LnValue[i] = 0.0;
    services.fileDialogs.AnswerOpen(saved.string());
    f.RetrieveParsClick();
    // LnValue counts from 1 and holds natural logarithms, while before counts from 0 and holds
    // plain values. The tolerance is relative: a value of 90 may be off by 0.009 and one of 2e-5
    // by 2e-9, so small and large parameters are checked equally closely.
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(std::exp(State().Params.LnValue[i]), before[i - 1], 1e-4 * before[i - 1]) << i;
    platform::InstallClipboard(nullptr);
}

TEST_F(OutputCommandsTest, ViewResultsMessages) {
    MakeProgramFolder("output_view_messages");
    TMainForm& f = StartLumarest();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string box;
    } cases[] = {
        {"kinetic data", [] { State().Run.KineticData = true; }, "No results to show. | Cannot do..."},
        {"no results", [] {}, "No results yet... | Cannot show."},
        {"simulate mode", [] { State().Run.ResultsComputed = State().Run.SimulateMode = true; },
         "Save these results first. | Computed in simulate mode"},
        {"no parameter file", [] { State().Run.ResultsComputed = true; }, ""},
    };
    // Each round starts with the three flags off and the same data file and circuit, so a case
    // sets just what differs and does not depend on the one before. "No results" therefore needs
    // no arranging.
    for (const auto& c : cases) {
        State().Run.KineticData = State().Run.ResultsComputed = State().Run.SimulateMode = false;
        State().Files.DataFileName = (root / "data" / "cell9.txt").string();
        State().Circuit.Code = "R(CR)";
        c.arrange();
        services.messages.clear();
        f.ToClipboardClick();
        ASSERT_EQ(services.messages.transcript().size(), 1u) << c.name;
        const auto& m = services.messages.transcript()[0];
        if (c.box.empty()) {
            EXPECT_EQ(m.caption, "Parameter file does not exist...");
            // The box shortens the path to its last folder and file name: cell9.txt with circuit
            // R(CR) gives "cell9, R(CR).par".
            EXPECT_EQ(m.text, ".../par/cell9, R(CR).par");
        } else {
            EXPECT_EQ(m.text + " | " + m.caption, c.box) << c.name;
        }
        EXPECT_TRUE(modal.runner.shown.empty()) << c.name;
    }
}

TEST_F(OutputCommandsTest, CopyResultsPutsTheParameterText) {
    TMainForm& f = FittedCell7("output_copy_results");
    platform::InstallClipboard(&clip);
    f.CopyparsClick();
    EXPECT_EQ(clip.text, Unix(ReadText(par)));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Copied results to clipboard. | Ready to paste!!!"}));
    services.messages.clear();
    // The handler is called directly, so a disabled control does not stop the call. The handler
    // has to look at the enabled state itself and refuse with its own message.
    f.Copypars->setEnabled(false);
    f.CopyparsClick();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Results for all the datasets | Cannot copy"}));
    platform::InstallClipboard(nullptr);
}

TEST_F(OutputCommandsTest, HistoryGraphsOfTheFit) {
    TMainForm& f = FittedCell7("output_graphs");
    auto* g = dynamic_cast<results::TGraphForm*>(f.FindWindow("GraphForm"));
    ASSERT_NE(g, nullptr);
    const int iterations = State().History.IterationCount;
    ASSERT_GE(iterations, 1);
    g->FormActivate();
    g->ParamBtnClick();
    for (int i = 1; i <= 3; ++i) {
        // Each parameter's graph has one point more than the iterations shown, which are ten at
        // most: 4 iterations give 5 points, 25 give 11.
        ASSERT_EQ(g->Series[i]->Count(), std::min(iterations, 10) + 1) << i;
        // The last minimum is the fitted value (the .mat file keeps 4 digits or more).
        const double last = g->Series[i]->GetyValue(g->Series[i]->Count() - 1);
        const double fitted = std::exp(State().Params.LnValue[i]);
        EXPECT_NEAR(last, fitted, 1e-3 * fitted) << i;
    }
    EXPECT_TRUE(services.messages.transcript().empty());
}

TEST_F(OutputCommandsTest, PlotCopiedAndSavedUnderItsDefaultNames) {
    TMainForm& f = FittedCell7("output_plots");
    platform::InstallClipboard(&clip);
    chart::TCustomChart& chart = f.Chart().Plots().Chart();
    // Kept to show that copying and saving leave the chart's colour as it was, after the failed
    // save too.
    const chart::TColor face = chart.Color;
    State().Options.SavePlotFormat = 4;  // the copy is an EMF whatever the format
    f.CopyPlotClick();
    // An enhanced metafile carries the signature " EMF" at byte 40 of its header. With fewer than
    // 40 bytes on the clipboard, substr throws and the test fails as well.
    EXPECT_EQ(clip.Data(platform::kMimeEmf).substr(40, 4), " EMF");
    EXPECT_EQ(chart.Color, face);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Copied plot to clipboard. | Ready to paste!!!"}));

    const std::string pics = State().Folders.PicsFolder;
    // A name is built from a stem, a letter for the plot kind and an extension for the format:
    // kind 2 and format 1 give "cell7, R(CR)" + "B" + ".emf". Kinds 1, 7 and 9 share the letter N.
    // Before a fit the circuit code is left out, in simulate mode the data file's name.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int kind, format;
        std::string file;
    } cases[] = {
        {"fit, Bode, EMF", [] {}, 2, 1, "cell7, R(CR)B.emf"},
        {"fit, errors, JPEG", [] {}, 4, 4, "cell7, R(CR)E.jpg"},
        {"fit, admittance Bode", [] {}, 7, 2, "cell7, R(CR)N.wmf"},
        {"fit, Re/Im bitmap", [] {}, 6, 3, "cell7, R(CR)R.bmp"},
        {"before any fit", [] { State().Run.ResultsComputed = false; }, 1, 1, "cell7, N.emf"},
        {"simulate mode", [] { State().Run.SimulateMode = true; }, 1, 1, "R(CR)N.emf"},
        {"kinetic data", [] { State().Run.KineticData = true; State().Files.ModelTitle = "Zinc"; }, 5, 1, "ZincC.emf"},
        // A project group drawn as one plot: the group named in the
        // project-group window, and whether calculated curves are drawn.
        {"group with calculated curves", [&] { GroupPlotShown(f, true); }, 2, 1, "Coatings, MsdCalcB.emf"},
        {"group of measured data only", [&] { GroupPlotShown(f, false); }, 9, 3, "Coatings, MsdOnlyN.bmp"},
        {"group not drawn as one plot", [&] { GroupPlotShown(f, true); State().Group.GroupPlotReady = false; }, 1, 1,
         "cell7, R(CR)N.emf"},
    };
    for (const auto& c : cases) {
        // A case may change the run and group state, so both are copied and put back after the
        // check. The plot kind is part of Run; the format is set anew by each case.
        RunState saved = State().Run;
        GroupSpectra savedGroup = State().Group;
        c.arrange();
        State().Run.PlotKind = c.kind;
        State().Options.SavePlotFormat = c.format;
        EXPECT_EQ(f.PlotFileName(pics), pics + c.file) << c.name;
        State().Run = saved;
        State().Group = savedGroup;
    }
    // Saved with Yes under the proposed name, in the chosen format.
    State().Run.PlotKind = 1;
    State().Options.SavePlotFormat = 3;
    services.messages.clear();
    services.messages.Answer(platform::MsgResult::Yes);
    f.SaveToMetafileClick();
    // A BMP file begins with the bytes "BM", so the content is checked and not just the extension.
    EXPECT_EQ(ReadText(pics + "cell7, R(CR)N.bmp").substr(0, 2), "BM");
    EXPECT_EQ(chart.Color, face);
    // No, and a name without extension chosen under the JPEG filter: a JPEG,
    // and the format and folder follow it.
    services.messages.clear();
    services.fileDialogs.requests.clear();
    services.messages.Answer(platform::MsgResult::No);
    const std::string chosen = State().Folders.AppFolder + "chosen/plot";
    std::filesystem::create_directories(State().Folders.AppFolder + "chosen");
    // The second argument is the filter picked in the dialog, 4 for JPEG. It differs from the
    // current format 3, so the change of format can be seen below.
    services.fileDialogs.AnswerSave(chosen, 4);
    f.SaveToMetafileClick();
    ASSERT_EQ(services.fileDialogs.requests.size(), 1u);
    // The dialog opens with the filter of the current format, the 3 used by the save before.
    EXPECT_EQ(services.fileDialogs.requests[0].filterIndex, 3);
    // The file is read under exactly the chosen name, so no extension was added. FF D8 is the
    // start marker of a JPEG.
    EXPECT_EQ(ReadText(chosen).substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(State().Options.SavePlotFormat, 4);
    EXPECT_EQ(State().Folders.PicsFolder, State().Folders.AppFolder + "chosen/");
    // A failed save moves neither.
    services.messages.clear();
    services.messages.Answer(platform::MsgResult::No);
    // On Linux /proc takes no new files, so the write fails. The .bmp name would mean format 3,
    // yet the format has to stay 4.
    services.fileDialogs.AnswerSave("/proc/plot.bmp");
    f.SaveToMetafileClick();
    EXPECT_EQ(State().Options.SavePlotFormat, 4);
    EXPECT_EQ(State().Folders.PicsFolder, State().Folders.AppFolder + "chosen/");
    // Two boxes: the question answered with No, then the report of the failure.
    ASSERT_EQ(services.messages.transcript().size(), 2u);
    EXPECT_EQ(services.messages.transcript()[1].caption, "Plot not saved");
    EXPECT_EQ(chart.Color, face);
    platform::InstallClipboard(nullptr);
}

TEST_F(OutputCommandsTest, NoPictureAndNothingToPrint) {
    MakeProgramFolder("output_nothing");
    TMainForm& f = StartLumarest();
    platform::InstallClipboard(&clip);
    platform::testing::RecordingPrinter printer;
    platform::testing::ScriptedPrintDialog dialog;
    // Declared after the printer and the dialog, so it is destroyed first, while both still exist.
    output::ScopedPrinting seam(printer, dialog);
    f.CopyPlotClick();
    f.SaveToMetafileClick();
    f.PrintBothBtn1Click();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"No picture to copy. | Cannot do...",
                                                 "No picture to save. | Cannot do...",
                                                 "Nothing to print! | Cannot print..."}));
    // Each refusal comes before the clipboard, a window, the print dialog or the printer is
    // touched.
    EXPECT_EQ(clip.writes, 0);
    EXPECT_TRUE(modal.runner.shown.empty());
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_TRUE(printer.log.empty());
    platform::InstallClipboard(nullptr);
}

TEST_F(OutputCommandsTest, PrintWithTheChosenLayoutKeepsThePlotKind) {
    TMainForm& f = FittedCell7("output_print");
    platform::testing::RecordingPrinter printer;
    platform::testing::ScriptedPrintDialog dialog;
    output::ScopedPrinting seam(printer, dialog);
    State().Run.PlotKind = 2;
    // Emptied so that the log holds just the replots made by printing.
    f.ReplotLog.clear();
    modal.runner.answers.push_back(true);
    modal.runner.whileOpen = [](QDialog& d) {
        auto* p = dynamic_cast<output::TPlotOptForm*>(&d);
        ASSERT_NE(p, nullptr);
        p->FormActivate();
        p->RadioButton[35]->setChecked(true);  // four plots, landscape
        p->OkBitBtnClick();
    };
    dialog.Answer(true);
    f.PrintBothBtn1Click();
    modal.runner.whileOpen = nullptr;
    EXPECT_EQ(State().Print.PlotsPerPage, 4);
    // The orientation has to be the first thing the printer is told, and the closed document the
    // last.
    EXPECT_EQ(printer.log.front(), "Orientation Landscape");
    EXPECT_EQ(printer.log.back(), "EndDoc");
    // Quadrant 1 holds the parameters: kinds 1, 2, 6 drawn, then 2 again.
    EXPECT_EQ(f.ReplotLog, (std::vector<int>{1, 2, 6, 2}));
    EXPECT_EQ(State().Run.PlotKind, 2);
    const auto texts = printer.device.CallsStartingWith("TextOut ");
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find("EIS Data Analysis Results  - "), std::string::npos);
    // Cancel in the layout window: nothing printed, nothing changed.
    printer.log.clear();
    // The layout window is now answered with false and no handler runs. The log was emptied
    // before, so even an orientation call would show up.
    modal.runner.answers.push_back(false);
    f.PrintBothBtn1Click();
    EXPECT_TRUE(printer.log.empty());
    EXPECT_EQ(State().Run.PlotKind, 2);
}

}  // namespace
}  // namespace pellucor::testing_support

namespace pellucor::testing_support {
namespace {

// The extrapolation window's Print: the summary file's lines and the plot on screen.
TEST_F(OutputCommandsTest, ExtrapolationWindowPrintsTheSummaryPage) {
    MakeProgramFolder("output_poly_print");
    TMainForm& f = StartLumarest();
    auto* poly = dynamic_cast<kkwin::TPolyForm*>(f.FindWindow("PolyForm"));
    ASSERT_NE(poly, nullptr);
    const std::string sum = (root / "temp" / "cell7.sum").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the print reads it.
    std::ofstream(sum) << "order 4  residual 1.0e-03\norder 5  residual 2.0e-03\n";
    State().Files.SummaryFileName = sum;
    State().Run.DataLoaded = true;
    // The memo holds less than the file: no residuals and no order 5. The lines expected below can
    // therefore come just from the summary file.
    poly->Memo1->setPlainText("order 4");
    platform::testing::RecordingPrinter printer;
    platform::testing::ScriptedPrintDialog dialog;
    output::ScopedPrinting seam(printer, dialog);
    dialog.Answer(true);
    poly->PrintPlusBtnClick();
    const auto texts = printer.device.CallsStartingWith("TextOut ");
    // A heading and the file's two lines come first, in that order; more texts may follow them.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_NE(texts[0].find("EIS Data Analysis - "), std::string::npos);
    EXPECT_NE(texts[1].find("order 4  residual 1.0e-03"), std::string::npos);
    EXPECT_NE(texts[2].find("order 5  residual 2.0e-03"), std::string::npos);
    EXPECT_FALSE(printer.device.CallsStartingWith("ClipRect ").empty());
    EXPECT_EQ(printer.log.back(), "EndDoc");
}

}  // namespace
}  // namespace pellucor::testing_support
