// The zinc-dissolution and the two iron mechanisms: their coverage balances
// at random potentials of their ranges, the zero-frequency admittance
// against the slope of the steady-state current, the shipped rate-constant
// files with the conditions, cases and pH values laid over them, the
// potential search of the zinc window, and the current floors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>


#include "core/TextHelpers.h"
#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/models/FeChloride.h"
#include "kinetics/models/IronAcid.h"
#include "kinetics/models/KineticSpectrum.h"
#include "kinetics/models/ZnDissolution.h"
#include "kinetics/ReadWithReason.h"

namespace pellucor::kinmodels {
namespace {

using kinfit::RateConstantData;
using kinfit::RateConstantKind;

RateConstantData Shipped(RateConstantKind kind, const char* name) {
    RateConstantData d;
    std::string error;
    EXPECT_TRUE(ReadWithReason(kinfit::ReadRateConstantFile(std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + name, kind, d), error))
        << error;
    return d;
}

double Y0(const TransferCoefficients& a, double invRt) { return invRt + a[1] / a[5]; }

// ---- zinc dissolution ----

TEST(ZnDissolution, ConditionsComeFromTheirFile) {
    const RateConstantData d = Shipped(RateConstantKind::ZnDissolution, "zn_diss.dat");
    const double k1[4] = {3e-9, 3.6e-9, 4.2e-9, 3.3e-9};
    for (int c = 0; c < ZnConditionCount; ++c) {
        const ZnParams p = ZnConditionParams(d, c);
        EXPECT_DOUBLE_EQ(p.a[0], k1[c]) << c;
        EXPECT_DOUBLE_EQ(p.b[0], 60) << c;
        EXPECT_DOUBLE_EQ(p.b[1], -20) << c;  // k-1 cathodic
        EXPECT_DOUBLE_EQ(p.a[4], 1.2e-9) << c;  // k4 the same in every condition
        EXPECT_DOUBLE_EQ(p.beta, 2e-9);
        EXPECT_DOUBLE_EQ(p.cdl, 4e-5);
    }
}

TEST(ZnDissolution, BalancesPartialsAndZeroFrequencyAtRandomPotentials) {
    const RateConstantData d = Shipped(RateConstantKind::ZnDissolution, "zn_diss.dat");
    std::mt19937 rng(44);
    std::uniform_real_distribution<double> pick(-1.5, -1.46);
    for (int c = 0; c < ZnConditionCount; ++c) {
        const ZnParams p = ZnConditionParams(d, c);
        for (int trial = 0; trial < 10; ++trial) {
            const double E = pick(rng);
            for (CircuitType type : {CircuitType::LRBased, CircuitType::CRBased}) {
                const ZnPoint z = ZnKinetics(p, E, type);
                ASSERT_TRUE(CoefficientsUsable(z.status)) << KineticStatusName(z.status);
                const auto& k = z.k;
                const double t1 = z.thetaZnI, t2 = z.thetaZnII, t3 = z.thetaZnOH, t0 = 1 - t1 - t2 - t3;
                // Zn(I) from free sites (1, back -1) and on to Zn(II) (3);
                // Zn(II) from Zn(I), lost by 4; ZnOH from free sites (5), lost by 6.
                const double scale = k[0] + k[1] + k[3] + k[4] + k[5] + k[6];
                EXPECT_LE(std::abs(k[0] * t0 - (k[1] + k[3]) * t1), 1e-14 * scale);
                EXPECT_LE(std::abs(k[3] * t1 - k[4] * t2), 1e-14 * scale);
                EXPECT_LE(std::abs(k[5] * t0 - k[6] * t3), 1e-14 * scale);
                EXPECT_NEAR(z.percent[0] + z.percent[1] + z.percent[2], 100.0, 1e-10);
                EXPECT_NEAR(z.i1 + z.i2 + z.i3 - 4 * ZnFaraday * k[7], z.current, 1e-15);
                const double h = 1e-6;
                const double slope = (ZnSteadyState(p, E + h).current - ZnSteadyState(p, E - h).current) / (2 * h);
                EXPECT_NEAR(Y0(z.a, z.invRt), slope, 1e-6 * std::abs(slope)) << c << " " << E;
            }
        }
    }
}

TEST(ZnDissolution, PotentialFromCurrentDensity) {
    const std::vector<double> E = {-1.5, -1.499, -1.498, -1.497};
    const std::vector<double> I = {1e-4, 2e-4, 2e-4, 4e-4};
    struct Case {
        const char* name;
        double target, expected;
    } cases[] = {
        {"below the curve", 5e-5, -1.5},
        {"at the first point", 1e-4, -1.5},
        {"between points 1 and 2", 1.5e-4, -1.4995},
        {"at a tabulated point", 2e-4, -1.499},
        {"past the flat segment", 3e-4, -1.4975},
        {"above the curve", 1e-3, -1.497},
    };
    for (const auto& c : cases) EXPECT_NEAR(ZnPotentialFromCurrent(E, I, c.target), c.expected, 1e-12) << c.name;
    // A flat segment reached exactly: the lower point, no division by zero.
    const std::vector<double> flat = {1e-4, 1e-4, 1e-4, 1e-4};
    EXPECT_DOUBLE_EQ(ZnPotentialFromCurrent(E, flat, 1e-4), -1.5);
    EXPECT_DOUBLE_EQ(ZnPotentialFromCurrent(E, flat, 2e-4), -1.497);
    EXPECT_TRUE(std::isfinite(ZnPotentialFromCurrent(E, flat, 1e-4)));
    // On the shipped curve of C1, 0.55 mA/cm2 lies inside.
    const ZnParams p = ZnConditionParams(Shipped(RateConstantKind::ZnDissolution, "zn_diss.dat"), 0);
    std::vector<double> ce, ci;
    for (int i = 1; i <= ZnCurvePoints; ++i) {
        ce.push_back(ZnCurvePotential(i));
        ci.push_back(ZnSteadyState(p, ce.back()).current);
    }
    const double e = ZnPotentialFromCurrent(ce, ci, 0.55e-3);
    EXPECT_GT(e, ce.front());
    EXPECT_LT(e, ce.back());
    EXPECT_NEAR(ZnSteadyState(p, e).current, 0.55e-3, 0.01e-3);
}

// ---- iron with chlorides ----

TEST(FeChloride, CasesLayTheirConstantsOverTheFile) {
    const RateConstantData d = Shipped(RateConstantKind::FeDissolution, "fedisolv.dat");
    struct Case {
        int c;
        double k01, k03, k05;
        int n;
    } cases[] = {{1, 0.1, 1e-12, 0.005, 1}, {2, 0.1, 1e-12, 0.005, 3}, {3, 0.1, 1e-11, 0.05, 3},
                 {4, 0.1, 1e-7, 0.1, 3}, {5, 10, 1e-8, 10, 3}};
    for (const auto& c : cases) {
        const FeChlorideParams p = FeChlorideParamsOf(d, c.c);
        EXPECT_DOUBLE_EQ(p.k0[1], c.k01) << c.c;
        EXPECT_DOUBLE_EQ(p.k0[3], c.k03) << c.c;
        EXPECT_DOUBLE_EQ(p.k0[5], c.k05) << c.c;
        EXPECT_DOUBLE_EQ(p.b[2], 23) << c.c;  // from the file in every case
        EXPECT_EQ(FeChlorideSteadyState(p, c.c, -0.4).n, c.n) << c.c;
    }
    EXPECT_STREQ(FeChlorideCaseOf(3)->modelTitle, "Fe in Na2SO4 + K3Fe(Cn)6 + 1 M Chloride ");
    EXPECT_EQ(FeChlorideCaseOf(6), nullptr);
}

TEST(FeChloride, BalancesAndZeroFrequencyIsTheCurrentSlope) {
    const RateConstantData d = Shipped(RateConstantKind::FeDissolution, "fedisolv.dat");
    std::mt19937 rng(45);
    std::uniform_real_distribution<double> pick(-0.6, -0.21);
    for (int c = 1; c <= FeChlorideCaseCount; ++c) {
        const FeChlorideParams p = FeChlorideParamsOf(d, c);
        for (int trial = 0; trial < 10; ++trial) {
            const double E = pick(rng);
            const FeChloridePoint r = FeChlorideKinetics(p, c, E, CircuitType::LRBased);
            ASSERT_TRUE(CoefficientsUsable(r.status)) << c << " " << KineticStatusName(r.status);
            const auto& k = r.k;
            const double t1 = r.theta[1], t2 = r.theta[2], t3 = r.theta[3], t0 = 1 - t1 - t2 - t3;
            const double scale = k[1] + k[2] + k[3] + k[4] + k[5] + k[6];
            EXPECT_LE(std::abs(k[1] * t0 - k[2] * t1), 1e-14 * scale);
            if (c > 1) {
                EXPECT_LE(std::abs(k[3] * t0 - k[4] * t2), 1e-14 * scale);
                EXPECT_LE(std::abs(k[5] * t0 + k[4] * t2 - k[6] * t3), 1e-14 * scale);
            }
            const double h = 1e-6;
            const double slope =
                (FeChlorideSteadyState(p, c, E + h).current - FeChlorideSteadyState(p, c, E - h).current) / (2 * h);
            // The constant 0.001 of the current has no slope: it is not in 1/Rt.
            EXPECT_NEAR(Y0(r.a, r.invRt), slope, 1e-6 * std::abs(slope) + 1e-12) << c << " " << E;
        }
    }
}

TEST(FeChloride, HandValuesOfCaseOneAndTheFloor) {
    FeChlorideParams p;
    p.k0 = {0, 1e-8, 2e-8, 0, 0, 0, 0};
    p.b = {0, 10, 5, 0, 0, 0, 0};
    p.s = {0, 1, 1, 1, 1, 1, 1};
    p.beta = 1e-9;
    p.cdl = 1e-5;
    // At E = 0: theta = 1/3, I = F (1e-8 * 2/3 + 2e-8/3) - 0.001.
    const FeChloridePoint r = FeChlorideKinetics(p, 1, 0.0, CircuitType::LRBased);
    EXPECT_EQ(r.n, 1);
    EXPECT_NEAR(r.theta[1], 1.0 / 3, 1e-15);
    EXPECT_NEAR(r.current, 96489.0 * (4e-8 / 3) - 0.001, 1e-15);
    // 1/Rt = F (10e-8 * 2/3 + 5 * 2e-8 / 3), without the constant 0.001 of
    // the current (taken off, it made 1/Rt negative here);
    // w = F (k2 - k1); u = (10e-8 2/3 - 10e-8/3)/beta.
    EXPECT_NEAR(r.invRt, 96489.0 * (1e-7 * 2 / 3 + 1e-7 / 3), 1e-15);
    EXPECT_NEAR(r.w[1], 96489.0 * 1e-8, 1e-12);
    EXPECT_NEAR(r.a[1], 96489.0 * 1e-8 * (1e-7 / 3) / 1e-9, 1e-9);
    EXPECT_NEAR(r.a[5], 3e-8 / 1e-9, 1e-12);
    // A current that would vanish is held at +1e-20.
    FeChlorideParams zero = p;
    zero.k0[1] = zero.k0[2] = 0.001 / 96489.0;
    const FeChloridePoint f = FeChlorideSteadyState(zero, 1, 0.0);
    EXPECT_EQ(f.current, 1e-20);
}

// ---- iron in acidic sulfate ----

TEST(IronAcid, PHTableOverridesFiveRateConstants) {
    const RateConstantData d = Shipped(RateConstantKind::FeInAcid, "FeinAcid.dat");
    const IronParams p0 = IronParamsOf(d, 0), p5 = IronParamsOf(d, 5);
    EXPECT_DOUBLE_EQ(p0.k0[1], 4.8e6);
    EXPECT_DOUBLE_EQ(p0.k0[3], 1e-14);
    EXPECT_DOUBLE_EQ(p0.k0[5], 1e-4);
    EXPECT_DOUBLE_EQ(p0.k0[6], 1e4);
    EXPECT_DOUBLE_EQ(p0.k0[9], 4e-16);
    EXPECT_DOUBLE_EQ(p5.k0[9], 4e-6);
    // The others come from the file whatever the pH.
    for (int i : {2, 4, 7, 8, 10}) EXPECT_DOUBLE_EQ(p0.k0[i], p5.k0[i]) << i;
    EXPECT_DOUBLE_EQ(p0.k0[2], 1.3);
    EXPECT_DOUBLE_EQ(p0.s[4], -1);
    EXPECT_STREQ(IronCaseTitle(2), "Fe in acidic solution, pH = 2 ");
}

TEST(IronAcid, BalancesAndZeroFrequencyAtRandomPotentials) {
    const RateConstantData d = Shipped(RateConstantKind::FeInAcid, "FeinAcid.dat");
    std::mt19937 rng(46);
    std::uniform_real_distribution<double> pick(-1.2, -0.62);
    for (int pH = 0; pH <= 5; ++pH) {
        const IronParams p = IronParamsOf(d, pH);
        for (int trial = 0; trial < 8; ++trial) {
            const double E = pick(rng);
            const IronPoint r = IronKinetics(p, E, CircuitType::LRBased);
            ASSERT_TRUE(CoefficientsUsable(r.status)) << pH << " " << KineticStatusName(r.status);
            const auto& k = r.k;
            const auto& t = r.theta;
            const double t0 = 1 - t[1] - t[2] - t[3] - t[4];
            double scale = 0;
            for (int i = 1; i <= 10; ++i) scale += k[i];
            EXPECT_LE(std::abs(k[1] * t0 - (k[2] + k[3] + k[6]) * t[1] + k[4] * t[2] + k[7] * t[3]), 1e-13 * scale);
            EXPECT_LE(std::abs(k[3] * t[1] - k[4] * t[2]), 1e-13 * scale);
            EXPECT_LE(std::abs(k[6] * t[1] - (k[7] + k[9]) * t[3] + k[10] * t[4]), 1e-13 * scale);
            EXPECT_LE(std::abs(k[9] * t[3] - k[10] * t[4]), 1e-13 * scale);
            if (r.current <= 1e-10) continue;  // held at the floor: no slope
            const double h = 1e-6;
            const double slope = (IronSteadyState(p, E + h).current - IronSteadyState(p, E - h).current) / (2 * h);
            EXPECT_NEAR(Y0(r.a, r.invRt), slope, 1e-5 * std::abs(slope)) << pH << " " << E;
        }
    }
}

// The shipped data put the four relaxations well apart at the ends and the
// middle of the range for every pH, so the window's element values are
// right: the (LR) branches give back Y_F of the coefficients at every
// frequency. The earlier data (equal reverse steps k-03, k-05, k-07) put
// pairs of relaxations within 1e-6 of each other: their element values came
// out up to 43 % off without a word; now they are refused.
TEST(IronAcid, ElementValuesRightForTheShippedDataAndRefusedForCloseRelaxations) {
    const RateConstantData d = Shipped(RateConstantKind::FeInAcid, "FeinAcid.dat");
    for (int pH = 0; pH <= 5; ++pH) {
        const IronParams p = IronParamsOf(d, pH);
        for (double E : {-1.2, -0.9, -0.6}) {
            const IronPoint r = IronKinetics(p, E, CircuitType::LRBased);
            ASSERT_EQ(r.status, KineticStatus::Ok) << "pH " << pH << " at " << E;
            for (double w : {1e-3, 1e-1, 1e1, 1e3, 1e5, 1e7}) {
                std::complex<double> branches = 0;
                for (int k = 1; k <= 4; ++k) branches += 1.0 / std::complex<double>(r.e[2 * k], w * r.e[2 * k - 1]);
                const Complex yf = FaradaicAdmittance(4, w, r.a);
                EXPECT_NEAR(std::abs(branches - std::complex<double>(yf.re, yf.im)), 0.0,
                            1e-9 * std::hypot(yf.re, yf.im))
                    << "pH " << pH << " at " << E << " omega " << w;
            }
        }
    }
    // Pairs 3.7e-5 (pH 1, -1.2 V), 7.8e-5 (pH 4, -0.9 V) and 4.2e-3 (pH 3,
    // -0.9 V) apart with the earlier data: drawn before, refused now.
    const double k0[11] = {0, 0, 0.7, 0, 1e-13, 0, 0, 1.2e-13, 0.07, 0, 1e-13};
    const double b[11] = {0, 40, 20, 0, 10, 7.5, 34.5, 10, 20, 0, 10};
    for (const auto& [pH, E] : {std::pair{1, -1.2}, std::pair{4, -0.9}, std::pair{3, -0.9}}) {
        IronParams old = IronParamsOf(d, pH);
        for (int i = 1; i <= 10; ++i) {
            if (k0[i] != 0) old.k0[i] = k0[i];
            old.b[i] = b[i];
        }
        const IronPoint r = IronKinetics(old, E, CircuitType::LRBased);
        EXPECT_EQ(r.status, KineticStatus::RepeatedPoles) << "pH " << pH << " at " << E;
        for (int i = 1; i <= 8; ++i) EXPECT_EQ(r.e[i], 0.0) << "pH " << pH << " at " << E;
    }
}

TEST(IronAcid, SeriesResistanceAndCurrentFloor) {
    const IronParams p = IronParamsOf(Shipped(RateConstantKind::FeInAcid, "FeinAcid.dat"), 3);
    const IronPoint r = IronKinetics(p, -0.9, CircuitType::LRBased);
    KineticAdmittance kin;
    kin.n = 4;
    kin.a = r.a;
    kin.invRt = r.invRt;
    kin.cdl = p.cdl;
    SpectrumRows bare, perArea, ohms;
    ASSERT_EQ(BuildKineticSpectrum(kin, -2, 6, IronArea, true, bare), "");
    kin.rs = IronSeriesResistance * IronArea;
    ASSERT_EQ(BuildKineticSpectrum(kin, -2, 6, IronArea, true, perArea), "");
    ASSERT_EQ(BuildKineticSpectrum(kin, -2, 6, IronArea, false, ohms), "");
    for (int i = 0; i < bare.count(); i += 10) {
        EXPECT_NEAR(perArea.zReal[i] - bare.zReal[i], 0.00144, 1e-12);
        EXPECT_NEAR(ohms.zReal[i], bare.zReal[i] / IronArea + 10.0, 1e-9 * std::abs(ohms.zReal[i]));
    }
    // No current at all: held at 1e-10.
    IronParams none = p;
    none.k0[2] = none.k0[5] = none.k0[8] = 0;
    EXPECT_EQ(IronSteadyState(none, -0.9).current, 1e-10);
}

}  // namespace
}  // namespace pellucor::kinmodels

