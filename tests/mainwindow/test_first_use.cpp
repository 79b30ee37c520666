// Both programs as a new user first meets them: the main window at its start
// size with every tool-bar control in sight, the view switches that menu and
// boxes show alike, captions without a suffix, the running program's name
// in what it writes, and screenshots of both main windows for a reviewer.
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/LumarestProfile.h"
#include "core/ExportTables.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/qt/QtServices.h"
#include "mainwindow/MainRoadFixture.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/plots/MainChartWidget.h"

using namespace pellucor;
using namespace pellucor::mainwindow;
using pellucor::testing_support::MainRoadTest;
using pellucor::testing_support::LoadRandlesData;
using pellucor::testing_support::MainWindowTest;
using pellucor::testing_support::Rcr;
namespace fs = std::filesystem;

namespace {

// Every control a tool bar holds (buttons, boxes, the sample-area panel).
std::vector<QWidget*> BarControls(QToolBar* bar) {
    std::vector<QWidget*> controls;
    for (QWidget* w : bar->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QToolButton*>(w) || qobject_cast<QCheckBox*>(w) ||
                             w->objectName() == "Panel1";
        // The bar's own overflow arrow is no control of the program's.
        if (control && !w->objectName().startsWith("qt_")) controls.push_back(w);
    }
    return controls;
}

void SaveShot(QWidget& w, const std::string& name) {
    std::filesystem::create_directories(PELLUCOR_TEST_OUTPUT_DIR);
    w.grab().save(QString::fromStdString(std::string(PELLUCOR_TEST_OUTPUT_DIR "/") + name));
}

}  // namespace

// At the start size every control of both tool bars lies whole inside its
// bar and inside the window, none covers another, and none hides behind
// the bar's overflow arrow.
TEST_F(MainWindowTest, EveryToolBarControlIsInSightAtTheStartSize) {
    apps::LumarestProfile lumarest;
    struct Case {
        const char* name;
        const ProgramProfile* profile;
        size_t controls;  // buttons + boxes + panel over every bar
    } cases[] = {
        {"Tamberic", &tamberic, 6 + 4 + 13 + 1 + 2},
        {"Lumarest", &lumarest, 6 + 8 + 4 + 13 + 1 + 2},
    };
    for (const Case& c : cases) {
        TMainForm& f = Start(*c.profile);
        f.show();
        EXPECT_EQ(f.size(), QSize(664, 494)) << c.name;
        QCoreApplication::processEvents();
        SaveShot(f, std::string("MainForm_") + c.name + ".png");
        std::vector<QRect> placed;
        size_t seen = 0;
        for (QToolBar* bar : f.findChildren<QToolBar*>()) {
            if (bar->window() != &f) continue;  // the bar of a window of its own (the document window)
            const QRect barRect(QPoint(0, 0), bar->size());
            for (QWidget* w : BarControls(bar)) {
                ++seen;
                const std::string what = std::string(c.name) + " " + w->objectName().toStdString() + " " +
                                         w->toolTip().toStdString();
                EXPECT_TRUE(w->isVisible()) << what;
                const QRect inBar(w->mapTo(bar, QPoint(0, 0)), w->size());
                EXPECT_TRUE(barRect.contains(inBar)) << what;
                const QRect inWindow(w->mapTo(&f, QPoint(0, 0)), w->size());
                EXPECT_TRUE(f.rect().contains(inWindow)) << what;
                for (const QRect& other : placed) EXPECT_FALSE(other.intersects(inWindow)) << what;
                placed.push_back(inWindow);
            }
        }
        EXPECT_EQ(seen, c.controls) << c.name;
        // The check boxes read whole: as wide as their captions need.
        for (QCheckBox* box : f.findChildren<QCheckBox*>()) {
            if (box->window() != &f) continue;
            EXPECT_GE(box->width(), box->sizeHint().width()) << c.name << " " << box->text().toStdString();
        }
        EndCase();
    }
}

