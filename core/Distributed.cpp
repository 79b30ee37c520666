#include "core/Distributed.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/ProgramState.h"

namespace pellucor {
namespace {

constexpr double kHalfPi = 1.5707963267948966;
// Above this size a real power is computed from its logarithm instead: the
// power itself, or what the element makes of it, would leave the range of a
// double.
constexpr double kPowerLimit = 1e260;

bool& PreciseRoots() {
    static bool precise = false;
    return precise;
}

Complex Root(Complex z) { return PreciseRoots() ? ComplexSqrtPrecise(z) : ComplexSqrt(z); }

Complex Re(double x) { return Complex{x, 0.0}; }
Complex J(double y) { return Complex{0.0, y}; }
Complex Mul(Complex a, Complex b) { return ComplexMul(a, b); }
Complex Div(Complex a, Complex b) { return ComplexDiv(a, b); }
Complex Add(Complex a, Complex b) { return ComplexAdd(a, b); }
Complex Scale(double s, Complex z) { return ComplexScale(s, z); }

// The value the level needs: the impedance itself or its reciprocal.
Complex OrRecip(bool keep, Complex z) { return keep ? z : ComplexRecip(z); }

// coth(z)/z and tanh(z)/z, the finite-length diffusion shapes.
Complex CothOver(Complex z) { return Div(ComplexCoth(z), z); }
Complex TanhOver(Complex z) { return Div(ComplexTanh(z), z); }

// sqrt(j * omega / w), the reduced diffusion argument.
Complex SqrtJ(double omega, double w) { return Root(J(omega / w)); }

// z coth z - 1. Near z = 0 the difference cancels to nothing (at |z| = 1e-8
// not one digit is left): there its series z^2/3 - z^4/45 + 2 z^6/945, whose
// next term is below 1e-15 of it for |z| < 0.01.
Complex ZCothLessOne(Complex z) {
    if (ComplexModulus(z.re, z.im) >= 0.01) return ComplexSub(Mul(z, ComplexCoth(z)), Re(1.0));
    const Complex z2 = Mul(z, z);
    const Complex z4 = Mul(z2, z2);
    return Add(Add(Scale(1.0 / 3.0, z2), Scale(-1.0 / 45.0, z4)), Scale(2.0 / 945.0, Mul(z4, z2)));
}

// Shared core of U, V, M and N: the complex argument nu of the pore line.
Complex PoreArgument(bool pore, double omega, double w0, double w1, double kad, double w3) {
    const Complex z2 = SqrtJ(omega, w3);
    Complex f;
    if (pore)  // U and V
        f = Scale(kad, CothOver(z2));
    else  // M and N
        f = Div(Re(kad), ZCothLessOne(z2));
    const Complex g = Div(Re(w0), Add(Re(1.0), f));
    return Root(Scale(1.0 / w1, Add(g, J(omega))));
}

// Xa coth(nu)/nu + Xb (1 + 2/(nu sinh nu)).
Complex LineWithEnds(Complex nu, double xa, double xb) {
    const Complex ends = Add(Re(1.0), Div(Re(2.0), Mul(nu, ComplexSinh(nu))));
    return Add(Scale(xa, CothOver(nu)), Scale(xb, ends));
}

// The three ranges of the finite diffusion factors of S, B, J and I: the full
// function in the middle, its large-argument limit above, 1 below.
enum class Range { Small, Full, Large };
Range RangeOf(double s, double low, double high) {
    if (s < low) return Range::Small;
    if (s > high) return Range::Large;
    return Range::Full;
}

// z coth z with its limits z (large) and 1 (small).
Complex ZCoth(Complex z, Range r) {
    switch (r) {
        case Range::Small: return Re(1.0);
        case Range::Large: return z;
        default: return Mul(z, ComplexCoth(z));
    }
}
// tanh(z)/z with its limits 1/z (large) and 1 (small).
Complex TanhZ(Complex z, Range r) {
    switch (r) {
        case Range::Small: return Re(1.0);
        case Range::Large: return ComplexRecip(z);
        default: return TanhOver(z);
    }
}

double Ex(double y) { return std::exp(ClampExpArg(y)); }
// The Gaussian of F, e^(-q^2), relative to its value q0sq = q0^2 at the
// point of the range nearest 0 (F's response is a ratio of two integrals of
// it: the factor e^(-q0^2) cancels, and a range far out in the tail, where it
// is below the smallest double, still has its response). Unclamped: it never
// exceeds 1 within the range, and clamped at e^-75 its tail would add e^-75
// times the length of the range, which over a range of 1e32 outweighs the
// whole distribution.
double Gauss(double q, double q0sq) { return std::exp(-(q * q - q0sq)); }

// State of the successive trapezoid rule of the integration in progress.
struct TrapezoidState {
    int count = 1;
    double s = 0.0;
};
TrapezoidState& Trapezoid() {
    static TrapezoidState t;
    return t;
}

// ---- Gauss-Legendre panels for the distribution integrals -------------------
//
// Every integrand of kinds 1 to 6 is a sum of one or two terms
//     W^m A(x) / (1 + W^2 B(x))
// where A and B are products of clamped exponentials that depend on the
// element's shape and the integration range only, and W = omega tau is the one
// quantity that changes from point to point. The range is cut where an
// exponent reaches the clamp (the integrand has a kink there; beyond the
// outermost cuts it is constant) and each piece into panels short enough for
// a 10-point Gauss-Legendre rule: the step 1/(1 + W^2 e^(-+2x)) has its
// nearest complex poles pi/2 away from the real axis, which with panels of
// half-width 1 puts the rule's error near 1e-11 of the integral; an
// exponential e^(cx) gets panels of half-width 2/|c|, the Gaussian of kinds 5
// and 6 panels of half-width eps. A, B and the weights are computed once per
// shape and range and serve every frequency point.

constexpr int kRuleOrder = 10;
constexpr int kMaxPanelsPerPiece = 4096;

struct LegendreRule {
    double node[kRuleOrder];    // on [-1, 1]
    double weight[kRuleOrder];
};

// Nodes and weights by Newton's iteration on the Legendre polynomial.
LegendreRule MakeLegendreRule() {
    LegendreRule r{};
    constexpr int n = kRuleOrder;
    constexpr double kPi = 3.141592653589793;
    for (int i = 0; i < (n + 1) / 2; ++i) {
        double x = std::cos(kPi * (i + 0.75) / (n + 0.5));
        double dp = 1.0;
        for (int iter = 0; iter < 100; ++iter) {
            double p0 = 1.0, p1 = x;
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = n * (x * p1 - p0) / (x * x - 1.0);
            const double dx = p1 / dp;
            x -= dx;
            if (std::fabs(dx) < 1e-16) break;
        }
        const double w = 2.0 / ((1.0 - x * x) * dp * dp);
        r.node[i] = -x;
        r.node[n - 1 - i] = x;
        r.weight[i] = r.weight[n - 1 - i] = w;
    }
    return r;
}

const LegendreRule& Legendre() {
    static const LegendreRule rule = MakeLegendreRule();
    return rule;
}

// The exponentials of the Debye step 1/(1 + j W e^(+-x)) of the integrands,
// e^(+-x) and e^(+-2x), clamped only where the step is over for every W a
// double holds (|x| beyond 300; W is within about e^+-95): clamped at +-75
// like the shape's e^(-psi x), the step came out at the wrong place, or not at
// all, for W below e^-37 or above e^37 (tau of 1e-15 s at a tenth of a
// hertz), and the part of an F beyond x = 37.5 or 75 was wrong by up to e^38.
// With these clamps nothing overflows: a node's A stays below 1e200, and a
// W^2 B beyond the range gives the step's 0.
constexpr double kDebyeExpLimit = 300.0;
double Debye(double y) { return std::exp(std::clamp(y, -kDebyeExpLimit, kDebyeExpLimit)); }

// What an integrand kind is made of: the coefficients c of its clamped
// exponentials e^(cx) with the exponent at which each is clamped, and
// whether a Gaussian e^(-(x/shape)^2) takes part.
struct KindShape {
    double c[5];
    double limit[5];
    int count;
    bool gaussian;
};

KindShape ShapeOf(int kind, double psi) {
    const double d = kDebyeExpLimit, d2 = 2.0 * kDebyeExpLimit;
    switch (kind) {
        case 1: return {{-psi, -2.0}, {75.0, d2}, 2, false};
        case 2: return {{-psi, -1.0, -2.0}, {75.0, d, d2}, 3, false};
        case 3: return {{-psi, 2.0, -2.0}, {75.0, d2, d2}, 3, false};
        case 4: return {{-psi, 1.0, 2.0, -1.0, -2.0}, {75.0, d, d2, d, d2}, 5, false};
        case 5: return {{2.0}, {d2}, 1, true};
        default: return {{1.0, 2.0}, {d, d2}, 2, true};
    }
}

struct PanelRule {
    int kind = 0;
    double a = 0, b = 0, shape = 0;
    double gaussShift = 0.0;  // q0^2 of Gauss (kinds 5 and 6)
    bool two = false;    // a second term A2 / (1 + W^2 B2)
    bool timesW = false;  // the sum is multiplied by W
    std::vector<double> a1, b1, a2, b2;  // A and B at the nodes, A with the weight

