#pragma once
// Shared set-up of the reaction-model window tests: one offscreen
// QApplication, scripted platform services, a fresh program state, a main
// window stand-in that counts what the windows ask of it, and a folder of
// its own per test (with a bmp folder).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <string>

#include "OffscreenAppEnvironment.h"
#include "core/NumberText.h"
#include "core/ProgramState.h"
#include "core/WindowHooks.h"
#include "platform/testing/Doubles.h"

namespace pellucor::kinwin::testing {

inline ::testing::Environment* const kModelWindowEnvironment =
    pellucor::testing_support::AddOffscreenAppEnvironment<QApplication>();

// The main window as the model windows see it.
struct MainStandIn : MainWindowHooks {
    int replots = 0, simulations = 0, undoBodies = 0;
    bool running = false;
    std::string comboText, simulatorCode;
    std::vector<std::string> refusedCommands;
    void Replot() override { ++replots; }
    void SimulateCurrentModel(bool) override { ++simulations; }
    void SetModelComboText(const std::string& t) override { comboText = t; }
    void ShowSimulatorCode(const std::string& t) override { simulatorCode = t; }
    void UndoneWhenSimulationRefused(const std::function<void()>& body) override {
        ++undoBodies;
        body();
    }
    bool RefusedWhileRunning(const std::string& command) override {
        if (running) refusedCommands.push_back(command);
        return running;
    }
};

inline std::string TestFolder() {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string dir = std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/kinwin/" + t->test_suite_name() + "." +
                            t->name() + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "bmp/");
    return dir;
}

// A PNG of a window for a reviewer, into the build folder.
inline void SaveScreenshot(QWidget& w, const std::string& name) {
    w.grab().save(QString::fromStdString(std::string(PELLUCOR_BUILD_DIR) + "/" + name + ".png"));
}

// A one-colour picture file.
inline void WritePicture(const std::string& path, QRgb colour, int w = 40, int h = 20) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    img.save(QString::fromStdString(path), "BMP");
}

class ModelWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ResetWindows();
        WindowSet w;
        w.Main = &main;
        InstallWindows(w);
        folder = TestFolder();
        State().Folders.BmpFolder = folder + "bmp/";
        State().Folders.KineticsFolder = folder + "kinetics/";
    }
    void TearDown() override { ResetWindows(); }

    // The shipped model data file `name` into the test's kinetics folder.
    void Ship(const char* name) {
        std::filesystem::create_directories(State().Folders.KineticsFolder);
        std::filesystem::copy_file(std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + name,
                                   State().Folders.KineticsFolder + name);
    }

    platform::testing::ScopedServices services;
    MainStandIn main;
    std::string folder;
};

}  // namespace pellucor::kinwin::testing
