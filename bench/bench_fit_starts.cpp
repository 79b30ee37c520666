// Fits from the program's own automatic start values ("Auto Setup", and every
// batch job) of spectra made by the very circuit fitted: the seeded spectra
// of the test of such fits (tests/core/automatic_start_cases.h: thirteen kinds
// of cell, 57 points from 100 kHz to 10 mHz, 0.5 to 1 % noise), each fitted
// under unity and under modulus weighting, and held against the
// least-squares minimum a Levenberg-Marquardt descent on the closed-form
// impedances reaches from many starts.
//
// Reports, over the set: the fits that end within 2 % of that minimum, the
// worst ratio to it, and the distribution of circuit evaluations and wall
// time per fit. PELLUCOR_FIT_STARTS_FIRST_SEED (default 1) and
// PELLUCOR_FIT_STARTS_SEEDS (default 12, spectra per circuit and weighting)
// choose the set; PELLUCOR_FIT_STARTS_DETAIL=1 prints one line per fit to
// the error stream (kind of cell, seed, weighting, evaluations, milliseconds,
// chi-squared, minimum, ratio, and the start the end of the run took), by
// which two builds can be compared fit by fit. The result files go to
// $TMPDIR (default /tmp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/CircuitCode.h"
#include "core/FitDriver.h"
#include "core/ProgramState.h"
#include "core/WindowHooks.h"
#include "FreshFitState.h"
#include "tests/core/automatic_start_cases.h"

using namespace pellucor;
namespace automatic = pellucor::fittest::automatic;

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// The model chosen with automatic start values, as "Auto Setup" and the
// batch take it.
void ChooseModelWithAutomaticStarts(const std::string& code) {
    ProgramState& s = State();
    s.Circuit.Code = code;
    s.Params.ParamCount = ParseCircuitCode(code);
    s.Run.ModelValid = true;
    s.Run.IterateMode = true;
    s.Run.StartValuesApplied = false;
    Windows().Par->FreeAllParameters();
    for (int j = 1; j <= MaxParams; ++j) s.Params.Sign[j] = 1.0;
    Windows().Par->ShowModelInfo(s.Files.DataFileName);
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(std::floor(q * static_cast<double>(v.size() - 1) + 0.5))];
}

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double e : v) s += e;
    return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

void BM_AutomaticStartSet(benchmark::State& state) {
    const int firstSeed = EnvInt("PELLUCOR_FIT_STARTS_FIRST_SEED", 1);
    const int seeds = EnvInt("PELLUCOR_FIT_STARTS_SEEDS", 12);
    const bool detail = EnvInt("PELLUCOR_FIT_STARTS_DETAIL", 0) != 0;
    std::vector<double> evaluations, millis, ratios;
    for (auto _ : state) {
        evaluations.clear();
        millis.clear();
        ratios.clear();
        for (size_t c = 0; c < automatic::Circuits().size(); ++c) {
            for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
                for (int weighting : {0, 1}) {
                    state.PauseTiming();
                    bench::FreshFitState("pellucor-bench-fit-starts");
                    const automatic::Case k = automatic::LoadCase(c, seed);
                    State().Options.Weighting = weighting;
                    ChooseModelWithAutomaticStarts(k.circuit->code);
                    const long long before = CircuitEvaluationCount();
                    state.ResumeTiming();
                    const auto t0 = std::chrono::steady_clock::now();
                    StartRunClock();
                    InitialEvaluation(State().Files.DataFileName, FitOptionsOf(State().Options));
                    RunIterations(State().Files.DataFileName, FitOptionsOf(State().Options));
                    const double ms =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3;
                    state.PauseTiming();
                    const double evals = static_cast<double>(CircuitEvaluationCount() - before);
                    std::vector<double> end;
                    for (size_t j = 1; j <= k.truth.size(); ++j)
                        end.push_back(std::exp(State().Params.LnValue[static_cast<int>(j)]));
                    const double chi = fittest::ClosedFormChiSquare(k.circuit->z, weighting, end);
                    const double minimum = automatic::ReferenceMinimum(k, weighting, end);
                    const double ratio = chi / std::min(minimum, chi);
                    evaluations.push_back(evals);
                    millis.push_back(ms);
                    ratios.push_back(ratio);
                    if (detail) {
                        std::string name = std::string(k.circuit->code) + (*k.circuit->kind ? "_" : "") + k.circuit->kind;
                        std::replace(name.begin(), name.end(), ' ', '_');
                        std::fprintf(stderr, "%-13s seed %3d w%d evals %8.0f ms %8.2f chi %.6e min %.6e ratio %.4f\n",
                                     name.c_str(), seed, weighting, evals, ms, chi, minimum, ratio);
                        // The start the end of the run took, as the history names it.
                        if (!State().History.Continuation.empty())
                            std::fprintf(stderr, "  continued from %s\n", State().History.Continuation.c_str());
                        // A fit above the minimum: the values drawn and where it ended.
                        if (ratio > 1.02) {
                            const std::pair<const char*, const std::vector<double>*> rows[] = {{"truth:", &k.truth},
                                                                                               {"end:  ", &end}};
                            for (const auto& [label, values] : rows) {
                                std::fprintf(stderr, "  %s", label);
                                for (double v : *values) std::fprintf(stderr, " %.4g", v);
                                std::fprintf(stderr, "\n");
                            }
                        }
                    }
                    state.ResumeTiming();
                }
            }
        }
    }
    state.counters["fits"] = static_cast<double>(ratios.size());
    state.counters["within_2pct"] =
        static_cast<double>(std::count_if(ratios.begin(), ratios.end(), [](double r) { return r <= 1.02; }));
    state.counters["worst_ratio"] = Percentile(ratios, 1.0);
    state.counters["evals_mean"] = Mean(evaluations);
    state.counters["evals_p50"] = Percentile(evaluations, 0.5);
    state.counters["evals_p90"] = Percentile(evaluations, 0.9);
    state.counters["evals_max"] = Percentile(evaluations, 1.0);
    state.counters["ms_mean"] = Mean(millis);
    state.counters["ms_p50"] = Percentile(millis, 0.5);
    state.counters["ms_p90"] = Percentile(millis, 0.9);
    state.counters["ms_max"] = Percentile(millis, 1.0);
}

}  // namespace

BENCHMARK(BM_AutomaticStartSet)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
