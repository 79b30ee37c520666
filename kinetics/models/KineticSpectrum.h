#pragma once
// The part every reaction-model window shares between its kinetics and the
// shared spectrum: the kinetic spectrum at one potential, computed into the
// window's own rows, and the one write of those rows into the program state.
//
// A window computes, at its potential E, the faradaic-admittance
// coefficients of its linearised kinetics, the charge-transfer conductance
// 1/Rt and its double-layer capacitance (KineticAdmittance); the spectrum is
//   Y = Y_F(j omega) + 1/Rt + j omega Cdl,  Z = Rs + 1/Y   (ohm cm2)
// at f = 10^MaxFreqExponent, then 0.8 f, ... while f > 10^MinFreqExponent,
// the first point always. Per area (Use Area checked, or no such box) the
// rows hold Z; else Z divided by the electrode area.
//
// The rows reach the shared spectrum only through CommitKineticSpectrum:
// whole (every value finite, at most MaxKineticPoints) or not at all, with
// the data flags of a kinetic spectrum, so that it is never taken for a
// measured file's data or results.
#include <string>
#include <vector>

#include "core/ProgramState.h"
#include "kinetics/algebra/TransferFunction.h"
#include "kinetics/fitting/RateConstantFile.h"

namespace pellucor::kinmodels {

// The windows' angular-frequency factor (not 2 pi to full precision).
inline constexpr double KineticOmegaFactor = 6.283184;
// Rows 1..MaxPoints-1 of the shared spectrum hold points.
inline constexpr int MaxKineticPoints = MaxPoints - 1;
// The step between frequencies.
inline constexpr double KineticFrequencyStep = 0.8;

// What the linearised kinetics give at one potential.
struct KineticAdmittance {
    int n = 1;                 // adsorbed species, 1..4
    TransferCoefficients a{};  // coefficients of Y_F (kinetics/algebra)
    double invRt = 0;          // 1/Rt, S/cm2
    double cdl = 0;            // F/cm2
    double rs = 0;             // series resistance, ohm cm2 (0 unless the mechanism has one)
};

// The linearised kinetics of a mechanism at one potential: 1/Rt, the
// Jacobian (divided by the site density), the potential derivatives of the
// rates u, the coverage derivatives of the current w, and what the kinetic
// algebra makes of them. The mechanisms' points derive from it.
struct Linearisation {
    double invRt = 0;
    DMatrix J;
    DVector u, w;
    TransferCoefficients a{};
    BranchElements e{};
    KineticStatus status = KineticStatus::Ok;
    // J, u, w of n species, zero.
    void Allocate(int n);
    // Coefficients and branch elements of n species; NotFinite (nothing
    // computed) when the steady state before it failed or 1/Rt is not finite.
    void Solve(CircuitType type, int n);
};

// A rate-constant file's steps of parameter set `set` into k0[0..count-1],
// b[..] and s[..] (steps the file lacks keep their values), and its first
// two constants into beta and cdl (the site density and the double-layer
// capacitance of every file but "zndep.dat").
void StepsAndConstants(kinfit::RateConstantKind kind, const kinfit::RateConstantData& data, int set, int count,
                       double* k0, double* b, double* s, double& beta, double& cdl);

// The window's own rows, 0-based (point i of the shared spectrum is index i-1).
struct SpectrumRows {
    std::vector<double> frequency, omega, zReal, zImag;
    int count() const { return static_cast<int>(frequency.size()); }
    void clear();
};

// How many points the frequency options give, at most MaxKineticPoints
// (a span of more than about 19 decades is cut at the limit).
int KineticPointCount(int minExponent, int maxExponent);

// The spectrum into `rows`. `area` in cm2; `perArea` keeps ohm cm2, else the
// impedances are divided by the area. Returns "" or why there is no
// spectrum (the coefficients or 1/Rt not finite, a value of the rows not
// finite); `rows` is then empty.
std::string BuildKineticSpectrum(const KineticAdmittance& kin, int minExponent, int maxExponent, double area,
                                 bool perArea, SpectrumRows& rows);

// What goes with the rows into the program state.
struct KineticCommit {
    std::string modelTitle;  // Files.ModelTitle and the first chart title line
    double potential = 0;    // Model.Potential; the second title line shows it
    int minExponent = -2, maxExponent = 6;
    double area = 1;         // the window's electrode area
    bool useArea = true;     // per-area units: SampleArea := area, PerAreaUnits := true
};

// Writes the rows into State().Spectrum (Frequency, Omega, ZReal, ZImag at
// 1..count, PointCount, PointCountReal := the previous PointCount), the
// frequency range, the area and units, the titles and potential, FreeCount
// := 0, GroupMode off and the flags of a kinetic spectrum (DataLoaded and
// KineticData on; ModelValid, ParamsValid, SimulateMode, ResultsComputed,
// SimulatedResults off). Refused, with the reason in `error` and nothing
// changed, when the rows are empty, longer than MaxKineticPoints, unequal or
// hold a value that is not finite.
bool CommitKineticSpectrum(const SpectrumRows& rows, const KineticCommit& commit, std::string& error);

// The circuit of n relaxation branches: "(CR(LR)(LR))" or "(CR(CR)(CR))".
std::string BranchCircuitCode(int n, bool crBased);
// Element 2 of that circuit: Rt = 1/(1/Rt) (LR) or Rp = 1/(1/Rt - sum 1/R_k) (CR),
// R_k = e[2k] of the branch elements.
double ChargeTransferElement(double invRt, const BranchElements& e, int n, bool crBased);

// The relative error of that element from the branch elements' errors
// (BranchElementErrors): each 1/R_k carries its R_k's, and the difference
// 1/Rt - sum 1/R_k the rounding of its terms, which it can cancel; 0 for
// (LR).
double ChargeTransferElementError(double invRt, const BranchElements& e, const BranchElements& errors, int n,
                                  bool crBased);

// A window shows a value with four significant digits. Those digits hold
// when no value within the error (`relError` of the value) is written with
// other ones: the digits shown are then those of the true value. Where the
// error reaches across a rounding boundary of the fourth digit the digits can
// change, and the window shows NotDeterminedText in the value's place.
bool ShownDigitsHold(double value, double relError);
inline constexpr const char* NotDeterminedText = "n.d.";
// Why the "Elements" road has no circuit when element values (in circuit
// order, as shown) are not determined, or "".
std::string NotDeterminedRefusal(const std::vector<std::string>& elementTexts);

// Why the "Elements" road has no circuit to simulate, or "": the element
// values in circuit order (Cdl, Rt or Rp, then the branch pairs) hold no
// branch value but zero. That is what a window shows where the kinetics
// refuse the branches (two relaxations too close together for their values
// to be right, or not real); simulated, the zeros would stand for short
// circuits and give a plainly wrong spectrum.
std::string ElementsRefusal(const std::vector<double>& elements);

// True when the coefficients of a Jacobian function's result can be used
// for a spectrum: Ok, or a status that concerns only the drawing of the
// relaxations as branches (complex, repeated or zero poles, a zero residue,
// no convergence).
bool CoefficientsUsable(KineticStatus status);

// True when every value is a finite number.
bool AllFinite(const std::vector<double>& values);

}  // namespace pellucor::kinmodels
