// The header-lines window: memos emptied when it opens (not when it gets the
// focus back), "View" loading a file of its own without renaming the
// program's results file, "Append" at the caret through the clipboard, and
// "Save As" writing the header lines with CR LF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "OffscreenAppEnvironment.h"
#include "core/DataReader.h"
#include "core/ProgramState.h"
#include "dialogs/input/THeaderForm.h"
#include "platform/Clipboard.h"
#include "platform/testing/Doubles.h"

using namespace pellucor;
using namespace pellucor::dialogs;
namespace fs = std::filesystem;

namespace {

::testing::Environment* const kEnv = testing_support::AddOffscreenAppEnvironment<QApplication>();

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HeaderFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        // A folder per test: CTest runs the tests of this fixture side by side.
        dir = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "header_form" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        platform::InstallClipboard(&clip);
    }
    void TearDown() override { platform::InstallClipboard(nullptr); }
    platform::testing::ScopedServices services;
    platform::MemoryClipboard clip;
    fs::path dir;
};

}  // namespace

TEST_F(HeaderFormTest, MemosEmptyWhenOpenedAndKeptWhenTheFocusComesBack) {
    THeaderForm f;
    EXPECT_EQ(f.windowTitle(), "Append header lines to data and save");
    f.show();
    f.Memo1->setPlainText("Material: Fe");
    f.Memo2->setPlainText("1 2 3");
    // Back from another window: nothing typed is lost.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activate);
    EXPECT_EQ(f.Memo1->toPlainText(), "Material: Fe");
    EXPECT_EQ(f.Memo2->toPlainText(), "1 2 3");
    // Opened again: both empty.
    f.hide();
    f.show();
    EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(f.Memo2->toPlainText().isEmpty());
    // For a reviewer: each label beside its line.
    f.Memo1->setPlainText("Fe-Cr alloy\nrotating disc\n0.5 M H2SO4\n2 h\n0.785 cm2\n-0.45 V, 10 mV\nfirst run");
    f.grab().save(QString(PELLUCOR_TEST_OUTPUT_DIR) + "/HeaderForm.png");
    f.hide();
}

TEST_F(HeaderFormTest, ViewKeepsItsOwnPathAndAppendInsertsAtTheCaret) {
    State().Files.ResultsFileName = "results.par";
    const fs::path data = dir / "cell.txt";
    std::ofstream(data) << "1000 10 -5\n100 12 -8\n";
    THeaderForm f;
    f.FormActivate();
    // Cancelled: nothing changes.
    services.fileDialogs.AnswerOpen(std::nullopt);
    f.ViewBtnClick();
    EXPECT_TRUE(f.Memo2->toPlainText().isEmpty());
    services.fileDialogs.AnswerOpen(data.string());
    f.ViewBtnClick();
    EXPECT_EQ(f.Memo2->toPlainText(), "1000 10 -5\n100 12 -8\n");
    EXPECT_EQ(f.ViewedFileName, data.string());
    EXPECT_EQ(State().Files.ResultsFileName, "results.par");

    f.Memo1->setPlainText("Material: Fe\nNotes:");
    QTextCursor c = f.Memo1->textCursor();
    c.movePosition(QTextCursor::End);
    f.Memo1->setTextCursor(c);
    f.Memo1->insertPlainText("\n");
    clip.text = "before";
    f.AppendBtnClick();
    EXPECT_EQ(clip.text, "1000 10 -5\n100 12 -8\n");
    EXPECT_EQ(f.Memo1->toPlainText(), "Material: Fe\nNotes:\n1000 10 -5\n100 12 -8\n");

    // A file that cannot be read: said, the memo empty, the path kept.
    services.messages.Answer(platform::MsgResult::Ok);
    services.fileDialogs.AnswerOpen((dir / "missing.txt").string());
    f.ViewBtnClick();
    EXPECT_TRUE(f.Memo2->toPlainText().isEmpty());
    EXPECT_EQ(f.ViewedFileName, data.string());
    EXPECT_EQ(services.messages.transcript().size(), 1u);
}

TEST_F(HeaderFormTest, SaveAsWritesTheHeaderLinesWithCrLf) {
    THeaderForm f;
    f.FormActivate();
    struct Case {
        const char* name;
        const char* memo;
        const char* file;  // nullptr: cancelled
        const char* written;
    } cases[] = {
        {"two lines", "Material: Fe\n1000 10 -5", "a.txt", "Material: Fe\r\n1000 10 -5\r\n"},
        {"empty memo", "", "b.txt", ""},
        {"cancelled", "x", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        f.Memo1->setPlainText(c.memo);
        services.fileDialogs.AnswerSave(c.file ? std::optional<std::string>((dir / c.file).string()) : std::nullopt);
        f.SaveBtnClick();
        if (c.file) {
            ASSERT_TRUE(fs::is_regular_file(dir / c.file)) << c.name;
            EXPECT_EQ(Read(dir / c.file), c.written) << c.name;
        }
        EXPECT_EQ(f.Memo1->toPlainText(), c.memo) << c.name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    // Clear empties the header lines only.
    f.Memo1->setPlainText("a");
    f.Memo2->setPlainText("b");
    f.ClearClick();
    EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(f.Memo2->toPlainText(), "b");
}

// The last header line without a line end: the data still begin a line of
// their own, so the saved file reads with every point. Inserted in the middle
// of a line, the data take lines of their own and the rest of the line
// follows them.
TEST_F(HeaderFormTest, AppendedDataBeginALineOfTheirOwn) {
    std::string data;
    for (int i = 1; i <= 50; ++i) data += std::to_string(100000 / i) + ".0 20.1 -0.0654\n";
    THeaderForm f;
    f.FormActivate();
    f.Memo2->setPlainText(QString::fromStdString(data));
    f.Memo1->setPlainText("Material: Fe\nNotes: Pt");
    QTextCursor c = f.Memo1->textCursor();
    c.movePosition(QTextCursor::End);
    f.Memo1->setTextCursor(c);
    f.AppendBtnClick();
    EXPECT_EQ(f.Memo1->toPlainText().toStdString(), "Material: Fe\nNotes: Pt\n" + data);

    services.fileDialogs.AnswerSave((dir / "with_header.txt").string());
    f.SaveBtnClick();
    ASSERT_TRUE(ReadImpedanceData((dir / "with_header.txt").string()));
    EXPECT_EQ(State().Spectrum.PointCount, 50);
    EXPECT_TRUE(services.messages.transcript().empty());

    f.Memo2->setPlainText("1 2 3");
    f.Memo1->setPlainText("Material: Fe");
    c = f.Memo1->textCursor();
    c.setPosition(9);
    f.Memo1->setTextCursor(c);
    f.AppendBtnClick();
    EXPECT_EQ(f.Memo1->toPlainText(), "Material:\n1 2 3\n Fe");
}
