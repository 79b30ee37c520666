#pragma once
// Zinc electrocrystallization through H_ad, Zn+_ad and ZnA_ad with nine
// steps, k_i = k0_i exp(s_i b_i E) (Eo = 0), and a0-7 = a07/ratio.
// With x = k8/k9, phi = 1/(1 + x), psi = 1 - phi, the coverage theta of
// Zn+_ad solves theta^3 + c2 theta^2 + c1 theta + c0 = 0,
//   c2 = (k1 psi + k2)/k5 - (k1 psi + k3 - k6)/k4
//   c1 = (k1 psi/k4)(k7/k5 + 1) - (k1 psi + k2)(k3 - k6)/(k4 k5)
//   c0 = -k1 k7 psi/(k4 k5),
// so a potential may have three steady states. For each root
//   thetaH = (1 - theta) k1 psi/(k1 psi + k2 + k5 theta)
//   thetaA = (1 - thetaH - theta) phi,  theta0 = 1 - thetaH - theta - thetaA
//   I_dep = 2F theta (k5 thetaH + k6),  I_H2 = 2F k2 thetaH,  I = I_dep + I_H2
// which solve the balances
//   k1 theta0 - k2 thetaH - k5 theta thetaH = 0
//   k7 thetaH + (k3 - k6) theta - k4 theta^2 - k5 theta thetaH = 0
//   k9 theta0 - k8 thetaA = 0.
// The linearisation leaves out the potential dependence of step 5 (a04):
// with b5 = 0 the zero-frequency admittance 1/Rt + Y_F(0) is dI/dE on every
// steady state.
#include <array>
#include <vector>

#include "kinetics/algebra/TransferFunction.h"
#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/models/KineticSpectrum.h"

namespace pellucor::kinmodels {

inline constexpr int ZnCrystStepCount = 9;
inline constexpr double ZnCrystFaraday = 96489.0;
inline constexpr double ZnCrystArea = 1.0;
inline constexpr double ZnCrystELow = 0.03, ZnCrystEHigh = 0.05;
inline constexpr int ZnCrystCurvePoints = 80;
// Curve slots: N points plus the extra steady states appended after them.
inline constexpr int ZnCrystCurveSlots = 200;

struct ZnCrystParams {
    std::array<double, 15> k0{}, b{}, s{};  // slots 1..14; the mechanism reads 1..9
    double ratio = 0;                       // a07/a0-7
    std::array<double, 4> beta{};           // [1..3] site concentrations
    double cdl = 0;
};

// The two parameter variants differ in the site concentrations.
struct ZnCrystVariant {
    double beta1, beta2, beta3;
};
inline constexpr ZnCrystVariant ZnCrystSimulA{1.36e-7, 9.067e-11, 8e-9};
inline constexpr ZnCrystVariant ZnCrystSimulB{2.72e-7, 1.904e-8, 2.72e-10};

// From a read "zndep.dat" (steps s, k0, b; then ratio, beta1..3, Cdl);
// with `simulB` the site concentrations are then the "Simul B" ones.
ZnCrystParams ZnCrystFromFile(const kinfit::RateConstantData& data, bool simulB);

// a0-7 from a07 and ratio: the value every computation uses (and shows).
double DerivedA0m7(const ZnCrystParams& p);

struct ZnCrystState {
    double theta = 0, thetaH = 0, thetaA = 0, theta0 = 0;
    double iDep = 0, iH2 = 0, current = 0;  // A/cm2
};

struct ZnCrystRoots {
    std::array<double, 10> k{};  // rate constants 1..9
    double phi = 0, psi = 0;
    double c2 = 0, c1 = 0, c0 = 0;
    int count = 0;                       // 1 or 3 (0: the cubic has no finite answer)
    std::array<ZnCrystState, 3> states;  // ascending theta; [0] only when count is 1
};

// Rate constants (with a0-7 derived) and every steady state at E.
ZnCrystRoots ZnCrystSteadyStates(const ZnCrystParams& p, double E);

// The "Current density" radios: with three roots "Highest" takes the
// smallest, "Lowest" the middle and "Medium" the largest root; with one
// root, that one. Returns the index into `states`.
enum class ZnCrystRootChoice { Highest, Medium, Lowest };
int ChosenRoot(int count, ZnCrystRootChoice choice);

struct ZnCrystKinetics : Linearisation {
    ZnCrystRoots roots;
    int chosen = 0;
    ZnCrystState state;
};

// The linearised kinetics of the chosen steady state at E ("(LR) based").
ZnCrystKinetics ZnCrystLinearised(const ZnCrystParams& p, double E, ZnCrystRootChoice choice);

// The polarization curve: slot j = 1..80 holds the smallest root at
// E_j = 0.03 + (j - 1) 0.020000000000000004/80; a potential with three
// steady states appends its other two after slot 80, in curve order, the
// first (0.03 V) computed twice as the window always has. Slots beyond
// ZnCrystCurveSlots are dropped.
struct ZnCrystCurve {
    std::vector<double> potential;  // 0-based slots
    std::vector<ZnCrystState> states;
    int count() const { return static_cast<int>(potential.size()); }
};
ZnCrystCurve ZnCrystPolarizationCurve(const ZnCrystParams& p);
double ZnCrystCurvePotential(int j);

// E clamped to [0.03, 0.05].
double ClampZnCrystPotential(double E);

}  // namespace pellucor::kinmodels
