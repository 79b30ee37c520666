#pragma once
// Coordinate pattern search of the nickel and chromium windows: passes of
// sweeps over the parameters in file order; each parameter tries its value
// times (1 - step), 1 and (1 + step) and keeps the trial with the lowest
// objective seen so far (strictly lower only); the step halves with every
// pass, and passes end when the best value changes by less than a relative
// 1e-5 or at the pass limit. A parameter's type decides which trials are
// allowed, so a parameter never leaves the range its type gives it.
//
// The passes alone stop where the step is still coarse (the third step of
// the nickel rule is 3.7 %) and crawl along valleys in which parameters go
// together (a rate constant and its potential factor), so they end far from
// the minimum while reporting a best value. When the objective is a sum of
// squared terms and the caller gives those terms, the search is finished
// from the passes' end point by a damped Gauss-Newton (Levenberg-Marquardt)
// descent in the logarithms of the magnitudes of the parameters the type
// lets move (signs and zero values stay, as under the multiplicative
// trials), with the Jacobian from central differences. It ends at a minimum
// when the misfit cannot fall by more than a relative tolerance (the
// Gauss-Newton step predicts less, or no damped step lowers it any more, or
// it lies at rounding level), or else at its evaluation limit, which the
// result says.
//
// Also the result file of the chromium search ("crkbs.dat").
#include <functional>
#include <string>
#include <vector>

#include "core/Bounded.h"
#include "core/NumericLib.h"

