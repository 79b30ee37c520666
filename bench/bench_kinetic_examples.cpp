// The optimisation examples' fits, which run without pumping messages: one
// "Proceed" on each shipped data file (the window is unresponsive this long),
// and one evaluation of each mechanism's model quantities at one potential
// (a run to its evaluation limit costs limit x potentials of these).
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <string>

#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/models/ChromiumPassivation.h"
#include "kinetics/models/NickelDeposition.h"
#include "kinetics/models/OptimisationExamples.h"

using namespace pellucor;
using namespace pellucor::kinmodels;

namespace {

struct Shipped {
    const char* file;
    OptimExample ex;
    CircuitType type;
};

const Shipped kFiles[] = {
    {"optimA1.dat", OptimExample::A, CircuitType::LRBased},  {"optimA2.dat", OptimExample::A, CircuitType::CRBased},
    {"optimB1.dat", OptimExample::BC, CircuitType::LRBased}, {"optimB2.dat", OptimExample::BC, CircuitType::CRBased},
    {"optimC1.dat", OptimExample::BC, CircuitType::LRBased}, {"optimC2.dat", OptimExample::BC, CircuitType::CRBased},
    {"optimD1.dat", OptimExample::D, CircuitType::LRBased},
};

ExampleFitInput Input(const Shipped& s) {
    kinfit::KineticFitData d;
    const std::string path = std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + s.file;
    if (!kinfit::ReadKineticFitData(path,
                                    s.ex == OptimExample::D ? kinfit::FitDataLayout::NameFirst : kinfit::FitDataLayout::Basic,
                                    d))
        std::abort();
    ExampleFitInput in;
    in.which = s.ex;
    in.start = DVector(1, d.paramCount());
    for (int i = 1; i <= d.paramCount(); ++i) {
        in.start[i] = d.params[static_cast<size_t>(i - 1)].value;
        in.free.push_back(d.params[static_cast<size_t>(i - 1)].type != 0);
    }
    in.potentials = d.potentials;
    in.elements = d.measured;
    in.circuit = s.type;
    return in;
}

void BM_ProceedOnShippedFile(benchmark::State& state) {
    const Shipped& s = kFiles[state.range(0)];
    const ExampleFitInput in = Input(s);
    int evaluations = 0;
    for (auto _ : state) {
        const ExampleFitResult r = RunExampleFit(in);
        evaluations = r.evaluations;
        benchmark::DoNotOptimize(r.misfit);
    }
    state.SetLabel(s.file);
    state.counters["evaluations"] = evaluations;
}
BENCHMARK(BM_ProceedOnShippedFile)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_ModelQuantitiesAtOnePotential(benchmark::State& state) {
    const Shipped& s = kFiles[state.range(0)];
    const ExampleFitInput in = Input(s);
    kinfit::FitQuantities q;
    for (auto _ : state) {
        ExampleQuantities(in.which, in.start, in.potentials[0], q);
        benchmark::DoNotOptimize(q[1]);
    }
    state.SetLabel(s.file);
}
BENCHMARK(BM_ModelQuantitiesAtOnePotential)->Arg(0)->Arg(2)->Arg(6);

// ---- the pattern searches of the nickel and chromium windows ----------------
// "Proceed" with "Optimize": the passes and the finish to the minimum, on the
// shipped file (case 0) and on data made from other values with the start a
// factor of 3 (rate constants) and 20 % (potential factors, film fractions)
// away (case 1, as the recovery tests).

kinfit::KineticFitData ReadFile(const char* name, kinfit::FitDataLayout layout) {
    kinfit::KineticFitData d;
    if (!kinfit::ReadKineticFitData(std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + name, layout, d)) std::abort();
    return d;
}

// Runs `search` per iteration; the evaluations of the last run and whether
// it ended at a minimum go into the counters.
template <class Search>
void MeasureSearch(benchmark::State& state, const char* file, Search search) {
    kinfit::PatternResult r;
    for (auto _ : state) {
        r = search();
        benchmark::DoNotOptimize(r.best);
    }
    state.SetLabel(state.range(0) == 0 ? file : "other values, start x3 / 20 % off");
    state.counters["evaluations"] = static_cast<double>(r.evaluations);
    state.counters["atMinimum"] = r.atMinimum;
}

void BM_NickelOptimize(benchmark::State& state) {
    kinfit::KineticFitData d = ReadFile("ni_dep.dat", kinfit::FitDataLayout::Basic);
    if (state.range(0) == 1) {
        // theta = 1/2 near -1.0 V; the elements from the mechanism at the four potentials.
        const double truth[6] = {4.96e-11, 0.02, 18, 12, 0.001, 1e-6};
        const double factor[4] = {3, 1 / 3.0, 1.2, 0.8};
        DVector t(1, 6);
        for (int i = 1; i <= 6; ++i) t[i] = truth[i - 1];
        for (size_t i = 0; i < d.potentials.size(); ++i) {
            const NickelPoint p = NickelSteadyState(NickelFromValues(t), d.potentials[i]);
            d.measured[i] = {9.5, 9e-6, p.Rt, p.L, p.R};
        }
        for (int i = 0; i < 6; ++i) d.params[static_cast<size_t>(i)].value = truth[i] * (i < 4 ? factor[i] : 1.0);
    }
    DVector start(1, 6);
    for (int i = 1; i <= 6; ++i) start[i] = d.params[static_cast<size_t>(i - 1)].value;
    MeasureSearch(state, "ni_dep.dat",
                  [&] { return RunNickelSearch(kinfit::NickelRule(), start, d, 9e-6, 9.5, -2, 6).search; });
}
BENCHMARK(BM_NickelOptimize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ChromiumOptimize(benchmark::State& state) {
    kinfit::KineticFitData d = ReadFile("cr_passn2.dat", kinfit::FitDataLayout::WithFitFlags);
    if (state.range(0) == 1) {
        const double truth[26] = {2.0,  20.0, 5e-4, 12.0, 1.2e-6, 12.0, 6e-7, 12.0, 2.0, 18.0, 1e-3, 18.0, 3.0,
                                  18.0, 3.0,  18.0, 1.4,  8.8,  5.0,    -10.0, 4e-5, 0.4, 0.6,  1e-3, 1e-9, 0.7};
        const bool rate[26] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
        CrParams t{};
        for (int i = 1; i <= 26; ++i) t[static_cast<size_t>(i)] = truth[i - 1];
        for (size_t i = 0; i < d.potentials.size(); ++i) {
            const auto e = CrElementValues(t, d.potentials[i]).e;
            for (int j = 3; j <= 12; ++j) d.measured[i][static_cast<size_t>(j - 1)] = e[static_cast<size_t>(j)];
        }
        int k = 0;
        for (int i = 0; i < 26; ++i) {
            auto& rec = d.params[static_cast<size_t>(i)];
            const bool up = (k % 2) == 0;
            if (rec.type != 0) ++k;
            rec.value = truth[i] * (rec.type == 0 ? 1.0 : rate[i] ? (up ? 3.0 : 1 / 3.0) : (up ? 1.2 : 0.8));
        }
    }
    MeasureSearch(state, "cr_passn2.dat", [&] { return RunCrSearch(kinfit::ChromiumRule(), d).search; });
}
BENCHMARK(BM_ChromiumOptimize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
