#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/Complex.h"
#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/fitting/PatternSearch.h"
#include "kinetics/models/ChromiumPassivation.h"
#include "kinetics/models/NickelDeposition.h"

using namespace pellucor;
using namespace pellucor::kinmodels;
using kinfit::KineticFitData;

namespace {

constexpr double F = 96489.0;

KineticFitData ShippedFitData(const char* name, kinfit::FitDataLayout layout) {
    KineticFitData d;
    std::string err;
    EXPECT_TRUE(kinfit::ReadKineticFitData(std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + name, layout, d, err))
        << err;
    return d;
}

}  // namespace

// ---- nickel ------------------------------------------------------------------

// k10 = 1, k30 = 1e5, b1 = 20, b3 = 10, [NiOH+] = 0.001, beta = 1e-6 at
// E = 0: theta = 1/(1 + 0.1) = 10/11 and a = c = 4F 0.001/11, so
// I = a/2, Rt = 1/(12.5 I), R = 1/(0.25 2a 10 I/(2a)) = 1/(2.5 I),
// L = R 4F 1e-6/(2a).
TEST(NickelDeposition, ClosedFormsAtAHandCheckedPotential) {
    const NickelParams p{1.0, 1e5, 20, 10, 0.001, 1e-6};
    const NickelPoint r = NickelSteadyState(p, 0.0);
    ASSERT_EQ(r.status, KineticStatus::Ok);
    const double a = 4 * F * 0.001 / 11, I = a / 2;
    EXPECT_NEAR(r.theta, 10.0 / 11, 1e-15);
    EXPECT_NEAR(r.current, I, 1e-12 * I);
    EXPECT_NEAR(r.Rt, 1 / (12.5 * I), 1e-12 / (12.5 * I));
    EXPECT_NEAR(r.R, 1 / (2.5 * I), 1e-12 / (2.5 * I));
    const double L = (1 / (2.5 * I)) * 4 * F * 1e-6 / (2 * a);
    EXPECT_NEAR(r.L, L, 1e-12 * L);
    EXPECT_NEAR(r.a1, 1 / L, 1e-12 / L);
    EXPECT_NEAR(r.a5, r.R / L, 1e-12 * r.R / L);
    EXPECT_DOUBLE_EQ(NickelCurvePotential(1), -1.125);
    EXPECT_NEAR(NickelCurvePotential(30), -0.4, 1e-12);
    const double clamp[][2] = {{-0.3, -0.5}, {-2, -1.2}, {-0.95, -0.95}};
    for (const auto& c : clamp) EXPECT_EQ(ClampNickelPotential(c[0]), c[1]);
}

namespace {

// A data file made from known values (the window's layout: Re, Cdl, Rt, L, R
// at four fit potentials), the measured elements worked out here from the
// closed forms.
KineticFitData NickelDataFrom(const double truth[6], const double start[6], const int types[6]) {
    std::ostringstream os;
    os.precision(17);
    const char* names[6] = {"k10", "k30", "b1", "b3", "[NiOH+]", "beta"};
    os << "6\n";
    for (int i = 0; i < 6; ++i) os << start[i] << " " << types[i] << " " << names[i] << "\n";
    const double pots[4] = {-0.95, -0.98, -1.03, -1.10};
    os << "4\n-0.95 -0.98 -1.03 -1.10\n5\n";
    for (double E : pots) {
        const double k1 = truth[0] * std::exp(-truth[2] * E), k3 = truth[1] * std::exp(-truth[3] * E);
        const double th = k1 / (k1 + truth[5] * k3);
        const double a = 4 * F * k1 * (1 - th) * truth[4], c = 4 * F * truth[5] * k3 * th * truth[4];
        const double I = a * c / (a + c);
        const double Rt = 1 / (0.25 * I * (truth[2] + 3 * truth[3]));
        const double R = 1 / (0.25 * (3 * c - a) * (truth[2] - truth[3]) * I / (a + c));
        const double L = R * 4 * F * truth[5] / (a + c);
        os << 9.5 << " " << 9e-6 << " " << Rt << " " << L << " " << R << "\n";
    }
    KineticFitData d;
    std::string err;
    EXPECT_TRUE(kinfit::ParseKineticFitData(os.str(), "test copy of ni_dep.dat", kinfit::FitDataLayout::Basic, d, err))
        << err;
    return d;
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

// From start values one pattern step off, the search finds the values the
// data were made from; the results come from the optimum: "Pars in YF" is
// the objective there over 3 nPot and "Z value" its impedance misfit.
TEST(NickelDeposition, PatternSearchRecoversTheParametersOfGeneratedData) {
    // theta = 1/2 near -1.02 V, about 10 mA/cm2 there.
    const double truth[6] = {1.4e-13, 3.85, 20, 10, 0.001, 1e-6};
    const double s = 0.149;
    const double start[6] = {truth[0] / (1 - s), truth[1] / (1 + s), truth[2], truth[3] / (1 - s), 0.001, 1e-6};
    const int types[6] = {1, 1, 0, 1, 0, 0};
    const KineticFitData d = NickelDataFrom(truth, start, types);
    DVector v(1, 6);
    for (int i = 1; i <= 6; ++i) v[i] = start[i - 1];
    const auto targets = NickelTargets(d);
    const double before = NickelObjective(NickelFromValues(v), d, targets);
    const NickelSearchResult r = RunNickelSearch(kinfit::NickelRule(), v, d, 9e-6, 9.5, -2, 6);
    ASSERT_TRUE(r.search.ran) << r.search.message;
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(r.search.values[i], truth[i - 1], 1e-9 * truth[i - 1]) << i;
    EXPECT_EQ(r.search.values[3], 20.0);  // type 0 never moves
    EXPECT_LT(r.search.best, 1e-20);
    EXPECT_GT(before, 1e-3);
    const double atOptimum = NickelObjective(NickelFromValues(r.search.values), d, targets);
    EXPECT_DOUBLE_EQ(r.parsInYF, atOptimum / 12);
    EXPECT_NEAR(r.zValue, ZValueByHand(d, r.search.values, -2, 6), 1e-12);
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
    EXPECT_NEAR(el.conductance, 0.00585780317240747, 1e-16);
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
