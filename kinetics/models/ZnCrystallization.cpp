/*
 * Finds the steady states of the crystallization mechanism by solving a cubic for theta, and
 * linearises the kinetics around a chosen one. ZnCrystSteadyStates is the common base: the
 * polarization curve calls it along the potential range, and ZnCrystLinearised calls it once
 * before picking a root. A count of 0 means no usable state, and both callers test it before
 * reading states.
 */
#include "kinetics/models/ZnCrystallization.h"

#include <algorithm>
#include <cmath>

#include "kinetics/algebra/ElementsFromTransfer.h"
#include "kinetics/models/ZnWinning.h"

namespace pellucor::kinmodels {

ZnCrystParams ZnCrystFromFile(const kinfit::RateConstantData& data, bool simulB) {
    ZnCrystParams p;
    StepsIntoSlots(kinfit::StepsOfSet(kinfit::RateConstantKind::ZnDeposition, data, 0), p.s, p.k0, p.b);
    // With fewer than five constants, ratio, beta and cdl keep their zero defaults; the simulB
    // concentrations come afterwards so that they replace those of the file.
    if (data.constants.size() >= 5) {
        p.ratio = data.constants[0];
        p.beta = {0, data.constants[1], data.constants[2], data.constants[3]};
        p.cdl = data.constants[4];
    }
    if (simulB) p.beta = {0, ZnCrystSimulB.beta1, ZnCrystSimulB.beta2, ZnCrystSimulB.beta3};
    return p;
}

double DerivedA0m7(const ZnCrystParams& p) { return p.k0[8] / p.ratio; }

// The step is 0.02 / 80 = 0.00025 V, so j = 80 gives 0.04975 V and the upper limit itself is not a
// curve point.
double ZnCrystCurvePotential(int j) { return ZnCrystELow + (j - 1) * (ZnCrystEHigh - ZnCrystELow) / ZnCrystCurvePoints; }

double ClampZnCrystPotential(double E) {
    if (E > ZnCrystEHigh) return ZnCrystEHigh;
    if (E < ZnCrystELow) return ZnCrystELow;
    return E;
}

namespace {

// Builds the other coverages from one root in dependency order: thetaH from its balance, then phi
// splits the remaining sites. With k8/k9 = 3, phi is 0.25, so a quarter of the remainder goes to
// thetaA and three quarters to theta0.
ZnCrystState StateOfRoot(const std::array<double, 10>& k, double phi, double psi, double theta) {
    const double F = ZnCrystFaraday;
    ZnCrystState st;
    st.theta = theta;
    st.thetaH = (1 - theta) * k[1] * psi / (k[1] * psi + k[2] + k[5] * theta);
    st.thetaA = (1 - st.thetaH - theta) * phi;
    st.theta0 = 1 - st.thetaH - theta - st.thetaA;
    st.iDep = 2 * F * theta * (k[5] * st.thetaH + k[6]);
    st.iH2 = 2 * F * k[2] * st.thetaH;
    st.current = st.iDep + st.iH2;
    return st;
}

bool Finite(const ZnCrystState& s) {
    for (double v : {s.theta, s.thetaH, s.thetaA, s.theta0, s.current})
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

ZnCrystRoots ZnCrystSteadyStates(const ZnCrystParams& p, double E) {
    ZnCrystRoots r;
    auto& k = r.k;
    // a0-7 is derived before it is used: a value typed into its edit never
    // reaches a computation.
    for (size_t i = 1; i <= ZnCrystStepCount; ++i) {
        // Slot 9 of k0 is bypassed, so changing it has no effect; change slot 8 or ratio instead.
        const double k0 = i == 9 ? DerivedA0m7(p) : p.k0[i];
        k[i] = k0 * std::exp(p.s[i] * p.b[i] * E);
    }
    const double x = k[8] / k[9];
    r.phi = 1 / (1 + x);
    r.psi = 1 - r.phi;
    const double psi = r.psi;
    r.c2 = (k[1] * psi + k[2]) / k[5] - (k[1] * psi + k[3] - k[6]) / k[4];
    r.c1 = (k[1] * psi / k[4]) * (k[7] / k[5] + 1) - (k[1] * psi + k[2]) * (k[3] - k[6]) / (k[4] * k[5]);
    r.c0 = -k[1] * k[7] * psi / (k[4] * k[5]);
    if (!std::isfinite(r.c2) || !std::isfinite(r.c1) || !std::isfinite(r.c0)) return r;
    double t[3];
    const int count = CubicRoots(r.c2, r.c1, r.c0, t[0], t[1], t[2]);
    if (count != 1 && count != 3) return r;
    for (int i = 0; i < count; ++i) {
        r.states[static_cast<size_t>(i)] = StateOfRoot(k, r.phi, r.psi, t[i]);
        // One non-finite state rejects the whole set. Earlier entries may already be filled, so
        // count, set only after the loop, decides whether states may be read.
        if (!Finite(r.states[static_cast<size_t>(i)])) return r;
    }
    r.count = count;
    return r;
}

int ChosenRoot(int count, ZnCrystRootChoice choice) {
    // Any count other than 3 gives index 0, so the caller must have ruled out a count of 0.
    if (count != 3) return 0;
    switch (choice) {
        case ZnCrystRootChoice::Highest: return 0;
        case ZnCrystRootChoice::Lowest: return 1;
        case ZnCrystRootChoice::Medium: return 2;
    }
    return 0;
}

// Returns early with NotFinite when there is no root or 1/Rt is not finite; otherwise the status
// is that of the transfer function calculation.
ZnCrystKinetics ZnCrystLinearised(const ZnCrystParams& p, double E, ZnCrystRootChoice choice) {
    ZnCrystKinetics r;
    r.roots = ZnCrystSteadyStates(p, E);
    if (r.roots.count == 0) {
        r.status = KineticStatus::NotFinite;
        return r;
    }
    r.chosen = ChosenRoot(r.roots.count, choice);
    r.state = r.roots.states[static_cast<size_t>(r.chosen)];
    const auto& k = r.roots.k;
    std::array<double, 10> b{};
    for (size_t i = 1; i <= 9; ++i) b[i] = p.b[i];
    const double F = ZnCrystFaraday;
    const double th = r.state.theta, tH = r.state.thetaH, tA = r.state.thetaA, t0 = r.state.theta0;
    // The exponent signs are written into these sums and into pv instead of being read from p.s:
    // they correspond to s = -1 for steps 4 and 9 and +1 for the other steps used. A different
    // sign in the data would change the rate constants but not these terms.
    r.invRt = F * ((k[1] * b[1] + k[9] * b[9]) * t0 + (k[2] * b[2] + k[7] * b[7]) * tH +
                   (k[3] * b[3] + k[6] * b[6]) * th + k[4] * b[4] * th * th + k[8] * b[8] * tA);
    // Rows and columns run thetaH, theta, thetaA, and beta, u and w follow the same order. The
    // entries are negated derivatives of the balances with theta0 eliminated, which is why J takes
    // the minus sign. The products theta thetaH and theta^2 make them depend on the chosen root.
    const double G[3][3] = {{k[1] + k[2] + k[5] * th, k[5] * tH + k[1], k[1]},
                            {k[5] * th - k[7], k[5] * tH + 2 * k[4] * th + k[6] - k[3], 0},
                            {k[9], k[9], k[8] + k[9]}};
    const double pv[3] = {k[1] * b[1] * t0 - k[2] * b[2] * tH,
                          (k[3] * b[3] - k[6] * b[6]) * th + k[7] * b[7] * tH + k[4] * b[4] * th * th,
                          -(k[8] * b[8] * tA + k[9] * b[9] * t0)};
    r.J = AllocMatrix(1, 3, 1, 3);
    r.u = AllocVector(1, 3);
    r.w = AllocVector(1, 3);
    for (int i = 1; i <= 3; ++i) {
        const double beta = p.beta[static_cast<size_t>(i)];
        for (int j = 1; j <= 3; ++j) r.J[i][j] = -G[i - 1][j - 1] / beta;
        r.u[i] = pv[i - 1] / beta;
    }
    r.w[1] = F * (k[9] - k[1] + k[2] + k[7]);
    r.w[2] = F * (k[9] - k[1] + k[3] + k[6] - 2 * k[4] * th);
    r.w[3] = F * (k[9] - k[1] + k[8]);
    if (!std::isfinite(r.invRt)) {
        r.status = KineticStatus::NotFinite;
        return r;
    }
    r.status = TransferFunctionFromRealJacobian(CircuitType::LRBased, 3, r.J, r.u, r.w, r.a, r.e);
    return r;
}

ZnCrystCurve ZnCrystPolarizationCurve(const ZnCrystParams& p) {
    ZnCrystCurve c;
    c.potential.assign(ZnCrystCurvePoints, 0.0);
    c.states.assign(ZnCrystCurvePoints, ZnCrystState{});
    auto store = [&](int j, double E) {
        const ZnCrystRoots r = ZnCrystSteadyStates(p, E);
        const double nan = std::nan("");
        if (r.count == 0) {
            // No steady state: a gap in the curve, never a made-up value.
            c.potential[static_cast<size_t>(j - 1)] = E;
            c.states[static_cast<size_t>(j - 1)] = ZnCrystState{nan, nan, nan, nan, nan, nan, nan};
            return;
        }
        c.potential[static_cast<size_t>(j - 1)] = E;
        c.states[static_cast<size_t>(j - 1)] = r.states[0];
        for (int i = 1; i < r.count; ++i) {
            // Three roots at all 81 calls would append 162 entries, but only 200 - 80 = 120 fit;
            // the rest are dropped while the 80 main slots are still filled.
            if (c.count() >= ZnCrystCurveSlots) break;
            c.potential.push_back(E);
            c.states.push_back(r.states[static_cast<size_t>(i)]);
        }
    };
    // Slot 1 is written again by the loop, but extra roots found here stay appended, so they
    // appear twice.
    store(1, ZnCrystELow);
    for (int j = 1; j <= ZnCrystCurvePoints; ++j) store(j, ZnCrystCurvePotential(j));
    return c;
}

}  // namespace pellucor::kinmodels
