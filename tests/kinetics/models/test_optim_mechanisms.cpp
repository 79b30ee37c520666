// The mechanisms of the optimisation examples: hand values worked out from
// their formulas (by an independent script), the coverage balances at the
// steady state, the zero-frequency identity (Y_F(0) + 1/Rt = dI/dE) where the
// formulas allow it, and the transfer coefficients against a direct solve of
// (j w I - J) x = v.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "kinetics/models/OptimAMechanism.h"
#include "kinetics/models/OptimBCMechanism.h"
#include "kinetics/models/OptimDMechanism.h"

using namespace pellucor;
using namespace pellucor::kinmodels;

namespace {

constexpr double F = 96489.0;

DVector Vec(const std::vector<double>& v) {
    DVector d(1, static_cast<int>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) d[static_cast<int>(i) + 1] = v[i];
    return d;
}

// The values the shipped A and B data were made from; D: the earlier
// example-D data (with b4, b7 and b-7 not zero), a set for the formulas.
const std::vector<double> kTruthA = {2e-9, 22.0, 1e-9, 12.0, 5e-10, 15.0, 8e-10, 30.0, 2e-9, 5e-5};
const std::vector<double> kTruthB = {2e-4, 18.0, 4e-5, 10.0, 1.5e-5, 16.0, 3e-6, 8.0, 1e-6, 14.0, 5e-7, 12.0, 1e-8, 4e-5};
const std::vector<double> kTruthD = {1e-7, 15, 5e-8, 20, 1e-8, 10, 1e-7, 5,  2e-7, 20, 1e-7, 10, 1e-8,
                                     12,   2e-8, 8, 1e-8, 10, 1e-9, 10, 1e-8, 15, 1e-7, 20, 2e-9, 3e-5};

// dI/dE of the mechanism's steady-state current by central difference.
double CurrentSlope(bool (*kin)(const DVector&, double, LinearisedKinetics&), const DVector& p, double E) {
    const double h = 1e-6;
    LinearisedKinetics up, down;
    kin(p, E + h, up);
    kin(p, E - h, down);
    return (up.current - down.current) / (2 * h);
}

// Y_F(j w) = q^T x with (j w I - J) x = v, by Gaussian elimination with
// partial pivoting on std::complex: independent of the coefficient route.
std::complex<double> DirectAdmittance(const LinearisedKinetics& s, double w) {
    const int n = s.n;
    std::vector<std::vector<std::complex<double>>> a(static_cast<size_t>(n), std::vector<std::complex<double>>(static_cast<size_t>(n) + 1));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            a[static_cast<size_t>(i)][static_cast<size_t>(j)] = (i == j ? std::complex<double>(0, w) : 0.0) - s.J[i + 1][j + 1];
        a[static_cast<size_t>(i)][static_cast<size_t>(n)] = s.v[i + 1];
    }
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::abs(a[static_cast<size_t>(r)][static_cast<size_t>(c)]) > std::abs(a[static_cast<size_t>(p)][static_cast<size_t>(c)])) p = r;
        std::swap(a[static_cast<size_t>(c)], a[static_cast<size_t>(p)]);
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const auto f = a[static_cast<size_t>(r)][static_cast<size_t>(c)] / a[static_cast<size_t>(c)][static_cast<size_t>(c)];
            for (int k = c; k <= n; ++k) a[static_cast<size_t>(r)][static_cast<size_t>(k)] -= f * a[static_cast<size_t>(c)][static_cast<size_t>(k)];
        }
    }
    std::complex<double> y = 0;
    for (int i = 0; i < n; ++i)
        y += s.q[i + 1] * a[static_cast<size_t>(i)][static_cast<size_t>(n)] / a[static_cast<size_t>(i)][static_cast<size_t>(i)];
    return y;
}

// A parameter set near `base`: every k0 and Gamma times a factor in
// [1/3, 3], every b plus up to +-30 percent.
DVector Scatter(const std::vector<double>& base, int kParams, std::mt19937& rng, int cdlIndex) {
    std::uniform_real_distribution<double> lf(std::log(1.0 / 3.0), std::log(3.0)), bf(0.7, 1.3);
    DVector p = Vec(base);
    for (int i = 1; i <= kParams; ++i) {
        if (i == cdlIndex) continue;
        const bool isB = i < kParams - 1 && i % 2 == 0;
        p[i] = isB ? base[static_cast<size_t>(i - 1)] * bf(rng) : base[static_cast<size_t>(i - 1)] * std::exp(lf(rng));
    }
    return p;
}

}  // namespace

