#pragma once
// Transpassive dissolution of Ni-Cr alloys through Ni(II)_ad and Cr(III)_ad
// (steps 3..6; k_j = k0_j exp(b_j (E - Eo)), the sign of b_j gives the
// direction). With x the nickel fraction of the surface:
//   D = k3 (1 - x) (k5 + k6) + k5 k6 x
//   thetaNi = k5 k6 x / D,  thetaCr = k3 k6 (1 - x) / D
//   I = F (2 k3 thetaNi + 3 k5 thetaCr + k4),  F = 96489
//   1/Rt = dI/dE at constant coverages = F (2 b3 k3 thetaNi + 3 b5 k5 thetaCr + b4 k4)
// (step 3 carries two electrons in the current, so two in its conductance:
// only then is 1/Rt + Y_F(0) the slope dI/dE of this current).
// Jacobian of the two balances (divided by Gamma), potential derivatives of
// the rates and coverage derivatives of the current:
//   J11 = -(k3 (1-x) + k6 x)/G,  J12 = -k6 x/G
//   J21 = (k3 - k6)(1-x)/G,      J22 = -(k6 (1-x) + k5)/G
//   u1 = (b6 - b3) k3 (1-x) thetaNi/G
//   u2 = ((b6 - b5) k5 thetaCr + (b3 - b6) k3 (1-x) thetaNi)/G
//   w = (2 F k3, 3 F k5)
#include <array>
#include <string>

#include "kinetics/algebra/TransferFunction.h"
#include "kinetics/models/KineticSpectrum.h"

namespace pellucor::kinmodels {

struct NiCrParams {
    std::array<double, 5> k0{};  // [1..4] = steps 3..6
    std::array<double, 5> b{};
    double beta = 0, xNi = 0, cdl = 0, eo = 0;
};

struct NiCrSet {
    const char* modelTitle;
    const char* chartTitle;
    NiCrParams params;
};

inline constexpr int NiCrSetCount = 11;
inline constexpr double NiCrFaraday = 96489.0;
inline constexpr double NiCrArea = 0.16;
inline constexpr int NiCrCurvePoints = 40;
inline constexpr double NiCrCurveStart = 1.0, NiCrCurveEnd = 1.6;

// Set 1..11; null outside.
const NiCrSet* NiCrParameterSet(int set);

struct NiCrPoint : Linearisation {
    std::array<double, 5> k{};
    double thetaNi = 0, thetaCr = 0, current = 0;
};

// Rate constants, coverages and current at E (no linearisation).
NiCrPoint NiCrSteadyState(const NiCrParams& p, double E);
// The steady state and its linearisation, coefficients and branch elements.
NiCrPoint NiCrKinetics(const NiCrParams& p, double E, CircuitType type);

// The curve potentials: 1.0 V plus i-1 steps of (1.6 - 1.0)/40, added up.
double NiCrCurvePotential(int i);

}  // namespace pellucor::kinmodels
