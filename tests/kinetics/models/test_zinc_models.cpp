#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "ZnBranch.h"
#include "kinetics/algebra/TransferFunction.h"
#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/models/KineticSpectrum.h"
#include "kinetics/models/ZnCrystallization.h"
#include "kinetics/models/ZnWinning.h"
#include "kinetics/ReadWithReason.h"

using namespace pellucor;
using namespace pellucor::kinmodels;
using kinfit::RateConstantData;
using kinfit::RateConstantKind;

namespace {

RateConstantData Shipped(RateConstantKind kind) {
    RateConstantData d;
    std::string err;
    const std::string path = std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + kinfit::LayoutOf(kind).fileName;
    EXPECT_TRUE(ReadWithReason(kinfit::ReadRateConstantFile(path, kind, d), err)) << err;
    return d;
}

// Central difference with Richardson extrapolation: error O(h^4).
double Slope(const std::function<double(double)>& f, double x, double h = 1e-4) {
    const double d1 = (f(x + h) - f(x - h)) / (2 * h);
    const double d2 = (f(x + h / 2) - f(x - h / 2)) / h;
    return (4 * d2 - d1) / 3;
}

double ZeroFrequencyAdmittance(int n, double invRt, const TransferCoefficients& a) {
    return invRt + FaradaicAdmittance(n, 0.0, a).re;
}

}  // namespace

// ---- zinc electrowinning ---------------------------------------------------

// At E = Eo every k is its k0; the "None" set then gives, by hand,
// thetaZnOH = 1e-8/4e-8 = 1/4, thetaZnH = (3/4) 1e-7/(1e-7 + 1.5 x 5e-8) = 3/7,
// thetaZn+ = (5e-8 x 1e-7/(1e-7 x 2e-7)) 3/7 = 3/28, thetaZn* = (1e-8/2e-8) 3/28.
TEST(ZincElectrowinning, CoveragesAndCurrentsAtTheStandardPotentialByHand) {
    const ZnWinParams p = ZnWinFromFile(Shipped(RateConstantKind::ZnWinning), 1);
    const ZnWinPoint r = ZnWinSteadyState(p, -1.4);
    ASSERT_EQ(r.status, KineticStatus::Ok);
    EXPECT_NEAR(r.thetaZnOH, 0.25, 1e-15);
    EXPECT_NEAR(r.thetaZnH, 3.0 / 7, 1e-15);
    EXPECT_NEAR(r.thetaZnPlus, 3.0 / 28, 1e-15);
    EXPECT_NEAR(r.thetaZnStar, 3.0 / 56, 1e-15);
    const double F2 = 2 * 96489.0;
    EXPECT_NEAR(r.iZn, F2 * (2e-7 * 3 / 28 + 1e-7 * 3 / 56), 1e-15);
    EXPECT_NEAR(r.iH, F2 * 5e-8 * 3 / 7, 1e-15);
    EXPECT_NEAR(r.iC, F2 * 1e-9, 1e-15);
    EXPECT_NEAR(r.iHO, F2 * 1e-8 / 4, 1e-15);
    EXPECT_NEAR(r.current, r.iZn - r.iC + r.iH + r.iHO, 1e-18);
}

// The balances of the four intermediates hold to round-off, and 1/Rt +
// Y_F(0) is the slope -dI/dE of the steady-state current, for every
// addition of the shipped file at random potentials of the window's range.
TEST(ZincElectrowinning, BalancesAndZeroFrequencyIdentityOnTheShippedFile) {
    const RateConstantData d = Shipped(RateConstantKind::ZnWinning);
    std::mt19937 gen(45);
    std::uniform_real_distribution<double> pot(-1.55, -1.4);
    for (int addition = 1; addition <= 3; ++addition) {
        const ZnWinParams p = ZnWinFromFile(d, addition);
        for (int t = 0; t < 20; ++t) {
            const double E = pot(gen);
            for (CircuitType type : {CircuitType::LRBased, CircuitType::CRBased}) {
                const ZnWinPoint r = ZnWinKinetics(p, E, type);
                ASSERT_EQ(r.status, KineticStatus::Ok) << "addition " << addition << " at " << E;
                const auto& k = r.k;
                const double t0 = 1 - r.thetaZnOH - r.thetaZnH - r.thetaZnPlus;
                const double balances[4][2] = {{k[7], (k[7] + k[8] + k[9]) * r.thetaZnOH},
                                               {k[1] * t0, k[2] * r.thetaZnH},
                                               {k[6] * t0, k[5] * r.thetaZnPlus},
                                               {k[3] * r.thetaZnPlus, k[4] * r.thetaZnStar}};
                for (const auto& b : balances) EXPECT_NEAR(b[0], b[1], 1e-13 * std::fabs(b[0]));
                const double y0 = ZeroFrequencyAdmittance(4, r.invRt, r.a);
                const double slope = -Slope([&](double x) { return ZnWinSteadyState(p, x).current; }, E);
                EXPECT_NEAR(y0, slope, 1e-7 * std::fabs(slope)) << "addition " << addition << " at " << E;
            }
        }
    }
}