    double Integral(double w) const {
        const double w2 = w * w;
        const size_t n = a1.size();
        const double* pa1 = a1.data();
        const double* pb1 = b1.data();
        double s = 0.0;
        if (two) {
            const double* pa2 = a2.data();
            const double* pb2 = b2.data();
            for (size_t k = 0; k < n; ++k) s += pa1[k] / (1.0 + w2 * pb1[k]) + pa2[k] / (1.0 + w2 * pb2[k]);
        } else {
            for (size_t k = 0; k < n; ++k) s += pa1[k] / (1.0 + w2 * pb1[k]);
        }
        return timesW ? w * s : s;
    }
};

// Appends A and B of the kind at x, A times the weight wt.
void AddNode(PanelRule& r, double x, double wt) {
    const double psi = r.shape;
    // e^x, and e^(2x) as its square: one exponential for the step's factors.
    const double ex = Debye(x);
    const double e2x = ex * ex;
    switch (r.kind) {
        case 1:
            r.a1.push_back(wt * Ex(-psi * x));
            r.b1.push_back(1.0 / e2x);
            break;
        case 2:
            r.a1.push_back(wt * (Ex(-psi * x) / ex));
            r.b1.push_back(1.0 / e2x);
            break;
        case 3:
            r.a1.push_back(wt * Ex(-psi * x));
            r.b1.push_back(e2x);
            r.a2.push_back(wt * Ex(-psi * x));
            r.b2.push_back(1.0 / e2x);
            break;
        case 4:
            r.a1.push_back(wt * (Ex(-psi * x) * ex));
            r.b1.push_back(e2x);
            r.a2.push_back(wt * (Ex(-psi * x) / ex));
            r.b2.push_back(1.0 / e2x);
            break;
        case 5: {
            const double q = x / psi;
            r.a1.push_back(wt * Gauss(q, r.gaussShift));
            r.b1.push_back(e2x);
            break;
        }
        default: {
            const double q = x / psi;
            r.a1.push_back(wt * (Gauss(q, r.gaussShift) * ex));
            r.b1.push_back(e2x);
            break;
        }
    }
}

void BuildRule(PanelRule& r) {
    r.a1.clear();
    r.b1.clear();
    r.a2.clear();
    r.b2.clear();
    r.two = r.kind == 3 || r.kind == 4;
    r.timesW = r.kind == 2 || r.kind == 4 || r.kind == 6;
    const double lo = std::min(r.a, r.b), hi = std::max(r.a, r.b);
    const double sign = r.b >= r.a ? 1.0 : -1.0;
    if (lo == hi) return;  // an empty range: no nodes
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        // Never reached with clamped parameters: no number rather than a guess.
        r.a1.push_back(std::numeric_limits<double>::quiet_NaN());
        r.b1.push_back(0.0);
        if (r.two) {
            r.a2.push_back(0.0);
            r.b2.push_back(0.0);
        }
        return;
    }
    const KindShape ks = ShapeOf(r.kind, r.shape);
    // The Gaussian matters out to where it has fallen by e^-75 from its
    // value at x0, the point of the range nearest 0; near x its width is
    // eps^2/(2|x| + eps).
    const double x0 = lo > 0.0 ? lo : (hi < 0.0 ? hi : 0.0);
    r.gaussShift = ks.gaussian ? (x0 / r.shape) * (x0 / r.shape) : 0.0;
    const double gaussHalf = ks.gaussian ? std::sqrt(x0 * x0 + 75.0 * r.shape * r.shape) : 0.0;
    // Cuts where an exponent reaches the clamp.
    double cuts[16];
    int nc = 0;
    cuts[nc++] = lo;
    auto cut = [&](double x) {
        if (x > lo && x < hi) cuts[nc++] = x;
    };
    for (int i = 0; i < ks.count; ++i) {
        const double c = std::fabs(ks.c[i]);
        if (c > 0.0) {
            cut(ks.limit[i] / c);
            cut(-ks.limit[i] / c);
        }
    }
    if (gaussHalf > 0.0) {
        cut(gaussHalf);
        cut(-gaussHalf);
    }
    cuts[nc++] = hi;
    for (int i = 1; i < nc; ++i)  // a handful of cuts: insertion sort
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    const LegendreRule& g = Legendre();
    for (int p = 0; p + 1 < nc; ++p) {
        const double x0 = cuts[p], x1 = cuts[p + 1];
        if (!(x1 > x0)) continue;
        const double mid = 0.5 * (x0 + x1);
        // Largest panel half-width for the exponentials not clamped here.
        double half = std::numeric_limits<double>::infinity();
        for (int i = 0; i < ks.count; ++i) {
            const double c = std::fabs(ks.c[i]);
            if (c * std::fabs(mid) < ks.limit[i] && c > 0.0) half = std::min(half, 2.0 / c);
        }
        if (gaussHalf > 0.0 && std::fabs(mid) < gaussHalf)
            half = std::min(half, r.shape * r.shape / (2.0 * std::fabs(mid) + std::fabs(r.shape)));
        const double length = x1 - x0;
        int panels = 1;
        if (std::isfinite(half)) {
            const double want = std::ceil(length / (2.0 * half));
            panels = want > kMaxPanelsPerPiece ? kMaxPanelsPerPiece : std::max(1, static_cast<int>(want));
        }
        const double h = length / panels;
        for (int q = 0; q < panels; ++q) {
            const double c0 = x0 + (q + 0.5) * h;
            for (int k = 0; k < kRuleOrder; ++k)
                AddNode(r, c0 + 0.5 * h * g.node[k], sign * 0.5 * h * g.weight[k]);
        }
    }
}

// The rules of the last few shapes and ranges: a fit evaluates the same ones
// at every point, and a code may hold several distributed elements.
const PanelRule& RuleFor(int kind, double a, double b, double shape) {
    constexpr int kSlots = 12;
    static PanelRule rules[kSlots];
    static int next = 0;
    for (PanelRule& r : rules)
        if (r.kind == kind && r.a == a && r.b == b && r.shape == shape) return r;
    PanelRule& r = rules[next];
    next = (next + 1) % kSlots;
    r.kind = kind;
    r.a = a;
    r.b = b;
    r.shape = shape;
    BuildRule(r);
    return r;
}

}  // namespace

