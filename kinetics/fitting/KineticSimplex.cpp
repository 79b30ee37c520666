/*
 * Fits the free parameters of a mechanism to measured element values with a downhill simplex on
 * the logarithms of the parameters. RunSimplexFit checks the problem, turns each row of elements
 * into targets with PrepareTargets and hands both to a Run. There go builds the starting simplex,
 * minimise moves it through trial, and objective scores a point by calling the mechanism once per
 * potential. objective also leaves its parameters, model quantities and success flag in the
 * object, so go evaluates the best vertex last. TargetTermBounds stands apart and tells how large
 * a residual the rounding of the data can explain.
 */
#include "kinetics/fitting/KineticSimplex.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "core/SafeFile.h"
#include "platform/VectorState.h"

namespace pellucor::kinfit {

namespace {

// What a trial costs when the mechanism has no answer or a term has no value:
// large and finite, so the ranking and the stop test stay ordinary numbers.
constexpr double kBad = 1e30;

std::vector<int> Range(int lo, int hi) {
    std::vector<int> v;
    for (int i = lo; i <= hi; ++i) v.push_back(i);
    return v;
}

std::string ParamLabel(const SimplexProblem& p, int i) {
    std::string s = "parameter " + std::to_string(i);
    if (static_cast<size_t>(i - 1) < p.names.size() && !p.names[static_cast<size_t>(i - 1)].empty())
        s += " (" + p.names[static_cast<size_t>(i - 1)] + ")";
    return s;
}

// Serves one fit, since the trace and the scratch state build up and are not reset. It keeps
// references to the problem, its member and the targets, so all three must outlive it, and it
// relies on RunSimplexFit having checked them.
class Run {
public:
    Run(const SimplexProblem& p, const std::vector<FitQuantities>& targets)
        : p_(p), mem_(*p.member), n_(p.values.hi()), targets_(targets), params_(1, n_),
          model_(p.potentials.size()) {
        for (int i = 1; i <= n_; ++i) {
            params_[i] = p.values[i];
            if (p.free[static_cast<size_t>(i - 1)]) freeIdx_.push_back(i);
        }
        m_ = static_cast<int>(freeIdx_.size());
        limit_ = p.evaluationLimit > 0 ? p.evaluationLimit : mem_.evaluationLimit;
        trace_.imbue(std::locale::classic());
    }

    // The objective at the free log coordinates x[0..m-1]; fixed parameters
    // keep their exact values.
    double objective(const std::vector<double>& x) {
        // Cleared first so that each early return below counts as no answer; just a complete,
        // finite sum sets it.
        answered_ = false;
        // exp keeps a free parameter from going negative however far the simplex wanders.
        for (int j = 0; j < m_; ++j) params_[freeIdx_[static_cast<size_t>(j)]] = std::exp(x[static_cast<size_t>(j)]);
        int over = 0;
        // Indices beyond n_ are skipped, so a shorter parameter list can use the same member. The
        // penalty is decided before the mechanism is called and grows with the number of values
        // over the limit: three of them cost three times penaltyPerValue, which draws the simplex
        // back.
        for (int i : mem_.penalised)
            if (i >= 1 && i <= n_ && params_[i] > mem_.penaltyLimit) ++over;
        if (over > 0) return mem_.penaltyPerValue * over;
        double sum = 0;
        for (size_t k = 0; k < p_.potentials.size(); ++k) {
            FitQuantities& q = model_[k];
            q.fill(0.0);
            if (!p_.model(params_, p_.potentials[k], static_cast<int>(k), q)) return kBad;
            sum += CoefficientMisfit(mem_.compared, q, targets_[k]);
        }
        // A single kBad from MisfitTerm lifts the sum this high, so one term without a value
        // condemns the whole trial. The isfinite test also catches NaN, which would upset the
        // ranking of the vertices.
        if (!std::isfinite(sum) || sum >= kBad) return kBad;
        answered_ = true;
        return sum;
    }

    double logOf(int i, const std::vector<double>* x) const {
        for (int j = 0; j < m_; ++j)
            if (freeIdx_[static_cast<size_t>(j)] == i) return x ? (*x)[static_cast<size_t>(j)] : 0;
        // Fixed parameters: the trace shows the logarithm of the value, a value
        // of zero or below as that of 1e-32.
        return std::log(std::max(p_.values[i], 1e-32));
    }

