// The continuity figure of each degree (how well the tail polynomials meet
// the five lowest measured points) checked against the same criterion
// computed independently here: 113-bit arithmetic, powers of ln w as the
// basis, Gauss-Legendre panels for every integral and Gaussian elimination.
// With the ill-conditioned tail system of degrees 5 to 8 the figures must
// measure the data, not the rounding of the quadrature.
#include <gtest/gtest.h>

#include <quadmath.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <vector>

#include "core/ProgramState.h"
#include "kk/TailExtrapolation.h"
#include "kk_test_support.h"
#include "platform/testing/Doubles.h"

namespace pellucor {
namespace {

using Q = __float128;
// Worked out in 113-bit arithmetic because M_PI as a double would limit the whole reference to
// about 16 digits.
const Q kPiQ = 4 * atanq(Q(1));

// Gauss-Legendre nodes and weights on [-1, 1] by Newton's method.
struct GaussLegendre {
    std::vector<Q> x, w;
    explicit GaussLegendre(int n) {
        for (int i = 1; i <= n; ++i) {
            // Close starting guess for the i-th root of the Legendre polynomial P_n, so that
            // Newton converges to a different root for each i.
            Q z = cosq(kPiQ * (i - Q(0.25)) / (n + Q(0.5))), dp = 0;
            for (int it = 0; it < 100; ++it) {
                Q p0 = 1, p1 = z;
                for (int k = 2; k <= n; ++k) {
                    // Three-term recurrence: after the loop p1 holds P_n(z) and p0 holds
                    // P_(n-1)(z), which the derivative formula below needs.
                    const Q p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                dp = n * (z * p1 - p0) / (z * z - 1);
                const Q dz = p1 / dp;
                z -= dz;
                if (fabsq(dz) < Q(1e-33)) break;
            }
            x.push_back(z);
            w.push_back(2 / ((1 - z * z) * dp * dp));
        }
    }
    // The integral of f over [a, b] in panels of at most `width`.
    template <class F>
    Q Integrate(const F& f, Q a, Q b, Q width) const {
        // At least one panel, so an empty range gives h = 0 and the integral 0 instead of a
        // division by zero.
        const int panels = std::max(1, static_cast<int>(ceilq((b - a) / width)));
        const Q h = (b - a) / panels;
        Q s = 0;
        for (int p = 0; p < panels; ++p) {
            const Q mid = a + (p + Q(0.5)) * h;
            for (size_t i = 0; i < x.size(); ++i) s += w[i] * f(mid + x[i] * h / 2) * h / 2;
        }
        return s;
    }
};

// The continuity of degree n for Z'(inf) = zrInf from the measured points
// of State().Spectrum.
double ReferenceContinuity(int n, double zrInf) {
    // Static, so the nodes are computed once and serve every degree. Twenty nodes integrate
    // polynomials up to degree 39 exactly.
    static const GaussLegendre gl(20);
    const SpectrumBlock& sp = State().Spectrum;
    const int m = sp.FilePointCount;
    std::vector<Q> u(m + 1), re(m + 1), im(m + 1);
    for (int i = 1; i <= m; ++i) {
        u[i] = logq(sp.Omega[i]);
        re[i] = sp.ZReal[i];
        im[i] = sp.ZImag[i];
    }
    auto data = [&](Q uq, Q& yr, Q& yi) {
        // The frequencies fall with the index, so this stops at the first point at or below uq,
        // and uq lies between u[i] and u[i - 1]. Starting at 2 and stopping at m keeps both
        // neighbours valid.
        int i = 2;
        while (i < m && u[i] > uq) ++i;
        const Q t = (uq - u[i - 1]) / (u[i] - u[i - 1]);
        yr = (1 - t) * re[i - 1] + t * re[i];
        yi = (1 - t) * im[i - 1] + t * im[i];
    };
    // Z' above the highest point: the power law through the five highest.
    Q sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int k = 1; k <= 5; ++k) {
        const Q y = logq(re[k]);
        sx += u[k];
        sy += y;
        sxx += u[k] * u[k];
        sxy += u[k] * y;
    }
    // Least-squares line ln Z' = a1 + a2 ln w, which requires positive real parts at these five
    // points.
    const Q a2 = (5 * sxy - sx * sy) / (5 * sxx - sx * sx), a1 = (sy - a2 * sx) / 5;
    const Q n0 = sp.Omega[m], w1 = sp.Omega[1];
    // Closed form of Int exp(a1) x^(a2 - 2) dx from w1 to infinity, finite only for a2 < 1. It
    // takes x^2 - w0^2 as x^2, because the collocation frequencies lie below the lowest measured
    // point, far under w1.
    const Q tail = -expq(a1) * powq(w1, a2 - 1) / (a2 - 1);

