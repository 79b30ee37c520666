/*
 * Evaluates the rate constants at E, solves the steady coverages in closed form and writes the
 * current with its linearisation into s. The Jacobian and both derivative vectors hold only at
 * those coverages, so they are computed last; the return value is s.finite().
 */
#include "kinetics/models/OptimBCMechanism.h"

#include <cmath>

namespace pellucor::kinmodels {

namespace {
// A magnitude below the floor becomes +floor even for negative x; NaN fails the comparison and
// passes through.
double Floored(double x, double floor) { return std::fabs(x) < floor ? floor : x; }
}  // namespace

bool OptimBCKinetics(const DVector& p, double E, LinearisedKinetics& s) {
    using C = OptimBCConstants;
    s.reset(C::kSpecies);
    const double F = kFaraday;
    double k[7] = {}, b[7] = {};
    for (int i = 1; i <= 6; ++i) {
        b[i] = p[2 * i];
        k[i] = p[2 * i - 1] * std::exp(b[i] * (E - C::kEo));
    }
    const double gamma = p[13];
    // u is the balances' common denominator, k2 k4 k6 times 1/theta0. With all k = 1, u = 5 and
    // t1, t2, t3, t0 = 0.2, 0.2, 0.4, 0.2.
    const double u = k[6] * (k[1] * k[4] + k[2] * k[3]) + k[2] * k[4] * (k[6] + k[3] + k[5]);
    const double t1 = k[1] * k[4] * k[6] / u;
    const double t2 = k[2] * k[3] * k[6] / u;
    const double t3 = k[2] * k[4] * (k[3] + k[5]) / u;
    const double t0 = 1.0 - t1 - t2 - t3;
    s.theta[1] = t1;
    s.theta[2] = t2;
    s.theta[3] = t3;
    s.current = Floored(F * ((k[1] + k[5]) * t0 + k[2] * t1 + k[4] * t2 + k[6] * t3) - C::kOffset, C::kFloor);
    s.conductance =
        Floored(F * ((b[1] * k[1] + b[5] * k[5]) * t0 + b[2] * k[2] * t1 + b[4] * k[4] * t2 + b[6] * k[6] * t3),
                C::kFloor);
    // Eliminating theta0 puts each adsorption constant in all three columns of its row.
    const double G[4][4] = {{0, 0, 0, 0},
                            {0, k[1] + k[2], k[1], k[1]},
                            {0, k[3], k[3] + k[4], k[3]},
                            {0, k[5], k[5] - k[4], k[5] + k[6]}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) s.J[i][j] = G[i][j] / -gamma;
    s.v[1] = (b[1] * k[1] * t0 - b[2] * k[2] * t1) / gamma;
    s.v[2] = (b[3] * k[3] * t0 - b[4] * k[4] * t2) / gamma;
    s.v[3] = (b[5] * k[5] * t0 + b[4] * k[4] * t2 - b[6] * k[6] * t3) / gamma;
    s.q[1] = F * (k[2] - k[1] - k[5]);
    s.q[2] = F * (k[4] - k[1] - k[5]);
    s.q[3] = F * (k[6] - k[1] - k[5]);
    return s.finite();
}

}  // namespace pellucor::kinmodels
