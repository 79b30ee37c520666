// Every writer under failing system calls: a write that fails (a full disk),
// a flush to the disk that fails and a close that fails (a failing disk, a
// network file system that reports its errors late) must each be reported,
// and the file that was there before must stay as it was, with nothing left
// beside it. The result files, the chart pictures and the settings store
// are held to the same rule.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "OffscreenAppEnvironment.h"
#include "OutputChart.h"
#include "SyscallFaults.h"
#include "chart/Chart.h"
#include "core/SafeFile.h"
#include "dialogs/output/ChartPictures.h"
#include "platform/qt/QtServices.h"

namespace pellucor {
namespace {

namespace fs = std::filesystem;
using testing_support::FailingCall;

const ::testing::Environment* const kApp = testing_support::AddOffscreenAppEnvironment<QGuiApplication>();

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

size_t EntriesIn(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

struct Writer {
    const char* name;
    const char* file;
    // True when the writer says it wrote the file.
    std::function<bool(const std::string& path)> write;
    // What the file holds before.
    const char* earlier = "the earlier file";
    // Files of the folder that the faults spare (a name's end).
    const char* spared = "";
};

// The settings store writes one value into the settings file `path` (the
// install-time file, which it does not touch, lies in another folder).
bool WriteSetting(const std::string& path) {
    platform::qt::IniSettingsStore store(path, (fs::path(path).parent_path().parent_path() / "machine.ini").string());
    return store.WriteString(platform::SettingsScope::User, "Software\\Pellucor\\Settings", "DataPath",
                             "/home/someone/new/");
}

// A picture save reports failure by raising.
std::function<bool(const std::string&)> Picture(int kind) {
    return [kind](const std::string& path) {
        chart::testing::OutputChart out;
        try {
            return output::SaveChartToFile(path, kind, out.chart);
        } catch (const chart::PictureFileError&) {
            return false;
        }
    };
}

TEST(WriteFaults, AFailedWriteFlushOrCloseIsReportedAndTheOldFileStays) {
    const Writer writers[] = {
        {"result file", "cell7, R(CR).par", [](const std::string& p) { return WriteFileAtomically(p, "new\r\n"); }},
        {"enhanced metafile", "plot.emf", Picture(1)},
        {"metafile", "plot.wmf", Picture(2)},
        {"bitmap", "plot.bmp", Picture(3)},
        {"JPEG", "plot.jpg", Picture(4)},
        {"settings", "user-settings.ini", WriteSetting,
         "[Software]\nPellucor\\Settings\\DataPath=/home/someone/old/\nPellucor\\Settings\\ParPath=/p/\n",
         ".lock"},
    };
    const char* calls[] = {"write", "fsync", "fdatasync", "close"};
    for (const Writer& w : writers) {
        int syncs = 0;
        for (const char* call : calls) {
            SCOPED_TRACE(std::string(w.name) + ", " + call + " fails");
            const fs::path dir = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "write_faults" / w.name / call;
            fs::remove_all(dir);
            fs::create_directories(dir);
            const fs::path file = dir / w.file;
            std::ofstream(file, std::ios::binary) << w.earlier;
            bool wrote = false;
            int failed = 0;
            {
                FailingCall fault(call, fs::canonical(dir).string(), std::string(call) == "write" ? ENOSPC : EIO,
                                  w.spared);
                wrote = w.write(file.string());
                failed = fault.Failed();
            }
            if (std::string(call) == "fsync" || std::string(call) == "fdatasync") syncs += failed;
            // Every writer writes and closes its file; a flush may be made
            // either way, but one of the two must be.
            if (std::string(call) == "write" || std::string(call) == "close") {
                EXPECT_GT(failed, 0);
            }
            if (failed == 0) continue;
            EXPECT_FALSE(wrote) << "reported as written";
            EXPECT_EQ(Slurp(file), w.earlier);
            EXPECT_EQ(EntriesIn(dir), 1u) << "something was left beside the file";
        }
        EXPECT_GT(syncs, 0) << w.name << ": the data are never forced to the disk";
    }
}

}  // namespace
}  // namespace pellucor
