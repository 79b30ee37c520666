/*
 * Computes the partial currents and the linearised response of a ten-step iron dissolution
 * mechanism with four adsorbates. One template evaluates the steady state in either precision:
 * double when only the currents are wanted, long double when the linearisation follows. The
 * linearisation needs that state as input because its formulas rely on the steady-state balances.
 * Results are rounded into double members for the caller, while the transfer-function solver
 * receives the unrounded set.
 */
#include "kinetics/models/IronAcid.h"

#include <cmath>

namespace pellucor::kinmodels {

namespace {
struct PHCase {
    const char* title;
    double k01, k03, k04, k05, k07;
};
// The row index is the pH itself, so the rows must stay in this order.
const PHCase kPH[6] = {
    {"Fe in acidic solution, pH = 0", 4.8e6, 1e-14, 1e-4, 1e4, 4e-16},
    {"Fe in acidic solution, pH = 1", 2.1e7, 6e-13, 6e-5, 9.5e4, 4e-16},
    {"Fe in acidic solution, pH = 2 ", 1.3e8, 3.5e-11, 1e-5, 4e5, 4e-16},
    {"Fe in acidic solution, pH = 3", 5.1e8, 3.5e-10, 8e-6, 4.9e5, 4e-16},
    {"Fe in acidic solution, pH = 4", 8.8e9, 7e-10, 1e-7, 5e7, 4e-16},
    {"Fe in acidic solution, pH = 5 ", 3.6e10, 3.5e-8, 7.5e-8, 7.5e8, 4e-6},
};
}  // namespace

const char* IronCaseTitle(int pH) { return pH >= 0 && pH <= 5 ? kPH[pH].title : ""; }

IronParams IronParamsOf(const kinfit::RateConstantData& data, int pH) {
    IronParams p;
    StepsAndConstants(kinfit::RateConstantKind::FeInAcid, data, 0, 10, &p.k0[1], &p.b[1], &p.s[1], p.beta, p.cdl);
    // A pH outside 0 to 5 leaves all ten constants as the file gives them.
    if (pH >= 0 && pH <= 5) {
        // "k01", "k03", "k04", "k05", "k07" are steps 1, 3, 5, 6, 9.
        p.k0[1] = kPH[pH].k01;
        p.k0[3] = kPH[pH].k03;
        p.k0[5] = kPH[pH].k04;
        p.k0[6] = kPH[pH].k05;
        p.k0[9] = kPH[pH].k07;
    }
    return p;
}

namespace {

// The mechanism's numbers in one real type (double for the curves, long
// double for the linearisation).
template <class Real>
struct IronState {
    Real k[11] = {};
    Real theta[5] = {};  // [1..4]
    Real i1 = 0, i2 = 0, i3 = 0, current = 0;
};

template <class Real>
IronState<Real> SteadyStateIn(const IronParams& p, double E) {
    IronState<Real> r;
    // Casting s first makes the whole exponent a Real, so the long double path does not round the
    // product to double before std::exp.
    for (int i = 1; i <= 10; ++i) r.k[i] = p.k0[i] * std::exp(static_cast<Real>(p.s[i]) * p.b[i] * E);
    const auto& k = r.k;
    // D is the sum of the four numerators below and k2 k4 k7 k10, the free-surface share. With
    // every k equal to 1, D = 5, and each coverage and the free surface are 1/5.
    const Real D = k[10] * (k[1] * (k[4] * (k[6] + k[7]) + k[3] * k[7]) + k[2] * k[4] * k[7]) + k[1] * k[4] * k[6] * k[9];
    r.theta[1] = k[1] * k[4] * k[7] * k[10] / D;
    r.theta[2] = k[1] * k[3] * k[7] * k[10] / D;
    r.theta[3] = k[1] * k[4] * k[6] * k[10] / D;
    r.theta[4] = k[1] * k[4] * k[6] * k[9] / D;
    constexpr Real F = IronFaraday;
    // At steady state k1 theta0 = k2 theta1, so one product with the factor 2 stands for both
    // steps.
    r.i1 = 2 * F * k[2] * r.theta[1];
    r.i2 = 2 * F * k[5] * r.theta[2];
    r.i3 = 2 * F * k[8] * r.theta[3];
    r.current = r.i1 + r.i2 + r.i3;
    if (std::abs(r.current) < Real(1e-10)) r.current = Real(1e-10);
    return r;
}

// 1/Rt and J, u, w of a steady state.
template <class Real>
Real LineariseIn(const IronParams& p, const IronState<Real>& s, LinearKinetics<Real>& lin) {
    const auto& k = s.k;
    const auto& t = s.theta;
    Real b[11];
    for (int i = 1; i <= 10; ++i) b[i] = p.b[i];
    constexpr Real F = IronFaraday;
    const Real G = p.beta;
    const Real M[4][4] = {{k[1] + k[2] + k[3] + k[6], k[1] - k[4], k[1] - k[7], k[1]},
                          {-k[3], k[4], 0, 0},
                          {-k[6], 0, k[7] + k[9], -k[10]},
                          {0, 0, -k[9], k[10]}};
    lin.n = 4;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) lin.J[i][j] = -M[i][j] / G;
    // The balances k1 theta0 = k2 theta1, k3 theta1 = k4 theta2, k6 theta1 = k7 theta3 and k9
    // theta3 = k10 theta4 have replaced the forward terms, so u holds only at the steady state.
    // The signs of reverse steps 4, 7 and 10 are written into the formulas, because b is used here
    // without s.
    lin.u[0] = ((b[1] - b[2]) * k[2] * t[1] - (b[3] + b[4]) * k[4] * t[2] - (b[6] + b[7]) * k[7] * t[3]) / G;
    lin.u[1] = (b[3] + b[4]) * k[4] * t[2] / G;
    lin.u[2] = (((b[6] + b[7]) * k[7] + (b[6] - b[9]) * k[9]) * t[3] - (b[6] + b[10]) * k[10] * t[4]) / G;
    lin.u[3] = (b[9] + b[10]) * k[10] * t[4] / G;
    lin.w[0] = F * (k[2] + k[6] - k[1]);
    lin.w[1] = F * (2 * k[5] - k[1]);
    lin.w[2] = F * (2 * k[8] - k[1] - k[7]);
    lin.w[3] = -F * k[1];
    return F * ((b[1] + b[2]) * k[2] * t[1] + 2 * b[5] * k[5] * t[2] + ((b[6] + b[7]) * k[7] + 2 * b[8] * k[8]) * t[3]);
}

// The double point of a state: its values rounded, NotFinite where one is
// not a finite double.
template <class Real>
IronPoint PointOf(const IronState<Real>& s) {
    IronPoint r;
    for (int i = 1; i <= 10; ++i) r.k[i] = static_cast<double>(s.k[i]);
    for (int i = 1; i <= 4; ++i) r.theta[i] = static_cast<double>(s.theta[i]);
    r.i1 = static_cast<double>(s.i1);
    r.i2 = static_cast<double>(s.i2);
    r.i3 = static_cast<double>(s.i3);
    r.current = static_cast<double>(s.current);
    for (int i = 1; i <= 4; ++i)
        if (!std::isfinite(r.theta[i])) r.status = KineticStatus::NotFinite;
    if (!std::isfinite(r.current)) r.status = KineticStatus::NotFinite;
    return r;
}

}  // namespace

IronPoint IronSteadyState(const IronParams& p, double E) { return PointOf(SteadyStateIn<double>(p, E)); }

IronPoint IronKinetics(const IronParams& p, double E, CircuitType type) {
    const IronState<long double> s = SteadyStateIn<long double>(p, E);
    IronPoint r = PointOf(s);
    // This call also fills r.extended, which the copy loop below reads; the extended arrays count
    // from 0, the double ones from 1.
    r.invRt = static_cast<double>(LineariseIn(p, s, r.extended));
    r.Allocate(4);
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) r.J[i][j] = static_cast<double>(r.extended.J[i - 1][j - 1]);
        r.u[i] = static_cast<double>(r.extended.u[i - 1]);
        r.w[i] = static_cast<double>(r.extended.w[i - 1]);
    }
    // The range check is made on the rounded values, so a state that fits long double but not
    // double stops here, before the solver.
    if (r.status != KineticStatus::Ok || !std::isfinite(r.invRt)) {
        r.status = KineticStatus::NotFinite;
        return r;
    }
    r.status = TransferFunctionFromExtendedJacobian(type, r.extended, r.a, r.e);
    return r;
}

}  // namespace pellucor::kinmodels
