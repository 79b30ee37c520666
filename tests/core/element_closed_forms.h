#pragma once
// The impedance of every circuit element written out in extended precision,
// independently of the engine's arithmetic (std::complex<long double>), and
// the accuracy each element's own arithmetic is built to carry, for the tests
// and the fuzz target that hold the engine's values against them.
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <map>
#include <vector>

#include "core/ElementKinds.h"

namespace pellucor::closedforms {

using L = long double;
using CL = std::complex<long double>;

inline const CL J(0.0L, 1.0L);
constexpr L kPiL = 3.141592653589793238462643383279502884L;

inline CL Coth(CL z) { return 1.0L / std::tanh(z); }
// z coth z and tanh(z)/z without the loss of 1/z at tiny z.
inline CL ZCoth(CL z) { return std::abs(z) < 1e-4L ? 1.0L + z * z / 3.0L : z * Coth(z); }
inline CL TanhOverZ(CL z) { return std::abs(z) < 1e-4L ? 1.0L - z * z / 3.0L : std::tanh(z) / z; }
// 2/(z sinh z), also where sinh z is beyond the range of the type.
inline CL TwoOverZSinh(CL z) {
    if (std::fabs(z.real()) < 1000.0L) return 2.0L / (z * std::sinh(z));
    const L s = z.real() > 0 ? 1.0L : -1.0L;
    return 4.0L * s * std::exp(-s * z) / z;
}

// The argument nu of the pore lines U, V (coth form of the inner factor) and
// M, N.
inline CL PoreNu(bool cothForm, L w, L w0, L w1, L kad, L w3) {
    const CL z2 = std::sqrt(J * w / w3);
    // kad coth(z2)/z2 = kad (z2 coth z2)/z2^2; kad/(z2 coth z2 - 1) with the
    // series of z2 coth z2 - 1 = z2^2/3 - z2^4/45 at small z2.
    const CL f = cothForm ? kad * ZCoth(z2) / (z2 * z2)
                          : kad / (std::abs(z2) < 1e-3L ? z2 * z2 / 3.0L - z2 * z2 * z2 * z2 / 45.0L
                                                        : z2 * Coth(z2) - 1.0L);
    const CL g = w0 / (1.0L + f);
    return std::sqrt((g + J * w) / w1);
}

// Composite Simpson rule in extended precision, 400 intervals over each
// `width` of the range, the length over which the integrand changes (for the
// distributions' integrands the rule's error is then near 1e-12).
inline CL SimpsonL(const std::function<CL(L)>& f, L a, L b, L width = 1.0L) {
    const int n = 2 * static_cast<int>(std::min(10000.0L, std::ceil(200.0L * std::fabs(b - a) / width))) + 400;
    const L h = (b - a) / n;
    CL sum = f(a) + f(b);
    for (int i = 1; i < n; ++i) sum += L(i % 2 ? 4 : 2) * f(a + i * h);
    return sum * h / 3.0L;
}

// The normalised admittance response of the distributions D, E and F at
// w tau = wt: the mean of the Debye responses 1/(1 + j wt e^(+-x)) over the
// distribution of activation energies x (each integral summed by Simpson's
// rule to about 1e-12). Kept per argument: a sweep asks for the same ones
// again and again.
inline CL DistributionResponse(char letter, const std::vector<double>& p, L wt) {
    static std::map<std::vector<double>, CL> kept;
    std::vector<double> key = p;
    key[0] = letter;
    key.push_back(static_cast<double>(wt));
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    CL r;
    if (letter == 'D' || letter == 'E') {
        const L psi = p[2], xs = p[3];
        if (letter == 'D') {
            const CL i = SimpsonL([&](L x) { return std::exp(-psi * x) / (1.0L + J * wt * std::exp(-x)); }, 0, xs);
            r = i * psi / -std::expm1(-psi * xs);
        } else {
            const CL i = SimpsonL([&](L x) {
                return std::exp(-psi * x) / (1.0L + J * wt * std::exp(x)) +
                       std::exp(-psi * x) / (1.0L + J * wt * std::exp(-x));
            }, 0, 0.5L * xs);
            r = i * psi / (2.0L * -std::expm1(-0.5L * psi * xs));
        }
    } else {
        const L eps = p[2], xl = p[3], xu = p[4], theta = p[5];
        L a = -(xu - 0.5L * xl * eps * eps), b = theta - 0.5L * xl * eps * eps;
        const L sign = b >= a ? 1.0L : -1.0L;
        // The Gaussian relative to its largest value over the range, at x0,
        // the point of the range nearest its centre: a range far out on one
        // flank has weights below what any type holds, and only their ratios
        // count. It is summed where it is above e^-81 of that value (the
        // rest adds nothing a double holds), over steps of the length over
        // which it falls there.
        const L x0 = std::clamp(0.0L, std::min(a, b), std::max(a, b));
        auto g = [&](L x) { return std::exp(-(x - x0) * (x + x0) / (eps * eps)); };
        const L reach = std::sqrt(x0 * x0 + 81.0L * eps * eps);
        const L lo = std::max(std::min(a, b), -reach), hi = std::min(std::max(a, b), reach);
        const L width = std::min({1.0L, eps, x0 != 0 ? eps * eps / (2.0L * std::fabs(x0)) : 1.0L});
        const CL i = sign * SimpsonL([&](L x) { return g(x) / (1.0L + J * wt * std::exp(x)); }, lo, hi, width);
        const CL nrm = sign * SimpsonL([&](L x) { return CL(g(x)); }, lo, hi, width);
        r = i / nrm;
    }
    kept[key] = r;
    return r;
}

// The elements whose impedance is 1/(scale factor) (B, J, I: Y0 and F; D, E,
// F: j w C and the response). False for the others.
inline bool ScaledFactor(char letter, const std::vector<double>& p, L w, CL& scale, CL& factor) {
    const L s = w / L(p.size() > 1 ? p[1] : 1.0);
    switch (letter) {
        case 'B': {
            const CL z = std::sqrt(J * s);
            const CL pn = std::pow(s, L(p[3])) * std::polar(1.0L, L(p[3]) * kPiL / 2);
            const CL kappa = ZCoth(z);
            scale = p[0];
            factor = (J * s + L(p[2]) * pn * kappa) / (L(p[2]) * pn + kappa);
            return true;
        }
        case 'J':
        case 'I': {
            const L a = p[2], lam = p[3];
            const CL z = std::sqrt(J * s);
            scale = p[0];
            if (letter == 'J') {
                const CL t1 = TanhOverZ(z), t2 = TanhOverZ(lam * z);
                factor = (1.0L / lam + a * J * s * t1 * t2) / (a * t2 + t1 / lam);
            } else {
                const CL c1 = ZCoth(z), c2 = ZCoth(lam * z);
                factor = J * s * (lam * c1 + a * c2) / (a * c1 * c2 + lam * J * s);
            }
            return true;
        }
        case 'D':
        case 'E':
        case 'F':
            scale = J * w * L(p[0]);
            factor = DistributionResponse(letter, p, w * L(p[1]));
            return true;
        default: return false;
    }
}

// The impedance of an element alone, at angular frequency w, with the values
// p as a person gives them. A constant-phase exponent beyond 1 in size is
// used as 0.99, as the evaluator documents.
inline CL Exact(char letter, const std::vector<double>& p, L w) {
    CL scale, factor;
    if (ScaledFactor(letter, p, w, scale, factor)) return 1.0L / (scale * factor);
    const L p0 = p[0];
    const CL s = std::sqrt(J * w);
    switch (letter) {
        case 'R': return p0;
        case 'C': return 1.0L / (J * w * p0);
        case 'L': return J * w * p0;
        case 'W': return 1.0L / (p0 * s);
        case 'Q': {
            L n = p[1];
            if (std::fabs(n) > 1.0L) n = n > 0 ? 0.99L : -0.99L;
            return 1.0L / (p0 * std::pow(w, n) * std::polar(1.0L, n * kPiL / 2));
        }
        case 'T': return 1.0L / (p0 * s * std::tanh(L(p[1]) * s));
        case 'O': return 1.0L / (p0 * s * Coth(L(p[1]) * s));
        case 'G': return 1.0L / (p0 * std::sqrt(L(p[1]) + J * w));
        case 'H': {
            const CL base = 1.0L + std::pow(w * L(p[1]), L(p[2])) * std::polar(1.0L, L(p[2]) * kPiL / 2);
            return std::pow(base, L(p[3])) / (J * w * p0);
        }
        case 'P': {
            const CL z = std::sqrt(J * w / L(p[1]));
            return p0 * ZCoth(z) / (z * z);
        }
        case 'U':
        case 'M': {
            const CL nu = PoreNu(letter == 'U', w, p[2], p[3], p[4], p[5]);
            return p0 * ZCoth(nu) / (nu * nu) + L(p[1]) * (1.0L + TwoOverZSinh(nu));
        }
        case 'V':
        case 'N': return p0 * TanhOverZ(PoreNu(letter == 'V', w, p[1], p[2], p[3], p[4]));
        case 'Y': {
            const CL z2 = std::sqrt(J * w / L(p[6]));
            const CL zd = L(p[5]) * TanhOverZ(z2);
            const CL zf = 1.0L / (1.0L / L(p[2]) + J * w * L(p[1]));
            const CL zi = 1.0L / (1.0L / (L(p[4]) + zd) + J * w * L(p[3]));
            const CL nu = std::sqrt(1.0L / (zi + zf));
            return p0 * ZCoth(nu) / (nu * nu);
        }
        case 'X': {
            const CL zp = p0 / (1.0L + std::pow(w * L(p[1]) * p0, L(p[2])) * std::polar(1.0L, L(p[2]) * kPiL / 2));
            return std::sqrt(L(p[3]) * zp) / L(p[4]) * Coth(L(p[5]) * std::sqrt(L(p[3]) / zp));
        }
        case 'S': {
            // (1/Y0) (1/(alpha j B w) + B dtsqr / beta), alpha = tanh(z)/z,
            // beta = z coth z, z = sqrt(j B^2 w).
            const L b = p[1];
            const CL z = std::sqrt(J * b * b * w);
            return (1.0L / (TanhOverZ(z) * J * b * w) + b * L(p[2]) / ZCoth(z)) / p0;
        }
        default: return 0.0L;
    }
}

// 1/sqrt(2) as the W, T, O and G elements carry it (six digits): its relative
// error is 3.1e-7 and enters their values once.
inline constexpr double kRootHalfError = 3.1e-7;
// One square root with single-precision intermediates: the float rounding of
// r and w and of the roots inside, a few units of 6e-8. An element's value
// moves by at most about twice a root's error (coth(z)/z and its kin have
// logarithmic slopes up to 2 in size), so each root is allowed 2 to 3 times
// this, by how the roots of an element are chained.
inline constexpr double kFloatRoot = 2.5e-7;

// T and O: admittance Y0 sqrt(jw) tanh(B sqrt(jw)) or coth; x = B sqrt(2w).
// Below x = 0.1 the evaluator uses two terms of the series, whose first
// neglected term is at most x^4/30 of the value, and 0.33333 for 1/3 in a term
// of relative size x^2/6; above x = 10 it takes tanh = coth = 1, off by
// 2 e^-x; between, the rounded 1/sqrt(2) enters value and argument (the
// argument's logarithmic derivative is at most 1 in size), so twice.
inline double DiffusionTol(double w, double b) {
    const double x = b * std::sqrt(2.0 * w);
    if (x < 0.1) return x * x * x * x / 20.0 + 2e-6 * x * x + 1e-9;
    if (x > 10.0) return 2.2 * std::exp(-x) + 2.0 * kRootHalfError;
    return 3.0 * kRootHalfError;
}

// U, V, M, N beyond their three single-precision roots:
//  - the inner factor D = z2 coth z2 (- 1 for M and N) comes from a coth
//    whose denominator cosh 2a - cos 2b of the near-1 terms carries an
//    absolute rounding of about eps/|z2|^2; relative to D (about |z2|^2/3
//    for M and N) that is eps/(|z2|^2 |D|), and it reaches Z through g, in
//    the share g/(g + jw) of the root's argument;
//  - the complex sinh of U and M takes sinh x = x and cosh x = 1 + x^2/2
//    for a real part |x| < 0.1, off by x^3/6 and x^4/24, which the Xb term
//    2 Xb/(nu sinh nu) turns into 2 Xb (x^3/6 + x^4/24)/(|nu| |sinh nu|^2).
inline double LineTol(bool cothForm, double w, const std::vector<double>& p, bool withXb) {
    const size_t o = withXb ? 1 : 0;
    const L w0 = p[1 + o], w1 = p[2 + o], kad = p[3 + o], w3 = p[4 + o];
    const CL z2 = std::sqrt(J * L(w) / w3);
    const L z2sq = std::abs(z2) * std::abs(z2);
    const CL d = cothForm ? ZCoth(z2)
                          : (std::abs(z2) < 1e-3L ? z2 * z2 / 3.0L - z2 * z2 * z2 * z2 / 45.0L : z2 * Coth(z2) - 1.0L);
    const double rho = std::min(2.0, static_cast<double>(4.0 * 2.2e-16 * (1.0 + 1.0 / z2sq) / std::abs(d)));
    const CL f = cothForm ? kad * ZCoth(z2) / (z2 * z2) : kad / d;
    const CL g = w0 / (1.0L + f);
    const double share = static_cast<double>(std::abs(g) / std::abs(g + J * L(w)));
    double tol = 6.0 * kFloatRoot + 2.0 * rho * share;
    if (withXb) {
        const CL nu = std::sqrt((g + J * L(w)) / w1);
        const L x = std::fabs(nu.real());
        if (x < 0.1L) {
            const CL z = L(p[0]) * ZCoth(nu) / (nu * nu) + L(p[1]) * (1.0L + 2.0L / (nu * std::sinh(nu)));
            const L sh = std::abs(std::sinh(nu));
            const L err = 2.0L * L(p[1]) * (x * x * x / 6.0L + x * x * x * x / 24.0L) / (std::abs(nu) * sh * sh);
            tol += static_cast<double>(1.5L * err / std::abs(z));
        }
    }
    return tol;
}

// B, J, I with s = w/w0, z = sqrt(js): below s = 1e-6 z coth z and
// tanh(z)/z are taken as 1, off by s/3; above s = 100 coth z and tanh z
// are taken as 1, off by 2 e^(-sqrt(2s)).
inline double CutTol(double s) {
    if (s < 1e-6) return s / 2.0;
    if (s > 100.0) return 2.2 * std::exp(-std::sqrt(2.0 * s));
    return 0.0;
}

// The relative deviation (of |Z|) an element's own arithmetic is built to
// carry at angular frequency w with the values p.
inline double Tolerance(char letter, const std::vector<double>& p, double w) {
    switch (letter) {
        case 'W':
        case 'G': return kRootHalfError + 1e-9;
        case 'T':
        case 'O': return DiffusionTol(w, p[1]);
        case 'P': return 3.0 * kFloatRoot;
        case 'U':
        case 'M': return LineTol(letter == 'U', w, p, true);
        case 'V':
        case 'N': return LineTol(letter == 'V', w, p, false);
        case 'Y': return 6.0 * kFloatRoot;
        case 'X': return 4.0 * kFloatRoot;
        case 'S': {
            // Below u = 0.001 alpha and beta are taken as 1, off by u^2/3
            // each; above u = 100 the hyperbolic factors are taken as 1, off
            // by 2 e^(-u sqrt 2), below 1e-60.
            const double u = std::sqrt(w) * p[1];
            return 3.0 * kFloatRoot + (u < 0.001 ? u * u : 0.0);
        }
        case 'B': return 3.0 * kFloatRoot + 2.0 * CutTol(w / p[1]);
        case 'J':
        case 'I': return 3.0 * kFloatRoot + 2.0 * (CutTol(w / p[1]) + CutTol(p[3] * p[3] * w / p[1]));
        // The integrations stop at an estimated 1e-6 of each of I1 and I2
        // (and of F's normalising integral): 1e-6 of each part, sqrt 2 of
        // that on the whole, plus 1e-6 for F.
        case 'D':
        case 'E':
        case 'F': return 2.5e-6;
        default: return 1e-9;
    }
}

// Where the closed forms here hold for a parameter: all of its sizes, but
// an exponent only up to 1 (beyond, the powers leave the principal branch)
// and a distribution's shape within the sizes it is made for (within them the
// test's own integration holds).
inline bool FormulasHold(const ElementKind& kind, double x) {
    if (kind.Class == KindClass::Exponent) return x <= 1.0;
    if (kind.Class == KindClass::Special) return x >= 0.1 && x <= 50.0;
    return true;
}

}  // namespace pellucor::closedforms
