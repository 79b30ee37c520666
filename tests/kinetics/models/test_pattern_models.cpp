#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/Complex.h"
#include "core/TextHelpers.h"
#include "kinetics/algebra/TransferFunction.h"
#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/fitting/PatternSearch.h"
#include "kinetics/models/ChromiumPassivation.h"
#include "kinetics/models/NickelDeposition.h"
#include "kinetics/FitDataText.h"
#include "kinetics/ReadWithReason.h"

using namespace pellucor;
using namespace pellucor::kinmodels;
using kinfit::KineticFitData;

namespace {

constexpr double F = 96489.0;

KineticFitData ShippedFitData(const char* name, kinfit::FitDataLayout layout) {
    KineticFitData d;
    std::string err;
    EXPECT_TRUE(ReadWithReason(kinfit::ReadKineticFitData(std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + name, layout, d), err))
        << err;
    return d;
}

}  // namespace

// ---- nickel ------------------------------------------------------------------

// k10 = 1, k30 = 1e5, b1 = 20, b3 = 10, [NiOH+] = 0.001, beta = 1e-6 at
// E = 0: k1 = 1, beta k3 = 0.1, theta = 1/1.1 = 10/11, both steps run at
// v = 0.001/11 and I = 2F v. Linearised by hand (cathodic admittance):
// 1/Rt = F (b1 v + b3 v) = 15 I; the coverage relaxes at
// [NiOH+] (k1 + beta k3)/beta = 1100 1/s; the coverage term carries
// -dI/dtheta x dtheta/dE: 1/R = I/2 (1 - 20/11)(20 - 10) = -45 I/11, and
// 1/L = 1100/R.
TEST(NickelDeposition, ClosedFormsAtAHandCheckedPotential) {
    const NickelParams p{1.0, 1e5, 20, 10, 0.001, 1e-6};
    const NickelPoint r = NickelSteadyState(p, 0.0);
    ASSERT_EQ(r.status, KineticStatus::Ok);
    const double I = 2 * F * 0.001 / 11;
    EXPECT_NEAR(r.theta, 10.0 / 11, 1e-15);
    EXPECT_NEAR(r.current, I, 1e-12 * I);
    EXPECT_NEAR(r.Rt, 1 / (15 * I), 1e-12 / (15 * I));
    const double R = -11 / (45 * I);
    EXPECT_NEAR(r.R, R, 1e-12 * std::fabs(R));
    EXPECT_NEAR(r.a5, 1100, 1e-9);
    EXPECT_NEAR(r.a1, 1100 / R, 1e-12 * std::fabs(1100 / R));
    EXPECT_NEAR(r.L, R / 1100, 1e-12 * std::fabs(R / 1100));
    EXPECT_DOUBLE_EQ(NickelCurvePotential(1), -1.125);
    EXPECT_NEAR(NickelCurvePotential(30), -0.4, 1e-12);
    const double clamp[][2] = {{-0.3, -0.5}, {-2, -1.2}, {-0.95, -0.95}};
    for (const auto& c : clamp) EXPECT_EQ(ClampNickelPotential(c[0]), c[1]);
}

namespace {

// The mechanism linearised from its partial derivatives (not from the
// closed forms in theta): rates v1 = k1 (1 - theta) c, v3 = beta k3 theta c,
// cathodic current F (v1 + v3), balance beta dtheta/dt = v1 - v3 =: g.
// Y(s) = -dI/dE - (dI/dtheta)(dg/dE)/(beta s - dg/dtheta).
struct NickelLinear {
    double theta, I, invRt, a1, a5;
};
NickelLinear NickelByPartials(const double p[6], double E) {
    const double k1 = p[0] * std::exp(-p[2] * E), k3 = p[1] * std::exp(-p[3] * E), c = p[4], beta = p[5];
    const double th = k1 / (k1 + beta * k3);
    const double v1 = k1 * (1 - th) * c, v3 = beta * k3 * th * c;
    const double dIdE = -F * (p[2] * v1 + p[3] * v3), dIdth = F * c * (beta * k3 - k1);
    const double dgdE = -p[2] * v1 + p[3] * v3, dgdth = -c * (k1 + beta * k3);
    return {th, F * (v1 + v3), -dIdE, -dIdth * dgdE / beta, -dgdth / beta};
}

// A data file made from known values (the window's layout: Re, Cdl, Rt, L, R
// at four fit potentials), the measured elements from the partials above.
KineticFitData NickelDataFrom(const double truth[6], const double start[6], const int types[6]) {
    std::ostringstream os;
    os.precision(17);
    const char* names[6] = {"k10", "k30", "b1", "b3", "[NiOH+]", "beta"};
    os << "6\n";
    for (int i = 0; i < 6; ++i) os << start[i] << " " << types[i] << " " << names[i] << "\n";
    const double pots[4] = {-0.95, -0.98, -1.03, -1.10};
    os << "4\n-0.95 -0.98 -1.03 -1.10\n5\n";
    for (double E : pots) {
        const NickelLinear l = NickelByPartials(truth, E);
        os << 9.5 << " " << 9e-6 << " " << 1 / l.invRt << " " << 1 / l.a1 << " " << l.a5 / l.a1 << "\n";
    }
    KineticFitData d;
    std::string err;
    EXPECT_TRUE(ReadWithReason(kinfit::ParseKineticFitData(os.str(), "test copy of ni_dep.dat", kinfit::FitDataLayout::Basic, d), err))
        << err;
    return d;
}

// The values "ni_dep.dat" was made from: b1, b3, [NiOH+] and beta as the
// window's built-in values, k10 and k30 so that theta = 1/2 at -1.02 V with
// 10 mA/cm2 there.
std::array<double, 6> NickelShippedTruth() {
    const double b1 = 20, b3 = 10, c = 0.001, beta = 1e-6, Em = -1.02;
    const double bk3 = 0.01 / (2 * F * c * 0.5);
    return {bk3 * std::exp(b1 * Em), bk3 / (beta * std::exp(-b3 * Em)), b1, b3, c, beta};
}

// The impedance misfit written out: per potential and frequency
// |Zt - Zm|^2/|Zt|^2, averaged.
double ZValueByHand(const KineticFitData& d, const DVector& v, int minExp, int maxExp) {
    const NickelParams p = NickelFromValues(v);
    double chi = 0;
    int count = 0;
    for (size_t i = 0; i < d.potentials.size(); ++i) {
        const double Rt = d.measured[i][2], L = d.measured[i][3], R = d.measured[i][4];
        const NickelPoint m = NickelSteadyState(p, d.potentials[i]);
        for (double f = std::pow(10.0, maxExp);; f *= 0.8) {
            const double w = 6.283184 * f;
            auto z = [&](double rt, double l, double r) {
                // 1/(1/Rt + 1/(R + j w L) + j w Cdl) + Re
                const Complex yl = ComplexRecip({r, w * l});
                const Complex zz = ComplexRecip({1 / rt + yl.re, yl.im + w * 9e-6});
                return Complex{zz.re + 9.5, zz.im};
            };
            const Complex zt = z(Rt, L, R), zm = z(m.Rt, m.L, m.R);
            chi += (std::pow(zt.re - zm.re, 2) + std::pow(zt.im - zm.im, 2)) / (zt.re * zt.re + zt.im * zt.im);
            ++count;
            if (!(f * 0.8 > std::pow(10.0, minExp))) break;
        }
    }
    return chi / count;
}

}  // namespace

