/*
 * Carries a linearised mechanism from its model to the admittance: a model calls reset, fills the
 * coverages, current, conductance, J, v and q, then asks finite. The remaining functions hand that
 * state to the transfer-function routines for coefficients or branch elements.
 */
#include "kinetics/models/LinearisedKinetics.h"

#include <cmath>

namespace pellucor::kinmodels {

// Call this before writing J, v or q, which get their size here. theta has indices 1 to 4 only, so
// species must not exceed 4.
void LinearisedKinetics::reset(int species) {
    n = species;
    theta.fill(0.0);
    current = 0;
    conductance = 0;
    J = DMatrix(1, n, 1, n);
    v = DVector(1, n);
    q = DVector(1, n);
}

bool LinearisedKinetics::finite() const {
    if (!std::isfinite(current) || !std::isfinite(conductance)) return false;
    for (int i = 1; i <= n; ++i) {
        if (!std::isfinite(theta[i]) || !std::isfinite(v[i]) || !std::isfinite(q[i])) return false;
        for (int j = 1; j <= n; ++j)
            if (!std::isfinite(J[i][j])) return false;
    }
    return true;
}

KineticStatus StateCoefficients(const LinearisedKinetics& s, TransferCoefficients& a) {
    ComplexMatrix J(1, s.n, 1, s.n);
    Vector<Complex> u(1, s.n);
    for (int i = 1; i <= s.n; ++i) {
        u[i] = ComplexSet(s.v[i], 0.0);
        for (int j = 1; j <= s.n; ++j) J[i][j] = ComplexSet(s.J[i][j], 0.0);
    }
    return TransferCoefficientsFromJacobian(s.n, J, u, s.q, a);
}

KineticStatus StateElements(const LinearisedKinetics& s, CircuitType type, TransferCoefficients& a,
                            BranchElements& e) {
    return TransferFunctionFromRealJacobian(type, s.n, s.J, s.v, s.q, a, e);
}

double ZeroFrequencyAdmittance(const LinearisedKinetics& s) {
    TransferCoefficients a;
    a.fill(0.0);
    // NaN reports a failed coefficient computation, so a caller has to test the result before
    // using it.
    if (StateCoefficients(s, a) != KineticStatus::Ok) return std::nan("");
    return s.conductance + FaradaicAdmittance(s.n, 0.0, a).re;
}

}  // namespace pellucor::kinmodels
