#pragma once
// A main window of Tamberic (or of another profile) on doubles: scripted
// message boxes and file dialogs, a memory settings store, a scripted modal
// runner, a recording help viewer and program runner. The splash window is
// shortened so each start takes no two seconds.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <cmath>
#include <complex>
#include <memory>
#include <string>

#include "apps/TambericProfile.h"
#include "core/ProgramState.h"
#include "core/WindowHooks.h"
#include "mainwindow/AppEnvironment.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/plots/MainChartWidget.h"
#include "platform/testing/DesktopDoubles.h"
#include "platform/testing/Doubles.h"
#include "platform/testing/ModalDoubles.h"

namespace pellucor::testing_support {

// R(CR) with R1 = 10, C = 1e-5, R2 = 100 at n points from 100 kHz to 0.1 Hz,
// worked out here, as the loaded data "randles.txt".
inline void LoadRandlesData(int n) {
    SpectrumBlock& sp = State().Spectrum;
    for (int i = 1; i <= n; ++i) {
        const double freq = std::pow(10.0, 5.0 - 6.0 * (i - 1) / (n - 1));
        const double w = 2 * M_PI * freq;
        const std::complex<double> z = 10.0 + 100.0 / std::complex<double>(1.0, w * 1e-5 * 100.0);
        sp.Frequency[i] = freq;
        sp.Omega[i] = w;
        sp.ZReal[i] = z.real();
        sp.ZImag[i] = -z.imag();
    }
    sp.PointCount = n;
    State().Run.DataLoaded = true;
    State().Files.DataFileName = State().Folders.DataFolder + "randles.txt";
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ResetWindows();
    }
    void TearDown() override { form.reset(); }

    // Closes the window and clears the program's state and the recorded
    // messages, so the next case of a table starts as a new session.
    void EndCase() {
        services.messages.clear();
        form.reset();
        ResetProgramState();
        ResetWindows();
    }

    mainwindow::TMainForm& Start(const mainwindow::ProgramProfile& p, int splashMs = 0) {
        form = std::make_unique<mainwindow::TMainForm>(p, mainwindow::MainFormOptions{splashMs});
        form->CreateEntryWindows();
        services.messages.clear();
        return *form;
    }
    mainwindow::TMainForm& Start() { return Start(tamberic); }

    mainwindow::TMainChart& Chart() {
        return dynamic_cast<mainwindow::TMainChart&>(form->Chart());
    }

    // The menu-bar entry with this caption under the top-level menu of that caption.
    QAction* MenuEntry(const QString& menu, const QString& caption) {
        for (QAction* top : form->menuBar()->actions()) {
            if (top->text() != menu || !top->menu()) continue;
            if (QAction* a = Find(top->menu(), caption)) return a;
        }
        return nullptr;
    }
    static QAction* Find(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions()) {
            if (a->text() == caption && !a->menu()) return a;
            if (a->menu())
                if (QAction* inner = Find(a->menu(), caption)) return inner;
        }
        return nullptr;
    }

    platform::testing::ScopedServices services;
    platform::testing::ScopedDesktopServices desktop;
    platform::testing::ScopedModalRunner modal;
    apps::TambericProfile tamberic;
    std::unique_ptr<mainwindow::TMainForm> form;
};

}  // namespace pellucor::testing_support