TEST(OptimMechanisms, HandValuesAtTheDataValues) {
    struct Case {
        const char* name;
        bool (*kin)(const DVector&, double, LinearisedKinetics&);
        std::vector<double> p;
        double E;
        std::vector<double> theta;
        double I, g;
    } cases[] = {
        {"A", &OptimAKinetics, kTruthA, 1.35, {0.022534287344958655, 0.9633064647676315}, 0.009994583415688875,
         0.1590016681803685},
        {"B", &OptimBCKinetics, kTruthB, -0.35, {0.03040752426715157, 0.03040752426715157, 0.8391767523143231},
         0.00730212130012024, 0.11180399462483481},
        {"D", &OptimDKinetics, kTruthD, -1.472,
         {0.29714053351757225, 0.3716701875643501, 0.06482637274250666, 0.00929175468910875},
         0.028047938087392196, 0.4646921947570965},
    };
    for (const Case& c : cases) {
        LinearisedKinetics s;
        ASSERT_TRUE(c.kin(Vec(c.p), c.E, s)) << c.name;
        for (size_t i = 0; i < c.theta.size(); ++i)
            EXPECT_NEAR(s.theta[static_cast<int>(i) + 1], c.theta[i], 1e-12 * c.theta[i]) << c.name << " theta " << i + 1;
        EXPECT_NEAR(s.current, c.I, 1e-12 * std::fabs(c.I)) << c.name;
        EXPECT_NEAR(s.conductance, c.g, 1e-12 * std::fabs(c.g)) << c.name;
    }
}

TEST(OptimMechanisms, ExampleAConductanceIsTheSlopeOfItsCurrent) {
    // 1/Rt = F (2 b3 k3 theta1 + 3 b5 k5 theta2 + b4 k4), the derivative of
    // the current 2 k3 theta1 + ... at constant coverages: the zero-frequency
    // admittance is dI/dE at any parameters (with the factor 3 it exceeded
    // it by F b3 k3 theta1, 14 to 16 % on the shipped data).
    std::mt19937 rng(47);
    for (int trial = 0; trial < 20; ++trial) {
        const DVector p = Scatter(kTruthA, 10, rng, 10);
        const double E = 1.25 + 0.05 * (trial % 6);
        LinearisedKinetics s;
        ASSERT_TRUE(OptimAKinetics(p, E, s));
        const double slope = CurrentSlope(&OptimAKinetics, p, E);
        EXPECT_NEAR(ZeroFrequencyAdmittance(s), slope, 1e-6 * std::fabs(slope)) << trial;
    }
}

TEST(OptimMechanisms, ExamplesBAndCMeetTheZeroFrequencyIdentity) {
    // With q = dI/dtheta the zero-frequency admittance is the slope of the
    // current; the constant 0.001 of the current has no slope and is not in
    // 1/Rt. The negated derivative vector fails this for any rate constants.
    std::mt19937 rng(3);
    for (int trial = 0; trial < 30; ++trial) {
        const DVector p = Scatter(kTruthB, 14, rng, 14);
        const double E = -0.25 - 0.05 * (trial % 5);
        LinearisedKinetics s;
        ASSERT_TRUE(OptimBCKinetics(p, E, s));
        const double slope = CurrentSlope(&OptimBCKinetics, p, E);
        EXPECT_NEAR(ZeroFrequencyAdmittance(s), slope, 1e-6 * std::fabs(slope)) << trial;
        // The coverage balances vanish at the steady state.
        const double k1 = p[1] * std::exp(p[2] * E), k2 = p[3] * std::exp(p[4] * E), k3 = p[5] * std::exp(p[6] * E),
                     k4 = p[7] * std::exp(p[8] * E), k5 = p[9] * std::exp(p[10] * E), k6 = p[11] * std::exp(p[12] * E);
        const double t1 = s.theta[1], t2 = s.theta[2], t3 = s.theta[3], t0 = 1 - t1 - t2 - t3;
        const double scale = k1 + k2 + k3 + k4 + k5 + k6;
        EXPECT_NEAR(k1 * t0 - k2 * t1, 0.0, 1e-13 * scale);
        EXPECT_NEAR(k3 * t0 - k4 * t2, 0.0, 1e-13 * scale);
        EXPECT_NEAR(k5 * t0 + k4 * t2 - k6 * t3, 0.0, 1e-13 * scale);
    }
}

