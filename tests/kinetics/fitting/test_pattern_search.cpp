#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "VectorStateDirt.h"
#include "kinetics/fitting/PatternSearch.h"

using namespace pellucor;
using namespace pellucor::kinfit;

namespace {

// Three relaxation resistances R_j(E) = 1/(k_j e^(b_j E)) compared as the
// chromium window compares its elements: the sum of (ln model/measured)^2.
// Parameters: 1 k1, 2 b1, 3 k2, 4 b2, 5 k3 (fixed), 6 b3 (fixed).
const std::vector<double> kE = {-0.2, -0.1, 0.0, 0.1, 0.2};

double Resistance(const DVector& p, int j, double E) { return 1.0 / (p[2 * j - 1] * std::exp(p[2 * j] * E)); }

DVector Truth() {
    DVector p(1, 6);
    const double v[] = {2e-3, 30.0, 5e-5, -12.0, 1e-2, 8.0};
    for (int i = 1; i <= 6; ++i) p[i] = v[i - 1];
    return p;
}

// The terms ln(model/measured), one per potential and resistance.
bool LogTerms(const DVector& p, std::vector<double>& terms) {
    const DVector t = Truth();
    terms.clear();
    for (double E : kE)
        for (int j = 1; j <= 3; ++j) terms.push_back(std::log(Resistance(p, j, E) / Resistance(t, j, E)));
    return true;
}

double LogMisfit(const DVector& p) {
    std::vector<double> terms;
    LogTerms(p, terms);
    double s = 0;
    for (double l : terms) s += l * l;
    return s;
}

}  // namespace

TEST(PatternSearch, ChromiumRuleApproachesKnownParametersAndKeepsTypesInRange) {
    const DVector truth = Truth();
    DVector start = truth;
    start[1] *= 1.3;
    start[2] *= 0.7;  // b1 = 21, bounded (type 2) to 5 < |b| < 100
    start[3] *= 0.7;
    start[4] *= 1.3;  // b2 = -15.6, free (type -1)
    start[6] = 200.0; // b3 fixed by type 2 outside its range: no trial is ever allowed
    const std::vector<int> types = {1, 2, 3, -1, 0, 2};
    double prevBest = 1e300;
    bool inRange = true, fixedStill = true, neverWorse = true;
    DVector last;
    auto objective = [&](const DVector& p) {
        inRange = inRange && std::fabs(p[2]) > 5 && std::fabs(p[2]) < 100;
        fixedStill = fixedStill && p[5] == truth[5] && p[6] == 200.0;
        last = p;
        // With b3 off the truth the third resistance keeps a constant misfit;
        // compare only the searched part.
        DVector q = p;
        q[6] = truth[6];
        const double s = LogMisfit(q);
        if (s < prevBest) prevBest = s;
        return s;
    };
    const PatternResult r = RunPatternSearch(ChromiumRule(), start, types, objective);
    ASSERT_TRUE(r.ran) << r.message;
    EXPECT_TRUE(inRange);
    EXPECT_TRUE(fixedStill);
    EXPECT_TRUE(neverWorse);
    // Multiplicative steps and a stop once a pass gains nothing: the values
    // land on the lattice of the steps, within the last step of the truth.
    const double lastStep = 0.15 * std::pow(0.5, r.passes - 1);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(r.values[i] / truth[i], 1.0, lastStep) << "parameter " << i;
    EXPECT_LT(r.best, 1e-3 * LogMisfit(start));
    EXPECT_EQ(r.values[5], truth[5]);
    EXPECT_EQ(r.values[6], 200.0);
    EXPECT_LE(r.passes, 40);
    EXPECT_LE(r.evaluations, static_cast<long>(r.passes) * 100 * 3 * 4);
    // The best value is the lowest ever seen and the objective was asked last
    // at the optimum, so what it stored belongs to the optimum.
    EXPECT_EQ(r.best, prevBest);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(last[i], r.values[i]);
}

TEST(PatternSearch, NickelRuleVariesOnlyTypeOneAndStopsAfterThreePasses) {
    const DVector truth = Truth();
    DVector start = truth;
    for (int i = 1; i <= 6; ++i) start[i] *= (i % 2 ? 1.3 : 0.7);
    const std::vector<int> types = {1, 0, 1, 2, 1, 3};  // only k1, k2, k3 move
    const double startValue = LogMisfit(start);
    const PatternResult r = RunPatternSearch(NickelRule(), start, types, LogMisfit);
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.passes, 3);
    EXPECT_EQ(r.evaluations, 3L * 200 * 3 * 3);
    for (int i : {2, 4, 6}) EXPECT_EQ(r.values[i], start[i]);
    EXPECT_LT(r.best, startValue);
    EXPECT_DOUBLE_EQ(LogMisfit(r.values), r.best);
    // The values reachable are base (1 +- 0.149)^a (1 +- 0.0745)^b (1 +- 0.03725)^c.
    EXPECT_NE(r.values[1], start[1]);
}

