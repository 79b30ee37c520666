// What the frame gives every reaction-model window alike: the rate-constant
// readers (their echo on standard output and their refusal of a missing
// file), the place of a window beside the main window, and the circuit of a
// kinetic spectrum that a later Auto Setup starts from.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "ModelWindowTest.h"
#include "ShownWhole.h"
#include "StoredPictures.h"
#include "core/SafeFile.h"
#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/windows/ModelWindows.h"
#include "kinetics/windows/OptimWindows.h"
#include "kinetics/windows/TCrModelForm.h"
#include "kinetics/windows/TFeModelForm.h"
#include "kinetics/windows/TIronModelForm.h"
#include "kinetics/windows/TNiCrForm.h"
#include "kinetics/windows/TNickelForm.h"
#include "kinetics/windows/TPrimitForm.h"
#include "kinetics/windows/TZnDisolveForm.h"
#include "kinetics/windows/TZnModelForm.h"
#include "kinetics/windows/TZnWinForm.h"
#include "kinetics/ReadWithReason.h"

namespace pellucor::kinwin {
namespace {

using testing::ModelWindowTest;

using ModelFrameTest = ModelWindowTest;

// Standard output while `body` runs.
std::string StandardOutputOf(const std::function<void()>& body) {
    std::ostringstream out;
    std::streambuf* kept = std::cout.rdbuf(out.rdbuf());
    body();
    std::cout.rdbuf(kept);
    return out.str();
}

struct RateFileWindow {
    const char* file;
    kinfit::RateConstantKind kind;
    bool echoes;  // the files with several parameter sets
    std::function<std::unique_ptr<TReactionModelForm>()> make;
};

const std::vector<RateFileWindow>& RateFileWindows() {
    using K = kinfit::RateConstantKind;
    static const std::vector<RateFileWindow> w = {
        {"fedisolv.dat", K::FeDissolution, false, [] { return std::make_unique<TFeModelForm>(); }},
        {"FeinAcid.dat", K::FeInAcid, false, [] { return std::make_unique<TIronModelForm>(); }},
        {"znwin.dat", K::ZnWinning, true, [] { return std::make_unique<TZnWinForm>(); }},
        {"zndep.dat", K::ZnDeposition, false, [] { return std::make_unique<TZnModelForm>(); }},
        {"zn_diss.dat", K::ZnDissolution, true, [] { return std::make_unique<TZnDisolveForm>(); }},
    };
    return w;
}

TEST_F(ModelFrameTest, ReadersOfSeveralParameterSetsEchoTheSetTheyTook) {
    for (const RateFileWindow& r : RateFileWindows()) {
        Ship(r.file);
        std::string text, why;
        ASSERT_TRUE(ReadWholeFile(State().Folders.KineticsFolder + r.file, kinfit::RateConstantByteLimit, &text, &why)) << r.file;
        kinfit::RateConstantData data;
        ASSERT_TRUE(ReadWithReason(kinfit::ParseRateConstantFile(text, r.file, r.kind, data), why)) << why;
        std::unique_ptr<TReactionModelForm> w;
        const std::string out = StandardOutputOf([&] {
            w = r.make();
            w->show();
        });
        // The first set: no addition, surface condition C1.
        EXPECT_EQ(out, r.echoes ? kinfit::EchoText(r.kind, data, 0) : "") << r.file;
        if (r.echoes) {
            EXPECT_EQ(out.substr(0, out.find('\n')), std::to_string(data.stepCount())) << r.file;
        }
        EXPECT_TRUE(services.messages.transcript().empty()) << r.file;
    }
}

TEST_F(ModelFrameTest, EveryReaderRefusesAMissingFileAlike) {
    for (const RateFileWindow& r : RateFileWindows()) {
        services.messages.clear();
        std::unique_ptr<TReactionModelForm> w = r.make();
        w->show();
        ASSERT_EQ(services.messages.transcript().size(), 1u) << r.file;
        const auto& m = services.messages.transcript()[0];
        EXPECT_EQ(m.caption, "Cannot read the rate constants") << r.file;
        EXPECT_NE(m.text.find(r.file), std::string::npos) << r.file;
        EXPECT_FALSE(State().Run.KineticData) << r.file;
    }
}

TEST(PlaceBesideTest, TheOwnersPlotStaysInView) {
    const QSize window(1060, 660);
    struct Case {
        const char* what;
        QRect owner, screen;
        QPoint expected;
    } cases[] = {
        {"room on the right", QRect(0, 0, 664, 494), QRect(0, 0, 1920, 1080), QPoint(664, 0)},
        {"room on the left only", QRect(1200, 100, 664, 494), QRect(0, 0, 1920, 1080), QPoint(140, 100)},
        {"room below only", QRect(100, 0, 664, 494), QRect(0, 0, 1280, 1200), QPoint(100, 494)},
        {"room above only", QRect(100, 700, 664, 494), QRect(0, 0, 1280, 1200), QPoint(100, 40)},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceBeside(c.owner, window, c.screen), c.expected) << c.what;

    // No room beside the owner (1280 x 1024): the corner of the screen that
    // covers the least of it, and never off the screen.
    const QRect owner(0, 0, 664, 494), screen(0, 0, 1280, 1024);
    const QPoint at = PlaceBeside(owner, window, screen);
    EXPECT_EQ(at, QPoint(220, 364));
    EXPECT_TRUE(screen.contains(QRect(at, window)));
    // A window larger than the screen keeps its top left corner on it.
    EXPECT_EQ(PlaceBeside(owner, QSize(2000, 1500), screen), QPoint(0, 0));
}

// The twelve windows' sizes on the two screens, with the frames a window
// system draws (a title bar of 30, borders of 4): the main window, centred,
// goes to a corner where the window does not fit beside it as it is, and the
// window, its frame included, lies wholly on the screen without covering any
// of the main window; where the screen is too small for it whole (1280 x
// 1024) it takes the strip below the main window and scrolls, never smaller
// than asked.
TEST(PlaceModelWindowTest, TheMainWindowStaysInViewOnBothScreens) {
    const QMargins frame(4, 30, 4, 4);
    auto framed = [&](QSize s) { return s + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()); };
    const QSize sizes[] = {{930, 560}, {1000, 600}, {1060, 640}, {1010, 630}, {1010, 650}, {1010, 620}, {1010, 600}, {1060, 660}};
    for (const QRect screen : {QRect(0, 0, 1280, 1024), QRect(0, 0, 1920, 1080)}) {
        const QSize main = framed(QSize(664, 494));
        const QRect centred(screen.center() - QPoint(main.width() / 2, main.height() / 2), main);
        for (const QSize& s : sizes) {
            const QSize full = framed(s), smallest = framed(QSize(s.width() / 2, s.height() * 2 / 3));
            const ModelPlacement p = PlaceModelWindow(centred, full, smallest, screen);
            const QRect owner(p.ownerAt, main);
            const std::string what = std::to_string(screen.width()) + " x " + std::to_string(screen.height()) + ", " +
                                     std::to_string(s.width()) + " x " + std::to_string(s.height());
            EXPECT_TRUE(screen.contains(owner)) << what;
            EXPECT_TRUE(screen.contains(p.frame)) << what;
            EXPECT_FALSE(p.frame.intersects(owner)) << what;
            EXPECT_GE(p.frame.width(), smallest.width()) << what;
            EXPECT_GE(p.frame.height(), smallest.height()) << what;
            if (screen.width() == 1920) {
                EXPECT_EQ(p.frame.size(), full) << what;  // whole, beside the main window moved to the corner
                EXPECT_EQ(owner.topLeft(), screen.topLeft()) << what;
                EXPECT_EQ(p.frame.topLeft(), QPoint(owner.right() + 1, 0)) << what;
            } else {
                EXPECT_EQ(p.frame.top(), owner.bottom() + 1) << what;  // the strip below it
                EXPECT_EQ(p.frame.width(), full.width()) << what;
            }
        }
        // Room beside the main window where it is: it stays, the window goes there whole.
        const QRect left(screen.topLeft(), main);
        const ModelPlacement stay = PlaceModelWindow(left, framed(QSize(930, 560)), framed(QSize(465, 373)), screen);
        if (screen.width() == 1920) {
            EXPECT_EQ(stay.ownerAt, left.topLeft());
            EXPECT_EQ(stay.frame, QRect(QPoint(left.right() + 1, 0), framed(QSize(930, 560))));
        }
    }
    // No strip as large as the smallest size: the least cover of the main
    // window where it is, as PlaceBeside, the window whole.
    const QRect tiny(0, 0, 800, 600), owner(100, 50, 600, 500);
    const ModelPlacement p = PlaceModelWindow(owner, QSize(700, 500), QSize(650, 450), tiny);
    EXPECT_EQ(p.ownerAt, owner.topLeft());
    EXPECT_EQ(p.frame, QRect(PlaceBeside(owner, QSize(700, 500), tiny), QSize(700, 500)));
}

TEST_F(ModelFrameTest, FirstShowingPutsTheWindowBesideItsOwner) {
    QWidget owner;
    owner.resize(300, 200);
    owner.move(0, 0);
    owner.show();
    TPrimitForm w(&owner);
    w.show();
    EXPECT_EQ(w.frameGeometry().topLeft(),
              PlaceBeside(owner.frameGeometry(), w.frameGeometry().size(), w.screen()->availableGeometry()));
    // Moved by the user, it stays where the user put it when shown again.
    w.hide();
    w.move(5, 7);
    w.show();
    EXPECT_EQ(w.pos(), QPoint(5, 7));
}

TEST_F(ModelFrameTest, KineticSpectrumNamesItsCircuitAndElements) {
    TPrimitForm w;
    w.show();
    w.Calculate->click();  // "Reac. model" checked: the kinetic road at 0.1 V
    const ModelContext& m = State().Model;
    EXPECT_TRUE(State().Run.KineticData);
    EXPECT_EQ(m.KineticCode, "(CR(CR))");
    ASSERT_EQ(m.KineticElements.size(), 4u);
    EXPECT_NEAR(m.KineticElements[1], -261.9, 1e-9);  // Rp < 0 beyond the peak
    EXPECT_GT(m.KineticElements[0], 0);
}

// A window with scripted roads: what "Plot Z" of the frame does around them.
struct RoadProbe : TReactionModelForm {
    RoadProbe() : TReactionModelForm(nullptr, "RoadProbe") { roadLabel = MakeLabel(this, "Road", "", QRect(0, 0, 100, 20)); }
    bool kinetics = true, writes = true;
    std::string note;
    std::vector<std::string> log;  // each hook with the road label as it read then
    bool KineticsRoadChosen() const override { return kinetics; }
    bool KineticsRoad() override {
        log.push_back("kinetics [" + roadLabel->text().toStdString() + "]");
        return writes;
    }
    void ElementsRoad() override { log.push_back("elements [" + roadLabel->text().toStdString() + "]"); }
    void ShowElementCoefficients() override { log.push_back("coefficients [" + roadLabel->text().toStdString() + "]"); }
    std::string SpectrumNote() const override { return note; }
    using TReactionModelForm::KineticsLabel;
    using TReactionModelForm::kineticsLabel;
};

// When the road label changes is each window's own (before the road, after
// it, or only when the spectrum was written); the note follows a written
// spectrum only; the Elements road labels itself before its coefficients;
// nothing runs while a fit runs.
TEST_F(ModelFrameTest, PlotZRunsTheChosenRoadWithTheWindowsLabelTiming) {
    using L = RoadProbe::KineticsLabel;
    const struct {
        L when;
        bool writes;
        const char* during;
        const char* after;
    } cases[] = {{L::WhenWritten, true, "kinetics [x]", "Kinetics + E"},
                 {L::WhenWritten, false, "kinetics [x]", "x"},
                 {L::AfterRoad, true, "kinetics [x]", "Kinetics + E"},
                 {L::AfterRoad, false, "kinetics [x]", "Kinetics + E"},
                 {L::BeforeRoad, true, "kinetics [Kinetics + E]", "Kinetics + E"},
                 {L::BeforeRoad, false, "kinetics [Kinetics + E]", "Kinetics + E"}};
    for (const auto& c : cases) {
        for (const char* note : {"", "Why the spectrum misses the curve."}) {
            RoadProbe w;
            w.kineticsLabel = c.when;
            w.writes = c.writes;
            w.note = note;
            w.roadLabel->setText("x");
            services.messages.clear();
            w.PlotZ();
            EXPECT_EQ(w.log, (std::vector<std::string>{c.during})) << c.during << c.writes;
            EXPECT_EQ(w.roadLabel->text().toStdString(), c.after) << c.during << c.writes;
            const bool noted = c.writes && *note;
            ASSERT_EQ(services.messages.transcript().size(), noted ? 1u : 0u) << c.during << c.writes;
            if (noted) {
                EXPECT_EQ(services.messages.transcript()[0].text, note);
            }
        }
    }
    RoadProbe w;
    w.kinetics = false;
    w.note = "never on the Elements road";
    w.roadLabel->setText("x");
    services.messages.clear();
    w.PlotZ();
    EXPECT_EQ(w.log, (std::vector<std::string>{"elements [x]", "coefficients [Elements]"}));
    EXPECT_TRUE(services.messages.transcript().empty());
    main.running = true;
    w.log.clear();
    w.PlotZ();
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(main.refusedCommands, (std::vector<std::string>{"Plot Z"}));
}

// Every number a model window fills in is read whole after "Plot Z" on the
// shipped data: no edit hides a minus sign or the first digits by
// scrolling its text.
TEST_F(ModelFrameTest, EveryValueEditShowsItsNumberWholeAfterPlotZ) {
    std::filesystem::copy(std::string(PELLUCOR_KINETICS_FILES_DIR), State().Folders.KineticsFolder,
                          std::filesystem::copy_options::recursive);
    for (const ModelWindowMaker& window : ModelWindows()) {
        std::unique_ptr<QWidget> w;
        StandardOutputOf([&] {
            w.reset(window.make(nullptr));
            w->show();
        });
        const std::string name = w->objectName().toStdString();
        QPushButton* plotZ = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "Plot Z") plotZ = b;
        ASSERT_NE(plotZ, nullptr) << name;
        StandardOutputOf([&] { plotZ->click(); });
        EXPECT_TRUE(services.messages.transcript().empty()) << name;
        int filled = 0;
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            if (!e->isVisible() || e->text().isEmpty()) continue;
            ++filled;
            EXPECT_TRUE(testing_support::ShowsWholeText(*e))
                << name << "." << e->objectName().toStdString() << " \"" << e->text().toStdString() << "\" in "
                << e->width() << " px";
        }
        EXPECT_GT(filled, 4) << name;
        w->hide();
        services.messages.clear();
    }
}