// The search finds the values the data were made from, with k10, k30, b1
// and b3 all free: from the shipped file's start values and from data made
// from other true values, started a factor of 3 off in the rate constants
// and 20 % off in the potential factors (either way). The result says it
// ended at a minimum; "Pars in YF" is the objective there over 3 nPot and
// "Z value" its impedance misfit.
TEST(NickelDeposition, SearchRecoversTheParametersWithEveryListedParameterFree) {
    struct Case {
        const char* name;
        std::array<double, 6> truth;
        std::array<double, 4> factors;  // start = truth x factor for k10, k30, b1, b3
    };
    const std::array<double, 6> t1{4.96e-11, 0.02, 18, 12, 0.001, 1e-6};  // theta = 1/2 near -1.0 V
    const std::array<double, 6> t2{1.7e-17, 1e-3, 25, 8, 0.002, 2e-6};    // steeper, theta = 1/2 near -1.09 V
    const Case cases[] = {
        {"other truth, up", t1, {3, 3, 1.2, 1.2}},       {"other truth, k up, b down", t1, {3, 3, 0.8, 0.8}},
        {"other truth, k down, b up", t1, {1 / 3.0, 1 / 3.0, 1.2, 1.2}},
        {"other truth, apart", t1, {3, 1 / 3.0, 1.2, 0.8}}, {"steep truth, apart", t2, {1 / 3.0, 3, 0.8, 1.2}},
        {"steep truth, up", t2, {3, 3, 1.2, 1.2}},
    };
    const int types[6] = {1, 1, 1, 1, 0, 0};
    for (const Case& c : cases) {
        double start[6];
        for (int i = 0; i < 6; ++i) start[i] = c.truth[static_cast<size_t>(i)] * (i < 4 ? c.factors[static_cast<size_t>(i)] : 1.0);
        const KineticFitData d = NickelDataFrom(c.truth.data(), start, types);
        DVector v(1, 6);
        for (int i = 1; i <= 6; ++i) v[i] = start[i - 1];
        const NickelSearchResult r = RunNickelSearch(kinfit::NickelRule(), v, d, 9e-6, 9.5, -2, 6);
        ASSERT_TRUE(r.search.ran) << c.name << ": " << r.search.message;
        EXPECT_TRUE(r.search.atMinimum) << c.name;
        EXPECT_FALSE(r.search.stoppedAtLimit) << c.name;
        EXPECT_EQ(r.oppositeSigns, 0) << c.name;
        EXPECT_EQ(kinfit::JudgeSearchEnd(r.search, r.rounding, r.oppositeSigns).label, "Done!") << c.name;
        for (int i = 1; i <= 6; ++i)
            EXPECT_NEAR(r.search.values[i] / c.truth[static_cast<size_t>(i - 1)], 1.0, 1e-7) << c.name << " parameter " << i;
        EXPECT_LT(r.search.best, 1e-20) << c.name;
        const auto targets = NickelTargets(d);
        const double atOptimum = NickelObjective(NickelFromValues(r.search.values), d, targets);
        EXPECT_DOUBLE_EQ(r.parsInYF, atOptimum / 12) << c.name;
        EXPECT_NEAR(r.zValue, ZValueByHand(d, r.search.values, -2, 6), 1e-12) << c.name;
    }
    // The shipped file, from its own start values.
    const KineticFitData d = ShippedFitData("ni_dep.dat", kinfit::FitDataLayout::Basic);
    DVector v(1, 6);
    for (int i = 1; i <= 6; ++i) v[i] = d.params[static_cast<size_t>(i - 1)].value;
    for (int i = 1; i <= 4; ++i) ASSERT_EQ(d.params[static_cast<size_t>(i - 1)].type, 1) << i;
    const NickelSearchResult r = RunNickelSearch(kinfit::NickelRule(), v, d, 9e-6, 9.5, -2, 6);
    ASSERT_TRUE(r.search.ran);
    EXPECT_TRUE(r.search.atMinimum);
    const auto truth = NickelShippedTruth();
    // The file holds ten significant digits.
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(r.search.values[i] / truth[static_cast<size_t>(i - 1)], 1.0, 1e-6) << i;
    EXPECT_LT(r.search.best, 1e-16);
}

