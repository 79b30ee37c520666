// The simple passivation mechanism against values worked by hand from its
// equations (defaults, E = 0.1 V), its two limits, and the circuit that the
// "Elements" road sends against the kinetic spectrum.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Evaluator.h"
#include "core/ProgramState.h"
#include "kinetics/models/KineticSpectrum.h"
#include "kinetics/models/Passivation.h"

namespace pellucor::kinmodels {
namespace {

void ExpectRel(double actual, double expected, double rel, const char* what) {
    EXPECT_NEAR(actual, expected, std::abs(expected) * rel) << what;
}

KineticAdmittance AdmittanceOf(const PassivationPoint& p, double cdl) {
    KineticAdmittance k;
    k.n = 1;
    k.a[1] = p.A1;
    k.a[5] = p.D1;
    k.invRt = p.invRt;
    k.cdl = cdl;
    return k;
}

TEST(Passivation, HandValuesAtTheDefaults) {
    // k1 = 1e-4 e^2.5, k-1 = 1e-10 e^-1.8, k2 = 1e-8 e^1.8 at 0.1 V;
    // theta = k1[A-]/(k1[A-] + k-1); I = 2 F k2 (1 - theta) since the
    // adsorption is balanced; the rest from the linearisation.
    const PassivationPoint p = PassivationSteadyState(PassivationParams{}, 0.1);
    ASSERT_EQ(p.status, KineticStatus::Ok);
    ExpectRel(p.theta, 0.986613082, 1e-8, "theta");
    ExpectRel(p.current, 1.56303238e-4, 1e-8, "I");
    ExpectRel(p.Rpass, 149.281855, 1e-8, "Rpass");
    ExpectRel(p.Cpass, 0.0542504872, 1e-8, "Cpass");
    ExpectRel(1 / p.invRt, 347.085939, 1e-8, "Rt");
    ExpectRel(p.Rp, -261.944201, 1e-8, "Rp");
    ExpectRel(p.A1, -8.27146264e-4, 1e-8, "A1");
    ExpectRel(p.D1, 0.123477928, 1e-8, "D1");
}

TEST(Passivation, SpectrumAtTheDefaults) {
    const PassivationParams params;
    const PassivationPoint p = PassivationSteadyState(params, 0.1);
    SpectrumRows rows;
    ASSERT_EQ(BuildKineticSpectrum(AdmittanceOf(p, params.cdl), -2, 6, 1.0, false, rows), "");
    ASSERT_EQ(rows.count(), 83);
    ExpectRel(rows.frequency.back(), 0.0113078212, 1e-8, "last frequency");
    // 1e6 Hz: the double layer dominates.
    ExpectRel(rows.zReal[0], 1.82449808e-5, 1e-6, "Z' at 1 MHz");
    ExpectRel(rows.zImag[0], 0.0795774839, 1e-8, "-Z'' at 1 MHz");
    // The last point, worked from Y = A1/(D1 + jw) + 1/Rt + jw Cdl.
    ExpectRel(rows.zReal.back(), -165.307575, 1e-7, "Z' at the last point");
    ExpectRel(rows.zImag.back(), 222.508946, 1e-7, "-Z'' at the last point");
}

TEST(Passivation, LimitsOfTheFaradaicImpedance) {
    const PassivationParams params;
    for (double E : {-0.3, -0.1, 0.1, 0.3}) {
        const PassivationPoint p = PassivationSteadyState(params, E);
        ASSERT_EQ(p.status, KineticStatus::Ok) << E;
        // High frequency: the relaxation has no time, Z_F -> Rt.
        const KineticAdmittance kin = AdmittanceOf(p, 0.0);
        const Complex yHigh = FaradaicAdmittance(1, 1e9 * p.D1, kin.a);
        ExpectRel(1 / (yHigh.re + p.invRt), 1 / p.invRt, 1e-8, "Rt at high frequency");
        // Zero frequency: the admittance is the slope of the steady-state current.
        const double h = 1e-5;
        const double slope =
            (PassivationSteadyState(params, E + h).current - PassivationSteadyState(params, E - h).current) / (2 * h);
        const Complex y0 = FaradaicAdmittance(1, 0.0, kin.a);
        ExpectRel(y0.re + p.invRt, slope, 1e-6, "dI/dE at zero frequency");
    }
}

TEST(Passivation, ElementsGiveTheKineticSpectrum) {
    ResetProgramState();
    const PassivationParams params;
    const PassivationPoint p = PassivationSteadyState(params, 0.1);
    SpectrumRows rows;
    ASSERT_EQ(BuildKineticSpectrum(AdmittanceOf(p, params.cdl), -2, 6, 1.0, false, rows), "");
    ParamArray<double> values{};
    values[1] = params.cdl;
    values[2] = p.Rp;
    values[3] = p.Cpass;
    values[4] = p.Rpass;
    for (int i = 0; i < rows.count(); ++i) {
        const Complex z = CircuitImpedance("(CR(CR))", values, rows.omega[i]);
        ExpectRel(z.re, rows.zReal[i], 1e-9, "Z'");
        ExpectRel(-z.im, rows.zImag[i], 1e-9, "-Z''");
    }
}

TEST(Passivation, CurvePotentials) {
    EXPECT_DOUBLE_EQ(PassivationCurvePotential(1), -0.375);
    EXPECT_DOUBLE_EQ(PassivationCurvePotential(PassivationCurvePoints), 0.35);
}

TEST(Passivation, ZeroSiteDensityIsNotFinite) {
    PassivationParams params;
    params.beta = 0;
    EXPECT_EQ(PassivationSteadyState(params, 0.1).status, KineticStatus::NotFinite);
}

}  // namespace
}  // namespace pellucor::kinmodels
