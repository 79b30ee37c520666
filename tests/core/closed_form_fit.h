#pragma once
// Spectra and least-squares minima worked out independently of the engine:
// impedances in closed form (written here, not through the evaluator), the
// spectrum they give with noise, and a Levenberg-Marquardt minimiser of the
// same weighted chi-squared the fit minimises. Shared by the fitting-engine
// tests and the fit benchmarks; no test framework in here.
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <random>
#include <vector>

#include "core/Evaluator.h"
#include "core/ProgramState.h"

namespace pellucor::fittest {

using Cplx = std::complex<double>;
using Impedance = std::function<Cplx(double omega)>;

inline const Cplx J(0.0, 1.0);

// Constant-phase admittance Q (j w)^n.
inline Cplx Cpe(double q, double n, double w) { return q * std::pow(w, n) * std::exp(J * (n * M_PI / 2)); }

// The Warburg element at a series level, 1 / (Yo sqrt(j w)), with 1/sqrt(2)
// taken as 0.707107 as the element is defined.
inline Cplx SeriesWarburg(double yo, double w) { return 0.707107 * (1.0 - J) / (yo * std::sqrt(w)); }

// The coth element at a series level: tanh(B sqrt(jw)) / (Yo sqrt(jw)), a
// finite-length diffusion whose low-frequency limit is the resistance B / Yo.
// Where B sqrt(2 w) is large at every point it is a plain Warburg: B then
// has no influence at all (a plateau).
inline Cplx SeriesCoth(double yo, double b, double w) {
    const Cplx u = std::sqrt(J * w);
    return std::tanh(b * u) / (yo * u);
}

// n points from fmax down to fmin, evenly spaced in log f. The stored
// imaginary part has the reversed sign (positive when capacitive). With
// relNoise > 0 each part gets Gaussian noise of relNoise * |Z| drawn from
// `gen`, the real part first at every point.
inline void LoadSpectrum(const Impedance& z, int n, double fmax, double fmin, double relNoise, std::mt19937& gen) {
    SpectrumBlock& sp = State().Spectrum;
    std::normal_distribution<double> g(0.0, 1.0);
    sp.ZModMin = 1e300;
    sp.ZModMax = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double f = fmax * std::pow(fmin / fmax, (i - 1.0) / (n - 1.0));
        const double w = TwoPi * f;
        const Cplx v = z(w);
        const double m = std::abs(v);
        sp.Frequency[i] = f;
        sp.Omega[i] = w;
        sp.ZReal[i] = v.real() + (relNoise > 0 ? relNoise * m * g(gen) : 0.0);
        sp.ZImag[i] = -v.imag() + (relNoise > 0 ? relNoise * m * g(gen) : 0.0);
        sp.ZModMin = std::min(sp.ZModMin, m);
        sp.ZModMax = std::max(sp.ZModMax, m);
    }
    sp.PointCount = sp.FilePointCount = sp.ExtendedPointCount = n;
    State().Run.DataLoaded = true;
}

inline void LoadSpectrum(const Impedance& z, int n, double fmax, double fmin, double relNoise = 0.0,
                         unsigned seed = 7) {
    std::mt19937 gen(seed);
    LoadSpectrum(z, n, fmax, fmin, relNoise, gen);
}

// A circuit's impedance at angular frequency w for its values p (in the order
// of its code, as the parameter window shows them).
using ClosedFormModel = std::function<Cplx(const std::vector<double>& p, double w)>;

// Weighted residuals of both parts at every point of the spectrum in memory:
// unity weighting (0) or modulus weighting (1, by the calculated modulus).
inline std::vector<double> ClosedFormResiduals(const ClosedFormModel& z, int weighting, const std::vector<double>& p) {
    const SpectrumBlock& sp = State().Spectrum;
    std::vector<double> r;
    for (int i = 1; i <= sp.PointCount; ++i) {
        const Cplx c = z(p, sp.Omega[i]);
        const double wgt = weighting == 1 ? 1.0 / std::abs(c) : 1.0;
        r.push_back(wgt * (sp.ZReal[i] - c.real()));
        r.push_back(wgt * (sp.ZImag[i] + c.imag()));
    }
    return r;
}

inline double SumOfSquares(const std::vector<double>& v) {
    double s = 0;
    for (double e : v) s += e * e;
    return s;
}

// The chi-squared of values p against the spectrum in memory.
inline double ClosedFormChiSquare(const ClosedFormModel& z, int weighting, const std::vector<double>& p) {
    return SumOfSquares(ClosedFormResiduals(z, weighting, p));
}

