// The results viewer: what each button shows, its messages for missing
// results and files, Copy and Current + on the clipboard, printing of
// either box (every line, on further pages when needed).
#include <QPlainTextEdit>
#include <QPushButton>

#include "OutputTest.h"
#include "dialogs/output/PrintPages.h"
#include "dialogs/results/ResultsWindowKit.h"
#include "dialogs/results/TClpForm.h"
#include "platform/testing/GfxDoubles.h"
#include "platform/testing/ModalDoubles.h"

namespace pellucor::results {
namespace {

using output::testing::OutputTest;
using output::testing::ReadBytes;

// The form is a member, so it is built before SetUp fills the state; the tests change the state
// afterwards and expect each click to follow what it holds then.
class ClpFormTest : public OutputTest {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        ProgramState& s = State();
        s.Circuit.Code = "R(CR)";
        // The stem of the data file and the circuit code make up the names below: "cell7.txt" and
        // "R(CR)" give "cell7, R(CR).par", with .hst and .var beside it in their own folders.
        s.Files.DataFileName = Path("cell7.txt");
        par = s.Folders.ParFolder + "cell7, R(CR).par";
        hst = s.Folders.HistFolder + "cell7, R(CR).hst";
        var = s.Folders.CovarsFolder + "cell7, R(CR).var";
        s.Files.ResultsFileName = par;
        // Each temporary stream closes at the end of its statement, so the files are complete
        // before a button reads them. Their contents differ, so the text in a box tells which file
        // was loaded.
        std::ofstream(par) << "12/11/2026, 10:00:00\ncell7.txt\n\nR(CR)\n";
        std::ofstream(hst) << "Iteration history\r\n1  2.0e-03\r\n2  1.0e-04\r\n";
        std::ofstream(var) << "12/11/2026\nWith units, Cij \n";
    }
    std::string par, hst, var;
    TClpForm form;
};

TEST_F(ClpFormTest, ButtonsShowTheFilesTheyName) {
    State().Run.ResultsComputed = true;
    form.FormActivate();
    EXPECT_TRUE(Boxes().empty());
    // The newline that ends the file adds no empty last line to the box, while the blank line in
    // the middle stays.
    EXPECT_EQ(form.Memo1->toPlainText().toStdString(), "12/11/2026, 10:00:00\ncell7.txt\n\nR(CR)");
    // The history file was written with "\r\n", yet the box holds plain "\n" between its lines.
    EXPECT_EQ(form.Memo2->toPlainText().toStdString(), "Iteration history\n1  2.0e-03\n2  1.0e-04");
    form.CovarianceClick();
    EXPECT_EQ(form.Memo1->toPlainText().toStdString(), "12/11/2026\nWith units, Cij ");
    form.CurrentButton1Click();
    EXPECT_EQ(form.Memo1->toPlainText().toStdString(), "12/11/2026, 10:00:00\ncell7.txt\n\nR(CR)");
    // The answer must be queued before the click that asks for it. A history file is opened into
    // the parameter box, and below a parameter file into the history box: the button decides the
    // box, not the kind of file.
    services.fileDialogs.AnswerOpen(hst);
    form.OthersButton1Click();
    EXPECT_EQ(form.Memo1->toPlainText().toStdString(), "Iteration history\n1  2.0e-03\n2  1.0e-04");
    services.fileDialogs.AnswerOpen(par);
    form.AncientBitBtnClick();
    EXPECT_EQ(form.Memo2->toPlainText().toStdString(), "12/11/2026, 10:00:00\ncell7.txt\n\nR(CR)");
    EXPECT_EQ(services.fileDialogs.requests.back().title, "Open history files");
    // An empty answer stands for a cancelled dialog, which must leave the text loaded before in
    // place and raise no message.
    services.fileDialogs.AnswerOpen(std::nullopt);
    form.OthersButton1Click();
    EXPECT_EQ(form.Memo1->toPlainText().toStdString(), "Iteration history\n1  2.0e-03\n2  1.0e-04");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ClpFormTest, MessagesForMissingResultsAndFiles) {
    // One row is one click on a prepared state. `removed` names the file to delete first, or is
    // null to keep all three; `boxes` lists the expected messages in order, and an empty list
    // means that none may appear.
    struct Case {
        const char* name;
        bool results;
        const char* removed;
        std::function<void(TClpForm&)> act;
        std::vector<std::string> boxes;
    } cases[] = {
        {"activation without results", false, nullptr, [](TClpForm& f) { f.FormActivate(); },
         {"No saved parameters! | Cannot do...", "Cannot display | No history..."}},
        {"parameter file missing", true, "par", [](TClpForm& f) { f.CurrentButton1Click(); },
         {"No saved parameters! | Cannot show..."}},
        {"history file missing", true, "hst", [](TClpForm& f) { f.RecentBitBtnClick(); },
         {"Cannot display | The file does not exist."}},
        {"covariance without results", false, nullptr, [](TClpForm& f) { f.CovarianceClick(); },
         {"Cannot display | No covariance..."}},
        {"covariance file missing", true, "var", [](TClpForm& f) { f.CovarianceClick(); },
         {"Cannot display | The file does not exist."}},
        {"current + without results", false, nullptr, [](TClpForm& f) { f.CrtPlusBitBtnClick(); },
         {"No estimated parameters! | Not computed..."}},
        {"current + without history", true, "hst", [](TClpForm& f) { f.CrtPlusBitBtnClick(); },
         {"Cannot append | Either results or history not available"}},
        {"review without results", false, nullptr, [](TClpForm& f) { f.EvalBitBtnClick(); },
         {"Not computed ... | Error message"}},
        {"confidence without results", false, nullptr, [](TClpForm& f) { f.CovarBitBtnClick(); },
         {"Not computed ... | Error message"}},
        {"print an empty box", true, nullptr, [](TClpForm& f) { f.Memo1->clear(); f.PrintButton1Click(); },
         {"Cannot print | Nothing to print..."}},
        {"copy without the results file", true, "par", [](TClpForm& f) { f.ToClipButton2Click(); }, {}},
    };
    for (const auto& c : cases) {
        // Runs again for each row to write back the file an earlier row removed. The form is not
        // rebuilt, so text in its boxes can carry over from row to row; the row that prints an
        // empty box therefore clears it first.
        SetUp();
        State().Run.ResultsComputed = c.results;
        // Must follow SetUp, which would create the file again. A name other than "par" or "hst"
        // selects the covariance file.
        if (c.removed) std::filesystem::remove(std::string(c.removed) == "par" ? par : std::string(c.removed) == "hst" ? hst : var);
        services.messages.clear();
        c.act(form);
        // The whole list is compared, so an extra message fails the row just as a missing one
        // does.
        EXPECT_EQ(Boxes(), c.boxes) << c.name;
    }
}

// The history box holds text and SimulatedResults is set, so neither an empty box nor missing
// simulated results explains the refusal. ResultsComputed is not set here, and the message is the
// one an empty box gets.
TEST_F(ClpFormTest, PrintHistoryInSimulateModeWithoutResultsIsRefusedEvenWithText) {
    State().Run.SimulateMode = true;
    State().Run.SimulatedResults = true;
    form.Memo2->setPlainText("some history");
    form.Print2BitBtnClick();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Cannot print | Nothing to print..."}));
}

TEST_F(ClpFormTest, SimulateModeLooksForTheCodesFileInTheSimulationFolder) {
    State().Run.SimulateMode = true;
    State().Run.SimulatedResults = true;
    // Simulated files are named by the circuit code alone, "R(CR).par", without the data file's
    // stem. SetUp left ResultsFileName on the measured file, so the check below shows that
    // activation moves it to the simulation folder.
    State().Folders.SimParFolder = Path("par/simulation par");
    std::filesystem::create_directories(State().Folders.SimParFolder);
    std::ofstream(State().Folders.SimParFolder + "/R(CR).par") << "simulated\n";
    form.FormActivate();
    EXPECT_EQ(State().Files.ResultsFileName, Path("par/simulation par/R(CR).par"));
    EXPECT_EQ(form.Memo1->toPlainText(), "simulated");
}

TEST_F(ClpFormTest, CopyAndCurrentPlusPutTheParameterTextOnTheClipboard) {
    State().Run.ResultsComputed = true;
    form.FormActivate();
    form.ToClipButton2Click();
    EXPECT_EQ(clipboard.text, form.Memo1->toPlainText().toStdString());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Copied results to clipboard. | Ready to paste!!!"}));
    // Emptied so that the last check cannot pass on the text left by the first copy.
    clipboard.text.clear();
    form.CrtPlusBitBtnClick();
    // The history is appended below the parameters and its own box is emptied. The clipboard gets
    // the parameter text alone, as it stood before the two were joined.
    EXPECT_EQ(form.Memo1->toPlainText().toStdString(),
              "12/11/2026, 10:00:00\ncell7.txt\n\nR(CR)\nIteration history\n1  2.0e-03\n2  1.0e-04");
    EXPECT_TRUE(form.Memo2->toPlainText().isEmpty());
    EXPECT_EQ(clipboard.text, "12/11/2026, 10:00:00\ncell7.txt\n\nR(CR)");
}

TEST_F(ClpFormTest, PrintingPutsEveryLineOnThePagesUnderItsTitle) {
    platform::testing::RecordingPrinter printer;
    platform::testing::ScriptedPrintDialog dialog;
    // Puts the recording printer and the scripted dialog in place of the real ones while it lives.
    // It is declared after both, so it is destroyed before them.
    output::ScopedPrinting seam(printer, dialog);
    State().Folders.ProgramName = "Tamberic";
    State().Folders.VersionText = "3.20";
    std::string text;
    // Every seventh row is followed by an empty line, which makes 42 gaps among the 300 rows and
    // shows whether blank lines upset the count or the order.
    for (int i = 1; i <= 300; ++i) text += "row " + std::to_string(i) + (i % 7 == 0 ? "\n\n" : "\n");
    form.Memo2->setPlainText(QString::fromStdString(text));
    State().Run.ResultsComputed = true;
    dialog.Answer(true);
    form.Print2BitBtnClick();
    const auto texts = printer.device.CallsStartingWith("TextOut ");
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find("Iteration History - Tamberic 3.20"), std::string::npos);
    const std::vector<std::string> lines = MemoLines(*form.Memo2);
    // One call is the title and the rest are one per memo line. The title is thus drawn once, not
    // again on each further page.
    ASSERT_EQ(texts.size(), lines.size() + 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& call = texts[i + 1];
        // Only the end of the recorded call is compared, so the test does not depend on what is
        // recorded ahead of the text. An empty line matches any call here and is held by the count
        // above.
        EXPECT_EQ(call.substr(call.size() - lines[i].size()), lines[i]);
    }
    EXPECT_GE(std::count(printer.log.begin(), printer.log.end(), "NewPage"), 1);
    EXPECT_EQ(State().Files.PrintTitle, "Iteration History");
    // Cancelled: nothing printed.
    printer.log.clear();
    // The box needs text, or the click would stop at the "Nothing to print" message before the
    // dialog's answer mattered.
    form.Memo1->setPlainText("pars");
    dialog.Answer(false);
    form.PrintButton1Click();
    EXPECT_TRUE(printer.log.empty());
    // A printer that fails: the job is dropped and the failure is shown.
    printer.failBegin = true;
    dialog.Answer(true);
    // Drops earlier messages, so the single box counted below belongs to the failed job.
    services.messages.clear();
    form.PrintButton1Click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("Printing failed"), std::string::npos);
}

