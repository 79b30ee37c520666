// The project-group window and its printing through the real main window: a
// group made by a batch or picked member by member, saved and opened, one
// plot of all members against their data files, one printed page per member
// without a print dialog, the printed member list, and the job monitor's
// statistics file.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "apps/LumarestCommands.h"
#include "BatchWindowsFixture.h"
#include "dialogs/output/PrintPages.h"
#include "dialogs/output/TPlotOptForm.h"
#include "platform/gfx/PdfPrinter.h"
#include "platform/gfx/PrintServices.h"
#include "platform/testing/GfxDoubles.h"

using namespace pellucor;
using namespace pellucor::mainwindow;
using namespace pellucor::testing_support;
namespace fs = std::filesystem;
using platform::MsgResult;

namespace {

struct FilePoint {
    double f, zr, zi;
};

// The points of a data file as written (frequency, Z', Z''), read here
// without the program's reader.
std::vector<FilePoint> FilePoints(const fs::path& p) {
    std::vector<FilePoint> out;
    std::ifstream in(p);
    FilePoint q;
    while (in >> q.f >> q.zr >> q.zi) out.push_back(q);
    return out;
}

class ProjectGroupTest : public BatchWindowsTest {
protected:
    // A batch of R(CR) over the three files; its jobs make the group "g".
    TMainForm& StartWithBatchGroup(const std::string& folder) {
        MakeProgramFolder(folder);
        WriteCells();
        TMainForm& f = StartLumarest();
        State().Options.NoiseType = -1;
        RunBatch(f, {{"R(CR)"}, {kFiles[0], kFiles[1], kFiles[2]}, {1, 2, 3}, (root / "batch" / "g.cfg").string(), {}});
        EXPECT_TRUE(fs::is_regular_file(root / "report" / "g.grp"));
        services.messages.clear();
        return f;
    }

    // "Print Project Group": `act` in the open window, then its OK.
    void PrintProjectGroup(TMainForm& f, const std::function<void(TManagerForm&)>& act) {
        modal.runner.answers.push_back(true);
        modal.runner.whileOpen = [act](QDialog& d) {
            auto* m = dynamic_cast<TManagerForm*>(&d);
            ASSERT_NE(m, nullptr);
            m->FormActivate();
            if (act) act(*m);
            m->OkBtn3Click();
        };
        apps::LumarestCommands::Of(f)->PrintMangerClick();
        modal.runner.whileOpen = nullptr;
        modal.runner.answers.clear();
    }
};

}  // namespace

TEST_F(ProjectGroupTest, OnePlotOfAllMembersWithTheirSampleIds) {
    TMainForm& f = StartWithBatchGroup("groups_one_plot");
    for (bool calc : {false, true}) {
        SCOPED_TRACE(calc ? "with calculated curves" : "measured only");
        PrintProjectGroup(f, [calc](TManagerForm& m) { m.IncludeCalcBox->setChecked(calc); });
        const GroupSpectra& g = State().Group;
        ASSERT_TRUE(g.GroupMode);
        ASSERT_TRUE(g.GroupPlotReady) << ::testing::PrintToString(Texts());
        EXPECT_EQ(g.IncludeCalcCurves, calc);
        ASSERT_EQ(g.GroupCount, 3);
        MainPlots& plots = Chart().Plots();
        EXPECT_EQ(plots.PlottedKind(), 1);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(State().Folders.SampleId[k], "#" + std::to_string(k));
            // Members in list order: a, b, c.
            const std::vector<FilePoint> file = FilePoints(root / "data" / kFiles[k - 1]);
            ASSERT_EQ(g.GroupPointCount[k], static_cast<int>(file.size()));
            for (size_t i = 0; i < file.size(); ++i) {
                EXPECT_DOUBLE_EQ(g.GroupRows[k][i + 1], file[i].f);
                EXPECT_DOUBLE_EQ(g.GroupRows[21 + k][i + 1], file[i].zr);
                EXPECT_DOUBLE_EQ(g.GroupRows[28 + k][i + 1], -file[i].zi);
            }
            auto& msd = plots.Series(4 * k - 3);
            auto& cal = plots.Series(4 * k - 2);
            EXPECT_EQ(msd.Title, "Z ,  Msd. #" + std::to_string(k));
            ASSERT_EQ(msd.Count(), static_cast<int>(file.size()));
            EXPECT_DOUBLE_EQ(msd.GetxValue(0), file[0].zr);
            EXPECT_DOUBLE_EQ(msd.GetyValue(0), -file[0].zi);
            // The calculated series are exactly what the tick adds.
            EXPECT_EQ(cal.Active, calc);
            EXPECT_EQ(cal.Count(), calc ? static_cast<int>(file.size()) : 0);
            if (calc) {
                // The fitted R(CR) reproduces the noise-free data.
                EXPECT_NEAR(cal.GetxValue(0), file[0].zr, 1e-3 * std::abs(file[0].zr));
                EXPECT_EQ(cal.Title, "Z ,  Calc. #" + std::to_string(k));
            }
        }
        EXPECT_EQ(Chart().Title->Text, (std::vector<std::string>{"Comparison of Results", "g"}));
        QImage shot = f.grab().toImage();
        if (calc) shot.save(QString::fromStdString((fs::path(PELLUCOR_TEST_OUTPUT_DIR).parent_path() / "GroupPlot.png").string()));
    }
}

