// The twelve reaction-model windows opened from Tamberic's real main window,
// centred on the screen as the window system puts it, on the screens ctest
// gives this program (1280 x 1024 and 1920 x 1080, offscreen): after "Plot
// Z" at least 90 % of the main window's chart is in view and the model
// window lies wholly on the screen. (Frames, which the offscreen screens do
// not draw, are covered by the frame's own placement tests.)
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <filesystem>

#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/plots/MainChartWidget.h"

namespace pellucor::testing_support {
namespace {

using ModelPlacementTest = MainWindowTest;

const char* const kModelWindows[] = {"PrimitForm",  "NickelForm", "CrModelForm",   "NiCrForm",
                                     "FeModelForm", "ZnWinForm",  "OptimA2Form",   "OptB2Form",
                                     "OptimDForm",  "ZnDisolveForm", "ZnModelForm", "IronModelForm"};

TEST_F(ModelPlacementTest, EveryModelWindowLeavesTheChartInViewAfterPlotZ) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (screen.width() < 1280 || screen.height() < 1024)
        GTEST_SKIP() << "a screen of at least 1280 x 1024 is needed (ctest gives 1280 x 1024 and 1920 x 1080)";
    services.messages.onUnexpected = [](const std::string&) {};
    for (const char* name : kModelWindows) {
        mainwindow::TMainForm& form = Start(tamberic);
        State().Folders.KineticsFolder = std::string(PELLUCOR_KINETICS_FILES_DIR) + "/";
        form.show();
        form.move(screen.center() - QPoint(form.frameGeometry().width() / 2, form.frameGeometry().height() / 2));
        QWidget* w = form.FindWindow(name);
        ASSERT_NE(w, nullptr) << name;
        w->show();
        QPushButton* plotZ = nullptr;
        for (const char* button : {"SimulateZBtn", "CurrentBitBtn", "Calculate"})
            if (!plotZ) plotZ = w->findChild<QPushButton*>(button);
        ASSERT_NE(plotZ, nullptr) << name;
        ASSERT_EQ(plotZ->text(), "Plot Z") << name;
        plotZ->click();
        QCoreApplication::processEvents();
        const auto& chart = dynamic_cast<mainwindow::TMainChart&>(form.Chart());
        const QRect c(chart.mapToGlobal(QPoint(0, 0)), chart.size());
        const QRect m = w->frameGeometry();
        const QRect cover = c.intersected(m);
        const double covered = cover.isEmpty() ? 0.0 : double(cover.width()) * cover.height() / (double(c.width()) * c.height());
        EXPECT_TRUE(screen.contains(c)) << name;
        EXPECT_LE(covered, 0.1) << name << ": the chart at " << c.x() << "," << c.y() << " " << c.width() << " x "
                                << c.height() << ", the window at " << m.x() << "," << m.y() << " " << m.width()
                                << " x " << m.height();
        EXPECT_TRUE(screen.contains(m)) << name;
        // Where it is smaller than its full size, its controls scroll.
        const bool smaller = w->width() < w->maximumWidth() || w->height() < w->maximumHeight();
        EXPECT_EQ(w->findChild<QWidget*>("ScrolledPage") != nullptr, smaller) << name;
        EndCase();
    }
}

}  // namespace
}  // namespace pellucor::testing_support
