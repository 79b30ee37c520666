// Lumarest's document window: the suggested names, the Save question and
// dialog, the RTF it writes (read back by an independent RTF reader, unrtf,
// with its text and its picture), New's question before unsaved work is
// thrown away, a failed save that keeps the old file, an object class that
// cannot be made, Show/Hide, Help and printing through the printer seam.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>
#include <QImage>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "FileSizeLimit.h"
#include "apps/LumarestCommands.h"
#include "apps/LumarestProfile.h"
#include "mainwindow/MainWindowFixture.h"
#include "circuitapp/DocumentName.h"
#include "circuitapp/InstructionWindows.h"
#include "circuitapp/TWordForm1.h"
#include "core/ProgramState.h"
#include "mainwindow/AppEnvironment.h"
#include "platform/Clipboard.h"
#include "platform/gfx/PictureFile.h"
#include "platform/gfx/PrintServices.h"
#include "platform/qt/DocumentHost.h"
#include "platform/qt/RtfWriter.h"
#include "platform/testing/GfxDoubles.h"
#include "platform/testing/Doubles.h"

using namespace pellucor;
using namespace pellucor::circuitapp;
using platform::MsgButtons;
using platform::MsgResult;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell command and returns what it printed.
std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// A picture whose left half is red and right half blue, so a reader that
// turned it over or lost a half is caught.
QImage TwoColourPicture() {
    QImage image(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

class WordFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        platform::InstallClipboard(&clipboard);
        folder = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "word_form" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder / "doc");
        State().Folders.DocFolder = (folder / "doc").string() + "/";
        owner = std::make_unique<QWidget>();
        help = new TInstWordForm(owner.get());
        help->setObjectName("InstWordForm");
    }
    void TearDown() override {
        form.reset();
        owner.reset();
        platform::InstallClipboard(nullptr);
        platform::qt::InstallDocumentHostFactory({});
        platform::ResetPrintServices();
    }

    TWordForm1& Make() {
        form = std::make_unique<TWordForm1>(owner.get());
        return *form;
    }

    // A fit of sample1.txt with R(CR), Bode plot shown.
    static void FitShown() {
        State().Files.DataFileName = "/data/sample1.txt";
        State().Circuit.Code = "R(CR)";
        State().Run.ResultsComputed = true;
        State().Run.SimulateMode = false;
        State().Run.PlotKind = 2;
    }

    QTextDocument& Doc() { return form->Object()->Document(); }
    std::string Suggested() const { return State().Folders.DocFolder + "sample1, R(CR)B.doc"; }

    platform::testing::ScopedServices services;
    platform::MemoryClipboard clipboard;
    fs::path folder;
    std::unique_ptr<QWidget> owner;
    QWidget* help = nullptr;
    std::unique_ptr<TWordForm1> form;
};

}  // namespace

TEST(DocumentName, SuggestedNamesFollowTheResultsAndThePlotShown) {
    struct Case {
        const char* name;
        bool results, simulate;
        int kind;
        const char* expected;
    } cases[] = {
        {"fit, Bode", true, false, 2, "D/sample1, R(CR)B.doc"},
        {"fit, Nyquist", true, false, 1, "D/sample1, R(CR)N.doc"},
        {"fit, admittance", true, false, 3, "D/sample1, R(CR)A.doc"},
        {"fit, errors", true, false, 4, "D/sample1, R(CR)E.doc"},
        {"fit, capacitance", true, false, 5, "D/sample1, R(CR)C.doc"},
        {"fit, real/imaginary", true, false, 6, "D/sample1, R(CR)R.doc"},
        {"fit, kind 7", true, false, 7, "D/sample1, R(CR)N.doc"},
        {"fit, kind 8", true, false, 8, "D/sample1, R(CR)N.doc"},
        {"fit, kind 9", true, false, 9, "D/sample1, R(CR)N.doc"},
        {"simulation, Nyquist", true, true, 1, "D/R(CR)N.doc"},
        {"simulation, Bode", true, true, 2, "D/R(CR)B.doc"},
        {"data only, admittance", false, false, 3, "D/sample1, A.doc"},
        {"data only in simulate mode", false, true, 6, "D/sample1, R.doc"},
    };
    for (const Case& c : cases) {
        ResetProgramState();
        State().Files.DataFileName = "/data/sample1.txt";
        State().Circuit.Code = "R(CR)";
        State().Run.ResultsComputed = c.results;
        State().Run.SimulateMode = c.simulate;
        State().Run.PlotKind = c.kind;
        EXPECT_EQ(DocumentFileName("D/"), c.expected) << c.name;
    }
}