// With a potential dependence on step 4 (as the earlier file had) the
// identity fails by percents: the test above would see it.
TEST(ZincElectrowinning, APotentialDependenceTheLinearisationLeavesOutBreaksTheIdentity) {
    ZnWinParams p = ZnWinFromFile(Shipped(RateConstantKind::ZnWinning), 1);
    p.b[4] = 5;
    const double E = -1.5;
    const ZnWinPoint r = ZnWinKinetics(p, E, CircuitType::LRBased);
    const double slope = -Slope([&](double x) { return ZnWinSteadyState(p, x).current; }, E);
    EXPECT_GT(std::fabs(ZeroFrequencyAdmittance(4, r.invRt, r.a) - slope), 1e-3 * slope);
}

TEST(ZincElectrowinning, CurveAndPotentialRange) {
    EXPECT_DOUBLE_EQ(ZnWinCurvePotential(1), -1.4);
    EXPECT_DOUBLE_EQ(ZnWinCurvePotential(40), -1.54625);
    const double cases[][2] = {{-1.3, -1.4}, {-1.7, -1.55}, {-1.45, -1.45}, {-1.4, -1.4}, {-1.55, -1.55}};
    for (const auto& c : cases) EXPECT_EQ(ClampZnWinPotential(c[0]), c[1]) << c[0];
}

// "NiSO4" takes the third (k0, b) pair of every record with the record's s.
TEST(ZincElectrowinning, EachAdditionTakesItsPairOfTheFile) {
    const RateConstantData d = Shipped(RateConstantKind::ZnWinning);
    for (int addition = 1; addition <= 3; ++addition) {
        const ZnWinParams p = ZnWinFromFile(d, addition);
        for (size_t i = 1; i <= 12; ++i) {
            EXPECT_EQ(p.s[i], d.steps[i - 1][0]);
            EXPECT_EQ(p.k0[i], d.steps[i - 1][static_cast<size_t>(2 * addition - 1)]);
            EXPECT_EQ(p.b[i], d.steps[i - 1][static_cast<size_t>(2 * addition)]);
        }
        EXPECT_EQ(p.gamma, 2e-9);
        EXPECT_EQ(p.cdl, 3e-5);
    }
    EXPECT_EQ(ZnWinFromFile(d, 3).k0[2], 2e-7);  // k02 x 4 with nickel sulfate
}

// Element 2 of every window's circuit: Rt = 1/(1/Rt) "(LR) based" or
// Rp = 1/(1/Rt - sum 1/R_k) "(CR) based".
TEST(ZincElectrowinning, ElementTwoIsRtOrRp) {
    BranchElements e{};
    e[2] = 10;
    e[4] = 20;
    e[6] = -40;
    e[8] = 80;
    EXPECT_DOUBLE_EQ(ChargeTransferElement(0.5, e, 4, false), 2.0);
    // 1/(0.5 - 0.1 - 0.05 + 0.025 - 0.0125) = 1/0.3625
    EXPECT_DOUBLE_EQ(ChargeTransferElement(0.5, e, 4, true), 1 / 0.3625);
    // Without charge-transfer conductance the resistance is an open circuit,
    // never a short one (the windows show "INF", the simulator refuses it).
    EXPECT_EQ(ChargeTransferElement(0.0, e, 4, false), std::numeric_limits<double>::infinity());
}

// ---- zinc electrocrystallization ---------------------------------------------

namespace {

ZnCrystParams ShippedCryst() { return ZnCrystFromFile(Shipped(RateConstantKind::ZnDeposition), false); }

// The balances of H_ad, Zn+_ad and ZnA_ad, each as (gain, loss).
void ExpectBalances(const std::array<double, 10>& k, const ZnCrystState& s, const std::string& where) {
    const double th = s.theta, tH = s.thetaH, tA = s.thetaA, t0 = s.theta0;
    EXPECT_NEAR(t0 + th + tH + tA, 1.0, 1e-14) << where;
    const double b[3][2] = {{k[1] * t0, k[2] * tH + k[5] * th * tH},
                            {k[7] * tH + k[3] * th, k[6] * th + k[4] * th * th + k[5] * th * tH},
                            {k[9] * t0, k[8] * tA}};
    for (const auto& x : b) EXPECT_NEAR(x[0], x[1], 1e-10 * std::max(std::fabs(x[0]), std::fabs(x[1]))) << where;
}

}  // namespace