// Every model window at its start size after its first showing, with the
// shipped files and pictures, pixel for pixel as stored in tests/data/windows
// (tests/update_expected.sh renews them after a change meant to change them).
TEST_F(ModelFrameTest, ScreenshotsOfEveryWindowAtItsStartSize) {
    const testing_support::PictureConditions conditions;
    ASSERT_TRUE(testing_support::PictureConditions::Met());
    // Windows show the path of their data file; a folder of fixed name keeps the
    // pictures the same wherever the checkout and its build lie.
    const std::string fixed = "/tmp/pellucor-window-pictures/kinetics/";
    std::filesystem::remove_all(fixed);
    std::filesystem::create_directories(fixed);
    State().Folders.KineticsFolder = fixed;
    std::filesystem::copy(std::string(PELLUCOR_KINETICS_FILES_DIR), State().Folders.KineticsFolder,
                          std::filesystem::copy_options::recursive);
    // The circuit pictures as the build writes them for the program folder.
    const std::string pictures = std::string(PELLUCOR_BUILD_DIR) + "/programfiles/bmp/";
    ASSERT_TRUE(std::filesystem::exists(pictures + "NONE.BMP")) << "build the target circuit_pictures";
    State().Folders.BmpFolder = pictures;
    for (const ModelWindowMaker& window : ModelWindows()) {
        const std::string name = window.name;
        std::unique_ptr<QWidget> w;
        StandardOutputOf([&] {
            w.reset(window.make(nullptr));
            w->show();
        });
        EXPECT_EQ(w->objectName().toStdString(), name);
        EXPECT_TRUE(services.messages.transcript().empty()) << name;
        const QImage shot = w->grab().toImage();
        EXPECT_EQ(shot.size(), w->size()) << name;
        EXPECT_TRUE(testing_support::SameAsStoredPicture("windows/" + name + ".png", shot)) << name;
        w->hide();
    }
    // No picture is kept of a window that is gone.
    std::error_code none;  // no folder yet: nothing stored
    for (const auto& e : std::filesystem::directory_iterator(std::string(PELLUCOR_TEST_DATA_DIR) + "/windows", none)) {
        const std::string stem = e.path().stem().string();
        EXPECT_TRUE(std::any_of(ModelWindows().begin(), ModelWindows().end(),
                                [&](const ModelWindowMaker& w) { return stem == w.name; }))
            << e.path() << " is the picture of no window";
    }
}

}  // namespace
}  // namespace pellucor::kinwin
