#pragma once
// Nickel electrocrystallization through NiOH(ad), in closed form (F = 96489):
//   k1 = k10 exp(-b1 E), k3 = k30 exp(-b3 E), theta = k1/(k1 + beta k3)
//   a = 4F k1 (1 - theta) [NiOH+], c = 4F beta k3 theta [NiOH+], I = a c/(a + c)
//   Rt = 1/(0.25 I (b1 + 3 b3)), R = 1/(0.25 (3c - a)(b1 - b3) I/(a + c)),
//   L = R 4F beta/(a + c);  Y_F = (1/L)/(s + R/L)
// and the determination of its parameters from measured R(CR(LR)) elements
// by the pattern search (kinetics/fitting/PatternSearch).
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

struct NickelSearchResult {
    kinfit::PatternResult search;  // values at the optimum
    std::vector<NickelCompared> model;  // the model quantities at the optimum
    double parsInYF = 0;  // best objective / (3 nPot)
    double zValue = 0;    // NickelImpedanceChiSquare at the optimum
};
// The search from `start` (values[1..nPar], types from the data's records);
// `rule` is NickelRule() in the window (tests may pass a shorter one).
NickelSearchResult RunNickelSearch(const kinfit::PatternRule& rule, const DVector& start,
                                   const kinfit::KineticFitData& data, double cdl, double re, int minExponent,
                                   int maxExponent);

}  // namespace pellucor::kinmodels