// Where the theta = 1/2 crossing lies between fit potentials, 1/L changes
// sign there and the misfit has barriers between valleys: from all four
// values low (the crossing moved far off), the search ends in another
// valley. It says so instead of "Done!": compared values of the wrong sign.
TEST(NickelDeposition, SearchEndingInAnotherValleySaysSo) {
    const double truth[6] = {4.96e-11, 0.02, 18, 12, 0.001, 1e-6};
    const double start[6] = {truth[0] / 3, truth[1] / 3, truth[2] * 0.8, truth[3] * 0.8, 0.001, 1e-6};
    const int types[6] = {1, 1, 1, 1, 0, 0};
    const KineticFitData d = NickelDataFrom(truth, start, types);
    DVector v(1, 6);
    for (int i = 1; i <= 6; ++i) v[i] = start[i - 1];
    const NickelSearchResult r = RunNickelSearch(kinfit::NickelRule(), v, d, 9e-6, 9.5, -2, 6);
    ASSERT_TRUE(r.search.ran);
    EXPECT_TRUE(r.search.atMinimum);
    EXPECT_GT(r.search.best, 0.1);
    EXPECT_GT(r.oppositeSigns, 0);
    const kinfit::SearchEnd end = kinfit::JudgeSearchEnd(r.search, r.rounding, r.oppositeSigns);
    EXPECT_EQ(end.label, "Local minimum");
    EXPECT_NE(end.message.find("opposite"), std::string::npos);
}

// A finish too short to arrive says so: not at a minimum, stopped at its
// limit, and the message a window shows names it.
TEST(NickelDeposition, SearchStoppedAtItsLimitSaysSo) {
    const KineticFitData d = ShippedFitData("ni_dep.dat", kinfit::FitDataLayout::Basic);
    DVector v(1, 6);
    for (int i = 1; i <= 6; ++i) v[i] = d.params[static_cast<size_t>(i - 1)].value;
    kinfit::PatternRule rule = kinfit::NickelRule();
    rule.finishEvaluations = 12;
    const NickelSearchResult r = RunNickelSearch(rule, v, d, 9e-6, 9.5, -2, 6);
    ASSERT_TRUE(r.search.ran);
    EXPECT_FALSE(r.search.atMinimum);
    EXPECT_TRUE(r.search.stoppedAtLimit);
    EXPECT_LE(r.search.finishEvaluations, 12);
    const kinfit::SearchEnd end = kinfit::JudgeSearchEnd(r.search, r.rounding, r.oppositeSigns);
    EXPECT_NE(end.message.find("stopped at its limit"), std::string::npos);
    EXPECT_EQ(end.label, "Not at a minimum");
    EXPECT_GT(r.search.best, 1e-12);
}

// The zero-frequency identity: the admittance of the window's circuit
// R(CR(LR)) at zero frequency without Re and Cdl, 1/Rt + 1/(R + j0 L), and
// its spectrum's Y_F(0) + 1/Rt, equal the slope of the cathodic steady-state
// current -dI/dE (a Richardson-extrapolated central difference of the
// window's current), at the fit potentials and along the whole curve, for
// the shipped file's start and true values and another set; and the
// coefficients agree with the linearisation from the partial derivatives.
TEST(NickelDeposition, ZeroFrequencyAdmittanceIsTheSlopeOfTheCurrent) {
    const KineticFitData d = ShippedFitData("ni_dep.dat", kinfit::FitDataLayout::Basic);
    std::array<double, 6> file{};
    for (int i = 0; i < 6; ++i) file[static_cast<size_t>(i)] = d.params[static_cast<size_t>(i)].value;
    const std::array<double, 6> sets[] = {file, NickelShippedTruth(), {4.96e-11, 0.02, 18, 12, 0.001, 1e-6}};
    std::vector<double> potentials = d.potentials;
    for (int n = 1; n <= NickelCurvePoints; ++n) potentials.push_back(NickelCurvePotential(n));
    for (const auto& s : sets) {
        const NickelParams p{s[0], s[1], s[2], s[3], s[4], s[5]};
        auto current = [&](double E) { return NickelSteadyState(p, E).current; };
        for (double E : potentials) {
            const NickelPoint pt = NickelSteadyState(p, E);
            ASSERT_EQ(pt.status, KineticStatus::Ok) << E;
            const double h = 1e-4;
            const double d1 = (current(E + h) - current(E - h)) / (2 * h);
            const double d2 = (current(E + h / 2) - current(E - h / 2)) / h;
            const double slope = -(4 * d2 - d1) / 3;
            // The (LR) branch at zero frequency is R alone.
            const double circuit = 1 / pt.Rt + 1 / pt.R;
            EXPECT_NEAR(circuit, slope, 1e-9 * std::fabs(slope)) << "E = " << E;
            TransferCoefficients a{};
            a[1] = pt.a1;
            a[5] = pt.a5;
            const double spectrum = 1 / pt.Rt + FaradaicAdmittance(1, 0.0, a).re;
            EXPECT_NEAR(spectrum, slope, 1e-9 * std::fabs(slope)) << "E = " << E;
            const NickelLinear l = NickelByPartials(s.data(), E);
            EXPECT_NEAR(1 / pt.Rt, l.invRt, 1e-12 * l.invRt) << E;
            EXPECT_NEAR(pt.a1, l.a1, 1e-9 * std::fabs(l.a1) + 1e-12 * l.invRt * l.a5) << E;
            EXPECT_NEAR(pt.a5, l.a5, 1e-12 * l.a5) << E;
        }
    }
}

// From start values that no step sequence reaches exactly, the search still
// ends far better than it started, and "Z value" is the misfit of the
// optimum it reports (not of its last trial).
TEST(NickelDeposition, ZValueBelongsToTheReportedOptimum) {
    const double truth[6] = {1.4e-13, 3.85, 20, 10, 0.001, 1e-6};
    const double start[6] = {1.8e-13, 3.1, 22, 9, 0.001, 1e-6};
    const int types[6] = {1, 1, 1, 1, 0, 2};
    const KineticFitData d = NickelDataFrom(truth, start, types);
    DVector v(1, 6);
    for (int i = 1; i <= 6; ++i) v[i] = start[i - 1];
    const kinfit::PatternRule shortRule{0.149, 20, 3, 1e-5, [](int type, double) { return type == 1; }};
    const NickelSearchResult r = RunNickelSearch(shortRule, v, d, 9e-6, 9.5, -2, 6);
    ASSERT_TRUE(r.search.ran);
    EXPECT_EQ(r.search.values[6], 1e-6);  // type 2 is not varied by this window
    const auto targets = NickelTargets(d);
    EXPECT_LT(r.search.best, 1e-2 * NickelObjective(NickelFromValues(v), d, targets));
    EXPECT_DOUBLE_EQ(r.search.best, NickelObjective(NickelFromValues(r.search.values), d, targets));
    EXPECT_NEAR(r.zValue, ZValueByHand(d, r.search.values, -2, 6), 1e-12 + 1e-9 * r.zValue);
}

