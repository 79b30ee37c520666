// The batch job loop over the core: each job's result files are those of the
// pair fitted alone, a stop ends the batch at once, a job whose results could
// not be saved is never completed, and the loads of a data file with its
// result file stop at the first file they cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

#include "circuitapp/batch/BatchRun.h"
#include "circuitapp/batch/ResultPaths.h"
#include "core/SavedResults.h"
#include "core/StartUp.h"
#include "core/WindowHooks.h"
#include "StoredFiles.h"
#include "platform/testing/Doubles.h"

using namespace pellucor;
using namespace pellucor::circuitapp;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class BatchRunTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }

    // A clean program in a folder of its own under test-output.
    void Fresh(const std::string& suffix = "") {
        ResetProgramState();
        ResetWindows();
        SetDefaultSettings();
        State().Fit.ParamTolerance = 0.02;
        State().Options.NoiseType = -1;
        services.clock.now = platform::DateTime{2026, 3, 7, 9, 0, 0, 0};
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "batch_run" / (std::string(t->name()) + suffix);
        AppFolders& f = State().Folders;
        f.AppFolder = root.string();
        f.DataFolder = f.AppFolder + "/data/";
        f.ParFolder = f.AppFolder + "/par/";
        f.HistFolder = f.AppFolder + "/hist/";
        f.CovarsFolder = f.AppFolder + "/covars/";
        f.TempFolder = f.AppFolder + "/temp/";
        for (const std::string& d : {f.HistFolder, f.CovarsFolder, f.TempFolder}) fs::create_directories(d);
    }

    // 40 points of Rs + (C || Rp) from 100 kHz down, six to a decade, moved
    // down by `shift` decades.
    void WriteRcr(const std::string& file, double rs, double c, double rp, double shift = 0.0) {
        fs::create_directories(root / "data");
        std::ofstream out(root / "data" / file);
        out.precision(10);
        for (int k = 0; k < 40; ++k) {
            const double fr = 1e5 * std::pow(10.0, -k / 6.0 - shift);
            const std::complex<double> jw(0.0, 2.0 * M_PI * fr);
            const auto z = rs + 1.0 / (jw * c + 1.0 / rp);
            out << std::scientific << fr << ' ' << z.real() << ' ' << z.imag() << "\n";
        }
    }

    BatchJobs Jobs(std::vector<std::string> models, std::vector<std::string> files) {
        BatchJobs b;
        b.models = std::move(models);
        b.files = std::move(files);
        b.inputFolder = (root / "data").string() + "/";
        b.outputFolder = (root / "par").string() + "/";
        return b;
    }

    platform::testing::ScopedServices services;
    fs::path root;
};

const char* const kModels[] = {"R(CR)", "R(C(RL))"};
const char* const kFiles[] = {"a.txt", "b.txt", "c.txt"};


}  // namespace

class BatchRunPairs : public BatchRunTest {
protected:
    void WriteThree() {
        WriteRcr("a.txt", 8.0, 1e-5, 250.0);
        WriteRcr("b.txt", 30.0, 2e-6, 900.0);
        WriteRcr("c.txt", 2.0, 5e-4, 40.0);
    }

    // The batch of R(CR) against a.txt and b.txt run; whether it completed.
    bool BatchOfAAndB() {
        WriteThree();
        fs::create_directories(root / "par");
        BatchJobs b = Jobs({kModels[0]}, {kFiles[0], kFiles[1]});
        b.jobs[0] = b.jobs[1] = 1;
        std::vector<JobRow> rows = PreparedJobRows(b);
        return RunBatchJobs(b, rows, {}) == BatchEnd::Completed;
    }
};