TEST(ZincElectrocrystallization, EveryRootSatisfiesTheBalances) {
    const ZnCrystParams p = ShippedCryst();
    int three = 0;
    for (int j = 0; j <= 40; ++j) {
        const double E = 0.03 + j * 0.0005;
        const ZnCrystRoots r = ZnCrystSteadyStates(p, E);
        ASSERT_TRUE(r.count == 1 || r.count == 3) << E;
        if (r.count == 3) ++three;
        for (int i = 0; i < r.count; ++i) {
            const double th = r.states[static_cast<size_t>(i)].theta;
            EXPECT_NEAR(((th + r.c2) * th + r.c1) * th + r.c0, 0.0, 1e-12) << E;
            ExpectBalances(r.k, r.states[static_cast<size_t>(i)], "E = " + std::to_string(E));
        }
        for (int i = 1; i < r.count; ++i)
            EXPECT_LT(r.states[static_cast<size_t>(i - 1)].theta, r.states[static_cast<size_t>(i)].theta);
    }
    // The shipped case: one steady state at both ends, three in the middle
    // (35 to 45 mV).
    EXPECT_EQ(ZnCrystSteadyStates(p, 0.03).count, 1);
    EXPECT_EQ(ZnCrystSteadyStates(p, 0.04).count, 3);
    EXPECT_EQ(ZnCrystSteadyStates(p, 0.05).count, 1);
    EXPECT_GE(three, 20);
}

// "Lowest" (the default) takes the middle root, "Medium" the largest,
// "Highest" the smallest; one root is taken whatever is checked.
TEST(ZincElectrocrystallization, CurrentDensityLabelsMapToRoots) {
    EXPECT_EQ(ChosenRoot(3, ZnCrystRootChoice::Highest), 0);
    EXPECT_EQ(ChosenRoot(3, ZnCrystRootChoice::Lowest), 1);
    EXPECT_EQ(ChosenRoot(3, ZnCrystRootChoice::Medium), 2);
    for (auto c : {ZnCrystRootChoice::Highest, ZnCrystRootChoice::Medium, ZnCrystRootChoice::Lowest})
        EXPECT_EQ(ChosenRoot(1, c), 0);
    const ZnCrystParams p = ShippedCryst();
    const ZnCrystRoots r = ZnCrystSteadyStates(p, 0.04);
    ASSERT_EQ(r.count, 3);
    const std::pair<ZnCrystRootChoice, int> cases[] = {
        {ZnCrystRootChoice::Lowest, 1}, {ZnCrystRootChoice::Medium, 2}, {ZnCrystRootChoice::Highest, 0}};
    for (const auto& [choice, index] : cases) {
        const ZnCrystKinetics k = ZnCrystLinearised(p, 0.04, choice);
        EXPECT_EQ(k.state.theta, r.states[static_cast<size_t>(index)].theta);
        EXPECT_EQ(k.state.current, r.states[static_cast<size_t>(index)].current);
    }
}

