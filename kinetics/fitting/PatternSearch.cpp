/*
 * Fits parameters by a coordinate search followed by least squares, then judges whether the end
 * point explains the data. RunPatternSearch tries one parameter at a time, halves its step from
 * pass to pass, and hands its point to FinishBySquares when residual terms are supplied.
 * SettleWithinRounding can shift a point slightly to bring down its largest term-to-bound ratio,
 * and JudgeSearchEnd turns the search result and a RoundingCheck into a verdict. Every move
 * multiplies the parameter by a factor, so a value of zero stays zero. Parameters count from 1,
 * while their types are stored from index 0.
 */
#include "kinetics/fitting/PatternSearch.h"

#include "platform/VectorState.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace pellucor::kinfit {

// Type 1 parameters may take whatever value a trial gives them. The other types stay at their
// start, because even their unchanged value is refused and no trial is evaluated for them.
PatternRule NickelRule() {
    return {0.149, 200, 3, 1e-5, [](int type, double) { return type == 1; }, 20000, 1e-9};
}

// Type 0 stays fixed, type 2 is held to magnitudes strictly between 5 and 100 with either sign,
// and the remaining types are unbounded. From a type 2 value of 90 the first upward trial, 90 *
// 1.15 = 103.5, is refused, while the downward one, 76.5, is evaluated.
PatternRule ChromiumRule() {
    return {0.15, 100, 40, 1e-5,
            [](int type, double trial) {
                if (type == 0) return false;
                if (type == 2) return std::fabs(trial) > 5.0 && std::fabs(trial) < 100.0;
                return true;
            },
            20000, 1e-9};
}

