#pragma once
// Zinc deposition from acidic sulfate with four adsorbed intermediates
// (ZnOH, ZnH, Zn+, Zn*) and twelve steps; k_i = k0_i exp(-s_i b_i (E - Eo)),
// Eo = -1.4 V, so a step with s = 1 speeds up as E falls.
//   thetaZnOH = k7/(k7 + k8 + k9)
//   thetaZnH  = (1 - thetaZnOH) k1/(k1 + (1 + k6/k5) k2)
//   thetaZn+  = (k2 k6/(k1 k5)) thetaZnH,  thetaZn* = (k3/k4) thetaZn+
//   i_Zn = 2F (k5 thetaZn+ + k12 thetaZn*), i_H = 2F k2 thetaZnH,
//   i_c = 2F k10, i_HO = 2F k11 thetaZnOH;  I = i_Zn - i_c + i_H + i_HO
// These solve the balances (theta0' = 1 - thetaZnOH - thetaZnH - thetaZn+)
//   k7 - (k7 + k8 + k9) thetaZnOH = 0,   k1 theta0' - k2 thetaZnH = 0,
//   k6 theta0' - k5 thetaZn+ = 0,        k3 thetaZn+ - k4 thetaZn* = 0.
// The linearisation (1/Rt, the Jacobian J = -M/Gamma, the rate-derivative
// vector v/Gamma and the current-derivative vector q) leaves out the
// potential dependence of steps 4, 7 and 8: with b4 = b7 = b8 = 0 the
// zero-frequency admittance 1/Rt + Y_F(0) is -dI/dE.
#include <array>
#include <string>
#include <vector>

#include "kinetics/algebra/TransferFunction.h"
#include "kinetics/fitting/RateConstantFile.h"

namespace pellucor::kinmodels {

inline constexpr int ZnWinStepCount = 12;
inline constexpr double ZnWinFaraday = 96489.0;
inline constexpr double ZnWinEo = -1.4;
inline constexpr double ZnWinArea = 0.2;
inline constexpr double ZnWinELow = -1.55, ZnWinEHigh = -1.4;
inline constexpr int ZnWinCurvePoints = 40;

// The zinc mechanism's linearisation (this window's and optimisation
// example D's) takes steps 4, 7 and -7 as chemical: "" when their b are all
// 0, else a note that the spectrum then cannot follow the slope of the
// polarization curve the window draws.
std::string ChemicalStepsNote(double b4, double b7, double bMinus7);

// Slots 1..14 as the file's tables; the mechanism reads 1..12.
struct ZnWinParams {
    std::array<double, 15> k0{}, b{}, s{};
    double gamma = 0, cdl = 0;
};

// The additions of the window: 1 none, 2 "0.4M H2O2", 3 "NiSO4".
inline constexpr int ZnWinAdditionCount = 3;

// Steps of a rate-constant file into 1-based slots 1..14 (the windows'
// tables); steps beyond 14 are not taken, missing ones stay 0.
void StepsIntoSlots(const std::vector<kinfit::RateStep>& steps, std::array<double, 15>& s, std::array<double, 15>& k0,
                    std::array<double, 15>& b);

// The parameters of `addition` (1..3) from a read "znwin.dat"; steps beyond
// 14 are not taken, missing ones stay 0.
ZnWinParams ZnWinFromFile(const kinfit::RateConstantData& data, int addition);

struct ZnWinPoint {
    std::array<double, 15> k{};
    double thetaZnOH = 0, thetaZnH = 0, thetaZnPlus = 0, thetaZnStar = 0;
    double iZn = 0, iC = 0, iH = 0, iHO = 0, current = 0;  // A/cm2; current = iZn - iC + iH + iHO
    double invRt = 0;                                      // S/cm2
    DMatrix J;
    DVector u, w;
    TransferCoefficients a{};
    BranchElements e{};
    KineticStatus status = KineticStatus::Ok;
};

// Rate constants, coverages and currents at E (no linearisation).
ZnWinPoint ZnWinSteadyState(const ZnWinParams& p, double E);
// The steady state and its linearisation, coefficients and branch elements.
ZnWinPoint ZnWinKinetics(const ZnWinParams& p, double E, CircuitType type);

// Curve point j = 1..40: -1.4 - (j - 1) 0.15/40.
double ZnWinCurvePotential(int j);
// E clamped to [-1.55, -1.4].
double ClampZnWinPotential(double E);

}  // namespace pellucor::kinmodels