    void traceVertex(int v, const std::vector<double>& x) {
        for (int i = 1; i <= n_; ++i) {
            const double l = logOf(i, &x);
            if (mem_.trace == SimplexTraceLayout::Columned)
                trace_ << std::setw(5) << v << std::setw(5) << i << std::setw(15) << l << std::setw(15)
                       << std::exp(l) << '\n';
            else
                trace_ << v << "  " << i << "  " << l << '\n';
        }
    }
    void traceValue(int v, double y) {
        if (mem_.trace == SimplexTraceLayout::Columned)
            trace_ << "chi-squared =  " << v << std::setw(15) << y << '\n';
        else
            trace_ << v << "  " << y << '\n';
    }

    SimplexResult go() {
        SimplexResult r;
        const int mpts = m_ + 1;
        if (mem_.trace == SimplexTraceLayout::Columned) trace_ << m_ << "  " << mpts << '\n';

        // Initial simplex in the free log coordinates.
        double d1 = 0, d2 = 0;
        InitialOffsets(m_, mem_.step, d1, d2);
        std::vector<std::vector<double>> x(static_cast<size_t>(mpts), std::vector<double>(static_cast<size_t>(m_)));
        for (int j = 0; j < m_; ++j) x[0][static_cast<size_t>(j)] = std::log(p_.values[freeIdx_[static_cast<size_t>(j)]]);
        // Vertex 0 is the start itself. Vertex v moves coordinate v - 1 by d1 and the others by
        // d2, so the simplex spans all m_ directions.
        for (int v = 1; v < mpts; ++v)
            for (int j = 0; j < m_; ++j) x[static_cast<size_t>(v)][static_cast<size_t>(j)] = x[0][static_cast<size_t>(j)] + (j == v - 1 ? d1 : d2);
        std::vector<double> y(static_cast<size_t>(mpts));
        for (int v = 0; v < mpts; ++v) {
            traceVertex(v + 1, x[static_cast<size_t>(v)]);
            y[static_cast<size_t>(v)] = objective(x[static_cast<size_t>(v)]);
            traceValue(v + 1, y[static_cast<size_t>(v)]);
        }

        r.evaluations = minimise(x, y, r.reachedLimit);

        // The best vertex, the first of equal values; the mechanism is
        // evaluated there once more so the model quantities are the optimum's.
        size_t best = 0;
        for (size_t v = 1; v < y.size(); ++v)
            if (y[v] < y[best]) best = v;
        r.minimum = objective(x[best]);
        if (mem_.trace == SimplexTraceLayout::Columned) trace_ << "minimum chi-squared =  " << r.minimum << '\n';
        r.targets = targets_;
        // answered_, params_ and model_ all describe the objective call just above. Another call
        // in between would make the result report a different point.
        if (answered_) {
            r.misfit = r.minimum / static_cast<double>(mem_.compared.size());
            r.values = params_;
            // A free value that went below 1e-30 is shown as 0 (the next run
            // starts it from 1e-32 again).
            for (int i : freeIdx_)
                if (r.values[i] < 1e-30) r.values[i] = 0.0;
            r.model = model_;
            r.ran = true;
        } else {
            // Every vertex was penalised or had no steady state: there is no
            // optimum to show, and the start values stay as they were.
            r.noAnswer = true;
            r.message = "No trial of the parameters gave an answer: the mechanism has no steady state or its "
                        "potential factors are out of range near these start values. Nothing was changed.";
            r.values = p_.values;
        }
        for (int i = 1; i <= n_; ++i) trace_ << i << "  " << r.values[i] << '\n';
        if (!p_.tracePath.empty()) {
            std::string why;
            if (!WriteFileAtomically(p_.tracePath, trace_.str(), &why, false))
                r.traceError = "The trace file \"" + p_.tracePath + "\" could not be written: " + why + ".";
        }
        return r;
    }

private:
    // Moves the worst vertex along the line through the centre of the others: the new point is (1
    // - f) centre + f worst, so f = -1 reflects it, 0.5 halves the distance and 2 doubles it. The
    // vertex is replaced just when the value improves, yet the trial's value is returned either
    // way so that minimise can choose the next move.
    double trial(std::vector<std::vector<double>>& x, std::vector<double>& y, std::vector<double>& psum,
                 int ihi, double f, int& count) {
        const double fac1 = (1.0 - f) / m_;
        const double fac2 = fac1 - f;
        std::vector<double> t(static_cast<size_t>(m_));
        auto& worst = x[static_cast<size_t>(ihi)];
        // psum holds the sum over all vertices, worst included, which saves recomputing the
        // centre. With coordinates 1, 2 and a worst of 6, m_ = 2 and f = -1 give factors 1 and 2
        // and 9 - 12 = -3, the mirror image of 6 about 1.5.
        for (size_t j = 0; j < t.size(); ++j) t[j] = psum[j] * fac1 - worst[j] * fac2;
        const double yt = objective(t);
        ++count;
        if (yt < y[static_cast<size_t>(ihi)]) {
            y[static_cast<size_t>(ihi)] = yt;
            for (size_t j = 0; j < t.size(); ++j) {
                // Keeps psum equal to the vertex sum without a new summation; it must run before
                // worst[j] is overwritten.
                psum[j] += t[j] - worst[j];
                worst[j] = t[j];
            }
        }
        return yt;
    }

