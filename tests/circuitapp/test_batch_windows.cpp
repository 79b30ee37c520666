// Lumarest's batch, job-monitor and project-group windows driven through the
// real main window as a person would: set up a batch in the set-up window,
// run it, read its statistics, step through its results, make a project
// group of them, plot it and print it.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <fstream>
#include <vector>

#include <sys/stat.h>

#include "apps/LumarestCommands.h"
#include "circuitapp/PagePrinting.h"
#include "circuitapp/TBatchForm.h"
#include "circuitapp/TJobReqForm.h"
#include "circuitapp/TManagerForm.h"
#include "circuitapp/batch/BatchFiles.h"
#include "circuitapp/batch/ResultPaths.h"
#include "BatchWindowsFixture.h"
#include "platform/testing/GfxDoubles.h"

using namespace pellucor;
using namespace pellucor::mainwindow;
using namespace pellucor::testing_support;
namespace fs = std::filesystem;
using platform::MsgResult;


// Two passes over the same six model and file pairs: first each pair is fitted by hand through the
// main window and its files are kept in memory, then one batch does all six. The batch has to
// write byte for byte the same parameter and history files.
TEST_F(BatchWindowsTest, EveryJobOfTwoModelsAndThreeFilesWritesTheFilesOfTheMainRoad) {
    MakeProgramFolder("batch_windows_main_road");
    WriteCells();
    // Each pair fitted alone through the main road, in a program started anew.
    std::map<std::string, std::pair<std::string, std::string>> road;
    for (const char* m : kModels)
        for (const char* file : kFiles) {
            // State and windows are both reset before each start, so that no option, model or
            // spectrum of the pair before can influence this fit.
            ResetProgramState();
            ResetWindows();
            TMainForm& f = StartLumarest();
            services.fileDialogs.AnswerOpen((root / "data" / file).string());
            f.Open1Click();
            // The batch pass sets the same value. With different options in the two passes the
            // files could differ for a reason that has nothing to do with the batch.
            State().Options.NoiseType = -1;
            ChooseModel(m, &fitwin::TCDCForm::RadioButton2);
            // Both answers are queued before Model1Click, because the boxes they answer come up
            // inside that call and the test gets no turn in between.
            services.messages.Answer(MsgResult::Yes);
            services.messages.Answer(MsgResult::Yes);
            f.Model1Click();
            // Whatever is still hooked to an open modal window is taken off here, so that it
            // cannot act on a window opened later in the pass.
            modal.runner.whileOpen = nullptr;
            const std::string name = fs::path(file).stem().string() + ", " + m + ".par";
            // Taking 4 characters off removes ".par": "a, R(CR).par" becomes "a, R(CR)" and then
            // "a, R(CR).hst" in the history folder.
            const fs::path par = root / "par" / name, hst = root / "hist" / (name.substr(0, name.size() - 4) + ".hst");
            // A fit that ends where the data determine no error is not offered
            // for saving; the person saves it with "Save Parameters", as the
            // batch saves every job.
            if (!fs::exists(par)) {
                services.messages.clear();
                services.messages.Answer(MsgResult::Yes);
                f.SaveParsClick();
            }
            ASSERT_TRUE(fs::is_regular_file(par)) << name << "\n" << ::testing::PrintToString(Texts());
            road[name] = {ReadText(par), ReadText(hst)};
            // The contents are in memory by now. Both files are deleted so that the batch must
            // write its own; a file left here would pass the comparison below even if the batch
            // wrote nothing.
            fs::remove(par);
            fs::remove(hst);
            form.reset();
        }
    ResetProgramState();
    ResetWindows();
    TMainForm& f = StartLumarest();
    State().Options.NoiseType = -1;
    std::vector<circuitapp::JobRow> seen;
    // Job numbers are box numbers: ten boxes for each model, one for each file. Box 2 is model 1
    // with file 2, box 13 is model 2 with file 3, so these six numbers tick every pair of the two
    // models and three files.
    RunBatch(f,
             {{kModels[0], kModels[1]},
              {kFiles[0], kFiles[1], kFiles[2]},
              {1, 2, 3, 11, 12, 13},
              (root / "batch" / "run1.cfg").string(),
              {}},
             &seen);
    for (const auto& [name, files] : road) {
        const fs::path par = root / "par" / name;
        ASSERT_TRUE(fs::is_regular_file(par)) << name << "\n" << ::testing::PrintToString(Texts());
        EXPECT_EQ(ReadText(par), files.first) << name;
        EXPECT_EQ(ReadText(root / "hist" / (name.substr(0, name.size() - 4) + ".hst")), files.second) << name;
    }
    // The statistics file, read back by the monitor's activation.
    const fs::path sta = root / "batch" / "run1.sta";
    ASSERT_TRUE(fs::is_regular_file(sta));
    EXPECT_TRUE(Said(".../batch/run1.sta"));
    // An assertion that ends the test, because the loop below indexes six rows without checking.
    ASSERT_EQ(seen.size(), 6u);
    // The rows run model by model, with the files in order inside each model. "R(C(RL))" comes
    // before "R(CR)" because they first differ at the fourth character, where "(" sorts before
    // "R".
    const std::string names[] = {"a, R(C(RL)).par", "b, R(C(RL)).par", "c, R(C(RL)).par",
                                 "a, R(CR).par",    "b, R(CR).par",    "c, R(CR).par"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(seen[k].description, names[k]);
        EXPECT_TRUE(seen[k].ticked);
        // The test clock stands still unless a test moves it, so each job starts at the same
        // moment and its elapsed time is zero.
        EXPECT_EQ(seen[k].started, "12/10/2026    14:05:09");
        EXPECT_EQ(seen[k].elapsed, "   00:00:000");
    }
    // A batch that runs to its end clears the flag; the stop test further down shows that a forced
    // termination leaves it set.
    EXPECT_FALSE(State().Run.BatchMode);
}