TEST_F(BatchRunPairs, EveryJobWritesTheFilesOfItsPairFittedAlone) {
    // Alone: a batch of that one pair in a fresh program.
    std::map<std::string, std::string> alone;
    for (const char* m : kModels)
        for (const char* file : kFiles) {
            Fresh(std::string("_alone_") + file + m);
            WriteThree();
            fs::create_directories(root / "par");
            BatchJobs b = Jobs({m}, {file});
            b.jobs[0] = 1;
            std::vector<JobRow> rows = PreparedJobRows(b);
            ASSERT_EQ(RunBatchJobs(b, rows, {}), BatchEnd::Completed);
            const std::string name = ParFileNameFor(file, m);
            alone[name] = ReadText(root / "par" / name);
            ASSERT_FALSE(alone[name].empty()) << name;
        }
    Fresh("_all");
    WriteThree();
    fs::create_directories(root / "par");
    BatchJobs b = Jobs({kModels[0], kModels[1]}, {kFiles[0], kFiles[1], kFiles[2]});
    for (int m = 0; m < 2; ++m)
        for (int f = 0; f < 3; ++f) b.jobs[JobIndex(m, f)] = 1;
    std::vector<JobRow> rows = PreparedJobRows(b);
    std::vector<int> changed;
    BatchLinks links;
    links.rowChanged = [&](int row) { changed.push_back(row); };
    ASSERT_EQ(RunBatchJobs(b, rows, links), BatchEnd::Completed);
    for (const auto& [name, text] : alone) {
        // The data file's folder differs between the runs; the rest is the same.
        std::string batch = ReadText(root / "par" / name);
        const std::string here = (root / "data").string(), there = fs::path(text.substr(0, 0)).string();
        (void)there;
        auto withoutFolders = [](std::string s) {
            for (size_t at = s.find(PELLUCOR_TEST_OUTPUT_DIR); at != std::string::npos;
                 at = s.find(PELLUCOR_TEST_OUTPUT_DIR)) {
                const size_t end = s.find("/data/", at);
                s.erase(at, end - at);
            }
            return s;
        };
        EXPECT_EQ(withoutFolders(batch), withoutFolders(text)) << name;
    }
    ASSERT_EQ(rows.size(), 6u);
    for (const JobRow& r : rows) {
        EXPECT_TRUE(r.ticked) << r.description;
        EXPECT_FALSE(r.failed) << r.description;
        EXPECT_EQ(r.started, "03/07/2026    09:00:00");
        EXPECT_EQ(r.completed, "03/07/2026    09:00:00");
        EXPECT_EQ(r.elapsed, "   00:00:000");
    }
    EXPECT_EQ(rows[4].description, "b, R(C(RL)).par");
    EXPECT_EQ(State().Run.BatchMode, true);
}

TEST_F(BatchRunPairs, OnlyTickedPairsRunAndTheOthersKeepBlankTimes) {
    WriteThree();
    fs::create_directories(root / "par");
    BatchJobs b = Jobs({kModels[0], kModels[1]}, {kFiles[0], kFiles[1], kFiles[2]});
    b.jobs[JobIndex(1, 0)] = b.jobs[JobIndex(1, 1)] = b.jobs[JobIndex(1, 2)] = 1;
    std::vector<JobRow> rows = PreparedJobRows(b);
    ASSERT_EQ(RunBatchJobs(b, rows, {}), BatchEnd::Completed);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(rows[k].ticked);
        EXPECT_EQ(rows[k].elapsed, "  ");
        EXPECT_EQ(rows[k].started, "   ");
        EXPECT_FALSE(fs::exists(root / "par" / rows[k].description)) << rows[k].description;
    }
    for (int k = 3; k < 6; ++k) {
        EXPECT_TRUE(rows[k].ticked);
        EXPECT_TRUE(fs::is_regular_file(root / "par" / rows[k].description)) << rows[k].description;
    }
}