TEST(NickelDeposition, ShippedFileStartsOffAndTheTargetsAreItsElements) {
    const KineticFitData d = ShippedFitData("ni_dep.dat", kinfit::FitDataLayout::Basic);
    const auto t = NickelTargets(d);
    ASSERT_EQ(t.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(t[i].invL, 1 / d.measured[i][3]);
        EXPECT_DOUBLE_EQ(t[i].rOverL, d.measured[i][4] / d.measured[i][3]);
        EXPECT_DOUBLE_EQ(t[i].invRt, 1 / d.measured[i][2]);
    }
    // No fit potential: no spectrum to compare, 0 rather than 0/0.
    EXPECT_EQ(NickelImpedanceChiSquare({}, {}, 9e-6, 9.5, -2, 6), 0.0);
}

// ---- chromium ------------------------------------------------------------------

// The thirteen elements at 0.1 V for the parameters the shipped data were
// made from, worked out independently (in Python, from the closed forms).
TEST(ChromiumPassivation, ThirteenElementsAgainstWorkedValues) {
    const double p26[26] = {1.0, 20.0, 1e-3, 10.0, 1.2e-6, 12.0, 6e-7, 99.0 /* replaced by b3 */, 2.0, 18.0,
                            1e-3, 99.0 /* replaced by b4 */, 2.0, 20.0, 5.0, 18.0, 1.0, 8.0, 3.0, -10.0,
                            4e-5, 0.3, 0.6, 1e-3, 1e-9, 0.7};
    CrParams p{};
    for (int i = 1; i <= 26; ++i) p[static_cast<size_t>(i)] = p26[i - 1];
    const CrElements el = CrElementValues(p, 0.1);
    ASSERT_EQ(el.status, KineticStatus::Ok);
    const double expected[14] = {0,
                                 4e-05,
                                 1,
                                 360.430329754473,
                                 117.000671890602,
                                 0.00314425067161509,
                                 0.651874708122229,
                                 280.544220862586,
                                 0.000109765498092539,
                                 1321.26092594254,
                                 109.201481054463,
                                 316.6234351847,
                                 0.00105277530432606,
                                 1};
    for (int i = 1; i <= 13; ++i)
        EXPECT_NEAR(el.e[static_cast<size_t>(i)], expected[i], 1e-11 * std::fabs(expected[i])) << "element " << i;
    // 1/Rt + 1/(Rdiff + B/Ydiff) = 0.00585780317240747 and the (RL) branch 1/Rb.
    EXPECT_NEAR(el.conductance, 0.00585780317240747 + 1 / 1321.26092594254, 1e-16);
    EXPECT_NEAR(el.theta, 0.329286981656416, 1e-14);
    EXPECT_NEAR(el.phi, 0.931466523195394, 1e-14);
    // The model row the search compares: 1e-4 and the two exponents 1.
    const auto row = CrModelRow(p, 0.1);
    EXPECT_EQ(row[1], 1e-4);
    EXPECT_EQ(row[2], 1.0);
    EXPECT_EQ(row[13], 1.0);
    EXPECT_EQ(row[3], el.e[3]);
}

// Beyond theta = 1 the elements are those of theta = 1.
TEST(ChromiumPassivation, CoverageIsHeldAtOne) {
    const KineticFitData d = ShippedFitData("cr_passn2.dat", kinfit::FitDataLayout::WithFitFlags);
    DVector v(1, 26);
    for (int i = 1; i <= 26; ++i) v[i] = d.params[static_cast<size_t>(i - 1)].value;
    CrParams p = CrFromValues(v);
    p[5] *= 1e4;  // k03: theta = k3 [H+]/(k4 beta) far above 1
    const CrElements el = CrElementValues(p, 0.05);
    EXPECT_EQ(el.theta, 1.0);
}

// The current is the integral of the conductance from 0 V: the trapezoid
// points against Simpson's rule on 400 panels per step.
TEST(ChromiumPassivation, CurrentIsTheIntegralOfTheConductance) {
    const KineticFitData d = ShippedFitData("cr_passn2.dat", kinfit::FitDataLayout::WithFitFlags);
    DVector v(1, 26);
    for (int i = 1; i <= 26; ++i) v[i] = d.params[static_cast<size_t>(i - 1)].value;
    const CrParams p = CrFromValues(v);
    const CrCurve c = CrPolarizationCurve(p);
    ASSERT_EQ(c.status, KineticStatus::Ok);
    ASSERT_EQ(c.potential.size(), 80u);
    EXPECT_DOUBLE_EQ(c.potential.front(), 0.005);
    EXPECT_DOUBLE_EQ(c.potential.back(), 0.4);
    auto G = [&](double E) { return CrElementValues(p, E).conductance; };
    double integral = 0;
    for (int n = 1; n <= 80; ++n) {
        const double a = (n - 1) * 0.005, b = n * 0.005;
        const int m = 400;
        const double h = (b - a) / m;
        double s = G(a) + G(b);
        for (int i = 1; i < m; ++i) s += (i % 2 ? 4 : 2) * G(a + i * h);
        integral += s * h / 3;
        // The trapezoid's own error, h^2/12 times the integral of G''.
        EXPECT_NEAR(c.current[static_cast<size_t>(n - 1)], integral, 2e-3 * std::fabs(integral)) << "E = " << b;
    }
    EXPECT_GT(c.current.back(), 0.0);
}

