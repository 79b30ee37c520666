#pragma once
// Optimisation examples B and C: three adsorbed intermediates, six steps,
// k_i = k0_i exp(b_i E):
//   Gamma dtheta1/dt = k1 theta0 - k2 theta1
//   Gamma dtheta2/dt = k3 theta0 - k4 theta2
//   Gamma dtheta3/dt = k5 theta0 + k4 theta2 - k6 theta3
//   I = F ((k1 + k5) theta0 + k2 theta1 + k4 theta2 + k6 theta3) - 0.001
// The current-derivative vector is the derivative of this current with
// theta0 = 1 - theta1 - theta2 - theta3, q_1 = F (k2 - k1 - k5) and so on;
// its negative would make the zero-frequency admittance disagree with the
// slope of the current for any rate constants. The constant 0.001 A/cm2
// taken off the current has no potential dependence, so it is not taken off
// the conductance 1/Rt = dI/dE at constant coverages: subtracted there it
// would make 1/Rt + Y_F(0) miss the slope by 0.001 S/cm2 (and 1/Rt negative
// wherever the faradaic conductance is smaller).
#include "core/NumericLib.h"
#include "kinetics/models/LinearisedKinetics.h"

namespace pellucor::kinmodels {

struct OptimBCConstants {
    static constexpr int kSpecies = 3;
    static constexpr int kParams = 14;       // k01 b1 .. k06 b6 Gamma Cdl
    static constexpr double kEo = 0.0;       // V
    static constexpr double kArea = 4e-4;    // cm2
    static constexpr double kOffset = 0.001; // A/cm2 off the current
    static constexpr double kFloor = 1e-20;  // smallest magnitude of I and 1/Rt
    static constexpr double kCurveStart = -0.6, kCurveSpan = 0.4;
    static constexpr double kElementsLow = -0.6, kElementsHigh = -0.3;
};

bool OptimBCKinetics(const DVector& p, double E, LinearisedKinetics& s);

}  // namespace pellucor::kinmodels
