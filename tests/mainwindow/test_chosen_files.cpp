// Every reader of a file a person names, given what is no file to read: a
// named pipe (whose plain open would wait for a writer), devices that never
// end, a link to one, a folder, and a file far larger than any of its kind (a
// sparse one: 2 GB that take no room). Each reader must refuse at once and
// say why, through the way it already reports a file it cannot read. A
// reader that waits or reads on fails the run within seconds (the deadline
// below) and cannot take the machine's memory (the address-space cap), so a
// fault here can neither hang nor starve the suite.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "circuitapp/batch/BatchFiles.h"
#include "core/DataReader.h"
#include "core/ModelLibrary.h"
#include "core/ProgramState.h"
#include "core/ResultFiles.h"
#include "dialogs/fit/TCDCForm.h"
#include "dialogs/input/THeaderForm.h"
#include "dialogs/results/ConfidenceRegions.h"
#include "dialogs/results/TClpForm.h"
#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/fitting/RateConstantFile.h"
#include "mainwindow/MainWindowFixture.h"

using namespace pellucor;
namespace fs = std::filesystem;

namespace {

// Ends the test program, naming the case, when the case has not finished
// within `limit`: the thread that waits in an open cannot be freed.
class Deadline {
public:
    Deadline(std::string what, std::chrono::seconds limit)
        : watcher_([this, what = std::move(what), limit] {
              std::unique_lock<std::mutex> lock(m_);
              if (!cv_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "%s: still reading after %lld s\n", what.c_str(),
                               static_cast<long long>(limit.count()));
                  std::_Exit(1);
              }
          }) {}
    ~Deadline() {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_one();
        watcher_.join();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread watcher_;
};

// Keeps the process within 1 GB of the address space it has now: a reader
// that reads a device without end runs out of memory here (and fails the
// case) long before the machine does.
class AddressSpaceCap {
public:
    AddressSpaceCap() {
        ::getrlimit(RLIMIT_AS, &before_);
        long pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        rlimit capped = before_;
        capped.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{1} << 30);
        if (before_.rlim_cur == RLIM_INFINITY || capped.rlim_cur < before_.rlim_cur) ::setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap() { ::setrlimit(RLIMIT_AS, &before_); }

private:
    rlimit before_{};
};

class ChosenFilesTest : public testing_support::MainWindowTest {
protected:
    // The text the person is shown, or the reason the reader gives for its
    // caller to show; empty when the file was taken.
    std::string LastBox() {
        const auto& t = services.messages.transcript();
        return t.empty() ? std::string() : t.back().text;
    }
};

TEST_F(ChosenFilesTest, EveryReaderRefusesPipesDevicesFoldersAndHugeFilesAtOnce) {
    const fs::path dir = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "chosen_files";
    fs::remove_all(dir);
    fs::create_directories(dir / "program");
    fs::create_directories(dir / "a folder.txt");
    const std::string fifo = (dir / "pipe.txt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.txt");
    const fs::path sparse = dir / "huge.txt";
    std::ofstream(sparse).close();
    fs::resize_file(sparse, std::uintmax_t{2} << 30);

    struct Target {
        const char* name;
        std::string path;
        const char* why;  // what the message must say
    } targets[] = {
        {"named pipe", fifo, "not a file"},
        {"/dev/zero", "/dev/zero", "not a file"},
        {"/dev/urandom", "/dev/urandom", "not a file"},
        {"link to /dev/zero", (dir / "zero.txt").string(), "not a file"},
        {"folder", (dir / "a folder.txt").string(), "folder"},
        {"2 GB sparse file", sparse.string(), "larger than"},
    };

    State().Folders.AppFolder = (dir / "program").string();
    struct Reader {
        const char* name;
        std::function<std::string(const std::string& path)> refusal;
    } readers[] = {
        {"data file", [](const std::string& p) { return ReadImpedanceData(p).reason; }},
        {"parameter file (Retrieve)", [](const std::string& p) { return ReadParameterFile("cell.txt", p).reason; }},
        {"parameter import",
         [](const std::string& p) {
             std::string code;
             return ReadParameterFileForImport(p, code).reason;
         }},
        {"iteration matrix", [](const std::string& p) { return ReadMinimaMatrix(p, 3, "R(CR)").reason; }},
        {"covariance",
         [](const std::string& p) {
             results::CovarianceTable table{};
             std::string why;
             return results::ReadNormalizedCovariance(p, 3, table, why) ? std::string() : why;
         }},
        {"kinetic data",
         [](const std::string& p) {
             kinfit::KineticFitData d;
             return kinfit::ReadKineticFitData(p, kinfit::FitDataLayout::Basic, d).reason;
         }},
        {"rate constants",
         [](const std::string& p) {
             kinfit::RateConstantData d;
             return kinfit::ReadRateConstantFile(p, kinfit::RateConstantKind::FeDissolution, d).reason;
         }},
        {"model library window",
         [&](const std::string& p) {
             // The user library in the program folder is what the person made it.
             fs::remove(UserLibraryPath());
             fs::create_symlink(p, UserLibraryPath());
             State().Options.UseSystemLibrary = false;
             fitwin::TCDCForm w;
             w.FormActivate();
             EXPECT_TRUE(State().Options.UseSystemLibrary);
             return LastBox();
         }},
        {"Header Lines' View",
         [&](const std::string& p) {
             dialogs::THeaderForm w;
             services.fileDialogs.AnswerOpen(p);
             w.ViewBtnClick();
             EXPECT_TRUE(w.Memo2->toPlainText().isEmpty());
             return LastBox();
         }},
        {"results viewer (Others)",
         [&](const std::string& p) {
             results::TClpForm w;
             services.fileDialogs.AnswerOpen(p);
             w.OthersButton1Click();
             return LastBox();
         }},
        {"batch and group files",
         [](const std::string& p) {
             std::string text, why;
             return circuitapp::ReadTextFile(p, text, why) ? std::string() : why;
         }},
    };

    for (const Reader& r : readers) {
        for (const Target& t : targets) {
            const std::string name = std::string(r.name) + " given a " + t.name;
            SCOPED_TRACE(name);
            services.messages.clear();
            std::string shown;
            const auto start = std::chrono::steady_clock::now();
            {
                Deadline deadline(name, std::chrono::seconds(5));
                AddressSpaceCap cap;
                shown = r.refusal(t.path);
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_LT(seconds, 1.0);
            EXPECT_NE(shown.find(t.why), std::string::npos) << shown;
            EXPECT_LE(services.messages.transcript().size(), 1u);
        }
    }
    fs::remove_all(dir);
}

}  // namespace
