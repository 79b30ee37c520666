#include "core/LocalDescent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Evaluator.h"
#include "core/FitDriver.h"
#include "core/NumericLib.h"

namespace pellucor {
namespace {

// The exponent of a constant-phase element (the evaluator limits it to 0.99
// above 1, which would only be reported as a clamp).
constexpr int ConstantPhaseExponentKind = 6;
// Step of the forward differences in the logarithms.
constexpr double kDifferenceStep = 1e-6;
// A change of the residuals below this share of the largest is rounding.
constexpr double kResolved = 1e-11;
constexpr int kMaxSteps = 200;
constexpr int kMaxTries = 30;
// A step that gains less than this (relative) ends the descent.
constexpr double kGainToGoOn = 1e-13;
// A step damped no more than the first one is nearly the Gauss-Newton step.
constexpr double kNearlyGaussNewton = 1e-3;

// The chi-squared at `ln` and the weighted residuals of both parts of every
// point (their squares sum to it).
double Residuals(ParamArray<double>& ln, int weighting, std::vector<double>& r) {
    const double chi = EvaluateChiSquare(ln, weighting);
    WeightedResiduals(weighting, r);
    return chi;
}

// Parameter j is a constant-phase exponent and `lnValue` lies above 1.
bool AtExponentLimit(int j, double lnValue) {
    return State().Params.Kind[j] == ConstantPhaseExponentKind && lnValue > 0.0;
}

}  // namespace

void WeightedResiduals(int weighting, std::vector<double>& r) {
    const SpectrumBlock& sp = State().Spectrum;
    const bool modulus = weighting == ModulusWeighting;
    r.clear();
    for (int i = 1; i <= sp.PointCount && i < MaxPoints; ++i) {
        const double cr = sp.ZRealCalc[i], ci = sp.ZImagCalc[i];
        const double w = modulus ? 1.0 / std::sqrt(cr * cr + ci * ci) : 1.0;
        r.push_back(w * (cr - sp.ZReal[i]));
        r.push_back(w * (ci - sp.ZImag[i]));
    }
}

double LocalDescent(ParamArray<double>& ln, int weighting, long long maxEvaluations, double settledGain) {
    const ParamSet& par = State().Params;
    const long long first = CircuitEvaluationCount();
    // A stop request (seen in the messages the evaluations handle) ends the
    // descent after its current trial, as it ends a minimisation.
    auto spent = [&] {
        return State().Run.StopRequested || (maxEvaluations > 0 && CircuitEvaluationCount() - first >= maxEvaluations);
    };
    const int n = par.FreeCount;
    std::vector<double> r, rh;
    double chi = Residuals(ln, weighting, r);
    if (n < 1 || !std::isfinite(chi)) return chi;
    const size_t m = r.size();
    std::vector<std::vector<double>> jac(static_cast<size_t>(n) + 1, std::vector<double>(m));
    // The exponents held at their limit while a step is solved (below).
    std::vector<char> held(static_cast<size_t>(n) + 1, 0);
    double lambda = 1e-3;
    for (int step = 0; step < kMaxSteps && !spent(); ++step) {
        double largestResidual = 0.0;
        for (double e : r) largestResidual = std::max(largestResidual, std::fabs(e));
        for (int k = 1; k <= n; ++k) {
            const int j = par.FreeIndex[k];
            // Differences stay on the side of an exponent's limit where the
            // evaluator computes what it is given.
            // A parameter on a plateau changes the residuals by less than
            // their rounding over the small step: its slope is taken over
            // larger ones.
            for (double step : {kDifferenceStep, 1e-3, 0.1}) {
                const double h = AtExponentLimit(j, ln[j] + step) ? -step : step;
                ParamArray<double> lh = ln;
                lh[j] += h;
                Residuals(lh, weighting, rh);
                if (rh.size() != m) return chi;
                double moved = 0.0;
                for (size_t i = 0; i < m; ++i) {
                    jac[static_cast<size_t>(k)][i] = (rh[i] - r[i]) / h;
                    moved = std::max(moved, std::fabs(rh[i] - r[i]));
                }
                if (moved > kResolved * largestResidual) break;
            }
        }
        DMatrix a = AllocMatrix(1, n, 1, n);
        std::vector<double> g(static_cast<size_t>(n) + 1, 0.0);
        double largest = 0.0;
        for (int k = 1; k <= n; ++k) {
            const std::vector<double>& jk = jac[static_cast<size_t>(k)];
            double gk = 0.0;
            for (size_t i = 0; i < m; ++i) gk += jk[i] * r[i];
            g[static_cast<size_t>(k)] = gk;
            for (int l = 1; l <= k; ++l) {
                const std::vector<double>& jl = jac[static_cast<size_t>(l)];
                double sum = 0.0;
                for (size_t i = 0; i < m; ++i) sum += jk[i] * jl[i];
                a[k][l] = a[l][k] = sum;
            }
            largest = std::max(largest, a[k][k]);
        }
        if (!(largest > 0.0) || !std::isfinite(largest)) return chi;
        bool improved = false;
        for (int tries = 0; tries < kMaxTries && !improved && !spent(); ++tries) {
            DMatrix b = AllocMatrix(1, n, 1, 1);
            // An exponent at its limit that the step would carry past it is
            // held there and the step solved again without it: cut back
            // afterwards, it leaves a step whose other parameters were moved
            // to go with it, which fails or gains next to nothing, and the
            // descent crawls along a valley it could follow.
            std::fill(held.begin(), held.end(), 0);
            bool solved = false;
            for (;;) {
                DMatrix damped = AllocMatrix(1, n, 1, n);
                for (int k = 1; k <= n; ++k) {
                    const bool hk = held[static_cast<size_t>(k)];
                    for (int l = 1; l <= n; ++l)
                        damped[k][l] = hk || held[static_cast<size_t>(l)] ? 0.0 : a[k][l];
                    // A parameter without influence (a plateau) is damped by a
                    // share of the largest curvature, so that it stays put.
                    damped[k][k] = hk ? 1.0 : a[k][k] + lambda * std::max(a[k][k], 1e-300);
                    b[k][1] = hk ? 0.0 : -g[static_cast<size_t>(k)];
                }
                if (GaussJordanSolve(damped, n, b, 1) != SolveStatus::Ok) break;
                bool more = false;
                for (int k = 1; k <= n; ++k) {
                    const int j = par.FreeIndex[k];
                    if (!held[static_cast<size_t>(k)] && ln[j] >= 0.0 && b[k][1] > 0.0 &&
                        AtExponentLimit(j, ln[j] + b[k][1])) {
                        held[static_cast<size_t>(k)] = 1;
                        more = true;
                    }
                }
                if (!more) {
                    solved = true;
                    break;
                }
            }
            if (!solved) {
                lambda *= 10.0;
                continue;
            }
            ParamArray<double> trial = ln;
            bool usable = true;
            for (int k = 1; k <= n; ++k) {
                const double d = b[k][1];
                if (!std::isfinite(d)) usable = false;
                const int j = par.FreeIndex[k];
                trial[j] = std::clamp(ln[j] + d, -LnValueLimit, LnValueLimit);
                // A step past an exponent of 1 stops at 1.
                if (AtExponentLimit(j, trial[j])) trial[j] = 0.0;
            }
            if (!usable) {
                lambda *= 10.0;
                continue;
            }
            const double next = Residuals(trial, weighting, rh);
            if (std::isfinite(next) && next < chi && rh.size() == m) {
                const double gain = (chi - next) / chi;
                // Nearly the Gauss-Newton step, and it gained next to nothing:
                // the descent has settled in its minimum.
                const bool settled = lambda <= kNearlyGaussNewton && gain < settledGain;
                ln = trial;
                r.swap(rh);
                chi = next;
                lambda = std::max(lambda / 10.0, 1e-15);
                improved = true;
                if (gain < kGainToGoOn || settled) return chi;
            } else {
                lambda *= 10.0;
            }
        }
        if (!improved) break;
    }
    return chi;
}

}  // namespace pellucor
