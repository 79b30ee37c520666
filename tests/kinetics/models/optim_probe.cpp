// Runs the optimisation examples' fits on a data file and prints how far the
// result lies from given true values, the evaluations and the time: the
// measurements behind the shipped examples' start values and fixed flags.
//   optim_probe A|B|D file truth-file [free-mask] [start-factor] [limit]
// truth-file: the true values, one a line; free-mask: 0/1 per parameter
// (default the file's flags); start-factor: free starts = truth x factor
// alternately multiplied and divided (default: the file's start values).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/models/OptimisationExamples.h"

using namespace pellucor;
using namespace pellucor::kinmodels;

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string ex = argv[1];
    const OptimExample which = ex == "A" ? OptimExample::A : ex == "D" ? OptimExample::D : OptimExample::BC;
    kinfit::KineticFitData data;
    const ReadResult read = kinfit::ReadKineticFitData(
        argv[2], which == OptimExample::D ? kinfit::FitDataLayout::NameFirst : kinfit::FitDataLayout::Basic, data);
    if (!read) {
        std::fprintf(stderr, "%s\n", read.reason.c_str());
        return 1;
    }
    std::vector<double> truth;
    std::ifstream t(argv[3]);
    for (double x; t >> x;) truth.push_back(x);
    const int n = data.paramCount();
    ExampleFitInput in;
    in.which = which;
    in.start = DVector(1, n);
    for (int i = 1; i <= n; ++i) {
        in.start[i] = data.params[static_cast<size_t>(i - 1)].value;
        in.free.push_back(data.params[static_cast<size_t>(i - 1)].type != 0);
        in.names.push_back(data.params[static_cast<size_t>(i - 1)].name);
    }
    if (argc > 4 && std::string(argv[4]) != "-")
        for (int i = 0; i < n && argv[4][i]; ++i) in.free[static_cast<size_t>(i)] = argv[4][i] == '1';
    if (argc > 5) {
        const double f = std::atof(argv[5]);
        int k = 0;
        for (int i = 1; i <= n; ++i) {
            if (in.free[static_cast<size_t>(i - 1)])
                in.start[i] = truth[static_cast<size_t>(i - 1)] * ((k++ % 2) ? 1.0 / f : f);
            else
                in.start[i] = truth[static_cast<size_t>(i - 1)];
        }
    }
    if (argc > 6) in.evaluationLimit = std::atoi(argv[6]);
    in.potentials = data.potentials;
    in.elements = data.measured;
    in.circuit = std::string(argv[2]).find("2.dat") != std::string::npos ? CircuitType::CRBased
                                                                          : CircuitType::LRBased;
    const auto t0 = std::chrono::steady_clock::now();
    const ExampleFitResult r = RunExampleFit(in);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!r.ok) {
        std::printf("refused: %s\n", r.message.c_str());
        return 1;
    }
    double worst = 0;
    for (int i = 1; i <= n; ++i) {
        const double e = std::fabs(r.values[i] / truth[static_cast<size_t>(i - 1)] - 1.0);
        if (in.free[static_cast<size_t>(i - 1)]) worst = std::max(worst, e);
        std::printf("%2d %-6s %c start %-12.5g result %-14.8g truth %-12.5g off %.2e\n", i,
                    in.names[static_cast<size_t>(i - 1)].c_str(), in.free[static_cast<size_t>(i - 1)] ? '*' : ' ',
                    in.start[i], r.values[i], truth[static_cast<size_t>(i - 1)], e);
    }
    std::printf("worst free %.3e misfit %.3e zchi2 %.3e evaluations %d time %.2f s\n", worst, r.misfit,
                r.impedanceChiSquare, r.evaluations, secs);
    return 0;
}