TEST_F(WordFormTest, SaveWithTheSuggestedNameWritesRtfThatAnIndependentReaderReads) {
    TWordForm1& w = Make();
    FitShown();
    // A pasted picture (as the chart's copy commands offer it) and pasted text.
    const QImage picture = TwoColourPicture();
    ASSERT_TRUE(clipboard.SetFormats({{platform::kMimePng, platform::EncodePng(picture)}}));
    w.Object()->Paste();
    ASSERT_TRUE(clipboard.SetText("Chsq 1.2e-3 {R(CR)} \\ fit of caf\xC3\xA9 data"));
    w.Object()->Paste();
    EXPECT_TRUE(w.Object()->Modified());

    services.messages.Answer(MsgResult::Yes);
    w.SaveBitBtnClick();
    ASSERT_EQ(services.messages.transcript().size(), 2u);
    EXPECT_EQ(services.messages.transcript()[0].text, "Save with this filename?");
    EXPECT_EQ(services.messages.transcript()[0].caption, Suggested());
    EXPECT_EQ(services.messages.transcript()[0].buttons, MsgButtons::YesNo);
    // Said once: the file is RTF.
    EXPECT_NE(services.messages.transcript()[1].text.find("Rich Text Format (RTF)"), std::string::npos);
    EXPECT_TRUE(services.fileDialogs.requests.empty());
    EXPECT_FALSE(w.Object()->Modified());

    const fs::path saved = Suggested();
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(ReadFile(saved).rfind("{\\rtf1", 0), 0u);

    // unrtf, a reader of its own, gives the text back and extracts the picture.
    const fs::path out = folder / "unrtf";
    fs::create_directories(out);
    const std::string text = RunCommand("cd '" + out.string() + "' && unrtf --text '" + saved.string() + "' 2>/dev/null");
    EXPECT_NE(text.find("Chsq 1.2e-3 {R(CR)} \\ fit of caf"), std::string::npos) << text;
    const std::string html = RunCommand("cd '" + out.string() + "' && unrtf --html '" + saved.string() + "' 2>/dev/null");
    EXPECT_NE(html.find("caf&eacute; data"), std::string::npos) << html;
    const QImage back(QString::fromStdString((out / "pict001.png").string()));
    ASSERT_FALSE(back.isNull()) << "no picture extracted";
    ASSERT_EQ(back.size(), picture.size());
    for (int x : {0, 19, 20, 39}) EXPECT_EQ(back.pixel(x, 10), picture.pixel(x, 10)) << x;

    // A second save says nothing more about the format.
    services.messages.clear();
    services.messages.Answer(MsgResult::Yes);
    w.SaveBitBtnClick();
    EXPECT_EQ(services.messages.transcript().size(), 1u);
}