FullPrecisionRoots::FullPrecisionRoots() : previous_(PreciseRoots()) { PreciseRoots() = true; }
FullPrecisionRoots::~FullPrecisionRoots() { PreciseRoots() = previous_; }

Complex ImpedanceH(bool series, double x, double mu, double psi) {
    const double r = std::pow(x, mu);
    Complex f;
    if (!(r <= kPowerLimit)) {
        // x^mu beyond the range of a double (an exponent above 1): the 1 of
        // the base is lost beside it, and the power is taken from the
        // logarithm of its modulus, at the angle ComplexPow gives the base.
        const double c = std::cos(mu * kHalfPi), sn = std::sin(mu * kHalfPi);
        const double theta = std::fabs(c) < 1e-32 ? (sn > 0.0 ? kHalfPi : -kHalfPi) : std::atan(sn / c);
        const double m = std::exp(psi * (mu * std::log(x) + std::log(std::hypot(c, sn))));
        f = Complex{m * std::cos(psi * theta), m * std::sin(psi * theta)};
    } else {
        const Complex base{1.0 + r * std::cos(mu * kHalfPi), r * std::sin(mu * kHalfPi)};
        f = ComplexPow(base, psi);
    }
    return series ? f : ComplexRecip(f);
}

Complex ImpedanceU(bool series, double omega, double xa, double xb, double w0, double w1, double kad, double w3) {
    const Complex nu = PoreArgument(true, omega, w0, w1, kad, w3);
    return OrRecip(series, LineWithEnds(nu, xa, xb));
}

