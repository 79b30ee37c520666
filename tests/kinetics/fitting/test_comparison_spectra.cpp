// The spectra a kinetic fit compares and their impedance chi-squared, against
// spectra worked out here from the circuit's elements: Cdl parallel to Rt and
// to the (LR) or (CR) branches, Z = 1/(1/Rt + j w Cdl + sum of branch
// admittances).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "kinetics/fitting/ComparisonSpectra.h"

using namespace pellucor;
using namespace pellucor::kinfit;

namespace {

using cd = std::complex<double>;

// (CR(LR)(LR)(LR)): Cdl, Rt, then L_k, R_k.
std::vector<double> kElementsLR = {3e-5, 12.0, 0.5, 40.0, -2.0, -90.0, 8.0, 300.0};

cd CircuitImpedance(const std::vector<double>& e, CircuitType type, double w) {
    cd y = 1.0 / e[1] + cd(0, w * e[0]);
    for (size_t k = 2; k + 1 < e.size(); k += 2) {
        const cd branch = type == CircuitType::LRBased ? cd(e[k + 1], w * e[k]) : cd(e[k + 1], -1.0 / (w * e[k]));
        y += 1.0 / branch;
    }
    return 1.0 / y;
}

FitQuantities TargetsOf(const std::vector<double>& e, CircuitType type, int n) {
    FitQuantities q;
    std::string err;
    EXPECT_TRUE(PrepareTargets(type, n, e, q, err)) << err;
    return q;
}

SpectrumSettings Settings(int n, double cdl) {
    SpectrumSettings s;
    s.species = n;
    s.compared = {1, 2, 3, 5, 6, 7, 9};
    s.cdl = cdl;
    s.minExponent = -2;
    s.maxExponent = 6;
    s.area = 4e-4;
    s.useArea = true;
    return s;
}

}  // namespace

TEST(ComparisonSpectra, SpectrumOfTheCoefficientsIsTheCircuitsSpectrum) {
    // (CR) branches: Rp shown, 1/Rt = 1/Rp + sum 1/R_k is what quantity 9 holds.
    const std::vector<double> cr = {3e-5, 20.0, 1e-3, 40.0, 2e-2, -90.0, 0.5, 300.0};
    for (auto [e, type] : {std::pair{kElementsLR, CircuitType::LRBased}, std::pair{cr, CircuitType::CRBased}}) {
        const FitQuantities q = TargetsOf(e, type, 3);
        for (bool useArea : {true, false}) {
            SpectrumSettings s = Settings(3, e[0]);
            s.useArea = useArea;
            Spectrum sp;
            ASSERT_TRUE(SpectrumFromCoefficients(q, s, sp));
            ASSERT_EQ(sp.points(), 83);
            EXPECT_EQ(sp.frequency[0], 1e6);
            EXPECT_NEAR(sp.frequency.back(), 0.0113078, 1e-6);
            const double scale = useArea ? 1.0 : 1.0 / 4e-4;
            for (int i = 0; i < sp.points(); ++i) {
                const auto k = static_cast<size_t>(i);
                const cd z = CircuitImpedance(e, type, 6.283184 * sp.frequency[k]) * scale;
                EXPECT_NEAR(sp.zReal[k], z.real(), 1e-9 * std::abs(z)) << i;
                EXPECT_NEAR(sp.zImag[k], -z.imag(), 1e-9 * std::abs(z)) << i;
            }
        }
    }
}

TEST(ComparisonSpectra, OnlyTheComparedCoefficientsEnter) {
    // Example A compares 1, 2, 5, 6, 9: a3 and a7 of the column are ignored.
    FitQuantities q = TargetsOf({3e-5, 12.0, 0.5, 40.0, -2.0, -90.0}, CircuitType::LRBased, 2);
    SpectrumSettings s = Settings(2, 3e-5);
    s.compared = {1, 2, 5, 6, 9};
    Spectrum plain, noisy;
    ASSERT_TRUE(SpectrumFromCoefficients(q, s, plain));
    q[3] = 1e9;
    q[7] = -4e9;
    ASSERT_TRUE(SpectrumFromCoefficients(q, s, noisy));
    EXPECT_EQ(plain.zReal, noisy.zReal);
    EXPECT_EQ(plain.zImag, noisy.zImag);
}

TEST(ComparisonSpectra, ChiSquareWeighsByTheTargetModulus) {
    // Target: the circuit above at two potentials (the second with Rt
    // doubled); model: Rt taken 10 percent larger. The chi-squared is worked
    // out here from the circuits' impedances.
    std::vector<double> e1 = kElementsLR, e2 = kElementsLR;
    e2[1] *= 2;
    std::vector<double> m1 = e1, m2 = e2;
    m1[1] *= 1.1;
    m2[1] *= 1.1;
    const std::vector<FitQuantities> targets = {TargetsOf(e1, CircuitType::LRBased, 3),
                                                TargetsOf(e2, CircuitType::LRBased, 3)};
    const std::vector<FitQuantities> model = {TargetsOf(m1, CircuitType::LRBased, 3),
                                              TargetsOf(m2, CircuitType::LRBased, 3)};
    const SpectrumSettings s = Settings(3, 3e-5);
    double sum = 0;
    int points = 0;
    for (int m = 0; m < 2; ++m) {
        const auto& te = m == 0 ? e1 : e2;
        const auto& me = m == 0 ? m1 : m2;
        points = 0;
        for (double f = 1e6; points == 0 || f > 1e-2; f *= 0.8, ++points) {
            const cd zt = CircuitImpedance(te, CircuitType::LRBased, 6.283184 * f);
            const cd zm = CircuitImpedance(me, CircuitType::LRBased, 6.283184 * f);
            sum += std::norm(zt - zm) / std::norm(zt);
        }
    }
    const double expected = sum / (2.0 * points);
    EXPECT_GT(expected, 1e-4);
    EXPECT_NEAR(ImpedanceChiSquare(targets, model, s), expected, 1e-9 * expected);
    EXPECT_EQ(ImpedanceChiSquare(targets, targets, s), 0.0);
    ComparisonSpectra c;
    ASSERT_TRUE(BuildComparisonSpectra(targets, model, s, c));
    EXPECT_EQ(c.points, 83);
    EXPECT_EQ(c.target.size(), 2u);
}

TEST(ComparisonSpectra, PointLimitAndOnePointSpans) {
    const FitQuantities q = TargetsOf(kElementsLR, CircuitType::LRBased, 3);
    SpectrumSettings s = Settings(3, 3e-5);
    s.minExponent = -20;
    s.maxExponent = 20;
    Spectrum sp;
    ASSERT_TRUE(SpectrumFromCoefficients(q, s, sp));
    EXPECT_EQ(sp.points(), 200);
    s.minExponent = s.maxExponent = 3;
    ASSERT_TRUE(SpectrumFromCoefficients(q, s, sp));
    EXPECT_EQ(sp.points(), 1);
    EXPECT_EQ(sp.frequency[0], 1e3);
}
