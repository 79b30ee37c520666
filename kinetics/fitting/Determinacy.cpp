/*
 * Judges, at one point of a fit, which combinations of the free parameters the data leave loose.
 * AssessDeterminacy turns the element values into targets, shifts each free parameter up and down
 * in its logarithm, and lets Residuals rerun the mechanism at both points to fill one column of a
 * Jacobian. SingularValues splits that matrix into directions, and those whose singular value
 * falls below the threshold are traced back to parameter names for the message. Parameter indices
 * are 1-based, while free coordinates, rows and columns count from 0.
 */
#include "kinetics/fitting/Determinacy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace pellucor::kinfit {

namespace {

constexpr double kLogStep = 1e-4;
// A free coordinate whose share of a weak direction is above this is named
// in the warning (a unit vector spread evenly over m coordinates has 1/sqrt(m)).
constexpr double kShare = 0.3;

std::string Label(const SimplexProblem& p, int i) {
    if (static_cast<size_t>(i - 1) < p.names.size() && !p.names[static_cast<size_t>(i - 1)].empty())
        return p.names[static_cast<size_t>(i - 1)];
    return "parameter " + std::to_string(i);
}

std::string Short(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2g", v);
    return buf;
}

// The residuals at p, potential after potential; false when the mechanism
// has no answer.
bool Residuals(const SimplexProblem& pr, const std::vector<FitQuantities>& targets, const DVector& p,
               std::vector<double>& r) {
    r.clear();
    for (size_t k = 0; k < targets.size(); ++k) {
        FitQuantities model;
        model.fill(0.0);
        if (!pr.model(p, pr.potentials[k], static_cast<int>(k), model)) return false;
        for (int c : pr.member->compared) {
            const double s = model[c] + targets[k][c];
            // Stricter than MisfitTerm, which scores 0 when model and target are both zero: here a
            // zero sum refuses the point, because the quotient below has no value.
            if (s == 0.0 || !std::isfinite(s)) return false;
            // Squared, this is the term MisfitTerm adds up, so the Jacobian describes the same sum
            // the simplex minimises.
            r.push_back(0.5 * (model[c] - targets[k][c]) / s);
        }
    }
    return true;
}

}  // namespace

// Takes the matrix by value because the rotations overwrite it. Columns are turned pair by pair
// until they are mutually orthogonal; their lengths are then the singular values, and the same
// turns applied to an identity matrix give the directions. With fewer rows than columns the
// surplus values come out at about zero.
void SingularValues(std::vector<std::vector<double>> a, std::vector<double>& sigma,
                    std::vector<std::vector<double>>& directions) {
    const size_t rows = a.size();
    const size_t cols = rows ? a[0].size() : 0;
    std::vector<std::vector<double>> v(cols, std::vector<double>(cols, 0.0));
    for (size_t i = 0; i < cols; ++i) v[i][i] = 1.0;
    for (int sweep = 0; sweep < 60; ++sweep) {
        bool rotated = false;
        for (size_t p = 0; p + 1 < cols; ++p)
            for (size_t q = p + 1; q < cols; ++q) {
                double alpha = 0, beta = 0, gamma = 0;
                for (size_t i = 0; i < rows; ++i) {
                    alpha += a[i][p] * a[i][p];
                    beta += a[i][q] * a[i][q];
                    gamma += a[i][p] * a[i][q];
                }
                // A pair already orthogonal to round-off is left alone. This also skips columns of
                // zeros and keeps gamma, a divisor below, from being zero.
                if (gamma == 0.0 || std::fabs(gamma) <= 1e-15 * std::sqrt(alpha * beta)) continue;
                rotated = true;
                const double zeta = (beta - alpha) / (2 * gamma);
                // The smaller root of t^2 + 2 zeta t = 1, which keeps the turn within 45 degrees.
                // With alpha = beta = 1 and gamma = 0.5, zeta is 0, t is 1 and c = s = 0.707; the
                // squared lengths become 0.5 and 1.5 and the dot product 0.
                const double t = std::copysign(1.0, zeta) / (std::fabs(zeta) + std::sqrt(1 + zeta * zeta));
                const double c = 1 / std::sqrt(1 + t * t), s = c * t;
                for (size_t i = 0; i < rows; ++i) {
                    const double x = a[i][p], y = a[i][q];
                    a[i][p] = c * x - s * y;
                    a[i][q] = s * x + c * y;
                }
                for (size_t i = 0; i < cols; ++i) {
                    const double x = v[i][p], y = v[i][q];
                    v[i][p] = c * x - s * y;
                    v[i][q] = s * x + c * y;
                }
            }
        if (!rotated) break;
    }
    std::vector<double> norm(cols, 0.0);
    for (size_t j = 0; j < cols; ++j) {
        double sum = 0;
        for (size_t i = 0; i < rows; ++i) sum += a[i][j] * a[i][j];
        norm[j] = std::sqrt(sum);
    }
    std::vector<size_t> order(cols);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return norm[x] > norm[y]; });
    sigma.clear();
    directions.clear();
    for (size_t j : order) {
        sigma.push_back(norm[j]);
        std::vector<double> d(cols);
        for (size_t i = 0; i < cols; ++i) d[i] = v[i][j];
        directions.push_back(std::move(d));
    }
}

