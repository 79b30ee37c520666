// The data files shipped in the program's kinetics folder: their layouts and
// counts as the windows need them, and that their values are what the
// mechanisms give: the optimisers reach a vanishing misfit from the files'
// start values, and the zero-frequency admittance equals the slope of the
// steady-state current wherever the mechanism's formulas allow it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kinetics/algebra/TransferFunction.h"
#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/fitting/KineticSimplex.h"
#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/ReadWithReason.h"

using namespace pellucor;
using namespace pellucor::kinfit;

namespace {

constexpr double F = 96489.0;

std::string Shipped(const std::string& name) { return std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + name; }

KineticFitData ReadShipped(const std::string& name, FitDataLayout layout) {
    KineticFitData d;
    std::string err;
    EXPECT_TRUE(ReadWithReason(ReadKineticFitData(Shipped(name), layout, d), err)) << err;
    return d;
}

DVector StartValues(const KineticFitData& d) {
    DVector v(1, d.paramCount());
    for (int i = 1; i <= d.paramCount(); ++i) v[i] = d.params[static_cast<size_t>(i - 1)].value;
    return v;
}

std::vector<bool> FreeFlags(const KineticFitData& d) {
    std::vector<bool> f;
    for (const auto& p : d.params) f.push_back(p.type != 0);
    return f;
}

// Central difference of the steady-state current.
template <class Current>
double Slope(Current current, double E) {
    const double h = 1e-6;
    return (current(E + h) - current(E - h)) / (2 * h);
}

// Runs the simplex as the windows do, each run from the result of the one before.
SimplexResult FitRuns(SimplexProblem pr, int runs) {
    SimplexResult r;
    for (int i = 0; i < runs; ++i) {
        r = RunSimplexFit(pr);
        if (!r.ran) break;
        pr.values = r.values;
    }
    return r;
}

// ---- nickel electrocrystallization (one adsorbed intermediate) ----------------

struct Nickel {
    double theta, I, Rt, L, R;
};

Nickel NickelAt(const DVector& p, double E) {
    const double k1 = p[1] * std::exp(-p[3] * E), k3 = p[2] * std::exp(-p[4] * E), conc = p[5], beta = p[6];
    Nickel n;
    n.theta = k1 / (k1 + beta * k3);
    const double a = 4 * F * k1 * (1 - n.theta) * conc, c = 4 * F * beta * k3 * n.theta * conc;
    n.I = a * c / (a + c);
    // Steps NiOH+ + e -> NiOH(ad) and NiOH(ad) + e -> Ni, beta the site
    // concentration: the linearisation of their coverage balance.
    n.Rt = 1 / (0.5 * n.I * (p[3] + p[4]));
    n.R = 1 / (0.5 * n.I * (1 - 2 * n.theta) * (p[3] - p[4]));
    n.L = n.R * beta / (conc * (k1 + beta * k3));
    return n;
}

// ---- optimisation example A (two intermediates) -------------------------------

struct Linear {
    double I, g, theta1;
    DMatrix J;
    DVector u, w;
};

Linear OptimAAt(const DVector& p, double E) {
    double k[7], b[7];
    for (int i = 3; i <= 6; ++i) {
        k[i] = p[2 * (i - 3) + 1] * std::exp(p[2 * (i - 3) + 2] * (E - 1.1));
        b[i] = p[2 * (i - 3) + 2];
    }
    const double gamma = p[9];
    const double u = 0.65 * k[3] * (k[5] + k[6]) + 0.35 * k[5] * k[6];
    const double t1 = 0.35 * k[5] * k[6] / u, t2 = 0.65 * k[3] * k[6] / u;
    Linear l{F * (2 * k[3] * t1 + 3 * k[5] * t2 + k[4]), F * (2 * b[3] * k[3] * t1 + 3 * b[5] * k[5] * t2 + b[4] * k[4]),
             t1, AllocMatrix(1, 2, 1, 2), DVector(1, 2), DVector(1, 2)};
    l.J[1][1] = -(0.65 * k[3] + 0.35 * k[6]) / gamma;
    l.J[1][2] = -(0.35 * k[6]) / gamma;
    l.J[2][1] = 0.65 * (k[3] - k[6]) / gamma;
    l.J[2][2] = -(0.65 * k[6] + k[5]) / gamma;
    l.u[1] = (b[6] - b[3]) * 0.65 * k[3] * t1 / gamma;
    l.u[2] = ((b[6] - b[5]) * k[5] * t2 + 0.65 * k[3] * (b[3] - b[6]) * t1) / gamma;
    l.w[1] = 2 * F * k[3];
    l.w[2] = 3 * F * k[5];
    return l;
}

// ---- optimisation examples B and C (three intermediates) ----------------------

Linear OptimBAt(const DVector& p, double E) {
    double k[7], b[7];
    for (int i = 1; i <= 6; ++i) {
        k[i] = p[2 * i - 1] * std::exp(p[2 * i] * E);
        b[i] = p[2 * i];
    }
    const double gamma = p[13];
    const double u = k[6] * (k[1] * k[4] + k[2] * k[3]) + k[2] * k[4] * (k[6] + k[3] + k[5]);
    const double t1 = k[1] * k[4] * k[6] / u, t2 = k[2] * k[3] * k[6] / u, t3 = k[2] * k[4] * (k[3] + k[5]) / u;
    const double t0 = 1 - t1 - t2 - t3;
    Linear l{F * ((k[1] + k[5]) * t0 + k[2] * t1 + k[4] * t2 + k[6] * t3) - 0.001,
             F * ((b[1] * k[1] + b[5] * k[5]) * t0 + b[2] * k[2] * t1 + b[4] * k[4] * t2 + b[6] * k[6] * t3),
             t1, AllocMatrix(1, 3, 1, 3), DVector(1, 3), DVector(1, 3)};
    const double m[3][3] = {{k[1] + k[2], k[1], k[1]}, {k[3], k[3] + k[4], k[3]}, {k[5], k[5] - k[4], k[5] + k[6]}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) l.J[i][j] = -m[i - 1][j - 1] / gamma;
    l.u[1] = (b[1] * k[1] * t0 - b[2] * k[2] * t1) / gamma;
    l.u[2] = (b[3] * k[3] * t0 - b[4] * k[4] * t2) / gamma;
    l.u[3] = (b[5] * k[5] * t0 + b[4] * k[4] * t2 - b[6] * k[6] * t3) / gamma;
    // dI/dtheta_j with theta0 = 1 - theta1 - theta2 - theta3.
    l.w[1] = F * (k[2] - k[1] - k[5]);
    l.w[2] = F * (k[4] - k[1] - k[5]);
    l.w[3] = F * (k[6] - k[1] - k[5]);
    return l;
}

// Model quantities of a linearised mechanism through the kinetic algebra.
bool Quantities(int n, const Linear& l, FitQuantities& q) {
    TransferCoefficients a;
    BranchElements e;
    if (TransferFunctionFromRealJacobian(CircuitType::LRBased, n, l.J, l.u, l.w, a, e) == KineticStatus::BadOrder)
        return false;
    for (int c = 1; c <= 8; ++c) q[c] = a[c];
    q[9] = l.g;
    return true;
}

double AdmittanceAtZero(int n, const Linear& l) {
    TransferCoefficients a;
    BranchElements e;
    TransferFunctionFromRealJacobian(CircuitType::LRBased, n, l.J, l.u, l.w, a, e);
    return FaradaicAdmittance(n, 0.0, a).re;
}

}  // namespace