namespace {

// Below this sum of squared terms per term (terms of 1e-14) the misfit is
// rounding: the terms are relative differences and logarithms of ratios.
constexpr double kRoundingPerTerm = 1e-28;

// (A + lambda diag(d)) x = -g for the symmetric n x n matrix A (row-major),
// by Cholesky; false when the damped matrix is not positive definite.
bool SolveDamped(const std::vector<double>& A, const std::vector<double>& d, const std::vector<double>& g,
                 double lambda, std::vector<double>& x) {
    // A larger lambda gives a shorter step: with A = 4, d = 4 and g = 2, lambda 0 gives x = -0.5
    // and lambda 1 gives x = -2/8 = -0.25.
    const size_t n = g.size();
    std::vector<double> L(n * n, 0.0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j <= i; ++j) {
            double sum = A[i * n + j] + (i == j ? lambda * d[i] : 0.0);
            for (size_t k = 0; k < j; ++k) sum -= L[i * n + k] * L[j * n + k];
            if (i == j) {
                // Written as a negated comparison so that a NaN pivot is refused along with zero
                // and negative ones, before the square root and the divisions by it.
                if (!(sum > 0.0)) return false;
                L[i * n + i] = std::sqrt(sum);
            } else {
                L[i * n + j] = sum / L[j * n + j];
            }
        }
    x.assign(n, 0.0);
    // Forward substitution solves L y = -g and leaves y in x. The backward loop below then solves
    // L^T x = y in place, which works because x[i] still holds y[i] when its turn comes.
    for (size_t i = 0; i < n; ++i) {
        double sum = -g[i];
        for (size_t k = 0; k < i; ++k) sum -= L[i * n + k] * x[k];
        x[i] = sum / L[i * n + i];
    }
    for (size_t i = n; i-- > 0;) {
        double sum = x[i];
        for (size_t k = i + 1; k < n; ++k) sum -= L[k * n + i] * x[k];
        x[i] = sum / L[i * n + i];
    }
    for (double v : x)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

// A parameter counts as movable if the rule accepts a relative nudge of 1e-6 to at least one side,
// so one sitting exactly on a bound still qualifies: a type 2 value of 5 under ChromiumRule is
// accepted at 5.000005. Zero is left out because it has no logarithm and no factor can move it.
std::vector<int> MovableParameters(const PatternRule& rule, const std::vector<int>& types, const DVector& values) {
    std::vector<int> movable;
    for (int i = values.lo(); i <= values.hi(); ++i) {
        const double v = values[i];
        const size_t t = static_cast<size_t>(i - 1);
        if (t >= types.size()) continue;
        if (v != 0.0 && std::isfinite(v) && (rule.allowed(types[t], v * (1 + 1e-6)) || rule.allowed(types[t], v * (1 - 1e-6))))
            movable.push_back(i);
    }
    return movable;
}

namespace {

// The finish: Levenberg-Marquardt in u_i = ln|v_i| of the parameters that
// may move, from `cur`; updates cur, best and the result's finish fields.
void FinishBySquares(const PatternRule& rule, const std::vector<int>& types, const ResidualFunction& terms,
                     DVector& cur, double& best, PatternResult& r) {
    r.finished = true;
    const std::vector<int> movable = MovableParameters(rule, types, cur);
    long used = 0;
    // Terms without a value, or a sum that is not finite, count as infinitely bad, so callers just
    // compare sums. Each call is charged to the evaluation budget, including the failed ones.
    auto sumOfSquares = [&](const DVector& v, std::vector<double>& res) {
        ++used;
        if (!terms(v, res)) return HUGE_VAL;
        double s = 0;
        for (double t : res) s += t * t;
        return std::isfinite(s) ? s : HUGE_VAL;
    };
    auto allowedAll = [&](const DVector& v) {
        for (int i : movable)
            if (!rule.allowed(types[static_cast<size_t>(i - 1)], v[i])) return false;
        return true;
    };
    std::vector<double> res, trialRes, plus, minus;
    double S = sumOfSquares(cur, res);
    const size_t m = movable.size();
    const long limit = rule.finishEvaluations;
    double lambda = 1e-3;
    bool done = false;
    while (!done) {
        if (!std::isfinite(S)) break;  // the passes' end has no terms: nothing to finish from
        // With nothing to move, or a misfit already down to rounding, the point is reported as a
        // minimum. For 10 terms the threshold is 1e-27.
        if (m == 0 || S <= kRoundingPerTerm * static_cast<double>(std::max<size_t>(res.size(), 1))) {
            r.atMinimum = true;
            break;
        }
        // One round needs up to two evaluations per movable parameter for the Jacobian and one
        // more for a trial step, so it is not begun unless all of them fit in the budget.
        if (used + 2 * static_cast<long>(m) + 1 > limit) {
            r.stoppedAtLimit = true;
            break;
        }
        // Jacobian of the terms in the log coordinates, by central differences
        // (one-sided where a bound is in the way).
        const size_t nt = res.size();
        std::vector<double> J(nt * m, 0.0);
        bool jacobianOk = true;
        for (size_t j = 0; j < m && jacobianOk; ++j) {
            const int i = movable[j];
            const double base = cur[i], h = 1e-6;
            DVector vp = cur, vm = cur;
            // Multiplying by exp(h) is a step of h in ln|v| and keeps the sign of the parameter,
            // so negative values need no separate treatment.
            vp[i] = base * std::exp(h);
            vm[i] = base * std::exp(-h);
            const int type = types[static_cast<size_t>(i - 1)];
            const bool upOk = rule.allowed(type, vp[i]), downOk = rule.allowed(type, vm[i]);
            double sp = HUGE_VAL, sm = HUGE_VAL, width = 2 * h;
            if (upOk) sp = sumOfSquares(vp, plus);
            if (downOk) sm = sumOfSquares(vm, minus);
            // A side that is refused or has no value is replaced by the terms at the current
            // point, and the divisor shrinks to match: 2e-6 with both sides, 1e-6 with one, 0 with
            // neither. The zero marks a parameter without a usable derivative.
            if (!upOk || !std::isfinite(sp)) {
                plus = res;
                width = h;
            }
            if (!downOk || !std::isfinite(sm)) {
                minus = res;
                width = width == h ? 0.0 : h;
            }
            // The size comparison protects the indexing below, since the callback fills these
            // vectors and could return a different number of terms at a shifted point.
            if (width == 0.0 || plus.size() != nt || minus.size() != nt) {
                jacobianOk = false;
                break;
            }
            for (size_t k = 0; k < nt; ++k) J[k * m + j] = (plus[k] - minus[k]) / width;
        }
        if (!jacobianOk) break;  // neither side of a parameter has terms: no direction to take
        std::vector<double> A(m * m, 0.0), g(m, 0.0), d(m, 0.0);
        double dmax = 0;
        // Builds the normal equations: g = J^T res and A = J^T J, computing the lower triangle and
        // mirroring it. The diagonal entry of a parameter is the squared length of its Jacobian
        // column, so dmax is zero only if no term reacts to a movable parameter.
        for (size_t a = 0; a < m; ++a) {
            for (size_t k = 0; k < nt; ++k) g[a] += J[k * m + a] * res[k];
            for (size_t b = 0; b <= a; ++b) {
                double sum = 0;
                for (size_t k = 0; k < nt; ++k) sum += J[k * m + a] * J[k * m + b];
                A[a * m + b] = A[b * m + a] = sum;
            }
            dmax = std::max(dmax, A[a * m + a]);
        }
        if (dmax == 0.0) {
            r.atMinimum = true;  // the terms do not depend on any parameter that may move
            break;
        }
        // The floor gives a parameter with almost no effect some damping of its own. With a zero
        // diagonal and zero damping the Cholesky pivot would be zero, and no lambda could make the
        // matrix solvable.
        for (size_t a = 0; a < m; ++a) d[a] = std::max(A[a * m + a], 1e-14 * dmax);
        // The fall the undamped step promises: below the tolerance, this is
        // a minimum.
        std::vector<double> step;
        if (SolveDamped(A, d, g, 1e-12, step)) {
            // In the linear model the full step lowers the sum of squares by -g.step. With S = 4
            // and a tolerance of 1e-9, the search ends once that promise is below 4e-9.
            double promised = 0;
            for (size_t a = 0; a < m; ++a) promised -= g[a] * step[a];
            if (promised < rule.finishTolerance * S) {
                r.atMinimum = true;
                break;
            }
        }
        // Retries from the same Jacobian with four times the damping until a trial lowers S. An
        // unsolvable matrix, a step past a bound and a step that does not help are treated alike,
        // and only the last costs an evaluation. From the starting 1e-3, 32 successive increases
        // take lambda past 1e16.
        for (;;) {
            if (lambda > 1e16) {
                // No step, however short, lowers the misfit: a minimum to the
                // precision of the terms.
                r.atMinimum = true;
                done = true;
                break;
            }
            if (!SolveDamped(A, d, g, lambda, step)) {
                lambda *= 4;
                continue;
            }
            DVector trial = cur;
            for (size_t a = 0; a < m; ++a) trial[movable[a]] = cur[movable[a]] * std::exp(step[a]);
            if (!allowedAll(trial)) {
                lambda *= 4;
                continue;
            }
            if (used >= limit) {
                r.stoppedAtLimit = true;
                done = true;
                break;
            }
            const double St = sumOfSquares(trial, trialRes);
            if (St < S) {
                // The point, its sum and its terms have to change together, because the next
                // Jacobian uses res as the values at cur. The lower damping then lets the
                // following step be longer.
                cur = trial;
                S = St;
                res.swap(trialRes);
                lambda = std::max(lambda / 3, 1e-12);
                break;
            }
            lambda *= 4;
        }
    }
    r.finishEvaluations = used;
    r.evaluations += used;
    // S and best are compared as the same measure, so the terms must be such that their squares
    // add up to the objective. Without a finite S the value from the passes stays.
    if (std::isfinite(S) && S < best) best = S;
}

}  // namespace

// Divides each term by its bound plus the floor and counts the ratios above 1. A term of 6e-9 with
// bound 2e-9 and floor 1e-9 has ratio 2 and is beyond.
RoundingCheck CheckTermsAgainstRounding(const std::vector<double>& terms, const std::vector<double>& bounds,
                                        double floor) {
    RoundingCheck c;
    c.terms = static_cast<int>(terms.size());
    for (size_t k = 0; k < terms.size(); ++k) {
        const double width = (k < bounds.size() ? bounds[k] : 0.0) + floor;
        const double ratio = std::fabs(terms[k]) / width;
        // The negated comparisons make a NaN ratio count as beyond and set worst to HUGE_VAL,
        // where a later finite ratio cannot replace it.
        if (!(ratio <= 1.0)) ++c.beyond;
        if (!(ratio <= c.worst)) c.worst = std::isfinite(ratio) ? ratio : HUGE_VAL;
    }
    // Missing bounds were taken as zero above, but a list of another length, or no terms at all,
    // can never be within.
    c.within = !terms.empty() && terms.size() == bounds.size() && c.beyond == 0;
    return c;
}

namespace {

// The terms divided by their widened bounds at `v`; false when a term has no value.
bool Ratios(const ResidualFunction& terms, const DVector& v, const std::vector<double>& width,
            std::vector<double>& out) {
    if (!terms(v, out) || out.size() != width.size()) return false;
    for (size_t k = 0; k < out.size(); ++k) {
        out[k] /= width[k];
        if (!std::isfinite(out[k])) return false;
    }
    return true;
}

// The largest step, in the logarithm of a parameter, that settling takes.
constexpr double kLongestSettlingStep = 0.05;

double Largest(const std::vector<double>& x) {
    double m = 0;
    for (double t : x) m = std::max(m, std::fabs(t));
    return m;
}

}  // namespace

// Looks for a nearby point where the largest ratio of term to widened bound is smaller, whereas
// least squares minimises the sum of squares. A candidate is kept only if the real terms, not just
// the linear model, confirm a lower worst ratio, so the outcome is no worse than the start. On an
// early exit, settled holds the start or the last accepted point.
RoundingCheck SettleWithinRounding(const ResidualFunction& terms, const DVector& values,
                                   const std::vector<int>& movable, const std::vector<double>& bounds,
                                   double floor, DVector& settled) {
    settled = values;
    std::vector<double> res;
    // When the start itself has no terms, whatever entries the callback left are all reported as
    // beyond their bounds and the values are returned unchanged.
    if (!terms || !terms(values, res)) {
        RoundingCheck none;
        none.terms = static_cast<int>(res.size());
        none.beyond = none.terms;
        none.worst = HUGE_VAL;
        return none;
    }
    RoundingCheck best = CheckTermsAgainstRounding(res, bounds, floor);
    const size_t nt = res.size(), m = movable.size();
    if (best.within || m == 0 || bounds.size() != nt) return best;
    std::vector<double> width(nt);
    for (size_t k = 0; k < nt; ++k) width[k] = bounds[k] + floor;
    DVector base = values;
    std::vector<double> rho, plus, minus;
    // A few linearisations: near a minimum the terms are close to linear in
    // the log parameters, so each is mostly settled by its linear model.
    for (int outer = 0; outer < 4; ++outer) {
        if (!Ratios(terms, base, width, rho)) break;
        std::vector<double> J(nt * m, 0.0);
        bool ok = true;
        for (size_t j = 0; j < m && ok; ++j) {
            const int i = movable[j];
            const double h = 1e-6;
            DVector vp = base, vm = base;
            vp[i] = base[i] * std::exp(h);
            vm[i] = base[i] * std::exp(-h);
            ok = Ratios(terms, vp, width, plus) && Ratios(terms, vm, width, minus);
            for (size_t k = 0; ok && k < nt; ++k) J[k * m + j] = (plus[k] - minus[k]) / (2 * h);
        }
        if (!ok) break;
        // Lawson's iteration on the linear model rho + J d: weighted least
        // squares, the weights multiplied by each term's size after the step.
        std::vector<double> weight(nt, 1.0 / static_cast<double>(nt)), step(m, 0.0), bestStep(m, 0.0);
        // Starts from the unmoved point with a zero step. If no iteration improves the linear
        // model, the trial equals the base, its worst ratio does not fall, and the outer loop
        // ends.
        double bestLinear = Largest(rho);
        for (int it = 0; it < 60; ++it) {
            std::vector<double> A(m * m, 0.0), g(m, 0.0), d(m, 0.0);
            double dmax = 0;
            for (size_t a = 0; a < m; ++a) {
                for (size_t k = 0; k < nt; ++k) g[a] += weight[k] * J[k * m + a] * rho[k];
                for (size_t b = 0; b <= a; ++b) {
                    double sum = 0;
                    for (size_t k = 0; k < nt; ++k) sum += weight[k] * J[k * m + a] * J[k * m + b];
                    A[a * m + b] = A[b * m + a] = sum;
                }
                dmax = std::max(dmax, A[a * m + a]);
            }
            if (dmax == 0.0) break;
            for (size_t a = 0; a < m; ++a) d[a] = std::max(A[a * m + a], 1e-12 * dmax);
            // The tiny damping is there to keep the matrix positive definite, not to shorten the
            // step; the length is checked after the iteration.
            if (!SolveDamped(A, d, g, 1e-10, step)) break;
            std::vector<double> lin(nt);
            double total = 0;
            for (size_t k = 0; k < nt; ++k) {
                double t = rho[k];
                for (size_t a = 0; a < m; ++a) t += J[k * m + a] * step[a];
                lin[k] = t;
            }
            const double largest = Largest(lin);
            // The largest ratio need not fall at every iteration, so the best step seen is
            // remembered instead of the last one.
            if (largest < bestLinear) {
                bestLinear = largest;
                bestStep = step;
            }
            for (size_t k = 0; k < nt; ++k) {
                // Terms that stay large gain weight in the next solve: ratios 3 and 1 with weights
                // 0.5 each become 1.5 and 0.5, then 0.75 and 0.25 after normalising. The tiny
                // addend keeps the total above zero when the linear model brings every term to
                // zero.
                weight[k] *= std::fabs(lin[k]) + 1e-300;
                total += weight[k];
            }
            if (!(total > 0) || !std::isfinite(total)) break;
            for (double& w : weight) w /= total;
        }
        // Settling spreads a misfit of the size of the rounding; a parameter
        // that would move by more than 5 % is no such matter (the point was
        // not a minimum, or the minimum is not one of these data).
        double longest = 0;
        for (double st : bestStep) longest = std::max(longest, std::fabs(st));
        if (!(longest <= kLongestSettlingStep)) break;
        DVector trial = base;
        for (size_t a = 0; a < m; ++a) trial[movable[a]] = base[movable[a]] * std::exp(bestStep[a]);
        if (!terms(trial, res)) break;
        const RoundingCheck c = CheckTermsAgainstRounding(res, bounds, floor);
        if (!(c.worst < best.worst)) break;
        best = c;
        // The next linearisation starts from the accepted point, so base has to move along with
        // settled.
        settled = base = trial;
        if (best.within) break;
    }
    return best;
}

namespace {
// Three significant digits with a decimal point whatever the global locale, so 12.345 reads 12.3.
std::string Shown(double v) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os.precision(3);
    os << v;
    return os.str();
}
}  // namespace

std::string BeyondRoundingText(const RoundingCheck& c) {
    if (c.terms == 0) return "there are no measured values to compare";
    return std::to_string(c.beyond) + " of the " + std::to_string(c.terms) +
           " compared values lie further from the model than the rounding of their digits in the data file can "
           "account for (the furthest " +
           (std::isfinite(c.worst) ? Shown(c.worst) + " times its bound" : std::string("without a value")) + ")";
}

// The order of the tests matters: a search that hit its limit or showed no minimum is reported as
// such even if its terms lie within rounding. The coordinate passes do not set atMinimum
// themselves; that comes from FinishBySquares.
SearchEnd JudgeSearchEnd(const PatternResult& r, const RoundingCheck& rounding, int oppositeSigns) {
    using K = SearchEnd::Kind;
    if (r.stoppedAtLimit)
        return {K::NotAtMinimum, "Not at a minimum",
                "The search stopped at its limit of " + std::to_string(r.finishEvaluations) +
                    " evaluations while the misfit was still falling: the values shown are where it stopped, not a "
                    "minimum."};
    if (!r.atMinimum)
        return {K::NotAtMinimum, "Not at a minimum",
                "The search ended without showing that it reached a minimum (the misfit has no value near its end "
                "point): the values shown are where it stopped."};
    if (rounding.within) return {K::Fit, "Done!", ""};
    std::string why = "The search ended at a minimum (misfit " + Shown(r.best) + ") where " +
                      BeyondRoundingText(rounding) +
                      ": the model does not follow the data there. It is a local minimum (or the model cannot "
                      "describe these data).";
    // The sign count is added only to this verdict; the earlier returns ignore it.
    if (oppositeSigns > 0)
        why += " " + std::to_string(oppositeSigns) +
               " of the compared values have the sign opposite to the measured ones.";
    return {K::LocalMinimum, "Local minimum", why};
}

PatternResult RunPatternSearch(const PatternRule& rule, const DVector& values, const std::vector<int>& types,
                               const std::function<double(const DVector&)>& objective, int maxParams,
                               const ResidualFunction& terms) {
    // Started from a window: the search runs at its full speed only with the
    // vector registers as plain arithmetic wants them (platform/VectorState.h).
    platform::ClearUpperVectorState();
    PatternResult r;
    r.values = values;
    const int n = values.hi();
    // These checks come before the sweeps because types is indexed there without a bounds check,
    // and the sweeps count parameters from 1.
    if (values.lo() != 1 || n < 1 || n > maxParams) {
        r.message = "A search takes from 1 to " + std::to_string(maxParams) + " parameters.";
        return r;
    }
    if (static_cast<int>(types.size()) != n || !objective) {
        r.message = "Every parameter needs its type.";
        return r;
    }
    DVector cur = values;
    // A trial is accepted only below best, so objectives of 1e10 or more are never taken. The
    // starting value of previous merely gives the first pass something to be compared with.
    double best = 1e10, previous = 1e5, step = rule.firstStep;
    for (int pass = 1;; ++pass) {
        if (pass > 1) step *= 0.5;
        for (int sweep = 0; sweep < rule.sweeps; ++sweep) {
            for (int i = 1; i <= n; ++i) {
                // All three trials are taken around the value the parameter had on arrival, not
                // around a trial just accepted. With step 0.15 and base 10 they are 8.5, 10 and
                // 11.5, and the best of them, if it beats best, is kept before the next parameter
                // is tried.
                const double base = cur[i];
                double kept = base;
                for (int j = -1; j <= 1; ++j) {
                    const double t = (1.0 + j * step) * base;
                    if (!rule.allowed(types[static_cast<size_t>(i - 1)], t)) continue;
                    cur[i] = t;
                    const double s = objective(cur);
                    ++r.evaluations;
                    if (s < best) {
                        best = s;
                        kept = t;
                    }
                }
                // Restores the parameter after a rejected trial; without this the next parameter
                // would be searched from a point that was not accepted.
                cur[i] = kept;
            }
        }
        r.passes = pass;
        const double sum = best + previous;
        // Both zero: nothing changes any more (0/0 otherwise).
        const double change = sum != 0.0 ? std::fabs((best - previous) / sum) : 0.0;
        previous = best;
        if (!(change >= rule.changeTolerance) || pass >= rule.maxPasses) break;
    }
    if (terms && rule.finishEvaluations > 0) FinishBySquares(rule, types, terms, cur, best, r);
    // The result is discarded. The call makes the objective's last evaluation the one at the
    // returned values, since the preceding call may have been a rejected trial; it is not counted
    // in evaluations.
    objective(cur);
    r.values = cur;
    r.best = best;
    r.ran = true;
    return r;
}

std::string CrkbsText(const std::vector<CrkbsRecord>& records, const std::vector<std::vector<double>>& measured,
                      const std::vector<std::vector<double>>& model) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    // Left alignment persists for the stream, while setw applies to one item and has to be
    // repeated. An entry as wide as its column or wider is not cut and runs into the next one.
    os << std::left;
    for (const auto& rec : records)
        os << std::setw(12) << rec.name << std::setw(5) << rec.type << std::setw(12) << rec.initial << std::setw(12)
           << rec.optimum << '\n';
    for (size_t i = 0; i < measured.size(); ++i)
        for (size_t j = 0; j < measured[i].size(); ++j) {
            // The measured values decide which rows are written. A model entry that is absent is
            // shown as 0, and both printed indices count from 1.
            const double mod = i < model.size() && j < model[i].size() ? model[i][j] : 0.0;
            os << std::setw(5) << i + 1 << std::setw(5) << j + 1 << std::setw(15) << measured[i][j] << std::setw(15)
               << mod << '\n';
        }
    return os.str();
}

}  // namespace pellucor::kinfit
