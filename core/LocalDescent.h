#pragma once
// A local least-squares descent (Levenberg-Marquardt) of the circuit's
// chi-squared over the logarithms of the free parameters. The simplex can
// come to rest where chi-squared barely changes over its own size (an element
// that has run onto a plateau, a long narrow valley): its vertices then look
// alike and it stops, although the slope still leads down. The descent
// follows that slope from the end of a fit; the fit driver goes on from where
// it leads when chi-squared falls there by more than the fit's tolerance.
#include "core/FitOptions.h"
#include "core/ProgramState.h"

#include <vector>

namespace pellucor {

// Descends from the free parameters' logarithms in `ln` (LnValue at
// FreeIndex[1..FreeCount]; the others stay) and leaves the lowest point found
// in `ln`. Returns its chi-squared, as the evaluator computes it with
// `weighting` (the fit's). Never moves a constant-phase exponent above 1, which the evaluator
// would only limit: an exponent at 1 that a step would carry above is held
// there while the step is solved. Leaves LnValue and the calculated rows of some trial
// point: the caller computes again from `ln`.
// With maxEvaluations > 0 it ends after about that many evaluations; a stop
// request ends it after its current trial point. With settledGain > 0 it
// also ends once a step that is nearly the Gauss-Newton one lowers
// chi-squared by less than that share: it has settled in its minimum, and a
// caller that only asks which of several starts leads lowest need not pay
// for the last digits.
double LocalDescent(ParamArray<double>& ln, int weighting, long long maxEvaluations = 0, double settledGain = 0.0);

// The weighted residuals of both parts of every point of the calculated rows
// as they stand (real, imaginary, point by point; their squares sum to the
// chi-squared the evaluator gave them with `weighting`).
void WeightedResiduals(int weighting, std::vector<double>& r);

}  // namespace pellucor
