// Lumarest's Kramers-Kronig Find timed inside the program: the Qt
// application, Lumarest's main window with its data opened through File >
// Open, Extrapolate > "Apply Kramers-Kronig", the extrapolation dialog with
// "Find" chosen and OK pressed, the progress window and the program's own
// message pump. A run ends when the command has returned and the events it
// left (the chart's repaint) are handled.
//
// Beside each time: the page faults of a run (getrusage), how often the main
// chart was drawn and how many paint events the main window's widgets got
// during the command. The same spectra without windows are bench_kk's
// BM_FindPoints.
//
//   bench_kk_window [repetitions]      (default 7; QT_QPA_PLATFORM as for the program)
#include <sys/resource.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "KKSpectrum.h"
#include "apps/LumarestCommands.h"
#include "apps/LumarestProfile.h"
#include "chart/widget/ChartWidget.h"
#include "core/ProgramState.h"
#include "core/StartUp.h"
#include "kk/TailExtrapolation.h"
#include "kk/KramersKronig.h"
#include "kk/windows/TPolyForm.h"
#include "mainwindow/MainForm.h"
#include "platform/qt/QtServices.h"
#include "platform/testing/DesktopDoubles.h"
#include "platform/testing/Doubles.h"
#include "platform/testing/ModalDoubles.h"

using namespace pellucor;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Paint events received by the main window and the widgets inside it.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& window) : window_(window) {}
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w == &window_ || window_.isAncestorOf(w)) ++paints;
        }
        return false;
    }

private:
    QWidget& window_;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const fs::path root = fs::temp_directory_path() / "pellucor bench kk window";
    fs::remove_all(root);
    for (const char* sub : {"data", "par", "data/simulation data", "data/export data", "par/simulation par", "pics",
                            "doc", "report", "bmp", "batch", "hist", "temp", "kinetics", "covars"})
        fs::create_directories(root / sub);
    // The circuit picture the chart shows beside the data when no model is chosen.
    {
        QImage none(16, 16, QImage::Format_RGB32);
        none.fill(Qt::white);
        none.save(QString::fromStdString((root / "bmp" / "NONE.BMP").string()), "BMP");
    }

    // Message boxes and file dialogs answered by script, the modal dialog run
    // by the script below; everything else is the program's own.
    platform::testing::ScopedServices services;
    platform::testing::ScopedDesktopServices desktop;
    platform::testing::ScopedModalRunner modal;
    services.settings.WriteString(platform::SettingsScope::Machine, MachineSettingsKey(), "InstallDir",
                                  root.string());
    platform::qt::QtMessagePump pump;
    platform::Services withPump = platform::services();
    withPump.pump = &pump;
    platform::InstallServices(withPump);

    apps::LumarestProfile lumarest;
    mainwindow::TMainForm form(lumarest, mainwindow::MainFormOptions{0});
    form.CreateEntryWindows();
    form.show();
    QCoreApplication::processEvents();
    auto& chart = dynamic_cast<chart::TChartWidget&>(*form.Chart().Widget());
    PaintCounter counter(form);
    app.installEventFilter(&counter);
    std::printf("Qt platform: %s; %d repetitions\n", QGuiApplication::platformName().toStdString().c_str(),
                repetitions);

    // The dialog as a person uses it: shown, a request chosen, OK. The clock
    // starts as OK is pressed.
    int request = 1;
    Clock::time_point start;
    modal.runner.whileOpen = [&](QDialog& d) {
        auto& poly = dynamic_cast<kkwin::TPolyForm&>(d);
        poly.show();
        QCoreApplication::processEvents();
        (request == 1 ? poly.FindButton : request == 2 ? poly.ViewButton : poly.EvaluateButton)->setChecked(true);
        start = Clock::now();
        poly.OkBitBtn1Click();
        poly.hide();
    };

    // Runs `command` `repetitions` times, each ended by handling the events
    // it left (the chart's repaint), and prints the figures; false when a
    // run did not reach its end (`done` false or a message shown).
    auto measure = [&](const std::string& what, const std::function<void()>& prepare,
                       const std::function<void()>& command, const std::function<bool()>& done) {
        std::vector<double> ms, faults, draws, paints;
        for (int i = 0; i < repetitions; ++i) {
            prepare();
            QCoreApplication::processEvents();
            const int drawsBefore = chart.DrawCount();
            counter.paints = 0;
            const long faultsBefore = MinorFaults();
            start = Clock::now();
            command();
            QCoreApplication::processEvents();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            faults.push_back(static_cast<double>(MinorFaults() - faultsBefore));
            draws.push_back(chart.DrawCount() - drawsBefore);
            paints.push_back(counter.paints);
            if (!services.messages.transcript().empty() || !done()) {
                std::printf("%s did not run to its end (%s)\n", what.c_str(),
                            services.messages.transcript().empty() ? "no message"
                                                                   : services.messages.transcript()[0].text.c_str());
                return false;
            }
        }
        std::printf("%-44s min %7.2f ms  median %7.2f ms  max %7.2f ms  page faults %6.0f  chart draws %2.0f  "
                    "main-window paints %3.0f\n",
                    what.c_str(), *std::min_element(ms.begin(), ms.end()), Median(ms),
                    *std::max_element(ms.begin(), ms.end()), Median(faults), Median(draws), Median(paints));
        return true;
    };

    bool ok = true;
    apps::LumarestCommands& commands = *apps::LumarestCommands::Of(form);
    for (const int points : {60, 198}) {
        const fs::path data = root / "data" / ("kk " + std::to_string(points) + ".txt");
        std::ofstream(data) << bench::KKSpectrumText(points);
        services.fileDialogs.AnswerOpen(data.string());
        form.Open1Click();
        QCoreApplication::processEvents();
        if (State().Spectrum.FilePointCount != points) {
            std::printf("%d points: the data file was not opened\n", points);
            return 1;
        }
        const std::string size = std::to_string(points) + " points";
        // Each Find solves the tail systems and builds the kernels anew, as
        // the first Find on newly opened data does.
        auto fresh = [&] {
            kk::ClearTailSystemCache();
            kk::ClearTransformCache();
            services.messages.clear();
        };
        auto apply = [&](int r) {
            return [&, r] {
                request = r;
                modal.runner.answers.push_back(true);
                // A request repeated is confirmed ("Try again?").
                services.messages.Answer(platform::MsgResult::Yes);
                commands.Extrapolate1Click();
            };
        };
        auto messagesAsked = [&] {
            // The "Try again?" question is asked and answered, not a failure.
            auto& t = services.messages;
            if (!t.transcript().empty() && t.transcript().back().text == "Try again?") t.clear();
        };
        ok = measure("Find, " + size, [&] { fresh(); State().Extrap.OrderScanDone = false; }, apply(1),
                     [&] { return State().Extrap.OrderScanDone && State().Run.ExtrapolatedView; }) && ok;
        ok = measure("View, " + size, fresh, [&] { apply(2)(); messagesAsked(); },
                     [&] { return State().Run.ExtrapolatedView; }) && ok;
        ok = measure("Evaluate, " + size, fresh, [&] { apply(3)(); messagesAsked(); },
                     [&] { return State().Run.KKView; }) && ok;
        ok = measure("Calculate Impedance, " + size, fresh, [&] { commands.Recalc1Click(); },
                     [&] { return State().Run.KKView; }) && ok;
        std::printf("  best order %s, %d points in the rows\n", State().Files.SelectedSpecName.c_str(),
                    State().Spectrum.ExtendedPointCount);
    }
    app.removeEventFilter(&counter);
    fs::remove_all(root);
    return ok ? 0 : 1;
}