    // Reflects, expands, contracts or shrinks until the values agree. It needs at least two
    // vertices. The returned count covers the evaluations made in here, not those of the starting
    // simplex or the final one in go.
    int minimise(std::vector<std::vector<double>>& x, std::vector<double>& y, bool& reachedLimit) {
        const int mpts = m_ + 1;
        int count = 0;
        std::vector<double> psum(static_cast<size_t>(m_));
        auto sums = [&] {
            for (int j = 0; j < m_; ++j) {
                double s = 0;
                for (int v = 0; v < mpts; ++v) s += x[static_cast<size_t>(v)][static_cast<size_t>(j)];
                psum[static_cast<size_t>(j)] = s;
            }
        };
        sums();
        for (;;) {
            int ilo = 0, ihi, inhi;
            if (y[0] > y[1]) {
                ihi = 0;
                inhi = 1;
            } else {
                ihi = 1;
                inhi = 0;
            }
            for (int i = 0; i < mpts; ++i) {
                const double yi = y[static_cast<size_t>(i)];
                if (yi < y[static_cast<size_t>(ilo)]) ilo = i;
                if (yi > y[static_cast<size_t>(ihi)]) {
                    inhi = ihi;
                    ihi = i;
                } else if (yi > y[static_cast<size_t>(inhi)] && i != ihi) {
                    inhi = i;
                }
            }
            const double hi = y[static_cast<size_t>(ihi)], lo = y[static_cast<size_t>(ilo)];
            // The absolute floor ends a run whose values all near zero, where
            // a relative test alone would chase round-off up to the limit.
            if (2.0 * std::fabs(hi - lo) < mem_.tolerance * (std::fabs(hi) + std::fabs(lo) + mem_.absoluteFloor))
                break;
            // Tested once per pass, and a pass can cost m_ + 2 evaluations, so the count may end a
            // little above the limit.
            if (count >= limit_) {
                reachedLimit = true;
                break;
            }
            double ytry = trial(x, y, psum, ihi, -1.0, count);
            // The reflection matched or beat the best vertex, so the same direction is tried twice
            // as far out. If that is no better, the reflected point stays.
            if (ytry <= y[static_cast<size_t>(ilo)]) {
                trial(x, y, psum, ihi, 2.0, count);
            } else if (ytry >= y[static_cast<size_t>(inhi)]) {
                // The reflection may already have replaced the worst vertex, so this is the better
                // of the two, and the contraction has to beat it.
                const double ysave = y[static_cast<size_t>(ihi)];
                ytry = trial(x, y, psum, ihi, 0.5, count);
                if (ytry >= ysave) {
                    for (int i = 0; i < mpts; ++i) {
                        if (i == ilo) continue;
                        auto& xi = x[static_cast<size_t>(i)];
                        for (int j = 0; j < m_; ++j)
                            xi[static_cast<size_t>(j)] = 0.5 * (xi[static_cast<size_t>(j)] + x[static_cast<size_t>(ilo)][static_cast<size_t>(j)]);
                        y[static_cast<size_t>(i)] = objective(xi);
                    }
                    count += m_;
                    // The shrink moved vertices without going through trial, so the running sums
                    // are stale.
                    sums();
                }
            }
        }
        return count;
    }

