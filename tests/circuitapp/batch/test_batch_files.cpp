// The batch and project-group files against texts written out by hand from
// their layouts, their readers on those texts and on damaged ones, and the
// names and folders the batch and the project groups derive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "circuitapp/batch/BatchFiles.h"
#include "circuitapp/batch/ResultPaths.h"
#include "core/ProgramState.h"
#include "platform/testing/Doubles.h"

using namespace pellucor;
using namespace pellucor::circuitapp;
namespace fs = std::filesystem;

namespace {

// Program state is reset and the clock is pinned, so the date lines expected below can be written
// out as fixed text. The clock's 250 milliseconds appear in none of them.
class BatchFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        services.clock.now = platform::DateTime{2026, 3, 7, 14, 5, 9, 250};
    }
    platform::testing::ScopedServices services;
};

}  // namespace

TEST_F(BatchFilesTest, SetupFileKeepsPathsShortInsideTheProgramFolderAndWholeOutside) {
    const std::string app = "/home/ann/Lumarest";
    SetupPaths p{app + "/batch/run1.mdl", app + "/batch/run1.lst", app + "/data/cells/", "/mnt/usb/par/"};
    // Inside the program folder the prefix "/home/ann/Lumarest" becomes "...", so
    // "/home/ann/Lumarest/data/cells/" is written as ".../data/cells/". RebasePath reverses this
    // when the file is read.
    EXPECT_EQ(SetupFileText(app, p),
              ".../batch/run1.mdl\r\n.../batch/run1.lst\r\n.../data/cells/\r\n/mnt/usb/par/\r\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(ParseSetupText(SetupFileText(app, p), lines));
    EXPECT_EQ(RebasePath(app, lines[0]), p.modelList);
    EXPECT_EQ(RebasePath(app, lines[2]), p.inputFolder);
    // A folder outside the program folder comes back as it was, not with the
    // program folder glued in front of its fourth character.
    EXPECT_EQ(RebasePath(app, lines[3]), "/mnt/usb/par/");
    // The layout has four lines; a file with two is refused rather than filled up with blanks.
    EXPECT_FALSE(ParseSetupText(".../a.mdl\r\n.../a.lst\r\n", lines));
}

TEST_F(BatchFilesTest, ListAndJobCheckFilesHaveTheirLayoutsByteForByte) {
    EXPECT_EQ(ListFileText({"R(C(RW))", "R(CR)"}), "R(C(RW))\r\nR(CR)\r\n");
    EXPECT_EQ(ListFileItems("a.txt\r\nB.dat\r\n"), (std::vector<std::string>{"a.txt", "B.dat"}));
    JobMatrix jobs{};
    // The first box, one inside the second row and the last box: an offset or a short loop would
    // move or lose at least one of them.
    jobs[0] = 1;
    jobs[11] = 1;
    jobs[39] = 1;
    std::string expected;
    for (int k = 0; k < 40; ++k) expected += (k == 0 || k == 11 || k == 39) ? " 1 \n" : " 0 \n";
    EXPECT_EQ(JobCheckText(jobs), expected);
    JobMatrix back{};
    ASSERT_TRUE(ParseJobCheckText(expected, back));
    EXPECT_EQ(back, jobs);

    // Each line of the good text is four characters, such as " 1 \n". Cutting four from the end of
    // the 160 leaves 39 lines, and substr(4) drops the first line so that a damaged one can take
    // its place with the count still at 40.
    struct Case {
        const char* name;
        std::string text;
    } damaged[] = {
        {"39 lines", expected.substr(0, expected.size() - 4)},
        {"a word", "x\n" + expected.substr(4)},
        {"a number with text after it", " 1 a\n" + expected.substr(4)},
        // Numbers no entry holds, which would wrap round to 1 and tick a job.
        {"2^32 + 1", "4294967297\n" + expected.substr(4)},
        {"-(2^32) + 1", "-4294967295\n" + expected.substr(4)},
        {"beyond any long", "99999999999999999999999\n" + expected.substr(4)},
    };
    // A damaged file ticks nothing: the ticks held before are another
    // set-up's and must not run as this one's jobs.
    for (const Case& c : damaged) {
        JobMatrix before{};
        // Starting from all ones shows that a refusal clears the matrix; from zeros, a reader that
        // left it untouched would pass as well.
        before.fill(1);
        EXPECT_FALSE(ParseJobCheckText(c.text, before)) << c.name;
        EXPECT_EQ(before, JobMatrix{}) << c.name;
    }
}

TEST_F(BatchFilesTest, JobBoxesMapToModelsAndFilesInRowsOfTen) {
    // The index is model * 10 + file, both counted from zero, so model 1 with file 2 is 12 and the
    // last box is 39.
    EXPECT_EQ(JobIndex(0, 0), 0);
    EXPECT_EQ(JobIndex(1, 2), 12);
    EXPECT_EQ(JobIndex(3, 9), 39);
    JobMatrix jobs{};
    // Model 2's three files with two models and three files listed.
    jobs[10] = jobs[11] = jobs[12] = 1;
    // A box beyond the listed files (file 7) is no job.
    jobs[6] = 1;
    // With two models and three files, entries 0 to 2 and 10 to 12 are looked at, and three of
    // them are set. One model leaves only 0 to 2, none set, while seven files bring entry 6 into
    // range and make four.
    EXPECT_EQ(CountSelectedJobs(jobs, 2, 3), 3);
    EXPECT_EQ(CountSelectedJobs(jobs, 1, 3), 0);
    EXPECT_EQ(CountSelectedJobs(jobs, 2, 7), 4);
    // More models or files than boxes read no entry beyond the forty.
    jobs.fill(1);
    // Nine models by 99 files would be 891 pairs, but the count stays within four rows of ten.
    EXPECT_EQ(CountSelectedJobs(jobs, 9, 99), 40);
}

TEST_F(BatchFilesTest, JobListNamesEveryPairSelectedOrSkipped) {
    JobListContent c;
    c.dateLine = DateTimeLine(true);
    c.setupFile = "/p/batch/run.cfg";
    c.models = {"R(CR)"};
    c.files = {"a.txt", "b.dat"};
    c.inputLine = ".../data/";
    c.outputLine = ".../par/";
    // Entry 1 is the first model with the second file, so b is selected and a, still listed, is
    // skipped.
    c.jobs[1] = 1;
    const std::string expected =
        "03/07/2026,  14:05:09\n"
        "/p/batch/run.cfg\n"
        "\n"
        "    1                   = the number of models \n"
        "R(CR)\n"
        "\n"
        ".../data/\n"
        ".../par/\n"
        "\n"
        "    2                    = the number of files \n"
        "a.txt\n"
        "b.dat\n"
        "\n"
        "Job identification \n"
        "a, R(CR).par    : skipped...\n"
        "b, R(CR).par    : selected...\n";
    EXPECT_EQ(JobListText(c), expected);
    // With a decimal comma the date is written year first.
    EXPECT_EQ(DateTimeLine(false), "2026.03.07,  14:05:09");
}

TEST_F(BatchFilesTest, StatisticsFileRoundTripsAndReadsWholeLines) {
    StatisticsContent c;
    c.dateLine = "03/07/2026,  14:05:09";
    c.fileLine = "/p/batch/run.sta";
    c.inputLine = ".../data/";
    c.outputLine = ".../par/";
    // With ", R(CR).par" appended this gives a description of 131 characters, 132 with its line
    // end.
    const std::string longName(120, 'x');
    // One row for each layout: skipped, completed and failed. A skipped row is written as its name
    // and a status line only; a ticked row adds start, end and elapsed time, and a failed one
    // carries its reason in place of the end time.
    c.rows = {
        {"a, R(CR).par", false, false, "  ", "  ", "  "},
        {longName + ", R(CR).par", true, false, "03/07/2026    14:05:09", "03/07/2026    14:05:10",
         "   00:01:125"},
        {"c, R(CR).par", true, true, "03/07/2026    14:05:10", "Failed: no results saved", "   00:00:004"},
    };
    const std::string expected =
        "03/07/2026,  14:05:09\n/p/batch/run.sta\n.../data/\n.../par/\n\n"
        "    3           = the number of available jobs \n\n"
        "a, R(CR).par\nSkipped... \n\n" +
        longName + ", R(CR).par\n" +
        "Completed.------ Start time, end time, and execution time : \n"
        "03/07/2026    14:05:09\n03/07/2026    14:05:10\n   00:01:125\n\n"
        "c, R(CR).par\n"
        "Failed.------ Start time, end time, and execution time : \n"
        "03/07/2026    14:05:10\nFailed: no results saved\n   00:00:004\n\n";
    EXPECT_EQ(StatisticsText(c), expected);

    StatisticsContent back;
    std::string why;
    ASSERT_TRUE(ParseStatisticsText(expected, back, why)) << why;
    ASSERT_EQ(back.rows.size(), 3u);
    // A line of 132 characters comes back whole and the next rows stay in step.
    EXPECT_EQ(back.rows[1].description, longName + ", R(CR).par");
    EXPECT_TRUE(back.rows[1].ticked);
    EXPECT_FALSE(back.rows[1].failed);
    EXPECT_EQ(back.rows[1].elapsed, "   00:01:125");
    EXPECT_FALSE(back.rows[0].ticked);
    // The file holds no times for a skipped row, so the reader supplies the two blanks itself.
    EXPECT_EQ(back.rows[0].started, "  ");
    EXPECT_TRUE(back.rows[2].failed);
    EXPECT_EQ(back.inputLine, ".../data/");
    // The date line is 21 characters plus its line end, so the comparison starts at the file name
    // and leaves the date out.
    EXPECT_EQ(StatisticsText(back).substr(22), expected.substr(22));

    // Any status line that begins with "C" counts as completed.
    std::string other = expected;
    // Both texts are ten characters long, so the rest of the status line stays as it was. The
    // first match belongs to the second row, the completed one.
    other.replace(other.find("Completed.------"), 10, "Checked...");
    ASSERT_TRUE(ParseStatisticsText(other, back, why));
    EXPECT_TRUE(back.rows[1].ticked);

    // The count line promises three rows, so a text cut off before the third is damaged even
    // though each row it does hold is whole.
    struct Case {
        const char* name;
        std::string text;
    } damaged[] = {
        {"no count", "d\nf\ni\no\n\nmany jobs\n\n"},
        {"short of its rows", expected.substr(0, expected.find("c, R(CR).par"))},
        {"four lines", "d\nf\ni\no\n"},
    };
    for (const Case& d : damaged) {
        // Starts as a copy of good content, because a refused file must leave the row count as it
        // was. The job check reader above does the opposite and clears its matrix.
        StatisticsContent kept = back;
        EXPECT_FALSE(ParseStatisticsText(d.text, kept, why)) << d.name;
        EXPECT_EQ(kept.rows.size(), back.rows.size()) << d.name;
        EXPECT_FALSE(why.empty()) << d.name;
    }
}

TEST_F(BatchFilesTest, GroupFilesHaveTheirLayouts) {
    // The list and folder files end their lines with CR LF, the member list below with LF alone.
    EXPECT_EQ(ListFileText({"A, R(CR).par", "b, R(CR).par"}), "A, R(CR).par\r\nb, R(CR).par\r\n");
    EXPECT_EQ(GroupFolderText("/p/data/", "/p/par/"), "/p/data/\r\n/p/par/\r\n");
    MemberListContent m{"03/07/2026,  14:05:09", "/p/report/g.grp", "/p/data/", "/p/par/",
                        {"A, R(CR).par", "b, R(CR).par"}};
    EXPECT_EQ(MemberListText(m),
              "03/07/2026,  14:05:09\n/p/report/g.grp\n/p/data/\n/p/par/\n\n"
              "    2                    = the number of files \nA, R(CR).par\nb, R(CR).par\n");
}

TEST_F(BatchFilesTest, ListsSortWithoutRegardToCase) {
    std::vector<std::string> files{"b.txt", "A.txt", "c.txt", "B0.txt"};
    SortCaseless(files);
    // Case is ignored, but the other characters keep their byte order: '.' comes before '0', so
    // b.txt precedes B0.txt. A plain byte sort would put B0.txt ahead of b.txt.
    EXPECT_EQ(files, (std::vector<std::string>{"A.txt", "b.txt", "B0.txt", "c.txt"}));
}

TEST_F(BatchFilesTest, ResultNamesAndFolders) {
    // Only the last extension is dropped, so "cell.1.txt" keeps "cell.1", and a name without a dot
    // is used whole.
    EXPECT_EQ(ParFileNameFor("cell1.txt", "R(CR)"), "cell1, R(CR).par");
    EXPECT_EQ(ParFileNameFor("cell.1.txt", "R(CR)"), "cell.1, R(CR).par");
    EXPECT_EQ(ParFileNameFor("noext", "R(CR)"), "noext, R(CR).par");

    const std::string app = "/home/ann/Lumarest";
    struct Case {
        const char* folder;
        const char* data;
    } folders[] = {
        {"/home/ann/Lumarest/par/", "/home/ann/Lumarest/data/"},
        {"/home/ann/Lumarest/Par", "/home/ann/Lumarest/data/"},
        {"/home/ann/Lumarest/par/Cell par/", "/home/ann/Lumarest/data/Cell data/"},
        {"/home/ann/Lumarest/par/results/", "/home/ann/Lumarest/data/"},
    };
    // "par" is matched in either case and a missing final slash is added. A folder named "Cell
    // par" maps to its "Cell data" partner, while another folder below par, such as results, falls
    // back to the data folder itself.
    for (const Case& c : folders) EXPECT_EQ(MapParFolder(app, c.folder), c.data) << c.folder;
    // The tag is what stands before " par" in the last folder name, and is empty for the plain par
    // folder.
    EXPECT_EQ(ParFolderTag("/x/par/Cell par/"), "Cell");
    EXPECT_EQ(ParFolderTag("/x/par/"), "");

    MemberParts parts;
    // The split is at the last comma and space, since a data file's own name may contain them: "a,
    // b, R(CR).par" gives "a, b" and "R(CR)". A comma without the space does not separate.
    ASSERT_TRUE(SplitMemberName("a, b, R(CR).par", parts));
    EXPECT_EQ(parts.dataBase, "a, b");
    EXPECT_EQ(parts.code, "R(CR)");
    EXPECT_FALSE(SplitMemberName("nocomma.par", parts));
    EXPECT_FALSE(SplitMemberName("a,R(CR).par", parts));
}

TEST_F(BatchFilesTest, MemberDataFilesAreFoundInTheirExtensionOrder) {
    const fs::path dir = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "batch_files_member_order";
    // Files left by an earlier run would make the first lookup below succeed, so the folder is
    // emptied first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto touch = [&](const char* name) { std::ofstream(dir / name) << "x\n"; };
    const std::string folder = dir.string() + "/";
    EXPECT_EQ(FindMemberDataFile(folder, "s1"), "");
    // Files are added from the weakest extension upwards and none is removed, so each later lookup
    // must prefer a newcomer over those already there.
    touch("s1.z60");
    EXPECT_EQ(FindMemberDataFile(folder, "s1"), folder + "s1.z60");
    touch("s1.z");
    touch("s1.txt");
    EXPECT_EQ(FindMemberDataFile(folder, "s1"), folder + "s1.txt");
    touch("s1.sim");
    touch("s1.dat");
    EXPECT_EQ(FindMemberDataFile(folder, "s1"), folder + "s1.dat");
    // No file is made here for .ext and .dta, so this list alone fixes their places.
    EXPECT_EQ(MemberDataExtensions(),
              (std::vector<std::string>{".dat", ".sim", ".ext", ".txt", ".dta", ".z", ".z60"}));
}

TEST(ShortForDisplay, KeepsShortTextAndElidesTheMiddleOfLongText) {
    EXPECT_EQ(ShortForDisplay("/p/batch/run.cfg"), "/p/batch/run.cfg");
    const std::string longPath = "/p/" + std::string(200, 'a') + "/run.cfg";
    const std::string shown = ShortForDisplay(longPath, 40);
    // The limit includes the dots: of 211 characters, 37 remain around "...".
    EXPECT_EQ(shown.size(), 40u);
    EXPECT_EQ(shown.substr(0, 3), "/p/");
    EXPECT_EQ(shown.substr(shown.size() - 8), "/run.cfg");
    EXPECT_NE(shown.find("..."), std::string::npos);
    // Control bytes show as "?"; a cut never splits a UTF-8 character.
    EXPECT_EQ(ShortForDisplay(std::string("a\x01\x7f" "b\n", 5)), "a??b?");
    std::string accents;
    for (int i = 0; i < 60; ++i) accents += "\xC3\xA9";  // 120 bytes of "é"
    // A limit of 41 leaves 38 bytes beside the dots. Halves of 19 would each end inside a two-byte
    // character, so the cut has to give way.
    const std::string cut = ShortForDisplay(accents, 41);
    const size_t at = cut.find("...");
    ASSERT_NE(at, std::string::npos);
    // Every character here is two bytes, so an even length before the dots, and after them, means
    // that none was split.
    EXPECT_EQ(at % 2, 0u);
    EXPECT_EQ((cut.size() - at - 3) % 2, 0u);
}