namespace {

KineticFitData CrTestData() {
    KineticFitData d = ShippedFitData("cr_passn2.dat", kinfit::FitDataLayout::WithFitFlags);
    // A type-2 parameter just inside its bounds and one outside them.
    d.params[1].type = 2;   // b1 = 20 x 0.9 = 18
    d.params[1].value = 5.5;
    d.params[3].type = 2;   // b2
    d.params[3].value = 200.0;
    return d;
}

}  // namespace

// Types are honoured (0 never moves, 2 stays inside (5, 100), 200 stays),
// the objective never gets worse, and "crkbs.dat" lists the optimum with the
// model values at the optimum.
TEST(ChromiumPassivation, SearchHonoursTypesAndWritesTheOptimum) {
    const KineticFitData d = CrTestData();
    const kinfit::PatternRule rule{0.15, 4, 3, 1e-5, kinfit::ChromiumRule().allowed};
    DVector start(1, 26);
    for (int i = 1; i <= 26; ++i) start[i] = d.params[static_cast<size_t>(i - 1)].value;
    const double before = CrObjective(CrFromValues(start), d);
    const CrSearchResult r = RunCrSearch(rule, d);
    ASSERT_TRUE(r.search.ran) << r.search.message;
    EXPECT_LE(r.search.best, before);
    for (int i = 1; i <= 26; ++i) {
        const auto& rec = d.params[static_cast<size_t>(i - 1)];
        if (rec.type == 0) {
            EXPECT_EQ(r.search.values[i], rec.value) << rec.name;
        }
    }
    EXPECT_GT(std::fabs(r.search.values[2]), 5.0);
    EXPECT_LT(std::fabs(r.search.values[2]), 100.0);
    EXPECT_EQ(r.search.values[4], 200.0);  // 200 x (1 +- 0.15) lies outside (5, 100)
    std::vector<std::vector<double>> model;
    EXPECT_DOUBLE_EQ(CrObjective(CrFromValues(r.search.values), d, &model), r.search.best);
    EXPECT_EQ(model, r.model);
    // crkbs.dat: 26 parameter lines, then nPot x nEl element lines whose
    // model column is the optimum's.
    std::istringstream in(r.crkbs);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        std::istringstream f(line);
        if (lines <= 26) {
            std::string name;
            int type = 0;
            double initial = 0, optimum = 0;
            f >> name >> type >> initial >> optimum;
            const auto& rec = d.params[static_cast<size_t>(lines - 1)];
            EXPECT_EQ(name, rec.name);
            EXPECT_NEAR(optimum, r.search.values[lines], 1e-5 * std::fabs(r.search.values[lines]));
        } else {
            int i = 0, j = 0;
            double meas = 0, mod = 0;
            f >> i >> j >> meas >> mod;
            EXPECT_NEAR(mod, model[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)],
                        1e-5 * std::fabs(model[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)]));
        }
    }
    EXPECT_EQ(lines, 26 + 7 * 13);
}

// Opposite signs in a flagged cell add (ln 1000)^2.
TEST(ChromiumPassivation, OppositeSignsCostLn1000Squared) {
    KineticFitData d = ShippedFitData("cr_passn2.dat", kinfit::FitDataLayout::WithFitFlags);
    DVector v(1, 26);
    for (int i = 1; i <= 26; ++i) v[i] = d.params[static_cast<size_t>(i - 1)].value;
    const CrParams p = CrFromValues(v);
    const double base = CrObjective(p, d);
    std::vector<std::vector<double>> model;
    CrObjective(p, d, &model);
    // Replace one flagged measured value (Rt at the first potential) by the
    // negative of the model value: its term becomes (ln 1000)^2.
    const double m = model[0][2];
    const double old = d.measured[0][2];
    const double oldTerm = std::pow(std::log(std::fabs(m) / std::fabs(old)), 2);
    d.measured[0][2] = -m;
    EXPECT_NEAR(CrObjective(p, d), base - oldTerm + std::pow(std::log(1000.0), 2), 1e-9);
}

namespace {

// The values "cr_passn2.dat" was made from (file order).
const std::array<double, 26> kCrTruth = {1.0,  20.0, 1e-3, 10.0, 1.2e-6, 12.0, 6e-7, 12.0, 2.0, 18.0, 1e-3, 18.0, 2.0,
                                         20.0, 5.0,  18.0, 1.0,  8.0,  3.0,    -10.0, 4e-5, 0.3, 0.6,  1e-3, 1e-9, 0.7};

CrParams CrOf(const std::array<double, 26>& v) {
    CrParams p{};
    for (int i = 1; i <= 26; ++i) p[static_cast<size_t>(i)] = v[static_cast<size_t>(i - 1)];
    return p;
}

// The admittance of "(QR(RO)(RC)(RL)(RQ))" with the thirteen element values,
// each branch written out: Q = Y0 (jw)^n, O at a series level
// tanh(B sqrt(jw))/(Y0 sqrt(jw)), C, L, and the branches in parallel.
std::complex<double> CrCircuitAdmittance(const std::array<double, CrElementCount + 1>& e, double w) {
    using C = std::complex<double>;
    const C jw(0.0, w), s = std::sqrt(jw);
    const C q1 = e[1] * std::pow(jw, e[2]);
    const C zo = std::tanh(e[6] * s) / (e[5] * s);
    const C rc = 1.0 / (e[7] + 1.0 / (jw * e[8]));
    const C rl = 1.0 / (e[9] + jw * e[10]);
    const C rq = 1.0 / (e[11] + 1.0 / (e[12] * std::pow(jw, e[13])));
    return q1 + 1.0 / e[3] + 1.0 / (e[4] + zo) + rc + rl + rq;
}

}  // namespace

