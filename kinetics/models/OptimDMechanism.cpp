/*
 * Computes the twelve rate constants, the closed-form coverages and the linearised system of one
 * potential, and returns whether s is finite. The current counts cathodic steps as positive, so
 * conductance and v are derivatives with respect to -E; change their signs only together.
 */
#include "kinetics/models/OptimDMechanism.h"

#include <cmath>

namespace pellucor::kinmodels {

bool OptimDKinetics(const DVector& p, double E, LinearisedKinetics& s) {
    using C = OptimDConstants;
    s.reset(C::kSpecies);
    const double F = kFaraday;
    double k[13] = {}, b[13] = {};
    for (int i = 1; i <= C::kSteps; ++i) {
        b[i] = p[2 * i];
        k[i] = p[2 * i - 1] * std::exp(-OptimDSign(i) * b[i] * (E - C::kEo));
    }
    const double gamma = p[25];
    const double tOH = k[7] / (k[7] + k[8] + k[9]);
    // Uses k1 theta0 = k2 tH and k6 theta0 = k5 tP; tS takes no share of the sites. With all k =
    // 1, tOH = 1/3 and tH = tP = tS = theta0 = 2/9.
    const double tH = (1.0 - tOH) * k[1] / (k[1] + k[2] * (1.0 + k[6] / k[5]));
    const double tP = (k[2] * k[6]) / (k[1] * k[5]) * tH;
    const double tS = (k[3] / k[4]) * tP;
    s.theta[1] = tOH;
    s.theta[2] = tH;
    s.theta[3] = tP;
    s.theta[4] = tS;
    s.current = 2 * F * (k[2] * tH + k[5] * tP + k[11] * tOH + k[12] * tS - k[10]);
    s.conductance = F * (b[1] + b[2]) * k[2] * tH + F * (b[5] + b[6]) * k[5] * tP + 2 * F * b[10] * k[10] +
                    2 * F * b[11] * k[11] * tOH + 2 * F * b[12] * k[12] * tS;
    double G[5][5] = {};
    // The first balance fills from 1 - tOH, not from theta0, hence its single diagonal cell.
    G[1][1] = k[7] + k[8] + k[9];
    G[2][1] = k[1];
    G[2][2] = k[1] + k[2];
    G[2][3] = k[1];
    G[3][1] = k[6];
    G[3][2] = k[6];
    G[3][3] = k[5] + k[6];
    G[4][3] = -k[3];
    G[4][4] = k[4];
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) s.J[i][j] = -G[i][j] / gamma;
    s.v[1] = -b[9] * k[9] * tOH / gamma;
    s.v[2] = (b[1] - b[2]) * k[2] * tH / gamma;
    s.v[3] = (b[6] - b[5]) * k[5] * tP / gamma;
    s.v[4] = b[3] * k[3] * tP / gamma;
    s.q[1] = F * (2 * k[11] - k[1] - k[6]);
    s.q[2] = F * (k[2] - k[1] - k[6]);
    s.q[3] = F * (k[5] - k[1] - k[6]);
    s.q[4] = 2 * F * k[12];
    return s.finite();
}

}  // namespace pellucor::kinmodels