    const SimplexProblem& p_;
    const SimplexMember& mem_;
    // Declared ahead of params_, because members initialise in declaration order and params_ is
    // sized with it.
    int n_;
    const std::vector<FitQuantities>& targets_;
    DVector params_;
    std::vector<FitQuantities> model_;
    std::vector<int> freeIdx_;
    int m_ = 0;
    int limit_ = 0;
    bool answered_ = false;
    std::ostringstream trace_;
};

}  // namespace

const SimplexMember& OptimAMember() {
    static const SimplexMember m{"OptimA", 2, {1, 2, 5, 6, 9}, 400000, 1e-10, 0.5, SimplexTraceLayout::Columned,
                                 {}, 0, 0};
    return m;
}

const SimplexMember& OptimBCMember() {
    static const SimplexMember m{"OptimB and OptimC", 3, {1, 2, 3, 5, 6, 7, 9}, 800000, 1e-10, 0.5,
                                 SimplexTraceLayout::Plain, {}, 0, 0};
    return m;
}

const SimplexMember& OptimDMember() {
    // The potential factors b_i sit at the even entries 2..24.
    static const SimplexMember m{"OptimD", 4, Range(1, 9), 1000000, 1e-10, 0.5, SimplexTraceLayout::Plain,
                                 {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}, 200.0, 500.0};
    return m;
}

// Gives a regular simplex whose edges are all about step long; m must be at least 1. For m = 3 and
// step 0.5 the root is 2, d1 = 2 / 4.242 = 0.471 and d2 = 0.5 / 4.242 = 0.118, so each new vertex
// lies sqrt(0.471^2 + 2 x 0.118^2) = 0.50 from the start.
void InitialOffsets(int m, double step, double& d1, double& d2) {
    const double root = std::sqrt(static_cast<double>(m) + 1.0);
    d1 = (root + m - 1.0) * step / (1.414 * m);
    d2 = (root - 1.0) * step / (1.414 * m);
}

// Squares half the difference over the sum, so units and size drop out: 3 against 1 gives (0.5 x 2
// / 4)^2 = 0.0625. For two values of the same sign it stays below 0.25; opposite signs can push it
// far higher.
double MisfitTerm(double model, double target) {
    const double d = model - target;
    const double s = model + target;
    if (s == 0.0) return d == 0.0 ? 0.0 : kBad;
    const double t = 0.5 * d / s;
    return t * t;
}

double CoefficientMisfit(const std::vector<int>& compared, const FitQuantities& model, const FitQuantities& target) {
    double sum = 0;
    for (int c : compared) sum += MisfitTerm(model[c], target[c]);
    return sum;
}

bool PrepareTargets(CircuitType circuit, int species, const std::vector<double>& elements, FitQuantities& target,
                    std::string& error) {
    const int need = 2 * species + 2;
    if (species < 1 || species > 4 || static_cast<int>(elements.size()) < need) {
        error = "Each data potential needs " + std::to_string(need) + " element values.";
        return false;
    }
    CircuitElements e;
    for (int i = 1; i <= need; ++i) {
        const double v = elements[static_cast<size_t>(i - 1)];
        if (v == 0.0 || !std::isfinite(v)) {
            error = "Element " + std::to_string(i) + " is zero or not a number.";
            return false;
        }
        e[i] = v;
    }
    TransferCoefficients a;
    a.fill(0.0);
    const KineticStatus st = TransferFunctionFromElements(circuit, species, e, a);
    if (st != KineticStatus::Ok) {
        error = std::string("The elements give no transfer function (") + KineticStatusName(st) + ").";
        return false;
    }
    target.fill(0.0);
    for (int c = 1; c <= 8; ++c) target[c] = a[c];
    // For the CR-based circuit with two species the sum is 1/e[2] + 1/e[4] + 1/e[6]; other
    // circuits take the first term alone. Zero elements were refused above, so the reciprocals
    // exist.
    double g = 1.0 / e[2];
    if (circuit == CircuitType::CRBased)
        for (int k = 1; k <= species; ++k) g += 1.0 / e[2 * k + 2];
    target[9] = g;
    return true;
}

// Gives one bound per potential and compared quantity, potentials outermost, on the size of the
// residual 0.5 (model - target) / (model + target) before squaring. Elements that PrepareTargets
// refuses as given end the whole call with an empty list.
std::vector<double> TargetTermBounds(CircuitType circuit, int species, const std::vector<int>& compared,
                                     const std::vector<std::vector<double>>& elements,
                                     const std::vector<std::vector<double>>& halfUnits) {
    std::vector<double> bounds;
    std::string error;
    for (size_t m = 0; m < elements.size(); ++m) {
        FitQuantities target;
        if (!PrepareTargets(circuit, species, elements[m], target, error)) return {};
        FitQuantities spread;
        spread.fill(0.0);
        for (size_t j = 0; m < halfUnits.size() && j < halfUnits[m].size() && j < elements[m].size(); ++j) {
            const double h = halfUnits[m][j];
            if (h <= 0) continue;
            FitQuantities change;
            change.fill(0.0);
            for (double sign : {1.0, -1.0}) {
                std::vector<double> moved = elements[m];
                moved[j] += sign * h;
                FitQuantities t;
                // A value whose rounding may reach zero or change its sign
                // leaves the data nothing to hold its terms to.
                if (!PrepareTargets(circuit, species, moved, t, error) || moved[j] * elements[m][j] <= 0) {
                    for (int c = 1; c <= 9; ++c) change[c] = HUGE_VAL;
                    break;
                }
                for (int c = 1; c <= 9; ++c) change[c] = std::max(change[c], std::fabs(t[c] - target[c]));
            }
            // Adding up the larger change from each element assumes that all roundings push the
            // same way, which is the cautious reading.
            for (int c = 1; c <= 9; ++c) spread[c] += change[c];
        }
        for (int c : compared) {
            const double z = target[c] != 0 ? spread[c] / std::fabs(target[c]) : (spread[c] > 0 ? HUGE_VAL : 0.0);
            // z is the relative spread. A model low by the share z gives 0.5 z / (2 - z), so z =
            // 0.1 allows 0.05 / 1.9 = 0.026; at z = 1 the formula reaches 0.5, which also serves
            // for larger spreads.
            bounds.push_back(z < 1 ? 0.5 * z / (2 - z) : 0.5);
        }
    }
    return bounds;
}

SimplexResult RunSimplexFit(const SimplexProblem& p) {
    // Started from a window (platform/VectorState.h).
    platform::ClearUpperVectorState();
    SimplexResult r;
    r.values = p.values;
    auto refuse = [&](const std::string& why) {
        r.message = why;
        return r;
    };
    if (!p.member || !p.model) return refuse("No mechanism is given to fit.");
    const int n = p.values.hi();
    if (p.values.lo() != 1 || n < 1 || n > p.limits.maxParams)
        return refuse("A fit takes from 1 to " + std::to_string(p.limits.maxParams) + " parameters.");
    if (static_cast<int>(p.free.size()) != n) return refuse("Every parameter needs its free or fixed mark.");
    int m = 0;
    // Fixed values may be zero or negative, since just the free ones have to start as logarithms.
    for (int i = 1; i <= n; ++i) {
        const double v = p.values[i];
        if (!std::isfinite(v)) return refuse("The value of " + ParamLabel(p, i) + " is not a number.");
        if (p.free[static_cast<size_t>(i - 1)]) {
            ++m;
            if (v <= 0.0)
                return refuse("The free " + ParamLabel(p, i) +
                              " must be above zero: the fit works on the logarithms of the values. Fix it or give it a positive start value.");
        }
    }
    if (m == 0) return refuse("No parameter is free: there is nothing to fit.");
    if (m > p.limits.maxFree)
        return refuse("At most " + std::to_string(p.limits.maxFree) + " parameters can be free at once.");
    const size_t nPot = p.potentials.size();
    if (nPot < 1 || static_cast<int>(nPot) > p.limits.maxPotentials)
        return refuse("A fit takes from 1 to " + std::to_string(p.limits.maxPotentials) + " data potentials.");
    if (p.elements.size() != nPot) return refuse("Every data potential needs its row of element values.");
    std::vector<FitQuantities> targets(nPot);
    for (size_t k = 0; k < nPot; ++k) {
        if (static_cast<int>(p.elements[k].size()) > p.limits.maxElements)
            return refuse("A data potential has more than " + std::to_string(p.limits.maxElements) + " element values.");
        std::string why;
        if (!PrepareTargets(p.circuit, p.member->species, p.elements[k], targets[k], why))
            return refuse("Data potential " + std::to_string(k + 1) + ": " + why);
    }
    Run run(p, targets);
    return run.go();
}

}  // namespace pellucor::kinfit