// The zero-frequency identity of the chromium window: the current is the
// integral of the conductance, so its slope is the conductance; that
// conductance is the admittance of the window's circuit near zero frequency,
// evaluated here branch by branch from the element values (the (RL) branch
// conducts there, the (RC) and (RQ) branches do not, the coth element tends
// to B/Y0). At every fit potential and the end of the curve, for the file's
// start values and the true ones; and each step of the curve is the
// trapezoid of those admittances.
TEST(ChromiumPassivation, ZeroFrequencyAdmittanceIsTheSlopeOfTheCurrent) {
    const KineticFitData d = ShippedFitData("cr_passn2.dat", kinfit::FitDataLayout::WithFitFlags);
    std::array<double, 26> file{};
    for (int i = 0; i < 26; ++i) file[static_cast<size_t>(i)] = d.params[static_cast<size_t>(i)].value;
    for (const auto& set : {file, kCrTruth}) {
        const CrParams p = CrOf(set);
        std::vector<double> potentials = d.potentials;
        potentials.push_back(CrCurveLastElements);
        auto circuitY0 = [&](double E) {
            const CrElements el = CrElementValues(p, E);
            return CrCircuitAdmittance(el.e, 1e-10).real();
        };
        for (double E : potentials) {
            const CrElements el = CrElementValues(p, E);
            ASSERT_EQ(el.status, KineticStatus::Ok) << E;
            const double y0 = circuitY0(E);
            EXPECT_NEAR(el.conductance, y0, 1e-9 * std::fabs(y0)) << "E = " << E;
        }
        const CrCurve c = CrPolarizationCurve(p);
        ASSERT_EQ(c.current.size(), 80u);
        double previous = 0;
        for (int n = 1; n <= 80; ++n) {
            const double E = c.potential[static_cast<size_t>(n - 1)];
            const double step = c.current[static_cast<size_t>(n - 1)] - previous;
            const double expected = 0.5 * (circuitY0(E - CrCurveStep) + circuitY0(E)) * CrCurveStep;
            EXPECT_NEAR(step, expected, 1e-9 * std::fabs(expected)) << "E = " << E;
            previous = c.current[static_cast<size_t>(n - 1)];
        }
    }
}

// The search finds the values the data were made from, with every
// parameter the file marks free: from the shipped file's start values, and
// from data made from other true values started a factor of 3 off in the
// rate constants and 20 % off in the potential factors and film fractions.
TEST(ChromiumPassivation, SearchRecoversTheParametersWithEveryListedParameterFree) {
    const KineticFitData shipped = ShippedFitData("cr_passn2.dat", kinfit::FitDataLayout::WithFitFlags);
    {
        const CrSearchResult r = RunCrSearch(kinfit::ChromiumRule(), shipped);
        ASSERT_TRUE(r.search.ran) << r.search.message;
        EXPECT_TRUE(r.search.atMinimum);
        EXPECT_LT(r.search.best, 1e-14);
        for (int i = 1; i <= 26; ++i) {
            if (i == 8 || i == 12 || i == 11) continue;  // b-3, b-4 replaced, k-04 unused: fixed in the file
            EXPECT_NEAR(r.search.values[i] / kCrTruth[static_cast<size_t>(i - 1)], 1.0, 1e-5)
                << shipped.params[static_cast<size_t>(i - 1)].name;
        }
    }
    // Other true values: the elements of the data made from them.
    std::array<double, 26> truth = kCrTruth;
    const std::pair<int, double> changes[] = {{1, 2.0}, {3, 0.5}, {13, 1.5}, {15, 0.6}, {17, 1.4},
                                              {4, 1.2}, {14, 0.9}, {18, 1.1}, {19, 5.0 / 3}, {22, 4.0 / 3}};
    for (const auto& ch : changes) truth[static_cast<size_t>(ch.first - 1)] *= ch.second;
    truth[7] = truth[5];
    truth[11] = truth[9];
    KineticFitData d = shipped;
    for (size_t i = 0; i < d.potentials.size(); ++i) {
        const auto row = CrElementValues(CrOf(truth), d.potentials[i]).e;
        for (int j = 3; j <= 12; ++j) d.measured[i][static_cast<size_t>(j - 1)] = row[static_cast<size_t>(j)];
    }
    const bool rate[26] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    for (int dir : {1, -1}) {
        int k = 0;
        for (int i = 0; i < 26; ++i) {
            auto& rec = d.params[static_cast<size_t>(i)];
            if (rec.type == 0) {
                rec.value = truth[static_cast<size_t>(i)];
                continue;
            }
            // Alternately up and down, the other way round in the second run.
            const bool up = ((k++ % 2) == 0) == (dir == 1);
            rec.value = truth[static_cast<size_t>(i)] * (rate[i] ? (up ? 3.0 : 1 / 3.0) : (up ? 1.2 : 0.8));
        }
        const CrSearchResult r = RunCrSearch(kinfit::ChromiumRule(), d);
        ASSERT_TRUE(r.search.ran) << r.search.message;
        EXPECT_TRUE(r.search.atMinimum) << dir;
        EXPECT_LT(r.search.best, 1e-20) << dir;
        for (int i = 1; i <= 26; ++i)
            EXPECT_NEAR(r.search.values[i] / truth[static_cast<size_t>(i - 1)], 1.0, 1e-6)
                << dir << " " << d.params[static_cast<size_t>(i - 1)].name;
    }
}

// ---- far starts: "Done!" only at the truth ---------------------------------------

namespace {

// The window's verdict on a search.
kinfit::SearchEnd Verdict(const kinfit::PatternResult& r, const kinfit::RoundingCheck& rounding, int oppositeSigns) {
    return kinfit::JudgeSearchEnd(r, rounding, oppositeSigns);
}

double LargestRelativeDeviation(const DVector& v, const double* truth, int n, std::initializer_list<int> skip = {}) {
    double worst = 0;
    for (int i = 1; i <= n; ++i) {
        if (std::find(skip.begin(), skip.end(), i) != skip.end()) continue;
        worst = std::max(worst, std::fabs(v[i] / truth[i - 1] - 1));
    }
    return worst;
}

}  // namespace