#ifdef __SIZEOF_FLOAT128__
namespace pellucor::kinmodels {
namespace {

// ---- iron in acid: every shown element value against 113-bit arithmetic ----

using Q = __float128;
Q Abs(Q x) { return x < 0 ? -x : x; }

Q Det3(const Q m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}
// The 3 x 3 minor of a 4 x 4 matrix without row r and column c.
Q Minor(const Q m[4][4], int r, int c) {
    Q s[3][3];
    for (int i = 0, si = 0; i < 4; ++i) {
        if (i == r) continue;
        for (int j = 0, sj = 0; j < 4; ++j)
            if (j != c) s[si][sj++] = m[i][j];
        ++si;
    }
    return Det3(s);
}
Q Det4(const Q m[4][4]) {
    Q d = 0;
    for (int c = 0; c < 4; ++c) d += (c % 2 ? -1 : 1) * m[0][c] * Minor(m, 0, c);
    return d;
}

// e^x in 113-bit arithmetic without the library's exp (the model's own
// goes through it): x halved 24 times, the Taylor series there, squared
// back; some 1e-27 relative for the arguments of the rate constants.
Q ExpQ(Q x) {
    constexpr int halvings = 24;
    for (int i = 0; i < halvings; ++i) x /= 2;
    Q term = 1, sum = 1;
    for (int n = 1; n <= 14; ++n) {
        term *= x / n;
        sum += term;
    }
    for (int i = 0; i < halvings; ++i) sum *= sum;
    return sum;
}

// The window's element values, written out again from its mechanism
// (kinetics/models/IronAcid.h) in 113-bit arithmetic: the rate constants
// (by ExpQ), then J, v, q; the poles are the roots of
// det(sI - J) in this arithmetic (Newton from `starts`, each root
// bracketed by a sign change), the residues q^T adj(pI - J) v / prod(p - p_j),
// the elements of each branch by their pole. False when the roots found are
// not four distinct ones.
bool ReferenceElements(const IronParams& p, double E, CircuitType type, const double starts[4], Q invRtOut[1],
                       Q elements[9]) {
    Q k[11];
    for (int i = 1; i <= 10; ++i) k[i] = p.k0[i] * ExpQ(Q(p.s[i]) * p.b[i] * E);
    const Q D = k[10] * (k[1] * (k[4] * (k[6] + k[7]) + k[3] * k[7]) + k[2] * k[4] * k[7]) + k[1] * k[4] * k[6] * k[9];
    const Q t1 = k[1] * k[4] * k[7] * k[10] / D, t2 = k[1] * k[3] * k[7] * k[10] / D;
    const Q t3 = k[1] * k[4] * k[6] * k[10] / D, t4 = k[1] * k[4] * k[6] * k[9] / D;
    const Q F = 96489, G = p.beta;
    Q b[11];
    for (int i = 1; i <= 10; ++i) b[i] = p.b[i];
    invRtOut[0] = F * ((b[1] + b[2]) * k[2] * t1 + 2 * b[5] * k[5] * t2 + ((b[6] + b[7]) * k[7] + 2 * b[8] * k[8]) * t3);
    const Q M[4][4] = {{k[1] + k[2] + k[3] + k[6], k[1] - k[4], k[1] - k[7], k[1]},
                       {-k[3], k[4], 0, 0},
                       {-k[6], 0, k[7] + k[9], -k[10]},
                       {0, 0, -k[9], k[10]}};
    Q J[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) J[i][j] = -M[i][j] / G;
    const Q v[4] = {((b[1] - b[2]) * k[2] * t1 - (b[3] + b[4]) * k[4] * t2 - (b[6] + b[7]) * k[7] * t3) / G,
                    (b[3] + b[4]) * k[4] * t2 / G,
                    (((b[6] + b[7]) * k[7] + (b[6] - b[9]) * k[9]) * t3 - (b[6] + b[10]) * k[10] * t4) / G,
                    (b[9] + b[10]) * k[10] * t4 / G};
    const Q q[4] = {F * (k[2] + k[6] - k[1]), F * (2 * k[5] - k[1]), F * (2 * k[8] - k[1] - k[7]), -F * k[1]};
    auto charPoly = [&](Q s) {
        Q m[4][4];
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) m[i][j] = (i == j ? s : Q(0)) - J[i][j];
        return Det4(m);
    };
    Q poles[4];
    for (int r = 0; r < 4; ++r) {
        Q x = starts[r];
        for (int step = 0; step < 60; ++step) {
            const Q h = Abs(x) * Q(1e-15), f = charPoly(x);
            const Q slope = (charPoly(x + h) - charPoly(x - h)) / (2 * h);
            if (slope == 0) break;
            const Q dx = f / slope;
            x -= dx;
            if (Abs(dx) <= Abs(x) * Q(1e-30)) break;
        }
        poles[r] = x;
        const Q lo = charPoly(x * (1 - Q(1e-12))), hi = charPoly(x * (1 + Q(1e-12)));
        if ((lo < 0) == (hi < 0)) return false;
    }
    for (int r = 0; r < 4; ++r)
        for (int s = r + 1; s < 4; ++s)
            if (Abs(poles[r] - poles[s]) < Q(1e-9) * Abs(poles[r])) return false;
    for (int r = 0; r < 4; ++r) {
        Q m[4][4];
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) m[i][j] = (i == j ? poles[r] : Q(0)) - J[i][j];
        // q^T adj(m) v, adj(m)[j][i] = (-1)^(i+j) minor(i, j).
        Q N = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) N += q[j] * ((i + j) % 2 ? -1 : 1) * Minor(m, i, j) * v[i];
        Q prod = 1;
        for (int s = 0; s < 4; ++s)
            if (s != r) prod *= poles[r] - poles[s];
        const Q res = N / prod, pole = poles[r];
        if (type == CircuitType::CRBased) {
            elements[2 * r + 1] = -res / (pole * pole);
            elements[2 * r + 2] = pole / res;
        } else {
            elements[2 * r + 1] = 1 / res;
            elements[2 * r + 2] = -pole / res;
        }
    }
    return true;
}

