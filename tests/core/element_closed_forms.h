#pragma once
// The impedance of every circuit element written out in extended precision,
// independently of the engine's arithmetic (std::complex<long double>), for
// the tests and the fuzz target that hold the engine's values against them.
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <map>
#include <vector>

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

// The guarded complex division 1/F: below |F|^2 = 1e-64 the larger part of F
// is taken at least 1e-32 in size, so the reciprocal saturates near 1e32.
inline CL GuardedRecip(CL f) {
    const double u = static_cast<double>(f.real()), v = static_cast<double>(f.imag());
    if (u * u + v * v >= 1e-64) return 1.0L / f;
    auto clamp = [](double x) {
        const double s = x >= 0.0 ? 1.0 : -1.0;
        return std::fabs(x) < 1e-32 ? s * 1e-32 : (std::fabs(x) > 1e32 ? s * 1e32 : x);
    };
    if (std::fabs(v) > std::fabs(u)) {
        const double t = clamp(v), r = u / t, den = r * u + t;
        return CL(r / den, -1.0 / den);
    }
    const double t = clamp(u), r = v / t, den = r * v + t;
    return CL(1.0 / den, -r / den);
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
        // Where the Gaussian is above e^-81 (the rest adds nothing a double holds).
        const L reach = 9.0L * eps;
        const L sign = b >= a ? 1.0L : -1.0L;
        const L lo = std::max(std::min(a, b), -reach), hi = std::min(std::max(a, b), reach);
        auto g = [&](L x) { return std::exp(-(x / eps) * (x / eps)); };
        const L width = std::min(1.0L, eps);
        const CL i = sign * SimpsonL([&](L x) { return g(x) / (1.0L + J * wt * std::exp(x)); }, lo, hi, width);
        const CL nrm = sign * SimpsonL([&](L x) { return CL(g(x)); }, lo, hi, width);
        r = i / nrm;
    }
    kept[key] = r;
    return r;
}

// The elements whose series value is a scale times the guarded reciprocal of
// a factor (B, J, I: Y0 and F; D, E, F: j w C and the response): their
// impedance is 1/(scale factor). False for the others.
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

// The value at the series level, where it differs from Exact: a scale times
// a guarded reciprocal.
inline CL ExactSeries(char letter, const std::vector<double>& p, L w) {
    CL scale, factor;
    if (ScaledFactor(letter, p, w, scale, factor)) return GuardedRecip(factor) / scale;
    return Exact(letter, p, w);
}

}  // namespace pellucor::closedforms