// On every steady state, the unstable middle one included, 1/Rt + Y_F(0)
// is the slope dI/dE along its own branch.
TEST(ZincElectrocrystallization, ZeroFrequencyAdmittanceIsTheSlopeOnEveryBranch) {
    const ZnCrystParams p = ShippedCryst();
    std::mt19937 gen(110);
    std::uniform_real_distribution<double> pot(0.0302, 0.0498);
    int checked = 0;
    for (int t = 0; t < 30; ++t) {
        const double E = pot(gen);
        const ZnCrystRoots roots = ZnCrystSteadyStates(p, E);
        for (int i = 0; i < roots.count; ++i) {
            const ZnCrystKinetics k = ZnCrystLinearised(p, E, zntest::ChoiceOfRoot(roots.count, i));
            ASSERT_EQ(k.status, KineticStatus::Ok) << E << " root " << i;
            // The branch through this root: at a nearby potential, the root
            // nearest to it.
            const double theta = roots.states[static_cast<size_t>(i)].theta;
            auto branch = [&](double x) { return zntest::BranchCurrent(p, theta, x); };
            const double slope = Slope(branch, E, 1e-6);
            EXPECT_NEAR(ZeroFrequencyAdmittance(3, k.invRt, k.a), slope, 1e-5 * std::fabs(slope))
                << E << " root " << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

TEST(ZincElectrocrystallization, RatioGivesA0m7WhateverTheFileOrEditHeld) {
    ZnCrystParams p = ShippedCryst();
    EXPECT_DOUBLE_EQ(DerivedA0m7(p), 1.3e-7 / 0.5);
    const ZnCrystRoots a = ZnCrystSteadyStates(p, 0.04);
    p.k0[9] = 123.0;  // a value typed into the a0-7 edit
    const ZnCrystRoots b = ZnCrystSteadyStates(p, 0.04);
    EXPECT_EQ(a.k[9], b.k[9]);
    EXPECT_EQ(a.states[0].theta, b.states[0].theta);
}

TEST(ZincElectrocrystallization, CurveAppendsTheExtraRootsAndStopsAtThePointLimit) {
    const ZnCrystParams p = ShippedCryst();
    EXPECT_DOUBLE_EQ(ZnCrystCurvePotential(1), 0.03);
    EXPECT_DOUBLE_EQ(ZnCrystCurvePotential(80), 0.03 + 79 * 0.020000000000000004 / 80);
    const ZnCrystCurve c = ZnCrystPolarizationCurve(p);
    int three = 0;
    for (int j = 1; j <= 80; ++j) {
        const ZnCrystRoots r = ZnCrystSteadyStates(p, ZnCrystCurvePotential(j));
        EXPECT_EQ(c.states[static_cast<size_t>(j - 1)].theta, r.states[0].theta) << j;
        if (r.count == 3) {
            ++three;
            // The extra two appear after the 80 curve points, in curve order.
            const size_t at = static_cast<size_t>(80 + 2 * (three - 1));
            ASSERT_LT(at + 1, c.potential.size());
            EXPECT_EQ(c.potential[at], ZnCrystCurvePotential(j));
            EXPECT_EQ(c.states[at].theta, r.states[1].theta);
            EXPECT_EQ(c.states[at + 1].theta, r.states[2].theta);
        }
    }
    EXPECT_GT(three, 30);
    EXPECT_EQ(c.count(), 80 + 2 * three);  // 0.03 V has one root: its first call appends nothing
    // Three roots all the way (the earlier file's values): 80 + 2 x 81 would
    // pass the 200 slots; the curve stops there.
    ZnCrystParams q = p;
    const double k0[10] = {0, 2e-7, 5e-8, 1e-7, 1e-7, 3e-7, 2e-8, 1e-8, 4e-8, 2e-8};
    const double b[10] = {0, 20, 15, 18, 10, 25, 12, 10, 15, 10};
    for (size_t i = 1; i <= 9; ++i) {
        q.k0[i] = k0[i];
        q.b[i] = b[i];
    }
    q.ratio = 2;
    for (int j = 1; j <= 80; ++j) ASSERT_EQ(ZnCrystSteadyStates(q, ZnCrystCurvePotential(j)).count, 3) << j;
    const ZnCrystCurve full = ZnCrystPolarizationCurve(q);
    EXPECT_EQ(full.count(), ZnCrystCurveSlots);
    for (double v : full.potential) EXPECT_TRUE(v >= 0.03 && v <= 0.05);
}

TEST(ZincElectrocrystallization, SimulBReplacesTheSiteConcentrations) {
    const RateConstantData d = Shipped(RateConstantKind::ZnDeposition);
    const ZnCrystParams a = ZnCrystFromFile(d, false), b = ZnCrystFromFile(d, true);
    EXPECT_EQ(a.beta[1], 1.36e-7);
    EXPECT_EQ(a.beta[2], 9.067e-11);
    EXPECT_EQ(a.beta[3], 8e-9);
    EXPECT_EQ(b.beta[1], 2.72e-7);
    EXPECT_EQ(b.beta[2], 1.904e-8);
    EXPECT_EQ(b.beta[3], 2.72e-10);
    EXPECT_EQ(a.ratio, 0.5);
    EXPECT_EQ(a.cdl, 3e-5);
    const double clamp[][2] = {{0.08, 0.05}, {0.01, 0.03}, {0.04, 0.04}};
    for (const auto& c : clamp) EXPECT_EQ(ClampZnCrystPotential(c[0]), c[1]);
}

// Zero rate constants (a missing file) give no steady state and a status,
// never NaN handed on.
TEST(ZincElectrocrystallization, NoParametersGiveAStatus) {
    ZnCrystParams p;
    const ZnCrystKinetics k = ZnCrystLinearised(p, 0.04, ZnCrystRootChoice::Lowest);
    EXPECT_NE(k.status, KineticStatus::Ok);
    EXPECT_EQ(k.roots.count, 0);
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(std::isnan(k.e[i]));
}
