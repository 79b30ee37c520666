/*
 * Works out the current, coverages and impedance coefficients of iron dissolution at one
 * potential. A case number picks the constants that overwrite those read from the data, and also
 * the mechanism: case 1 has one adsorbate, other numbers have three. The steady state comes first;
 * the linearisation reuses its rate constants and coverages to fill the conductance, Jacobian and
 * derivative vectors before the shared solver runs.
 */
#include "kinetics/models/FeChloride.h"

#include <cmath>

namespace pellucor::kinmodels {

namespace {
// Slot 0 of each k0 row is unused, so entries line up with steps 1 to 6. In the first row only
// k0[3] = 1e-12 and k0[5] = 0.005 replace the file's values.
const FeChlorideCase kCases[FeChlorideCaseCount] = {
    {"Fe in Na2SO4 + K3Fe(CN)6 + No Chloride", "No chloride", {0, 0, 0, 1e-12, 0, 0.005, 0}},
    {"Fe in Na2SO4 + K3Fe(CN)6 + 0.1 M Chloride", "0.1 M chloride", {0, 0, 0, 1e-12, 0, 0.005, 0}},
    {"Fe in Na2SO4 + K3Fe(Cn)6 + 1 M Chloride ", "1 M chloride", {0, 0, 0, 1e-11, 0, 0.05, 0}},
    {"Optim B", "Optim B", {0, 0.1, 1e-4, 1e-7, 1.0, 0.1, 0.1}},
    {"Optim C", "Optim C", {0, 10, 0.01, 1e-8, 0.01, 10, 0.1}},
};
}  // namespace

const FeChlorideCase* FeChlorideCaseOf(int c) { return c >= 1 && c <= FeChlorideCaseCount ? &kCases[c - 1] : nullptr; }

FeChlorideParams FeChlorideParamsOf(const kinfit::RateConstantData& data, int c) {
    FeChlorideParams p;
    // Must run before the case loop, or the file's values would overwrite the case's.
    StepsAndConstants(kinfit::RateConstantKind::FeDissolution, data, 0, 6, &p.k0[1], &p.b[1], &p.s[1], p.beta, p.cdl);
    if (const FeChlorideCase* fc = FeChlorideCaseOf(c))
        for (int i = 1; i <= 6; ++i)
            if (fc->k0[i] != 0) p.k0[i] = fc->k0[i];
    return p;
}

FeChloridePoint FeChlorideSteadyState(const FeChlorideParams& p, int c, double E) {
    FeChloridePoint r;
    r.n = c == 1 ? 1 : 3;
    for (int i = 1; i <= 6; ++i) r.k[i] = p.k0[i] * std::exp(p.s[i] * p.b[i] * E);
    const auto& k = r.k;
    constexpr double F = FeFaraday;
    if (r.n == 1) {
        r.theta[1] = k[1] / (k[1] + k[2]);
        const double t0 = 1 - r.theta[1];
        r.current = F * (k[1] * t0 + k[2] * r.theta[1]) - FeCathodicCurrent;
    } else {
        // N is the sum of the three numerators below and k2 k4 k6, the free-surface share. With
        // every k equal to 1, N = 5 and the coverages are 1/5, 1/5 and 2/5, leaving 1/5 free.
        const double N = (k[1] * k[4] + k[2] * k[3]) * k[6] + k[2] * k[4] * (k[3] + k[5] + k[6]);
        r.theta[1] = k[1] * k[4] * k[6] / N;
        r.theta[2] = k[2] * k[3] * k[6] / N;
        r.theta[3] = k[2] * k[4] * (k[3] + k[5]) / N;
        const double t0 = 1 - r.theta[1] - r.theta[2] - r.theta[3];
        r.current = F * ((k[1] + k[5]) * t0 + k[2] * r.theta[1] + k[4] * r.theta[2] + k[6] * r.theta[3]) -
                    FeCathodicCurrent;
    }
    // A NaN fails this comparison and so reaches the finite check below.
    if (std::abs(r.current) < 1e-20) r.current = 1e-20;
    for (double v : {r.theta[1], r.theta[2], r.theta[3], r.current})
        if (!std::isfinite(v)) r.status = KineticStatus::NotFinite;
    return r;
}

FeChloridePoint FeChlorideKinetics(const FeChlorideParams& p, int c, double E, CircuitType type) {
    FeChloridePoint r = FeChlorideSteadyState(p, c, E);
    const auto& k = r.k;
    std::array<double, 7> db{};
    for (int i = 1; i <= 6; ++i) db[i] = p.s[i] * p.b[i];
    constexpr double F = FeFaraday;
    const double G = p.beta;
    const double t1 = r.theta[1], t2 = r.theta[2], t3 = r.theta[3], t0 = 1 - t1 - t2 - t3;
    const int n = r.n;
    r.Allocate(n);
    if (n == 1) {
        r.invRt = F * (db[1] * k[1] * t0 + db[2] * k[2] * t1);
        r.J[1][1] = -(k[1] + k[2]) / G;
        r.u[1] = (db[1] * k[1] * t0 - db[2] * k[2] * t1) / G;
        r.w[1] = F * (k[2] - k[1]);
    } else {
        r.invRt = F * ((db[1] * k[1] + db[5] * k[5]) * t0 + db[2] * k[2] * t1 + db[4] * k[4] * t2 + db[6] * k[6] * t3);
        // With theta0 = 1 - theta1 - theta2 - theta3, each row carries its own adsorption constant
        // in every column. Step 4 turns species 2 into species 3, hence k5 - k4.
        const double M[3][3] = {{k[1] + k[2], k[1], k[1]}, {k[3], k[3] + k[4], k[3]}, {k[5], k[5] - k[4], k[5] + k[6]}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.J[i + 1][j + 1] = -M[i][j] / G;
        r.u[1] = (db[1] * k[1] * t0 - db[2] * k[2] * t1) / G;
        r.u[2] = (db[3] * k[3] * t0 - db[4] * k[4] * t2) / G;
        r.u[3] = (db[5] * k[5] * t0 + db[4] * k[4] * t2 - db[6] * k[6] * t3) / G;
        const double free = k[1] + k[5];
        r.w[1] = F * (k[2] - free);
        r.w[2] = F * (k[4] - free);
        r.w[3] = F * (k[6] - free);
    }
    if (std::abs(r.invRt) < 1e-20) r.invRt = 1e-20;
    r.Solve(type, n);
    return r;
}

}  // namespace pellucor::kinmodels
