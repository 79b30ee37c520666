#include "kinetics/models/IronAcid.h"

#include <cmath>

namespace pellucor::kinmodels {

namespace {
struct PHCase {
    const char* title;
    double k01, k03, k04, k05, k07;
};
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

IronPoint IronSteadyState(const IronParams& p, double E) {
    IronPoint r;
    for (int i = 1; i <= 10; ++i) r.k[i] = p.k0[i] * std::exp(p.s[i] * p.b[i] * E);
    const auto& k = r.k;
    const double D = k[10] * (k[1] * (k[4] * (k[6] + k[7]) + k[3] * k[7]) + k[2] * k[4] * k[7]) + k[1] * k[4] * k[6] * k[9];
    r.theta[1] = k[1] * k[4] * k[7] * k[10] / D;
    r.theta[2] = k[1] * k[3] * k[7] * k[10] / D;
    r.theta[3] = k[1] * k[4] * k[6] * k[10] / D;
    r.theta[4] = k[1] * k[4] * k[6] * k[9] / D;
    constexpr double F = IronFaraday;
    r.i1 = 2 * F * k[2] * r.theta[1];
    r.i2 = 2 * F * k[5] * r.theta[2];
    r.i3 = 2 * F * k[8] * r.theta[3];
    r.current = r.i1 + r.i2 + r.i3;
    if (std::abs(r.current) < 1e-10) r.current = 1e-10;
    for (int i = 1; i <= 4; ++i)
        if (!std::isfinite(r.theta[i])) r.status = KineticStatus::NotFinite;
    if (!std::isfinite(r.current)) r.status = KineticStatus::NotFinite;
    return r;
}

IronPoint IronKinetics(const IronParams& p, double E, CircuitType type) {
    IronPoint r = IronSteadyState(p, E);
    const auto& k = r.k;
    const auto& b = p.b;
    const auto& t = r.theta;
    constexpr double F = IronFaraday;
    const double G = p.beta;
    r.invRt = F * ((b[1] + b[2]) * k[2] * t[1] + 2 * b[5] * k[5] * t[2] + ((b[6] + b[7]) * k[7] + 2 * b[8] * k[8]) * t[3]);
    const double M[4][4] = {{k[1] + k[2] + k[3] + k[6], k[1] - k[4], k[1] - k[7], k[1]},
                            {-k[3], k[4], 0, 0},
                            {-k[6], 0, k[7] + k[9], -k[10]},
                            {0, 0, -k[9], k[10]}};
    r.Allocate(4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.J[i + 1][j + 1] = -M[i][j] / G;
    r.u[1] = ((b[1] - b[2]) * k[2] * t[1] - (b[3] + b[4]) * k[4] * t[2] - (b[6] + b[7]) * k[7] * t[3]) / G;
    r.u[2] = (b[3] + b[4]) * k[4] * t[2] / G;
    r.u[3] = (((b[6] + b[7]) * k[7] + (b[6] - b[9]) * k[9]) * t[3] - (b[6] + b[10]) * k[10] * t[4]) / G;
    r.u[4] = (b[9] + b[10]) * k[10] * t[4] / G;
    r.w[1] = F * (k[2] + k[6] - k[1]);
    r.w[2] = F * (2 * k[5] - k[1]);
    r.w[3] = F * (2 * k[8] - k[1] - k[7]);
    r.w[4] = -F * k[1];
    r.Solve(type, 4);
    return r;
}

}  // namespace pellucor::kinmodels