Complex ImpedanceV(bool series, double omega, double xa, double w0, double w1, double kad, double w3) {
    const Complex nu = PoreArgument(true, omega, w0, w1, kad, w3);
    return OrRecip(series, Scale(xa, TanhOver(nu)));
}

Complex ImpedanceM(bool series, double omega, double xa, double xb, double w0, double w1, double kad, double w3) {
    const Complex nu = PoreArgument(false, omega, w0, w1, kad, w3);
    return OrRecip(series, LineWithEnds(nu, xa, xb));
}

Complex ImpedanceN(bool series, double omega, double xa, double w0, double w1, double kad, double w3) {
    const Complex nu = PoreArgument(false, omega, w0, w1, kad, w3);
    return OrRecip(series, Scale(xa, TanhOver(nu)));
}

Complex ImpedanceY(bool series, double omega, double xa, double cf, double rf, double cdl, double rt, double rd,
                   double w3) {
    const Complex z2 = SqrtJ(omega, w3);
    const Complex zd = Scale(rd, TanhOver(z2));
    // nu = sqrt(1/(Zi + Zf)) from the admittances Yf = 1/Zf and Yi = 1/Zi
    // as sqrt(Yi Yf/(Yi + Yf)): with large capacitances the impedances are
    // below what a complex division resolves.
    const Complex yf{1.0 / rf, omega * cf};
    const Complex yi = Add(ComplexRecip(Add(Re(rt), zd)), J(omega * cdl));
    const Complex nu = Root(Div(Mul(yi, yf), Add(yi, yf)));
    return OrRecip(series, Scale(xa, CothOver(nu)));
}