TEST_F(ProjectGroupTest, AnEmptyOrTooLargeGroupDrawsNothing) {
    TMainForm& f = StartWithBatchGroup("groups_limits");
    // Eight members for one plot: refused, the window stays open.
    for (int i = 0; i < 8; ++i) std::ofstream(root / "par" / ("m" + std::to_string(i) + ", R(CR).par")) << "x\n";
    modal.runner.answers.push_back(false);
    modal.runner.whileOpen = [this](QDialog& d) {
        auto* m = dynamic_cast<TManagerForm*>(&d);
        ASSERT_NE(m, nullptr);
        m->FormActivate();
        m->Label5->clear();
        m->SetMembers({"m0, R(CR).par", "m1, R(CR).par", "m2, R(CR).par", "m3, R(CR).par", "m4, R(CR).par",
                       "m5, R(CR).par", "m6, R(CR).par", "m7, R(CR).par"});
        m->OkBtn3Click();
        EXPECT_FALSE(m->result() == QDialog::Accepted);
    };
    apps::LumarestCommands::Of(f)->PrintMangerClick();
    EXPECT_EQ(services.messages.transcript().back().caption, "Too many members");
    EXPECT_FALSE(State().Group.GroupPlotReady);
    EXPECT_EQ(State().Group.GroupPointCount[1], 0);
    // An empty list: "Nothing to print!", no plot.
    services.messages.clear();
    PrintProjectGroup(f, [](TManagerForm& m) {
        m.Label5->clear();
        m.ClearButton3Click();
    });
    EXPECT_EQ(Texts(), (std::vector<std::string>{" Cannot print... | Nothing to print!"}));
    EXPECT_FALSE(State().Group.GroupPlotReady);
}