TEST(ShippedKineticFiles, LayoutsAndCountsTheWindowsNeed) {
    struct Case {
        const char* file;
        FitDataLayout layout;
        int nPar, nEl;
        std::vector<double> potentials;  // the "Measured at" captions, in order
    } cases[] = {
        {"ni_dep.dat", FitDataLayout::Basic, 6, 5, {-0.95, -0.98, -1.03, -1.10}},
        {"cr_passn2.dat", FitDataLayout::WithFitFlags, 26, 13, {0.0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3}},
        {"optimA1.dat", FitDataLayout::Basic, 10, 6, {1.25, 1.30, 1.35, 1.40, 1.45, 1.50}},
        {"optimA2.dat", FitDataLayout::Basic, 10, 6, {1.25, 1.30, 1.35, 1.40, 1.45, 1.50}},
        {"optimB1.dat", FitDataLayout::Basic, 14, 8, {-0.25, -0.30, -0.35, -0.40, -0.45}},
        {"optimB2.dat", FitDataLayout::Basic, 14, 8, {-0.25, -0.30, -0.35, -0.40, -0.45}},
        {"optimC1.dat", FitDataLayout::Basic, 14, 8, {-0.25, -0.30, -0.35, -0.40, -0.45}},
        {"optimC2.dat", FitDataLayout::Basic, 14, 8, {-0.25, -0.30, -0.35, -0.40, -0.45}},
    };
    for (const Case& c : cases) {
        const KineticFitData d = ReadShipped(c.file, c.layout);
        EXPECT_EQ(d.paramCount(), c.nPar) << c.file;
        EXPECT_EQ(d.elementCount, c.nEl) << c.file;
        EXPECT_EQ(d.potentials, c.potentials) << c.file;
        for (const auto& row : d.measured)
            for (double v : row) EXPECT_NE(v, 0.0) << c.file;
    }
}