TEST_F(BatchRunPairs, AStopInTheSecondJobEndsTheBatchAndSavesNothingForIt) {
    WriteThree();
    fs::create_directories(root / "par");
    BatchJobs b = Jobs({kModels[0]}, {kFiles[0], kFiles[1], kFiles[2]});
    b.jobs[0] = b.jobs[1] = b.jobs[2] = 1;
    std::vector<JobRow> rows = PreparedJobRows(b);
    int fits = 0;
    BatchLinks links;
    links.runFit = [&](const std::function<RunOutcome()>& run) {
        // The person closes the progress window during the second fit.
        if (++fits == 2) services.pump.onStop = [] { State().Run.StopRequested = true; };
        services.pump.stopAfter = services.pump.calls + 2;
        return run();
    };
    State().Run.BatchMode = true;
    EXPECT_EQ(RunBatchJobs(b, rows, links), BatchEnd::Stopped);
    EXPECT_EQ(fits, 2);
    ASSERT_FALSE(services.messages.transcript().empty());
    EXPECT_EQ(services.messages.transcript().back().text, "Forced termination.");
    EXPECT_EQ(services.messages.transcript().back().caption, "Stopped iteration.... ");
    EXPECT_TRUE(fs::is_regular_file(root / "par" / "a, R(CR).par"));
    EXPECT_TRUE(fs::is_regular_file(root / "hist" / "a, R(CR).hst"));
    EXPECT_FALSE(fs::exists(root / "par" / "b, R(CR).par"));
    EXPECT_FALSE(fs::exists(root / "hist" / "b, R(CR).hst"));
    EXPECT_FALSE(fs::exists(root / "par" / "c, R(CR).par"));
    EXPECT_TRUE(State().Run.BatchMode);
}

TEST_F(BatchRunPairs, AJobWhoseResultsCannotBeSavedIsFailedNeverCompleted) {
    WriteThree();
    struct Case {
        const char* name;
        bool makeFolder;
        const char* blocked;  // a folder in the place of a result file
        const char* completed;
    } cases[] = {
        {"no output folder", false, nullptr, "Failed: no output folder"},
        {"write refused", true, "a, R(CR).par", "Failed: no results saved"},
    };
    for (const Case& c : cases) {
        Fresh(std::string("_") + c.name);
        WriteThree();
        if (c.makeFolder) fs::create_directories(root / "par");
        if (c.blocked) fs::create_directories(root / "par" / c.blocked / "x");
        services.messages.clear();
        BatchJobs b = Jobs({kModels[0]}, {kFiles[0]});
        b.jobs[0] = 1;
        std::vector<JobRow> rows = PreparedJobRows(b);
        EXPECT_EQ(RunBatchJobs(b, rows, {}), BatchEnd::Completed) << c.name;
        EXPECT_TRUE(rows[0].ticked) << c.name;
        EXPECT_TRUE(rows[0].failed) << c.name;
        EXPECT_EQ(rows[0].completed, c.completed) << c.name;
        EXPECT_FALSE(State().Run.ResultsComputed) << c.name;
        StatisticsContent st;
        st.rows = rows;
        EXPECT_EQ(StatisticsText(st).find("Completed."), std::string::npos) << c.name;
    }
}

TEST_F(BatchRunPairs, ARefusedDataFileEndsTheBatchWithMessageTwo) {
    WriteThree();
    fs::create_directories(root / "par");
    std::ofstream(root / "data" / "b.txt") << "1 2 3\n";
    BatchJobs b = Jobs({kModels[0]}, {kFiles[0], kFiles[1], kFiles[2]});
    b.jobs[0] = b.jobs[1] = b.jobs[2] = 1;
    std::vector<JobRow> rows = PreparedJobRows(b);
    EXPECT_EQ(RunBatchJobs(b, rows, {}), BatchEnd::DataRejected);
    EXPECT_EQ(services.messages.transcript().back().text, "Invalid data format.");
    EXPECT_TRUE(fs::is_regular_file(root / "par" / "a, R(CR).par"));
    EXPECT_FALSE(fs::exists(root / "par" / "c, R(CR).par"));
}