// A view switch has one state, shown alike by its menu entry and its box,
// whichever of the two the person clicks, in any order.
TEST_F(MainWindowTest, MenuEntriesAndBoxesOfTheViewSwitchesNeverDisagree) {
    TMainForm& f = Start();
    struct Switch {
        QAction* entry;
        QCheckBox* box;
    } switches[] = {{f.Largefont1, f.CheckBox1}, {f.ScreenSizeFixed1, f.CheckBox4}, {f.BodelogZ1, f.CheckBox2},
                    {f.Gridlines1, f.CheckBox3}, {f.ReImLog, f.CheckBox6},         {f.Freqlabels1, f.CheckBox5}};
    for (const Switch& s : switches) {
        const std::string name = s.entry->objectName().toStdString();
        EXPECT_EQ(s.box->isChecked(), s.entry->isChecked()) << name;
        // menu, box, box, menu: the two agree after every click.
        for (int step = 0; step < 4; ++step) {
            const bool before = s.entry->isChecked();
            if (step == 0 || step == 3)
                s.entry->trigger();
            else
                s.box->click();
            EXPECT_EQ(s.entry->isChecked(), !before) << name << " step " << step;
            EXPECT_EQ(s.box->isChecked(), s.entry->isChecked()) << name << " step " << step;
        }
    }
    // The large fonts reach the chart from either control: menu on, box off.
    f.Largefont1->trigger();
    EXPECT_TRUE(Chart().LargeFonts());
    f.CheckBox1->click();
    EXPECT_FALSE(Chart().LargeFonts());
    EXPECT_FALSE(f.Largefont1->isChecked());
}

// Captions carry only what the window says: the program's title is no
// suffix of them but the main window's icon text.
TEST_F(MainWindowTest, CaptionsCarryNoApplicationSuffix) {
    apps::LumarestProfile lumarest;
    for (const ProgramProfile* p : {static_cast<const ProgramProfile*>(&tamberic),
                                    static_cast<const ProgramProfile*>(&lumarest)}) {
        TMainForm& f = Start(*p);
        EXPECT_TRUE(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName());
        EXPECT_EQ(f.windowIconText(), p->ApplicationTitle());
        EXPECT_EQ(f.windowTitle(), p->Caption());
        EndCase();
    }
}

// The running program's name heads the export tables and follows the data
// file in the caption.
TEST_F(MainWindowTest, ExportsAndCaptionsNameTheRunningProgram) {
    apps::LumarestProfile lumarest;
    struct Case {
        const ProgramProfile* profile;
        const char* name;
    } cases[] = {{&tamberic, "Tamberic"}, {&lumarest, "Lumarest"}};
    const std::filesystem::path dir = std::filesystem::path(PELLUCOR_TEST_OUTPUT_DIR) / "first_use_export";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        TMainForm& f = Start(*c.profile);
        SpectrumBlock& sp = State().Spectrum;
        sp.PointCount = 1;
        sp.Frequency[1] = 1000;
        sp.Omega[1] = 2 * M_PI * 1000;
        sp.ZReal[1] = 10;
        sp.ZImag[1] = 5;
        const std::string file = (dir / (std::string(c.name) + ".dat")).string();
        ASSERT_TRUE(ExportPlotData(file, 1)) << c.name;
        std::ifstream in(file);
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first, c.name);
        State().Files.DataFileName = State().Folders.DataFolder + "cell.txt";
        f.ShowDataFileCaption();
        const std::string caption = f.windowTitle().toStdString();
        EXPECT_EQ(caption.substr(caption.size() - std::string(c.name).size() - 3), std::string(" - ") + c.name);
        EndCase();
    }
}

// A file the reader refuses leaves the data set before it, its plot and its
// caption as they were, whatever the reason of the refusal.
TEST_F(MainRoadTest, ARefusedFileLeavesThePreviousDataPlotAndCaption) {
    fs::path good;
    TMainForm& f = StartWithOpenedData("first_use_refused", Rcr{10, 1e-5, 100}, "good.txt", good);
    f.show();
    ASSERT_TRUE(State().Run.DataLoaded);
    const std::string caption = f.windowTitle().toStdString();
    const SpectrumBlock before = State().Spectrum;
    const auto drawn = ChartTextsDrawn();
    const int plotted = Chart().Plots().Series(1).Count();
    ASSERT_EQ(plotted, 40);
    struct Case {
        const char* name;
        int points;  // rows of the refused file; 0: no numbers at all
    } cases[] = {{"too many points", 205}, {"too few points", 9}, {"no data", 0}};
    for (const Case& c : cases) {
        const fs::path bad = root / "data" / (std::string(c.name) + ".txt");
        if (c.points > 0) {
            WriteRcrData(Rcr{5, 1e-6, 50}, bad.filename().string(), c.points, 30.0);
        } else {
            std::ofstream(bad) << "not an impedance file\n";
        }
        services.messages.clear();
        services.fileDialogs.AnswerOpen(bad.string());
        f.Open1Click();
        EXPECT_EQ(services.messages.transcript().size(), 1u) << c.name;  // the reader's message
        EXPECT_TRUE(State().Run.DataLoaded) << c.name;
        EXPECT_EQ(State().Files.DataFileName, good.string()) << c.name;
        EXPECT_EQ(f.OpenDialog1FileName, good.string()) << c.name;
        EXPECT_EQ(f.windowTitle().toStdString(), caption) << c.name;
        ASSERT_EQ(State().Spectrum.PointCount, before.PointCount) << c.name;
        for (int k = 1; k <= before.PointCount; ++k) {
            EXPECT_EQ(State().Spectrum.ZReal[k], before.ZReal[k]) << c.name << " " << k;
            EXPECT_EQ(State().Spectrum.Frequency[k], before.Frequency[k]) << c.name << " " << k;
        }
        EXPECT_EQ(Chart().Plots().Series(1).Count(), plotted) << c.name;
        const auto now = ChartTextsDrawn();
        ASSERT_EQ(now.size(), drawn.size()) << c.name;
        for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i].text, drawn[i].text) << c.name;
    }
}

