/*
 * Computes the steady state and the small-signal response of a two-coverage dissolution mechanism
 * from tabulated parameter sets. A set supplies the rate parameters, NiCrSteadyState turns them
 * into rates, coverages and current at one potential, and NiCrKinetics builds on that result to
 * fill the Jacobian and derivative vectors before Solve runs. Failure travels in the status of the
 * returned point.
 */
#include "kinetics/models/NiCrDissolution.h"

#include <cmath>

namespace pellucor::kinmodels {

namespace {

// Slot 0 of both arrays is padding, so index j = 1..4 means step j + 2 throughout, as in r.k[1]
// for k3.
constexpr NiCrParams P(double k3, double k4, double k5, double k6, double b3, double b4, double b5, double b6,
                       double beta, double x, double cdl, double eo) {
    return NiCrParams{{0, k3, k4, k5, k6}, {0, b3, b4, b5, b6}, beta, x, cdl, eo};
}

const NiCrSet kSets[NiCrSetCount] = {
    {"Ni_10Cr, pH = 0", "Ni_10Cr, pH=0", P(4e-9, 1e-10, 1e-9, 8e-11, 10, 15, 22, 30, 4e-8, 0.35, 1e-4, 1.1)},
    {"Ni_15Cr, pH = 0", "Ni_15Cr, pH=0", P(6e-9, 6e-11, 8e-9, 5e-11, 10, 20, 19, 35, 4e-8, 0.3, 5e-4, 1.1)},
    {"Ni_20Cr, pH = 0", "Ni_20Cr, pH=0", P(5e-9, 1e-11, 7e-9, 1e-11, 10, 30, 18, 37, 2e-8, 0.2, 2e-4, 1.1)},
    {"Alloy 600, pH = 0", "Alloy 600, pH=0", P(3e-9, 9e-12, 6e-9, 2e-11, 9, 22, 18, 34, 3e-8, 0.2, 4e-4, 1.1)},
    {"Alloy C276, pH = 0", "Alloy C276, pH=0", P(8e-9, 6e-11, 8e-9, 7e-12, 11, 20, 21, 46, 2e-8, 0.2, 4e-4, 1.1)},
    {"Ni_10Cr, pH = 5", "Ni_10Cr, pH=5", P(4e-11, 1e-13, 8e-10, 1e-11, 12, 26, 15, 23, 4e-8, 0.6, 5e-5, 0.8)},
    {"Ni_15Cr, pH = 5", "Ni_15Cr, pH=5", P(5e-11, 3e-13, 9e-9, 9e-12, 15, 28, 13, 26, 4e-8, 0.5, 5e-4, 0.8)},
    {"Ni_20Cr, pH = 5", "Ni_20Cr, pH=5", P(5e-11, 1e-13, 9e-10, 1e-11, 15, 30, 8.5, 21, 2e-8, 0.4, 1e-4, 0.8)},
    {"Alloy 600, pH = 5", "Alloy 600, pH=5", P(4e-11, 1e-14, 6e-9, 9e-12, 13, 28, 12, 25, 6e-8, 0.3, 7e-4, 0.8)},
    {"Alloy C276, pH = 5", "Alloy C276, pH=5", P(3e-11, 1e-13, 1e-9, 1e-12, 11, 28, 12, 25, 1e-8, 0.3, 2e-4, 0.8)},
    {"Optim A", "Optim A", P(4e-9, 1e-10, 4e-9, 1e-14, 10, 15, 22, 50, 4e-8, 0.35, 1e-4, 1.1)},
};

}  // namespace

const NiCrSet* NiCrParameterSet(int set) { return set >= 1 && set <= NiCrSetCount ? &kSets[set - 1] : nullptr; }

double NiCrCurvePotential(int i) {
    // Added up step by step, as the curve loop does, so the points are the
    // same numbers the curve stores.
    const double step = (NiCrCurveEnd - NiCrCurveStart) / NiCrCurvePoints;
    // Point 1 is the start itself and point 40 lies 39 steps of 0.015 on, at 1.585 V, so the end
    // potential is not reached.
    double E = NiCrCurveStart;
    for (int j = 1; j < i; ++j) E += step;
    return E;
}

NiCrPoint NiCrSteadyState(const NiCrParams& p, double E) {
    NiCrPoint r;
    for (int j = 1; j <= 4; ++j) r.k[j] = p.k0[j] * std::exp(p.b[j] * (E - p.eo));
    const double k3 = r.k[1], k4 = r.k[2], k5 = r.k[3], k6 = r.k[4], x = p.xNi;
    // D is the sum of the weights of both coverages and of the free sites, k3 k5 (1 - x), which
    // keeps the three fractions adding up to 1. For the first set at E = eo, D = 2.836e-18,
    // thetaNi = 0.0099 and thetaCr = 0.073. If all the rates vanish, 0/0 gives NaN and the status
    // becomes NotFinite.
    const double D = k3 * (1 - x) * (k5 + k6) + k5 * k6 * x;
    r.thetaNi = k5 * k6 * x / D;
    r.thetaCr = k3 * k6 * (1 - x) / D;
    r.current = NiCrFaraday * (2 * k3 * r.thetaNi + 3 * k5 * r.thetaCr + k4);
    if (!std::isfinite(r.thetaNi) || !std::isfinite(r.thetaCr) || !std::isfinite(r.current))
        r.status = KineticStatus::NotFinite;
    return r;
}

NiCrPoint NiCrKinetics(const NiCrParams& p, double E, CircuitType type) {
    NiCrPoint r = NiCrSteadyState(p, E);
    const double F = NiCrFaraday, G = p.beta, x = p.xNi;
    const double k3 = r.k[1], k4 = r.k[2], k5 = r.k[3], k6 = r.k[4];
    const double b3 = p.b[1], b4 = p.b[2], b5 = p.b[3], b6 = p.b[4];
    r.invRt = F * (2 * b3 * k3 * r.thetaNi + 3 * b5 * k5 * r.thetaCr + b4 * k4);
    r.Allocate(2);
    r.J[1][1] = -(k3 * (1 - x) + k6 * x) / G;
    r.J[1][2] = -k6 * x / G;
    r.J[2][1] = (k3 - k6) * (1 - x) / G;
    r.J[2][2] = -(k6 * (1 - x) + k5) / G;
    // The free-site rate k6 x (1 - thetaNi - thetaCr) has been replaced by its steady-state equal
    // k3 (1 - x) thetaNi, hence the differences of b. These two lines therefore hold only at the
    // coverages NiCrSteadyState returns.
    r.u[1] = (b6 - b3) * k3 * (1 - x) * r.thetaNi / G;
    r.u[2] = ((b6 - b5) * k5 * r.thetaCr + (b3 - b6) * k3 * (1 - x) * r.thetaNi) / G;
    r.w[1] = 2 * F * k3;
    r.w[2] = 3 * F * k5;
    r.Solve(type, 2);
    return r;
}

}  // namespace pellucor::kinmodels