Complex ImpedanceS(bool series, double omega, double b, double dtsqr) {
    const Complex z = Root(J(b * b * omega));
    const Range r = RangeOf(std::sqrt(omega) * b, 0.001, 100.0);
    const Complex alpha = TanhZ(z, r);
    const Complex beta = ZCoth(z, r);
    const Complex f = Add(ComplexRecip(Mul(alpha, J(b * omega))), Div(Re(b * dtsqr), beta));
    return series ? f : ComplexRecip(f);
}

Complex ImpedanceX(bool parallel, double omega, double rp, double cdl, double n, double rs, double l, double xw) {
    const double c = std::cos(n * kHalfPi), sn = std::sin(n * kHalfPi);
    const double r = std::pow(omega * cdl * rp, n);
    Complex zp;
    if (!(r <= kPowerLimit)) {
        // r = (w Cdl Rp)^n beyond the range of a double: Rp/(1 + r e^(j t))
        // as Rp q e^(-j t)/(1 + q e^(-j t)) with q = 1/r.
        const double q = std::exp(-n * std::log(omega * cdl * rp));
        zp = Div(Complex{rp * q * c, -(rp * q * sn)}, Complex{1.0 + q * c, -(q * sn)});
    } else {
        zp = Div(Re(rp), Complex{1.0 + r * c, r * sn});
    }
    const Complex front = Scale(1.0 / l, Root(Scale(rs, zp)));
    const Complex arg = Scale(xw, Root(Div(Re(rs), zp)));
    const Complex z = Mul(front, ComplexCoth(arg));
    return parallel ? ComplexRecip(z) : z;
}

Complex ImpedanceP(bool parallel, double omega, double rw, double w0) {
    const Complex z = Scale(rw, CothOver(SqrtJ(omega, w0)));
    return parallel ? ComplexRecip(z) : z;
}

Complex ImpedanceB(bool series, double omega, double w0, double k, double n) {
    const double s = omega / w0;
    const Complex z = Root(J(s));
    const Complex kappa = ZCoth(z, RangeOf(s, 1e-6, 100.0));
    const Complex pn = ComplexPow(J(s), n);
    Complex f;
    if (!(std::fabs(pn.re) + std::fabs(pn.im) <= kPowerLimit)) {
        // (js)^n beyond the range of a double (an exponent far above 1):
        // numerator and denominator divided by K (js)^n, through q = (js)^-n.
        const Complex qk = Scale(1.0 / k, ComplexPow(J(s), -n));
        f = Div(Add(Mul(J(s), qk), kappa), Add(Re(1.0), Mul(kappa, qk)));
    } else {
        const Complex kp = Scale(k, pn);
        f = Div(Add(J(s), Mul(kp, kappa)), Add(kp, kappa));
    }
    return series ? ComplexRecip(f) : f;
}

