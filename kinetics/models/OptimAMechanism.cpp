/*
 * Evaluates a fixed two-intermediate mechanism at one potential, writing coverages, current,
 * conductance and linearised balances into a LinearisedKinetics. The state is filled even when the
 * result is false, so the return value must be checked before use.
 */
#include "kinetics/models/OptimAMechanism.h"

#include <cmath>

namespace pellucor::kinmodels {

bool OptimAKinetics(const DVector& p, double E, LinearisedKinetics& s) {
    using C = OptimAConstants;
    s.reset(C::kSpecies);
    const double w = C::kWeight, wr = C::kWeightRest, F = kFaraday;
    double k[7] = {}, b[7] = {};
    for (int i = 3; i <= 6; ++i) {
        // Parameters come in pairs: i = 3 reads p[1] and p[2], i = 6 reads p[7] and p[8].
        const int r = 2 * (i - 3) + 1;
        b[i] = p[r + 1];
        k[i] = p[r] * std::exp(b[i] * (E - C::kEo));
    }
    const double gamma = p[9];
    const double u = wr * k[3] * (k[5] + k[6]) + w * k[5] * k[6];
    const double t1 = w * k[5] * k[6] / u;
    const double t2 = wr * k[3] * k[6] / u;
    s.theta[1] = t1;
    s.theta[2] = t2;
    s.current = F * (2 * k[3] * t1 + 3 * k[5] * t2 + k[4]);
    s.conductance = F * (2 * b[3] * k[3] * t1 + 3 * b[5] * k[5] * t2 + b[4] * k[4]);
    // Row and column 0 are padding for 1-based indices; dividing by -gamma below supplies the
    // Jacobian's sign.
    const double G[3][3] = {{0, 0, 0},
                            {0, wr * k[3] + w * k[6], w * k[6]},
                            {0, -wr * (k[3] - k[6]), wr * k[6] + k[5]}};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) s.J[i][j] = G[i][j] / -gamma;
    s.v[1] = (b[6] - b[3]) * wr * k[3] * t1 / gamma;
    s.v[2] = ((b[6] - b[5]) * k[5] * t2 + wr * k[3] * (b[3] - b[6]) * t1) / gamma;
    s.q[1] = 2 * F * k[3];
    s.q[2] = 3 * F * k[5];
    return s.finite();
}

}  // namespace pellucor::kinmodels