// Models and files are handed over out of order and one model is left unticked. The test then
// compares every set-up, report and group file with text written out by hand, and opens the set-up
// again to see that nothing was lost on the way.
TEST_F(BatchWindowsTest, SetupFilesAreTheHandMadeOnes) {
    MakeProgramFolder("batch_windows_setup_files");
    WriteCells();
    TMainForm& f = StartLumarest();
    State().Options.NoiseType = -1;
    // Only model 2's pairs ("R(CR)" sorts after "R(C(RL))").
    RunBatch(f, {{"R(CR)", "R(C(RL))"}, {"b.txt", "a.txt", "c.txt"}, {11, 12, 13}, (root / "batch" / "s.cfg").string(), {}});
    const fs::path b = root / "batch";
    // The set-up file is four lines in a fixed order: model list, data file list, data folder,
    // result folder. Paths below the program folder are shortened to "...", and each line ends in
    // CR LF.
    EXPECT_EQ(ReadText(b / "s.cfg"), ".../batch/s.mdl\r\n.../batch/s.lst\r\n.../data/\r\n.../par/\r\n");
    EXPECT_EQ(ReadText(b / "s.mdl"), "R(C(RL))\r\nR(CR)\r\n");
    EXPECT_EQ(ReadText(b / "s.lst"), "a.txt\r\nb.txt\r\nc.txt\r\n");
    std::string chk;
    // One line for each of the 40 boxes, counted from 0 here and from 1 in the window: k = 10 to
    // 12 are boxes 11 to 13, the three files of model 2.
    for (int k = 0; k < 40; ++k) chk += (k >= 10 && k <= 12) ? " 1 \n" : " 0 \n";
    EXPECT_EQ(ReadText(b / "s.chk"), chk);
    // The readable job list names every listed pair, ticked or not. Unlike the model and file
    // lists it ends its lines with a bare LF, and it gives the set-up file's own path in full.
    EXPECT_EQ(ReadText(b / "s.tmp"),
              "12/10/2026,  14:05:09\n" + (b / "s.cfg").string() +
                  "\n\n"
                  "    2                   = the number of models \n"
                  "R(C(RL))\nR(CR)\n\n.../data/\n.../par/\n\n"
                  "    3                    = the number of files \n"
                  "a.txt\nb.txt\nc.txt\n\n"
                  "Job identification \n"
                  "a, R(C(RL)).par    : skipped...\nb, R(C(RL)).par    : skipped...\nc, R(C(RL)).par    : skipped...\n"
                  "a, R(CR).par    : selected...\nb, R(CR).par    : selected...\nc, R(CR).par    : selected...\n");
    // The jobs became a project group in the report folder.
    EXPECT_EQ(ReadText(root / "report" / "s.grp"), "a, R(CR).par\r\nb, R(CR).par\r\nc, R(CR).par\r\n");
    // The group's folder file keeps full paths, not the shortened ones of the set-up, each with a
    // closing slash.
    EXPECT_EQ(ReadText(root / "report" / "s.fdr"), (root / "data").string() + "/\r\n" + (root / "par").string() + "/\r\n");
    // A pair that was listed but not ticked must not be fitted.
    EXPECT_FALSE(fs::exists(root / "par" / "a, R(C(RL)).par"));
    // The statistics: three skipped rows, three completed.
    const std::string sta = ReadText(b / "s.sta");
    // Available jobs are all listed pairs, 2 models times 3 files, and not just the three that
    // were ticked. Skipped ones get a row of their own.
    EXPECT_NE(sta.find("    6           = the number of available jobs \n\n"
                       "a, R(C(RL)).par\nSkipped... \n\n"),
              std::string::npos)
        << sta;
    EXPECT_NE(sta.find("a, R(CR).par\nCompleted.------ Start time, end time, and execution time : \n"
                       "12/10/2026    14:05:09\n12/10/2026    14:05:09\n   00:00:000\n\n"),
              std::string::npos)
        << sta;

    // Opened again in the set-up window: the same lists and boxes.
    TBatchForm& batch = Batch();
    // Activation empties the window, so it has to come before OpenSetup. The other way round the
    // lists just read would be gone.
    batch.FormActivate();
    ASSERT_TRUE(batch.OpenSetup((b / "s.cfg").string()));
    EXPECT_EQ(batch.Models(), (std::vector<std::string>{"R(C(RL))", "R(CR)"}));
    EXPECT_EQ(batch.Files(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    // All 40 boxes are compared, so a stray tick outside the listed pairs is caught as well.
    for (int box = 1; box <= 40; ++box) EXPECT_EQ(batch.CheckBox(box)->isChecked(), box >= 11 && box <= 13) << box;
    EXPECT_EQ(batch.PathLines(), (std::vector<std::string>{".../batch/s.mdl", ".../batch/s.lst", ".../data/", ".../par/"}));
}

// Works on real folders below the test's program folder and checks the folder list, the file list
// under two filters, a typed mask and the opening of a folder from the list.
TEST_F(BatchWindowsTest, TheFileBrowserListsTheRealFolderTree) {
    MakeProgramFolder("batch_windows_browser");
    WriteCells();
    fs::create_directories(root / "data" / "Cell data");
    // A file that the first filter must hide and the second must show.
    std::ofstream(root / "data" / "notes.dat") << "x\n";
    TMainForm& f = StartLumarest();
    (void)f;
    TBatchForm& b = Batch();
    b.Browser->ChangeFolder((root / "data").string());
    std::vector<std::string> folders;
    for (int i = 0; i < b.DirectoryListBox1->count(); ++i)
        folders.push_back(b.DirectoryListBox1->item(i)->text().trimmed().toStdString());
    // The way down ends in "data", the folders inside follow.
    ASSERT_GE(folders.size(), 4u);
    // The list starts at the root of the file system. How many rows lie between it and "data"
    // depends on where the tests run, so the next check looks at just the last four.
    EXPECT_EQ(folders.front(), "/");
    // The way down ends in "data"; its folders follow, sorted.
    EXPECT_EQ(std::vector<std::string>(folders.end() - 4, folders.end()),
              (std::vector<std::string>{"data", "Cell data", "export data", "simulation data"}));
    std::vector<std::string> files;
    for (int i = 0; i < b.FileListBox1->count(); ++i) files.push_back(b.FileListBox1->item(i)->text().toStdString());
    EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    // Another filter, then Ctrl+S with a mask typed in the edit.
    b.FilterComboBox1->setCurrentIndex(1);
    ASSERT_EQ(b.FileListBox1->count(), 1);
    EXPECT_EQ(b.FileListBox1->item(0)->text(), "notes.dat");
    b.FileEdit->setText("c.*");
    // Ctrl+S reaches the key handler as character 19, S being the 19th letter. The mask "c.*" then
    // takes the place of the chosen filter, and the listing changes from notes.dat to c.txt.
    EXPECT_TRUE(b.Browser->FileEditKeyPress(19));
    ASSERT_EQ(b.FileListBox1->count(), 1);
    EXPECT_EQ(b.FileListBox1->item(0)->text(), "c.txt");
    // A folder of the list opens when activated.
    emit b.DirectoryListBox1->itemActivated(b.DirectoryListBox1->item(b.DirectoryListBox1->count() - 3));
    // The last four rows are "data", "Cell data", "export data" and "simulation data", so the row
    // at count - 3 is "Cell data". The browser reports its folder with a closing slash.
    EXPECT_EQ(b.Browser->Folder(), (root / "data" / "Cell data").string() + "/");
}

// Goes one past each limit through the add buttons: an eleventh file, a fifth model and a circuit
// code of 41 characters. It then puts the long code into the list past the button, to show that
// the list check refuses it too.
TEST_F(BatchWindowsTest, ListsRefuseWhatTheJobBoxesCannotHold) {
    MakeProgramFolder("batch_windows_limits");
    // Eleven files, f10.txt to f20.txt, one more than a batch takes.
    for (int i = 0; i < 11; ++i) WriteRcrData(kCells[0], "f" + std::to_string(10 + i) + ".txt");
    // The two literals are joined by the language into "extra.txt".
    std::ofstream(root / "data" / "extra" ".txt") << "1 1 1\n";
    TMainForm& f = StartLumarest();
    (void)f;
    TBatchForm& b = Batch();
    b.FormActivate();
    b.Browser->ChangeFolder((root / "data").string());
    for (int i = 0; i < 11; ++i) {
        // The selection has to succeed for the eleventh file too. Otherwise the refusal below
        // might come from a file that was not found and not from the full list.
        ASSERT_TRUE(b.Browser->SelectFile("f" + std::to_string(10 + i) + ".txt"));
        b.AddButton1Click();
    }
    // The refused file leaves the ten already listed in place.
    EXPECT_EQ(b.Files().size(), 10u);
    ASSERT_FALSE(services.messages.transcript().empty());
    EXPECT_EQ(services.messages.transcript().back().text, "A batch takes at most 10 data files.");

    const std::string longCode = "R(CR)(CR)(CR)(CR)(CR)(CR)(CR)(CR)(CR)(CR)";  // 41 characters
    std::vector<std::string> offered = {"R(CR)", "R(C(RL))", "R(CR)(CR)", "R(Q(RW))", "R(L(CR))", longCode};
    std::vector<std::string> said;
    for (const std::string& code : offered) {
        // Stands in for the model window: the add button gets this code as the person's choice.
        // The code is captured by value, so the function owns its copy.
        b.ChooseModel = [code] { return std::optional<std::string>(code); };
        // Cleared for each code, so that the text stored at the end of the pass belongs to this
        // click; an empty string means the code was accepted.
        services.messages.clear();
        b.AddBtn6Click();
        said.push_back(services.messages.transcript().empty() ? "" : services.messages.transcript().back().text);
    }
    // Five of the six codes are short enough and four fit. The fifth, said[4], meets the full
    // list, while said[5] names the length although the list is full by then.
    EXPECT_EQ(b.Models().size(), 4u);
    EXPECT_EQ(said[4], "A batch takes at most 4 models.");
    EXPECT_EQ(said[5], longCode + "\nA circuit code has at most 39 characters.");
    // A code that is too long, listed anyway (an edited model list file), is
    // refused by the check and never reaches the circuit.
    State().Circuit.Code = "R(CR)";
    // SetModels does not apply the length limit of the add button, so CheckModelList is the one
    // that has to catch the long code.
    b.SetModels({"R(CR)", longCode});
    services.messages.clear();
    EXPECT_FALSE(b.CheckModelList());
    EXPECT_EQ(services.messages.transcript().back().caption, "Invalid CDC format");
    EXPECT_EQ(State().Circuit.Code, "R(CR)");
}

// Checking a file list means reading data files while the person may have a spectrum loaded. The
// test loads one, runs the check over three other files and compares the point count, a value and
// the file name with those from before.
TEST_F(BatchWindowsTest, ListChecksLeaveTheSpectrumAndItsNameAlone) {
    MakeProgramFolder("batch_windows_scratch");
    WriteCells();
    const fs::path mine = WriteRcrData(Rcr{100, 1e-6, 5000}, "mine.txt", 25);
    TMainForm& f = StartLumarest();
    services.fileDialogs.AnswerOpen(mine.string());
    f.Open1Click();
    ASSERT_EQ(State().Spectrum.PointCount, 25);
    const double z1 = State().Spectrum.ZReal[1];
    TBatchForm& b = Batch();
    b.FormActivate();
    b.Browser->ChangeFolder((root / "data").string());
    for (const char* file : kFiles) {
        ASSERT_TRUE(b.Browser->SelectFile(file));
        b.AddButton1Click();
    }
    EXPECT_TRUE(b.CheckFileList());
    EXPECT_EQ(State().Spectrum.PointCount, 25);
    // An exact comparison of floating-point values on purpose: the value must not have been
    // touched, so no tolerance is needed.
    EXPECT_EQ(State().Spectrum.ZReal[1], z1);
    EXPECT_EQ(State().Files.DataFileName, mine.string());
}

TEST_F(BatchWindowsTest, ACancelledSetupSaveRunsNothing) {
    MakeProgramFolder("batch_windows_cancelled_save");
    WriteCells();
    TMainForm& f = StartLumarest();
    // The empty fourth entry, where the other tests give a path, is the cancelled save. With no
    // saved set-up there is nothing a run could work from.
    RunBatch(f, {{"R(CR)"}, {"a.txt"}, {1}, std::nullopt, {}});
    EXPECT_FALSE(fs::exists(root / "par" / "a, R(CR).par"));
    // The folder must be entirely empty: a cancelled save may not leave a model list, file list or
    // check file behind either.
    EXPECT_TRUE(fs::is_empty(root / "batch"));
    // Neither the monitor nor a message of a run.
    for (const auto& s : modal.runner.shown) EXPECT_NE(s.name, "JobReqForm");
    EXPECT_FALSE(Said("Forced termination."));
}

// Calls five commands from inside a running batch, through the hook in the message pump. Each has
// to answer with one refusal and leave the batch to finish.
TEST_F(BatchWindowsTest, WhileABatchRunsCommandsThatChangeDataAreRefused) {
    MakeProgramFolder("batch_windows_run_lock");
    WriteCells();
    TMainForm& f = StartLumarest();
    State().Options.NoiseType = -1;
    std::vector<std::string> refused;
    bool tried = false;
    // The hook fires once the pump has been called three times. The pump turns while a job is
    // being worked on, so the commands arrive in the middle of the run.
    services.pump.stopAfter = 3;
    services.pump.onStop = [&] {
        // The hook may fire again after the first time; the flag keeps the commands and their
        // messages to a single round.
        if (tried) return;
        tried = true;
        apps::LumarestCommands& c = *apps::LumarestCommands::Of(f);
        // The handlers are called directly, past the menu, so the refusal must come from the
        // handlers themselves. That the menu entries are also disabled is checked separately
        // below.
        for (auto [name, handler] : std::vector<std::pair<std::string, std::function<void()>>>{
                 {"Open", [&] { f.Open1Click(); }},
                 {"Setup & Process", [&] { c.Batchmode1Click(); }},
                 {"Check Progress", [&] { c.CheckStatusClick(); }},
                 {"Locate Results", [&] { c.Examinebatchresults1Click(); }},
                 {"Print Project Group", [&] { c.PrintMangerClick(); }}}) {
            const size_t before = services.messages.transcript().size();
            handler();
            // Exactly one new message counts as refused. A command that stayed silent or led on to
            // further boxes would be missing from the list compared at the end.
            if (services.messages.transcript().size() == before + 1) refused.push_back(name);
        }
        EXPECT_FALSE(f.findChild<QAction*>("CheckProgress1")->isEnabled());
        EXPECT_FALSE(f.findChild<QAction*>("Batchmode1")->isEnabled());
    };
    RunBatch(f, {{"R(CR)"}, {"a.txt", "b.txt"}, {1, 2}, (root / "batch" / "lock.cfg").string(), {}});
    // Shows that the hook ran at all; the checks inside it prove nothing if the pump never reached
    // the third call.
    ASSERT_TRUE(tried);
    EXPECT_EQ(refused, (std::vector<std::string>{"Open", "Setup & Process", "Check Progress", "Locate Results",
                                                 "Print Project Group"}));
    // The batch itself went on to its end.
    EXPECT_TRUE(fs::is_regular_file(root / "par" / "b, R(CR).par"));
    // The statistics file is missing after a forced stop, so its presence shows that the refused
    // commands did not cut the batch short.
    EXPECT_TRUE(fs::is_regular_file(root / "batch" / "lock.sta"));
    EXPECT_TRUE(f.findChild<QAction*>("CheckProgress1")->isEnabled());
}

// Stops a batch of three while b.txt is being fitted. The finished first job keeps its result, the
// second and third leave none, and neither the statistics file nor the monitor appears.
TEST_F(BatchWindowsTest, AStopInTheSecondJobEndsWithForcedTermination) {
    MakeProgramFolder("batch_windows_stop");
    WriteCells();
    TMainForm& f = StartLumarest();
    State().Options.NoiseType = -1;
    // Counts the pump calls made while b.txt is the loaded file, not jobs.
    int jobs = 0;
    RunBatch(f, {{"R(CR)"}, {"a.txt", "b.txt", "c.txt"}, {1, 2, 3}, (root / "batch" / "stop.cfg").string(),
                 [&](TBatchForm&) {
                     // The person closes the progress window in the second job.
                     services.pump.stopAfter = services.pump.calls + 1;
                     // Fires on the next pump call and sets itself up again each time. During
                     // a.txt the name test fails, so the counter stays at 0; during b.txt it goes
                     // 1, 2, 3 and the third call asks for the stop. The stop thus falls inside
                     // the second job however many calls the first one takes.
                     services.pump.onStop = [&] {
                         if (State().Files.DataFileName.find("b.txt") != std::string::npos && ++jobs == 3)
                             State().Run.StopRequested = true;
                         else
                             services.pump.stopAfter = services.pump.calls + 1;
                     };
                 }});
    EXPECT_TRUE(Said("Forced termination."));
    EXPECT_TRUE(fs::is_regular_file(root / "par" / "a, R(CR).par"));
    EXPECT_FALSE(fs::exists(root / "par" / "b, R(CR).par"));
    EXPECT_FALSE(fs::exists(root / "par" / "c, R(CR).par"));
    EXPECT_FALSE(fs::exists(root / "batch" / "stop.sta"));
    // The flag stays set after a forced termination, unlike after a batch that reached its end.
    EXPECT_TRUE(State().Run.BatchMode);
    for (const auto& s : modal.runner.shown) EXPECT_NE(s.name, "JobReqForm");
}

// Walks through the results of three ticked jobs as a ring, then takes away a result file, the
// choice of set-up and a data file in turn, to see what each loss does to the navigation.
TEST_F(BatchWindowsTest, NavigationLocatesStepsAndWraps) {
    MakeProgramFolder("batch_windows_navigation");
    WriteCells();
    TMainForm& f = StartLumarest();
    State().Options.NoiseType = -1;
    // Without a located set-up: message 34.
    services.messages.clear();
    apps::LumarestCommands::Of(f)->NextBtnClick();
    apps::LumarestCommands::Of(f)->BeginBtnClick();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"No batch specified... | Locate batch run results first!",
                                                 "No batch specified... | Locate batch run results first!"}));
    // Jobs (1, 2), (1, 3) and (2, 1): pair (1, 1) is not a job.
    RunBatch(f, {{"R(CR)", "R(C(RL))"}, {"a.txt", "b.txt", "c.txt"}, {2, 3, 11}, (root / "batch" / "nav.cfg").string(), {}});
    // The data file and circuit code now in the program state, which shows what a step really
    // loaded and not just which job it pointed to.
    auto loaded = [] { return fs::path(State().Files.DataFileName).filename().string() + " " + State().Circuit.Code; };
    services.fileDialogs.AnswerOpen((root / "batch" / "nav.cfg").string());
    apps::LumarestCommands::Of(f)->Examinebatchresults1Click();
    ASSERT_TRUE(State().Run.BatchResultLoaded) << ::testing::PrintToString(Texts());
    EXPECT_EQ(loaded(), "b.txt R(C(RL))");
    EXPECT_TRUE(State().Run.ResultsComputed);
    // Locating the results switches batch mode on; the run before it had ended with the flag
    // cleared.
    EXPECT_TRUE(State().Run.BatchMode);
    std::vector<std::string> steps;
    // Four steps over three jobs: from (1, 2) to (1, 3) and (2, 1), then round to (1, 2) and on to
    // (1, 3). The third step shows the wrap and the fourth that the order holds after it.
    for (int i = 0; i < 4; ++i) {
        apps::LumarestCommands::Of(f)->NextBtnClick();
        steps.push_back(loaded());
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"c.txt R(C(RL))", "a.txt R(CR)", "b.txt R(C(RL))", "c.txt R(C(RL))"}));
    apps::LumarestCommands::Of(f)->BeginBtnClick();
    EXPECT_EQ(loaded(), "b.txt R(C(RL))");
    // A job whose result file is gone: message 37, and the next step goes on.
    fs::remove(root / "par" / "c, R(C(RL)).par");
    services.messages.clear();
    // BeginBtnClick went back to (1, 2), so this step lands on (1, 3), whose result file has just
    // been removed. The position moves on all the same, which is why the step after it reaches (2,
    // 1), a.txt with R(CR).
    apps::LumarestCommands::Of(f)->NextBtnClick();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Cannot find results... | No valid parameter data"}));
    apps::LumarestCommands::Of(f)->NextBtnClick();
    EXPECT_EQ(loaded(), "a.txt R(CR)");
    // Locate cancelled: message 6 and nothing located.
    services.messages.clear();
    services.fileDialogs.AnswerOpen(std::nullopt);
    apps::LumarestCommands::Of(f)->Examinebatchresults1Click();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Error message | No work requested."}));
    // A cancelled choice also drops the set-up located earlier; the old results are not kept as a
    // fallback.
    EXPECT_FALSE(State().Run.BatchResultLoaded);
    // A listed data file deleted: its check's box, then "Moved or deleted ???".
    fs::remove(root / "data" / "a.txt");
    services.messages.clear();
    services.fileDialogs.AnswerOpen((root / "batch" / "nav.cfg").string());
    apps::LumarestCommands::Of(f)->Examinebatchresults1Click();
    // a.txt belongs to the last of the three jobs, yet the whole set-up is refused: the listed
    // data files are checked before any result is loaded.
    EXPECT_FALSE(State().Run.BatchResultLoaded);
    EXPECT_TRUE(Said("Moved or deleted ???"));
}

