#pragma once
// Shared set-up of the output tests: one offscreen QApplication, scripted
// services, a fresh program state with its folders in a folder of the test's
// own under the test output, and the output chart of the chart tests.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OffscreenAppEnvironment.h"
#include "OutputChart.h"
#include "core/ProgramState.h"
#include "core/WindowHooks.h"
#include "platform/Clipboard.h"
#include "platform/testing/Doubles.h"

namespace pellucor::output::testing {

inline ::testing::Environment* const kOutputTestEnvironment =
    pellucor::testing_support::AddOffscreenAppEnvironment<QApplication>();

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ResetWindows();
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(PELLUCOR_TEST_OUTPUT_DIR) / "output" /
                 (std::string(t->test_suite_name()) + "." + t->name());
        std::filesystem::remove_all(folder);
        for (const char* sub : {"par", "hist", "pics", "temp", "covars", "doc"})
            std::filesystem::create_directories(folder / sub);
        AppFolders& f = State().Folders;
        f.AppFolder = folder.string() + "/";
        f.ParFolder = f.AppFolder + "par/";
        f.HistFolder = f.AppFolder + "hist/";
        f.PicsFolder = f.AppFolder + "pics/";
        f.TempFolder = f.AppFolder + "temp/";
        f.CovarsFolder = f.AppFolder + "covars/";
        f.DocFolder = f.AppFolder + "doc/";
        platform::InstallClipboard(&clipboard);
    }
    void TearDown() override {
        platform::InstallClipboard(nullptr);
        ResetWindows();
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // The boxes shown so far, as "text | caption".
    std::vector<std::string> Boxes() const {
        std::vector<std::string> v;
        for (const auto& m : services.messages.transcript()) v.push_back(m.text + " | " + m.caption);
        return v;
    }

    platform::testing::ScopedServices services;
    platform::MemoryClipboard clipboard;
    std::filesystem::path folder;
};

}  // namespace pellucor::output::testing
