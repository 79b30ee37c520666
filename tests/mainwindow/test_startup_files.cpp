// The files the programs read at start-up under fixed names: the option
// file and the print-layout file in the program folder, and the two settings
// files (the registry's stand-in). Each passes the check every file a person
// chooses passes: in place of a named pipe, a device or a huge file the
// program starts at once on its defaults, says which file it set aside and
// why, and leaves the file as it is, at start and at exit. Files that serve
// are read as before.
#include <QSettings>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>
#include <memory>
#include <string>

#include "StartUpGuard.h"
#include "core/ProgramState.h"
#include "core/WindowHooks.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/qt/QtServices.h"

using namespace pellucor;
using namespace pellucor::mainwindow;
using pellucor::testing_support::MainWindowTest;
namespace fs = std::filesystem;

namespace {

const char* const kUserGroup = "Software/Dovel Software/Lumarest/3.20d/Settings/";
const char* const kMachineGroup = "Software/Dovel Software/Lumarest/3.20d/";

}  // namespace

TEST_F(MainWindowTest, StartUpFilesThatCannotServeAreSetAsideAndTheProgramStartsOnItsDefaults) {
    const fs::path root = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "startup_files";
    fs::remove_all(root);
    const fs::path savedCwd = fs::current_path();
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string keptConfig = savedConfig ? savedConfig : "";

    enum class File { Option, PrintLayout, UserSettings, MachineSettings };
    // The kinds the start-up must not wait on or read (the folder too), and a file that serves.
    std::vector<testing_support::NoFileKind> kinds = testing_support::NoFileKinds();
    kinds.push_back({"file that serves", nullptr, ""});
    const struct {
        const char* name;
        File file;
    } files[] = {{"option file", File::Option},
                 {"print-layout file", File::PrintLayout},
                 {"user settings file", File::UserSettings},
                 {"machine settings file", File::MachineSettings}};

    int n = 0;
    for (const auto& file : files) {
        for (const testing_support::NoFileKind& kind : kinds) {
            const std::string name = std::string(file.name) + " as a " + kind.name;
            SCOPED_TRACE(name);
            const fs::path dir = root / std::to_string(++n);
            const fs::path home = dir / "program";
            fs::create_directories(dir / "config");
            setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
            setenv("PELLUCOR_HOME", home.c_str(), 1);
            ASSERT_TRUE(platform::qt::EnterNamedProgramFolder());
            const std::string user = platform::qt::IniSettingsStore::DefaultUserFile();
            const std::string machine = platform::qt::IniSettingsStore::DefaultMachineFile();
            fs::create_directories(fs::path(user).parent_path());
            const std::string path = file.file == File::Option        ? (home / "tavriopt.cfg").string()
                                     : file.file == File::PrintLayout ? (home / "printopt.cfg").string()
                                     : file.file == File::UserSettings ? user
                                                                       : machine;
            if (kind.make) {
                ASSERT_TRUE(kind.make(path));
            } else if (file.file == File::Option) {
                std::ofstream(path) << "1\n1\n7\n-2\n6\n0\n1\n0\n1\n0\n1\n0.1\n0.01\n0\n";
            } else if (file.file == File::PrintLayout) {
                std::ofstream(path) << "5\n6\n7\n8\n3\n";
            } else {
                QSettings s(QString::fromStdString(path), QSettings::IniFormat);
                if (file.file == File::UserSettings) {
                    s.setValue(QString(kUserGroup) + "AppPath", QString::fromStdString(home.string()));
                    s.setValue(QString(kUserGroup) + "DataPath", QString::fromStdString((home / "week 2").string() + "/"));
                } else {
                    s.setValue(QString(kMachineGroup) + "InstallDir", QString::fromStdString(home.string()));
                }
            }
            const std::string before = testing_support::WhatStandsUnder(path);

            ResetProgramState();
            ResetWindows();
            services.messages.clear();
            std::unique_ptr<platform::qt::IniSettingsStore> store;
            platform::Services s = platform::services();
            const std::clock_t start = std::clock();
            {
                testing_support::Watchdog guard("start-up with the " + name, std::chrono::seconds(3), {path});
                store = std::make_unique<platform::qt::IniSettingsStore>(user, machine);
                s.settings = store.get();
                platform::InstallServices(s);
                form = std::make_unique<TMainForm>(tamberic, MainFormOptions{0});
                form->CreateEntryWindows();
            }
            // The program's own time, not the wall clock's: on a loaded
            // machine building the window alone can take a second of wall
            // time. Reading a huge file or a device costs the program's
            // time; waiting on a pipe costs none, and the watchdog ends it.
            const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            EXPECT_LT(seconds, 1.0);

            const ProgramState& st = State();
            const auto& shown = services.messages.transcript();
            EXPECT_EQ(st.Folders.AppFolder, home.string());
            if (kind.make) {
                // Said once, naming the file; every value the file holds at its default.
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_NE(shown[0].text.find(fs::path(path).filename().string() + "\ncannot be read: "),
                          std::string::npos)
                    << shown[0].text;
                EXPECT_EQ(st.Options.MaxIterations, 10);
                EXPECT_EQ(st.Print.QuadrantItem[1], 0);
                EXPECT_EQ(st.Print.QuadrantItem[4], 6);
                EXPECT_EQ(st.Print.LayoutCode, 1);
                EXPECT_EQ(st.Folders.DataFolder, home.string() + "/data/");
            } else {
                EXPECT_TRUE(shown.empty()) << shown[0].text;
                EXPECT_EQ(st.Options.MaxIterations, file.file == File::Option ? 7 : 10);
                EXPECT_EQ(st.Print.LayoutCode, file.file == File::PrintLayout ? 3 : 1);
                EXPECT_EQ(st.Folders.DataFolder, file.file == File::UserSettings ? (home / "week 2").string() + "/"
                                                                                 : home.string() + "/data/");
            }
            {
                testing_support::Watchdog guard("the exit with the " + name, std::chrono::seconds(3), {path});
                form.reset();  // the exit: writes the last used folders
            }
            if (kind.make) {
                EXPECT_EQ(testing_support::WhatStandsUnder(path), before);
            }
            s.settings = &services.settings;
            platform::InstallServices(s);
            fs::current_path(savedCwd);
            if (kind.make) fs::remove_all(path);  // no 2 GB left behind
        }
    }
    unsetenv("PELLUCOR_HOME");
    if (savedConfig)
        setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
