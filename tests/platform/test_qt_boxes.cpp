// The desktop's message boxes: a box opens above the window that raised it,
// also when that window stays on top of the others (the quick simulator),
// and it is as wide as its caption needs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "OffscreenAppEnvironment.h"
#include "platform/qt/Captions.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/QtServices.h"

namespace pellucor::platform::qt {
namespace {

const ::testing::Environment* const kApp = testing_support::AddOffscreenAppEnvironment<QApplication>();

// Shows a box through the real message service and hands it, while it is
// open, to `look`; then answers it with its first button.
void WhileOpen(const std::string& text, const std::string& caption, const std::function<void(QMessageBox&)>& look) {
    bool seen = false;
    int ticks = 0;
    QTimer person;
    person.setInterval(10);
    QObject::connect(&person, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++ticks > 300) ADD_FAILURE() << "no box opened";
            return;
        }
        if (!seen) {
            seen = true;
            look(*box);
        }
        box->buttons().first()->click();
    });
    person.start();
    QtMessageBox messages;
    messages.Show(text, caption, MsgButtons::Ok, MsgIcon::None);
    EXPECT_TRUE(seen);
}

TEST(QtBoxes, ABoxOpensAboveTheStayOnTopWindowThatRaisedIt) {
    QWidget main;
    main.resize(400, 300);
    main.show();
    // The quick simulator: a window of its own that stays on top.
    QDialog simulator(&main);
    simulator.setWindowFlag(Qt::WindowStaysOnTopHint);
    simulator.setWindowTitle("Edit simulation parameters");
    simulator.show();
    simulator.activateWindow();
    QApplication::setActiveWindow(&simulator);
    QCoreApplication::processEvents();
    ASSERT_EQ(RaisingWindow(), &simulator);
    WhileOpen("Invalid parameter values.", "Update", [&](QMessageBox& box) {
        EXPECT_EQ(box.parentWidget(), &simulator);
        ASSERT_NE(box.windowHandle(), nullptr);
        EXPECT_EQ(box.windowHandle()->transientParent(), simulator.windowHandle());
        EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    });
    // Without a window that stays on top, a box does not claim the top.
    simulator.hide();
    QApplication::setActiveWindow(&main);
    QCoreApplication::processEvents();
    WhileOpen("Text", "Caption", [&](QMessageBox& box) {
        EXPECT_EQ(box.windowHandle()->transientParent(), main.windowHandle());
        EXPECT_FALSE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    });
}

// Captions that carry the key words of the message are read whole.
TEST(QtBoxes, ABoxIsAsWideAsItsCaptionNeeds) {
    for (const char* caption : {"Cannot import values for a different model.", "Save results with this filename?",
                                "  Invalid data - Needs at least 15 points."}) {
        WhileOpen("R(CR)", caption, [&](QMessageBox& box) {
            EXPECT_GE(box.width(), CaptionWidth(QString::fromUtf8(caption))) << caption;
        });
    }
}

}  // namespace
}  // namespace pellucor::platform::qt
