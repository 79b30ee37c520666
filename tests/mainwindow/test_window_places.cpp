// Where the windows beside the main window open, with the real windows on
// the two screen sizes the programs are used on (1280 x 1024 and 1920 x
// 1080, side by side on the offscreen platform, frames drawn): the quick
// simulator and the document window wholly on their screen and clear of the
// chart, wherever the main window stands; every reaction-model window with
// its buttons and its chart in view, none behind a scroll bar; and
// PlaceClearOf on its own for the places no room is left beside the main
// window.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <optional>
#include <string>

#include "dialogs/fit/TProsimForm.h"
#include "kinetics/windows/ModelWindows.h"
#include "kinetics/windows/ReactionModelForm.h"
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

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The part of `w` its window shows: its rectangle in the window, cut by
// every widget it lies in (a scroll area's viewport among them).
QRect ShownPart(const QWidget& w) {
    const QWidget* top = w.window();
    QRect r(w.mapTo(top, QPoint(0, 0)), w.size());
    for (const QWidget* up = w.parentWidget(); up && up != top; up = up->parentWidget())
        r = r.intersected(QRect(up->mapTo(top, QPoint(0, 0)), up->size()));
    return r.intersected(top->rect());
}

// `w` shown whole by its window, or what of it is not.
std::string WholeInView(const QWidget& w) {
    const QRect whole(w.mapTo(w.window(), QPoint(0, 0)), w.size());
    const QRect shown = ShownPart(w);
    if (w.isVisible() && shown == whole) return "";
    return w.objectName().toStdString() + " at " + Text(whole) + (w.isVisible() ? " shows " + Text(shown) : " hidden");
}

