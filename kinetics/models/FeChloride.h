#pragma once
// Iron dissolution in sulfate with ferricyanide, inhibited by chlorides
// ("fedisolv.dat": k0, b, s of six steps; k_i = k0_i exp(s_i b_i E)).
// Case 1 (no chloride), one adsorbate FeOH_ad:
//   theta1 = k1/(k1 + k2),  I = F (k1 theta0 + k2 theta1) - 0.001
// Cases 2..5, FeOH_ad, FeCl-_ad, FeCl_ad:
//   N = (k1 k4 + k2 k3) k6 + k2 k4 (k3 + k5 + k6)
//   theta1 = k1 k4 k6/N, theta2 = k2 k3 k6/N, theta3 = k2 k4 (k3 + k5)/N
//   I = F ((k1 + k5) theta0 + k2 theta1 + k4 theta2 + k6 theta3) - 0.001
// |I| below 1e-20 is held at 1e-20. The constant cathodic 0.001 A/cm2 is
// part of the current only: it does not depend on the potential, so the
// conductance 1/Rt = dI/dE at constant coverages does not carry it (taken
// off 1/Rt it would turn the conductance negative wherever the faradaic one
// is below 1e-3 S/cm2, and 1/Rt + Y_F(0) would miss the current's slope).
// The current derivatives w are those of this current (dI/dtheta_i, which
// is F (k2 - k1 - k5), ... : the opposite sign of the usual tabulation, which
// breaks the zero-frequency identity for any values); the potential
// derivatives carry s_i b_i.
#include <array>
#include <string>

#include "kinetics/algebra/TransferFunction.h"
#include "kinetics/models/KineticSpectrum.h"
#include "kinetics/fitting/RateConstantFile.h"

namespace pellucor::kinmodels {

inline constexpr double FeFaraday = 96489.0;
inline constexpr double FeChlorideArea = 4e-4;
inline constexpr double FeCathodicCurrent = 0.001;
inline constexpr int FeChlorideCurvePoints = 60;
inline constexpr int FeChlorideCaseCount = 5;

struct FeChlorideParams {
    std::array<double, 7> k0{}, b{}, s{};  // [1..6]
    double beta = 0, cdl = 0;
};

struct FeChlorideCase {
    const char* modelTitle;
    const char* chartLine;
    // Standard rate constants the case sets (0: the file's value).
    std::array<double, 7> k0{};
};

// Case 1..5; null outside.
const FeChlorideCase* FeChlorideCaseOf(int c);
// The file's values with the case's constants applied.
FeChlorideParams FeChlorideParamsOf(const kinfit::RateConstantData& data, int c);

struct FeChloridePoint : Linearisation {
    int n = 3;  // adsorbates: 1 in case 1
    std::array<double, 7> k{};
    std::array<double, 4> theta{};  // [1..3]
    double current = 0;
};

FeChloridePoint FeChlorideSteadyState(const FeChlorideParams& p, int c, double E);
FeChloridePoint FeChlorideKinetics(const FeChlorideParams& p, int c, double E, CircuitType type);

// Curve potential j (1-based): -0.6 + (j - 1) 0.4/60.
constexpr double FeChlorideCurvePotential(int j) { return -0.6 + (j - 1) * 0.4 / FeChlorideCurvePoints; }

}  // namespace pellucor::kinmodels