// After a batch of 28 jobs the person clears the list with "<<" and adds
// three members: OK neither counts the 28 saved ones nor puts them back in
// place of the three; it keeps the three and asks to save the group first.
// Saved, OK loads the three.
TEST_F(ProjectGroupTest, MembersChangedSinceTheGroupWasSavedAreKeptAndSaveIsAskedFor) {
    TMainForm& f = StartWithBatchGroup("groups_changed_members");
    // The group of a 28-job batch, as the batch command leaves it in the window.
    std::vector<std::string> batchMembers;
    std::string grpText;
    for (int i = 0; i < 28; ++i) {
        batchMembers.push_back("s" + std::to_string(i) + ", R(CR).par");
        grpText += batchMembers.back() + "\r\n";
    }
    const fs::path grp = root / "report" / "g.grp";
    std::ofstream(grp, std::ios::binary) << grpText;
    Manager().TakeBatchGroup(batchMembers, (root / "data").string() + "/", (root / "par").string() + "/",
                             grp.string());
    const std::vector<std::string> three = {"a, R(CR).par", "b, R(CR).par", "c, R(CR).par"};
    modal.runner.answers.push_back(true);
    modal.runner.whileOpen = [&](QDialog& d) {
        auto* m = dynamic_cast<TManagerForm*>(&d);
        ASSERT_NE(m, nullptr);
        m->FormActivate();
        ASSERT_EQ(m->Members().size(), 28u);
        m->ClearButton3->click();
        m->Browser->ChangeFolder((root / "par").string());
        for (const std::string& name : three) {
            ASSERT_TRUE(m->Browser->SelectFile(name)) << name;
            m->AddButton1->click();
        }
        m->OkBtn3->click();
        EXPECT_NE(m->result(), QDialog::Accepted);
        EXPECT_EQ(m->Members(), three);
        ASSERT_EQ(services.messages.transcript().size(), 1u) << ::testing::PrintToString(Texts());
        EXPECT_EQ(services.messages.transcript()[0].caption, "Save the group first");
        EXPECT_EQ(services.messages.transcript()[0].text,
                  "The members shown are not those saved in the group .../report/g.grp. Save the group to print the "
                  "members shown, or open it again to print the saved ones.");
        EXPECT_FALSE(State().Group.GroupMode);
        EXPECT_EQ(ReadText(grp), grpText);
        // Saved under a name of its own, the list shown is the group.
        services.fileDialogs.AnswerSave((root / "report" / "abc.grp").string());
        m->SaveBitBtn->click();
        m->OkBtn3->click();
        EXPECT_EQ(m->result(), QDialog::Accepted);
    };
    services.messages.clear();
    apps::LumarestCommands::Of(f)->PrintMangerClick();
    modal.runner.whileOpen = nullptr;
    modal.runner.answers.clear();
    const GroupSpectra& g = State().Group;
    EXPECT_TRUE(g.GroupPlotReady) << ::testing::PrintToString(Texts());
    ASSERT_EQ(g.GroupCount, 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(g.GroupPointCount[k], static_cast<int>(FilePoints(root / "data" / kFiles[k - 1]).size())) << k;
    EXPECT_EQ(Chart().Title->Text, (std::vector<std::string>{"Comparison of Results", "abc"}));
}

TEST_F(ProjectGroupTest, AMemberThatCannotBeLoadedStopsTheLoad) {
    TMainForm& f = StartWithBatchGroup("groups_missing_member");
    struct Case {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"data file gone", [this] { fs::remove(root / "data" / "b.txt"); }},
        {"data file refused", [this] { std::ofstream(root / "data" / "b.txt") << "1 2 3\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCells();
        c.spoil();
        State().Group.GroupPointCount[2] = 0;
        services.messages.clear();
        modal.runner.answers.push_back(true);
        modal.runner.whileOpen = [](QDialog& d) {
            auto* m = dynamic_cast<TManagerForm*>(&d);
            m->FormActivate();
            m->OkBtn3Click();
        };
        apps::LumarestCommands::Of(f)->PrintMangerClick();
        modal.runner.whileOpen = nullptr;
        modal.runner.answers.clear();
        ASSERT_FALSE(services.messages.transcript().empty());
        EXPECT_EQ(services.messages.transcript().back().caption, "Cannot load the group");
        EXPECT_NE(services.messages.transcript().back().text.find("b, R(CR).par"), std::string::npos);
        EXPECT_FALSE(State().Group.GroupPlotReady);
        EXPECT_FALSE(State().Group.GroupMode);
        // Set 2 holds nothing of member 1.
        EXPECT_EQ(State().Group.GroupPointCount[2], 0);
    }
}

TEST_F(ProjectGroupTest, GroupFilesRoundTripAndCancelChangesNothing) {
    TMainForm& f = StartWithBatchGroup("groups_files");
    (void)f;
    TManagerForm& m = Manager();
    m.FormActivate();
    m.Browser->ChangeFolder((root / "par").string());
    m.ClearButton3Click();
    for (const char* name : {"c, R(CR).par", "A, R(CR).par", "b, R(CR).par"}) {
        if (!fs::exists(root / "par" / name)) std::ofstream(root / "par" / name) << "x\n";
        m.Browser->ApplyMask("*.par");
        ASSERT_TRUE(m.Browser->SelectFile(name)) << name;
        m.AddButton1Click();
    }
    EXPECT_EQ(m.Members(), (std::vector<std::string>{"A, R(CR).par", "b, R(CR).par", "c, R(CR).par"}));
    const fs::path grp = root / "report" / "mine.grp";
    services.fileDialogs.AnswerSave(grp.string());
    m.SaveBitBtnClick();
    EXPECT_EQ(ReadText(grp), "A, R(CR).par\r\nb, R(CR).par\r\nc, R(CR).par\r\n");
    EXPECT_EQ(ReadText(root / "report" / "mine.fdr"),
              (root / "data").string() + "/\r\n" + (root / "par").string() + "/\r\n");
    EXPECT_EQ(m.Label5->text().toStdString(), ".../report/mine.grp");
    EXPECT_EQ(m.Label3->text().toStdString(), ".../par/");

    // Save cancelled after a change: the group file keeps what it had.
    m.ListBox1->setCurrentRow(0);
    m.RemoveButton2Click();
    services.fileDialogs.AnswerSave(std::nullopt);
    m.SaveBitBtnClick();
    EXPECT_EQ(ReadText(grp), "A, R(CR).par\r\nb, R(CR).par\r\nc, R(CR).par\r\n");
    EXPECT_EQ(m.GroupFileName, grp.string());

    // Open cancelled: the list stays as it is; opened: the saved list.
    services.fileDialogs.AnswerOpen(std::nullopt);
    m.OpenBitBtnClick();
    EXPECT_EQ(m.Members().size(), 2u);
    services.fileDialogs.AnswerOpen(grp.string());
    m.OpenBitBtnClick();
    EXPECT_EQ(m.Members(), (std::vector<std::string>{"A, R(CR).par", "b, R(CR).par", "c, R(CR).par"}));
    EXPECT_TRUE(m.IncludeCalcBox->isChecked());

    // A group whose folders lie outside the program folder shows them whole.
    const fs::path away = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "groups_files_elsewhere";
    fs::create_directories(away);
    std::ofstream(away / "far.grp") << "x, R(CR).par\r\n";
    std::ofstream(away / "far.fdr") << (away / "d").string() << "/\r\n" << (away / "p").string() << "/\r\n";
    ASSERT_TRUE(m.LoadGroup((away / "far.grp").string()));
    EXPECT_EQ(m.Label7->text().toStdString(), (away / "d").string() + "/");
    EXPECT_EQ(m.Label3->text().toStdString(), (away / "p").string() + "/");
    EXPECT_EQ(m.Label5->text().toStdString(), (away / "far.grp").string());
    // A group without its folder file is refused and changes nothing.
    std::ofstream(away / "lone.grp") << "y, R(CR).par\r\n";
    services.messages.clear();
    EXPECT_FALSE(m.LoadGroup((away / "lone.grp").string()));
    EXPECT_EQ(m.Members(), (std::vector<std::string>{"x, R(CR).par"}));
    EXPECT_EQ(m.GroupFileName, (away / "far.grp").string());
}

TEST_F(ProjectGroupTest, MembersFindTheirDataFilesInTheExtensionOrder) {
    TMainForm& f = StartWithBatchGroup("groups_extensions");
    (void)f;
    TManagerForm& m = Manager();
    State().Folders.DataFolder = (root / "data").string() + "/";
    State().Folders.ParFolder = (root / "par").string() + "/";
    std::ofstream(root / "data" / "s1.z") << "x\n";
    std::ofstream(root / "data" / "s1.txt") << "x\n";
    ASSERT_TRUE(m.LocateMemberFiles("s1, R(C(RW)).par"));
    EXPECT_EQ(State().Files.DataFileName, (root / "data" / "s1.txt").string());
    EXPECT_EQ(State().Circuit.Code, "R(C(RW))");
    EXPECT_EQ(State().Files.ResultsFileName, (root / "par" / "s1, R(C(RW)).par").string());
    std::ofstream(root / "data" / "s2.z60") << "x\n";
    ASSERT_TRUE(m.LocateMemberFiles("s2, R(CR).par"));
    EXPECT_EQ(State().Files.DataFileName, (root / "data" / "s2.z60").string());
    ASSERT_TRUE(m.LocateMemberFiles("a, b, R(CR).par") == false);
    std::ofstream(root / "data" / "a, b.dat") << "x\n";
    ASSERT_TRUE(m.LocateMemberFiles("a, b, R(CR).par"));
    EXPECT_EQ(State().Circuit.Code, "R(CR)");
    // A code longer than a circuit holds is never taken.
    EXPECT_FALSE(m.LocateMemberFiles("s1, R(CR)(CR)(CR)(CR)(CR)(CR)(CR)(CR)(CR)(CR).par"));
    EXPECT_EQ(State().Circuit.Code, "R(CR)");
}

TEST_F(ProjectGroupTest, OnePagePerMemberWithoutAPrintDialog) {
    TMainForm& f = StartWithBatchGroup("groups_pages");
    platform::testing::RecordingPrinter printer;
    platform::testing::ScriptedPrintDialog dialog;
    platform::InstallPrintServices({&printer, &dialog});
    services.messages.Answer(MsgResult::Yes);  // " Do you want to print the "
    PrintProjectGroup(f, [](TManagerForm& m) {
        m.SinglePlotBox->setChecked(false);
        m.RadioButton1->setChecked(true);
    });
    EXPECT_EQ(dialog.shown, 0);
    // Three jobs of one page each, one per member in list order.
    const auto& log = printer.log;
    EXPECT_EQ(std::count(log.begin(), log.end(), "BeginDoc"), 3) << ::testing::PrintToString(Texts());
    EXPECT_EQ(std::count(log.begin(), log.end(), "NewPage"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "EndDoc"), 3);
    std::vector<std::string> members, headers;
    for (const std::string& t : printer.device.CallsStartingWith("TextOut ")) {
        for (const char* m : {"a, R(CR).par", "b, R(CR).par", "c, R(CR).par"})
            if (t.find(m) != std::string::npos) members.push_back(m);
        if (t.find("Group Name : ") != std::string::npos) headers.push_back(t);
    }
    EXPECT_EQ(members, (std::vector<std::string>{"a, R(CR).par", "b, R(CR).par", "c, R(CR).par"}));
    EXPECT_EQ(headers.size(), 3u);
    EXPECT_FALSE(State().Group.GroupPlotReady);

    // The program's PDF printer: one file of one page for each member, in
    // the report folder, and the printer keeps the name it had.
    platform::PdfPrinter pdf((root / "print.pdf").string());
    platform::InstallPrintServices({&pdf, &dialog});
    services.messages.Answer(MsgResult::Yes);
    PrintProjectGroup(f, [](TManagerForm& m) {
        m.SinglePlotBox->setChecked(false);
        m.RadioButton2->setChecked(true);
    });
    for (const char* stem : {"a, R(CR)", "b, R(CR)", "c, R(CR)"}) {
        const std::string text = ReadText(root / "report" / (std::string(stem) + ".pdf"));
        ASSERT_FALSE(text.empty()) << stem;
        size_t pages = 0;
        for (size_t at = text.find("/Type /Page"); at != std::string::npos; at = text.find("/Type /Page", at + 1))
            if (text.compare(at, 12, "/Type /Pages") != 0) ++pages;
        EXPECT_EQ(pages, 1u) << stem;
    }
    EXPECT_EQ(pdf.FileName(), (root / "print.pdf").string());
    EXPECT_FALSE(fs::exists(root / "print.pdf"));
    EXPECT_EQ(dialog.shown, 0);
}

TEST_F(ProjectGroupTest, PrintListWritesAndPrintsTheMemberList) {
    TMainForm& f = StartWithBatchGroup("groups_print_list");
    (void)f;
    platform::testing::RecordingPrinter printer;
    platform::testing::ScriptedPrintDialog dialog;
    platform::InstallPrintServices({&printer, &dialog});
    TManagerForm& m = Manager();
    m.FormActivate();
    m.PrintBitBtnClick();
    const fs::path prj = root / "report" / "g.prj";
    EXPECT_EQ(ReadText(prj), "12/10/2026,  14:05:09\n\n" + (root / "data").string() + "/\n" + (root / "par").string() +
                                 "/\n\n    3                    = the number of files \n"
                                 "a, R(CR).par\nb, R(CR).par\nc, R(CR).par\n");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Completed printing ... | .../report/g.prj"}));
    EXPECT_EQ(std::count(printer.log.begin(), printer.log.end(), "EndDoc"), 1);
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_TRUE(Printed(printer, "List of Group Members "));
    for (const char* member : {"a, R(CR).par", "b, R(CR).par", "c, R(CR).par"})
        EXPECT_TRUE(Printed(printer, member)) << member;
    EXPECT_TRUE(Printed(printer, "= the number of files"));
    // A printer that cannot begin the job: said, and no "Completed printing".
    printer.failBegin = true;
    services.messages.clear();
    m.PrintBitBtnClick();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].caption, "Cannot print ...");
    printer.failBegin = false;
    // In simulate mode nothing is listed: message 35, and no "Completed printing".
    State().Run.SimulateMode = true;
    services.messages.clear();
    m.PrintBitBtnClick();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Cannot print... | Nothing to print!"}));
    EXPECT_EQ(std::count(printer.log.begin(), printer.log.end(), "EndDoc"), 1);
    // Before any group: "Get the list of files first".
    State().Batch.GroupDefined = false;
    services.messages.clear();
    m.PrintBitBtnClick();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Cannot print ... | Get the list of files first"}));
}

