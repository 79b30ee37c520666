// The Ni-Cr transpassive dissolution mechanism at its first parameter set
// and 1.3 V, against values worked by hand from its equations (coverages,
// current, 1/Rt (the derivative of the current at constant coverages), the poles and residues of the 2 x 2
// linearisation and the branch elements drawn from them).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "kinetics/models/KineticSpectrum.h"
#include "kinetics/models/NiCrDissolution.h"

namespace pellucor::kinmodels {
namespace {

void ExpectRel(double actual, double expected, double rel, const char* what) {
    EXPECT_NEAR(actual, expected, std::abs(expected) * rel) << what;
}

TEST(NiCr, HandValuesOfSetOneAt1p3V) {
    const NiCrSet* set = NiCrParameterSet(1);
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->modelTitle, "Ni_10Cr, pH = 0");
    const NiCrPoint lr = NiCrKinetics(set->params, 1.3, CircuitType::LRBased);
    ASSERT_EQ(lr.status, KineticStatus::Ok);
    ExpectRel(lr.k[1], 2.95562244e-8, 1e-8, "k3");
    ExpectRel(lr.k[4], 3.22743035e-8, 1e-8, "k6");
    ExpectRel(lr.thetaNi, 0.296327668, 1e-8, "theta Ni");
    ExpectRel(lr.thetaCr, 0.199696637, 1e-8, "theta Cr");
    ExpectRel(lr.current, 0.006592283, 1e-6, "I");
    // 1/Rt = F (2 b3 k3 thetaNi + 3 b5 k5 thetaCr + b4 k4), the electrons of
    // each step as in the current (with 3 on the first term: 0.131842452).
    ExpectRel(lr.invRt, 0.123391629, 1e-8, "1/Rt");
    // Y_F = (a1 + a2 s)/(a5 + a6 s + s^2) from w^T adj(sI - J) u / det(sI - J).
    ExpectRel(lr.a[1], 0.0452672775, 1e-8, "a1");
    ExpectRel(lr.a[2], 0.0258227449, 1e-8, "a2");
    ExpectRel(lr.a[5], 1.94056617, 1e-8, "a5");
    ExpectRel(lr.a[6], 3.32341795, 1e-8, "a6");
    // Poles -0.755778 (pair 1) and -2.567640 (pair 2); L = 1/r, R = -p/r.
    ExpectRel(lr.e[1], 70.3607959, 1e-7, "L1");
    ExpectRel(lr.e[2], 53.1771567, 1e-7, "R1");
    ExpectRel(lr.e[3], 86.1305308, 1e-7, "L2");
    ExpectRel(lr.e[4], 221.152173, 1e-7, "R2");
    // (CR) based: C = -r/p^2, R = p/r: negative branches for this set.
    const NiCrPoint cr = NiCrKinetics(set->params, 1.3, CircuitType::CRBased);
    ASSERT_EQ(cr.status, KineticStatus::Ok);
    ExpectRel(cr.e[1], -0.0248817269, 1e-7, "C1");
    ExpectRel(cr.e[2], -53.1771567, 1e-7, "R1 (CR)");
    ExpectRel(cr.e[3], -0.00176106222, 1e-7, "C2");
    ExpectRel(cr.e[4], -221.152173, 1e-7, "R2 (CR)");
}

TEST(NiCr, CoverageBalancesHoldAndCoveragesStayBelowOne) {
    for (int set = 1; set <= NiCrSetCount; ++set) {
        const NiCrParams& p = NiCrParameterSet(set)->params;
        for (int i = 1; i <= NiCrCurvePoints; ++i) {
            const double E = NiCrCurvePotential(i);
            const NiCrPoint r = NiCrSteadyState(p, E);
            ASSERT_EQ(r.status, KineticStatus::Ok);
            const double x = p.xNi, free = 1 - r.thetaNi - r.thetaCr;
            const double k3 = r.k[1], k5 = r.k[3], k6 = r.k[4];
            // Ni(II): formed on free Ni sites, lost by step 3;
            // Cr(III): formed from Ni(II) and free Cr sites, lost by step 5.
            const double r1 = k6 * x * free - k3 * (1 - x) * r.thetaNi;
            const double r2 = k3 * (1 - x) * r.thetaNi + k6 * (1 - x) * free - k5 * r.thetaCr;
            const double scale = k3 + k5 + k6;
            EXPECT_LE(std::abs(r1), 1e-14 * scale) << set << " " << E;
            EXPECT_LE(std::abs(r2), 1e-14 * scale) << set << " " << E;
            EXPECT_LE(r.thetaNi + r.thetaCr, 1.0) << set << " " << E;
        }
    }
    EXPECT_DOUBLE_EQ(NiCrCurvePotential(1), 1.0);
    EXPECT_NEAR(NiCrCurvePotential(NiCrCurvePoints), 1.585, 1e-12);
    EXPECT_EQ(NiCrParameterSet(0), nullptr);
    EXPECT_EQ(NiCrParameterSet(12), nullptr);
}

TEST(NiCr, SpectrumIsTheSumOfItsBranches) {
    // Y = 1/Rt + sum 1/(R_k + jw L_k) + jw Cdl with the (LR) elements.
    const NiCrParams& p = NiCrParameterSet(1)->params;
    const NiCrPoint r = NiCrKinetics(p, 1.3, CircuitType::LRBased);
    KineticAdmittance kin;
    kin.n = 2;
    kin.a = r.a;
    kin.invRt = r.invRt;
    kin.cdl = p.cdl;
    SpectrumRows rows;
    ASSERT_EQ(BuildKineticSpectrum(kin, -2, 6, NiCrArea, false, rows), "");
    ASSERT_EQ(rows.count(), 83);
    for (int i = 0; i < rows.count(); i += 7) {
        const double w = rows.omega[i];
        std::complex<double> y(r.invRt, w * p.cdl);
        y += 1.0 / std::complex<double>(r.e[2], w * r.e[1]);
        y += 1.0 / std::complex<double>(r.e[4], w * r.e[3]);
        const std::complex<double> z = 1.0 / y / NiCrArea;
        ExpectRel(rows.zReal[i], z.real(), 1e-9, "Z'");
        ExpectRel(rows.zImag[i], -z.imag(), 1e-9, "-Z''");
    }
}

}  // namespace
}  // namespace pellucor::kinmodels
