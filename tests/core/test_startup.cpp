/*
 * Checks how the program starts, sets its defaults and saves its folders at exit, against a
 * settings store in memory and a main window that records its calls. The fixture gives each test a
 * reset program state and an emptied program folder on disk, which is also the working directory.
 * A typical test puts settings or files in place, calls StartUp() and compares the program state,
 * the store, the window calls and the messages shown. The store outlives ResetProgramState(), so
 * one test can play several starts in a row, with WriteRegistrySettings() as the exit between
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "StartUpGuard.h"

#include "core/OptionFiles.h"
#include "core/ProgramState.h"
#include "core/StartUp.h"
#include "core/WindowHooks.h"
#include "platform/testing/Doubles.h"

using namespace pellucor;
using platform::SettingsScope;
using platform::testing::MemorySettingsStore;
namespace fs = std::filesystem;

namespace {

// Both keys are spelled out rather than taken from MachineSettingsKey() and UserSettingsKey(), so
// the first test notices when either changes. Settings stored under an earlier key would then no
// longer be found.
const char* const kMachineKey = "Software\\Dovel Software\\Lumarest\\3.20d";
const char* const kUserKey = "Software\\Dovel Software\\Lumarest\\3.20d\\Settings";

// Logs each hook by name in call order, so tests can check the first call, the last one, how often
// one came, or the whole list. SetChartBackground also keeps its argument, because the name alone
// would not tell which background was chosen.
struct RecordingMainWindow : MainWindowHooks {
    std::vector<std::string> calls;
    bool white = false;
    void SetDialogFolders() override { calls.push_back("SetDialogFolders"); }
    void SetChartFontSizes() override { calls.push_back("SetChartFontSizes"); }
    void ShowSampleArea() override { calls.push_back("ShowSampleArea"); }
    void SetChartBackground(bool w) override {
        white = w;
        calls.push_back("SetChartBackground");
    }
    void ShowSplashScreen() override { calls.push_back("ShowSplashScreen"); }
};

// GoogleTest builds a new fixture object for each test, so the store, the messages and the
// recorded calls start fresh. Program state and windows are global and have to be reset by hand in
// SetUp.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ResetWindows();
        AllocateWorkArrays();
        WindowSet w;
        // Only the main window is a double. The parameter rows are looked at through
        // DefaultParamWindow() instead.
        w.Main = &main;
        InstallWindows(w);
        // Has to be taken before the working directory moves below, since TearDown goes back to
        // it.
        savedCwd = fs::current_path();
        // Named after the running test, so no two tests of this fixture share a folder. Clearing
        // it removes what an earlier run left behind, which would break the checks that start-up
        // leaves the program folder empty.
        root = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "startup" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "program");
        fs::current_path(root / "program");
        // Read back from the system instead of using root / "program", so the text is the same
        // absolute path StartUp() gets when it asks for the working directory, even if a link lies
        // on the way.
        programFolder = fs::current_path().string();
    }
    void TearDown() override {
        fs::current_path(savedCwd);
        // The installed window is a member of this fixture and dies with it, so the global pointer
        // to it must go first.
        ResetWindows();
    }
    // Gives a reference into the store, for reading as well as for planting a value. Looking up a
    // slot that does not exist creates it with an empty text, so a test that asks whether
    // something was stored must use Has(), and a snapshot or count of the store has to allow for
    // such lookups.
    std::string& Value(SettingsScope scope, const char* name) {
        return services.settings.values[MemorySettingsStore::Slot(
            scope, scope == SettingsScope::Machine ? kMachineKey : kUserKey, name)];
    }
    // Uses count(), which leaves the store as it is, where Value() would add the missing slot.
    bool Has(SettingsScope scope, const char* name) {
        return services.settings.values.count(MemorySettingsStore::Slot(
                   scope, scope == SettingsScope::Machine ? kMachineKey : kUserKey, name)) > 0;
    }

    RecordingMainWindow main;
    fs::path savedCwd, root;
    std::string programFolder;
    platform::testing::ScopedServices services;
};

// With nothing stored, the working directory becomes the program folder, and it is written to the
// store together with the four folders derived from it.
TEST_F(StartUpTest, FirstStartOnAnEmptySettingsStore) {
    EXPECT_EQ(MachineSettingsKey(), kMachineKey);
    EXPECT_EQ(UserSettingsKey(), kUserKey);
    ASSERT_TRUE(StartUp());
    const ProgramState& st = State();
    const AppFolders& f = st.Folders;
    const std::string& app = programFolder;

    // The program folder carries no closing slash while the folders below it do, so code that
    // joins a name to AppFolder has to supply the slash itself.
    EXPECT_EQ(f.AppFolder, app);
    EXPECT_EQ(Value(SettingsScope::Machine, "InstallDir"), app);
    EXPECT_EQ(Value(SettingsScope::User, "AppPath"), app);
    EXPECT_EQ(Value(SettingsScope::User, "DataPath"), app + "/data/");
    EXPECT_EQ(Value(SettingsScope::User, "ParPath"), app + "/par/");
    EXPECT_EQ(Value(SettingsScope::User, "PicsPath"), app + "/pics/");
    EXPECT_EQ(Value(SettingsScope::User, "DocPath"), app + "/doc/");
    EXPECT_FALSE(Has(SettingsScope::User, "ImageViewer"));

    // The first four fields have a setting of their own. The other ten are derived from the
    // program folder at each start and are not stored.
    const std::pair<const std::string*, const char*> folders[] = {
        {&f.DataFolder, "/data/"},
        {&f.ParFolder, "/par/"},
        {&f.PicsFolder, "/pics/"},
        {&f.DocFolder, "/doc/"},
        {&f.SimDataFolder, "/data/simulation data/"},
        {&f.ExportFolder, "/data/export data/"},
        {&f.SimParFolder, "/par/simulation par/"},
        {&f.ReportFolder, "/report/"},
        {&f.BmpFolder, "/bmp/"},
        {&f.BatchFolder, "/batch/"},
        {&f.HistFolder, "/hist/"},
        {&f.TempFolder, "/temp/"},
        {&f.KineticsFolder, "/kinetics/"},
        {&f.CovarsFolder, "/covars/"},
    };
    for (const auto& [field, sub] : folders) EXPECT_EQ(*field, app + sub);

    // No folder is created at start-up.
    EXPECT_TRUE(fs::is_empty(app));

    EXPECT_EQ(st.Files.PrintTitle, "EIS Data Analysis");
    EXPECT_EQ(st.Files.DataFileName, app + "/data/temp.txt");
    // The default circuit has three elements with one parameter each, hence a count of 3 and three
    // start values of 1.
    EXPECT_EQ(st.Circuit.Code, "R(CR)");
    EXPECT_EQ(st.Params.ParamCount, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(st.Params.Value[i], 1.0);
    EXPECT_EQ(st.Print.QuadrantItem[1], 0);
    EXPECT_EQ(st.Print.QuadrantItem[2], 1);
    EXPECT_EQ(st.Print.QuadrantItem[3], 2);
    EXPECT_EQ(st.Print.QuadrantItem[4], 6);
    EXPECT_EQ(st.Print.LayoutCode, 1);
    EXPECT_EQ(st.Print.PlotsPerPage, 2);
    EXPECT_EQ(st.Options.Weighting, 1);
    EXPECT_EQ(st.Options.MaxIterations, 10);
    EXPECT_TRUE(st.Options.PeriodDecimal);

    // All parameters locked, the rows labelled for R(CR).
    const MemoryParamWindow& par = DefaultParamWindow();
    // The lock covers the whole table up to MaxParams, not just the three rows the circuit uses.
    for (int r = 1; r <= MaxParams; ++r) EXPECT_TRUE(par.fixed[r]) << r;
    // Row 1 belongs to the circuit and row 4 is the first one past it, so equal labels would mean
    // the rows were not labelled for R(CR).
    EXPECT_NE(par.label[1], par.label[4]);
    EXPECT_EQ(par.cdcLabel, "R(CR)");

    EXPECT_FALSE(main.white);
    // The order matters at both ends: the dialog folders are handed over before any other window
    // call, and the splash screen comes when everything else is done.
    EXPECT_EQ(main.calls.front(), "SetDialogFolders");
    EXPECT_EQ(main.calls.back(), "ShowSplashScreen");
    EXPECT_EQ(std::count(main.calls.begin(), main.calls.end(), "SetChartFontSizes"), 1);
    EXPECT_TRUE(services.messages.transcript().empty());
}

// InstallDir decides the program folder, ahead of both AppPath and the working directory, which
// are set to different places here to tell the three apart.
TEST_F(StartUpTest, LaterStartTakesTheStoredFolders) {
    const std::string install = (root / "installed here").string();
    Value(SettingsScope::Machine, "InstallDir") = install;
    Value(SettingsScope::User, "AppPath") = "/somewhere/else";
    Value(SettingsScope::User, "DataPath") = "/home/u/measurements";  // no trailing '/'
    Value(SettingsScope::User, "ParPath") = "/home/u/pars/";
    Value(SettingsScope::User, "PicsPath") = "/home/u/pics/";
    Value(SettingsScope::User, "DocPath") = "/home/u/doc/";
    // A full copy of the store, taken after the last Value() call of this test, so that the
    // comparison below sees any write StartUp() makes.
    const auto before = services.settings.values;

    ASSERT_TRUE(StartUp());
    const AppFolders& f = State().Folders;
    EXPECT_EQ(f.AppFolder, install);  // not the working directory
    // The closing slash is added on reading, not in the store. Without it the data file below
    // would become /home/u/measurementstemp.txt.
    EXPECT_EQ(f.DataFolder, "/home/u/measurements/");
    EXPECT_EQ(f.ParFolder, "/home/u/pars/");
    EXPECT_EQ(f.PicsFolder, "/home/u/pics/");
    EXPECT_EQ(f.DocFolder, "/home/u/doc/");
    EXPECT_EQ(f.ReportFolder, install + "/report/");
    // The simulation folders hang on the program folder and do not follow a data or parameter
    // folder the user has moved elsewhere.
    EXPECT_EQ(f.SimDataFolder, install + "/data/simulation data/");
    EXPECT_EQ(f.SimParFolder, install + "/par/simulation par/");
    EXPECT_EQ(State().Files.DataFileName, "/home/u/measurements/temp.txt");
    EXPECT_EQ(services.settings.values, before);  // nothing written
    EXPECT_FALSE(fs::exists(install));
}

// An empty value counts as no value. DataPath is stored empty and PicsPath is missing, and both
// end at the folder derived from InstallDir, while ParPath beside them is still taken.
TEST_F(StartUpTest, EmptyStoredFolderKeepsItsDefault) {
    const std::string install = (root / "inst").string();
    Value(SettingsScope::Machine, "InstallDir") = install;
    Value(SettingsScope::User, "AppPath") = install;
    Value(SettingsScope::User, "DataPath") = "";
    Value(SettingsScope::User, "ParPath") = "/home/u/pars";
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(State().Folders.DataFolder, install + "/data/");
    EXPECT_EQ(State().Folders.ParFolder, "/home/u/pars/");
    EXPECT_EQ(State().Folders.PicsFolder, install + "/pics/");  // not stored at all
    EXPECT_EQ(State().Files.DataFileName, install + "/data/temp.txt");
}

TEST_F(StartUpTest, OptionAndPrintLayoutFilesOfTheProgramFolderAreRead) {
    Value(SettingsScope::Machine, "InstallDir") = programFolder;
    {
        // The block closes both streams, so the text is on disk before StartUp() reads it.
        std::ofstream o(programFolder + "/tavriopt.cfg");
        o << "2\n0\n15\n-4\n7\n1\n0\n1\n4\n1\n-1\n0.2\n0.05\n1\n";
        std::ofstream p(programFolder + "/printopt.cfg");
        p << "5\n6\n7\n8\n3\n";
    }
    ASSERT_TRUE(StartUp());
    const ProgramState& st = State();
    EXPECT_EQ(st.Options.Weighting, 0);
    EXPECT_EQ(st.Options.MaxIterations, 15);
    EXPECT_EQ(st.Options.MinFreqExponent, -4);
    EXPECT_FALSE(st.Options.AutoSignZImag);
    EXPECT_TRUE(st.Options.ReverseZImag);
    EXPECT_FALSE(st.Options.PeriodDecimal);
    EXPECT_EQ(st.Options.NoiseType, -1);
    EXPECT_DOUBLE_EQ(st.Options.NoiseLevelUnity, 0.2);
    // The background choice comes from the option file and reaches the window through the hook;
    // without the file it is false.
    EXPECT_TRUE(main.white);
    EXPECT_EQ(st.Print.QuadrantItem[1], 5);
    EXPECT_EQ(st.Print.QuadrantItem[4], 8);
    EXPECT_EQ(st.Print.LayoutCode, 3);
}

TEST_F(StartUpTest, TheFourFoldersAreWrittenBackAtExit) {
    ASSERT_TRUE(StartUp());
    AppFolders& f = State().Folders;
    f.DataFolder = "/d/";
    f.ParFolder = "/p/";
    f.PicsFolder = "/x/";
    f.DocFolder = "/w/";
    // This folder has no setting. Were it written, the number of slots compared below would grow
    // by one.
    f.ReportFolder = "/not stored/";
    // Read before the slots are counted, because Value() would add the slot if it were missing.
    const std::string appPath = Value(SettingsScope::User, "AppPath");
    const size_t count = services.settings.values.size();
    ASSERT_TRUE(WriteRegistrySettings());
    EXPECT_EQ(Value(SettingsScope::User, "DataPath"), "/d/");
    EXPECT_EQ(Value(SettingsScope::User, "ParPath"), "/p/");
    EXPECT_EQ(Value(SettingsScope::User, "PicsPath"), "/x/");
    EXPECT_EQ(Value(SettingsScope::User, "DocPath"), "/w/");
    EXPECT_EQ(Value(SettingsScope::User, "AppPath"), appPath);
    EXPECT_EQ(services.settings.values.size(), count);

    // The next start comes back with them.
    ResetProgramState();
    // The state was reset but the store was not, so these folders can only come from what the exit
    // wrote.
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(State().Folders.DataFolder, "/d/");
    EXPECT_EQ(State().Folders.DocFolder, "/w/");
}

TEST_F(StartUpTest, SettingsThatCannotBeStoredAreReportedAndStartUpGoesOn) {
    services.settings.failWrites = true;
    // The result says that something could not be stored, not that start-up stopped: the checks
    // below find the state filled in all the same.
    EXPECT_FALSE(StartUp());
    // A first start stores six values and every write fails here, yet only one message may appear.
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_NE(services.messages.transcript()[0].text.find("InstallDir"), std::string::npos);
    // The rest of the sequence ran.
    EXPECT_EQ(State().Folders.AppFolder, programFolder);
    EXPECT_EQ(State().Folders.DataFolder, programFolder + "/data/");
    EXPECT_EQ(State().Circuit.Code, "R(CR)");
    EXPECT_EQ(State().Params.ParamCount, 3);
    EXPECT_EQ(main.calls.back(), "ShowSplashScreen");

    // Drops the message of the start, so that the count below is that of the exit alone.
    services.messages.clear();
    EXPECT_FALSE(WriteRegistrySettings());
    EXPECT_EQ(services.messages.transcript().size(), 1u);
}

TEST_F(StartUpTest, DefaultSettings) {
    ProgramState& st = State();
    // Each field is first given a value other than its default, so a line missing from
    // SetDefaultSettings() shows up as a leftover. A new default needs its line in both halves of
    // this test.
    st.Fit.SampleArea = 3;
    st.Options.ScientificFormat = false;
    st.Fit.SimplexStep = 1;
    st.Fit.MaxEvaluations = 5;
    st.Fit.SimplexTolerance = st.Fit.ChiSqTolerance = st.Fit.ParamTolerance = 1;
    st.Fit.NoiseWindow = 9;
    st.Fit.ResistanceScale = 1e6;
    st.Spectrum.HighImpedance = true;
    st.Options.NoiseType = -1;
    st.Options.NoiseLevelUnity = st.Options.NoiseLevelModulus = 5;
    st.Run.UserStartValues = true;
    st.Options.Weighting = 0;
    st.Run.PlotKind = 5;
    st.Fit.ChiSqDivisor = 17;
    st.Run.SimulateMode = st.Run.ResultsComputed = st.Run.SimulatedResults = true;
    st.Run.DataLoaded = st.Run.KKView = true;
    st.Run.IterateMode = false;
    st.Fit.SkipThreshold = 1;
    st.Spectrum.PointCount = 40;
    st.Extrap.ExtrapDivisor = 7;
    st.Extrap.ExtrapolationOrder = st.Extrap.ExtrapolationOrder2 = 8;
    st.Extrap.ExtrapolationMode = 0;
    st.Extrap.OmegaLow = st.Extrap.OmegaHigh = 1;

    SetDefaultSettings();

    EXPECT_DOUBLE_EQ(st.Fit.SampleArea, 1.0);
    EXPECT_TRUE(st.Options.ScientificFormat);
    EXPECT_DOUBLE_EQ(st.Fit.SimplexStep, 0.3);
    EXPECT_EQ(st.Fit.MaxEvaluations, 200000);
    EXPECT_DOUBLE_EQ(st.Fit.SimplexTolerance, 5e-7);
    EXPECT_DOUBLE_EQ(st.Fit.ChiSqTolerance, 1e-5);
    EXPECT_DOUBLE_EQ(st.Fit.ParamTolerance, 0.1);
    EXPECT_EQ(st.Fit.NoiseWindow, 3);
    EXPECT_DOUBLE_EQ(st.Fit.ResistanceScale, 1.0);
    EXPECT_FALSE(st.Spectrum.HighImpedance);
    EXPECT_EQ(st.Options.NoiseType, 1);
    EXPECT_DOUBLE_EQ(st.Options.NoiseLevelUnity, 0.1);
    EXPECT_DOUBLE_EQ(st.Options.NoiseLevelModulus, 0.01);
    EXPECT_FALSE(st.Run.UserStartValues);
    EXPECT_EQ(st.Options.Weighting, 1);
    EXPECT_EQ(st.Run.PlotKind, 1);
    EXPECT_EQ(st.Fit.ChiSqDivisor, 1);
    // Joined into one check: a single flag left true makes it fail.
    EXPECT_FALSE(st.Run.SimulateMode || st.Run.ResultsComputed || st.Run.SimulatedResults ||
                 st.Run.DataLoaded || st.Run.KKView);
    EXPECT_TRUE(st.Run.IterateMode);
    EXPECT_EQ(st.Fit.SkipThreshold, 50);
    EXPECT_EQ(st.Spectrum.PointCount, 0);
    EXPECT_EQ(st.Extrap.ExtrapDivisor, 2);
    EXPECT_EQ(st.Extrap.ExtrapolationOrder, 3);
    EXPECT_EQ(st.Extrap.ExtrapolationOrder2, 3);
    EXPECT_EQ(st.Extrap.ExtrapolationMode, 1);
    // The limits are angular frequencies, 2 pi f. The range 1e-4 to 1e6 therefore becomes about
    // 6.28e-4 to 6.28e6.
    EXPECT_DOUBLE_EQ(st.Extrap.OmegaLow, TwoPi * 1e-4);
    EXPECT_DOUBLE_EQ(st.Extrap.OmegaHigh, TwoPi * 1e6);
    for (int r = 1; r <= MaxParams; ++r) EXPECT_TRUE(DefaultParamWindow().fixed[r]);
    // Comparing the whole list shows that setting the defaults reaches the main window through
    // this one call and no other.
    EXPECT_EQ(main.calls, std::vector<std::string>{"ShowSampleArea"});
}

TEST_F(StartUpTest, WritersCreateTheFoldersStartUpOnlyNames) {
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(fs::is_empty(programFolder));
    // The option file lies in the program folder itself; a missing program
    // folder is created by the writer.
    State().Folders.AppFolder = programFolder + "/moved/away";
    // Neither "moved" nor "away" exists yet, so the writer has to create more than one level.
    ASSERT_TRUE(WriteOptionFile());
    EXPECT_TRUE(fs::exists(programFolder + "/moved/away/tavriopt.cfg"));
}

}  // namespace

// A file read at start-up under its fixed name that cannot serve (a named
// pipe, a device, a folder, a file far larger than such a file) is set aside
// with one message naming it and why; the program starts at once on the
// defaults the file would have changed, and the file is left as it is.
// (The settings files are the store's: here the store reports them
// unusable; the real store's check is tested with it.)
TEST_F(StartUpTest, StartUpFilesThatCannotServeAreSetAsideAndTheDefaultsStay) {
    Value(SettingsScope::Machine, "InstallDir") = programFolder;
    // A start with neither file present supplies the values to compare with. It must also stay
    // silent, since a file that is merely absent is no reason for a message.
    ASSERT_TRUE(StartUp());
    // Copies, not references, because State() is reset and filled again in each round below.
    const ProgramOptions defaults = State().Options;
    const PrintLayout defaultPrint = State().Print;
    ASSERT_TRUE(services.messages.transcript().empty());

    const std::string option = programFolder + "/tavriopt.cfg", print = programFolder + "/printopt.cfg";
    for (const std::string& file : {option, print}) {
        for (const testing_support::NoFileKind& k : testing_support::NoFileKinds()) {
            const std::string name = fs::path(file).filename().string() + " as a " + k.name;
            SCOPED_TRACE(name);
            ResetProgramState();
            Value(SettingsScope::Machine, "InstallDir") = programFolder;
            services.messages.clear();
            ASSERT_TRUE(k.make(file));
            const std::string before = testing_support::WhatStandsUnder(file);
            const auto start = std::chrono::steady_clock::now();
            {
                // Opening a named pipe that has no writer blocks, so a start that simply opened
                // the file would hang instead of failing. The inner block ends the guard as soon
                // as StartUp() returns.
                testing_support::Watchdog guard("start-up with " + name, std::chrono::seconds(3), {file});
                StartUp();
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_LT(seconds, 1.0);
            const auto& shown = services.messages.transcript();
            // Exactly one: the other file is absent during this round and is not mentioned.
            ASSERT_EQ(shown.size(), 1u);
            // The file lies in the program folder, so the message shows its short form, such as
            // ".../tavriopt.cfg", with the rest on the next line.
            EXPECT_NE(shown[0].text.find(".../" + fs::path(file).filename().string() + "\ncannot be read"),
                      std::string::npos)
                << shown[0].text;
            EXPECT_NE(shown[0].text.find(k.why), std::string::npos) << shown[0].text;
            EXPECT_EQ(State().Options.MaxIterations, defaults.MaxIterations);
            EXPECT_EQ(State().Options.Weighting, defaults.Weighting);
            EXPECT_EQ(State().Options.NoiseType, defaults.NoiseType);
            for (int q = 1; q <= 4; ++q) EXPECT_EQ(State().Print.QuadrantItem[q], defaultPrint.QuadrantItem[q]);
            EXPECT_EQ(State().Print.LayoutCode, defaultPrint.LayoutCode);
            // The rest of the sequence ran.
            EXPECT_EQ(State().Circuit.Code, "R(CR)");
            EXPECT_EQ(main.calls.back(), "ShowSplashScreen");
            EXPECT_EQ(testing_support::WhatStandsUnder(file), before);
            // Frees the name for the next kind, and leaves the second file to be tested without
            // the first.
            fs::remove(file);
        }
    }

    // The settings of either scope in a file that cannot serve: said once,
    // the folders of a first start, nothing written to that scope, at start
    // or at exit.
    for (const SettingsScope scope : {SettingsScope::Machine, SettingsScope::User}) {
        SCOPED_TRACE(scope == SettingsScope::Machine ? "machine settings" : "user settings");
        ResetProgramState();
        services.messages.clear();
        // Removes the InstallDir planted in the first part. With it gone, both rounds have to find
        // the program folder from the working directory.
        services.settings.values.clear();
        Value(SettingsScope::User, "AppPath") = "/elsewhere";
        Value(SettingsScope::User, "DataPath") = "/elsewhere/data/";
        services.settings.unusable[scope] = {"/home/a/.config/Pellucor/settings.ini",
                                             "it is not a file (a named pipe or a device)"};
        // The scope of the file set aside holds what it held, at start and at exit.
        auto held = [&] {
            // Picks the slots of one scope by their first letter, M or U. The other scope still
            // serves and may be written, as InstallDir is on a first start, so comparing the whole
            // store would fail for no reason.
            std::map<std::string, std::string> v;
            for (const auto& [slot, value] : services.settings.values)
                if (slot[0] == (scope == SettingsScope::Machine ? 'M' : 'U')) v[slot] = value;
            return v;
        };
        const std::map<std::string, std::string> before = held();
        StartUp();
        const auto& shown = services.messages.transcript();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].text.find("/home/a/.config/Pellucor/settings.ini\ncannot be read: it is not a file"),
                  std::string::npos)
            << shown[0].text;
        EXPECT_EQ(State().Folders.AppFolder, programFolder);  // the working folder
        // The user's stored folders are read only from a file that serves.
        EXPECT_EQ(State().Folders.DataFolder,
                  scope == SettingsScope::User ? programFolder + "/data/" : std::string("/elsewhere/data/"));
        services.messages.clear();
        WriteRegistrySettings();
        EXPECT_TRUE(services.messages.transcript().empty());
        // Otherwise the machine scope would still be unusable in the user round, and two scopes
        // would be reported instead of one.
        services.settings.unusable.clear();
        EXPECT_EQ(held(), before);
    }
}
