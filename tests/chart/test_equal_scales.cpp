// Equal scales on two linear axes, worked by hand: which axis grows and by
// how much for one unit to take as many pixels on both, when the scales
// agree already, and when the figures give no ratio at all. (The exponent
// format test is checked with the main chart, tests/mainwindow/test_plots.cpp.)
#include <gtest/gtest.h>

#include <limits>

#include "chart/EqualScales.h"

namespace pellucor::chart {
namespace {

TEST(EqualScales, TheFinerAxisGrowsToTheCoarserOnesScale) {
    using C = EqualScales::Change;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double W, H, dx, dy;
        C change;
        double growth;
    } cases[] = {
        // 10 units on 200 px (0.05/px) against 10 units on 100 px (0.1/px):
        // the bottom range becomes 200 * 0.1 = 20.
        {"bottom finer", 200, 100, 10, 10, C::Horizontal, 10},
        // 30 units on 100 px (0.3/px) against 6 units on 60 px (0.1/px): the
        // left range becomes 60 * 0.3 = 18.
        {"left finer", 100, 60, 30, 6, C::Vertical, 12},
        // r = (0.1 - 0.0999) / 0.1999 = 0.0005: equal enough.
        {"within 0.001", 100, 100, 10, 9.99, C::Equal, 0},
        {"no plot area", 0, 100, 10, 10, C::None, 0},
        {"no ranges", 100, 100, 0, 0, C::None, 0},
        {"a range not finite", 100, 100, inf, 10, C::None, 0},
    };
    for (const Case& c : cases) {
        const EqualScales e = EqualScalesFor(c.W, c.H, c.dx, c.dy);
        EXPECT_EQ(e.change, c.change) << c.name;
        EXPECT_NEAR(e.growth, c.growth, 1e-12) << c.name;
    }
}

}  // namespace
}  // namespace pellucor::chart