TEST_F(WordFormTest, NoOpensTheSaveDialogAndOnlyASaveThroughItMovesTheDocumentFolder) {
    TWordForm1& w = Make();
    FitShown();
    const std::string before = State().Folders.DocFolder;

    // No, then Cancel: nothing saved, the folder as it was.
    services.messages.Answer(MsgResult::No);
    services.fileDialogs.AnswerSave(std::nullopt);
    w.SaveBitBtnClick();
    ASSERT_EQ(services.fileDialogs.requests.size(), 1u);
    EXPECT_EQ(services.fileDialogs.requests[0].fileName, Suggested());
    EXPECT_EQ(services.fileDialogs.requests[0].initialDir, before);
    EXPECT_EQ(services.fileDialogs.requests[0].filter, "MSWord files (*.doc);;All files (*.*)");
    EXPECT_EQ(State().Folders.DocFolder, before);
    EXPECT_TRUE(fs::is_empty(folder / "doc"));

    // No, then a file elsewhere: saved there, and that folder is the new one.
    fs::create_directories(folder / "reports");
    const fs::path chosen = folder / "reports" / "my report.doc";
    services.messages.Answer(MsgResult::No);
    services.fileDialogs.AnswerSave(chosen.string());
    w.SaveBitBtnClick();
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_EQ(State().Folders.DocFolder, (folder / "reports").string() + "/");
    EXPECT_EQ(w.SaveDialog1.initialDir, (folder / "reports").string() + "/");
}

TEST_F(WordFormTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    TWordForm1& w = Make();
    FitShown();
    const fs::path saved = Suggested();
    { std::ofstream(saved) << "the earlier report"; }
    // A document larger than the disk takes.
    Doc().setPlainText(QString(20000, 'x'));
    services.messages.Answer(MsgResult::Yes);
    {
        testing_support::FileSizeLimit full(4096);
        w.SaveBitBtnClick();
    }
    ASSERT_EQ(services.messages.transcript().size(), 2u);
    EXPECT_EQ(services.messages.transcript()[1].text.rfind("Cannot create file \"" + saved.string() + "\".", 0), 0u)
        << services.messages.transcript()[1].text;
    EXPECT_EQ(ReadFile(saved), "the earlier report");
    EXPECT_TRUE(w.Object()->Modified());
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder / "doc")) ++files;
    EXPECT_EQ(files, 1u);  // no temporary file left beside it
}

TEST_F(WordFormTest, NewAsksBeforeThrowingAwayUnsavedWork) {
    TWordForm1& w = Make();
    // Nothing typed yet: no question, and the new object shows its tool bar.
    w.WordBitBtnClick();
    EXPECT_TRUE(services.messages.transcript().empty());
    EXPECT_TRUE(w.Object()->ToolBarShown());

    Doc().setPlainText("results of today");
    services.messages.Answer(MsgResult::No);
    w.WordBitBtnClick();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(Doc().toPlainText(), "results of today");

    services.messages.Answer(MsgResult::Yes);
    w.WordBitBtnClick();
    EXPECT_EQ(Doc().toPlainText(), "");
    EXPECT_FALSE(w.Object()->Modified());
}

TEST_F(WordFormTest, AClassThatCannotBeMadeLeavesTheContainerEmpty) {
    platform::qt::InstallDocumentHostFactory(
        [](const std::string&, QWidget*) -> std::unique_ptr<platform::qt::DocumentHost> {
            throw std::runtime_error("Class not registered");
        });
    TWordForm1& w = Make();
    EXPECT_EQ(w.Object(), nullptr);
    struct Case {
        const char* name;
        void (TWordForm1::*click)();
        const char* message;
    } cases[] = {
        {"Save", &TWordForm1::SaveBitBtnClick, "Operation not allowed on an empty OLE container"},
        {"Show/Hide", &TWordForm1::ShowBitBtnClick, "Operation not allowed on an empty OLE container"},
        {"Help", &TWordForm1::HelpBitBtnClick, "Operation not allowed on an empty OLE container"},
        {"New", &TWordForm1::WordBitBtnClick, "Class not registered"},
    };
    for (const Case& c : cases) {
        services.messages.clear();
        (w.*c.click)();
        ASSERT_EQ(services.messages.transcript().size(), 1u) << c.name;
        EXPECT_EQ(services.messages.transcript()[0].text, c.message) << c.name;
        EXPECT_EQ(w.Object(), nullptr) << c.name;
    }
    EXPECT_TRUE(services.fileDialogs.requests.empty());
    EXPECT_FALSE(help->isVisible());
}