// At 726 points (pH 0 to 5, -1.2 to -0.6 V in steps of 5 mV) and both
// circuit types, every element value the window would show has the four
// digits of the true value, and a value is marked "n.d." only where its
// digits can truly change. Relaxations that carry a millionth of the
// admittance or less have residues that the coefficients give only as
// differences of terms up to 1e13 times larger (poles 4.2 % apart at pH 0,
// -0.81 V, where the pole-separation limits see nothing wrong): worked from
// the coefficients, in double or even in extended precision, their values
// kept five or six digits, and 34 of the 13,050 values were marked, 32 of
// them with their digits right. Worked from the eigenvectors of the
// long-double linearisation they keep some fifteen, and the error
// estimate, honest wherever the reference resolves the error, stays far
// below what could change a fourth digit.
TEST(IronAcid, ShownElementValuesHaveTheTrueDigitsAndFewRightOnesAreMarked) {
    const RateConstantData d = Shipped(RateConstantKind::FeInAcid, "FeinAcid.dat");
    int shown = 0, notDetermined = 0, markedRight = 0, refusedPoints = 0;
    // Where the true error is more than two units of double (beyond the
    // rounding of the value itself, so that the reference resolves it).
    constexpr double resolvable = 2 * std::numeric_limits<double>::epsilon();
    std::vector<double> overEstimate;  // estimate / true error
    double largestEstimate = 0;
    for (CircuitType type : {CircuitType::LRBased, CircuitType::CRBased}) {
        const bool cr = type == CircuitType::CRBased;
        for (int pH = 0; pH <= 5; ++pH) {
            const IronParams p = IronParamsOf(d, pH);
            for (int j = 0; j <= 120; ++j) {
                const double E = -1.2 + 0.005 * j;
                const std::string where = std::string(cr ? "(CR)" : "(LR)") + " pH " + std::to_string(pH) + " at " +
                                          std::to_string(E);
                const IronPoint r = IronKinetics(p, E, type);
                if (r.status != KineticStatus::Ok) {
                    ++refusedPoints;  // no branches drawn at all
                    continue;
                }
                double starts[4];
                for (int k = 0; k < 4; ++k)
                    starts[k] = cr ? -1 / (r.e[2 * k + 1] * r.e[2 * k + 2]) : -r.e[2 * k + 2] / r.e[2 * k + 1];
                Q invRt[1], ref[9];
                ASSERT_TRUE(ReferenceElements(p, E, type, starts, invRt, ref)) << where;
                // The estimate the window takes (ReactionModelForm's ShowElements).
                const BranchElements err = BranchElementErrors(type, r.extended, r.e);
                // Element 2, then the branches.
                Q g = invRt[0];
                if (cr)
                    for (int k = 1; k <= 4; ++k) g -= 1 / ref[2 * k];
                std::vector<std::tuple<double, double, Q, std::string>> values = {
                    {ChargeTransferElement(r.invRt, r.e, 4, cr), ChargeTransferElementError(r.invRt, r.e, err, 4, cr),
                     1 / g, "element 2"}};
                for (int i = 1; i <= 8; ++i) values.push_back({r.e[i], err[i], ref[i], "branch value " + std::to_string(i)});
                for (const auto& [value, error, truth, what] : values) {
                    const std::string text = FormatGeneral(value, 4), trueText = FormatGeneral(static_cast<double>(truth), 4);
                    const double trueError = static_cast<double>(Abs((static_cast<Q>(value) - truth) / truth));
                    largestEstimate = std::max(largestEstimate, error);
                    if (trueError > resolvable) {
                        overEstimate.push_back(error / trueError);
                        EXPECT_GE(error, trueError) << where << ", " << what << ": the estimate is below the true error";
                    }
                    if (!ShownDigitsHold(value, error)) {
                        ++notDetermined;
                        markedRight += text == trueText;
                        continue;
                    }
                    ++shown;
                    EXPECT_EQ(text, trueText) << where << ", " << what << ": true " << static_cast<double>(truth);
                }
            }
        }
    }
    EXPECT_EQ(refusedPoints, 2);
    // Fewer than one value in 200 is marked, right ones fewer still, and of
    // the values marked fewer than 15 % have their four digits right (or
    // none is marked).
    EXPECT_LT(notDetermined, (shown + notDetermined) / 200) << notDetermined << " of " << shown + notDetermined;
    EXPECT_LT(markedRight, (shown + notDetermined) / 300) << markedRight << " of " << notDetermined;
    EXPECT_LT(100 * markedRight, 15 * std::max(notDetermined, 1)) << markedRight << " right of " << notDetermined
                                                                   << " marked";
    // No value's estimate comes near what could change a fourth digit
    // (half a unit of it is at least 5e-5 of the value).
    EXPECT_LT(largestEstimate, 1e-9);
    ASSERT_FALSE(overEstimate.empty());
    std::sort(overEstimate.begin(), overEstimate.end());
    EXPECT_LT(overEstimate[overEstimate.size() / 2], 25.0);
}

}  // namespace
}  // namespace pellucor::kinmodels
#endif

