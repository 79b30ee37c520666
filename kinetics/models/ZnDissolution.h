#pragma once
// Zinc dissolution in sulfate through Zn(I)_ad, Zn(II)_ad and ZnOH_ad under
// four surface conditions (rate constants from "zn_diss.dat"; k_i =
// a_i exp(s_i b_i (E - Eo)), Eo = -1.5 V). Steps 1, -1, 2, 3, 4, 5, 6, O2.
//   r = k4/k3, P = (1 + k-1/k1 + k3/k1) r + 1, Q = 1 + r, R = k6/k5 + 1
//   thetaZnII = (1 - R)/(Q - P R), thetaZnOH = (Q - P)/(Q - P R),
//   thetaZnI = r thetaZnII
//   i1 = 2F k2 thetaZnI, i2 = 2F k3 thetaZnI, i3 = F k6 thetaZnOH,
//   I = i1 + i2 + i3 - 4F kO2,  F = 96489
// Linearised over (thetaZnI, thetaZnII, thetaZnOH): J rows
//   -(k1 + k-1 + k3), -k1, -k1;  k3, -k4, 0;  -k5, -k5, -(k5 + k6)   (/Gamma)
// u = d(rates)/dE, w = dI/dtheta = (2F(k2 + k3), 0, F k6) and 1/Rt = dI/dE at
// constant coverages; the potential derivatives carry s_i b_i, so the
// zero-frequency admittance is the slope of the current for any signs.
#include <array>
#include <string>
#include <vector>

#include "kinetics/algebra/TransferFunction.h"
#include "kinetics/models/KineticSpectrum.h"
#include "kinetics/fitting/RateConstantFile.h"

namespace pellucor::kinmodels {

inline constexpr double ZnFaraday = 96489.0;
inline constexpr double ZnArea = 0.2;
inline constexpr double ZnEo = -1.5;
inline constexpr int ZnCurvePoints = 40;
inline constexpr int ZnSteps = 8;  // 1, -1, 2, 3, 4, 5, 6, O2 (indices 0..7)
inline constexpr int ZnConditionCount = 4;

struct ZnParams {
    std::array<double, ZnSteps> a{}, b{}, s{};
    double beta = 0, cdl = 0;
};

// The parameters of condition c (0-based) from the file's data.
ZnParams ZnConditionParams(const kinfit::RateConstantData& data, int condition);

struct ZnPoint : Linearisation {
    std::array<double, ZnSteps> k{};
    double thetaZnI = 0, thetaZnII = 0, thetaZnOH = 0;
    double i1 = 0, i2 = 0, i3 = 0, current = 0;
    std::array<double, 3> percent{};  // 100 i_j/(i1 + i2 + i3)
};

ZnPoint ZnSteadyState(const ZnParams& p, double E);
ZnPoint ZnKinetics(const ZnParams& p, double E, CircuitType type);

// Curve potential i (1-based): -1.5 V plus i-1 steps of 0.04/40, added up.
double ZnCurvePotential(int i);

// The potential at which the curve (potentials `E`, currents `I`, rising)
// reaches the current density `target` (A/cm2), linearly between the two
// points around it; held to the first or last potential outside the curve;
// on a flat segment (equal currents) the lower point's potential.
double ZnPotentialFromCurrent(const std::vector<double>& E, const std::vector<double>& I, double target);

}  // namespace pellucor::kinmodels
