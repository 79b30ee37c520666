// Constant-phase elements turned into capacitors: the capacitances against
// worked values, the pairing with the resistor of the element's own parallel
// pair, and the codes that must be refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/CircuitCode.h"
#include "core/CpeConversion.h"

using namespace pellucor;

TEST(CpeConversion, CapacitanceOfWorkedExamples) {
    // C = (Y0 R)^(1/n) / R, worked by hand: (1e-5*1000)^(1/0.9) = 10^(-20/9)
    // = 5.99484e-3, / 1000; (2e-5*100)^(1/0.8) = (2e-3)^1.25 = 4.22949e-4, / 100.
    struct Case {
        const char* code;
        std::vector<double> values;
        const char* newCode;
        std::vector<double> expected;
    } cases[] = {
        {"R(QR)", {10, 1e-5, 0.9, 1000}, "R(CR)", {10, 5.99484e-6, 1000}},
        {"R(QR)", {5, 2e-5, 0.8, 100}, "R(CR)", {5, 4.22949e-6, 100}},
        // The R that opens the series branch beside the Q is its partner; W keeps its value.
        {"R(Q(RW))", {10, 1e-5, 0.9, 1000, 0.05}, "R(C(RW))", {10, 5.99484e-6, 1000, 0.05}},
        // A C already there keeps its own value and its R is not repeated.
        {"R(CR)(QR)", {1, 2e-6, 50, 2e-5, 0.8, 100}, "R(CR)(CR)", {1, 2e-6, 50, 4.22949e-6, 100}},
        // n = 1 is a capacitor already: C = Y0.
        {"(QR)", {3e-6, 1.0, 250}, "(CR)", {3e-6, 250}},
    };
    for (const Case& c : cases) {
        const CpeConversion out = ConvertCpes(c.code, c.values);
        ASSERT_TRUE(out.ok) << c.code << ": " << out.error;
        EXPECT_EQ(out.code, c.newCode);
        ASSERT_EQ(out.values.size(), c.expected.size()) << c.code;
        // The saved values always match the saved code.
        EXPECT_EQ(static_cast<int>(out.values.size()), CdcParameterCount(out.code)) << c.code;
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_NEAR(out.values[k], c.expected[k], 1e-5 * std::abs(c.expected[k])) << c.code << " #" << k + 1;
    }
}

TEST(CpeConversion, SameRelaxationTimeAsTheCpe) {
    // The defining property: (R C)^n = Y0 R, the time constant of the pair.
    for (double n : {0.5, 0.7, 0.93}) {
        const CpeConversion out = ConvertCpes("R(QR)", {10, 4e-5, n, 333});
        ASSERT_TRUE(out.ok);
        EXPECT_NEAR(std::pow(333 * out.values[1], n), 4e-5 * 333, 1e-12 * 4e-5 * 333) << n;
    }
}

TEST(CpeConversion, RefusedCodes) {
    struct Case {
        const char* name;
        const char* code;
        std::vector<double> values;
    } cases[] = {
        {"no Q at all", "R(CR)", {10, 1e-6, 100}},
        {"Q beside a W", "R(QW)", {10, 1e-5, 0.9, 0.05}},
        {"Q last in the list", "R(RQ)", {10, 100, 1e-5, 0.9}},
        {"Q in series with R", "QR", {1e-5, 0.9, 100}},
        {"R after the pair closed", "(RQ)R", {100, 1e-5, 0.9, 10}},
        {"one good Q, one without partner", "(QR)(QW)", {1e-5, 0.9, 100, 1e-5, 0.8, 0.1}},
        {"n = 0", "(QR)", {1e-5, 0.0, 100}},
        {"negative Y0", "(QR)", {-1e-5, 0.9, 100}},
        {"too few values", "R(QR)", {10, 1e-5, 0.9}},
    };
    for (const Case& c : cases) {
        const CpeConversion out = ConvertCpes(c.code, c.values);
        EXPECT_FALSE(out.ok) << c.name;
        EXPECT_FALSE(out.error.empty()) << c.name;
    }
}