TEST_F(ProjectGroupTest, TheJobMonitorSavesOpensAndPrintsStatistics) {
    TMainForm& f = StartWithBatchGroup("groups_monitor");
    (void)f;
    TJobReqForm& mon = Monitor();
    ASSERT_EQ(mon.Rows.size(), 3u);
    // Save with No and a cancelled dialog writes nothing.
    const std::string label = mon.Label8->text().toStdString();
    services.messages.Answer(MsgResult::No);
    services.fileDialogs.AnswerSave(std::nullopt);
    mon.SaveBitBtnClick();
    EXPECT_EQ(mon.Label8->text().toStdString(), label);
    EXPECT_FALSE(fs::exists(root / "batch" / "copy.sta"));
    // Saved under another name elsewhere, then opened: the set-up is x.cfg of
    // the batch folder.
    fs::create_directories(root / "elsewhere");
    const fs::path x = root / "elsewhere" / "x.sta";
    services.messages.Answer(MsgResult::No);
    services.fileDialogs.AnswerSave(x.string());
    mon.SaveBitBtnClick();
    ASSERT_TRUE(fs::is_regular_file(x));
    mon.Rows.clear();
    mon.ShowRows();
    services.fileDialogs.AnswerOpen(x.string());
    mon.OpenBitBtnClick();
    ASSERT_EQ(mon.Rows.size(), 3u);
    EXPECT_EQ(mon.CheckListBox1->item(1)->text().toStdString(), "b, R(CR).par");
    EXPECT_EQ(mon.CheckListBox1->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(State().Batch.SetupFileName, State().Folders.BatchFolder + "x.cfg");
    EXPECT_TRUE(State().Batch.SetupReady);
    // Print without a statistics file behind the rows: "Cannot print ...".
    State().Batch.SetupReady = false;
    mon.FormActivate();
    services.messages.clear();
    mon.PrintBitBtnClick();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Save data first | Cannot print ..."}));
}

// "Select Items & Print" right after a one-plot group: the page lists the
// members (the group's member list file is its parameter file) without
// "Print List" having written that file first; with calculated curves the
// missing file used to stop the print with a file error.
TEST_F(ProjectGroupTest, SelectItemsAndPrintOfAOnePlotGroupListsItsMembers) {
    TMainForm& f = StartWithBatchGroup("groups_select_print");
    const fs::path prj = root / "report" / "g.prj";
    for (bool calc : {true, false}) {
        SCOPED_TRACE(calc ? "with calculated curves" : "measured only");
        fs::remove(prj);
        PrintProjectGroup(f, [calc](TManagerForm& m) { m.IncludeCalcBox->setChecked(calc); });
        ASSERT_TRUE(State().Group.GroupPlotReady);
        ASSERT_FALSE(fs::exists(prj));
        platform::testing::RecordingPrinter printer;
        platform::testing::ScriptedPrintDialog dialog;
        output::ScopedPrinting seam(printer, dialog);
        services.messages.clear();
        modal.runner.answers.push_back(true);
        modal.runner.whileOpen = [](QDialog& d) {
            auto* p = dynamic_cast<output::TPlotOptForm*>(&d);
            ASSERT_NE(p, nullptr);
            p->FormActivate();
            p->OkBitBtnClick();
        };
        dialog.Answer(true);
        f.PrintBothBtn1Click();
        modal.runner.whileOpen = nullptr;
        modal.runner.answers.clear();
        EXPECT_EQ(Texts(), std::vector<std::string>{});
        EXPECT_TRUE(fs::is_regular_file(prj));
        EXPECT_EQ(std::count(printer.log.begin(), printer.log.end(), "EndDoc"), 1);
        for (const char* member : {"a, R(CR).par", "b, R(CR).par", "c, R(CR).par"})
            EXPECT_TRUE(Printed(printer, member)) << member;
        EXPECT_TRUE(Printed(printer, "= the number of files"));
    }
}

// Group files that are no group files are refused with the reason, and the
// list and the program-wide folders stay as they were.
TEST_F(ProjectGroupTest, AGroupFileOfAnotherKindIsRefusedAndChangesNothing) {
    TMainForm& f = StartWithBatchGroup("groups_damaged");
    (void)f;
    TManagerForm& m = Manager();
    m.FormActivate();
    const std::vector<std::string> members = m.Members();
    const std::string data = State().Folders.DataFolder, par = State().Folders.ParFolder;
    const fs::path dir = root / "report";
    std::string binary("PK\x03\x04\x14\x00\x06\x00", 8);
    for (int i = 0; i < 200; ++i) binary += static_cast<char>(i);
    std::ofstream(dir / "zip.grp", std::ios::binary) << binary;
    std::ofstream(dir / "zip.fdr", std::ios::binary) << binary;
    std::ofstream(dir / "textlist.grp") << "a, R(CR).par\r\n";
    std::ofstream(dir / "textlist.fdr", std::ios::binary) << binary;
    std::ofstream(dir / "short.grp") << "a, R(CR).par\r\n";
    std::ofstream(dir / "short.fdr") << "/only/one/line/\r\n";
    fs::create_directories(dir / "folder.grp");
    const std::string fifo = (dir / "pipe.grp").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* file;
        const char* caption;
        const char* reason;
    } cases[] = {
        {"zip.grp", "Cannot read the group file", "It is not a text file."},
        {"textlist.grp", "Cannot read the group's folders", "It is not a text file."},
        {"short.grp", "Cannot read the group's folders", "this one has fewer."},
        {"folder.grp", "Cannot read the group file", "It is a folder, not a file."},
        // A named pipe would block the window until something writes to it.
        {"pipe.grp", "Cannot read the group file", "It is not a file (a named pipe or a device)."},
        {"/dev/zero", "Cannot read the group file", "It is not a file (a named pipe or a device)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        services.messages.clear();
        const std::string path = c.file[0] == '/' ? std::string(c.file) : (dir / c.file).string();
        services.fileDialogs.AnswerOpen(path);
        m.OpenBitBtnClick();
        ASSERT_EQ(services.messages.transcript().size(), 1u);
        const auto& shown = services.messages.transcript()[0];
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_NE(shown.text.find(c.reason), std::string::npos) << shown.text;
        for (const char ch : shown.text) EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20);
        EXPECT_EQ(m.Members(), members);
        EXPECT_EQ(State().Folders.DataFolder, data);
        EXPECT_EQ(State().Folders.ParFolder, par);
    }
    // A file larger than any group file: refused without reading it all.
    {
        std::ofstream big(dir / "big.grp", std::ios::binary);
        const std::string line(1000, 'x');
        for (int i = 0; i < 1100; ++i) big << line << "\r\n";
    }
    std::ofstream(dir / "big.fdr") << "/a/\r\n/b/\r\n";
    services.messages.clear();
    services.fileDialogs.AnswerOpen((dir / "big.grp").string());
    m.OpenBitBtnClick();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_NE(services.messages.transcript()[0].text.find("larger than"), std::string::npos);
    EXPECT_EQ(m.Members(), members);
}