TEST_F(WordFormTest, ShowHideTogglesTheToolBarAndHelpShowsTheInstructions) {
    TWordForm1& w = Make();
    w.show();
    auto* bar = w.findChild<QToolBar*>("DocumentToolBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    w.ShowBitBtnClick();
    EXPECT_TRUE(bar->isVisible());
    w.ShowBitBtnClick();
    EXPECT_FALSE(bar->isVisible());
    // Help applies the show verb too, then shows the instructions without waiting.
    w.HelpBitBtnClick();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(help->isVisible());
    w.FinishBtnClick();
    EXPECT_FALSE(w.isVisible());
    EXPECT_NE(w.Object(), nullptr);  // the document survives the hiding
}

TEST_F(WordFormTest, PrintGoesThroughThePrinterSeamPageByPage) {
    TWordForm1& w = Make();
    platform::testing::RecordingPrinter printer;  // A4 at 600 pixels an inch
    platform::testing::ScriptedPrintDialog dialog;
    platform::InstallPrintServices({&printer, &dialog});
    auto* print = w.findChild<QAction*>("PrintAction");
    ASSERT_NE(print, nullptr);

    // The print dialog cancelled: no job at all.
    dialog.Answer(false);
    print->trigger();
    EXPECT_TRUE(printer.log.empty());

    struct Case {
        const char* name;
        int lines;
        int minPages, maxPages;
    } cases[] = {{"one line", 1, 1, 1}, {"four hundred lines", 400, 4, 12}};
    for (const Case& c : cases) {
        printer.log.clear();
        printer.device.calls.clear();
        QString text;
        for (int i = 1; i <= c.lines; ++i) text += QString("line %1\n").arg(i);
        Doc().setPlainText(text);
        dialog.Answer(true);
        print->trigger();
        const auto pictures = printer.device.CallsStartingWith("StretchBlt");
        const int pages = static_cast<int>(pictures.size());
        EXPECT_GE(pages, c.minPages) << c.name;
        EXPECT_LE(pages, c.maxPages) << c.name;
        std::vector<std::string> expected = {"Title Microsoft Word document", "BeginDoc"};
        for (int p = 1; p < pages; ++p) expected.push_back("NewPage");
        expected.push_back("EndDoc");
        EXPECT_EQ(printer.log, expected) << c.name;
        // Every page inside an inch of margin: 600 pixels each side.
        for (const std::string& call : pictures)
            EXPECT_EQ(call.rfind("StretchBlt 600 600 4361 6416", 0), 0u) << c.name << ": " << call;
    }
    EXPECT_TRUE(services.messages.transcript().empty());
}

namespace {

// A chart as a large screen copies it: 1600 by 400, red left half, blue right.
QImage WideChart() {
    QImage image(1600, 400, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, x < 800 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

struct Colours {
    int red = 0, blue = 0, left = 1 << 30, right = -1;  // columns
};
// The columns of a printed page that show red or blue.
Colours ColumnsOf(const QImage& page) {
    Colours c;
    const int y = [&] {
        for (int y = 0; y < page.height(); ++y)
            if (page.pixel(page.width() / 4, y) != qRgb(255, 255, 255)) return y + 2;
        return 0;
    }();
    for (int x = 0; x < page.width(); ++x) {
        const QRgb p = page.pixel(x, y);
        const bool red = qRed(p) > 200 && qBlue(p) < 60, blue = qBlue(p) > 200 && qRed(p) < 60;
        c.red += red;
        c.blue += blue;
        if (red || blue) c.left = std::min(c.left, x), c.right = std::max(c.right, x);
    }
    return c;
}

}  // namespace

// A pasted chart wider than the page is printed whole, shrunk to the text
// width, and the RTF gives it that width too; Ctrl+V pastes it as the tool
// bar's Paste does.
TEST_F(WordFormTest, AWideChartIsPrintedWholeAndPastedByCtrlV) {
    TWordForm1& w = Make();
    platform::testing::RecordingPrinter printer;
    platform::testing::ScriptedPrintDialog dialog;
    platform::InstallPrintServices({&printer, &dialog});
    printer.device.keepPictures = true;
    ASSERT_TRUE(clipboard.SetFormats({{platform::kMimePng, platform::EncodePng(WideChart())}}));
    auto* edit = w.findChild<QTextEdit*>("DocumentEdit");
    ASSERT_NE(edit, nullptr);
    QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "v");
    QApplication::sendEvent(edit, &ctrlV);
    int pictures = 0;
    for (QTextBlock b = Doc().begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) pictures += it.fragment().charFormat().isImageFormat();
    ASSERT_EQ(pictures, 1);

    dialog.Answer(true);
    w.PrintDocument();
    ASSERT_EQ(printer.device.pictures.size(), 1u);
    const QImage& page = printer.device.pictures[0];
    const Colours c = ColumnsOf(page);
    // Both halves, equally wide, inside the page's picture.
    ASSERT_GT(c.red, 0);
    ASSERT_GT(c.blue, 0);
    EXPECT_NEAR(static_cast<double>(c.blue) / c.red, 1.0, 0.02);
    EXPECT_LT(c.right, page.width());
    EXPECT_NEAR(c.right - c.left + 1, c.red + c.blue, 3);

    // The RTF: six inches wide at most, the chart's proportions kept.
    const std::string rtf = w.Object()->FileBytes();
    const auto number = [&](const std::string& key) {
        const size_t at = rtf.find(key);
        return at == std::string::npos ? -1L : std::stol(rtf.substr(at + key.size()));
    };
    const long wide = number("\\picwgoal"), high = number("\\pichgoal");
    ASSERT_GT(wide, 0);
    EXPECT_LE(wide, 6 * 1440);
    EXPECT_NEAR(static_cast<double>(wide) / high, 4.0, 0.01);
}

// A picture laid out wider than the page by any route (an older document)
// is shrunk when printed, never cut off.
TEST_F(WordFormTest, APictureLaidOutWiderThanThePageIsShrunkWhenPrinted) {
    TWordForm1& w = Make();
    platform::testing::RecordingPrinter printer;
    platform::testing::ScriptedPrintDialog dialog;
    platform::InstallPrintServices({&printer, &dialog});
    printer.device.keepPictures = true;
    Doc().addResource(QTextDocument::ImageResource, QUrl("wide:1"), WideChart());
    QTextImageFormat f;
    f.setName("wide:1");
    f.setWidth(1600);
    f.setHeight(400);
    QTextCursor(&Doc()).insertImage(f);
    dialog.Answer(true);
    w.PrintDocument();
    ASSERT_EQ(printer.device.pictures.size(), 1u);
    const Colours c = ColumnsOf(printer.device.pictures[0]);
    ASSERT_GT(c.red, 0);
    EXPECT_NEAR(static_cast<double>(c.blue) / c.red, 1.0, 0.02);
}

TEST_F(WordFormTest, AFailedPrintJobIsReportedAndAborted) {
    TWordForm1& w = Make();
    platform::testing::RecordingPrinter printer;
    platform::testing::ScriptedPrintDialog dialog;
    platform::InstallPrintServices({&printer, &dialog});
    printer.failBegin = true;
    dialog.Answer(true);
    w.PrintDocument();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_FALSE(printer.GetPrinting());
}

TEST(RtfWriter, EscapesWhatRtfReservesAndWritesUnicodeAsEscapes) {
    struct Case {
        const char* name;
        QString text;
        const char* rtf;
    } cases[] = {
        {"plain", "R(CR) 1.5e-3", "R(CR) 1.5e-3"},
        {"braces and backslash", "{a}\\b", "\\{a\\}\\\\b"},
        {"tab", "a\tb", "a\\tab b"},
        {"line break", QString("a") + QChar(0x2028) + "b", "a\\line b"},
        {"latin", QString::fromUtf8("\xC3\xA9"), "\\u233?"},
        {"omega", QString::fromUtf8("\xCE\xA9"), "\\u937?"},
        {"above 32767", QString(QChar(0xFB01)), "\\u-1279?"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::qt::RtfEscaped(c.text), c.rtf) << c.name;
}

// A font whose family holds a ";" is written under a name an independent
// reader (unrtf) reads back whole, with its ";" as a blank: no escape of a
// ";" survives a reader (unrtf drops \'3b, others end the name there). The
// font entries after it and the text in each font stay as they were.
TEST(RtfWriter, AFontNameWithASemicolonIsReadBackWhole) {
    QTextDocument doc;
    QTextCursor c(&doc);
    struct Run {
        QString family;
        const char* text;
        const char* readBack;
    } runs[] = {
        {"Lab;Mono", "R(CR) fitted", "Lab Mono"},
        {"Courier", "chi-squared", "Courier"},
        {"A; B;C", "second run", "A B C"},
        {"Noto Serif", "last run", "Noto Serif"},
    };
    for (const Run& r : runs) {
        QTextCharFormat f;
        f.setFontFamilies({r.family});
        c.insertText(r.text, f);
        c.insertBlock();
    }
    const fs::path folder = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "rtf_font_names";
    fs::create_directories(folder);
    const fs::path file = folder / "fonts.rtf";
    std::ofstream(file, std::ios::binary) << platform::qt::DocumentToRtf(doc);
    const std::string html = RunCommand("unrtf --html '" + file.string() + "' 2>/dev/null");
    for (const Run& r : runs) {
        // The run's text inside the font it was written in.
        const size_t face = html.find(std::string("<font face=\"") + r.readBack + "\">");
        ASSERT_NE(face, std::string::npos) << r.readBack << "\n" << html;
        const std::string inside = html.substr(face, html.find("</font>", face) - face);
        EXPECT_NE(inside.find(r.text), std::string::npos) << inside;
    }
}

namespace {

class WordFormInLumarestTest : public testing_support::MainWindowTest {
protected:
    apps::LumarestProfile lumarest;
};

}  // namespace

// As a person uses it: open data, copy the plot, open the document window
// from the main window, paste the plot and type a line under it.
TEST_F(WordFormInLumarestTest, APastedChartAndTextForAReviewer) {
    platform::MemoryClipboard clipboard;
    platform::InstallClipboard(&clipboard);
    mainwindow::TMainForm& f = Start(lumarest);
    services.fileDialogs.AnswerOpen(std::string(PELLUCOR_SOURCE_DIR "/apps/files/data/rcrqr_zview.txt"));
    f.Open1Click();
    ASSERT_GT(State().Spectrum.PointCount, 0);
    Chart().resize(520, 380);
    Chart().CopyToClipboardBitmap();
    ASSERT_FALSE(clipboard.Data(platform::kMimePng).empty());

    apps::LumarestCommands::Of(f)->InterfaceswithMSWord1Click();
    auto* w = dynamic_cast<TWordForm1*>(f.FindWindow("WordForm1"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    w->ShowBitBtnClick();  // the tool bar, to paste
    w->findChild<QAction*>("PasteAction")->trigger();
    ASSERT_TRUE(clipboard.SetText("\nR(CR)(QR) fitted to rcrqr_zview.txt"));
    w->findChild<QAction*>("PasteAction")->trigger();
    const QImage shot = w->grab().toImage();
    shot.save(PELLUCOR_TEST_OUTPUT_DIR "/WordForm1.png");
    // The picture is in the document: its resource is the plot that was copied.
    int pictures = 0;
    for (QTextBlock b = w->Object()->Document().begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) pictures += it.fragment().charFormat().isImageFormat();
    EXPECT_EQ(pictures, 1);
    EXPECT_NE(w->Object()->Document().toPlainText().indexOf("fitted to rcrqr_zview.txt"), -1);
    f.hide();
    w->hide();
    platform::InstallClipboard(nullptr);
}
