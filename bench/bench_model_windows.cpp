// The long numeric work of the windows timed in the windows, with the Qt
// application and the program's main window as Tamberic runs them: "Proceed"
// with "Optimize" in the nickel and chromium windows and in the optimisation
// examples A, B and D, and the Kramers-Kronig order scan called directly with
// the real message pump (outside Lumarest's Extrapolate command, which holds
// the chart's drawing until the scan ends, it draws the chart after every
// degree; bench_kk_window times the command). Beside each time: the page
// faults of a run (median) and whether the upper halves of the
// vector registers were in use (dirty) when the work began, as the processor
// reports it (XGETBV 1; "?" where it cannot tell). Qt's painting leaves them
// so on this library build, and on many processors every instruction of the
// older vector encoding then pays a penalty.
//
//   bench_model_windows [repetitions]        (default 5; QT_QPA_PLATFORM as for the program)
#include <sys/resource.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KKSpectrum.h"
#include "apps/TambericProfile.h"
#include "core/ProgramState.h"
#include "kinetics/windows/OptimisationForm.h"
#include "kinetics/windows/TCrModelForm.h"
#include "kinetics/windows/TNickelForm.h"
#include "kk/KramersKronig.h"
#include "kk/OrderScan.h"
#include "kk/TailExtrapolation.h"
#include "mainwindow/MainForm.h"
#include "platform/VectorState.h"
#include "platform/qt/QtServices.h"
#include "platform/testing/Doubles.h"

using namespace pellucor;
using Clock = std::chrono::steady_clock;

namespace {

const char* StateText() {
    switch (platform::UpperVectorStateInUse()) {
        case platform::VectorStateReading::InUse: return "dirty";
        case platform::VectorStateReading::Clear: return "clean";
        default: return "?";
    }
}

struct Timing {
    std::vector<double> ms;
    std::vector<double> faults;  // page faults of each run (getrusage)
};

long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// `prepare` runs untimed (it may paint), `work` is timed.
Timing Measure(int repetitions, const std::function<void()>& prepare, const std::function<void()>& work) {
    Timing t;
    for (int i = 0; i < repetitions; ++i) {
        prepare();
        QCoreApplication::processEvents();
        const long faults = MinorFaults();
        const Clock::time_point start = Clock::now();
        work();
        t.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        t.faults.push_back(static_cast<double>(MinorFaults() - faults));
    }
    return t;
}

void Report(const char* what, const Timing& t, const std::string& stateBefore) {
    std::vector<double> s = t.ms, f = t.faults;
    std::sort(s.begin(), s.end());
    std::sort(f.begin(), f.end());
    std::printf("%-34s min %8.2f ms  median %8.2f ms  max %8.2f ms  page faults %6.0f  upper state at the click: %s\n",
                what, s.front(), s[s.size() / 2], s.back(), f[f.size() / 2], stateBefore.c_str());
}

// The window painted (as the program's windows are), so the state is as Qt
// leaves it before a click.
void Paint(QWidget* w) {
    w->repaint();
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
}

std::string CopyKineticsFiles(const std::string& folder) {
    const std::string k = folder + "kinetics/";
    std::filesystem::create_directories(k);
    std::filesystem::create_directories(folder + "bmp/");
    for (const auto& e : std::filesystem::directory_iterator(PELLUCOR_KINETICS_FILES_DIR))
        std::filesystem::copy_file(e.path(), k + e.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    return k;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string folder = (std::filesystem::temp_directory_path() / "pellucor bench model windows/").string();
    std::filesystem::remove_all(folder);

    platform::testing::ScopedServices services;  // message boxes answered OK, kept
    apps::TambericProfile tamberic;
    mainwindow::TMainForm form(tamberic, mainwindow::MainFormOptions{0});
    form.CreateEntryWindows();
    State().Folders.KineticsFolder = CopyKineticsFiles(folder);
    State().Folders.BmpFolder = folder + "bmp/";
    State().Folders.TempFolder = folder;
    form.show();
    QCoreApplication::processEvents();
    std::printf("Qt platform: %s; upper vector state after start-up: %s\n",
                QGuiApplication::platformName().toStdString().c_str(), StateText());

    // Nickel: the file's start values, then "Optimize".
    auto* ni = dynamic_cast<kinwin::TNickelForm*>(form.FindWindow("NickelForm"));
    ni->show();
    std::string before;
    Timing t = Measure(
        repetitions,
        [&] {
            ni->RadioButton7->setChecked(true);
            ni->ProceedBtn->click();
            ni->RadioButton8->setChecked(true);
            Paint(ni);
            before = StateText();
        },
        [&] { ni->ProceedBtn->click(); });
    Report("nickel Proceed + Optimize", t, before);

    auto* cr = dynamic_cast<kinwin::TCrModelForm*>(form.FindWindow("CrModelForm"));
    cr->show();
    t = Measure(
        repetitions,
        [&] {
            cr->searchDone = false;  // the search runs once per program run
            cr->OptimizeBtn->setChecked(true);
            Paint(cr);
            before = StateText();
        },
        [&] { cr->IvsEplot->click(); });
    Report("chromium Proceed + Optimize", t, before);

    for (const char* name : {"OptimA2Form", "OptB2Form", "OptimDForm"}) {
        auto* w = dynamic_cast<kinwin::TOptimisationForm*>(form.FindWindow(name));
        w->show();
        t = Measure(
            repetitions,
            [&] {
                w->InitGuess->setChecked(true);
                w->ProceedBtn->click();
                w->Optimize->setChecked(true);
                // "Try again with new values?" after the first fit: Yes.
                if (w->fitDone) services.messages.Answer(platform::MsgResult::Yes);
                Paint(w);
                before = StateText();
            },
            [&] { w->ProceedBtn->click(); });
        Report((std::string(name) + " Proceed + Optimize").c_str(), t, before);
    }

    // The Kramers-Kronig order scan with the program's pump, called
    // directly: the main window repaints whenever the scan lets messages
    // through, and the chart is drawn after every degree.
    bench::LoadKKSpectrum(9, 22);  // 1 MHz .. 1 mHz, 199 points
    State().Folders.TempFolder = folder;
    platform::qt::QtMessagePump pump;
    platform::Services withPump = platform::services();
    withPump.pump = &pump;
    platform::InstallServices(withPump);
    t = Measure(
        repetitions,
        [&] {
            kk::ClearTailSystemCache();
            kk::ClearTransformCache();
            form.update();
            Paint(&form);
            before = StateText();
        },
        [&] { kk::ScanExtrapolationOrders(folder + "bench kk 199.dat"); });
    Report("Kramers-Kronig scan alone, 199 points", t, before);
    std::printf("messages shown during the runs: %zu\n", services.messages.transcript().size());
    std::filesystem::remove_all(folder);
    return 0;
}
