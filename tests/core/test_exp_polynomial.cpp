// The polynomial exponential and quarter-turn cosine and sine that every
// parameter value and constant-phase element goes through, against long
// double references, in units in the last place of the double result.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/ExpPolynomial.h"

using namespace pellucor;

namespace {

// |got - want| in units of the last place of want (as a double).
double Ulps(double got, long double want) {
    if (want == 0.0L) return got == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    const double w = static_cast<double>(want);
    int e = 0;
    std::frexp(w, &e);
    const long double ulp = std::ldexp(1.0L, std::max(e - DBL_MANT_DIG, DBL_MIN_EXP - DBL_MANT_DIG));
    return static_cast<double>(std::fabs(static_cast<long double>(got) - want) / ulp);
}

std::vector<double> ExpArguments() {
    // Both ends of the valid range, the reduction's boundaries at +-ln2/2,
    // tiny arguments and a dense sweep.
    std::vector<double> x{0.0, 1e-300, -1e-300, 1e-10, -1e-10, 0.34657359027997264, -0.34657359027997264,
                          0.3465735902799727, 1.0, -1.0, 708.0, -708.0, 707.9999, -707.9999, std::log(1e-5)};
    for (int i = 0; i <= 200000; ++i) x.push_back(-708.0 + 1416.0 * i / 200000.0);
    for (int i = 0; i <= 20000; ++i) x.push_back(-2.0 + 4.0 * i / 20000.0);
    return x;
}

}  // namespace

TEST(ExpPolynomial, WithinOneUlpOfTheExponentialOverItsWholeRange) {
    double worst = 0, at = 0;
    for (double x : ExpArguments()) {
        const double u = Ulps(ExpInRange(x), std::exp(static_cast<long double>(x)));
        if (u > worst) worst = u, at = x;
    }
    EXPECT_LE(worst, 1.0) << "at x = " << at;
}

TEST(ExpPolynomial, EightLanesGiveTheBitsOfOneAtATime) {
    // Parameter values take eight lanes at once, omega^n one point at a time
    // in vector loops: a value must not depend on which path computed it.
    const std::vector<double> x = ExpArguments();
    for (size_t b = 0; b + 8 <= x.size(); b += 8) {
        Lanes8 in, out;
        std::memcpy(&in, &x[b], sizeof in);
        ExpInRangeTo(in, out);
        for (int k = 0; k < 8; ++k) {
            const double one = ExpInRange(x[b + k]);
            ASSERT_EQ(std::memcmp(&out[k], &one, sizeof one), 0) << "x = " << x[b + k];
        }
    }
}

TEST(QuarterTurn, CosineAndSineWithinThreeUlpsEvenNearAQuarterTurn) {
    // References in long double; beyond half a quarter turn from the cosine
    // and sine of the rest of the turn, so that cos(e pi/2) near e = 1 is
    // known to its last place (cos of a rounded pi/2 would not be).
    const long double halfPi = 1.5707963267948966192313216916397514L;
    std::vector<double> e{0.0, 1.0, -1.0, 0.5, -0.5, 0.5000000000000001, 1e-300, -1e-300, 1e-8,
                          1.0 - 1.0 / (1 << 30), 0.99, 0.8, -0.8};
    for (int i = 0; i <= 100000; ++i) e.push_back(-1.0 + 2.0 * i / 100000.0);
    double worstC = 0, worstS = 0, atC = 0, atS = 0;
    for (double x : e) {
        const long double a = std::fabs(static_cast<long double>(x));
        long double wantC, wantS;
        if (a > 0.5L) {
            wantC = std::sin((1.0L - a) * halfPi);
            wantS = std::cos((1.0L - a) * halfPi);
        } else {
            wantC = std::cos(a * halfPi);
            wantS = std::sin(a * halfPi);
        }
        if (x < 0) wantS = -wantS;
        double c, s;
        QuarterTurnCosSin(x, c, s);
        const double uc = Ulps(c, wantC), us = Ulps(s, wantS);
        if (uc > worstC) worstC = uc, atC = x;
        if (us > worstS) worstS = us, atS = x;
    }
    EXPECT_LE(worstC, 3.0) << "cosine at e = " << atC;
    EXPECT_LE(worstS, 3.0) << "sine at e = " << atS;
    double c, s;
    QuarterTurnCosSin(1.0, c, s);
    EXPECT_EQ(c, 0.0);  // a pure capacitor has no real part
    EXPECT_EQ(s, 1.0);
    QuarterTurnCosSin(std::nan(""), c, s);
    EXPECT_TRUE(std::isnan(c) && std::isnan(s));
}
