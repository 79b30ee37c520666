// The optimisation examples' fits, which run without pumping messages: one
// "Proceed" on each shipped data file (the window is unresponsive this long),
// and one evaluation of each mechanism's model quantities at one potential
// (a run to its evaluation limit costs limit x potentials of these).
#include <benchmark/benchmark.h>

#include <string>

#include "kinetics/fitting/KineticFitData.h"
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
    std::string err;
    const std::string path = std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + s.file;
    kinfit::ReadKineticFitData(path, s.ex == OptimExample::D ? kinfit::FitDataLayout::NameFirst
                                                             : kinfit::FitDataLayout::Basic,
                               d, err);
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

}  // namespace

BENCHMARK_MAIN();
