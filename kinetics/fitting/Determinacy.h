#pragma once
// Whether the data of a kinetic fit determine its free parameters, judged at
// one point (the end of a fit). The simplex minimises the sum of squares of
// the residuals
//   r_{k,c} = 0.5 (model_c - target_c) / (model_c + target_c)
// over the data potentials k and the compared quantities c; these are
// already relative, and the free parameters are varied as natural
// logarithms, so the Jacobian of r with respect to the log parameters is
// scaled by construction. Its singular values sigma say how fast the
// residuals grow along each direction: a step t (in log parameters) along
// the right singular vector of sigma changes them by sigma t.
//
// Element values measured to about 1 % give residuals of about 0.0025 each
// (a quarter of the relative error); along a direction whose singular value
// is below kDeterminacyThreshold = 0.01 the parameters can then move by more
// than 0.0025/0.01 = 0.25 in their logarithms (about 28 %) without the
// misfit telling the difference: such a direction is not determined by the
// data, and the values that enter it are not reliable.
#include <string>
#include <vector>

#include "kinetics/fitting/KineticSimplex.h"

namespace pellucor::kinfit {

inline constexpr double kDeterminacyThreshold = 0.01;

struct Determinacy {
    bool computed = false;             // false: the mechanism had no answer near the point
    std::vector<int> freeIndex;        // 1-based parameter index of each free coordinate
    std::vector<double> singular;      // descending
    // directions[j][i]: component of free coordinate i in the right singular
    // vector of singular[j] (unit length).
    std::vector<std::vector<double>> directions;
    int undetermined = 0;              // singular values below the threshold
    std::vector<int> weakParameters;   // 1-based indices that carry those directions
    std::string message;               // "" when every direction is determined
    double smallest() const { return singular.empty() ? 0.0 : singular.back(); }
};

// The residuals' Jacobian by central differences (step 1e-4 in the
// logarithms) at `values` (free ones above zero), its singular values by
// one-sided Jacobi rotations, and the warning when a direction is not
// determined. Refused (computed false, a message) when the problem cannot be
// evaluated there.
Determinacy AssessDeterminacy(const SimplexProblem& problem, const DVector& values,
                              double threshold = kDeterminacyThreshold);

// Singular values (descending) and right singular vectors of the rows x cols
// matrix a (row-major), by one-sided Jacobi rotations.
void SingularValues(std::vector<std::vector<double>> a, std::vector<double>& sigma,
                    std::vector<std::vector<double>>& directions);

}  // namespace pellucor::kinfit
