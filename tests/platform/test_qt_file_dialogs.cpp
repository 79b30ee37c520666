// The desktop's save dialog: picking a file that exists asks whether to
// replace it, unless the request says nothing will be written to it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "ModalPerson.h"
#include "OffscreenAppEnvironment.h"
#include "platform/qt/QtServices.h"

namespace pellucor::platform::qt {
namespace {

namespace fs = std::filesystem;

const ::testing::Environment* const kApp = testing_support::AddOffscreenAppEnvironment<QApplication>();

struct Answered {
    bool askedToReplace = false;
    std::optional<std::string> chosen;
};

// Plays the person: picks path in the save dialog and, if asked whether to
// replace it, says no and cancels the dialog.
Answered PickExisting(const FileDialogRequest& req, const std::string& path) {
    Answered a;
    bool picked = false;
    testing_support::ModalPerson person([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            a.askedToReplace = true;
            box->button(QMessageBox::No)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (!picked) {
                picked = true;
                // Typed into the name box, as a person would; the dialog
                // opened in the file's folder.
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                name->setText(QFileInfo(QString::fromStdString(path)).fileName());
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            } else if (a.askedToReplace) {
                dialog->reject();
            }
        }
    });
    QtFileDialogs dialogs;
    a.chosen = dialogs.SaveFile(req);
    return a;
}

TEST(QtFileDialogs, ReplacingAnExistingFileIsAskedOnlyWhenItWillBeWritten) {
    const fs::path folder = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "qt_file_dialogs";
    fs::create_directories(folder);
    const std::string existing = (folder / "viewer").string();
    std::ofstream(existing) << "#!/bin/sh\n";

    struct Case {
        bool confirmOverwrite;
        bool asked;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.confirmOverwrite ? "file to be written" : "file only picked");
        FileDialogRequest req;
        req.title = "Select Image Viewer";
        req.initialDir = folder.string();
        req.confirmOverwrite = c.confirmOverwrite;
        const Answered a = PickExisting(req, existing);
        EXPECT_EQ(a.askedToReplace, c.asked);
        if (c.asked) {
            EXPECT_FALSE(a.chosen.has_value());
        } else {
            ASSERT_TRUE(a.chosen.has_value());
            EXPECT_EQ(fs::canonical(*a.chosen), fs::canonical(existing));
        }
    }
}

// A picture save: the dialog opens with the filter asked for, and a name
// typed without an extension gets the extension of the filter the person
// then chose (not the default one), and that filter is answered.
TEST(QtFileDialogs, ANameWithoutExtensionGetsTheChosenFiltersExtension) {
    const fs::path folder = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "qt_file_dialogs" / "filters";
    fs::remove_all(folder);
    fs::create_directories(folder);
    FileDialogRequest req;
    req.title = "Save plot";
    req.initialDir = folder.string();
    req.filter = "Enhanced Metafiles (*.emf);;Metafiles (*.wmf);;Bitmaps (*.bmp);;JPEG Image File (*.jpg);;"
                 "All (*.jpg *.jpeg *.bmp *.emf *.wmf)";
    req.defaultSuffix = "emf";
    req.filterIndex = 2;
    QString openedWith;
    testing_support::ModalPerson person([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || !openedWith.isEmpty()) return;
        openedWith = dialog->selectedNameFilter();
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(types, nullptr);
        ASSERT_NE(name, nullptr);
        // The person picks the JPEG filter (a pick in the box sends both
        // signals), then types a bare name.
        types->setCurrentIndex(3);
        emit types->activated(3);
        emit types->textActivated(types->itemText(3));
        name->setText("plot");
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    QtFileDialogs dialogs;
    const std::optional<SaveChoice> chosen = dialogs.SaveFileWithFilter(req);
    EXPECT_EQ(openedWith, "Metafiles (*.wmf)");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(fs::path(chosen->path).filename(), "plot.jpg");
    EXPECT_EQ(chosen->filterIndex, 4);
}

}  // namespace
}  // namespace pellucor::platform::qt
