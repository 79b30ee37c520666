/*
 * Solves the zinc dissolution steady state, linearises it for the impedance and reads a potential
 * back from a computed curve. ZnKinetics starts from ZnSteadyState and reuses its rate constants
 * and coverages, so its derivative terms hold only at that steady state.
 */
#include "kinetics/models/ZnDissolution.h"

#include <cmath>

namespace pellucor::kinmodels {

ZnParams ZnConditionParams(const kinfit::RateConstantData& data, int condition) {
    ZnParams p;
    StepsAndConstants(kinfit::RateConstantKind::ZnDissolution, data, condition, ZnSteps, p.a.data(), p.b.data(), p.s.data(),
                      p.beta, p.cdl);
    return p;
}

// Adds the step i - 1 times, so rounding accumulates and the last digits can differ from a single
// multiplication; i at or below 1 gives ZnEo.
double ZnCurvePotential(int i) {
    double E = ZnEo;
    for (int j = 1; j < i; ++j) E += 0.04 / ZnCurvePoints;
    return E;
}

namespace {
// These are indices into a, b, s and k, so their order must match the order of the steps in the
// data.
enum { K1, Km1, K2, K3, K4, K5, K6, KO2 };
}

ZnPoint ZnSteadyState(const ZnParams& p, double E) {
    ZnPoint z;
    for (int i = 0; i < ZnSteps; ++i) z.k[i] = p.a[i] * std::exp(p.s[i] * p.b[i] * (E - ZnEo));
    const auto& k = z.k;
    const double r = k[K4] / k[K3];
    // Eliminating ZnI and the free sites leaves P x + y = 1 and Q x + R y = 1 for x = thetaZnII, y
    // = thetaZnOH. With all k = 1, P = 4, Q = R = 2, x = 1/6 and y = 1/3.
    const double P = (1 + k[Km1] / k[K1] + k[K3] / k[K1]) * r + 1, Q = 1 + r, R = k[K6] / k[K5] + 1;
    z.thetaZnII = (1 - R) / (Q - P * R);
    z.thetaZnOH = (Q - P) / (Q - P * R);
    z.thetaZnI = r * z.thetaZnII;
    constexpr double F = ZnFaraday;
    z.i1 = 2 * F * k[K2] * z.thetaZnI;
    z.i2 = 2 * F * k[K3] * z.thetaZnI;
    z.i3 = F * k[K6] * z.thetaZnOH;
    const double sum = z.i1 + z.i2 + z.i3;
    // The shares refer to the sum before the KO2 term is taken off.
    z.percent = {100 * z.i1 / sum, 100 * z.i2 / sum, 100 * z.i3 / sum};
    z.current = sum - 4 * F * k[KO2];
    for (double v : {z.thetaZnI, z.thetaZnII, z.thetaZnOH, z.current})
        if (!std::isfinite(v)) z.status = KineticStatus::NotFinite;
    return z;
}

ZnPoint ZnKinetics(const ZnParams& p, double E, CircuitType type) {
    ZnPoint z = ZnSteadyState(p, E);
    const auto& k = z.k;
    std::array<double, ZnSteps> db{};  // d ln k_i / dE
    for (int i = 0; i < ZnSteps; ++i) db[i] = p.s[i] * p.b[i];
    constexpr double F = ZnFaraday;
    const double G = p.beta;
    const double t1 = z.thetaZnI, t2 = z.thetaZnII, t3 = z.thetaZnOH;
    z.invRt = F * (2 * t1 * (db[K2] * k[K2] + db[K3] * k[K3]) + db[K6] * k[K6] * t3 - 4 * db[KO2] * k[KO2]);
    z.Allocate(3);
    const double J[3][3] = {{-(k[K1] + k[Km1] + k[K3]), -k[K1], -k[K1]},
                            {k[K3], -k[K4], 0},
                            {-k[K5], -k[K5], -(k[K5] + k[K6])}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) z.J[i + 1][j + 1] = J[i][j] / G;
    // The steady balances replace the free-site terms here, for example k1 theta0 by (km1 + k3)
    // t1.
    z.u[1] = ((db[K1] - db[Km1]) * k[Km1] + (db[K1] - db[K3]) * k[K3]) * t1 / G;
    z.u[2] = (db[K3] - db[K4]) * k[K4] * t2 / G;
    z.u[3] = (db[K5] - db[K6]) * k[K6] * t3 / G;
    z.w[1] = F * (2 * k[K2] + 2 * k[K3]);
    z.w[2] = 0;
    z.w[3] = F * k[K6];
    z.Solve(type, 3);
    return z;
}

double ZnPotentialFromCurrent(const std::vector<double>& E, const std::vector<double>& I, double target) {
    const size_t n = std::min(E.size(), I.size());
    if (n == 0) return ZnEo;
    if (!(target > I[0])) return E[0];
    // The first crossing wins. Between currents 1 and 3 a target of 2.5 gives t = 0.75, three
    // quarters of the way to E[i]; a target above every current gives the last potential.
    for (size_t i = 1; i < n; ++i) {
        if (I[i] >= target) {
            const double span = I[i] - I[i - 1];
            if (!(span > 0)) return E[i - 1];
            const double t = (target - I[i - 1]) / span;
            return (1 - t) * E[i - 1] + t * E[i];
        }
    }
    return E[n - 1];
}

}  // namespace pellucor::kinmodels
