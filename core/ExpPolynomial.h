// Polynomial forms of e^x and of cos and sin of a fraction of a quarter turn,
// written so that loops over spectrum points vectorise them. The evaluator
// uses them, and the benchmarks build their hand-written reference loops from
// the same operations. Compile callers without fused products and sums
// (-ffp-contract=off) for the evaluator's bits.
#pragma once

#include <cmath>
#include <cstdint>

namespace pellucor {

// Four and eight doubles in one value, and the bits of each.
typedef double Lanes4 __attribute__((vector_size(32)));
typedef std::uint64_t Lanes4Bits __attribute__((vector_size(32)));
typedef double Lanes8 __attribute__((vector_size(64)));
typedef std::uint64_t Lanes8Bits __attribute__((vector_size(64)));
template <class D> struct BitsOf { using type = std::uint64_t; };
template <> struct BitsOf<Lanes4> { using type = Lanes4Bits; };
template <> struct BitsOf<Lanes8> { using type = Lanes8Bits; };

// e^x for the parameter values and for the constant-phase element's
// omega^n = e^(n ln omega), as a polynomial the loops can vectorise (within
// about one unit in the last place of the library function). Valid for
// |x| <= 708; the caller passes every other argument (and NaN) to the library.
// For eight values at once it is the same operations lane by lane.
constexpr double kExpInvLn2 = 1.4426950408889634;
constexpr double kExpShifter = 0x1.8p52;                  // rounds to an integer when added
constexpr double kExpLn2Hi = 6.93147180369123816490e-01;  // 21 trailing zero bits
constexpr double kExpLn2Lo = 1.90821492927058770002e-10;
constexpr double kExpLimit = 708.0;

// Vectors pass by reference: how a vector of eight would pass by value
// depends on the vector units a caller is compiled for.
template <class D>
[[gnu::always_inline]] inline void ExpInRangeTo(const D& x, D& result) {
    // x = k ln 2 + r with |r| <= ln 2 / 2; e^x = 2^k e^r, e^r - 1 - r by its
    // Taylor series to r^13 (the next term is below 1e-17), evaluated in pairs
    // of terms (Estrin's scheme): at the few points of a small spectrum, and
    // for the few parameter values, the length of the chain of dependent
    // operations counts rather than their number.
    const D t = x * kExpInvLn2 + kExpShifter;
    const D k = t - kExpShifter;
    const D r = (x - k * kExpLn2Hi) - k * kExpLn2Lo;
    const D r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
    const D p01 = 0.5 + r * (1.0 / 6.0);
    const D p23 = 1.0 / 24.0 + r * (1.0 / 120.0);
    const D p45 = 1.0 / 720.0 + r * (1.0 / 5040.0);
    const D p67 = 1.0 / 40320.0 + r * (1.0 / 362880.0);
    const D p89 = 1.0 / 3628800.0 + r * (1.0 / 39916800.0);
    const D pab = 1.0 / 479001600.0 + r * (1.0 / 6227020800.0);
    const D p03 = p01 + r2 * p23;
    const D p47 = p45 + r2 * p67;
    const D p8b = p89 + r2 * pab;
    const D p = (p03 + r4 * p47) + r8 * p8b;
    const D er = 1.0 + (r + r2 * p);
    // The builtin, not std::bit_cast: a function would pass vectors by value.
    using Bits = typename BitsOf<D>::type;
    const Bits scale = (__builtin_bit_cast(Bits, t) + std::uint64_t{1023}) << 52;
    result = er * __builtin_bit_cast(D, scale);
}

inline double ExpInRange(double x) {
    double e;
    ExpInRangeTo(x, e);
    return e;
}

constexpr double kHalfPi = 1.5707963267948966;

// cos(e pi/2) and sin(e pi/2) for |e| <= 1, within three units in the last
// place (the rounded angle and the sums): one short polynomial pair, no call,
// where the library spent more time than everything else an evaluation does
// before its first point. Near a quarter turn the cosine is the sine of the rest of the turn,
// so it keeps its relative accuracy. A NaN gives NaNs.
inline void QuarterTurnCosSin(double e, double& c, double& s) {
    const double a = std::fabs(e);
    const bool rest = a > 0.5;
    const double t = (rest ? 1.0 - a : a) * kHalfPi;  // within [0, pi/4]
    const double u = t * t, u2 = u * u, u4 = u2 * u2;
    // Taylor series to t^17 and t^16 (the next terms are below 1e-18 of the
    // sums at pi/4), in pairs of terms for a short chain of operations.
    const double s01 = 1.0 - u * (1.0 / 6.0);
    const double s23 = 1.0 / 120.0 - u * (1.0 / 5040.0);
    const double s45 = 1.0 / 362880.0 - u * (1.0 / 39916800.0);
    const double s67 = 1.0 / 6227020800.0 - u * (1.0 / 1307674368000.0);
    const double s8 = 1.0 / 355687428096000.0;
    const double sinT = t * ((s01 + u2 * s23) + u4 * ((s45 + u2 * s67) + u4 * s8));
    const double c01 = 1.0 - u * 0.5;
    const double c23 = 1.0 / 24.0 - u * (1.0 / 720.0);
    const double c45 = 1.0 / 40320.0 - u * (1.0 / 3628800.0);
    const double c67 = 1.0 / 479001600.0 - u * (1.0 / 87178291200.0);
    const double c8 = 1.0 / 20922789888000.0;
    const double cosT = (c01 + u2 * c23) + u4 * ((c45 + u2 * c67) + u4 * c8);
    c = rest ? sinT : cosT;
    const double sa = rest ? cosT : sinT;
    s = e < 0.0 ? -sa : sa;
}

}  // namespace pellucor