namespace {

// Units per pixel of the bottom axis over those of the left axis, as drawn.
double ScaleRatio(TMainForm& f, mainwindow::TMainChart& chart) {
    (void)f.Chart().Widget()->grab();  // a draw at the chart's size now
    const double ux = (chart.BottomAxis->Maximum() - chart.BottomAxis->Minimum()) /
                      (chart.ChartRect.Right - chart.ChartRect.Left);
    const double uy = (chart.LeftAxis->Maximum() - chart.LeftAxis->Minimum()) /
                      (chart.ChartRect.Bottom - chart.ChartRect.Top);
    return ux / uy;
}

}  // namespace

// The Nyquist plot of a fixed window keeps equal units per pixel on both
// axes when the window is resized and when the person zooms into it.
TEST_F(MainWindowTest, TheNyquistPlotKeepsEqualScalesThroughResizeAndZoom) {
    TMainForm& f = Start();
    f.show();
    QCoreApplication::processEvents();
    LoadRandlesData(31);
    f.Nyquist1->trigger();
    mainwindow::TMainChart& chart = Chart();
    EXPECT_NEAR(ScaleRatio(f, chart), 1.0, 0.005);
    for (QSize size : {QSize(900, 520), QSize(700, 640), QSize(664, 494)}) {
        f.resize(size);
        QCoreApplication::processEvents();
        EXPECT_NEAR(ScaleRatio(f, chart), 1.0, 0.005) << size.width() << " x " << size.height();
        SaveShot(f, "resized_" + std::to_string(size.width()) + ".png");
    }
    // A zoom rectangle far from square, dragged as the mouse does it.
    const chart::TRect r = chart.ChartRect;
    chart.ZoomRect(chart::TRect{r.Left + 20, r.Top + 30, r.Left + 220, r.Top + 90});
    ASSERT_TRUE(chart.Zoomed);
    EXPECT_NEAR(ScaleRatio(f, chart), 1.0, 0.005);
    SaveShot(f, "MainForm_Nyquist_zoomed.png");
    // Undone, the ranges of the plot come back, still equal.
    chart.UndoZoom();
    EXPECT_NEAR(ScaleRatio(f, chart), 1.0, 0.005);
}

// The program folder a person names with PELLUCOR_HOME is the program folder
// of that run, on the first run and every later one, and each named folder
// keeps its own last used folders: a second folder never opens the first
// one's data folder, and the first gets its own back.
TEST_F(MainWindowTest, EachNamedProgramFolderIsItsOwnWithItsOwnLastUsedFolders) {
    const fs::path root = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "first_use_homes";
    fs::remove_all(root);
    fs::create_directories(root / "config");
    const fs::path savedCwd = fs::current_path();
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string keptConfig = savedConfig ? savedConfig : "";
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    const fs::path a = root / "cells A", b = root / "coatings B";
    fs::create_directories(a / "data" / "week 2");
    fs::create_directories(b / "data");

    // One run of Tamberic in `home`; the person's last data folder is `last`.
    auto run = [&](const fs::path& home, const fs::path* last) {
        setenv("PELLUCOR_HOME", home.c_str(), 1);
        EXPECT_TRUE(platform::qt::EnterNamedProgramFolder());
        platform::qt::IniSettingsStore store(platform::qt::IniSettingsStore::DefaultUserFile(),
                                             platform::qt::IniSettingsStore::DefaultMachineFile());
        platform::Services s = platform::services();
        s.settings = &store;
        platform::InstallServices(s);
        ResetProgramState();
        ResetWindows();
        TMainForm& f = Start();
        const AppFolders folders = State().Folders;
        if (last) State().Folders.DataFolder = last->string() + "/";
        f.close();
        form.reset();  // writes the last used folders
        s.settings = &services.settings;
        platform::InstallServices(s);
        return folders;
    };
    const fs::path weekTwo = a / "data" / "week 2";
    AppFolders seen = run(a, &weekTwo);
    EXPECT_EQ(seen.AppFolder, a.string());
    EXPECT_EQ(seen.DataFolder, (a / "data").string() + "/");
    seen = run(b, nullptr);
    EXPECT_EQ(seen.AppFolder, b.string());
    EXPECT_EQ(seen.DataFolder, (b / "data").string() + "/");
    seen = run(a, nullptr);
    EXPECT_EQ(seen.AppFolder, a.string());
    EXPECT_EQ(seen.DataFolder, weekTwo.string() + "/");
    // Started from anywhere, the named folder still wins.
    fs::current_path(root);
    seen = run(b, nullptr);
    EXPECT_EQ(seen.AppFolder, b.string());

    unsetenv("PELLUCOR_HOME");
    if (savedConfig)
        setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    fs::current_path(savedCwd);
}

