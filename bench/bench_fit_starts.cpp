// Fits from the program's own automatic start values ("Auto Setup", and every
// batch job) of spectra made by the very circuit fitted: a seeded set of
// spectra of ten circuits, each fitted under unity and under modulus
// weighting, 57 points from 100 kHz to 10 mHz with 0.5 to 1 % noise (of |Z|,
// on each part). Every fit is held against the least-squares minimum that a
// Levenberg-Marquardt descent on the same chi-squared reaches from the
// circuit's own values, from the fit's end and from perturbed values.
//
// Reports, over the set: the fits that end within 2 % of that minimum, the
// worst ratio, and the distribution of circuit evaluations and wall time
// per fit. PELLUCOR_FIT_STARTS_FIRST_SEED (default 1) and
// PELLUCOR_FIT_STARTS_SEEDS (default 12, spectra per circuit and weighting)
// choose the set; PELLUCOR_FIT_STARTS_DETAIL=1 prints one line per fit to
// the error stream (circuit, seed, weighting, evaluations, milliseconds,
// chi-squared, minimum, ratio), which two builds can be compared by.
// The result files go to $TMPDIR (default /tmp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/CircuitCode.h"
#include "core/Evaluator.h"
#include "core/FitDriver.h"
#include "core/NumericLib.h"
#include "core/ProgramState.h"
#include "core/WindowHooks.h"

using namespace pellucor;

namespace {

constexpr int kPoints = 57;
constexpr double kFMax = 1e5, kFMin = 1e-2;

// Draws of one spectrum: uniform numbers and powers of ten.
class Draw {
public:
    explicit Draw(unsigned seed) : gen_(seed) {}
    double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen_); }
    double Dec(double a, double b) { return std::pow(10.0, U(a, b)); }
    double Normal() { return std::normal_distribution<double>(0.0, 1.0)(gen_); }
    std::mt19937& Gen() { return gen_; }

private:
    std::mt19937 gen_;
};

// Q of a (QR) whose time constant is tau: (R Q)^(1/n) = tau.
double CpeFor(double tau, double n, double r) { return std::pow(tau, n) / r; }

struct Circuit {
    const char* code;
    // The circuit's values in the order of the code, drawn for one spectrum.
    std::function<std::vector<double>(Draw&)> values;
};

