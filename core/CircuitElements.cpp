/*
 * Computes what one circuit element adds at one angular frequency, and the slopes of that
 * contribution in the element's parameters, and ties both to a table with one entry per element
 * letter. Each value function takes a level flag: at a series level it returns an impedance, at a
 * parallel level an admittance, and it expects the first parameter already inverted wherever the
 * entry's level says so. Slopes come from closed forms where those are written out, and otherwise
 * from ByDifferences, which re-runs a value function with perturbed parameters. The table is
 * checked and indexed at compile time, so the three lookups at the end only read constant arrays.
 */
#include "core/CircuitElements.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/Distributed.h"
#include "core/ExpPolynomial.h"

namespace pellucor {
namespace {

// ---- what the functions share ------------------------------------------------
//
// The impedance functions are the evaluator's arithmetic and the derivative
// functions the derivative routine's, each with its own constants: where the
// evaluator takes 1/sqrt(2) and 1/3 to six and five digits, the routine's
// value of an element may differ from the evaluator's in the fifth digit or later.

constexpr double kRootHalf = EvaluatorRootHalf;
// Used by DiffusionValue only. DiffusionSlopes divides by 3.0 instead, so the small-argument
// values of the two paths are not bit-identical.
constexpr double kThird = 0.33333;             // small-argument T and O values
// Serves both as the angle factor in PhaseFactorsOf and as the inner derivative in SlopesQ. The
// two uses must stay the same number, or d/dn would no longer be the slope of the cosine and sine
// actually computed.
constexpr double kHalfPi = 1.570796;           // Q derivatives
constexpr double kRootHalfSlopes = 0.7071065;  // G derivatives
constexpr double kStep = 1e-6;                 // relative forward-difference step
// Central-difference steps of the distribution shape parameters (psi and xs
// of D and E; eps, xl, xu and theta of F), whose derivatives include the
// change of the normalising integral.
constexpr double kShapeStep = 1e-4;
constexpr double kGaussStep = 1e-3;

// j w p1 F at parallel levels, p1 F / (j w) at series levels (H, D, E, F).
Complex CapacitiveFactor(bool series, double p1, Complex f, double omega, double wInv) {
    // Dividing by j swaps the parts and negates the new imaginary one, which is why re is built
    // from f.im. With p1 = 2, f = 1 and omega = 4 the series result is -0.5j and the parallel
    // result is +8j.
    if (series) return {wInv * p1 * f.im, -wInv * p1 * f.re};
    return {-omega * p1 * f.im, omega * p1 * f.re};
}

// Step size for parameter value x: relative, absolute when the value is 0.
double StepFor(double x, double rel) {
    // The step takes the sign of x: x = -0.8 with rel = 1e-4 gives -8e-5. Callers divide by this
    // same signed h, so the quotient keeps the right sign. Testing h rather than x also covers a
    // product that underflows to 0.
    const double h = x * rel;
    return h != 0.0 ? h : rel;
}

// How the derivatives of an element without closed forms come from
// differences of one of its functions (the kernel), parameter by parameter in
// the element's order.
enum class FirstParameter : unsigned char {
    Differenced,  // like the others (P, X and the transmission lines)
    Linear,       // the contribution is linear in it: value / p1 (H, D, E, F)
    Factor,       // the kernel leaves it out: the contribution is p1 times the kernel (S, B, J, I)
};
// Filled by position in brace lists, so the order of the members matters. A list that stops after
// fullPrecisionRoots leaves shapeStep at 0 and with it selects forward differences for every
// differenced parameter.
struct Differences {
    ElementValue kernel;
    // Also the number of entries of v that are read and of r.d that are written; entries of r.d
    // past it keep what the caller put there.
    int count;  // the element's parameters
    FirstParameter first;
    // The kernel takes square roots: they are differenced in full precision
    // (the value stays the evaluator's).
    bool fullPrecisionRoots;
    // Above 0: the parameters from the third on by central differences of
    // this relative step, all others by forward differences of kStep.
    double shapeStep = 0.0;
};

// v points at the element's first parameter and is perturbed and put back in
// place; each parameter's step is taken from the values as the steps before
// left them.
void ByDifferences(const Differences& how, bool series, double* v, double omega, double wInv, ElementSlopes& r) {
    const bool scaled = how.first == FirstParameter::Factor;
    // Evaluated before the full-precision scope opens further down, so the value stored in r is
    // the evaluator's own. Moving this call below the scope would change r.re and r.im.
    const Complex base = how.kernel(series, v, omega, wInv);
    if (scaled) {
        // The kernel does not read v[0], so the value is the product with v[0], and the kernel
        // itself is the exact slope in that parameter. No division takes place, so v[0] may be 0
        // here.
        r.re = v[0] * base.re;
        r.im = v[0] * base.im;
        r.d[0] = base;
    } else {
        r.re = base.re;
        r.im = base.im;
    }
    // For a contribution linear in p1 the slope is value / p1, which needs no further kernel call
    // but requires v[0] to be nonzero.
    if (how.first == FirstParameter::Linear) r.d[0] = ComplexScale(1.0 / v[0], base);
    // The Linear and Factor cases have already set d[0], so their differences begin at the second
    // parameter.
    const int first = how.first == FirstParameter::Differenced ? 0 : 1;
    Complex diffBase = base;
    std::optional<FullPrecisionRoots> scope;
    if (how.fullPrecisionRoots) {
        scope.emplace();
        // Both sides of a forward difference must come from the same square roots. With a relative
        // step of 1e-6, a base that is off by one part in a million would shift the slope by as
        // much as value / parameter. The optional keeps the scope open until the function returns,
        // so the perturbed calls below fall inside it as well.
        diffBase = how.kernel(series, v, omega, wInv);
    }
    for (int j = first; j < how.count; ++j) {
        Complex d;
        // Index 2 is the third parameter. For D this means tau (index 1) takes a forward
        // difference while psi and xs (2 and 3) take central ones.
        if (how.shapeStep > 0.0 && j >= 2) {
            const double h = StepFor(v[j], how.shapeStep);
            // The original is saved and written back, so the central branch leaves v[j] bit for
            // bit as it was.
            const double keep = v[j];
            v[j] = keep + h;
            const Complex up = how.kernel(series, v, omega, wInv);
            v[j] = keep - h;
            const Complex down = how.kernel(series, v, omega, wInv);
            v[j] = keep;
            // This is (up - down) / (2h). The base value plays no part, so errors of second order
            // in h cancel at the cost of one more kernel call per parameter.
            d = ComplexScale(0.5 / h, ComplexSub(up, down));
        } else {
            const double h = StepFor(v[j], kStep);
            v[j] = v[j] + h;
            const Complex up = how.kernel(series, v, omega, wInv);
            // The step is undone by subtraction, so what the next parameter's kernel calls see is
            // the rounded result of adding and subtracting h.
            v[j] = v[j] - h;
            d = ComplexScale(1.0 / h, ComplexSub(up, diffBase));
        }
        // In the Factor case the kernel was differenced without p1, so the slope of the full
        // contribution is p1 times that difference. v[0] is never perturbed in this case and still
        // holds the given p1.
        r.d[j] = scaled ? ComplexScale(v[0], d) : d;
    }
}

// ---- R, C, L: resistance, capacitance, inductance ------------------------------

Complex ValueR(bool, const double* p, double, double) { return {p[0], 0.0}; }

// Writes only re and d[0]; im keeps whatever r held on entry, so r has to arrive with im at 0. No
// level test is needed, because the first parameter of R reaches this code inverted at parallel
// levels and then acts as a conductance.
void SlopesR(bool, double* p, double, double, ElementSlopes& r) {
    r.re = p[0];
    r.d[0] = {1.0, 0.0};
}

// +p1 w (parallel C, series L) or -p1/w (series C, parallel L).
Complex Reactance(bool timesOmega, double p1, double omega, double wInv) {
    // The factor omega belongs to a capacitor's admittance and an inductor's impedance, so ValueC
    // passes !series and ValueL passes series. In the 1/omega case p1 is already 1/C or 1/L.
    if (timesOmega) return {0.0, p1 * omega};
    return {0.0, -(p1 * wInv)};
}
// Writes im and d[0] only and leaves re as it came in, so r must arrive with re at 0. Its level
// flag has the same meaning as in Reactance, and the two must be changed together.
void ReactanceSlopes(bool timesOmega, double p1, double omega, double wInv, ElementSlopes& r) {
    if (timesOmega) {
        r.im = p1 * omega;
        r.d[0] = {0.0, omega};
    } else {
        r.im = -p1 * wInv;
        r.d[0] = {0.0, -wInv};
    }
}

Complex ValueC(bool series, const double* p, double omega, double wInv) {
    return Reactance(!series, p[0], omega, wInv);
}
void SlopesC(bool series, double* p, double omega, double wInv, ElementSlopes& r) {
    ReactanceSlopes(!series, p[0], omega, wInv, r);
}
Complex ValueL(bool series, const double* p, double omega, double wInv) {
    return Reactance(series, p[0], omega, wInv);
}
void SlopesL(bool series, double* p, double omega, double wInv, ElementSlopes& r) {
    ReactanceSlopes(series, p[0], omega, wInv, r);
}

// ---- W: Warburg ------------------------------------------------------------------

Complex ValueW(bool series, const double* p, double omega, double wInv) {
    // One magnitude serves both parts because the phase is fixed at 45 degrees, positive for the
    // admittance and negative for the impedance. At omega = 2 the factor on p[0] is about 1 at a
    // parallel level and about 0.5 at a series level.
    const double w = p[0] * std::sqrt(series ? wInv : omega) * kRootHalf;
    return {w, series ? -w : w};
}

void SlopesW(bool series, double* p, double omega, double, ElementSlopes& r) {
    // Takes the root of the halved argument directly instead of multiplying by the rounded
    // kRootHalf. The value is then rebuilt from the slope, so value and slope agree with each
    // other.
    const double s = series ? std::sqrt(1.0 / (2.0 * omega)) : std::sqrt(omega / 2.0);
    r.d[0] = {s, series ? -s : s};
    r.re = p[0] * r.d[0].re;
    r.im = p[0] * r.d[0].im;
}

// ---- Q: constant-phase element ------------------------------------------------------

// Its exponent is used within +-0.99 (the evaluator's limit), omega^n as
// e^(n ln omega).
Complex ValueQ(bool series, const double* p, double omega, double) {
    // Negating the exponent at series levels turns omega^n into omega^-n and also flips the sign
    // of the sine below, so the return line needs no case for the level.
    double e = series ? -p[1] : p[1];
    // An exponent of exactly 1 or -1 passes unchanged; only larger magnitudes are replaced. So 1.2
    // becomes 0.99 and -1.2 becomes -0.99.
    if (std::fabs(e) > 1.0) e = e > 0.0 ? 0.99 : -0.99;
    double c, s;
    QuarterTurnCosSin(e, c, s);
    const double x = e * std::log(omega);
    // ExpInRange is called only while |x| is within kExpLimit. Beyond it std::exp takes over,
    // which handles overflow and underflow by its own rules.
    const double m = (std::fabs(x) <= kExpLimit ? ExpInRange(x) : std::exp(x)) * p[0];
    return {m * c, m * s};
}

// cos and sin of n pi/2 for a constant-phase exponent n. The covariance pass
// asks for the same n at every point, so the last one is kept.
struct PhaseFactors {
    // Tells the empty cache apart from one that holds n = 0.0, whose bits are 0 as well.
    bool valid = false;
    std::uint64_t bits = 0;  // n, compared bit for bit
    double cos = 1.0, sin = 0.0;
};

// The returned reference is to a single object that the next call with a different n overwrites.
// Callers must copy what they need before asking for another exponent, as SlopesQ does with
// ph.cos.
const PhaseFactors& PhaseFactorsOf(double n) {
    static PhaseFactors last;
    // Comparing bits gives an exact match without a tolerance, so even the tiny step of a
    // difference quotient would count as a new exponent. A NaN also matches itself this way, which
    // == would not allow.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(n);
    if (!last.valid || bits != last.bits) {
        last.valid = true;
        last.bits = bits;
        last.cos = std::cos(n * kHalfPi);
        last.sin = std::sin(n * kHalfPi);
    }
    return last;
}

// The exponent as given, beyond +-1 too.
void SlopesQ(bool series, double* p, double omega, double wInv, ElementSlopes& r) {
    // With 1/omega as the base the exponent keeps its sign at both levels, and the series case
    // needs only the sign on the sine. The logarithm below is taken of this same base, so the
    // derivative in n has one form for both levels.
    const double base = series ? wInv : omega;
    const double sign = series ? -1.0 : 1.0;
    const double e = p[1];
    const double mag = std::pow(base, e);
    const PhaseFactors& ph = PhaseFactorsOf(e);
    const double cs = ph.cos, sn = sign * ph.sin;
    r.d[0] = {mag * cs, mag * sn};
    r.re = p[0] * r.d[0].re;
    r.im = p[0] * r.d[0].im;
    const double lb = std::log(base);
    // d/dn of p1 base^n (cos nh, +-sin nh)
    r.d[1] = {p[0] * mag * (lb * cs - kHalfPi * ph.sin), p[0] * mag * (lb * sn + kHalfPi * sign * cs)};
}

// ---- T, O: finite-length diffusion (tanh, coth) ------------------------------------

Complex DiffusionValue(bool tanhForm, bool series, double p1, double b, double omega) {
    // x is 2b sqrt(omega/2) at both levels and decides the range. With omega = 2 and b = 1 it is
    // about 2 and takes the full formula; b = 0.04 gives 0.08 and the small-argument form; b = 6
    // gives 12 and the large-argument form.
    double s = std::sqrt(omega) * kRootHalf;
    const double x = 2.0 * s * b;
    if (x < 0.1) {
        // Leading terms of the expansion in x. The full formulas would form cosh - cos and sinh -
        // sin here, differences of nearly equal numbers that lose digits and reach 0/0 as x goes
        // to 0.
        if (tanhForm) {
            if (series) return {p1 * b * kThird, -(p1 / (b * omega))};
            const double bw = b * omega;
            return {p1 * bw * bw * b * kThird, p1 * b * omega};
        }
        if (series) return {p1 * b, -(p1 * b * b * b * omega * kThird)};
        return {p1 / b, p1 * b * omega * kThird};
    }
    // Turns sqrt(omega/2) into 1/sqrt(2 omega), the impedance scale. It must come after x is
    // computed, because x needs the unreversed s at both levels. For omega = 2, s goes from about
    // 1 to about 0.5.
    if (series) s = 0.5 / s;
    const double val = p1 * s;
    // cosh(10) is about 11013, so above this limit the hyperbolic ratios lie within 2e-4 of 1 and
    // the result has the Warburg form without b. Returning here also keeps large x away from
    // HyperTrigPack.
    if (x > 10.0) return {val, series ? -val : val};
    const HyperTrig h = HyperTrigPack(x);
    if (tanhForm) {
        // The impedance is the reciprocal of the admittance, so tanh at a series level has the
        // denominator cosh - cos that coth has at a parallel level. The coth branches below
        // exchange the denominators in the same way.
        if (series) {
            const double g = val / (h.cosh - h.cos);
            return {(h.sinh - h.sin) * g, -((h.sinh + h.sin) * g)};
        }
        const double g = val / (h.cosh + h.cos);
        return {(h.sinh - h.sin) * g, (h.sinh + h.sin) * g};
    }
    if (series) {
        const double g = val / (h.cosh + h.cos);
        return {(h.sinh + h.sin) * g, -((h.sinh - h.sin) * g)};
    }
    const double g = val / (h.cosh - h.cos);
    return {(h.sinh + h.sin) * g, (h.sinh - h.sin) * g};
}

// The same ranges with the square roots computed exactly.
void DiffusionSlopes(bool tanhForm, bool series, double p1, double b, double omega, ElementSlopes& r) {
    const double wInv = 1.0 / omega;
    const double s = series ? std::sqrt(1.0 / (2.0 * omega)) : std::sqrt(omega / 2.0);
    // At series levels s is already 1/sqrt(2 omega), so the extra omega brings x back to b sqrt(2
    // omega). Both levels therefore switch ranges at the same b and omega.
    const double x = series ? 2.0 * s * b * omega : 2.0 * s * b;
    Complex unit, dB;  // value per unit p1, derivative in B
    if (x < 0.1) {
        if (tanhForm && !series) {
            // Each dB in this range is the derivative of p1 times the unit beside it. Here b^3
            // omega^2 / 3 gives b^2 omega^2, and b omega gives omega. Changing one expression
            // means changing its partner.
            unit = {b * (b * omega) * (b * omega) / 3.0, b * omega};
            dB = {p1 * b * b * omega * omega, p1 * omega};
        } else if (tanhForm) {
            unit = {b / 3.0, -wInv / b};
            dB = {p1 / 3.0, p1 * wInv / (b * b)};
        } else if (!series) {
            unit = {1.0 / b, b * omega / 3.0};
            dB = {-p1 / (b * b), p1 * omega / 3.0};
        } else {
            unit = {b, -b * b * b * omega / 3.0};
            dB = {p1, -p1 * b * b * omega};
        }
    } else if (x > 10.0) {
        unit = {s, series ? -s : s};
        // The large-argument form does not contain B, so its slope is exactly 0 and a fit gets no
        // information about B from such a point.
        dB = {0.0, 0.0};
    } else {
        const HyperTrig h = HyperTrigPack(x);
        const double sh = h.sinh, ch = h.cosh, sn = h.sin, cs = h.cos;
        // s * dx/dB: omega at parallel levels, 1 at series levels.
        const double k = series ? 1.0 : omega;
        if (tanhForm && !series) {
            const double den = ch + cs;
            unit = {s * (sh - sn) / den, s * (sh + sn) / den};
            // The quotient rule for the real part gives (ch - cs)(ch + cs) - (sh - sn)^2, which
            // ch^2 - sh^2 = 1 and cs^2 + sn^2 = 1 reduce to 2 sh sn. The other dB lines are
            // shortened with the same two identities. The factor k already contains s, so s must
            // not be multiplied in again.
            dB = {2.0 * p1 * k * sh * sn / (den * den), 2.0 * p1 * k * (ch * cs + 1.0) / (den * den)};
        } else if (tanhForm) {
            const double den = ch - cs;
            unit = {s * (sh - sn) / den, -s * (sh + sn) / den};
            dB = {2.0 * p1 * k * (1.0 - ch * cs) / (den * den), 2.0 * p1 * k * sh * sn / (den * den)};
        } else if (!series) {
            const double den = ch - cs;
            unit = {s * (sh + sn) / den, s * (sh - sn) / den};
            dB = {-2.0 * p1 * k * sh * sn / (den * den), 2.0 * p1 * k * (1.0 - ch * cs) / (den * den)};
        } else {
            const double den = ch + cs;
            unit = {s * (sh + sn) / den, -s * (sh - sn) / den};
            dB = {2.0 * p1 * k * (ch * cs + 1.0) / (den * den), -2.0 * p1 * k * sh * sn / (den * den)};
        }
    }
    // The contribution is linear in p1, so value and first slope come from the same unit and no
    // division by p1 is needed.
    r.re = p1 * unit.re;
    r.im = p1 * unit.im;
    r.d[0] = unit;
    r.d[1] = dB;
}

Complex ValueT(bool series, const double* p, double omega, double) {
    return DiffusionValue(true, series, p[0], p[1], omega);
}
void SlopesT(bool series, double* p, double omega, double, ElementSlopes& r) {
    DiffusionSlopes(true, series, p[0], p[1], omega, r);
}
Complex ValueO(bool series, const double* p, double omega, double) {
    return DiffusionValue(false, series, p[0], p[1], omega);
}
void SlopesO(bool series, double* p, double omega, double, ElementSlopes& r) {
    DiffusionSlopes(false, series, p[0], p[1], omega, r);
}

// ---- G: Gerischer ---------------------------------------------------------------------

Complex ValueG(bool series, const double* p, double omega, double wInv) {
    // The admittance is p[0] times the square root of Ka + j omega, split into parts with omega
    // factored out. For p[0] = 1, Ka = 3 and omega = 4, t is 0.75 and r is 1.25, giving about 2 +
    // j, whose square is 3 + 4j.
    const double t = p[1] / omega;
    const double r = std::sqrt(t * t + 1.0);
    const double so = std::sqrt(omega);
    const double gp = so * std::sqrt(r + t) * p[0] * kRootHalf;
    const double gq = so * std::sqrt(r - t) * p[0] * kRootHalf;
    // The reciprocal of a complex number is its conjugate over its squared magnitude, and that
    // square is omega r. The example above becomes about 0.4 - 0.2j. p[0] is already inverted
    // here, so it stays a factor.
    if (series) return {gp * wInv / r, -(gq * wInv / r)};
    return {gp, gq};
}

void SlopesG(bool series, double* p, double omega, double, ElementSlopes& r) {
    const double ka = p[1];
    // This is omega times the r of ValueG, so the parts are built from rr + ka and rr - ka without
    // dividing by omega first. With Ka = 3 and omega = 4, rr is 5.
    const double rr = std::sqrt(omega * omega + ka * ka);
    const double r1 = std::sqrt(rr + ka), r2 = std::sqrt(rr - ka);
    if (series) {
        r.d[0] = {kRootHalfSlopes * r1 / rr, -kRootHalfSlopes * r2 / rr};
        const double r3 = 2.0 * rr * rr * rr;
        // The derivative of (Ka + j omega)^-0.5, written in real parts. For p[0] = 1, Ka = 3 and
        // omega = 4 it comes to about -0.008 + 0.044j. The real part changes sign where rr = 2 Ka,
        // while the imaginary part stays positive for positive Ka.
        r.d[1] = {p[0] * kRootHalfSlopes * r1 * (rr - 2.0 * ka) / r3,
                  p[0] * kRootHalfSlopes * r2 * (rr + 2.0 * ka) / r3};
    } else {
        r.d[0] = {kRootHalfSlopes * r1, kRootHalfSlopes * r2};
        r.d[1] = {p[0] * kRootHalfSlopes * r1 / (2.0 * rr), -p[0] * kRootHalfSlopes * r2 / (2.0 * rr)};
    }
    r.re = p[0] * r.d[0].re;
    r.im = p[0] * r.d[0].im;
}

// ---- H: Havriliak-Negami ------------------------------------------------------------------

Complex ValueH(bool series, const double* p, double omega, double wInv) {
    return CapacitiveFactor(series, p[0], ImpedanceH(series, p[1] * omega, p[2], p[3]), omega, wInv);
}
// The derivative routine's value: the same products in its own order.
Complex KernelH(bool series, const double* p, double omega, double wInv) {
    // ImpedanceH takes the product of tau and omega rather than the two separately, so a step in
    // tau reaches it only through that product.
    const Complex f = ImpedanceH(series, p[1] * omega, p[2], p[3]);
    if (series) return Complex{p[0] * f.im * wInv, -p[0] * f.re * wInv};
    return Complex{-omega * p[0] * f.im, omega * p[0] * f.re};
}
void SlopesH(bool series, double* p, double omega, double wInv, ElementSlopes& r) {
    // No shape step is given, so tau, mu and psi all take forward differences of kStep, unlike the
    // distributions below.
    ByDifferences({KernelH, 4, FirstParameter::Linear, false}, series, p, omega, wInv, r);
}

// ---- D, E, F: distributions of activation energies ----------------------------------------

// F is the normalised admittance response; at series levels its reciprocal.
Complex Distribution(bool series, double p1, Complex f, double omega, double wInv) {
    // The reciprocal must be taken before CapacitiveFactor. With p1 already inverted, the series
    // result is then the impedance 1/(j omega C F) of the admittance j omega C F.
    if (series) f = ComplexDiv(Complex{1.0, 0.0}, f);
    return CapacitiveFactor(series, p1, f, omega, wInv);
}
Complex ValueD(bool series, const double* p, double omega, double wInv) {
    return Distribution(series, p[0], DistributionResponseD(omega, p[1], p[2], p[3]), omega, wInv);
}
Complex ValueE(bool series, const double* p, double omega, double wInv) {
    return Distribution(series, p[0], DistributionResponseE(omega, p[1], p[2], p[3]), omega, wInv);
}
Complex ValueF(bool series, const double* p, double omega, double wInv) {
    return Distribution(series, p[0], DistributionResponseF(omega, p[1], p[2], p[3], p[4], p[5]), omega, wInv);
}
void SlopesD(bool series, double* p, double omega, double wInv, ElementSlopes& r) {
    ByDifferences({ValueD, 4, FirstParameter::Linear, false, kShapeStep}, series, p, omega, wInv, r);
}
void SlopesE(bool series, double* p, double omega, double wInv, ElementSlopes& r) {
    ByDifferences({ValueE, 4, FirstParameter::Linear, false, kShapeStep}, series, p, omega, wInv, r);
}
void SlopesF(bool series, double* p, double omega, double wInv, ElementSlopes& r) {
    // The shape step applies from index 2 on, so eps, xl, xu and theta are differenced centrally
    // with kGaussStep, while tau still takes a forward difference of kStep.
    ByDifferences({ValueF, 6, FirstParameter::Linear, false, kGaussStep}, series, p, omega, wInv, r);
}

// ---- P, X and the transmission lines U, V, M, N, Y -------------------------------------------

Complex ValueP(bool series, const double* p, double omega, double) { return ImpedanceP(!series, omega, p[0], p[1]); }
// Receives !series as its flag, as ValueP does, whereas U, V, M, N and Y pass series unchanged. A
// wrapper copied from the other group would evaluate the wrong level.
Complex ValueX(bool series, const double* p, double omega, double) {
    return ImpedanceX(!series, omega, p[0], p[1], p[2], p[3], p[4], p[5]);
}
Complex ValueU(bool series, const double* p, double omega, double) {
    return ImpedanceU(series, omega, p[0], p[1], p[2], p[3], p[4], p[5]);
}
Complex ValueV(bool series, const double* p, double omega, double) {
    return ImpedanceV(series, omega, p[0], p[1], p[2], p[3], p[4]);
}
Complex ValueM(bool series, const double* p, double omega, double) {
    return ImpedanceM(series, omega, p[0], p[1], p[2], p[3], p[4], p[5]);
}
Complex ValueN(bool series, const double* p, double omega, double) {
    return ImpedanceN(series, omega, p[0], p[1], p[2], p[3], p[4]);
}
Complex ValueY(bool series, const double* p, double omega, double) {
    return ImpedanceY(series, omega, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
}

// Count is given separately from the entry's paramCount, and the compile-time check does not
// compare the two. They have to be kept equal by hand, because a smaller Count would leave slopes
// of the last parameters unwritten.
template <ElementValue Value, int Count>
void SlopesOfLine(bool series, double* p, double omega, double wInv, ElementSlopes& r) {
    ByDifferences({Value, Count, FirstParameter::Differenced, true}, series, p, omega, wInv, r);
}

// ---- S, B, J, I: diffusion elements with their admittance scale Y0 --------------------------

Complex KernelS(bool series, const double* p, double omega, double) { return ImpedanceS(series, omega, p[1], p[2]); }
// Reads from p[1] on because p[0] is the scale, which ValueScaled and ByDifferences multiply in
// themselves. The kernel still receives the whole parameter array, so the indices match the
// table's rows.
Complex KernelB(bool series, const double* p, double omega, double) {
    return ImpedanceB(series, omega, p[1], p[2], p[3]);
}
Complex KernelJ(bool series, const double* p, double omega, double) {
    return ImpedanceJ(series, omega, p[1], p[2], p[3]);
}
Complex KernelI(bool series, const double* p, double omega, double) {
    return ImpedanceI(series, omega, p[1], p[2], p[3]);
}

// Wraps a kernel so that the evaluator gets the complete contribution. The matching SlopesScaled
// must be given the bare kernel, since with the Factor setting ByDifferences applies p[0] itself
// and a wrapped kernel would count it twice.
template <ElementValue Kernel>
Complex ValueScaled(bool series, const double* p, double omega, double wInv) {
    return ComplexScale(p[0], Kernel(series, p, omega, wInv));
}
template <ElementValue Kernel, int Count>
void SlopesScaled(bool series, double* p, double omega, double wInv, ElementSlopes& r) {
    ByDifferences({Kernel, Count, FirstParameter::Factor, true}, series, p, omega, wInv, r);
}

// ---- the table ----------------------------------------------------------------------------------

using K = KindClass;
using Inv = InvertedAt;
using Pic = ElementPicture;

// In letter order. Each entry: its letter and help name; the level at which
// its first parameter is inverted, whether it is a distribution, its
// impedance and derivative functions, its picture, the ElementCode of its
// first parameter and its parameter count; then its parameters' rows:
// symbol, short name, default start value, row labels per area and
// absolute, and the kind's class where it is not plain.
constexpr CircuitElement kElements[] = {
    {'B', "diffusion element B",
     Inv::SeriesLevel, false, ValueScaled<KernelB>, SlopesScaled<KernelB, 4>, Pic::Box, 72, 4,
     {{'B', "B-Yo", 0.001, "DX_B, Yo  [S-sec^.5/cm2]", "DX_B, Yo  [S-sec^.5/cm2]"},
      {'w', "B-w0", 10.0, "          w0    [sec^-1]", "           w0   [sec^-1]"},
      {'K', "B-K", 10.0, "          K          [ ]", "           K         [ ]"},
      {'n', "B-n", 0.5, "  Freq. power, n [0<n<1]", "   Freq. power   [0<n<1]", K::Exponent}}},
    {'C', "capacitance",
     Inv::SeriesLevel, false, ValueC, SlopesC, Pic::Capacitor, 2, 1,
     {{'C', "C ", 1e-5, "Capacitance,     [F/cm2]", "Capacitance,         [F]"}}},
    {'D', "exponential distribution of activation energies, 1",
     Inv::SeriesLevel, true, ValueD, SlopesD, Pic::Box, 32, 4,
     {{'D', "D-C", 1e-5, "Exp. DAE1, Co-Cinf  [F]", "Exp. DAE1, Co-Cinf   [F]"},
      {'t', "D-tau", 0.001, "  relax,  tau     [sec]", "  relax,  tau      [sec]"},
      {'p', "D-psi", 0.8, "  power, psi  [0<psi<1]", "  power, psi   [0<psi<1]", K::Exponent},
      {'x', "D-xs", 5.0, "  energy, xs  [1<xs<50]", "  energy, xs   [1<xs<50]", K::Special}}},
    {'E', "exponential distribution of activation energies, 2",
     Inv::SeriesLevel, true, ValueE, SlopesE, Pic::Box, 36, 4,
     {{'D', "E-C", 1e-5, "Exp. DAE2, Co-Cinf  [F]", "Exp. DAE2, Co-Cinf   [F]"},
      {'t', "E-tau", 0.001, "  relax,  tau     [sec]", "  relax,  tau      [sec]"},
      {'p', "E-psi", 0.8, "  power,  psi [0<psi<1]", "  power,  psi  [0<psi<1]", K::Exponent},
      {'x', "E-xs", 5.0, "  energy,  xs [1<xs<50]", "  energy,  xs  [1<xs<50]", K::Special}}},
    {'F', "Gaussian distribution of activation energies",
     Inv::SeriesLevel, true, ValueF, SlopesF, Pic::Box, 40, 6,
     {{'D', "F-C", 1e-5, "Gaus. DAE, Co-Cinf  [F]", "Gaus. DAE, Co-Cinf   [F]"},
      {'t', "F-tau", 0.001, "  relax,  tau     [sec]", "  relax,  tau      [sec]"},
      {'e', "F-eps", 1.0, "  epsilon       [0<eps]", "  epsilon        [0<eps]", K::Special},
      {'x', "F-xl", 0.5, "  lower , xl  [1<xl<50]", "  lower , xl   [1<xl<50]", K::Special},
      {'x', "F-xu", 0.5, "  upper , xu  [1<xu<50]", "  upper , xu   [1<xu<50]", K::Special},
      {'t', "F-theta", 0.1, "  theta , theta [0 - 20]", "  theta , theta   [0-20]"}}},
    {'G', "Gerischer element",
     Inv::SeriesLevel, false, ValueG, SlopesG, Pic::Box, 11, 2,
     {{'G', "G-Yo", 0.01, "Gerischer, Yo[S-sec^.5/cm2]", "Gerischer, Yo [S-sec^.5]"},
      {'K', "G-Ka", 1.0, "         ,   Ka [sec^-1]", "         ,   Ka [sec^-1]"}}},
    {'H', "Havriliak-Negami element for dielectric materials",
     Inv::SeriesLevel, false, ValueH, SlopesH, Pic::Box, 13, 4,
     {{'H', "H-C", 1e-5, "H-N Element,Co-Cinf [F]", "H-N Element,Co-Cinf  [F]"},
      {'t', "H-tau", 0.001, "  Time const, tau [sec]", "Time const,  tau   [sec]"},
      {'u', "H-mu", 0.8, "   power, mu   [0<mu<1]", "   power, mu    [0<mu<1]", K::Exponent},
      {'p', "H-psi", 0.8, "   power, psi [0<psi<1]", "   power, psi  [0<psi<1]", K::Exponent}}},
    {'I', "diffusion element I",
     Inv::SeriesLevel, false, ValueScaled<KernelI>, SlopesScaled<KernelI, 4>, Pic::Box, 80, 4,
     {{'I', "I-Yo", 0.001, "DX_I, Yo  [S-sec^.5/cm2]", "DX_I, Yo  [S-sec^.5/cm2]"},
      {'w', "I-w0", 100.0, "          w0    [sec^-1]", "           w0   [sec^-1]"},
      {'A', "I-A", 0.1, "          A          [ ]", "           A         [ ]"},
      {'f', "I-lamda", 10.0, "          lamda      [ ]", "           lamda     [ ]"}}},
    {'J', "diffusion element J",
     Inv::SeriesLevel, false, ValueScaled<KernelJ>, SlopesScaled<KernelJ, 4>, Pic::Box, 76, 4,
     {{'J', "J-Yo", 0.001, "DX_J, Yo  [S-sec^.5/cm2]", "DX_J, Yo  [S-sec^.5/cm2]"},
      {'w', "J-w0", 100.0, "          w0    [sec^-1]", "           w0   [sec^-1]"},
      {'A', "J-A", 0.1, "          A          [ ]", "           A         [ ]"},
      {'f', "J-lamda", 10.0, "          lamda      [ ]", "           lamda     [ ]"}}},
    {'L', "inductance",
     Inv::ParallelLevel, false, ValueL, SlopesL, Pic::Inductor, 3, 1,
     {{'L', "L ", 1e-5, "Inductance,  [Henri-cm2]", "Inductance,      [Henri]"}}},
    {'M', "transmission line M",
     Inv::Never, false, ValueM, SlopesOfLine<ValueM, 6>, Pic::Box, 58, 6,
     {{'A', "M-Xa", 1000.0, "DX_M,      Xa [ohms-cm2]", "DX_M,      Xa     [ohms]"},
      {'r', "M-Xb", 10.0, "           Xb [ohms-cm2]", "           Xb     [ohms]"},
      {'w', "M-w0", 100.0, "           w0   [sec^-1]", "           w0   [sec^-1]"},
      {'w', "M-w1", 1.0, "           w1   [sec^-1]", "           w1   [sec^-1]"},
      {'f', "M-k*a/D", 1.0, "           k*a/D     [ ]", "           k*a/D     [ ]"},
      {'w', "M-w3", 1.0, "           w3   [sec^-1]", "           w3   [sec^-1]"}}},
    {'N', "transmission line N",
     Inv::Never, false, ValueN, SlopesOfLine<ValueN, 5>, Pic::Box, 64, 5,
     {{'A', "N-Xa", 1000.0, "DX_N,      Xa [ohms-cm2]", "DX_N,      Xa     [ohms]"},
      {'w', "N-w0", 100.0, "           w0   [sec^-1]", "           w0   [sec^-1]"},
      {'w', "N-w1", 1.0, "           w1   [sec^-1]", "           w1   [sec^-1]"},
      {'f', "N-k*a/D", 10.0, "           k*a/D     [ ]", "           k*a/D     [ ]"},
      {'w', "N-w3", 0.1, "           w3   [sec^-1]", "           w3   [sec^-1]"}}},
    {'O', "finite-length diffusion, fixed concentration at the surface (coth)",
     Inv::SeriesLevel, false, ValueO, SlopesO, Pic::Box, 9, 2,
     {{'O', "O-Yo", 0.01, "Coth, Yo  [S-sec^.5/cm2]", "Coth, Yo      [S-sec^.5]"},
      {'B', "O-B", 5.0, "          ,   B [sec^.5]", "          ,   B [sec^.5]"}}},
    {'P', "de Levie porous electrode",
     Inv::Never, false, ValueP, SlopesOfLine<ValueP, 2>, Pic::Box, 51, 2,
     {{'R', "P-RW", 10.0, "DX Levie, RW [ohms-cm2]", "DX Levie,  RW     [ohms]"},
      {'w', "P-w0", 10000.0, "          w0    [sec^-1]", "           w0   [sec^-1]"}}},
    {'Q', "constant-phase element; equals C when n = 1",
     Inv::SeriesLevel, false, ValueQ, SlopesQ, Pic::ConstantPhase, 5, 2,
     {{'Q', "Q-Yo", 1e-5, "CPE,  Yo  [S-sec^n/cm2]", "CPE,  Yo       [S-sec^n]"},
      {'n', "Q-n", 0.8, "Freq power, n    [0<n<1]", "Freq power, n    [0<n<1]", K::Exponent}}},
    {'R', "resistance",
     Inv::ParallelLevel, false, ValueR, SlopesR, Pic::Resistor, 1, 1,
     {{'R', "R ", 100.0, "Resistance,    [ohm-cm2]", "Resistance,        [ohm]"}}},
    {'S', "diffusion element S",
     Inv::SeriesLevel, false, ValueScaled<KernelS>, SlopesScaled<KernelS, 3>, Pic::Box, 69, 3,
     {{'S', "S-Yo", 0.01, "DX_S, Yo  [S-sec^.5/cm2]", "DX_S, Yo  [S-sec^.5/cm2]"},
      {'B', "S-B", 5.0, "           B    [sec^.5]", "           B    [sec^.5]"},
      {'f', "S-dtsqr", 0.5, "    sqr(te-ti)  [0 to 1]", "     sqr(te-ti) [0 to 1]", K::Exponent}}},
    {'T', "finite-length diffusion, blocking at the surface (tanh)",
     Inv::SeriesLevel, false, ValueT, SlopesT, Pic::Box, 7, 2,
     {{'T', "T-Yo", 0.01, "Tanh, Yo  [S-sec^.5/cm2]", "Tanh, Yo      [S-sec^.5]"},
      {'B', "T-B", 5.0, "          ,   B [sec^.5]", "          ,   B [sec^.5]"}}},
    {'U', "transmission line U",
     Inv::Never, false, ValueU, SlopesOfLine<ValueU, 6>, Pic::Box, 17, 6,
     {{'A', "U-Xa", 1000.0, "DX_U,      Xa [ohms-cm2]", "DX_U,      Xa     [ohms]"},
      {'r', "U-Xb", 10.0, "           Xb [ohms-cm2]", "           Xb     [ohms]"},
      {'w', "U-w0", 100.0, "           w0  [sec^-1]", "           w0   [sec^-1]"},
      {'w', "U-w1", 1.0, "           w1  [sec^-1]", "           w1   [sec^-1]"},
      {'f', "U-k*a/D", 10.0, "           k*a/D    [ ]", "           k*a/D     [ ]"},
      {'w', "U-w3", 0.1, "           w3  [sec^-1]", "           w3   [sec^-1]"}}},
    {'V', "transmission line V",
     Inv::Never, false, ValueV, SlopesOfLine<ValueV, 5>, Pic::Box, 53, 5,
     {{'A', "V-Xa", 1000.0, "DX_V,     Xa [ohms-cm2]", "DX_V,      Xa     [ohms]"},
      {'w', "V-w0", 100.0, "           w0  [sec^-1]", "           w0   [sec^-1]"},
      {'w', "V-w1", 1.0, "           w1  [sec^-1]", "           w1   [sec^-1]"},
      {'f', "V-k*a/D", 10.0, "           k*a/D    [ ]", "           k*a/D     [ ]"},
      {'w', "V-w3", 0.1, "           w3  [sec^-1]", "           w3   [sec^-1]"}}},
    {'W', "Warburg element (semi-infinite diffusion, Q with n = 0.5)",
     Inv::SeriesLevel, false, ValueW, SlopesW, Pic::Box, 4, 1,
     {{'W', "W ", 1e-5, "Warburg,Yo [S-sec^.5/cm2]", "Warburg,Yo    [S-sec^.5]"}}},
    {'X', "extended element X (Rp, Cdl, n, Rs, L, Xw)",
     Inv::Never, false, ValueX, SlopesOfLine<ValueX, 6>, Pic::Box, 23, 6,
     {{'C', "X-Rp", 100000.0, "EXT_X,     Rp    [ohms]", "EXT_X,     Rp     [ohms]"},
      {'R', "X-Cdl", 1e-5, "  layer,   Cdl      [F]", "  layer,   Cdl       [F]"},
      {'n', "X-n", 0.9, "  power,   n    [0<n<1]", "  power,   n     [0<n<1]", K::Exponent},
      {'r', "X-Rs", 10000.0, "  soln re, Rs [ohms-cm2]", "  soln re, Rs     [ohms]"},
      {'L', "X-L", 10.0, "  length,  L      [cm]", "  length,  L        [cm]"},
      {'x', "X-Xw", 0.01, "  width,   Xw      [cm]", "  width,   Xw       [cm]"}}},
    {'Y', "transmission line Y",
     Inv::Never, false, ValueY, SlopesOfLine<ValueY, 7>, Pic::Box, 84, 7,
     {{'A', "Y-Xa", 1000.0, "DX_Y,      Xa  [ohm-cm2]", "DX_Y,      Xa      [ohm]"},
      {'c', "Y-Cf", 1e-6, "           Cf        [ ]", "           Cf        [ ]"},
      {'r', "Y-Rf", 0.1, "           Rf        [ ]", "           Rf        [ ]"},
      {'c', "Y-Cdl", 0.01, "           Cdl       [ ]", "           Cdl       [ ]"},
      {'r', "Y-Rt", 0.001, "           Rt        [ ]", "           Rt        [ ]"},
      {'r', "Y-Rd", 1.0, "           Rd        [ ]", "           Rd        [ ]"},
      {'w', "Y-w3", 0.1, "           w3   [sec^-1]", "           w3   [sec^-1]"}}},
};

// The kinds no letter yields (the table keeps their names and labels all the
// same) and kind 0.
struct KindWithoutLetter {
    int code;
    ElementKind kind;
};
// These rows fill the gaps between the ranges of the letters. X covers 23 to 28 and D begins at
// 32, so 29 to 31 have to be supplied here. Removing a row, or giving a letter a range that
// overlaps one, stops the build.
constexpr KindWithoutLetter kWithoutLetter[] = {
    {0, {' ', "  ", 1.0, "Not used         ", "Not used         "}},
    {29, {'R', "Y-R", 10.0, "EXT_Y,     R     [ohms]", "EXT_Y,     R      [ohms]"}},
    {30, {'k', "Y-kappa", 10.0, "  kappa        [sec^-1]", "  kappa         [sec^-1]"}},
    {31, {'s', "Y-s", 0.001, "  sqr(del)/D, [sec^0.5]", "  sqr(del)/D,  [sec^0.5]"}},
    {46, {'J', "J-C", 1e-5, "Jonscher, Co-Cinf   [F]", "Jonscher, Co-Cinf    [F]"}},
    {47, {'t', "J-tau1", 0.001, "  Time const, tau1 [sec]", "  Time const, tau1 [sec]"}},
    {48, {'t', "J-tau2", 1.0, "  Time const, tau2 [sec]", "  Time const, tau2 [sec]"}},
    {49, {'u', "J-mu", 0.8, "   power, mu   [0<mu<1]", "   power, psi1  [0<mu<1]", K::Exponent}},
    {50, {'p', "J-psi", 0.8, "   power, psi [0<psi<1]", "   power, psi2 [0<psi<1]", K::Exponent}},
};

// ElementKindTable, indexed by ElementCode, put together from the entries.
// Every code from 0 to MaxElementCode is given exactly once.
struct KindRows {
    std::array<ElementKind, MaxElementCode + 1> rows{};
    // Starts true and can only be cleared, so a single violation anywhere in BuildKindRows is
    // enough to fail the static_assert.
    bool complete = true;
};
constexpr KindRows BuildKindRows() {
    KindRows t;
    std::array<int, MaxElementCode + 1> given{};
    auto put = [&](int code, const ElementKind& k) {
        // Tested before the code is used as an index, so a bad code ends in the message of the
        // static_assert and not in an out-of-range access during constant evaluation.
        if (code < 0 || code > MaxElementCode) {
            t.complete = false;
            return;
        }
        t.rows[static_cast<size_t>(code)] = k;
        // A duplicate overwrites the earlier row, but the count of 2 records it for the check at
        // the end.
        ++given[static_cast<size_t>(code)];
    };
    for (const CircuitElement& e : kElements) {
        int rows = 0;
        // A null ShortName marks an unused slot of params. Counting the others catches an entry
        // whose paramCount does not agree with the rows written for it, in either direction.
        for (const ElementKind& k : e.params) rows += k.ShortName != nullptr;
        if (rows != e.paramCount) t.complete = false;
        for (int j = 0; j < e.paramCount; ++j) put(e.firstKind + j, e.params[j]);
    }
    for (const KindWithoutLetter& l : kWithoutLetter) put(l.code, l.kind);
    // A count of 0 is a gap and 2 or more is an overlap. If the entry for X claimed seven
    // parameters from 23, code 29 would be given twice, once by X and once by kWithoutLetter.
    for (int n : given)
        if (n != 1) t.complete = false;
    return t;
}
constexpr KindRows kKinds = BuildKindRows();
static_assert(kKinds.complete,
              "every ElementCode 0..MaxElementCode has exactly one row, and each entry gives paramCount rows");

// Index of each letter's entry in kElements, -1 for none.
constexpr std::array<int, 26> BuildLetterIndex() {
    std::array<int, 26> index{};
    // 0 is a valid index (the entry for B), so absence needs a value of its own. A, K and Z keep
    // the -1, while L, whose slot is 11, gets 9.
    index.fill(-1);
    for (size_t i = 0; i < std::size(kElements); ++i)
        index[static_cast<size_t>(kElements[i].letter - 'A')] = static_cast<int>(i);
    return index;
}
constexpr std::array<int, 26> kByLetter = BuildLetterIndex();

}  // namespace

// Accepts upper case only. A letter that PrepareCdcLevels has lower-cased yields nullptr, so it
// must be upper-cased before the lookup, and callers must handle nullptr for characters without an
// element. The pointer refers to the constant table and must not be freed.
const CircuitElement* CircuitElementOf(char letter) {
    if (letter < 'A' || letter > 'Z') return nullptr;
    const int i = kByLetter[static_cast<size_t>(letter - 'A')];
    return i < 0 ? nullptr : &kElements[i];
}

// The view refers to static storage and stays valid for the whole run. Its order is that of the
// letters, not of the element codes: B comes first although its codes start at 72.
std::span<const CircuitElement> CircuitElements() { return kElements; }

const ElementKind& ElementKindTable(int code) {
    // Codes outside the range share the "Not used" row of code 0, so there is always a row to
    // refer to and callers need no null check. An invalid code therefore cannot be told from 0 by
    // the result.
    if (code < 0 || code > MaxElementCode) code = 0;
    return kKinds.rows[static_cast<size_t>(code)];
}

}  // namespace pellucor