// Nickel from the 16 corners of the far starts (k10 and k30 a factor of 3
// up or down, b1 and b3 20 % up or down) around three true value sets, the
// data written with ten significant digits as the shipped file. Every data
// set has two exact answers (the steps exchanged, NickelMirror); a search
// that says "Done!" ends at the truth or at its mirror and then names the
// other (the window shows both); every other search says "Local minimum" or
// "Not at a minimum" with a message.
TEST(NickelDeposition, FarStartsEndAtTheTruthOrItsMirrorOrDoNotSayDone) {
    const std::array<double, 6> truths[] = {NickelShippedTruth(),
                                            {4.96e-11, 0.02, 18, 12, 0.001, 1e-6},
                                            {1.7e-17, 1e-3, 25, 8, 0.002, 2e-6}};
    const int types[6] = {1, 1, 1, 1, 0, 0};
    int done = 0, atMirror = 0, notDone = 0;
    for (const auto& t : truths)
        for (int corner = 0; corner < 16; ++corner) {
            double start[6];
            for (int i = 0; i < 6; ++i) start[i] = t[static_cast<size_t>(i)];
            start[0] *= corner & 1 ? 3 : 1 / 3.0;
            start[1] *= corner & 2 ? 3 : 1 / 3.0;
            start[2] *= corner & 4 ? 1.2 : 0.8;
            start[3] *= corner & 8 ? 1.2 : 0.8;
            // Through the file's text with ten digits, as the window reads it.
            KineticFitData exact = NickelDataFrom(t.data(), start, types);
            std::ostringstream os;
            os.precision(10);
            os << "6\n";
            for (const auto& p : exact.params) os << p.value << " " << p.type << " " << p.name << "\n";
            os << "4\n-0.95 -0.98 -1.03 -1.1\n5\n";
            for (const auto& row : exact.measured) {
                for (double v : row) os << v << " ";
                os << "\n";
            }
            KineticFitData d;
            std::string err;
            ASSERT_TRUE(ReadWithReason(kinfit::ParseKineticFitData(os.str(), "ni_dep.dat", kinfit::FitDataLayout::Basic, d), err))
                << err;
            DVector v(1, 6);
            for (int i = 1; i <= 6; ++i) v[i] = d.params[static_cast<size_t>(i - 1)].value;
            const NickelSearchResult r = RunNickelSearch(kinfit::NickelRule(), v, d, 9e-6, 9.5, -2, 6);
            ASSERT_TRUE(r.search.ran);
            const kinfit::SearchEnd end = Verdict(r.search, r.rounding, r.oppositeSigns);
            const std::string where = "truth " + std::to_string(&t - truths) + ", corner " + std::to_string(corner);
            if (end.label != "Done!") {
                ++notDone;
                EXPECT_FALSE(end.message.empty()) << where;
                continue;
            }
            ++done;
            // Both answers are exact; the mirror of the end point is the other.
            ASSERT_TRUE(r.mirrorFits) << where;
            const double atTruth = LargestRelativeDeviation(r.search.values, t.data(), 6);
            const double otherAtTruth = LargestRelativeDeviation(r.mirror, t.data(), 6);
            EXPECT_LT(std::min(atTruth, otherAtTruth), 1e-6) << where;
            if (otherAtTruth < atTruth) ++atMirror;
            const std::string said = NickelMirrorMessage(r.search.values, r.mirror);
            EXPECT_NE(said.find("k10 = " + FormatGeneral(r.mirror[1], 4)), std::string::npos) << said;
            EXPECT_NE(said.find("k10 = " + FormatGeneral(r.search.values[1], 4)), std::string::npos) << said;
        }
    EXPECT_EQ(done + notDone, 48);
    // The starts reach both answers (the mirror among them), so both branches
    // above were checked.
    EXPECT_GT(done, 30);
    EXPECT_GT(atMirror, 0);
}

// The mirror in closed form: exchanging the steps leaves every element and
// the current and turns theta into 1 - theta.
TEST(NickelDeposition, MirrorGivesTheSameElements) {
    const double t[6] = {4.96e-11, 0.02, 18, 12, 0.001, 1e-6};
    DVector v(1, 6);
    for (int i = 1; i <= 6; ++i) v[i] = t[i - 1];
    const DVector m = NickelMirror(v);
    EXPECT_DOUBLE_EQ(m[1], 1e-6 * 0.02);
    EXPECT_DOUBLE_EQ(m[2], 4.96e-11 / 1e-6);
    EXPECT_EQ(m[3], 12);
    EXPECT_EQ(m[4], 18);
    for (double E : {-1.2, -1.0, -0.95, -0.6}) {
        const NickelPoint a = NickelSteadyState(NickelFromValues(v), E), b = NickelSteadyState(NickelFromValues(m), E);
        EXPECT_NEAR(b.theta, 1 - a.theta, 1e-12) << E;
        for (auto [x, y] : {std::pair{a.current, b.current}, {a.Rt, b.Rt}, {a.R, b.R}, {a.L, b.L}})
            EXPECT_NEAR(y / x, 1.0, 1e-12) << E;
    }
}

// "cr_passn2.dat" again with its measured values written in the printf
// format `format` ("%.10g", "%.4g"), read back as the window reads it: the
// resolution of each value follows the digits written ("0.01" for
// 0.009999939 stands for 0.005 to 0.015).
KineticFitData CrDataWrittenAs(const KineticFitData& d, const char* format) {
    KineticFitData out;
    std::string err;
    EXPECT_TRUE(ReadWithReason(kinfit::ParseKineticFitData(FitDataText(d, format), "cr_passn2.dat", kinfit::FitDataLayout::WithFitFlags, out), err))
        << err;
    return out;
}

