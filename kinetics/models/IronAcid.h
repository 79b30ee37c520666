#pragma once
// Iron dissolution in acidic sulfate through Fe(I), Fe*(I), Fe*(II) and
// Fe(II) adsorbates ("FeinAcid.dat": k0, b, s of ten steps k01, k02, k03,
// k-03, k04, k05, k-05, k06, k07, k-07; k_i = k0_i exp(s_i b_i E)); the pH
// sets five standard rate constants.
//   D = k10 (k1 (k4 (k6 + k7) + k3 k7) + k2 k4 k7) + k1 k4 k6 k9
//   theta1 = k1 k4 k7 k10/D, theta2 = k1 k3 k7 k10/D, theta3 = k1 k4 k6 k10/D,
//   theta4 = k1 k4 k6 k9/D
//   i1 = 2F k2 theta1, i2 = 2F k5 theta2, i3 = 2F k8 theta3; I = i1 + i2 + i3
//   (|I| below 1e-10 held at 1e-10)
//   1/Rt = F ((b1 + b2) k2 theta1 + 2 b5 k5 theta2 + ((b6 + b7) k7 + 2 b8 k8) theta3)
// The Jacobian -M/Gamma, the rate derivatives v and the current derivatives
// q are the model's; with the file's signs (the reverse steps cathodic)
// their zero-frequency admittance is the slope of I. Z carries a series
// resistance of 10 ohm (on the electrode of 1.44e-4 cm2).
#include <array>

#include "kinetics/algebra/TransferFunction.h"
#include "kinetics/models/KineticSpectrum.h"
#include "kinetics/fitting/RateConstantFile.h"

namespace pellucor::kinmodels {

inline constexpr double IronFaraday = 96489.0;
inline constexpr double IronArea = 1.44e-4;
inline constexpr double IronSeriesResistance = 10.0;  // ohm
inline constexpr int IronCurvePoints = 30;
inline constexpr double IronEMin = -1.2, IronEMax = -0.6;

struct IronParams {
    std::array<double, 11> k0{}, b{}, s{};  // [1..10]
    double beta = 0, cdl = 0;
};

// pH 0..5: the title and the five rate constants (k01, k03, k04, k05, k07).
const char* IronCaseTitle(int pH);
// The file's values with the pH's constants applied.
IronParams IronParamsOf(const kinfit::RateConstantData& data, int pH);

struct IronPoint : Linearisation {
    std::array<double, 11> k{};
    std::array<double, 5> theta{};  // [1..4]
    double i1 = 0, i2 = 0, i3 = 0, current = 0;
    // IronKinetics: J, u, w as worked, in long double; the coefficients a,
    // the elements e and their errors come from these, not from the double
    // J, u, w (which are these rounded). n = 0 from IronSteadyState.
    ExtendedKinetics extended{};
};

// The steady state in double (the polarization curves).
IronPoint IronSteadyState(const IronParams& p, double E);
// The steady state and its linearisation worked in long double: a
// relaxation that carries a millionth of the admittance has element values
// whose fourth digit the rounding of J, u and w to double could change.
// The double members hold the values rounded; NotFinite where one of them
// is beyond the range of double.
IronPoint IronKinetics(const IronParams& p, double E, CircuitType type);

constexpr double IronCurvePotential(int j) { return -1.2 + (j - 1) * 0.6 / IronCurvePoints; }

}  // namespace pellucor::kinmodels