// The files a batch writes for its fits (parameters, history, covariance
// and both iteration matrices) are byte for byte those stored in
// tests/data/results/batch, the program folder written "<program folder>":
// circuits whose elements the evaluator computes in loops of its own and
// circuits of elements it computes through their functions, with their
// derivatives in the covariance (tests/update_expected.sh renews the stored
// files after a change meant to change them).
TEST_F(BatchRunTest, ResultFilesOfFitsAreTheStoredOnes) {
    // Two arcs, the second with a diffusion tail, from 100 kHz to 10 mHz,
    // 1 % off in each part by a fixed sequence, so that every fit ends with
    // a chi-squared and errors of its own.
    {
        fs::create_directories(root / "data");
        std::ofstream out(root / "data" / "a.txt");
        out.precision(10);
        unsigned noise = 12345;
        auto next = [&noise] {
            noise = noise * 1103515245u + 12345u;
            return ((noise >> 8) % 2001u) / 1000.0 - 1.0;
        };
        for (int k = 0; k < 43; ++k) {
            const double fr = 1e5 * std::pow(10.0, -k / 6.0);
            const double w = 2.0 * M_PI * fr;
            const std::complex<double> jw(0.0, w);
            const std::complex<double> warburg = 40.0 / std::sqrt(w) * std::complex<double>(1.0, -1.0);
            const auto z = 8.0 + 1.0 / (jw * 2e-6 + 1.0 / 60.0) + 1.0 / (jw * 2e-5 + 1.0 / (250.0 + warburg));
            out << std::scientific << fr << ' ' << z.real() * (1.0 + 0.01 * next()) << ' '
                << z.imag() * (1.0 + 0.01 * next()) << "\n";
        }
    }
    fs::create_directories(root / "par");
    const std::vector<std::vector<std::string>> batches = {
        {"R(CR)", "R(QR)", "R(C(RW))", "R(C(RL))"},
        {"R(C(RT))", "R(C(RO))", "R(C(RG))", "R(QR)(CR)"},
        {"R(CH)", "R(C(RP))", "R(C(RS))", "R(C(RB))"},
    };
    for (const std::vector<std::string>& models : batches) {
        BatchJobs b = Jobs(models, {"a.txt"});
        for (size_t m = 0; m < models.size(); ++m) b.jobs[JobIndex(static_cast<int>(m), 0)] = 1;
        std::vector<JobRow> rows = PreparedJobRows(b);
        ASSERT_EQ(RunBatchJobs(b, rows, {}), BatchEnd::Completed) << models[0];
        for (const JobRow& r : rows) EXPECT_FALSE(r.failed) << r.description << ": " << r.completed;
    }
    std::vector<std::string> written, stored;
    for (const char* folder : {"par", "hist", "covars", "temp"})
        for (const auto& e : fs::directory_iterator(root / folder))
            if (e.is_regular_file()) written.push_back(std::string(folder) + "/" + e.path().filename().string());
    const fs::path storedRoot = fs::path(PELLUCOR_TEST_DATA_DIR) / "results" / "batch";
    if (fs::exists(storedRoot))
        for (const auto& e : fs::recursive_directory_iterator(storedRoot))
            if (e.is_regular_file()) stored.push_back(fs::relative(e.path(), storedRoot).string());
    std::sort(written.begin(), written.end());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(written.size(), 5 * 12u);
    for (const std::string& name : stored)
        EXPECT_TRUE(std::find(written.begin(), written.end(), name) != written.end())
            << name << " is stored but no longer written";
    const std::string folder = root.string();
    for (const std::string& name : written) {
        std::string text = ReadText(root / name);
        for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
            text.replace(at, folder.size(), "<program folder>");
        EXPECT_TRUE(testing_support::SameAsStored("results/batch/" + name, text));
    }
}

TEST(BatchElapsed, HoursAreBlankedAndMidnightCountsOn) {
    using platform::DateTime;
    auto serial = [](int h, int m, int s, int ms) { return DateTime{2026, 1, 1, h, m, s, ms}.ToSerial(); };
    EXPECT_EQ(ElapsedText(serial(10, 0, 0, 0), serial(10, 1, 2, 345)), "   01:02:345");
    EXPECT_EQ(ElapsedText(serial(10, 0, 0, 0), serial(11, 5, 0, 0)), "   05:00:000");
    EXPECT_EQ(ElapsedText(serial(23, 59, 59, 0), serial(0, 0, 1, 0)), "   00:02:000");
}