// Chromium from far starts around the values "cr_passn2.dat" was made from
// (rate constants a factor of 3 up or down, potential factors and film
// fractions 20 %: all up, all down, alternately both ways, then
// pseudo-random signs). "Done!" only where the values are the truth, to what
// the data's digits determine; the others say "Local minimum" (or "Not at a
// minimum") with a message. With the elements written short ("%.4g", some
// values then with fewer digits still, "0.01"), each term is held to its own
// rounding: a sum of every term's bound let one short value cover the misfit
// of all the others, and 13 of these 48 starts said "Done!" at local minima
// 14 to 100 % from the truth. Every start that ends at the truth still says
// "Done!".
TEST(ChromiumPassivation, FarStartsReachTheTruthOrDoNotSayDone) {
    const KineticFitData shipped = ShippedFitData("cr_passn2.dat", kinfit::FitDataLayout::WithFitFlags);
    const bool rate[26] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    struct Row {
        const char* format;
        int starts;
        double atTruth;   // a "Done!" ends within this of the truth (largest relative deviation)
        double awayFrom;  // an end beyond this is away from the truth: never "Done!"
        int leastDone;
    } rows[] = {
        {"%.10g", 12, 1e-5, 1e-5, 7},
        // Four digits determine these values to about 0.2 %; the local
        // minima lie a factor of 2 and more away.
        {"%.4g", 48, 1e-2, 1e-2, 20},
    };
    for (const Row& row : rows) {
        const KineticFitData written = CrDataWrittenAs(shipped, row.format);
        int done = 0, doneAway = 0, atTruthNotDone = 0;
        for (int pattern = 0; pattern < row.starts; ++pattern) {
            KineticFitData d = written;
            unsigned seed = static_cast<unsigned>(pattern) * 2654435761u + 12345u;
            int k = 0;
            for (int i = 0; i < 26; ++i) {
                auto& rec = d.params[static_cast<size_t>(i)];
                if (rec.type == 0) continue;
                seed = seed * 1103515245u + 12345u;
                bool up = (seed >> 16) & 1;
                if (pattern == 0) up = true;
                if (pattern == 1) up = false;
                if (pattern == 2) up = k % 2 == 0;
                if (pattern == 3) up = k % 2 == 1;
                ++k;
                rec.value = kCrTruth[static_cast<size_t>(i)] * (rate[i] ? (up ? 3.0 : 1 / 3.0) : (up ? 1.2 : 0.8));
            }
            const CrSearchResult r = RunCrSearch(kinfit::ChromiumRule(), d);
            ASSERT_TRUE(r.search.ran) << r.search.message;
            const kinfit::SearchEnd end = Verdict(r.search, r.rounding, r.oppositeSigns);
            // b-3 and b-4 (replaced) and k-04 (unused) are fixed in the file.
            const double off = LargestRelativeDeviation(r.search.values, kCrTruth.data(), 26, {8, 11, 12});
            const std::string where = std::string(row.format) + " pattern " + std::to_string(pattern);
            if (end.label == "Done!") {
                ++done;
                doneAway += off > row.awayFrom;
                EXPECT_LT(off, row.atTruth) << where << ": misfit " << r.search.best;
            } else {
                atTruthNotDone += r.search.atMinimum && off < row.atTruth;
                EXPECT_FALSE(end.message.empty()) << where;
                EXPECT_FALSE(r.rounding.within) << where;
            }
        }
        EXPECT_EQ(doneAway, 0) << row.format;
        EXPECT_EQ(atTruthNotDone, 0) << row.format;
        EXPECT_GE(done, row.leastDone) << row.format;
    }
}

// The bound of a misfit from the file's digits: ten significant digits give
// terms of at most 5e-10 relative (ln r for chromium, a quarter of the
// relative difference for nickel), and values written with fewer digits more.
TEST(PatternSearchVerdict, ResolutionFollowsTheDigitsTheFileGives) {
    const KineticFitData cr = ShippedFitData("cr_passn2.dat", kinfit::FitDataLayout::WithFitFlags);
    const std::vector<double> b = CrTermBounds(cr);
    ASSERT_EQ(b.size(), 70u);  // 7 potentials, 10 flagged columns
    // "1535.136291": half a unit of 1e-6 over the value.
    EXPECT_NEAR(b[0], 0.5e-6 / 1535.136291, 1e-18);
    // The widest: B at 0 V, written "0.0975" (it is exactly that).
    EXPECT_NEAR(*std::max_element(b.begin(), b.end()), -std::log1p(-0.5e-4 / 0.0975), 1e-15);
    // Every term at the truth lies within its own bound.
    CrParams truth{};
    for (int i = 1; i <= 26; ++i) truth[static_cast<size_t>(i)] = kCrTruth[static_cast<size_t>(i - 1)];
    std::vector<double> atTruth;
    ASSERT_TRUE(CrResiduals(truth, cr, atTruth));
    EXPECT_TRUE(kinfit::CheckTermsAgainstRounding(atTruth, b).within);
    EXPECT_LT(*std::max_element(b.begin(), b.end()), 1e-3);

    // Nickel: Rt, L and R given to three digits ("20.2", "2340", "180")
    // leave 1/Rt, R/L and 1/L off by up to a relative 0.0025, 0.0046 and
    // 0.0021; a term carries half of that over two.
    const std::string text = "6\n1 1 k10\n1 1 k30\n20 1 b1\n10 1 b3\n0.001 0 c\n1e-6 0 beta\n1\n-0.95\n5\n"
                             "9.5 9e-06 20.2 2340 180\n";
    KineticFitData d;
    std::string err;
    ASSERT_TRUE(ReadWithReason(kinfit::ParseKineticFitData(text, "ni_dep.dat", kinfit::FitDataLayout::Basic, d), err)) << err;
    const std::vector<double> nb = NickelTermBounds(d);
    ASSERT_EQ(nb.size(), 3u);
    const double rL = 0.5 / 2340, rR = 0.5 / 180, rRt = 0.05 / 20.2;
    auto term = [](double rel) { return 0.5 * rel / (2 - rel); };
    EXPECT_NEAR(nb[0], term(rL / (1 - rL)), 1e-15);
    EXPECT_NEAR(nb[1], term((rR + rL) / (1 - rL)), 1e-15);
    EXPECT_NEAR(nb[2], term(rRt / (1 - rRt)), 1e-15);
}