// The three windows at their start size after a batch, saved for a reviewer
// as build/<window>.png: every named control lies inside its window, and no
// two buttons or lists overlap.
TEST_F(BatchWindowsTest, WindowsAtTheirStartSizeAfterABatch) {
    MakeProgramFolder("batch_windows_pictures");
    WriteCells();
    TMainForm& f = StartLumarest();
    State().Options.NoiseType = -1;
    RunBatch(f, {{"R(CR)", "R(C(RL))"}, {kFiles[0], kFiles[1], kFiles[2]}, {1, 2, 3, 12}, (root / "batch" / "pic.cfg").string(), {}});
    TBatchForm& b = Batch();
    b.Browser->ChangeFolder((root / "data").string());
    ASSERT_TRUE(b.OpenSetup((root / "batch" / "pic.cfg").string()));
    const fs::path build = fs::path(PELLUCOR_TEST_OUTPUT_DIR).parent_path();
    for (QDialog* d : std::vector<QDialog*>{&b, &Monitor(), &Manager()}) {
        SCOPED_TRACE(d->objectName().toStdString());
        if (d == &Manager()) {
            Manager().FormActivate();
            Manager().Browser->ChangeFolder((root / "par").string());
        }
        d->show();
        // Showing the set-up window empties it (its activation): open again.
        if (d == &b) {
            ASSERT_TRUE(b.OpenSetup((root / "batch" / "pic.cfg").string()));
        }
        // Layout and painting are carried out by the event loop, so pending events are handled
        // before positions are read and the picture is taken.
        QApplication::processEvents();
        const QRect inside = d->rect();
        std::vector<QWidget*> controls;
        for (QWidget* w : d->findChildren<QWidget*>()) {
            // Direct children only. The inner parts of a compound control lie on top of their
            // parent by design and would be reported as overlaps.
            if (!w->isVisible() || w->objectName().isEmpty() || w->parentWidget() != d) continue;
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QListWidget*>(w)) continue;
            const QRect r(w->mapTo(d, QPoint(0, 0)), w->size());
            EXPECT_TRUE(inside.contains(r)) << w->objectName().toStdString();
            EXPECT_GT(r.width(), 10) << w->objectName().toStdString();
            EXPECT_GT(r.height(), 10) << w->objectName().toStdString();
            controls.push_back(w);
        }
        // j starts after i, so each pair is compared once and no control with itself.
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const QRect a(controls[i]->mapTo(d, QPoint(0, 0)), controls[i]->size());
                const QRect c(controls[j]->mapTo(d, QPoint(0, 0)), controls[j]->size());
                // Rectangles that merely touch at an edge do not intersect in Qt; they must share
                // at least one pixel to fail here.
                EXPECT_FALSE(a.intersects(c))
                    << controls[i]->objectName().toStdString() << " " << controls[j]->objectName().toStdString();
            }
        d->grab().save(QString::fromStdString((build / (d->objectName().toStdString() + ".png")).string()));
        d->hide();
    }
    // The monitor shows the rows of the batch: ticked jobs with their times.
    TJobReqForm& m = Monitor();
    // One row for each listed pair, ticked or not. Box 12 is model 2 with file 2, which is row 3 +
    // 1 = 4 counted from 0; row 3 is the same model with a.txt, which was not ticked.
    ASSERT_EQ(m.CheckListBox1->count(), 6);
    EXPECT_EQ(m.CheckListBox1->item(4)->checkState(), Qt::Checked);
    EXPECT_EQ(m.CheckListBox1->item(4)->text(), "b, R(CR).par");
    EXPECT_EQ(m.CheckListBox1->item(3)->checkState(), Qt::Unchecked);
    EXPECT_EQ(m.ListBox3->item(4)->text(), "   00:00:000");
}

