#pragma once
// Optimisation example D: zinc deposition with four adsorbed intermediates
// (ZnOH, ZnH, Zn+, Zn*) and twelve steps, k_i = k0_i exp(-s_i b_i (E + 1.4))
// with s_i = +1 except s_10 = -1 (the anodic counter-reaction). Coverages in
// closed form; the conductance takes steps 2 and 5 with the mean of two
// potential coefficients, F (b1 + b2) k2 theta_ZnH and F (b5 + b6) k5 theta_Zn+,
// as the example gives it. The balances G (zero but for the cells below)
// and the vectors p and q are the example's; J = -G/Gamma, v = p/Gamma.
#include "core/NumericLib.h"
#include "kinetics/models/LinearisedKinetics.h"

namespace pellucor::kinmodels {

struct OptimDConstants {
    static constexpr int kSpecies = 4;
    static constexpr int kSteps = 12;
    static constexpr int kParams = 26;     // k0_i, b_i for i = 1..12, Gamma, Cdl
    static constexpr double kEo = -1.4;    // V
    static constexpr double kArea = 0.2;   // cm2
    static constexpr double kCurveStart = -1.4, kCurveEnd = -1.55;
    static constexpr double kElementsLow = -1.55, kElementsHigh = -1.4;
};

// The sign factor of step i (1..12).
constexpr double OptimDSign(int i) { return i == 10 ? -1.0 : 1.0; }

bool OptimDKinetics(const DVector& p, double E, LinearisedKinetics& s);

}  // namespace pellucor::kinmodels
