// Kramers-Kronig check: both transforms and the residual for a 100-point
// spectrum, and a full scan of the extrapolation orders 4..8.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>

#include "KKSpectrum.h"
#include "core/ProgramState.h"
#include "kk/KramersKronig.h"
#include "kk/OrderScan.h"
#include "kk/TailExtrapolation.h"
#include "platform/Services.h"

using namespace pellucor;

namespace {

void BM_TransformsAndResidual100(benchmark::State& state) {
    bench::LoadKKSpectrum(9, 11);  // 100 points
    for (auto _ : state) {
        kk::TransformRealToImaginary();
        kk::TransformImaginaryToReal();
        benchmark::DoNotOptimize(kk::KramersKronigResidual());
    }
    state.counters["points"] = State().Spectrum.PointCount;
}
BENCHMARK(BM_TransformsAndResidual100)->Unit(benchmark::kMicrosecond);

// The same on frequencies seen for the first time (the kernels are built).
void BM_TransformsAndResidual100FirstRun(benchmark::State& state) {
    bench::LoadKKSpectrum(9, 11);
    for (auto _ : state) {
        kk::ClearTransformCache();
        kk::TransformRealToImaginary();
        kk::TransformImaginaryToReal();
        benchmark::DoNotOptimize(kk::KramersKronigResidual());
    }
}
BENCHMARK(BM_TransformsAndResidual100FirstRun)->Unit(benchmark::kMicrosecond);

void BM_FullOrderScan(benchmark::State& state) {
    bench::LoadKKSpectrum(8, 10);  // 1 MHz .. 0.01 Hz, 81 points
    State().Folders.TempFolder = "/tmp/";
    for (auto _ : state) {
        state.PauseTiming();
        kk::ClearTailSystemCache();
        kk::ClearTransformCache();
        state.ResumeTiming();
        kk::ScanExtrapolationOrders("/tmp/bench kk.dat");
    }
    state.counters["points"] = State().Spectrum.FilePointCount;
}
BENCHMARK(BM_FullOrderScan)->Unit(benchmark::kMillisecond);

// Find as the Extrapolate menu runs it on the largest spectrum a file may
// hold: the five degrees ranked into the summary, the best shown again. The
// window repaints only when the scan lets a message through, so the longest
// time between two messages is measured too.
class GapPump final : public platform::MessagePump {
public:
    using Clock = std::chrono::steady_clock;
    void ProcessOneMessage() override {
        const Clock::time_point now = Clock::now();
        if (started) longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        started = true;
    }
    void Restart() {
        started = false;
        longest = 0;
    }
    Clock::time_point last;
    bool started = false;
    double longest = 0;
};

long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

void BM_Find199Points(benchmark::State& state) {
    bench::LoadKKSpectrum(9, 22);  // 1 MHz .. 1 mHz, 199 points
    State().Folders.TempFolder = "/tmp/";
    GapPump pump;
    platform::Services services = platform::services();
    services.pump = &pump;
    platform::InstallServices(services);
    double longest = 0;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kk::ClearTailSystemCache();
        kk::ClearTransformCache();
        pump.Restart();
        pump.ProcessOneMessage();
        const long before = MinorFaults();
        state.ResumeTiming();
        kk::ScanExtrapolationOrders("/tmp/bench kk 199.dat");
        pump.ProcessOneMessage();
        state.PauseTiming();
        faults += MinorFaults() - before;
        state.ResumeTiming();
        longest = std::max(longest, pump.longest);
    }
    platform::ResetServices();
    state.counters["points"] = State().Spectrum.FilePointCount;
    state.counters["longest_gap_ms"] = longest;
    state.counters["page_faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Find199Points)->Unit(benchmark::kMillisecond);

// Find on the spectra bench_kk_window opens in Lumarest (same range, 60 and
// 198 points; 198 is the most the Extrapolate menu runs Find on, with one
// point appended), without windows or message pump: the floor for the
// program's figures.
void BM_FindPoints(benchmark::State& state) {
    bench::LoadKKSpectrumPoints(static_cast<int>(state.range(0)));
    State().Folders.TempFolder = "/tmp/";
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kk::ClearTailSystemCache();
        kk::ClearTransformCache();
        const long before = MinorFaults();
        state.ResumeTiming();
        kk::ScanExtrapolationOrders("/tmp/bench kk points.dat");
        state.PauseTiming();
        faults += MinorFaults() - before;
        state.ResumeTiming();
    }
    state.counters["points"] = State().Spectrum.FilePointCount;
    state.counters["page_faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindPoints)->Arg(60)->Arg(198)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