TEST(PatternSearch, ZeroObjectiveStopsWithoutZeroOverZero) {
    DVector start(1, 2);
    start[1] = 1.0;
    start[2] = 2.0;
    const PatternResult r = RunPatternSearch(ChromiumRule(), start, {1, 1}, [](const DVector&) { return 0.0; });
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.best, 0.0);
    EXPECT_EQ(r.passes, 2);  // pass 1 changes from 1e5 to 0, pass 2 finds 0 again
    EXPECT_EQ(r.values[1], 0.85);  // the first trial reaches 0 and later trials only equal it
}

TEST(PatternSearch, RefusesInputBeyondItsTables) {
    DVector big(1, 31);
    const PatternResult r = RunPatternSearch(ChromiumRule(), big, std::vector<int>(31, 1), [](const DVector&) { return 1.0; });
    EXPECT_FALSE(r.ran);
    EXPECT_NE(r.message.find("30"), std::string::npos);
}

TEST(PatternSearch, CrkbsLayout) {
    const std::string text = CrkbsText({{"k01", 1, 0.001, 1.23456789e-5}, {"b_longer_name", 2, -20, 35.5}},
                                       {{20.5, -3.25}}, {{21.0, 1e-12}});
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u + 1u * 2u);
    EXPECT_EQ(lines[0], "k01         1    0.001       1.23457e-05 ");
    EXPECT_EQ(lines[1], "b_longer_name2    -20         35.5        ");
    EXPECT_EQ(lines[2], "1    1    20.5           21             ");
    EXPECT_EQ(lines[3], "1    2    -3.25          1e-12          ");
    EXPECT_EQ(text.back(), '\n');
}

// Started one step above the truth in every free coordinate, the first sweep
// lands on it to rounding, and nothing moves it away again.
TEST(PatternSearch, StartOnTheLatticeRecoversTheTruthTightly) {
    const DVector truth = Truth();
    DVector start = truth;
    for (int i = 1; i <= 4; ++i) start[i] = truth[i] / 0.85;
    const PatternResult r = RunPatternSearch(ChromiumRule(), start, {1, 1, 1, 1, 0, 0}, LogMisfit);
    ASSERT_TRUE(r.ran);
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(r.values[i] / truth[i], 1.0, 1e-12) << "parameter " << i;
    EXPECT_LT(r.best, 1e-24);
}

// With the terms given, the passes are finished to the minimum: from a start
// far off (factor 3, 30 %) the values come back to rounding, where the passes
// alone end on the lattice of their steps. A bounded parameter whose truth
// lies outside its range stays inside it through the finish too.
TEST(PatternSearch, FinishReachesTheMinimumAndKeepsTheTypes) {
    const DVector truth = Truth();
    DVector start = truth;
    start[1] *= 3;
    start[2] *= 0.7;
    start[3] /= 3;
    start[4] *= 1.3;
    const PatternResult passes = RunPatternSearch(NickelRule(), start, {1, 1, 1, 1, 0, 0}, LogMisfit);
    EXPECT_FALSE(passes.finished);
    EXPECT_FALSE(passes.atMinimum);  // the passes alone do not show a minimum
    const PatternResult r = RunPatternSearch(NickelRule(), start, {1, 1, 1, 1, 0, 0}, LogMisfit, 30, LogTerms);
    ASSERT_TRUE(r.ran);
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.atMinimum);
    EXPECT_FALSE(r.stoppedAtLimit);
    EXPECT_GT(passes.best, 1e-8);
    EXPECT_LT(r.best, 1e-24);
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(r.values[i] / truth[i], 1.0, 1e-11) << i;
    EXPECT_EQ(r.evaluations, passes.evaluations + r.finishEvaluations);
    std::vector<double> terms;
    ASSERT_TRUE(LogTerms(r.values, terms));
    const SearchEnd end = JudgeSearchEnd(r, CheckTermsAgainstRounding(terms, std::vector<double>(terms.size(), 0.0)), 0);
    EXPECT_EQ(end.message, "");
    EXPECT_EQ(end.label, "Done!");

    // b1 (truth 30) bounded to 5 < |b| < 25: the finish ends at a minimum
    // inside the bound, never past it.
    PatternRule bounded = NickelRule();
    bounded.allowed = [](int type, double trial) { return type == 1 || (type == 2 && std::fabs(trial) > 5 && std::fabs(trial) < 25); };
    start = truth;
    start[2] = 20;
    double largest = 0;
    const PatternResult b = RunPatternSearch(bounded, start, {1, 2, 1, 1, 0, 0}, LogMisfit, 30,
                                             [&](const DVector& p, std::vector<double>& terms) {
                                                 largest = std::max(largest, std::fabs(p[2]));
                                                 return LogTerms(p, terms);
                                             });
    ASSERT_TRUE(b.ran);
    EXPECT_LT(largest, 25.0);
    EXPECT_GT(b.values[2], 20.0);
}