// The screen as the person sees it (the windows without their frames), for
// a reviewer: test-output/window_places_<name>.png.
void SaveScreen(const QScreen& screen, std::initializer_list<const QWidget*> windows, const std::string& name) {
    QImage picture(screen.geometry().size(), QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    {
        QPainter p(&picture);
        for (const QWidget* w : windows) {
            const QPoint at = w->mapToGlobal(QPoint(0, 0)) - screen.geometry().topLeft();
            // The frame's place, as a grey band around the window.
            p.fillRect(QRect(w->frameGeometry().topLeft() - screen.geometry().topLeft(), w->frameGeometry().size()),
                       Qt::gray);
            p.drawPixmap(at, const_cast<QWidget*>(w)->grab());
        }
    }
    picture.save(QString::fromStdString(std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/window_places_" + name + ".png"));
}

// The main window where the program opens it: centred on the screen.
void Centre(QWidget& main, const QScreen& screen) {
    const QRect frame = main.frameGeometry();
    main.move(screen.availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
}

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
        SaveScreen(*screen, {&f, prosim}, screen->name().toStdString() + "_" + std::to_string(c.mainAt.x()));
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

// At its first showing from the main window where the program opens it
// (centred) or where the person moved it, the quick simulator and the
// document window lie wholly on the screen with their frames, and off the
// chart where room allows (on both screens it does).
TEST_F(WindowPlaces, TheQuickSimulatorAndTheDocumentWindowOpenOffTheChart) {
    struct Case {
        const char* name;
        const char* window;
        int screen;
        std::optional<QPoint> mainAt;  // the main window's frame, relative to the screen; none: centred
    } cases[] = {
        {"quick simulator, 1280x1024, centred", "ProsimForm", 0, std::nullopt},
        {"quick simulator, 1280x1024, at the top", "ProsimForm", 0, QPoint(300, 0)},
        {"quick simulator, 1920x1080, centred", "ProsimForm", 1, std::nullopt},
        {"quick simulator, 1920x1080, at the top left", "ProsimForm", 1, QPoint(0, 0)},
        {"document window, 1280x1024, centred", "WordForm1", 0, std::nullopt},
        {"document window, 1280x1024, at the top left", "WordForm1", 0, QPoint(0, 0)},
        {"document window, 1920x1080, centred", "WordForm1", 1, std::nullopt},
        {"document window, 1920x1080, at the right", "WordForm1", 1, QPoint(1250, 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProgramFolder("window_places_first");
        TMainForm& f = StartLumarest();
        QScreen* screen = QGuiApplication::screens()[c.screen];
        f.move(screen->geometry().topLeft());
        f.show();
        if (c.mainAt)
            f.move(screen->geometry().topLeft() + *c.mainAt);
        else
            Centre(f, *screen);
        ASSERT_EQ(f.screen(), screen);
        const std::string window = c.window;
        if (window == "ProsimForm")
            f.Simulator1Click();  // "Run in Simulate Mode"
        else
            f.ShowModeless(window, "MS &Word Document");
        QCoreApplication::processEvents();
        QWidget* w = f.FindWindow(window);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        const QRect avail = screen->availableGeometry();
        const QRect chart = OnScreen(*Chart().Widget()), frame = w->frameGeometry();
        EXPECT_NE(frame, w->geometry()) << "no frame drawn";
        EXPECT_TRUE(avail.contains(frame)) << Text(frame) << " on " << Text(avail);
        EXPECT_FALSE(frame.intersects(chart)) << Text(frame) << " over the chart at " << Text(chart);
        EXPECT_TRUE(avail.contains(f.frameGeometry())) << "main window " << Text(f.frameGeometry());
        for (const QPushButton* b : w->findChildren<QPushButton*>()) EXPECT_EQ(WholeInView(*b), "");
        SaveScreen(*screen, {&f, w}, screen->name().toStdString() + "_" + window + (c.mainAt ? "_moved" : "_centred"));
        EndCase();
    }
}

// Every reaction-model window, at its first showing from Tamberic's main
// window where the program opens it (centred), on both screens: wholly on
// the screen with its frame, clear of the main window, and every button and
// the chart in view, none of them behind a scroll bar.
TEST_F(WindowPlaces, EveryModelWindowShowsItsButtonsAndItsChart) {
    for (int s = 0; s < 2; ++s) {
        QScreen* screen = QGuiApplication::screens()[s];
        MakeProgramFolder("model_window_places");
        TMainForm& f = Start();
        State().Folders.KineticsFolder = std::string(PELLUCOR_KINETICS_FILES_DIR) + "/";
        f.move(screen->geometry().topLeft());
        f.show();
        for (const kinwin::ModelWindowMaker& m : kinwin::ModelWindows()) {
            SCOPED_TRACE(screen->name().toStdString() + ", " + m.name);
            Centre(f, *screen);
            ASSERT_EQ(f.screen(), screen);
            f.ShowModeless(m.name, m.name);
            QCoreApplication::processEvents();  // what a layout shows when the events run
            auto* w = dynamic_cast<kinwin::TReactionModelForm*>(f.FindWindow(m.name));
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isVisible());
            const QRect avail = screen->availableGeometry(), frame = w->frameGeometry();
            EXPECT_TRUE(avail.contains(frame)) << Text(frame) << " on " << Text(avail);
            EXPECT_TRUE(avail.contains(f.frameGeometry())) << "main window " << Text(f.frameGeometry());
            EXPECT_FALSE(frame.intersects(f.frameGeometry())) << Text(frame) << " over the main window at "
                                                             << Text(f.frameGeometry());
            int buttons = 0;
            for (const QPushButton* b : w->findChildren<QPushButton*>()) {
                if (b->isHidden() && b->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
                ++buttons;
                EXPECT_EQ(WholeInView(*b), "") << b->text().toStdString();
            }
            EXPECT_GE(buttons, 3);  // "Plot Z", "Copy", "Close" at least
            EXPECT_EQ(WholeInView(*w->Chart1), "");
            SaveScreen(*screen, {&f, w}, screen->name().toStdString() + "_" + m.name);
            w->hide();
        }
        EndCase();
    }
}

// A window the window system has not framed yet (its frame's margins not
// told, as on X11 a moment after it was shown; a frameless window here) is
// placed by its client area, inside the margins it will get: its title bar
// comes where its frame is meant to be, not a title bar higher (off the top
// of the screen there).
TEST_F(WindowPlaces, AWindowNotFramedYetIsPlacedByItsClientArea) {
    QScreen* screen = QGuiApplication::screens()[0];
    QWidget holder;
    holder.setGeometry(QRect(screen->geometry().topLeft() + QPoint(40, 60), QSize(400, 300)));
    holder.show();
    const QMargins m = platform::qt::FrameMargins(holder, holder);
    ASSERT_GT(m.top(), 0);
    QWidget w(nullptr, Qt::Window | Qt::FramelessWindowHint);
    w.resize(200, 150);
    w.move(screen->geometry().topLeft() + QPoint(100, 100));  // over the holder
    w.show();
    ASSERT_EQ(platform::qt::FrameMargins(w, holder), m);  // the holder's stand in
    // Its first place, at the top of the screen.
    const QRect frame(screen->geometry().topLeft() + QPoint(500, 0), QSize(200, 150).grownBy(m));
    platform::qt::ShowAt(w, {frame, m});
    EXPECT_EQ(w.geometry(), frame.marginsRemoved(m)) << Text(w.geometry());
    // Moved clear of what the holder shows.
    w.move(holder.geometry().topLeft());
    auto* keep = new QWidget(&holder);
    keep->setGeometry(0, 0, 400, 300);
    keep->show();
    platform::qt::MoveClearOf(w, *keep);
    const QPoint at = platform::qt::PlaceClearOf(OnScreen(*keep), holder.frameGeometry(), frame.size(),
                                                 screen->availableGeometry());
    EXPECT_EQ(w.geometry(), QRect(at, frame.size()).marginsRemoved(m)) << Text(w.geometry());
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