TEST_F(BatchWindowsTest, CheckAllTicksTheListedPairsAndPrintSetupPrintsTheJobList) {
    MakeProgramFolder("batch_windows_check_print");
    WriteCells();
    TMainForm& f = StartLumarest();
    (void)f;
    TBatchForm& b = Batch();
    b.FormActivate();
    b.SetModels({"R(CR)", "R(C(RL))"});
    b.SetFiles({"a.txt", "b.txt", "c.txt"});
    // With two models and three files listed this ticks boxes 1 to 3 and 11 to 13 and none of the
    // others, since the other boxes stand for no pair.
    b.ChkBitBtn1Click();
    for (int box = 1; box <= 40; ++box)
        EXPECT_EQ(b.CheckBox(box)->isChecked(), (box >= 1 && box <= 3) || (box >= 11 && box <= 13)) << box;
    b.CheckBox(7)->setChecked(true);  // beyond the listed files: no job
    // Box 7 would be the seventh file of model 1, and only three are listed, so the count stays at
    // 6.
    EXPECT_EQ(b.CollectCheckedJobs(), 6);
    b.ClearBitBtn2Click();
    // Clearing, like ticking, touches the boxes of listed pairs only. The stray tick survives and
    // still counts as no job.
    EXPECT_TRUE(b.CheckBox(7)->isChecked());
    EXPECT_EQ(b.CollectCheckedJobs(), 0);

    services.messages.clear();
    b.PrintBitBtnClick();
    // The job list is printed from a saved set-up, so before SaveSetup the button answers with
    // this message.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Cannot print ... | Save setup first"}));

    platform::testing::RecordingPrinter printer;
    platform::testing::ScriptedPrintDialog dialog;
    dialog.Answer(true);
    platform::InstallPrintServices({&printer, &dialog});
    // Box 2 is the first model in sorted order, R(C(RL)), with b.txt, although R(CR) was handed
    // over first. The last check of the test relies on this.
    b.CheckBox(2)->setChecked(true);
    services.fileDialogs.AnswerSave((root / "batch" / "jobs.cfg").string());
    ASSERT_TRUE(b.SaveSetup());
    b.PrintBitBtnClick();
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(std::count(printer.log.begin(), printer.log.end(), "BeginDoc"), 1);
    EXPECT_TRUE(Printed(printer, "Processed Batch Job List - Lumarest 3.20d"));
    EXPECT_TRUE(Printed(printer, "Job identification"));
    EXPECT_TRUE(Printed(printer, "b, R(C(RL)).par    : selected..."));
}

