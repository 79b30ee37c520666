#pragma once
// Passivation of chromium: the thirteen element values of the circuit
// "(QR(RO)(RC)(RL)(RQ))" in closed form from 26 kinetic parameters at a
// potential E, the polarization curve as the integral over E of the
// circuit's zero-frequency conductance 1/Rt + 1/(Rdiff + B/Ydiff) + 1/Rb,
// and the determination of the
// parameters from measured elements by the pattern search with its result
// file "crkbs.dat".
//
// Parameters p[1..26] (file order): k01 b1 k02 b2 k03 b3 k-03 b-3 k04 b4
// k-04 b-4 k05 b5 k06 b6 k07 b7 k box Cdl gh gox0 [H+] beta Ag; b-3 and b-4
// are replaced by b3 and b4, k-04 is not used.
#include <array>
#include <string>
#include <vector>

#include "core/NumericLib.h"
#include "kinetics/algebra/KineticStatus.h"
#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/fitting/PatternSearch.h"

namespace pellucor::kinmodels {

inline constexpr double CrFaraday = 96489.0;
inline constexpr int CrParamCount = 26;
inline constexpr int CrElementCount = 13;
inline constexpr int CrCurvePoints = 80;
inline constexpr double CrCurveStep = 0.005;
// The last potential at which the curve computes the element values
// (0.395 V): the element edits show them after a curve.
inline constexpr double CrCurveLastElements = (CrCurvePoints - 1) * CrCurveStep;
inline constexpr double CrELow = -0.2, CrEHigh = 0.5;
// The double layer the fit compares against (not the Cdl parameter).
inline constexpr double CrModelCdl = 1e-4;

using CrParams = std::array<double, CrParamCount + 1>;  // [1..26]
// The first 26 values of v[1..] (missing ones 0).
CrParams CrFromValues(const DVector& v);

struct CrElements {
    std::array<double, CrElementCount + 1> e{};  // [1..13]: Cdl ndl Rt Rdiff Ydiff B Rpass Cpass Rb Lb Rgox Cgox ngox
    double conductance = 0;                      // 1/Rt + 1/(Rdiff + B/Ydiff) + 1/Rb
    double theta = 0, phi = 0;
    KineticStatus status = KineticStatus::Ok;
};
CrElements CrElementValues(const CrParams& p, double E);

// The model row the fit compares: the element values with 1e-4 in column 1
// and 1.0 in columns 2 and 13.
std::array<double, CrElementCount + 1> CrModelRow(const CrParams& p, double E, KineticStatus* status = nullptr);

// The terms ln r of the misfit, one per fit potential and flagged column
// (r as below); false when one is not finite.
bool CrResiduals(const CrParams& p, const kinfit::KineticFitData& data, std::vector<double>& residuals,
                 std::vector<std::vector<double>>* model = nullptr);

// Sum over the fit potentials and the flagged columns of (ln r)^2, with
// r = |model|/|measured|, r = 1000 for opposite signs or a ratio below 1e-5.
// `model` (when given) receives the model rows (0-based [pot][column]).
double CrObjective(const CrParams& p, const kinfit::KineticFitData& data,
                   std::vector<std::vector<double>>* model = nullptr);

// The polarization curve: point n = 1..80 at E_n = 0.005 n V holds the
// trapezoid integral of the conductance from 0 to E_n (A/cm2).
struct CrCurve {
    std::vector<double> potential, current;
    KineticStatus status = KineticStatus::Ok;  // not Ok: a conductance without a value on the way
};
CrCurve CrPolarizationCurve(const CrParams& p);

double ClampCrPotential(double E);

// Per term of CrResiduals, the most the rounding of the measured value to the
// digits the file gives moves ln r at the value it stands for
// (kinfit::CheckTermsAgainstRounding).
std::vector<double> CrTermBounds(const kinfit::KineticFitData& data);

struct CrSearchResult {
    kinfit::PatternResult search;             // values at the optimum
    std::vector<std::vector<double>> model;   // model rows at the optimum
    std::string crkbs;                        // the text of "crkbs.dat"
    int oppositeSigns = 0;                    // flagged cells whose model and measured signs differ at the optimum
    // Each term at the optimum against its own rounding bound (CrTermBounds);
    // where the least-squares optimum holds a term just beyond its bound and
    // parameters close by hold every term within, the optimum is that point
    // (kinfit::SettleWithinRounding).
    kinfit::RoundingCheck rounding;
};
// The search from the data's start values (types from its records).
CrSearchResult RunCrSearch(const kinfit::PatternRule& rule, const kinfit::KineticFitData& data);

}  // namespace pellucor::kinmodels