// Started from a window whose painting left the upper halves of the vector
// registers in use, the search clears them before its first evaluation.
// Skipped where the processor cannot show it.
TEST(PatternSearch, StartsWithTheUpperVectorStateCleared) {
    PatternRule rule = NickelRule();
    rule.sweeps = 1;
    rule.maxPasses = 1;
    platform::VectorStateReading seen = platform::VectorStateReading::Unknown;
    bool first = true;
    auto objective = [&](const DVector& p) {
        if (first) seen = platform::UpperVectorStateInUse();
        first = false;
        return LogMisfit(p);
    };
    if (!testing_support::DirtyUpperVectorState()) GTEST_SKIP() << "the processor cannot show the state";
    RunPatternSearch(rule, Truth(), {1, 1, 1, 1, 0, 0}, objective);
    EXPECT_EQ(seen, platform::VectorStateReading::Clear);
}

// Each term against its own bound: one wide bound (a value written "0.01",
// half a unit of its last digit 0.005) covers its own term only. The sum of
// the squared bounds, 0.48, would have covered both terms below.
TEST(RoundingCheck, EachTermIsHeldToItsOwnBound) {
    const struct {
        std::vector<double> terms, bounds;
        bool within;
        int beyond;
    } cases[] = {
        {{0.3, 1e-3}, {0.693, 1e-4}, false, 1},     // the short value's bound does not reach the other term
        {{0.3, 5e-5}, {0.693, 1e-4}, true, 0},
        {{-2e-4, 5e-5}, {1e-4, 1e-4}, false, 1},    // the sign does not matter
        {{1e-13}, {0.0}, true, 0},                  // the floor: what the search leaves at a minimum
        {{0.1, 0.1}, {0.2}, false, 1},              // a term without a bound: never within
        {{}, {}, false, 0},                         // nothing compared: no fit shown
        {{NAN}, {1.0}, false, 1},
    };
    for (const auto& c : cases) {
        const RoundingCheck r = CheckTermsAgainstRounding(c.terms, c.bounds);
        EXPECT_EQ(r.within, c.within) << c.terms.size();
        EXPECT_EQ(r.beyond, c.beyond) << c.terms.size();
    }
    EXPECT_NEAR(CheckTermsAgainstRounding({-2e-4, 5e-5}, {1e-4, 1e-4}, 0.0).worst, 2.0, 1e-12);
}

// Two measurements of one quantity u = ln v, 0 and 0.002, the first written
// with more digits (bound 0.0005) than the second (0.003). The least-squares
// point u = 0.001 holds the first term beyond its bound, but u = 0.001/3.5
// holds both (each at 0.571 of its bound): the settled point says so. With
// both bounds 0.0005 no u holds both (the best is twice the bound).
TEST(RoundingCheck, SettlingFindsParametersThatHoldEveryTermWhereTheyExist) {
    const ResidualFunction terms = [](const DVector& v, std::vector<double>& t) {
        t = {std::log(v[1]), std::log(v[1]) - 0.002};
        return true;
    };
    DVector ls(1, 1);
    ls[1] = std::exp(0.001);
    std::vector<double> atLs;
    terms(ls, atLs);
    EXPECT_FALSE(CheckTermsAgainstRounding(atLs, {0.0005, 0.003}).within);
    DVector settled;
    const RoundingCheck c = SettleWithinRounding(terms, ls, {1}, {0.0005, 0.003}, 0.0, settled);
    EXPECT_TRUE(c.within);
    EXPECT_NEAR(std::log(settled[1]), 0.001 / 3.5, 2e-5);
    EXPECT_NEAR(c.worst, 0.001 / 3.5 / 0.0005, 0.05);
    const RoundingCheck none = SettleWithinRounding(terms, ls, {1}, {0.0005, 0.0005}, 0.0, settled);
    EXPECT_FALSE(none.within);
    EXPECT_NEAR(none.worst, 2.0, 0.05);
    EXPECT_NEAR(std::log(settled[1]), 0.001, 1e-4);
}
