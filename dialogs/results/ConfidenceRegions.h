#pragma once
// The arithmetic of the confidence-region window, apart from drawing: the
// joint confidence ellipse of two parameters from their normalized
// covariances, the one-parameter intervals, the parameters a circuit code
// evaluates as reciprocals, and the reader of the covariance file's
// normalized table.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/Bounded.h"
#include "core/ProgramState.h"

namespace pellucor::results {

// Level 1..5: 68.3 %, 90 %, 95.4 %, 99 %, 99.7 %.
struct ConfidenceLevel {
    const char* caption;      // check box
    const char* title;        // series
    double chiSquare;         // joint region of two parameters
    double sigma;             // half-width of the one-parameter interval
};
const ConfidenceLevel& Level(int level);

// The region {x : x' C^-1 x <= q} of the 2 x 2 covariance C = [A K; K B]
// (relative variances), in percent: semi-axes h1 along the direction at
// angle `tilt` (radians, in (-pi/2, pi/2]) and h2 across it.
struct Ellipse {
    double h1 = 0, h2 = 0, tilt = 0;
};

enum class EllipseStatus { Drawn, Empty, NotPositive, NotFinite };

// Empty: a variance below 1e-32 in magnitude (nothing to draw, nothing to
// say). NotPositive: a variance below zero or a determinant A B - K^2 that
// is not positive (the table is no covariance). NotFinite: an entry that is
// not a number. A K of exactly zero gives the axis-aligned ellipse.
EllipseStatus EllipseOf(double A, double B, double K, double q, Ellipse& out);

// 180 points of the ellipse, every 2 degrees from the end of h1.
std::vector<std::pair<double, double>> EllipsePoints(const Ellipse& e);

// Reciprocal[0..ParamCount] by the evaluator's rule, read from the element
// table (core/CircuitElements.h): R and L at a parallel level, C, W, Q, T, O,
// G, S, H, B, I, J, D, E and F at a series level.
void SetReciprocalFlags(const std::string& code, ParamSet& params);

// The normalized table (rows and columns 1..n) of the covariance file. False
// with a reason when the file is missing, short or damaged; `table` is then
// unchanged.
using CovarianceTable = std::array<std::array<double, MaxParams + 1>, MaxParams + 1>;
bool ReadNormalizedCovariance(const std::string& path, int n, CovarianceTable& table, std::string& reason);

}  // namespace pellucor::results