Complex ImpedanceJ(bool series, double omega, double w0, double a, double lamda) {
    const double s = omega / w0;
    const Complex z = Root(J(s));
    const Complex t1 = TanhZ(z, RangeOf(s, 1e-6, 100.0));
    const Complex t2 = TanhZ(Scale(lamda, z), RangeOf(lamda * lamda * s, 1e-6, 100.0));
    // Numerator and denominator times lambda: with a long lambda both would
    // otherwise be of the size 1/lambda, below what the division resolves.
    const Complex num = Add(Re(1.0), Scale(a * lamda, Mul(J(s), Mul(t1, t2))));
    const Complex den = Add(Scale(a * lamda, t2), t1);
    const Complex f = Div(num, den);
    return series ? ComplexRecip(f) : f;
}

Complex ImpedanceI(bool series, double omega, double w0, double a, double lamda) {
    const double s = omega / w0;
    const Complex z = Root(J(s));
    const Complex c1 = ZCoth(z, RangeOf(s, 1e-6, 100.0));
    const Complex c2 = ZCoth(Scale(lamda, z), RangeOf(lamda * lamda * s, 1e-6, 100.0));
    const Complex num = Mul(J(s), Add(Scale(lamda, c1), Scale(a, c2)));
    const Complex den = Add(Scale(a, Mul(c1, c2)), Scale(lamda, J(s)));
    const Complex f = Div(num, den);
    return series ? ComplexRecip(f) : f;
}

Complex DistributionResponseD(double omega, double tau, double psi, double xs) {
    DistributionContext& dc = State().Distribution;
    dc.Shape = psi;
    const double nrm = -std::expm1(-psi * xs) / psi;
    dc.OmegaTau = omega * tau;
    const double i1 = RuleFor(1, 0.0, xs, psi).Integral(dc.OmegaTau);
    const double i2 = RuleFor(2, 0.0, xs, psi).Integral(dc.OmegaTau);
    return Complex{i1 / nrm, -i2 / nrm};
}

Complex DistributionResponseE(double omega, double tau, double psi, double xs) {
    DistributionContext& dc = State().Distribution;
    dc.Shape = psi;
    const double nrm = 2.0 * -std::expm1(-0.5 * psi * xs) / psi;
    dc.OmegaTau = omega * tau;
    const double i1 = RuleFor(3, 0.0, 0.5 * xs, psi).Integral(dc.OmegaTau);
    const double i2 = RuleFor(4, 0.0, 0.5 * xs, psi).Integral(dc.OmegaTau);
    return Complex{i1 / nrm, -i2 / nrm};
}

Complex DistributionResponseF(double omega, double tau, double eps, double xl, double xu, double theta) {
    DistributionContext& dc = State().Distribution;
    dc.Shape = eps;
    const double a = xu - 0.5 * xl * eps * eps;
    const double b = theta - 0.5 * xl * eps * eps;
    if (b == -a) {
        // A range narrower than a double resolves (theta + xu = xl eps^2:
        // with eps 1 and xl = xu, as a fit drives theta to nothing): every
        // integral is zero, and their ratio is what it tends to, a single
        // relaxation at tau e^b.
        dc.OmegaTau = omega * tau;
        const double wt = dc.OmegaTau > 0.0 ? std::exp(std::log(dc.OmegaTau) + b) : 0.0;
        return ComplexDiv(Complex{1.0, 0.0}, Complex{1.0, wt});
    }
    const PanelRule& real = RuleFor(5, -a, b, eps);
    dc.OmegaTau = 0.0;
    double nrm = real.Integral(0.0);
    // Over a range that runs downwards (b < -a) the integrals are negative
    // and their ratio is the response all the same: the floor, which only
    // keeps a division by zero away, keeps the sign.
    if (std::fabs(nrm) < 1e-300) nrm = nrm < 0.0 ? -1e-300 : 1e-300;
    dc.OmegaTau = omega * tau;
    const double i1 = real.Integral(dc.OmegaTau);
    const double i2 = RuleFor(6, -a, b, eps).Integral(dc.OmegaTau);
    return Complex{i1 / nrm, -i2 / nrm};
}

double ClampExpArg(double x) {
    if (x > 75.0) return 75.0;
    if (x < -75.0) return -75.0;
    return x;
}

