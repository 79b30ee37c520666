// A full batch as the batch command runs it: 4 models against 10 data files
// of 60 points each (40 jobs), every job with the default fit (automatic
// start values, modulus weighting, at most 10 iterations), its result and
// history files saved without asking. The data files are written once below
// $TMPDIR (default /tmp) before the timing: measure on an ordinary disk, not
// on a memory file system.
// Reports the wall time of the whole batch ("ms_per_batch") and per job, the
// longest interval between two messages handled by the message pump during
// the batch ("max_pump_gap_ms", from its start to its first message and from
// its last message to its end included), and the jobs that did not complete.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "circuitapp/batch/BatchRun.h"
#include "core/NumericLib.h"
#include "core/ProgramState.h"
#include "core/StartUp.h"
#include "core/WindowHooks.h"
#include "GapPump.h"
#include "platform/Services.h"

using namespace pellucor;
using namespace pellucor::circuitapp;

namespace {

std::string Folder() {
    return std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/pellucor-bench-batch";
}

// Ten cells: Rs + (C || Rp) + (Q || R2), elements varied from file to file,
// 60 points from 100 kHz down to 0.1 Hz, 1 % noise of |Z| on each part.
void WriteDataFiles(const std::string& data) {
    std::filesystem::create_directories(data);
    std::mt19937 gen(2026);
    std::normal_distribution<double> g(0.0, 1.0);
    for (int file = 0; file < 10; ++file) {
        const double rs = 5 + 3 * file, c = 1e-6 * (1 + 0.3 * file), rp = 80 + 20 * file;
        const double q = 1e-4 * (1 + 0.2 * file), n = 0.75 + 0.01 * file, r2 = 150 + 40 * file;
        std::ofstream out(data + "/cell" + std::to_string(file) + ".txt");
        out.precision(10);
        for (int i = 0; i < 60; ++i) {
            const double f = 1e5 * std::pow(1e-6, i / 59.0), w = TwoPi * f;
            const std::complex<double> jw(0.0, w);
            const std::complex<double> yq = q * std::pow(w, n) * std::exp(std::complex<double>(0, n * M_PI / 2));
            const std::complex<double> z = rs + 1.0 / (jw * c + 1.0 / rp) + 1.0 / (yq + 1.0 / r2);
            const double m = std::abs(z);
            out << std::scientific << f << ' ' << z.real() + 0.01 * m * g(gen) << ' ' << z.imag() + 0.01 * m * g(gen)
                << "\n";
        }
    }
}

using bench::GapPump;

void BM_Batch4x10(benchmark::State& state) {
    const std::string root = Folder();
    WriteDataFiles(root + "/data");
    BatchJobs jobs;
    jobs.models = {"R(CR)", "R(CR)(CR)", "R(CR)(QR)", "R(QR)"};
    for (int file = 0; file < 10; ++file) jobs.files.push_back("cell" + std::to_string(file) + ".txt");
    jobs.inputFolder = root + "/data/";
    jobs.outputFolder = root + "/par/";
    jobs.jobs.fill(1);
    GapPump pump;
    platform::Services services = platform::services();
    services.pump = &pump;
    platform::InstallServices(services);
    double seconds = 0;
    int unfinished = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetProgramState();
        ResetWindows();
        AllocateWorkArrays();
        SetDefaultSettings();
        State().Fit.ParamTolerance = 0.02;  // Lumarest's default
        ProgramState& s = State();
        s.Folders.AppFolder = root;
        s.Folders.ParFolder = root + "/par/";
        s.Folders.HistFolder = root + "/hist/";
        s.Folders.CovarsFolder = root + "/covars/";
        s.Folders.TempFolder = root + "/temp/";
        for (const std::string& f : {s.Folders.ParFolder, s.Folders.HistFolder, s.Folders.CovarsFolder, s.Folders.TempFolder})
            std::filesystem::create_directories(f);
        std::vector<JobRow> rows = PreparedJobRows(jobs);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        pump.Start();
        const BatchEnd end = RunBatchJobs(jobs, rows, {});
        pump.Mark();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        unfinished = end == BatchEnd::Completed ? 0 : 40;
        for (const JobRow& r : rows) unfinished += r.ticked && r.failed;
        state.ResumeTiming();
    }
    platform::ResetServices();
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_per_batch"] = seconds / n * 1e3;
    state.counters["ms_per_job"] = seconds / n * 1e3 / 40.0;
    state.counters["max_pump_gap_ms"] = pump.worst * 1e3;
    state.counters["unfinished_jobs"] = unfinished;
}

}  // namespace

BENCHMARK(BM_Batch4x10)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