// Typical cells and their spreads. Arcs lie one to three decades apart in
// time constant, every time constant inside the measured window.
const std::vector<Circuit>& Circuits() {
    static const std::vector<Circuit> c = {
        {"R(CR)(QR)",
         [](Draw& d) {
             const double r0 = d.Dec(0, 2), r1 = d.Dec(1, 3), t1 = d.Dec(-5, -3), r2 = d.Dec(1.5, 3.5);
             const double t2 = t1 * d.Dec(1, 3), n = d.U(0.65, 0.95);
             // Either arc may be the faster one.
             if (d.U(0, 1) < 0.5) return std::vector<double>{r0, t1 / r1, r1, CpeFor(t2, n, r2), n, r2};
             return std::vector<double>{r0, t2 / r1, r1, CpeFor(t1, n, r2), n, r2};
         }},
        {"R(Q(RW))",
         [](Draw& d) {
             const double r0 = d.Dec(0, 2), r1 = d.Dec(1.5, 3.5), t = d.Dec(-5, -2), n = d.U(0.7, 0.95);
             // The Warburg element's modulus at 10 mHz is a third to ten times R1.
             const double w = 1.0 / (r1 * d.Dec(-0.5, 1) * std::sqrt(TwoPi * kFMin));
             return std::vector<double>{r0, CpeFor(t, n, r1), n, r1, w};
         }},
        {"LR(QR)(QR)",
         [](Draw& d) {
             const double s = d.Dec(-2, 1), r0 = s * d.U(0.5, 2), r1 = s * d.Dec(-0.5, 0.5), r2 = s * d.Dec(-0.3, 0.7);
             const double t1 = d.Dec(-4, -2), t2 = t1 * d.Dec(1, 3), n1 = d.U(0.6, 0.95), n2 = d.U(0.6, 0.95);
             const double l = r0 / (TwoPi * d.Dec(3, 4.5));
             return std::vector<double>{l, r0, CpeFor(t1, n1, r1), n1, r1, CpeFor(t2, n2, r2), n2, r2};
         }},
        {"R(RC)(C(RO))",
         [](Draw& d) {
             const double r0 = d.Dec(-1, 1), r1 = d.Dec(0, 2), t1 = d.Dec(-5, -3), r2 = d.Dec(0, 2);
             const double t2 = t1 * d.Dec(1, 2.5), b = d.Dec(-0.5, 1);
             // The diffusion's resistance B / Yo a third to ten times R2.
             const double yo = b / (r2 * d.Dec(-0.5, 1));
             return std::vector<double>{r0, r1, t1 / r1, t2 / r2, r2, yo, b};
         }},
        {"R(CR)",
         [](Draw& d) {
             const double r0 = d.Dec(0, 2), r1 = d.Dec(1, 4), t = d.Dec(-5, 0);
             return std::vector<double>{r0, t / r1, r1};
         }},
        {"R(QR)",
         [](Draw& d) {
             const double r0 = d.Dec(0, 2), r1 = d.Dec(1, 4), t = d.Dec(-5, 0), n = d.U(0.6, 0.95);
             return std::vector<double>{r0, CpeFor(t, n, r1), n, r1};
         }},
        {"R(CR)(CR)",
         [](Draw& d) {
             const double r0 = d.Dec(0, 2), r1 = d.Dec(1, 3), r2 = d.Dec(1, 3), t1 = d.Dec(-5, -3);
             const double t2 = t1 * d.Dec(1, 3);
             return std::vector<double>{r0, t1 / r1, r1, t2 / r2, r2};
         }},
        {"R(C(RW))",
         [](Draw& d) {
             const double r0 = d.Dec(0, 2), r1 = d.Dec(1, 3.5), t = d.Dec(-5, -2);
             const double w = 1.0 / (r1 * d.Dec(-0.5, 1) * std::sqrt(TwoPi * kFMin));
             return std::vector<double>{r0, t / r1, r1, w};
         }},
        {"R(QR)(QR)",
         [](Draw& d) {
             const double r0 = d.Dec(0, 2), r1 = d.Dec(1, 3), r2 = d.Dec(1, 3), t1 = d.Dec(-5, -3);
             const double t2 = t1 * d.Dec(1, 3), n1 = d.U(0.65, 0.95), n2 = d.U(0.65, 0.95);
             return std::vector<double>{r0, CpeFor(t1, n1, r1), n1, r1, CpeFor(t2, n2, r2), n2, r2};
         }},
        {"R(C(R(QR)))",
         [](Draw& d) {
             // A coated metal: the coating's capacitance and pore resistance,
             // then the double layer and charge transfer below them.
             const double r0 = d.Dec(0, 2), rp = d.Dec(2, 4), t1 = d.Dec(-5, -3), rct = rp * d.Dec(0, 1.5);
             const double t2 = t1 * d.Dec(1, 3), n = d.U(0.65, 0.95);
             return std::vector<double>{r0, t1 / rp, rp, CpeFor(t2, n, rct), n, rct};
         }},
    };
    return c;
}

