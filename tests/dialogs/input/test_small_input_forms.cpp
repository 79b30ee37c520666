// Return in the small input windows presses their default button, as a
// person who types a value and presses Return expects: OK in the sample
// area, chart titles and sample IDs (the value taken, the window closed),
// "Create" in the new-folder window (the folder made, the window kept open
// for more). Screenshots of the four are saved for a reviewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>

#include "OffscreenAppEnvironment.h"
#include "core/ProgramState.h"
#include "dialogs/input/SmallInputForms.h"
#include "platform/testing/Doubles.h"

using namespace pellucor;
using namespace pellucor::dialogs;
namespace fs = std::filesystem;

namespace {

::testing::Environment* const kEnv = testing_support::AddOffscreenAppEnvironment<QApplication>();

}  // namespace

TEST(SmallInputForms, ReturnPressesTheDefaultButton) {
    platform::testing::ScopedServices services;
    const fs::path dir = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "small_input_forms";
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        const char* name;
        std::function<QDialog*()> make;
        std::function<QLineEdit*(QDialog&)> typeInto;  // the edit typed into, its text set
        bool closes;                                    // OK: accepted and closed
        std::function<bool()> taken;                    // what the default button did
    } cases[] = {
        {"SAreaForm", [] { return new TSAreaForm; },
         [](QDialog& d) {
             auto* e = dynamic_cast<TSAreaForm&>(d).Edit1;
             e->setText("2.5");
             return e;
         },
         true, [] { return State().Fit.SampleArea == 2.5; }},
        {"TitleForm", [] { return new TTitleForm; },
         [](QDialog& d) {
             auto* e = dynamic_cast<TTitleForm&>(d).Edit2;
             e->setText("Cell 3 at 40 C");
             return e;
         },
         true, [] { return State().Model.CustomTitles && State().Model.ChartTitle2 == "Cell 3 at 40 C"; }},
        {"SampleIDForm", [] { return new TSampleIDForm; },
         [](QDialog& d) {
             auto* e = dynamic_cast<TSampleIDForm&>(d).Edits[3];
             e->setText("Fe 2");
             return e;
         },
         true, [] { return State().Folders.SampleId[3] == "Fe 2"; }},
        {"FolderForm", [] { return new TFolderForm; },
         [&dir](QDialog& d) {
             auto& f = dynamic_cast<TFolderForm&>(d);
             f.SelectFolder(dir.string());
             f.Edit1->setText("run1");
             return f.Edit1;
         },
         false, [&dir] { return fs::is_directory(dir / "run1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramState();
        services.messages.clear();
        std::unique_ptr<QDialog> d(c.make());
        d->show();
        QApplication::processEvents();
        QLineEdit* edit = c.typeInto(*d);
        edit->setFocus();
        d->grab().save(QString::fromStdString((dir / (std::string(c.name) + ".png")).string()));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(c.taken());
        EXPECT_EQ(d->isVisible(), !c.closes);
        if (c.closes) {
            EXPECT_EQ(d->result(), QDialog::Accepted);
        }
    }
    // The folder window said what it did, with the path as every window shows it.
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].text, "Created this folder.");
    EXPECT_EQ(services.messages.transcript()[0].caption, (dir / "run1").string());
}