TEST_F(ClpFormTest, ScreenshotAtStartSize) {
    State().Run.ResultsComputed = true;
    form.show();
    form.grab().save(QString::fromStdString(std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/ClpForm.png"));
    // At the start size each of these buttons must be at least as wide as its size hint, or its
    // caption could be cut. The saved picture is for looking at; nothing compares it.
    for (QPushButton* b : {form.CurrentButton1, form.EvalBitBtn, form.OKBitBtn1})
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
}

}  // namespace
}  // namespace pellucor::results

#include <cstdlib>

#include "platform/gfx/PdfPrinter.h"

namespace pellucor::results {
namespace {

// The same print as a PDF, read back by another program: every line of a
// memo longer than a page is on the pages, the later ones on further pages.
TEST_F(ClpFormTest, PrintedPdfHoldsEveryLineOnItsPages) {
    const std::string pdf = std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/printed/ClpForm-history.pdf";
    std::filesystem::create_directories(std::filesystem::path(pdf).parent_path());
    platform::PdfPrinter printer(pdf, 300);
    platform::testing::ScriptedPrintDialog dialog;
    output::ScopedPrinting seam(printer, dialog);
    std::string text;
    for (int i = 1; i <= 150; ++i) text += "history row " + std::to_string(i) + "\n";
    form.Memo2->setPlainText(QString::fromStdString(text));
    State().Run.ResultsComputed = true;
    dialog.Answer(true);
    form.Print2BitBtnClick();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string txt = pdf + ".txt";
    // Needs pdftotext on the path: a missing tool gives a non-zero status and stops the test here.
    // The single quotes keep blanks in the paths from splitting the arguments.
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "' >/dev/null 2>&1").c_str()), 0);
    const std::string read = ReadBytes(txt);
    // pdftotext ends each page with a form feed.
    const long pages = std::count(read.begin(), read.end(), '\f');
    EXPECT_GE(pages, 2);
    size_t at = 0;
    for (int i = 1; i <= 150; ++i) {
        // The newline belongs to the search text: without it "history row 1" would also be found
        // in "history row 10".
        const std::string row = "history row " + std::to_string(i) + "\n";
        const size_t found = read.find(row, at);
        ASSERT_NE(found, std::string::npos) << "row " << i;
        // The next search starts at this hit, so the rows must come in their order as well as be
        // present.
        at = found;
    }
    EXPECT_NE(read.find("Iteration History - "), std::string::npos);
    // Page images for viewing only. The status is ignored, so a missing pdftoppm does not fail the
    // test; cutting four characters takes ".pdf" off the name used as prefix.
    std::system(("pdftoppm -r 30 -png '" + pdf + "' '" + pdf.substr(0, pdf.size() - 4) + "' >/dev/null 2>&1").c_str());
}

}  // namespace
}  // namespace pellucor::results