TEST(OptimMechanisms, ExampleBTakesTheOffsetOffTheCurrentOnly) {
    // Rate constants a million million times smaller leave the faradaic
    // brackets near 1e-14: the current is the offset -0.001 (the current
    // label shows -1 mA/cm2), not the floor 1e-20; the conductance is the
    // small positive faradaic one (the offset subtracted made it -0.001).
    DVector p = Vec(kTruthB);
    for (int i = 1; i <= 11; i += 2) p[i] *= 1e-12;
    LinearisedKinetics s;
    ASSERT_TRUE(OptimBCKinetics(p, -0.35, s));
    EXPECT_NEAR(s.current, -0.001, 1e-12);
    EXPECT_GT(s.conductance, 0.0);
    EXPECT_LT(s.conductance, 1e-9);
    EXPECT_LT(s.current, -0.000999);
}

TEST(OptimMechanisms, ExampleDCoveragesBalanceAndItsStatedConductance) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 20; ++trial) {
        const DVector p = Scatter(kTruthD, 26, rng, 26);
        const double E = -1.5 + 0.03 * (trial % 4);
        LinearisedKinetics s;
        ASSERT_TRUE(OptimDKinetics(p, E, s));
        double k[13], b[13];
        for (int i = 1; i <= 12; ++i) {
            b[i] = p[2 * i];
            k[i] = p[2 * i - 1] * std::exp(-(i == 10 ? -1.0 : 1.0) * b[i] * (E + 1.4));
        }
        // G theta = (k7, k1, k6, 0) with G = -Gamma J.
        const double rhs[5] = {0, k[7], k[1], k[6], 0};
        for (int i = 1; i <= 4; ++i) {
            double row = 0;
            for (int j = 1; j <= 4; ++j) row += -p[25] * s.J[i][j] * s.theta[j];
            EXPECT_NEAR(row, rhs[i], 1e-12 * (k[1] + k[6] + k[7] + k[3])) << trial << " row " << i;
        }
        // 1/Rt as stated: steps 2 and 5 with (b1 + b2) and (b5 + b6) at F.
        const double g = F * (b[1] + b[2]) * k[2] * s.theta[2] + F * (b[5] + b[6]) * k[5] * s.theta[3] +
                         2 * F * b[10] * k[10] + 2 * F * b[11] * k[11] * s.theta[1] +
                         2 * F * b[12] * k[12] * s.theta[4];
        EXPECT_NEAR(s.conductance, g, 1e-12 * g);
    }
}

TEST(OptimMechanisms, CoefficientsAgreeWithADirectSolve) {
    struct Case {
        bool (*kin)(const DVector&, double, LinearisedKinetics&);
        std::vector<double> p;
        double E;
    } cases[] = {{&OptimAKinetics, kTruthA, 1.4}, {&OptimBCKinetics, kTruthB, -0.3}, {&OptimDKinetics, kTruthD, -1.44}};
    for (const Case& c : cases) {
        LinearisedKinetics s;
        ASSERT_TRUE(c.kin(Vec(c.p), c.E, s));
        TransferCoefficients a;
        ASSERT_EQ(StateCoefficients(s, a), KineticStatus::Ok);
        for (double w : {0.0, 0.1, 3.0, 100.0, 1e4}) {
            const std::complex<double> direct = DirectAdmittance(s, w);
            const Complex y = FaradaicAdmittance(s.n, w, a);
            const double tol = 1e-8 * std::abs(direct);
            EXPECT_NEAR(y.re, direct.real(), tol) << s.n << " w " << w;
            EXPECT_NEAR(y.im, direct.imag(), tol) << s.n << " w " << w;
        }
    }
}

TEST(OptimMechanisms, NoSteadyStateIsNotFinite) {
    // All rate constants zero leave 0/0 coverages; a site density of zero
    // divides the balances by zero: neither is a state.
    LinearisedKinetics s;
    DVector a = Vec(kTruthA);
    for (int i = 1; i <= 7; i += 2) a[i] = 0;
    EXPECT_FALSE(OptimAKinetics(a, 1.3, s));
    DVector b = Vec(kTruthB);
    b[13] = 0;
    EXPECT_FALSE(OptimBCKinetics(b, -0.3, s));
    DVector d = Vec(kTruthD);
    d[25] = 0;
    EXPECT_FALSE(OptimDKinetics(d, -1.45, s));
}