Determinacy AssessDeterminacy(const SimplexProblem& pr, const DVector& values, double threshold) {
    Determinacy d;
    if (!pr.member || !pr.model || pr.potentials.size() != pr.elements.size()) {
        d.message = "The fit's problem is incomplete; its determinacy cannot be judged.";
        return d;
    }
    const int n = values.hi();
    for (int i = 1; i <= n; ++i)
        if (static_cast<size_t>(i - 1) < pr.free.size() && pr.free[static_cast<size_t>(i - 1)]) {
            // The derivative is taken in the logarithm, so a free value must be positive; NaN
            // fails this test as well.
            if (!(values[i] > 0) || !std::isfinite(values[i])) {
                d.message = "The free " + Label(pr, i) + " is not above zero; the determinacy cannot be judged.";
                return d;
            }
            d.freeIndex.push_back(i);
        }
    std::vector<FitQuantities> targets(pr.potentials.size());
    for (size_t k = 0; k < targets.size(); ++k) {
        std::string why;
        if (!PrepareTargets(pr.circuit, pr.member->species, pr.elements[k], targets[k], why)) {
            d.message = why;
            return d;
        }
    }
    const size_t m = d.freeIndex.size();
    std::vector<std::vector<double>> columns;
    for (int i : d.freeIndex) {
        DVector up = values, down = values;
        // A step in the logarithm is a factor: 2.0 becomes about 2.0002 here and 1.9998 below, so
        // small and large parameters move by the same proportion.
        up[i] = values[i] * std::exp(kLogStep);
        down[i] = values[i] * std::exp(-kLogStep);
        std::vector<double> ru, rd;
        if (!Residuals(pr, targets, up, ru) || !Residuals(pr, targets, down, rd)) {
            d.message = "The mechanism has no answer next to the end point; the determinacy cannot be judged.";
            return d;
        }
        std::vector<double> col(ru.size());
        for (size_t j = 0; j < ru.size(); ++j) col[j] = (ru[j] - rd[j]) / (2 * kLogStep);
        columns.push_back(std::move(col));
    }
    const size_t rows = columns.empty() ? 0 : columns[0].size();
    // SingularValues wants rows of residuals, while the loop above made one column per parameter.
    // With one potential and five compared quantities there are five rows, so seven free
    // parameters leave at least two directions undetermined.
    std::vector<std::vector<double>> a(rows, std::vector<double>(m, 0.0));
    for (size_t j = 0; j < m; ++j)
        for (size_t i = 0; i < rows; ++i) a[i][j] = columns[j][i];
    SingularValues(a, d.singular, d.directions);
    d.computed = true;
    std::vector<bool> weak(m, false);
    for (size_t j = 0; j < d.singular.size(); ++j) {
        if (!(d.singular[j] < threshold)) continue;
        ++d.undetermined;
        for (size_t i = 0; i < m; ++i)
            if (std::fabs(d.directions[j][i]) > kShare) weak[i] = true;
    }
    if (d.undetermined == 0) return d;
    std::string names;
    int count = 0;
    for (size_t i = 0; i < m; ++i)
        if (weak[i]) {
            d.weakParameters.push_back(d.freeIndex[i]);
            ++count;
        }
    for (size_t i = 0; i < d.weakParameters.size(); ++i) {
        if (i > 0) names += i + 1 == d.weakParameters.size() ? " and " : ", ";
        names += Label(pr, d.weakParameters[i]);
    }
    d.message = "The data do not determine all " + std::to_string(m) + " free parameters: " +
                std::to_string(d.undetermined) +
                (d.undetermined == 1 ? " combination of them leaves" : " combinations of them leave") +
                " the misfit almost unchanged (singular value " + Short(d.smallest()) +
                " of the scaled Jacobian, below " + Short(threshold) + ").";
    // No names are given when no component exceeds kShare, as in a direction spread evenly over
    // twelve parameters, 0.289 each.
    if (count == 1) d.message += " The value of " + names + " is not reliable.";
    if (count > 1) d.message += " The values of " + names + " are not reliable.";
    d.message += " Fix some of the free parameters at known values, or add data, and optimise again.";
    return d;
}

}  // namespace pellucor::kinfit