    const Q wl = Q(0.01) * (Q(sp.Omega[m]) / Q(State().Extrap.ExtrapDivisor));
    const int size = 2 * n + 2;
    // Dividing by 2n + 3 keeps all 2n + 2 collocation points strictly between wl and n0. With a
    // divisor of 100 and n = 4, n0 / wl is 1e4 and ten points stand ln(1e4) / 11 = 0.837 apart. A
    // point at n0 itself would make logRatio below infinite.
    const Q step = logq(n0 / wl) / (2 * n + 3);
    const Q low = logq(Q(0.01) * wl), high = logq(n0);
    std::vector<Q> colloc(size + 1);
    for (int i = 1; i <= size; ++i) colloc[i] = logq(n0) - i * step;
    // Panel boundaries at every collocation frequency, so that no node falls
    // on the removable singularity of the basis integrands.
    std::vector<Q> cuts{low};
    // colloc falls with i, so counting down keeps the cuts rising.
    for (int i = size; i >= 1; --i) cuts.push_back(colloc[i]);
    cuts.push_back(high);
    // The integrals of every power k = 0..n at once.
    auto basisIntegrals = [&](bool realPart, Q u0) {
        const Q w0 = expq(u0);
        std::vector<Q> l0k(n + 1), sum(n + 1, 0);
        for (int k = 0; k <= n; ++k) l0k[k] = powq(u0, k);
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            const Q a = cuts[c], b = cuts[c + 1];
            const int panels = std::max(1, static_cast<int>(ceilq((b - a) / Q(0.5))));
            const Q h = (b - a) / panels;
            for (int p = 0; p < panels; ++p)
                for (size_t i = 0; i < gl.x.size(); ++i) {
                    const Q uu = a + (p + Q(0.5)) * h + gl.x[i] * h / 2, x = expq(uu);
                    const Q weight = gl.w[i] * h / 2 * x / (x * x - w0 * w0);
                    Q lk = 1;
                    for (int k = 0; k <= n; ++k) {
                        // Subtracting the value at w0 removes the pole of the kernel. The
                        // subtracted part has a closed form, added back through logRatio when the
                        // matrix is filled.
                        sum[k] += weight * (realPart ? lk - l0k[k] : x * lk - w0 * l0k[k]);
                        lk *= uu;
                    }
                }
        }
        return sum;
    };
    auto dataIntegral = [&](bool realPart, Q u0) {
        const Q w0 = expq(u0);
        Q s = 0;
        // One interval at a time, because the interpolated data have a kink at each measured point
        // and Gauss-Legendre converges fast only on smooth pieces. No pole arises, since w0 lies
        // below n0.
        for (int i = m; i >= 2; --i)
            s += gl.Integrate(
                [&](Q uu) {
                    Q yr, yi;
                    data(uu, yr, yi);
                    const Q x = expq(uu);
                    // The extra factor x comes from dx = x du, as the integration runs over ln x.
                    return (realPart ? yr * x : yi * x * x) / (x * x - w0 * w0);
                },
                u[i], u[i - 1], Q(1.0));
        return s;
    };
    // Columns 1 to n + 1 hold the coefficients of the Z' polynomial, n + 2 to 2n + 2 those of Z'',
    // and the last column the right side. For n = 4 these are 1 to 5, 6 to 10 and 11.
    std::vector<std::vector<Q>> a(size + 1, std::vector<Q>(size + 2, 0));
    for (int i = 1; i <= size; ++i) {
        const Q ui = colloc[i], wi = expq(ui);
        const Q logRatio = logq((n0 - wi) / (n0 + wi));
        const std::vector<Q> integral = basisIntegrals(i % 2 == 1, ui);
        for (int k = 0; k <= n; ++k) {
            const Q lk = powq(ui, k);
            // Odd rows demand that Z'' at the collocation frequency equals the transform of Z',
            // even rows the reverse, where Z'(inf) enters. Alternating them gives n + 1 equations
            // of each kind, as many as unknowns.
            if (i % 2 == 1) {
                a[i][k + 1] = 2 / kPiQ * wi * integral[k] + lk * logRatio / kPiQ;
                a[i][n + 2 + k] = lk;
            } else {
                a[i][k + 1] = lk;
                a[i][n + 2 + k] = -2 / kPiQ * integral[k] - lk * logRatio / kPiQ;
            }
        }
        a[i][size + 1] = i % 2 == 1 ? -2 / kPiQ * wi * (dataIntegral(true, ui) + tail)
                                    : 2 / kPiQ * dataIntegral(false, ui) + Q(zrInf);
    }
    // Gaussian elimination with partial pivoting.
    for (int c = 1; c <= size; ++c) {
        int p = c;
        for (int r = c + 1; r <= size; ++r)
            if (fabsq(a[r][c]) > fabsq(a[p][c])) p = r;
        std::swap(a[p], a[c]);
        for (int r = c + 1; r <= size; ++r) {
            const Q f = a[r][c] / a[c][c];
            // Running to size + 1 carries the right side along, so it stays consistent with the
            // row operations.
            for (int j = c; j <= size + 1; ++j) a[r][j] -= f * a[c][j];
        }
    }
    std::vector<Q> coef(size + 1);
    for (int r = size; r >= 1; --r) {
        Q s = a[r][size + 1];
        for (int j = r + 1; j <= size; ++j) s -= a[r][j] * coef[j];
        coef[r] = s / a[r][r];
    }
    Q d = 0;
    for (int i = m; i >= m - 4; --i) {
        Q p = 0, q = 0;
        for (int k = n; k >= 0; --k) {
            // Horner's rule from the highest power down, in the same variable ln w in which the
            // matrix was set up.
            p = p * u[i] + coef[k + 1];
            q = q * u[i] + coef[n + 2 + k];
        }
        const Q mod2 = p * p + q * q;
        const Q dphi = atanq(q / p) - atanq(im[i] / re[i]);
        // Squared distance relative to the modulus of the polynomial, not of the data, plus the
        // squared phase difference. With p = 110, re = 100 and equal phases of zero, the term is
        // 100 / 12100 = 0.0083.
        d += ((p - re[i]) * (p - re[i]) + (q - im[i]) * (q - im[i])) / mod2 + dphi * dphi;
    }
    return static_cast<double>(d / 5);
}

// Two arcs in series with 10 ohm: the real part runs from 310 at low frequency to 10 at high
// frequency, which is the Z'(inf) the test passes.
std::complex<double> RcrQr(double w) {
    const std::complex<double> jw(0, w);
    return 10.0 + 100.0 / (1.0 + 100.0 * 1e-4 * jw) + 200.0 / (1.0 + 200.0 * 1e-3 * std::pow(jw, 0.8));
}

class KkOrderAccuracy : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        kk::ClearTailSystemCache();
    }
    platform::testing::ScopedServices services_;
};