// Solves a x = b by Gaussian elimination with partial pivoting; false when
// singular.
inline bool SolveLinearSystem(std::vector<std::vector<double>> a, std::vector<double>& b) {
    const size_t n = b.size();
    for (size_t c = 0; c < n; ++c) {
        size_t piv = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
        if (!(std::fabs(a[piv][c]) > 0)) return false;
        std::swap(a[piv], a[c]);
        std::swap(b[piv], b[c]);
        for (size_t r = c + 1; r < n; ++r) {
            const double f = a[r][c] / a[c][c];
            for (size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    for (size_t c = n; c-- > 0;) {
        for (size_t k = c + 1; k < n; ++k) b[c] -= a[c][k] * b[k];
        b[c] /= a[c][c];
    }
    return true;
}

// Weighted residuals at the log-magnitudes x.
using ResidualFunction = std::function<std::vector<double>(const std::vector<double>& x)>;

// Levenberg-Marquardt over the log-magnitudes x with a central-difference
// Jacobian; the entries at `capped` (0-based) stay at or below 0, as the
// logarithms of the program's constant-phase exponents do, and every entry
// within the program's limits of ln 1e-32 and ln 1e32. Returns the
// chi-squared (sum of squared residuals) reached; x holds its point.
inline double LeastSquaresDescent(const ResidualFunction& residuals, std::vector<double>& x,
                                  const std::vector<size_t>& capped = {}) {
    constexpr double kLimit = LnValueLimit;  // ln 1e32
    const size_t n = x.size();
    for (double& e : x) e = std::clamp(e, -kLimit, kLimit);
    auto isCapped = [&](size_t j) { return std::count(capped.begin(), capped.end(), j) > 0; };
    std::vector<double> r = residuals(x);
    double chi = SumOfSquares(r);
    double lambda = 1e-3;
    for (int it = 0; it < 2000 && std::isfinite(chi); ++it) {
        const size_t m = r.size();
        std::vector<std::vector<double>> jac(n, std::vector<double>(m));
        for (size_t j = 0; j < n; ++j) {
            std::vector<double> xp = x, xm = x;
            const double h = 1e-6;
            // Central differences, shifted below a cap.
            const bool atLimit = isCapped(j) && x[j] > -h;
            xp[j] += atLimit ? 0.0 : h;
            xm[j] -= atLimit ? 2 * h : h;
            const std::vector<double> rp = residuals(xp);
            const std::vector<double> rm = residuals(xm);
            for (size_t i = 0; i < m; ++i) jac[j][i] = (rp[i] - rm[i]) / (2 * h);
        }
        bool improved = false;
        for (int tries = 0; tries < 30 && !improved; ++tries) {
            // The step is solved over the entries that may move: a capped
            // entry at its cap that the step would push past it is taken out
            // and the step solved again over the rest (cutting the step back
            // afterwards would leave the others moved for a step not taken).
            std::vector<size_t> moving(n);
            for (size_t k = 0; k < n; ++k) moving[k] = k;
            std::vector<double> step(n, 0.0);
            bool solved = false;
            while (!moving.empty()) {
                const size_t q = moving.size();
                std::vector<std::vector<double>> a(q, std::vector<double>(q));
                std::vector<double> b(q);
                for (size_t u = 0; u < q; ++u) {
                    const size_t k = moving[u];
                    double g = 0;
                    for (size_t i = 0; i < m; ++i) g += jac[k][i] * r[i];
                    b[u] = -g;
                    for (size_t v = 0; v < q; ++v) {
                        double s = 0;
                        for (size_t i = 0; i < m; ++i) s += jac[k][i] * jac[moving[v]][i];
                        a[u][v] = s;
                    }
                    a[u][u] += lambda * std::max(a[u][u], 1e-300);
                }
                if (!SolveLinearSystem(a, b)) break;
                std::vector<size_t> still;
                for (size_t u = 0; u < q; ++u)
                    if (!(isCapped(moving[u]) && x[moving[u]] >= 0.0 && b[u] > 0.0)) still.push_back(moving[u]);
                if (still.size() == q) {
                    std::fill(step.begin(), step.end(), 0.0);
                    for (size_t u = 0; u < q; ++u) step[moving[u]] = b[u];
                    solved = true;
                    break;
                }
                moving = still;
            }
            if (!solved) {
                lambda *= 10;
                continue;
            }
            std::vector<double> xn = x;
            for (size_t k = 0; k < n; ++k) xn[k] = std::clamp(xn[k] + step[k], -kLimit, kLimit);
            for (size_t k : capped) xn[k] = std::min(xn[k], 0.0);
            const std::vector<double> rn = residuals(xn);
            const double cn = SumOfSquares(rn);
            if (cn < chi) {
                const double gain = (chi - cn) / chi;
                x = xn;
                r = rn;
                chi = cn;
                lambda = std::max(lambda / 10, 1e-15);
                improved = true;
                if (gain < 1e-13) return chi;
            } else {
                lambda *= 10;
            }
        }
        if (!improved) break;
    }
    return chi;
}

// The descent above on the closed-form chi-squared of values p (exponents at
// or below 1). Returns the chi-squared reached; p holds the values.
inline double ClosedFormLeastSquares(const ClosedFormModel& z, int weighting, std::vector<double>& p,
                                     const std::vector<size_t>& exponents = {}) {
    std::vector<double> x;
    for (double v : p) x.push_back(std::log(v));
    auto values = [](const std::vector<double>& lx) {
        std::vector<double> v;
        for (double e : lx) v.push_back(std::exp(e));
        return v;
    };
    const double chi = LeastSquaresDescent(
        [&](const std::vector<double>& lx) { return ClosedFormResiduals(z, weighting, values(lx)); }, x, exponents);
    p = values(x);
    return chi;
}

}  // namespace pellucor::fittest