// Without the output folder no job can save its results: every job is shown
// failed in the monitor and the statistics file, the person is told how many,
// and none is "Completed".
TEST_F(BatchWindowsTest, JobsWithoutTheirOutputFolderAreShownFailed) {
    MakeProgramFolder("batch_windows_failed_jobs");
    WriteCells();
    // Removed before the run; the check near the end shows that the batch does not create the
    // folder by itself.
    fs::remove_all(root / "par");
    TMainForm& f = StartLumarest();
    State().Options.NoiseType = -1;
    std::vector<circuitapp::JobRow> seen;
    RunBatch(f, {{"R(CR)"}, {kFiles[0], kFiles[1]}, {1, 2}, (root / "batch" / "nopar.cfg").string(), {}}, &seen);
    EXPECT_TRUE(Said("2 jobs ended without saved results (see the job monitor)."));
    ASSERT_EQ(seen.size(), 2u);
    for (const circuitapp::JobRow& r : seen) {
        // The tick says that the job was selected, not that it succeeded; failure has a flag and a
        // text of its own.
        EXPECT_TRUE(r.ticked);
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(r.completed, "Failed: no output folder");
    }
    const std::string sta = ReadText(root / "batch" / "nopar.sta");
    EXPECT_EQ(sta.find("Completed."), std::string::npos) << sta;
    EXPECT_NE(sta.find("Failed.------"), std::string::npos) << sta;
    EXPECT_FALSE(fs::exists(root / "par"));
    EXPECT_EQ(Monitor().ListBox2->item(0)->text(), "Failed: no output folder");
}

