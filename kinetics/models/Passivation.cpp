/*
 * Evaluates one potential of the passivation model: rate constants, then coverage and current,
 * then the linearised terms and the circuit elements built from them.
 */
#include "kinetics/models/Passivation.h"

#include <cmath>
#include <initializer_list>

namespace pellucor::kinmodels {

PassivationPoint PassivationSteadyState(const PassivationParams& p, double E) {
    constexpr double F = PassivationFaraday;
    PassivationPoint r;
    r.k1 = p.k10 * std::exp(p.b1 * E);
    r.km1 = p.km10 * std::exp(p.bm1 * E);
    r.k2 = p.k20 * std::exp(p.b2 * E);
    const double ka = r.k1 * p.anion;
    r.theta = ka / (ka + r.km1);
    // The free fraction 1 - theta from its own quotient: near full coverage
    // the subtraction would keep only the digits 1e-16/(1 - theta) leaves.
    const double free = r.km1 / (ka + r.km1);
    r.current = F * (ka * free - r.km1 * r.theta + 2 * r.k2 * free);
    r.relax = (ka + r.km1) / p.beta;
    r.dRatedE = (p.b1 * ka * free - p.bm1 * r.km1 * r.theta) / p.beta;
    r.dIdTheta = -F * (ka + r.km1 + 2 * r.k2);
    r.invRt = F * (p.b1 * ka * free - p.bm1 * r.km1 * r.theta + 2 * p.b2 * r.k2 * free);
    r.A1 = r.dIdTheta * r.dRatedE;
    r.D1 = r.relax;
    r.Rpass = -r.relax / r.A1;
    r.Cpass = 1 / (r.Rpass * r.relax);
    // Since -1/Rpass = A1/D1, this is the reciprocal of the zero-frequency admittance.
    r.Rp = 1 / (r.invRt - 1 / r.Rpass);
    // A1 = 0 makes Rpass infinite, which this test reports; one bad value is enough, and no later
    // one resets the status.
    for (double v : {r.theta, r.current, r.invRt, r.A1, r.D1, r.Rpass, r.Cpass, r.Rp})
        if (!std::isfinite(v)) r.status = KineticStatus::NotFinite;
    return r;
}

}  // namespace pellucor::kinmodels