double DistributionIntegrand(int kind, double x) {
    const DistributionContext& dc = State().Distribution;
    const double w = dc.OmegaTau;
    const double psi = dc.Shape;
    const double w2 = w * w;
    switch (kind) {
        case 1: return Ex(-psi * x) / (1.0 + w2 * Ex(-2.0 * x));
        case 2: return w * Ex(-(1.0 + psi) * x) / (1.0 + w2 * Ex(-2.0 * x));
        case 3: return Ex(-psi * x) / (1.0 + w2 * Ex(2.0 * x)) + Ex(-psi * x) / (1.0 + w2 * Ex(-2.0 * x));
        case 4:
            return w * (Ex(-(psi - 1.0) * x) / (1.0 + w2 * Ex(2.0 * x)) +
                        Ex(-(psi + 1.0) * x) / (1.0 + w2 * Ex(-2.0 * x)));
        case 5: {
            const double q = x / psi;
            return Ex(-q * q) / (1.0 + w2 * Ex(2.0 * x));
        }
        case 6: {
            const double q = x / psi;
            return w * Ex(-q * q) * Ex(x) / (1.0 + w2 * Ex(2.0 * x));
        }
        case 7: return -x * Ex(-psi * x) / (1.0 + w2 * Ex(-2.0 * x));
        case 8: return -x * Ex(-(1.0 + psi) * x) / (1.0 + w2 * Ex(-2.0 * x));
        default: return 0.0;
    }
}

double TrapezoidStep(int kind, double a, double b, int n) {
    TrapezoidState& t = Trapezoid();
    if (n <= 1) {
        t.count = 1;
        t.s = 0.5 * (b - a) * (DistributionIntegrand(kind, a) + DistributionIntegrand(kind, b));
        return t.s;
    }
    const double h = (b - a) / t.count;
    double x = a + 0.5 * h;
    double sum = 0.0;
    for (int j = 0; j < t.count; ++j, x += h) sum += DistributionIntegrand(kind, x);
    t.s = 0.5 * (t.s + (b - a) * sum / t.count);
    t.count *= 2;
    return t.s;
}

double RombergIntegrate(int kind, double a, double b) {
    constexpr int kMax = 15, kPoints = 5;
    constexpr double kTolerance = 1e-6;
    double s[kMax + 2], h[kMax + 2];
    double ss = 0.0, dss = 0.0;
    h[1] = 1.0;
    for (int j = 1; j <= kMax; ++j) {
        s[j] = TrapezoidStep(kind, a, b, j);
        if (j >= kPoints) {
            // 1-based views of the last five entries.
            PolyExtrapolate(&h[j - kPoints], &s[j - kPoints], kPoints, 0.0, ss, dss);
            if (std::fabs(dss) < kTolerance * std::fabs(ss)) return ss;
        }
        s[j + 1] = s[j];
        h[j + 1] = 0.25 * h[j];
    }
    return ss;
}

void PolyExtrapolate(const double* xa, const double* ya, int n, double x, double& y, double& dy) {
    // Small work arrays on the stack for the Romberg table; larger n on the heap.
    double cBuf[17], dBuf[17];
    std::vector<double> cHeap, dHeap;
    double* c = cBuf;
    double* d = dBuf;
    if (n > 16) {
        cHeap.resize(static_cast<size_t>(n) + 1);
        dHeap.resize(static_cast<size_t>(n) + 1);
        c = cHeap.data();
        d = dHeap.data();
    }
    int ns = 1;
    double dif = std::fabs(x - xa[1]);
    for (int i = 1; i <= n; ++i) {
        const double dift = std::fabs(x - xa[i]);
        if (dift < dif) {
            ns = i;
            dif = dift;
        }
        c[i] = ya[i];
        d[i] = ya[i];
    }
    y = ya[ns--];
    dy = 0.0;
    for (int m = 1; m < n; ++m) {
        for (int i = 1; i <= n - m; ++i) {
            const double ho = xa[i] - x;
            const double hp = xa[i + m] - x;
            const double w = c[i + 1] - d[i];
            const double den = w / (ho - hp);
            d[i] = hp * den;
            c[i] = ho * den;
        }
        dy = (2 * ns < (n - m)) ? c[ns + 1] : d[ns--];
        y += dy;
    }
}

}  // namespace pellucor