// Members whose names cannot be split are named with the reason, not as a
// missing data file, though the data file is there.
TEST_F(ProjectGroupTest, AMemberNameThatCannotBeSplitSaysWhy) {
    TMainForm& f = StartWithBatchGroup("groups_bad_names");
    const std::string longCode = "R(CR)(CR)(CR)(CR)(CR)(CR)(CR)(CR)(CR)(CR)";  // 41 characters
    struct Case {
        std::string member;
        const char* reason;
    } cases[] = {
        {"a, " + longCode + ".par", "Its circuit code has 41 characters; a circuit code has at most 39."},
        {"a.par", "The name has no \", \" followed by a circuit code"},
        {"a,R(CR).par", "The name has no \", \" followed by a circuit code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        ASSERT_TRUE(fs::is_regular_file(root / "data" / "a.txt"));
        services.messages.clear();
        modal.runner.answers.push_back(true);
        modal.runner.whileOpen = [&c](QDialog& d) {
            auto* m = dynamic_cast<TManagerForm*>(&d);
            m->FormActivate();
            m->Label5->clear();
            m->SetMembers({c.member});
            m->OkBtn3Click();
        };
        apps::LumarestCommands::Of(f)->PrintMangerClick();
        modal.runner.whileOpen = nullptr;
        modal.runner.answers.clear();
        ASSERT_FALSE(services.messages.transcript().empty());
        const auto& shown = services.messages.transcript().back();
        EXPECT_EQ(shown.caption, "Cannot load the group");
        EXPECT_NE(shown.text.find(c.reason), std::string::npos) << shown.text;
        EXPECT_EQ(shown.text.find("No data file"), std::string::npos) << shown.text;
    }
}

// A statistics file with bytes no text holds (its rows would show garbage)
// is refused with the reason; the rows shown stay.
TEST_F(ProjectGroupTest, AStatisticsFileOfAnotherKindIsRefused) {
    TMainForm& f = StartWithBatchGroup("groups_monitor_binary");
    (void)f;
    TJobReqForm& mon = Monitor();
    const std::vector<circuitapp::JobRow> rows = mon.Rows;
    ASSERT_EQ(rows.size(), 3u);
    const fs::path sta = root / "batch" / "bin.sta";
    std::ofstream(sta, std::ios::binary) << std::string("d\nf\ni\no\n\n    1  = the number of available jobs \n\n"
                                                        "\x01\x02\x00\x7f garbage\nSkipped... \n\n",
                                                        75);
    services.messages.clear();
    services.fileDialogs.AnswerOpen(sta.string());
    mon.OpenBitBtnClick();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].caption, "Cannot read the statistics file");
    EXPECT_NE(services.messages.transcript()[0].text.find("It is not a text file."), std::string::npos);
    ASSERT_EQ(mon.Rows.size(), 3u);
    EXPECT_EQ(mon.Rows[1].description, rows[1].description);
}
