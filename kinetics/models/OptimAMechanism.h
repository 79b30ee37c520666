#pragma once
// Optimisation example A: two adsorbed intermediates, four rate constants
// numbered 3 to 6, k_i = k0_i exp(b_i (E - 1.1)), fixed weights 0.35 and 0.65
// in the coverage balances:
//   Gamma dtheta1/dt = 0.35 k6 theta0 - 0.65 k3 theta1
//   Gamma dtheta2/dt = 0.65 k6 theta0 + 0.65 k3 theta1 - k5 theta2
//   I = F (2 k3 theta1 + 3 k5 theta2 + k4)
// The conductance at constant coverages is the derivative of that current,
//   1/Rt = F (2 b3 k3 theta1 + 3 b5 k5 theta2 + b4 k4),
// as in the Ni-Cr transpassive window, so that 1/Rt + Y_F(0) = dI/dE.
#include "core/NumericLib.h"
#include "kinetics/models/LinearisedKinetics.h"

namespace pellucor::kinmodels {

struct OptimAConstants {
    static constexpr int kSpecies = 2;
    static constexpr int kParams = 10;     // k03 b3 k04 b4 k05 b5 k06 b6 Gamma Cdl
    static constexpr double kEo = 1.1;     // V
    static constexpr double kArea = 0.16;  // cm2
    static constexpr double kWeight = 0.35;
    static constexpr double kWeightRest = 0.65;
    static constexpr double kCurveStart = 1.2, kCurveSpan = 0.5;  // V
    static constexpr double kElementsLow = 1.2, kElementsHigh = 2.0;
};

// p[1..10] in the order above. False when the state is not finite (no
// steady state: all rate constants zero, overflow).
bool OptimAKinetics(const DVector& p, double E, LinearisedKinetics& s);

}  // namespace pellucor::kinmodels
