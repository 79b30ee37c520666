#pragma once
// The state of a mechanism with n = 1..4 adsorbed intermediates at one
// potential: the steady-state coverages and current, the charge-transfer
// conductance at constant coverages, and the linearised coverage balances
//   Gamma d(delta theta)/dt = Gamma (J delta theta + v delta E),
// so that Y_F(j omega) = q^T (j omega I - J)^-1 v (TransferFunction.h).
// J is already divided by the site density (and carries its sign), v too.
#include <string>

#include "core/Bounded.h"
#include "core/NumericLib.h"
#include "kinetics/algebra/KineticStatus.h"
#include "kinetics/algebra/TransferFunction.h"

namespace pellucor::kinmodels {

// The Faraday constant of these windows (C/mol).
constexpr double kFaraday = 96489.0;

struct LinearisedKinetics {
    int n = 0;
    FixedArray<double, 1, 4> theta{};  // coverages of the intermediates
    double current = 0;                // A/cm2
    double conductance = 0;            // 1/Rt, S/cm2
    DMatrix J;                         // [1..n][1..n]
    DVector v;                         // [1..n]
    DVector q;                         // [1..n]

    void reset(int species);
    // Every number above is finite (a mechanism with no steady state gives
    // divisions by zero and fails this).
    bool finite() const;
};

// Faradaic-admittance coefficients a1..a8 of the state (n = its species).
// Ok, or the status of the coefficient computation; a is all zeros then.
KineticStatus StateCoefficients(const LinearisedKinetics& s, TransferCoefficients& a);

// The same with the branch elements of the circuit type (BranchElements
// layout: C_k or L_k at 2k-1, R_k at 2k).
KineticStatus StateElements(const LinearisedKinetics& s, CircuitType type, TransferCoefficients& a,
                            BranchElements& e);

// Y_F(0) + 1/Rt: the low-frequency limit of the faradaic admittance, which
// equals the slope dI/dE of the steady-state current where the mechanism's
// derivatives are those of its own current.
double ZeroFrequencyAdmittance(const LinearisedKinetics& s);

}  // namespace pellucor::kinmodels