std::string OutputFolder() {
    return std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/pellucor-bench-fit-starts/";
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

ParamArray<double> Slots(const std::vector<double>& v) {
    ParamArray<double> a;
    for (size_t j = 0; j < v.size(); ++j) a[static_cast<int>(j) + 1] = v[j];
    return a;
}

// A fresh program state holding the spectrum of `code` at `truth` with noise.
void MakeSpectrum(const std::string& code, const std::vector<double>& truth, double noise, Draw& d) {
    ResetProgramState();
    ResetWindows();
    AllocateWorkArrays();
    ProgramState& s = State();
    s.Folders.AppFolder = OutputFolder();
    s.Folders.ParFolder = s.Folders.AppFolder + "par/";
    s.Folders.CovarsFolder = s.Folders.AppFolder + "covars/";
    s.Folders.TempFolder = s.Folders.AppFolder + "temp/";
    s.Files.DataFileName = s.Folders.AppFolder + "bench.txt";
    for (const std::string& f : {s.Folders.ParFolder, s.Folders.CovarsFolder, s.Folders.TempFolder})
        std::filesystem::create_directories(f);
    SpectrumBlock& sp = s.Spectrum;
    const ParamArray<double> v = Slots(truth);
    sp.ZModMin = 1e300;
    sp.ZModMax = 0;
    for (int i = 1; i <= kPoints; ++i) {
        sp.Frequency[i] = kFMax * std::pow(kFMin / kFMax, (i - 1.0) / (kPoints - 1.0));
        sp.Omega[i] = TwoPi * sp.Frequency[i];
        const Complex z = CircuitImpedance(code, v, sp.Omega[i]);
        const double m = std::hypot(z.re, z.im);
        sp.ZReal[i] = z.re + noise * m * d.Normal();
        sp.ZImag[i] = -z.im + noise * m * d.Normal();
        sp.ZModMin = std::min(sp.ZModMin, m);
        sp.ZModMax = std::max(sp.ZModMax, m);
    }
    sp.PointCount = sp.FilePointCount = sp.ExtendedPointCount = kPoints;
    s.Circuit.Code = code;
    s.Run.DataLoaded = true;
}

// The model chosen with automatic start values, as "Auto Setup" and the
// batch take it.
void ChooseModelWithAutomaticStarts() {
    ProgramState& s = State();
    s.Params.ParamCount = ParseCircuitCode(s.Circuit.Code);
    s.Run.ModelValid = true;
    s.Run.IterateMode = true;
    s.Run.StartValuesApplied = false;
    Windows().Par->FreeAllParameters();
    for (int j = 1; j <= MaxParams; ++j) s.Params.Sign[j] = 1.0;
    Windows().Par->ShowModelInfo(s.Files.DataFileName);
}

// ---- the reference minimum ----

int g_weighting = 0;

// The fit's chi-squared at the log-magnitudes x and its weighted residuals.
double ChiAndResiduals(const std::vector<double>& x, std::vector<double>& r) {
    ParamArray<double> ln = Slots(x);
    double chi = 0;
    State().Run.SimulateMode = false;
    EvaluateCircuit(ln, chi);
    const SpectrumBlock& sp = State().Spectrum;
    r.clear();
    for (int i = 1; i <= sp.PointCount; ++i) {
        const double m = g_weighting == 1 ? std::hypot(sp.ZRealCalc[i], sp.ZImagCalc[i]) : 1.0;
        r.push_back((sp.ZRealCalc[i] - sp.ZReal[i]) / m);
        r.push_back((sp.ZImagCalc[i] - sp.ZImag[i]) / m);
    }
    return chi;
}

// Levenberg-Marquardt over the log-magnitudes; exponents (kind 6) stay at or
// below 1. Returns the chi-squared reached.
double LevenbergMarquardt(std::vector<double> x) {
    const size_t n = x.size();
    std::vector<bool> exponent(n);
    for (size_t j = 0; j < n; ++j) exponent[j] = State().Params.Kind[static_cast<int>(j) + 1] == 6;
    std::vector<double> r, rh;
    double chi = ChiAndResiduals(x, r);
    if (!std::isfinite(chi)) return chi;
    double lambda = 1e-3;
    for (int it = 0; it < 400; ++it) {
        const size_t m = r.size();
        std::vector<std::vector<double>> jac(n, std::vector<double>(m));
        for (size_t j = 0; j < n; ++j) {
            std::vector<double> xh = x;
            const double h = exponent[j] && x[j] > -1e-6 ? -1e-6 : 1e-6;
            xh[j] += h;
            ChiAndResiduals(xh, rh);
            for (size_t i = 0; i < m; ++i) jac[j][i] = (rh[i] - r[i]) / h;
        }
        bool improved = false;
        for (int tries = 0; tries < 30 && !improved; ++tries) {
            const int N = static_cast<int>(n);
            DMatrix a = AllocMatrix(1, N, 1, N), b = AllocMatrix(1, N, 1, 1);
            for (size_t k = 0; k < n; ++k) {
                double g = 0;
                for (size_t i = 0; i < m; ++i) g += jac[k][i] * r[i];
                b[static_cast<int>(k) + 1][1] = -g;
                for (size_t l = 0; l < n; ++l) {
                    double s = 0;
                    for (size_t i = 0; i < m; ++i) s += jac[k][i] * jac[l][i];
                    a[static_cast<int>(k) + 1][static_cast<int>(l) + 1] = s;
                }
                a[static_cast<int>(k) + 1][static_cast<int>(k) + 1] += lambda * std::max(a[static_cast<int>(k) + 1][static_cast<int>(k) + 1], 1e-300);
            }
            if (GaussJordanSolve(a, N, b, 1) != SolveStatus::Ok) {
                lambda *= 10;
                continue;
            }
            std::vector<double> xn = x;
            for (size_t k = 0; k < n; ++k) {
                xn[k] = std::clamp(x[k] + b[static_cast<int>(k) + 1][1], -LnValueLimit, LnValueLimit);
                if (exponent[k]) xn[k] = std::min(xn[k], 0.0);
            }
            const double cn = ChiAndResiduals(xn, rh);
            if (std::isfinite(cn) && cn < chi) {
                const double gain = (chi - cn) / chi;
                x = xn;
                r.swap(rh);
                chi = cn;
                lambda = std::max(lambda / 10, 1e-15);
                improved = true;
                if (gain < 1e-13) return chi;
            } else {
                lambda *= 10;
            }
        }
        if (!improved) break;
    }
    return chi;
}

std::vector<double> Logs(const std::vector<double>& v) {
    std::vector<double> x;
    for (double e : v) x.push_back(std::log(std::fabs(e)));
    return x;
}

// The least-squares minimum: the lowest that the descent reaches from the
// circuit's values, from the fit's end and from values spread about both.
double ReferenceMinimum(const std::vector<double>& truth, const std::vector<double>& end, Draw& d) {
    std::vector<std::vector<double>> starts = {Logs(truth), Logs(end)};
    for (int k = 0; k < 6; ++k) {
        std::vector<double> x = Logs(k % 2 ? end : truth);
        for (size_t j = 0; j < x.size(); ++j)
            x[j] += std::log(10.0) * d.U(-0.5, 0.5) * (State().Params.Kind[static_cast<int>(j) + 1] == 6 ? 0.1 : 1.0);
        starts.push_back(x);
    }
    double best = 1e300;
    for (const std::vector<double>& x : starts) {
        const double c = LevenbergMarquardt(x);
        if (std::isfinite(c)) best = std::min(best, c);
    }
    return best;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t at = static_cast<size_t>(std::min<double>(v.size() - 1, std::floor(q * (v.size() - 1) + 0.5)));
    return v[at];
}

void BM_AutomaticStartSet(benchmark::State& state) {
    const int firstSeed = EnvInt("PELLUCOR_FIT_STARTS_FIRST_SEED", 1);
    const int seeds = EnvInt("PELLUCOR_FIT_STARTS_SEEDS", 12);
    const bool detail = EnvInt("PELLUCOR_FIT_STARTS_DETAIL", 0) != 0;
    std::vector<double> evaluations, millis, ratios;
    int within = 0;
    for (auto _ : state) {
        evaluations.clear();
        millis.clear();
        ratios.clear();
        within = 0;
        for (size_t c = 0; c < Circuits().size(); ++c) {
            const Circuit& circuit = Circuits()[c];
            for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
                for (int weighting = 0; weighting <= 1; ++weighting) {
                    state.PauseTiming();
                    Draw d(static_cast<unsigned>(1000 * (c + 1) + seed));
                    const std::vector<double> truth = circuit.values(d);
                    const double noise = d.U(0.005, 0.01);
                    MakeSpectrum(circuit.code, truth, noise, d);
                    State().Options.Weighting = weighting;
                    ChooseModelWithAutomaticStarts();
                    const long long before = CircuitEvaluationCount();
                    state.ResumeTiming();
                    const auto t0 = std::chrono::steady_clock::now();
                    StartRunClock();
                    InitialEvaluation(State().Files.DataFileName);
                    RunIterations(State().Files.DataFileName);
                    const double ms =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3;
                    state.PauseTiming();
                    const double evals = static_cast<double>(CircuitEvaluationCount() - before);
                    const double chi = State().Fit.ChiSq;
                    std::vector<double> end;
                    for (size_t j = 1; j <= truth.size(); ++j)
                        end.push_back(std::exp(State().Params.LnValue[static_cast<int>(j)]));
                    g_weighting = weighting;
                    const double minimum = ReferenceMinimum(truth, end, d);
                    const double ratio = chi / std::min(minimum, chi);
                    evaluations.push_back(evals);
                    millis.push_back(ms);
                    ratios.push_back(ratio);
                    if (ratio <= 1.02) ++within;
                    if (detail)
                        std::fprintf(stderr, "%-13s seed %3d w%d evals %8.0f ms %8.2f chi %.6e min %.6e ratio %.4f\n",
                                     circuit.code, seed, weighting, evals, ms, chi, minimum, ratio);
                    state.ResumeTiming();
                }
            }
        }
    }
    state.counters["fits"] = static_cast<double>(ratios.size());
    state.counters["within_2pct"] = within;
    state.counters["worst_ratio"] = Percentile(ratios, 1.0);
    state.counters["evals_mean"] = [&] {
        double s = 0;
        for (double e : evaluations) s += e;
        return evaluations.empty() ? 0.0 : s / static_cast<double>(evaluations.size());
    }();
    state.counters["evals_p50"] = Percentile(evaluations, 0.5);
    state.counters["evals_p90"] = Percentile(evaluations, 0.9);
    state.counters["evals_max"] = Percentile(evaluations, 1.0);
    state.counters["ms_p50"] = Percentile(millis, 0.5);
    state.counters["ms_p90"] = Percentile(millis, 0.9);
    state.counters["ms_max"] = Percentile(millis, 1.0);
}

}  // namespace

BENCHMARK(BM_AutomaticStartSet)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