namespace pellucor::kinfit {

struct PatternRule {
    double firstStep;  // the step of the first pass (halved before each later one)
    int sweeps;        // sweeps per pass
    int maxPasses;
    double changeTolerance;
    std::function<bool(int type, double trial)> allowed;
    // The finish (used when the caller gives the squared terms): its
    // evaluation limit (0: no finish) and the relative fall of the misfit
    // below which it counts as at a minimum.
    long finishEvaluations = 0;
    double finishTolerance = 1e-9;
};

// Nickel: 200 sweeps, steps 0.149, 0.0745, 0.03725 (at most 3 passes); only
// type 1 is varied; finished within 20000 evaluations.
PatternRule NickelRule();
// Chromium: 100 sweeps, first step 0.15, at most 40 passes; type 0 fixed,
// type 2 only within 5 < |value| < 100, every other type free; finished
// within 20000 evaluations.
PatternRule ChromiumRule();

struct PatternResult {
    bool ran = false;
    std::string message;  // why the search was refused
    DVector values;       // [1..N] at the optimum
    double best = 0;      // lowest objective found (1e10 when no trial was allowed)
    int passes = 0;
    long evaluations = 0;  // passes and finish together
    // The finish: whether it ran, how many evaluations it took, and whether
    // it ended at a minimum (atMinimum) or at its evaluation limit. Without a
    // finish atMinimum stays false: the passes alone do not show it.
    bool finished = false;
    long finishEvaluations = 0;
    bool atMinimum = false;
    bool stoppedAtLimit = false;
};

// The terms whose squares sum to the objective, at the values given; false
// when a term has no finite value (the trial then counts as worse).
using ResidualFunction = std::function<bool(const DVector& values, std::vector<double>& terms)>;

// values[1..N] and types[0..N-1]; the objective sees the trial vector and is
// called once more at the end with the optimum, so that whatever it stores
// (the model values of the chromium window) belongs to the optimum.
// With `terms` (and a finish limit in the rule) the passes are followed by
// the finish.
PatternResult RunPatternSearch(const PatternRule& rule, const DVector& values, const std::vector<int>& types,
                               const std::function<double(const DVector&)>& objective, int maxParams = 30,
                               const ResidualFunction& terms = {});

// The 1-based indices of the parameters of `values` that the rule's types
// let move (a value that is zero or not finite stays, as under the
// multiplicative trials).
std::vector<int> MovableParameters(const PatternRule& rule, const std::vector<int>& types, const DVector& values);

// Whether a misfit that is a sum of squared terms lies within what the
// rounding of the data can account for. A data file gives each measured
// value to some digits, and the value it stands for lies within half a unit
// of the last one; `bounds` holds, per term, the most that rounding can move
// that term at parameters reproducing the values the data stand for. Each
// term is held to its own bound, raised by `floor` (what the search itself
// leaves in a term at a minimum: TermRoundingFloor for the pattern search,
// whose finish descends to the model's rounding). A value written short
// ("0.01" for 0.009999939: half a unit of its last digit is 0.005) widens
// the bound of its own term only; a sum of the bounds would let it cover
// every other term's misfit as well.
inline constexpr double TermRoundingFloor = 1e-12;
struct RoundingCheck {
    int terms = 0;      // terms compared
    int beyond = 0;     // terms beyond their own bound (terms without a value count)
    double worst = 0;   // the largest |term| / (bound + floor)
    // Every term within its bound (and one bound per term): the model
    // follows the data to the digits the file gives.
    bool within = false;
};
RoundingCheck CheckTermsAgainstRounding(const std::vector<double>& terms, const std::vector<double>& bounds,
                                        double floor = TermRoundingFloor);

// Where the terms at a least-squares minimum lie beyond their bounds by a
// little, parameters close by may still hold every term within its own: the
// least-squares point spreads the rounding of the data over all terms, not
// by their bounds. From `values`, damped Gauss-Newton steps (in the
// logarithms of the magnitudes of the `movable` parameters, 1-based indices)
// on the terms divided by their widened bounds, the weights raised after
// each step where a term lies furthest out (Lawson's rule, towards the least
// largest ratio); no parameter moves by more than 5 % (a misfit of the size
// of the rounding asks for no more). Returns the check at the best point
// found and that point in `settled` (`values` when no step helped). Only for
// a minimum: from elsewhere it would go on descending.
RoundingCheck SettleWithinRounding(const ResidualFunction& terms, const DVector& values,
                                   const std::vector<int>& movable, const std::vector<double>& bounds,
                                   double floor, DVector& settled);

// How a search ended, as a window says it. "Done!" only at a minimum where
// every term of the misfit is within its own rounding bound
// (RoundingCheck::within): at a minimum with a term beyond it, parameters
// that follow the data better exist (those the data stand for, when the
// model can describe them at all), so the curve does not follow the data:
// "Local minimum". A search that did not show that it reached a minimum (it
// stopped at its limit, or its end point has no misfit) says "Not at a
// minimum". `message` says why ("" after "Done!"); the window adds how to go
// on. `oppositeSigns` compared values with the sign opposite to the measured
// ones are named (the misfit's sign barriers hold such a search).
struct SearchEnd {
    enum class Kind { Fit, LocalMinimum, NotAtMinimum };
    Kind kind = Kind::NotAtMinimum;
    std::string label;    // "Done!", "Local minimum" or "Not at a minimum"
    std::string message;
};
SearchEnd JudgeSearchEnd(const PatternResult& r, const RoundingCheck& rounding, int oppositeSigns);

// The words for terms beyond their bounds, shared by the searches and the
// simplex fits: how many of how many, and how far the worst.
std::string BeyondRoundingText(const RoundingCheck& rounding);

// "crkbs.dat": per parameter one line of the name (field 12), type (5),
// initial value (12) and optimum (12); then per fit potential i and element j
// i (5), j (5), measured (15), model (15). Fields left-justified and padded
// with blanks, numbers in the general format with six significant digits.
struct CrkbsRecord {
    std::string name;
    int type = 0;
    double initial = 0, optimum = 0;
};
std::string CrkbsText(const std::vector<CrkbsRecord>& records, const std::vector<std::vector<double>>& measured,
                      const std::vector<std::vector<double>>& model);

}  // namespace pellucor::kinfit
