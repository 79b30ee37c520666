// Other programs and the help pages on the desktop: a program started and
// waited for tells how it ended (by itself, crashed or killed), one started
// and left running returns at once, and help that cannot be shown says what
// the computer lacks and where the pages are.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/QtDesktop.h"
#include "platform_gfx/GuiTestEnvironment.h"

namespace pellucor::platform::qt {
namespace {

namespace fs = std::filesystem;

fs::path Folder(const char* name) {
    const fs::path dir = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "qt_programs" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string Script(const fs::path& dir, const char* name, const char* body) {
    const fs::path p = dir / name;
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(p, fs::perms::owner_all);
    return p.string();
}

TEST(QtProgramRunner, TellsHowAProgramEnded) {
    const fs::path dir = Folder("ends");
    using End = ProgramRun::End;
    struct Case {
        const char* name;
        std::string path;
        End end;
        int code;
        const char* what;
    } cases[] = {
        {"exits by itself", Script(dir, "exits", "exit 3"), End::Exited, 3, ""},
        {"is killed", Script(dir, "killed", "kill -KILL $$"), End::Crashed, 9, "Killed"},
        {"crashes", Script(dir, "crashes", "kill -SEGV $$"), End::Crashed, 11, "Segmentation fault"},
        {"no such file", (dir / "none").string(), End::NotStarted, -1, "does not exist"},
        {"a folder", dir.string(), End::NotStarted, -1, "is not a program that can be started"},
    };
    QtProgramRunner runner;
    for (const Case& c : cases) {
        const ProgramRun r = runner.RunAndWait(c.path);
        EXPECT_EQ(r.end, c.end) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.what, c.what) << c.name;
    }
}

TEST(QtProgramRunner, AStartedProgramIsLeftRunning) {
    const fs::path dir = Folder("start");
    const std::string marker = (dir / "ran").string();
    const std::string slow = Script(dir, "slow", ("sleep 3; touch '" + marker + "'").c_str());
    QtProgramRunner runner;
    QElapsedTimer clock;
    clock.start();
    const ProgramRun r = runner.Start(slow, {}, {});
    EXPECT_EQ(r.end, ProgramRun::End::Started);
    EXPECT_LT(clock.elapsed(), 2000) << "the caller waited for the program";
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(runner.Start((dir / "none").string(), {}, {}).what, "does not exist");
}

// A program left running is watched for a moment: one that fails at once
// (a viewer that cannot show its file) is told with its exit and the last
// lines it wrote; one that runs on, or ends well, is not. It gets its
// arguments as given, blanks and all.
TEST(QtProgramRunner, AProgramThatFailsAtOnceIsTold) {
    const fs::path dir = Folder("watched");
    const std::string seen = (dir / "arguments").string();
    using End = ProgramRun::End;
    struct Case {
        const char* name;
        std::string path;
        bool told;
        End end;
        int code;
        const char* said;
    } cases[] = {
        {"exits 1 at once",
         Script(dir, "fails", ("printf '%s\\n' \"$@\" > '" + seen + "'; echo 'viewer: starting' >&2; "
                               "echo \"viewer: unable to open image '$1'\" >&2; exit 1").c_str()),
         true, End::Exited, 1, "viewer: starting\nviewer: unable to open image '/pics/cell 7, R(CR)N.emf'"},
        {"crashes at once", Script(dir, "crashes", "kill -SEGV $$"), true, End::Crashed, 11, ""},
        {"ends well at once", Script(dir, "hands-over", "exit 0"), false, End::Exited, 0, ""},
        {"runs on", Script(dir, "shows", "sleep 5; exit 1"), false, End::Exited, 0, ""},
    };
    // All at once, on one runner: each is watched on its own.
    QtProgramRunner runner;
    std::vector<std::optional<ProgramRun>> told(std::size(cases));
    QElapsedTimer clock;
    clock.start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ProgramRun r = runner.Start(cases[i].path, {"/pics/cell 7, R(CR)N.emf"},
                                          [&told, i](const ProgramRun& run) { told[i] = run; });
        EXPECT_EQ(r.end, End::Started) << cases[i].name;
    }
    EXPECT_LT(clock.elapsed(), 1000) << "the caller waited for the programs";
    // Told on this thread by its event loop, within the watch.
    while (clock.elapsed() < kQuickFailureMs + 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(told[i].has_value(), c.told);
        if (!c.told) continue;
        EXPECT_EQ(told[i]->end, c.end);
        EXPECT_EQ(told[i]->code, c.code);
        EXPECT_EQ(told[i]->said, c.said);
    }
    std::ifstream in(seen);
    std::string argument;
    std::getline(in, argument);
    EXPECT_EQ(argument, "/pics/cell 7, R(CR)N.emf");
}

// Without the desktop's opener and without a browser the pages cannot be
// opened: the person learns both, and where the pages are.
TEST(QtHelpViewer, SaysWhatIsMissingAndWhereThePagesAre) {
    const fs::path dir = Folder("help");
    fs::create_directories(dir / "Tavri320");
    const std::string file = (dir / "Tavri320.hlp").string();
    std::ofstream(file) << "contents";
    std::ofstream(dir / "Tavri320" / "index.html") << "index";
    const fs::path emptyPath = Folder("no_programs");
    const std::optional<std::string> path = std::getenv("PATH") ? std::optional<std::string>(std::getenv("PATH")) : std::nullopt;
    const std::optional<std::string> browser =
        std::getenv("BROWSER") ? std::optional<std::string>(std::getenv("BROWSER")) : std::nullopt;
    ::setenv("PATH", emptyPath.c_str(), 1);
    ::unsetenv("BROWSER");
    QtHelpViewer viewer;
    const HelpShown shown = viewer.ShowContents(file);
    if (path) ::setenv("PATH", path->c_str(), 1);
    if (browser) ::setenv("BROWSER", browser->c_str(), 1);
    EXPECT_FALSE(shown.shown);
    EXPECT_NE(shown.whyNot.find("xdg-open (Debian package xdg-utils)"), std::string::npos) << shown.whyNot;
    EXPECT_NE(shown.whyNot.find("a web browser"), std::string::npos) << shown.whyNot;
    EXPECT_NE(shown.whyNot.find("The pages are in " + (dir / "Tavri320").lexically_normal().string() + "; open index.html"),
              std::string::npos)
        << shown.whyNot;
}

}  // namespace
}  // namespace pellucor::platform::qt