// A fit that ends where no parameter error can be estimated (here two
// resistors in series, whose sum alone the data fix) says so, and does not
// offer to save its values as a finished job; a fit that ends well asks.
TEST_F(MainRoadTest, AFitEndingWithUndeterminedValuesSaysSoInsteadOfOfferingToSave) {
    struct Case {
        const char* code;
        bool determined;
    } cases[] = {{"RR", false}, {"R(CR)", true}};
    for (const Case& c : cases) {
        fs::path data;
        TMainForm& f = StartWithOpenedData(std::string("first_use_undetermined_") + (c.determined ? "1" : "0"),
                                           Rcr{10, 1e-5, 100}, "cell.txt", data);
        State().Options.NoiseType = -1;
        ChooseModel(c.code, &fitwin::TCDCForm::RadioButton2);
        services.messages.clear();
        if (c.determined) services.messages.Answer(platform::MsgResult::No);  // Want to save results?
        f.Model1Click();
        EXPECT_EQ(State().Fit.ErrorsUndefined, !c.determined) << c.code;
        ASSERT_FALSE(services.messages.transcript().empty()) << c.code;
        const auto& last = services.messages.transcript().back();
        EXPECT_EQ(last.text, c.determined ? std::string("Want to save results?") : std::string(kUndeterminedText))
            << c.code;
        if (!c.determined) {
            for (const auto& m : services.messages.transcript()) EXPECT_NE(m.text, "Want to save results?");
        }
        EndCase();
    }
}

// Where a data file is named to the person (the caption, the parameter
// window), a file inside the program folder is named from there ("..." and
// the rest) and any other file whole: cut at the program folder's length,
// a file elsewhere would be named by letters of its path that name no file.
TEST_F(MainRoadTest, AFileOutsideTheProgramFolderIsNamedWhole) {
    fs::path data;
    TMainForm& f = StartWithOpenedData("first_use_named_whole", Rcr{10, 1e-5, 100}, "cell.txt", data);
    auto* par = dynamic_cast<fitwin::TParForm*>(Windows().Par);
    ASSERT_NE(par, nullptr);
    std::string folder = State().Folders.AppFolder;
    if (folder.back() == '/') folder.pop_back();
    struct Case {
        std::string path, shown;
    } cases[] = {
        {folder + "/data/cell.txt", ".../data/cell.txt"},
        // Beside the program folder under a longer name.
        {folder + "-copy/data/cell.txt", folder + "-copy/data/cell.txt"},
        {"/srv/measurements/2026/cell 7.txt", "/srv/measurements/2026/cell 7.txt"},
        {"/d.txt", "/d.txt"},
    };
    for (const Case& c : cases) {
        State().Files.DataFileName = c.path;
        f.ShowDataFileCaption();
        EXPECT_EQ(f.windowTitle().toStdString(), c.shown + " - Lumarest") << c.path;
        // The label of fixed width keeps the end of a long name in view and
        // names the file whole in its tooltip.
        Windows().Par->ShowModelInfo(c.path);
        EXPECT_EQ(par->FnameLabel->toolTip().toStdString(), c.shown) << c.path;
        const QString text = par->FnameLabel->text();
        EXPECT_TRUE(text.endsWith(QString::fromStdString(FileNameOfPath(c.path)))) << text.toStdString();
        EXPECT_LE(par->FnameLabel->fontMetrics().horizontalAdvance(text), par->FnameLabel->width()) << c.path;
    }
}