namespace {

// The longest line of a message: what sets a box's width.
size_t WidestLine(const std::string& text) {
    size_t widest = 0, at = 0;
    // The loop has no end condition because the last line, which has no line feed after it, must
    // still be measured before the break inside.
    for (size_t end = text.find('\n'); ; end = text.find('\n', at)) {
        widest = std::max(widest, (end == std::string::npos ? text.size() : end) - at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return widest;
}

}  // namespace

// A damaged job check file ticks nothing: the ticks of the set-up opened
// before it must not stay and run as this set-up's jobs.
TEST_F(BatchWindowsTest, ADamagedJobCheckFileTicksNoJobOfAnotherSetup) {
    MakeProgramFolder("batch_windows_damaged_chk");
    WriteCells();
    TMainForm& f = StartLumarest();
    State().Options.NoiseType = -1;
    RunBatch(f, {{"R(CR)"}, {"a.txt", "b.txt", "c.txt"}, {1, 2, 3}, (root / "batch" / "s.cfg").string(), {}});
    const fs::path b = root / "batch";
    // The check file is left out of the copy on purpose. The copied t.cfg still names the lists of
    // s inside, so both set-ups have the same models and files and differ only in the check file,
    // which goes by the set-up's own name.
    for (const char* ext : {".cfg", ".mdl", ".lst"}) fs::copy_file(b / ("s" + std::string(ext)), b / ("t" + std::string(ext)));
    // Two good lines come before the bad one: the ticks they stand for must be dropped as well,
    // not kept up to the damaged place.
    std::ofstream(b / "t.chk") << " 1 \n 1 \nx\n";
    TBatchForm& batch = Batch();
    batch.FormActivate();
    // Opened first so that boxes 1 to 3 are really ticked; without old ticks the test could not
    // show that they are removed.
    ASSERT_TRUE(batch.OpenSetup((b / "s.cfg").string()));
    ASSERT_TRUE(batch.CheckBox(1)->isChecked());
    services.messages.clear();
    batch.OpenSetup((b / "t.cfg").string());
    ASSERT_FALSE(services.messages.transcript().empty());
    EXPECT_EQ(services.messages.transcript()[0].caption, "Damaged job check file");
    for (int box = 1; box <= 40; ++box) EXPECT_FALSE(batch.CheckBox(box)->isChecked()) << box;
    // The stored job matrix is checked besides the boxes, because ticks left there would not be
    // seen in the window.
    for (int k = 0; k < 40; ++k) EXPECT_EQ(State().Batch.JobMatrix[k], 0) << k;
    EXPECT_EQ(batch.CollectCheckedJobs(), 0);
}

// Set-up files of another kind or with absurd contents are refused with a
// message that says what is wrong, in a box of a readable width.
TEST_F(BatchWindowsTest, DamagedSetupFilesAreRefusedWithReadableReasons) {
    MakeProgramFolder("batch_windows_damaged_setup");
    WriteCells();
    TMainForm& f = StartLumarest();
    (void)f;
    const fs::path b = root / "batch";
    // The length 8 is given because the text ends in a zero byte, at which a plain string
    // constructor would stop. The literal is split after \x7f since the E that follows is a
    // hexadecimal digit and would be read as part of the escape.
    std::string binary("\x7f" "ELF\x02\x01\x01\x00", 8);
    // Multiplying by 7 and cutting to one byte reaches all 256 byte values within 300 steps, so
    // the contents hold every control character there is.
    for (int i = 0; i < 300; ++i) binary += static_cast<char>(i * 7);
    const std::string longName(400, 'Q');
    // Writes a well-formed set-up file around the given list contents, so that a refusal must come
    // from one of the lists. Binary mode keeps the line ends and the damaged bytes exactly as
    // given.
    auto setup = [&](const std::string& name, const std::string& mdl, const std::string& lst) {
        std::ofstream(b / (name + ".cfg"), std::ios::binary)
            << ".../batch/" + name + ".mdl\r\n.../batch/" + name + ".lst\r\n.../data/\r\n.../par/\r\n";
        std::ofstream(b / (name + ".mdl"), std::ios::binary) << mdl;
        std::ofstream(b / (name + ".lst"), std::ios::binary) << lst;
    };
    std::ofstream(b / "bin.cfg", std::ios::binary) << binary;
    setup("binmdl", binary, "a.txt\r\n");
    setup("binlst", "R(CR)\r\n", binary);
    setup("longmodel", longName + "\r\n", "a.txt\r\n");
    setup("longfile", "R(CR)\r\n", longName + ".txt\r\n");
    std::ofstream(b / "short.cfg") << ".../batch/short.mdl\r\n";
    struct Case {
        const char* setup;
        const char* caption;
        const char* says;
    } cases[] = {
        {"bin.cfg", "Cannot read the batch set-up", "It is not a text file."},
        {"binmdl.cfg", "Cannot read the model list", "It is not a text file."},
        {"binlst.cfg", "Cannot read the data file list", "It is not a text file."},
        {"short.cfg", "Cannot read the batch set-up", "four lines (model list"},
        {"longmodel.cfg", "Invalid CDC format", "QQQ...QQQ"},
        {"longfile.cfg", "does not exist.", "...QQQ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        services.messages.clear();
        Batch().FormActivate();
        Batch().OpenSetup((b / c.setup).string());
        ASSERT_FALSE(services.messages.transcript().empty());
        const auto& first = services.messages.transcript()[0];
        EXPECT_EQ(first.caption, c.caption);
        EXPECT_NE(first.text.find(c.says), std::string::npos) << first.text;
        // Binary contents can look like a great many lines. The reason must be the kind of file,
        // not a complaint about too many models.
        EXPECT_EQ(first.text.find("at most 4 models"), std::string::npos) << first.text;
        for (const auto& m : services.messages.transcript()) {
            // The names of 400 characters would break this limit if quoted whole, so messages have
            // to shorten them, as in "QQQ...QQQ".
            EXPECT_LE(WidestLine(m.text), 120u) << m.text;
            // The cast matters where char is signed: a byte from 0x80 up would be negative and
            // wrongly fail as a control character.
            for (const char ch : m.text) EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << m.text;
        }
    }
}

// The set-up window lists the data folder as it is each time it is shown:
// a file made since it was last shown can be added at once.
TEST_F(BatchWindowsTest, TheSetupWindowListsFilesMadeSinceItWasLastShown) {
    MakeProgramFolder("batch_windows_fresh_listing");
    WriteCells();
    TMainForm& f = StartLumarest();
    (void)f;
    TBatchForm& b = Batch();
    b.FormActivate();
    b.Browser->ChangeFolder((root / "data").string());
    // The refusal is needed first: it shows that the listing was taken before d.txt existed, so
    // finding the file later must come from the second activation.
    ASSERT_FALSE(b.Browser->SelectFile("d.txt"));
    WriteRcrData(kCells[0], "d.txt");
    b.FormActivate();
    // Listing afresh must not send the person back to another folder.
    EXPECT_EQ(b.Browser->Folder(), (root / "data").string() + "/");
    ASSERT_TRUE(b.Browser->SelectFile("d.txt"));
    b.AddButton1Click();
    EXPECT_EQ(b.Files(), (std::vector<std::string>{"d.txt"}));
}

// Results that cannot be written in any job: one box for the whole batch
// (not one per job to dismiss), and a job's time is the time of its work,
// not of a box waiting for a person.
TEST_F(BatchWindowsTest, FailedWritesGiveOneMessageAndTimesOfTheWorkOnly) {
    MakeProgramFolder("batch_windows_unwritable");
    WriteCells();
    // A folder where each result file should go: no parameter file can be
    // written there (whoever runs the test).
    for (const char* file : kFiles)
        fs::create_directories(root / "par" / circuitapp::ParFileNameFor(file, "R(CR)"));
    TMainForm& f = StartLumarest();
    State().Options.NoiseType = -1;
    // A person who takes five minutes to read each box.
    struct SlowReader final : platform::MessageBoxService {
        platform::MessageBoxService* inner = nullptr;
        platform::testing::FixedClock* clock = nullptr;
        platform::MsgResult Show(const std::string& text, const std::string& caption, platform::MsgButtons buttons,
                                 platform::MsgIcon icon) override {
            const platform::MsgResult r = inner->Show(text, caption, buttons, icon);
            // The clock moves after the box has been answered. A job whose time span included a
            // box would show five minutes and not the zero expected below.
            clock->now.minute += 5;
            return r;
        }
    } slow;
    slow.inner = platform::services().messages;
    slow.clock = &services.clock;
    // The wrapper passes each box on to the service it replaces, so scripted answers and the
    // transcript work as before. It is a local object and is taken out again right after the run.
    platform::services().messages = &slow;
    std::vector<circuitapp::JobRow> seen;
    RunBatch(f, {{"R(CR)"}, {kFiles[0], kFiles[1], kFiles[2]}, {1, 2, 3}, (root / "batch" / "ro.cfg").string(), {}},
             &seen);
    platform::services().messages = slow.inner;
    std::vector<std::string> batchBoxes;
    // The note about the saved statistics is expected in a good run too, so it is left out of the
    // count. What remains must be the one box for all three failed jobs.
    for (const auto& m : services.messages.transcript())
        if (m.caption != "Saved execution statistics in ... ") batchBoxes.push_back(m.caption + " | " + m.text);
    ASSERT_EQ(batchBoxes.size(), 1u) << ::testing::PrintToString(Texts());
    EXPECT_EQ(services.messages.transcript().back().caption, "Batch processing");
    const std::string& text = services.messages.transcript().back().text;
    EXPECT_NE(text.find("3 jobs ended without saved results"), std::string::npos) << text;
    // What the writer said of each job is in that one box.
    for (const char* file : kFiles)
        EXPECT_NE(text.find(circuitapp::ParFileNameFor(file, "R(CR)")), std::string::npos) << text;
    ASSERT_EQ(seen.size(), 3u);
    for (const circuitapp::JobRow& r : seen) {
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(r.elapsed, "   00:00:000");
    }
}

// Locate Results reads only files: a named pipe (which would block the
// window until something writes to it), a device that never ends, or a set-up
// naming such a model list is refused with the reason, and nothing is located.
TEST_F(BatchWindowsTest, LocateResultsRefusesWhatIsNotAFile) {
    MakeProgramFolder("batch_windows_locate_pipes");
    WriteCells();
    TMainForm& f = StartLumarest();
    const fs::path b = root / "batch";
    const std::string fifo = (b / "pipe.cfg").string(), fifoList = (b / "pipe.mdl").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(fifoList.c_str(), 0600), 0);
    // An ordinary file that passes the first check and names a pipe as its model list, so the
    // refusal has to come one step later, when the list is opened. The caption expected for this
    // case differs for that reason.
    std::ofstream(b / "named.cfg") << ".../batch/pipe.mdl\r\n.../batch/named.lst\r\n.../data/\r\n.../par/\r\n";
    std::ofstream(b / "named.lst") << "a.txt\r\n";
    struct Case {
        std::string setup;
        const char* caption;
    } cases[] = {
        {fifo, "Cannot read the batch set-up"},
        {"/dev/zero", "Cannot read the batch set-up"},
        {(b / "named.cfg").string(), "Cannot read the model list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        services.messages.clear();
        services.fileDialogs.AnswerOpen(c.setup);
        apps::LumarestCommands::Of(f)->Examinebatchresults1Click();
        ASSERT_FALSE(services.messages.transcript().empty());
        EXPECT_EQ(services.messages.transcript()[0].caption, c.caption);
        EXPECT_NE(services.messages.transcript()[0].text.find("It is not a file (a named pipe or a device)."),
                  std::string::npos)
            << services.messages.transcript()[0].text;
        EXPECT_FALSE(State().Run.BatchResultLoaded);
        // Nothing from a refused set-up may show up in the lists of the set-up window either.
        EXPECT_TRUE(Batch().Models().empty());
    }
}