// The chromium search moves type-2 parameters only inside 5 < |value| < 100:
// the file starts them there. The double layer and the two CPE exponents are
// constants of the model, so their cells are not compared.
TEST(ShippedKineticFiles, ChromiumTypesAndFitFlags) {
    const KineticFitData d = ReadShipped("cr_passn2.dat", FitDataLayout::WithFitFlags);
    for (const auto& p : d.params)
        if (p.type == 2) {
            EXPECT_GT(std::fabs(p.value), 5.0) << p.name;
            EXPECT_LT(std::fabs(p.value), 100.0) << p.name;
        }
    EXPECT_EQ(d.params[7].type, 0);   // b-3, replaced by b3 in the model
    EXPECT_EQ(d.params[11].type, 0);  // b-4, replaced by b4
    for (const auto& row : d.flags)
        EXPECT_EQ(row, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
}

// The nickel data are those of its mechanism: a fit of its coefficients
// (1/L, R/L, 1/Rt, with [NiOH+] and beta fixed as the file marks them)
// reaches a vanishing misfit.
TEST(ShippedKineticFiles, NickelDataFollowTheMechanism) {
    const KineticFitData d = ReadShipped("ni_dep.dat", FitDataLayout::Basic);
    SimplexMember nickel{"nickel", 1, {1, 5, 9}, 400000, 1e-14, 0.5, SimplexTraceLayout::Plain, {}, 0, 0};
    SimplexProblem pr;
    pr.member = &nickel;
    pr.values = StartValues(d);
    for (const auto& p : d.params) pr.free.push_back(p.type == 1);
    pr.potentials = d.potentials;
    for (const auto& row : d.measured) pr.elements.push_back({row[1], row[2], row[3], row[4]});  // Cdl Rt L R
    pr.model = [](const DVector& p, double E, int, FitQuantities& q) {
        const Nickel n = NickelAt(p, E);
        q.fill(0.0);
        q[1] = 1 / n.L;
        q[5] = n.R / n.L;
        q[9] = 1 / n.Rt;
        return true;
    };
    const SimplexResult r = FitRuns(pr, 3);
    ASSERT_TRUE(r.ran) << r.message;
    EXPECT_LT(r.misfit, 1e-18);
    for (size_t m = 0; m < d.potentials.size(); ++m) {
        const Nickel n = NickelAt(r.values, d.potentials[m]);
        EXPECT_NEAR(n.Rt / d.measured[m][2], 1, 1e-7);
        EXPECT_GT(n.theta, 0.2);
        EXPECT_LT(n.theta, 0.8);
    }
}

// The nickel elements give Y(0) = 1/Rt + 1/R = I (b1 (1 - theta) + b3 theta),
// the slope of the cathodic current, at every fit potential of the file,
// from its start values.
TEST(ShippedKineticFiles, NickelAdmittanceAtZeroIsTheCurrentSlope) {
    const KineticFitData d = ReadShipped("ni_dep.dat", FitDataLayout::Basic);
    const DVector p = StartValues(d);
    for (double E : d.potentials) {
        const Nickel n = NickelAt(p, E);
        TransferCoefficients a;
        a.fill(0.0);
        a[1] = 1 / n.L;
        a[5] = n.R / n.L;
        const double y0 = 1 / n.Rt + FaradaicAdmittance(1, 0.0, a).re;
        EXPECT_NEAR(y0, -Slope([&](double e) { return NickelAt(p, e).I; }, E), 1e-6 * y0) << E;
    }
}

TEST(ShippedKineticFiles, OptimisationExampleADataFollowTheMechanism) {
    for (const char* file : {"optimA1.dat", "optimA2.dat"}) {
        const KineticFitData d = ReadShipped(file, FitDataLayout::Basic);
        const DVector start = StartValues(d);
        // Zero frequency: the admittance is the slope of the current.
        for (double E : d.potentials) {
            const Linear l = OptimAAt(start, E);
            const double y0 = l.g + AdmittanceAtZero(2, l);
            EXPECT_NEAR(y0, Slope([&](double e) { return OptimAAt(start, e).I; }, E), 1e-6 * std::fabs(y0)) << file;
        }
        SimplexProblem pr;
        pr.member = &OptimAMember();
        pr.values = start;
        pr.free = FreeFlags(d);
        pr.potentials = d.potentials;
        pr.elements = d.measured;
        pr.circuit = std::string(file) == "optimA2.dat" ? CircuitType::CRBased : CircuitType::LRBased;
        pr.model = [](const DVector& p, double E, int, FitQuantities& q) { return Quantities(2, OptimAAt(p, E), q); };
        const SimplexResult r = FitRuns(pr, 4);
        ASSERT_TRUE(r.ran) << r.message;
        EXPECT_LT(r.misfit, 1e-16) << file;
    }
}

// The values the B and C data were made from (scripts/make_kinetics_data.py);
// the files start the free k0 and Gamma 20 to 30 percent away from them and
// fix the potential coefficients and Cdl at them.
const std::vector<double> kTruthB = {2e-4, 18.0, 4e-5, 10.0, 1.5e-5, 16.0, 3e-6, 8.0, 1e-6, 14.0, 5e-7, 12.0, 1e-8, 4e-5};
const std::vector<double> kTruthC = {6e-5, 20.0, 8e-5, 14.0, 5e-6, 22.0, 6e-6, 12.0, 3e-7, 18.0, 9e-7, 15.0, 2e-8, 3e-5};

TEST(ShippedKineticFiles, OptimisationExamplesBAndCDataFollowTheMechanism) {
    for (const char* file : {"optimB1.dat", "optimB2.dat", "optimC1.dat", "optimC2.dat"}) {
        const KineticFitData d = ReadShipped(file, FitDataLayout::Basic);
        const DVector start = StartValues(d);
        // The current-derivative vector is dI/dtheta_j, and the constant
        // 0.001 of the current is not in 1/Rt: so 1/Rt + Y_F(0) = dI/dE.
        for (double E : d.potentials) {
            const Linear l = OptimBAt(start, E);
            const double y0 = l.g + AdmittanceAtZero(3, l);
            EXPECT_NEAR(y0, Slope([&](double e) { return OptimBAt(start, e).I; }, E), 1e-6 * std::fabs(y0))
                << file;
        }
        SimplexProblem pr;
        pr.member = &OptimBCMember();
        pr.values = start;
        pr.free = FreeFlags(d);
        pr.potentials = d.potentials;
        pr.elements = d.measured;
        pr.circuit = file[6] == '2' ? CircuitType::CRBased : CircuitType::LRBased;
        pr.model = [](const DVector& p, double E, int, FitQuantities& q) { return Quantities(3, OptimBAt(p, E), q); };
        // At the values the data were made from the misfit vanishes ...
        const auto& truth = file[5] == 'B' ? kTruthB : kTruthC;
        DVector t(1, 14);
        for (int i = 1; i <= 14; ++i) t[i] = truth[static_cast<size_t>(i - 1)];
        double atTruth = 0;
        for (size_t m = 0; m < d.potentials.size(); ++m) {
            FitQuantities target, model;
            std::string err;
            ASSERT_TRUE(PrepareTargets(pr.circuit, 3, d.measured[m], target, err)) << err;
            ASSERT_TRUE(Quantities(3, OptimBAt(t, d.potentials[m]), model));
            atTruth += CoefficientMisfit(OptimBCMember().compared, model, target);
        }
        EXPECT_LT(atTruth, 1e-16) << file;  // ten digits in the file
        // ... and the window's four runs from the file's values find them.
        const SimplexResult r = FitRuns(pr, 4);
        ASSERT_TRUE(r.ran) << r.message;
        EXPECT_LT(r.misfit, 1e-16) << file;
        for (int i = 1; i <= 14; ++i) EXPECT_NEAR(r.values[i] / t[i], 1.0, 1e-6) << file << " parameter " << i;
    }
}

// ---- rate-constant files --------------------------------------------------------

namespace {

RateConstantData ReadRates(RateConstantKind kind) {
    RateConstantData d;
    std::string err;
    EXPECT_TRUE(ReadWithReason(ReadRateConstantFile(Shipped(LayoutOf(kind).fileName), kind, d), err)) << err;
    return d;
}

std::vector<double> Signs(RateConstantKind kind, const RateConstantData& d) {
    std::vector<double> s;
    for (const RateStep& st : StepsOfSet(kind, d, 0)) s.push_back(st.s);
    return s;
}

// Zinc dissolution through Zn(I), Zn(II) and ZnOH (steps 1, -1, 2, 3, 4, 5,
// 6, O2), Eo = -1.5 V.
struct ZnDiss {
    double I, g, thI, thII, thOH;
    DMatrix J;
    DVector u, w;
};

ZnDiss ZnDissAt(const std::vector<RateStep>& st, double gamma, double E) {
    double k[8], b[8];
    for (int i = 0; i < 8; ++i) {
        k[i] = st[static_cast<size_t>(i)].k0 * std::exp(st[static_cast<size_t>(i)].s * st[static_cast<size_t>(i)].b * (E + 1.5));
        b[i] = st[static_cast<size_t>(i)].b;
    }
    const double k1 = k[0], km1 = k[1], k2 = k[2], k3 = k[3], k4 = k[4], k5 = k[5], k6 = k[6], kO2 = k[7];
    const double r = k4 / k3, P = (1 + km1 / k1 + k3 / k1) * r + 1, Q = 1 + r, R = k6 / k5 + 1;
    ZnDiss z{0, 0, 0, (1 - R) / (Q - P * R), (Q - P) / (Q - P * R), AllocMatrix(1, 3, 1, 3), DVector(1, 3), DVector(1, 3)};
    z.thI = r * z.thII;
    z.I = 2 * F * k2 * z.thI + 2 * F * k3 * z.thI + F * k6 * z.thOH - 4 * F * kO2;
    z.g = F * (2 * z.thI * (b[2] * k2 + b[3] * k3) + b[6] * k6 * z.thOH - 4 * b[7] * kO2);
    const double m[3][3] = {{-(k1 + km1 + k3), -k1, -k1}, {k3, -k4, 0}, {-k5, -k5, -(k5 + k6)}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) z.J[i][j] = m[i - 1][j - 1] / gamma;
    z.u[1] = ((b[0] - b[1]) * km1 + (b[0] - b[3]) * k3) * z.thI / gamma;
    z.u[2] = (b[3] - b[4]) * k4 * z.thII / gamma;
    z.u[3] = (b[5] - b[6]) * k6 * z.thOH / gamma;
    z.w[1] = F * (2 * k2 + 2 * k3);
    z.w[2] = 0;
    z.w[3] = F * k6;
    return z;
}

}  // namespace

TEST(ShippedRateConstantFiles, CountsAndSignPatterns) {
    struct Case {
        RateConstantKind kind;
        std::vector<double> signs;
        size_t constants;
    } cases[] = {
        {RateConstantKind::FeDissolution, {1, 1, 1, 1, 1, 1}, 2},
        // reverse steps k-03, k-05, k-07 cathodic
        {RateConstantKind::FeInAcid, {1, 1, 1, -1, 1, 1, -1, 1, 1, -1}, 2},
        // the example-D mechanism: s = -1 for step 10 ("k09") only
        {RateConstantKind::ZnWinning, {1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 1, 1}, 2},
        // reverse steps a0-3 and a0-7
        {RateConstantKind::ZnDeposition, {1, 1, 1, -1, 1, 1, 1, 1, -1}, 5},
        {RateConstantKind::ZnDissolution, {1, 1, 1, 1, 1, 1, 1, 1}, 2},
    };
    for (const Case& c : cases) {
        const RateConstantData d = ReadRates(c.kind);
        EXPECT_EQ(Signs(c.kind, d), c.signs) << LayoutOf(c.kind).fileName;
        EXPECT_EQ(d.constants.size(), c.constants);
        for (const auto& row : d.steps) EXPECT_GT(row[LayoutOf(c.kind).numbersPerStep == 3 && c.kind != RateConstantKind::ZnDeposition ? 0 : 1], 0.0);
        for (double v : d.constants) EXPECT_GT(v, 0.0);
    }
    // The site concentrations of "zndep.dat" are the "Simul A" values, and
    // ratio = a07/a0-7.
    const RateConstantData zd = ReadRates(RateConstantKind::ZnDeposition);
    EXPECT_EQ(zd.constants, (std::vector<double>{0.5, 1.36e-7, 9.067e-11, 8e-9, 3e-5}));
    EXPECT_DOUBLE_EQ(zd.steps[7][1] / zd.steps[8][1], zd.constants[0]);
}

// Zinc dissolution: under every condition the curve from -1.5 V to -1.461 V
// passes the window's suggested current densities 0.35, 0.55 and 1.6 mA/cm2,
// the coverages lie in the unit interval, and the zero-frequency admittance
// (through the kinetic algebra) is the slope of the current.
TEST(ShippedRateConstantFiles, ZincDissolutionIsConsistentUnderEveryCondition) {
    const RateConstantData d = ReadRates(RateConstantKind::ZnDissolution);
    const double gamma = d.constants[0];
    for (int c = 0; c < 4; ++c) {
        const auto st = StepsOfSet(RateConstantKind::ZnDissolution, d, c);
        EXPECT_LT(ZnDissAt(st, gamma, -1.5).I, 0.35e-3) << c;
        EXPECT_GT(ZnDissAt(st, gamma, -1.461).I, 1.6e-3) << c;
        for (double E : {-1.5, -1.49, -1.48, -1.47, -1.461}) {
            const ZnDiss z = ZnDissAt(st, gamma, E);
            for (double th : {z.thI, z.thII, z.thOH}) {
                EXPECT_GT(th, 0.0);
                EXPECT_LT(th, 1.0);
            }
            EXPECT_LT(z.thI + z.thII + z.thOH, 1.0);
            TransferCoefficients a;
            BranchElements e;
            EXPECT_EQ(TransferFunctionFromRealJacobian(CircuitType::LRBased, 3, z.J, z.u, z.w, a, e), KineticStatus::Ok)
                << "condition " << c + 1 << " at " << E;
            const double y0 = z.g + FaradaicAdmittance(3, 0.0, a).re;
            EXPECT_NEAR(y0, Slope([&](double x) { return ZnDissAt(st, gamma, x).I; }, E), 1e-6 * y0)
                << "condition " << c + 1 << " at " << E;
        }
    }
}

// ---- optimisation example D (four intermediates) ------------------------------

namespace {

Linear OptimDAt(const DVector& p, double E) {
    double k[13], b[13];
    for (int i = 1; i <= 12; ++i) {
        const double s = i == 10 ? -1.0 : 1.0;
        k[i] = p[2 * i - 1] * std::exp(-s * p[2 * i] * (E + 1.4));
        b[i] = p[2 * i];
    }
    const double gamma = p[25];
    const double tOH = k[7] / (k[7] + k[8] + k[9]);
    const double tH = (1 - tOH) * k[1] / (k[1] + k[2] * (1 + k[6] / k[5]));
    const double tp = k[2] * k[6] / (k[1] * k[5]) * tH, ts = k[3] / k[4] * tp;
    Linear l{2 * F * (k[2] * tH + k[5] * tp + k[11] * tOH + k[12] * ts - k[10]),
             F * (b[1] + b[2]) * k[2] * tH + F * (b[5] + b[6]) * k[5] * tp + 2 * F * b[10] * k[10] +
                 2 * F * b[11] * k[11] * tOH + 2 * F * b[12] * k[12] * ts,
             tOH, AllocMatrix(1, 4, 1, 4), DVector(1, 4), DVector(1, 4)};
    const double g[4][4] = {{k[7] + k[8] + k[9], 0, 0, 0},
                            {k[1], k[1] + k[2], k[1], 0},
                            {k[6], k[6], k[5] + k[6], 0},
                            {0, 0, -k[3], k[4]}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) l.J[i][j] = -g[i - 1][j - 1] / gamma;
    l.u[1] = -b[9] * k[9] * tOH / gamma;
    l.u[2] = (b[1] - b[2]) * k[2] * tH / gamma;
    l.u[3] = (b[6] - b[5]) * k[5] * tp / gamma;
    l.u[4] = b[3] * k[3] * tp / gamma;
    l.w[1] = F * (2 * k[11] - k[1] - k[6]);
    l.w[2] = F * (k[2] - k[1] - k[6]);
    l.w[3] = F * (k[5] - k[1] - k[6]);
    l.w[4] = 2 * F * k[12];
    return l;
}

}  // namespace

// Example D is the zinc electrowinning mechanism: its data are made from the
// first "None (OptimD)" set of "znwin.dat" (steps 4, 7 and -7 chemical, as
// the linearisation takes them). The file frees the five rate constants k02, k04, k05, k06
// and k07 (20 to 30 percent off) and fixes the rest at the true values: with
// all 25 free, three combinations are undetermined.
TEST(ShippedKineticFiles, OptimisationExampleDDataAreTheElectrowinningMechanism) {
    const KineticFitData d = ReadShipped("optimD1.dat", FitDataLayout::NameFirst);
    ASSERT_EQ(d.paramCount(), 26);
    EXPECT_EQ(d.secondCount, 12);
    EXPECT_EQ(d.potentials, (std::vector<double>{-1.50, -1.472, -1.44, -1.41}));
    EXPECT_EQ(d.elementCount, 10);
    for (int i = 1; i <= 12; ++i) {
        const bool freeK0 = i == 2 || i == 4 || i == 5 || i == 6 || i == 7;
        EXPECT_EQ(d.params[static_cast<size_t>(2 * i - 2)].type, freeK0 ? 1 : 0) << "k0 of step " << i;
        EXPECT_EQ(d.params[static_cast<size_t>(2 * i - 1)].type, 0) << "b of step " << i;
        EXPECT_LT(d.params[static_cast<size_t>(2 * i - 1)].value, 200.0);  // no penalty at the start
    }
    const double k0b[12][2] = {{1e-7, 15}, {5e-8, 20}, {1e-8, 10},  {2e-8, 0},  {2e-7, 20}, {1e-7, 10},
                               {1e-8, 0},  {2e-8, 0},  {1e-8, 10},  {1e-9, 10}, {1e-8, 15}, {1e-7, 20}};
    DVector truth(1, 26);
    for (int i = 1; i <= 12; ++i) {
        truth[2 * i - 1] = k0b[i - 1][0];
        truth[2 * i] = k0b[i - 1][1];
    }
    truth[25] = 2e-9;
    truth[26] = 3e-5;
    double atTruth = 0;
    for (size_t m = 0; m < d.potentials.size(); ++m) {
        FitQuantities target, model;
        std::string err;
        ASSERT_TRUE(PrepareTargets(CircuitType::LRBased, 4, d.measured[m], target, err)) << err;
        ASSERT_TRUE(Quantities(4, OptimDAt(truth, d.potentials[m]), model));
        atTruth += CoefficientMisfit(OptimDMember().compared, model, target);
        EXPECT_NEAR(d.measured[m][0], truth[26], 1e-15);
    }
    EXPECT_LT(atTruth, 1e-16);
    // The fixed values are the true ones.
    for (int i = 1; i <= 26; ++i) {
        if (d.params[static_cast<size_t>(i - 1)].type == 0) {
            EXPECT_DOUBLE_EQ(d.params[static_cast<size_t>(i - 1)].value, truth[i]) << "parameter " << i;
        }
    }
}
