#pragma once
// Simple passivation: a metal whose free sites adsorb an anion A- (coverage
// theta of M-A_ad, step 1 forward, -1 back) and dissolve (step 2, two
// electrons) on the free sites.
//   beta dtheta/dt = k1 [A-] (1 - theta) - k-1 theta
//   I = F (k1 [A-] (1 - theta) - k-1 theta + 2 k2 (1 - theta)),   F = 96500
//   k1 = k10 exp(b1 E), k-1 = k-10 exp(b-1 E), k2 = k20 exp(b2 E)
// Linearised: Y_F = A1/(D1 + j omega) with D1 = (k1 [A-] + k-1)/beta and
// A1 = w u (w = dI/dtheta, u = d(rate)/dE / beta), drawn as "(CR(CR))":
// Cdl, Rp, Cpass, Rpass with Rpass = -D1/A1, Cpass = 1/(Rpass D1),
// Rp = 1/(1/Rt - 1/Rpass). The free fraction 1 - theta is
// k-1/(k1 [A-] + k-1), never a difference.
#include "kinetics/algebra/KineticStatus.h"

namespace pellucor::kinmodels {

struct PassivationParams {
    double k10 = 1e-4, km10 = 1e-10, k20 = 1e-8;
    double b1 = 25, bm1 = -18, b2 = 18;
    double anion = 1e-6;  // [A-]
    double beta = 1e-8;   // moles/cm2
    double cdl = 2e-6;    // F/cm2
};

inline constexpr double PassivationFaraday = 96500.0;
// The curve: 30 points from -0.375 V in steps of 0.025 V.
inline constexpr int PassivationCurvePoints = 30;
inline constexpr double PassivationCurveStart = -0.375, PassivationCurveStep = 0.025;
// The range the "Elements" road and "Close" hold E to.
inline constexpr double PassivationEMin = -0.5, PassivationEMax = 0.5;

struct PassivationPoint {
    double k1 = 0, km1 = 0, k2 = 0;
    double theta = 0, current = 0;
    double relax = 0;     // a = D1
    double dRatedE = 0;   // u
    double dIdTheta = 0;  // w
    double invRt = 0;     // 1/Rt
    double Rpass = 0, Cpass = 0, Rp = 0;
    double A1 = 0, D1 = 0;
    // NotFinite when a value is not a finite number (beta = 0, an overflowing
    // exponent, a relaxation of zero weight); the values are then not used.
    KineticStatus status = KineticStatus::Ok;
};

PassivationPoint PassivationSteadyState(const PassivationParams& p, double E);

// Potential of curve point i (1-based).
constexpr double PassivationCurvePotential(int i) { return PassivationCurveStart + (i - 1) * PassivationCurveStep; }

}  // namespace pellucor::kinmodels
