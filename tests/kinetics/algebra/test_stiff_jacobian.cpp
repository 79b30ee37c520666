// Faradaic admittance of stiff, non-normal 4 x 4 (and 3 x 3) Jacobians:
// relaxations spread over six decades and more, rate constants over +-3
// decades. The coefficients must keep their digits there; the reference is
// an independent solve of (j omega I - J) x = u in long double, written here.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "core/NumericLib.h"
#include "kinetics/algebra/TransferFunction.h"

namespace pellucor {
namespace {

using C = std::complex<long double>;

// w^T (j omega I - J)^-1 u by Gaussian elimination with partial pivoting.
std::complex<double> ReferenceAdmittance(int n, const double J[4][4], const double* u, const double* w,
                                         double omega) {
    C A[4][5];
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) A[i][j] = C(i == j ? 0.0L : 0.0L, i == j ? omega : 0.0L) - C(J[i][j], 0);
        A[i][n] = C(u[i], 0);
    }
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int i = c + 1; i < n; ++i)
            if (std::abs(A[i][c]) > std::abs(A[p][c])) p = i;
        for (int j = 0; j <= n; ++j) std::swap(A[p][j], A[c][j]);
        for (int i = c + 1; i < n; ++i) {
            const C f = A[i][c] / A[c][c];
            for (int j = c; j <= n; ++j) A[i][j] -= f * A[c][j];
        }
    }
    C x[4], y = 0;
    for (int i = n - 1; i >= 0; --i) {
        C r = A[i][n];
        for (int j = i + 1; j < n; ++j) r -= A[i][j] * x[j];
        x[i] = r / A[i][i];
        y += C(w[i], 0) * x[i];
    }
    return {static_cast<double>(y.real()), static_cast<double>(y.imag())};
}

double WorstRelativeError(int n, const double J[4][4], const double* u, const double* w) {
    DMatrix Jm = AllocMatrix(1, n, 1, n);
    DVector um = AllocVector(1, n), wm = AllocVector(1, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) Jm[i][j] = J[i - 1][j - 1];
        um[i] = u[i - 1];
        wm[i] = w[i - 1];
    }
    TransferCoefficients a{};
    BranchElements e{};
    const KineticStatus st = TransferFunctionFromRealJacobian(CircuitType::LRBased, n, Jm, um, wm, a, e);
    EXPECT_TRUE(st == KineticStatus::Ok || st == KineticStatus::ComplexPoles || st == KineticStatus::ZeroResidue ||
                st == KineticStatus::RepeatedPoles || st == KineticStatus::NoConvergence)
        << KineticStatusName(st);
    double worst = 0;
    for (int d = -5; d <= 9; ++d) {
        const double omega = std::pow(10.0, d);
        const std::complex<double> ref = ReferenceAdmittance(n, J, u, w, omega);
        const Complex y = FaradaicAdmittance(n, omega, a);
        const double err = std::abs(std::complex<double>(y.re, y.im) - ref) / std::abs(ref);
        worst = std::max(worst, err);
    }
    return worst;
}

// The four-species dissolution scheme: J = -M/Gamma with rate constants
// spread over +-3 decades about 1e-7 mol/cm2 s.
TEST(StiffJacobian, FourSpeciesWithRateConstantsOverSixDecades) {
    std::mt19937 rng(20261212);
    std::uniform_real_distribution<double> decade(-3, 3), sign(-1, 1), mag(-2, 2);
    double worst = 0;
    for (int trial = 0; trial < 300; ++trial) {
        double k[11];
        for (int i = 1; i <= 10; ++i) k[i] = 1e-7 * std::pow(10.0, decade(rng)) * std::pow(10.0, decade(rng) / 3);
        const double G = 2e-9;
        const double M[4][4] = {{k[1] + k[2] + k[3] + k[6], k[1] - k[4], k[1] - k[7], k[1]},
                                {-k[3], k[4], 0, 0},
                                {-k[6], 0, k[7] + k[9], -k[10]},
                                {0, 0, -k[9], k[10]}};
        double J[4][4], u[4], w[4];
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) J[i][j] = -M[i][j] / G;
            u[i] = sign(rng) * std::pow(10.0, mag(rng));
            w[i] = sign(rng) * std::pow(10.0, mag(rng));
        }
        worst = std::max(worst, WorstRelativeError(4, J, u, w));
    }
    // The expansions in powers of J gave 1e-5 and worse here.
    EXPECT_LT(worst, 1e-9);
}

// A constructed non-normal matrix: J = P diag(-1e-3, -1e-1, -10, -1e3) P^-1
// with P unit upper triangular of large entries, so the eigenvectors are
// nearly parallel; and its three-species corner.
TEST(StiffJacobian, NonNormalWithRelaxationsOverSixDecades) {
    const double lambda[4] = {-1e-3, -1e-1, -10, -1e3};
    const double t = 30;  // off-diagonal size of P
    // P = I + t N (N strictly upper with ones), P^-1 computed by back substitution.
    double P[4][4] = {}, Pi[4][4] = {};
    for (int i = 0; i < 4; ++i) {
        P[i][i] = 1;
        for (int j = i + 1; j < 4; ++j) P[i][j] = t;
    }
    for (int c = 0; c < 4; ++c)
        for (int i = 3; i >= 0; --i) {
            double r = i == c ? 1 : 0;
            for (int j = i + 1; j < 4; ++j) r -= P[i][j] * Pi[j][c];
            Pi[i][c] = r;
        }
    double J[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int q = 0; q < 4; ++q) s += P[i][q] * lambda[q] * Pi[q][j];
            J[i][j] = s;
        }
    const double u[4] = {1, -2, 0.5, 3}, w[4] = {0.7, 1.3, -2, 0.4};
    EXPECT_LT(WorstRelativeError(4, J, u, w), 1e-9);
    EXPECT_LT(WorstRelativeError(3, J, u, w), 1e-9);
}

}  // namespace
}  // namespace pellucor
