#pragma once
// Nickel electrocrystallization through NiOH(ad), in closed form (F = 96489):
//   k1 = k10 exp(-b1 E), k3 = k30 exp(-b3 E)
//   step 1: NiOH+ + e -> NiOH(ad) on free sites, v1 = k1 (1 - theta) [NiOH+]
//   step 3: NiOH(ad) + e -> Ni,                 v3 = beta k3 theta [NiOH+]
//   beta d(theta)/dt = v1 - v3, cathodic current I_F = F (v1 + v3)
// (beta: the surface concentration of sites). At the steady state
//   theta = k1/(k1 + beta k3), v1 = v3 = v, I = 2 F v
// (= a c/(a + c) with a = 4F v1, c = 4F v3). Linearised (cathodic
// admittance Y = -dI_F/dE):
//   1/Rt = F (b1 v1 + b3 v3) = I (b1 + b3)/2
//   Y_F(s) = a1/(s + a5), a5 = [NiOH+] (k1 + beta k3)/beta,
//   a1 = a5/R, 1/R = I (1 - 2 theta)(b1 - b3)/2, L = 1/a1,
// so that 1/Rt + Y_F(0) = I (b1 (1 - theta) + b3 theta) = -dI/dE, the slope
// of the steady-state current. R and L change sign at theta = 1/2.
// The determination of the parameters from measured R(CR(LR)) elements is
// the pattern search (kinetics/fitting/PatternSearch), finished by a
// least-squares descent.
#include <string>
#include <vector>

#include "core/NumericLib.h"
#include "kinetics/algebra/KineticStatus.h"
#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/fitting/PatternSearch.h"

namespace pellucor::kinmodels {

inline constexpr double NickelFaraday = 96489.0;
inline constexpr int NickelParamCount = 6;  // k10, k30, b1, b3, [NiOH+], beta
inline constexpr int NickelCurvePoints = 30;
inline constexpr double NickelELow = -1.2, NickelEHigh = -0.5;

struct NickelParams {
    double k10 = 0, k30 = 0, b1 = 0, b3 = 0, conc = 0, beta = 0;
};
// The first six values of v[1..] (missing ones 0).
NickelParams NickelFromValues(const DVector& v);

struct NickelPoint {
    double theta = 0, current = 0, Rt = 0, R = 0, L = 0;
    double a1 = 0, a5 = 0;  // 1/L and R/L
    KineticStatus status = KineticStatus::Ok;
};
NickelPoint NickelSteadyState(const NickelParams& p, double E);

// Curve point n = 1..30: -1.15 + n 0.025 (-1.125 .. -0.400 V).
double NickelCurvePotential(int n);
double ClampNickelPotential(double E);

// The compared quantities of one fit potential: 1/L, R/L, 1/Rt.
struct NickelCompared {
    double invL = 0, rOverL = 0, invRt = 0;
};
// Targets of the measured rows (columns Re, Cdl, Rt, L, R).
std::vector<NickelCompared> NickelTargets(const kinfit::KineticFitData& data);

// The terms of the misfit, 0.5 (model - target)/(model + target) (the sum
// held at 1e-20 when smaller) per fit potential for 1/L, R/L and 1/Rt; false
// when one is not finite. `model` (when given) receives the model quantities.
bool NickelResiduals(const NickelParams& p, const kinfit::KineticFitData& data,
                     const std::vector<NickelCompared>& targets, std::vector<double>& residuals,
                     std::vector<NickelCompared>* model = nullptr);

// Sum over the fit potentials and the three compared quantities of
// (0.5 (model - target)/(model + target))^2, the sum held at 1e-20 when
// smaller. `model` (when given) receives the model quantities.
double NickelObjective(const NickelParams& p, const kinfit::KineticFitData& data,
                       const std::vector<NickelCompared>& targets, std::vector<NickelCompared>* model = nullptr);

// The "Z value": the impedance misfit between the spectra of the targets
// and of the model quantities (with the window's Cdl and Re), over the
// frequencies of the options' exponents; divided by the potential count
// times the point count. 0 with no potential.
double NickelImpedanceChiSquare(const std::vector<NickelCompared>& targets, const std::vector<NickelCompared>& model,
                                double cdl, double re, int minExponent, int maxExponent);

// Per term of NickelResiduals, the most the rounding of the measured Rt, L
// and R to the digits the file gives moves it at the values they stand for
// (kinfit::CheckTermsAgainstRounding).
std::vector<double> NickelTermBounds(const kinfit::KineticFitData& data);

// The parameters with the same element values at every potential: the two
// steps exchanged (k10 with beta k30, b1 with b3, so theta becomes 1 - theta
// and the current and R, L, Rt stay). Measured elements cannot tell the two
// apart.
DVector NickelMirror(const DVector& values);

// The window's words on two such answers: both sets, the one shown first.
std::string NickelMirrorMessage(const DVector& shown, const DVector& mirror);

struct NickelSearchResult {
    kinfit::PatternResult search;  // values at the optimum
    std::vector<NickelCompared> model;  // the model quantities at the optimum
    double parsInYF = 0;  // best objective / (3 nPot)
    double zValue = 0;    // NickelImpedanceChiSquare at the optimum
    int oppositeSigns = 0;  // compared quantities whose sign is opposite to the target's at the optimum
    // Each term at the optimum against its own rounding bound
    // (NickelTermBounds), settled as in the chromium search
    // (kinfit::SettleWithinRounding).
    kinfit::RoundingCheck rounding;
    // The optimum's mirror (NickelMirror) when it is another set of values
    // the parameter types allow that fits as well: the data cannot tell the
    // two apart.
    bool mirrorFits = false;
    DVector mirror;
};
// The search from `start` (values[1..nPar], types from the data's records);
// `rule` is NickelRule() in the window (tests may pass a shorter one).
NickelSearchResult RunNickelSearch(const kinfit::PatternRule& rule, const DVector& start,
                                   const kinfit::KineticFitData& data, double cdl, double re, int minExponent,
                                   int maxExponent);

}  // namespace pellucor::kinmodels