TEST_F(KkOrderAccuracy, ContinuityOfEveryDegreeMatchesAnIndependentPreciseComputation) {
    struct Case {
        const char* name;
        std::complex<double> (*z)(double);
    } cases[] = {
        {"R(CR)", [](double w) { return kktest::RcrImpedance(w, 10.0, 100.0, 1e-4); }},
        {"R(CR)(QR)", RcrQr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated per circuit so the second starts without the state and cached tail system of
        // the first. The settings below must follow it, because it resets the program state.
        SetUp();
        State().Options.AutoSignZImag = false;
        // Stored Z'' is -Im Z: positive for these capacitive arcs.
        ASSERT_TRUE(kktest::LoadSpectrum([&](double w, int) { return std::conj(c.z(w)); }, 1e5, 1.0, 10));
        State().Extrap.ExtrapDivisor = 100;
        // Must match ExtrapDivisor, from which the reference derives its own lower limit.
        State().Extrap.OmegaLow = State().Extrap.OmegaAtN / 100;
        std::vector<double> mine, reference;
        for (int n = 4; n <= 8; ++n) {
            // TailTrial is given only Z'(inf), so the degree has to be set in the state first,
            // while the reference takes it as an argument.
            State().Extrap.ExtrapolationOrder = n;
            mine.push_back(kk::TailTrial(10.0));
            reference.push_back(ReferenceContinuity(n, 10.0));
            EXPECT_NEAR(mine.back(), reference.back(), 1e-5 * reference.back()) << "degree " << n;
        }
        // The same ranking of the degrees.
        std::vector<int> byMine(5), byReference(5);
        // The lists hold the degrees 4 to 8 themselves, hence p - 4 to index the figures.
        std::iota(byMine.begin(), byMine.end(), 4);
        std::iota(byReference.begin(), byReference.end(), 4);
        std::sort(byMine.begin(), byMine.end(), [&](int p, int q) { return mine[p - 4] < mine[q - 4]; });
        std::sort(byReference.begin(), byReference.end(),
                  [&](int p, int q) { return reference[p - 4] < reference[q - 4]; });
        EXPECT_EQ(byMine, byReference);
    }
}

}  // namespace
}  // namespace pellucor