TEST_F(BatchRunPairs, APairLoadStopsAtAFileItCannotRead) {
    ASSERT_TRUE(BatchOfAAndB());
    const std::string a = (root / "data" / "a.txt").string(), bfile = (root / "data" / "b.txt").string();
    const std::string apar = (root / "par" / "a, R(CR).par").string();
    ASSERT_EQ(LoadDataAndParFiles(a, apar), PairLoad::Loaded);
    EXPECT_EQ(State().Files.DataFileName, a);
    EXPECT_TRUE(State().Run.ResultsComputed);
    const double rsA = State().Params.Value[1];
    EXPECT_NEAR(std::abs(rsA), 8.0, 0.01);

    services.messages.clear();
    EXPECT_EQ(LoadDataAndParFiles(bfile, (root / "par" / "missing.par").string()), PairLoad::ResultsRefused);
    EXPECT_EQ(services.messages.transcript().back().text, "No valid parameter data");
    EXPECT_FALSE(State().Run.ResultsComputed);

    std::ofstream(root / "data" / "bad.txt") << "1 2 3\n";
    services.messages.clear();
    EXPECT_EQ(LoadDataAndParFiles((root / "data" / "bad.txt").string(), apar), PairLoad::DataRefused);
    EXPECT_EQ(services.messages.transcript().back().text, "Invalid data format.");
    // The results of the data before are not shown under the refused name.
    EXPECT_FALSE(State().Run.ResultsComputed);
    EXPECT_NE(State().Files.DataFileName, (root / "data" / "bad.txt").string());
}

// A data file replaced since the batch saved its results. At other
// frequencies it cannot be the results' data: the saved model is not
// refitted to it in their name; the data are shown without results, after a
// message, and nothing is written under the results' name. At the fitted
// frequencies with other values (a changed cell) the recomputation is shown,
// after a note with both chi-squared values.
TEST_F(BatchRunPairs, APairLoadShowsNoResultsOfOtherDataUnderTheirName) {
    ASSERT_TRUE(BatchOfAAndB());
    const std::string a = (root / "data" / "a.txt").string(), bfile = (root / "data" / "b.txt").string();
    const std::string apar = (root / "par" / "a, R(CR).par").string();
    services.messages.clear();
    ASSERT_EQ(LoadDataAndParFiles(a, apar), PairLoad::Loaded);
    EXPECT_TRUE(services.messages.transcript().empty());

    // The results of b.txt in memory, then a.txt replaced by the same cell
    // measured at other frequencies.
    ASSERT_EQ(LoadDataAndParFiles(bfile, (root / "par" / "b, R(CR).par").string()), PairLoad::Loaded);
    const std::string var = ReadText(root / "covars" / "a, R(CR).var");
    ASSERT_FALSE(var.empty());
    WriteRcr("a.txt", 8.0, 1e-5, 250.0, 1.0 / 12.0);
    services.messages.clear();
    EXPECT_EQ(LoadDataAndParFiles(a, apar), PairLoad::OtherData);
    const auto& t = services.messages.transcript();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].caption, OtherDataCaption);
    EXPECT_NE(t[0].text.find("at frequencies these data do not hold"), std::string::npos) << t[0].text;
    EXPECT_NE(t[0].text.find("The data are shown without these results."), std::string::npos) << t[0].text;
    const ProgramState& s = State();
    EXPECT_EQ(s.Files.DataFileName, a);
    EXPECT_TRUE(s.Run.DataLoaded);
    EXPECT_FALSE(s.Run.ResultsComputed);
    EXPECT_FALSE(s.Run.ResultsFileSet);
    // The new data, as written (Z'' turned over).
    const double f1 = 1e5 * std::pow(10.0, -1.0 / 12.0);
    const std::complex<double> z1 = 8.0 + 1.0 / (std::complex<double>(0.0, 2 * M_PI * f1) * 1e-5 + 1.0 / 250.0);
    EXPECT_NEAR(s.Spectrum.ZReal[1], z1.real(), 1e-8 * std::abs(z1));
    EXPECT_EQ(ReadText(root / "covars" / "a, R(CR).var"), var);

    // A changed cell at the fitted frequencies: recomputed, with a note.
    WriteRcr("a.txt", 8.0, 1e-5, 300.0);
    services.messages.clear();
    EXPECT_EQ(LoadDataAndParFiles(a, apar), PairLoad::Loaded);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].caption, DifferentDataCaption);
    EXPECT_NE(t[0].text.find("were computed from data that differ"), std::string::npos) << t[0].text;
    EXPECT_TRUE(s.Run.ResultsComputed);
    EXPECT_NEAR(std::exp(s.Params.LnValue[3]) / 300.0, 1.0, 1e-3);
}
