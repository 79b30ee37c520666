// Where the quick simulator opens, with the real windows on the two screen
// sizes the programs are used on (1280 x 1024 and 1920 x 1080, side by side
// on the offscreen platform): wholly on its screen and clear of the chart it
// draws, wherever the main window stands; and PlaceClearOf on its own for the
// places no room is left beside the main window.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <optional>
#include <string>

#include "dialogs/fit/TProsimForm.h"
#include "mainwindow/MainRoadFixture.h"
#include "platform/qt/WindowPlacement.h"

namespace pellucor::testing_support {
namespace {

// Before the application object is made (in the first test's set-up): the
// offscreen platform with the two screens.
const bool kTwoScreens = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PELLUCOR_TEST_DATA_DIR "/screens/two_screens.json");
    return true;
}();

QRect OnScreen(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

class WindowPlaces : public MainRoadTest {};

TEST_F(WindowPlaces, TheQuickSimulatorOpensBesideTheChartItDraws) {
    ASSERT_TRUE(kTwoScreens);
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    struct Case {
        const char* name;
        int screen;
        QPoint mainAt;  // the main window's frame, relative to the screen
    } cases[] = {
        {"1280x1024, main window at the top left", 0, {0, 0}},
        {"1280x1024, main window in the middle", 0, {308, 265}},
        {"1280x1024, main window at the right", 0, {610, 100}},
        {"1920x1080, main window at the top left", 1, {0, 0}},
        {"1920x1080, main window in the middle", 1, {628, 293}},
        {"1920x1080, main window at the right", 1, {1250, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProgramFolder("window_places");
        TMainForm& f = StartLumarest();
        QScreen* screen = QGuiApplication::screens()[c.screen];
        f.move(screen->geometry().topLeft() + c.mainAt);
        f.show();
        ASSERT_EQ(f.screen(), screen);
        ChooseNoiselessSimulation(f, "R(CR)");
        auto* prosim = dynamic_cast<fitwin::TProsimForm*>(f.FindWindow("ProsimForm"));
        ASSERT_NE(prosim, nullptr);
        ASSERT_TRUE(prosim->isVisible());
        const QRect chart = OnScreen(*Chart().Widget());
        const QRect frame = prosim->frameGeometry();
        EXPECT_TRUE(screen->availableGeometry().contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_FALSE(frame.intersects(chart)) << frame.x() << "," << frame.y() << " over the chart at " << chart.x()
                                             << "," << chart.y() << " " << chart.width() << "x" << chart.height();
        // The screen as the person sees it (the windows without their frames), for a reviewer.
        const std::string shot = std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/window_places_" + screen->name().toStdString() +
                                 "_" + std::to_string(c.mainAt.x()) + ".png";
        QImage picture(screen->geometry().size(), QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        {
            QPainter p(&picture);
            for (QWidget* w : {static_cast<QWidget*>(&f), static_cast<QWidget*>(prosim)})
                p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft(), w->grab());
        }
        picture.save(QString::fromStdString(shot));
        // Update draws the new spectrum where it can be seen: the window stays.
        prosim->Edits[1]->setText("20");
        prosim->RefreshBitBtn->click();
        EXPECT_EQ(prosim->frameGeometry(), frame);
        // Placed by the person clear of the chart, it stays there when shown again.
        const QRect avail = screen->availableGeometry();
        std::optional<QPoint> chosen;
        for (const QPoint& corner : {avail.topLeft(), avail.topRight() - QPoint(frame.width() - 1, 0),
                                     avail.bottomLeft() - QPoint(0, frame.height() - 1),
                                     avail.bottomRight() - QPoint(frame.width() - 1, frame.height() - 1)})
            if (!QRect(corner, frame.size()).intersects(chart)) chosen = corner;
        ASSERT_TRUE(chosen.has_value());
        prosim->move(*chosen);
        prosim->hide();
        f.Simulator1Click();
        EXPECT_EQ(prosim->frameGeometry().topLeft(), *chosen);
        EndCase();
    }
}

// With no room beside the holder the window goes where it covers least of
// what must stay in view, wholly on the screen.
TEST(PlaceClearOf, WherePlacesBesideTheHolderRunOut) {
    const QSize w(240, 290);
    struct Case {
        const char* name;
        QRect keep, holder, screen;
        QPoint expected;
    } cases[] = {
        {"room on the right", {4, 60, 656, 357}, {0, 0, 668, 498}, {0, 0, 1280, 1024}, {668, 60}},
        {"room on the left only", {624, 60, 656, 357}, {620, 0, 668, 498}, {0, 0, 1280, 1024}, {380, 60}},
        {"room below only", {4, 60, 1272, 357}, {0, 0, 1280, 498}, {0, 0, 1280, 1024}, {4, 498}},
        // A holder across the screen with its chart in the upper part: the
        // window lies beside the chart inside the holder, below it.
        {"below the chart inside a wide holder", {4, 60, 1272, 500}, {0, 0, 1280, 1000}, {0, 0, 1280, 1024}, {4, 734}},
        // Chart over the whole screen: the corner covers no more than any place.
        {"chart over the whole screen", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {1040, 0}},
        // A second screen to the right of the first.
        {"on a screen at 1280", {1284, 60, 656, 357}, {1280, 0, 668, 498}, {1280, 0, 1920, 1080}, {1948, 60}},
    };
    for (const Case& c : cases) {
        const QPoint at = platform::qt::PlaceClearOf(c.keep, c.holder, w, c.screen);
        EXPECT_EQ(at, c.expected) << c.name << ": " << at.x() << "," << at.y();
        EXPECT_TRUE(c.screen.contains(QRect(at, w))) << c.name;
    }
    // Larger than the screen: its top left corner stays on the screen.
    EXPECT_EQ(platform::qt::PlaceClearOf({0, 0, 100, 100}, {0, 0, 100, 100}, QSize(2000, 1500), {0, 0, 1280, 1024}),
              QPoint(0, 0));
}

}  // namespace
}  // namespace pellucor::testing_support
