// Spectra like measured ones (real_like_cases.h: a richer circuit than the
// one fitted, drift, noise) leave residuals in long stretches of one sign at
// their least-squares minimum, where no start could lower chi-squared. The
// end of a fit must not take that for a missed feature and search on from
// better starts: such searches buy nothing and cost time on nearly every
// real fit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/FitContinuation.h"
#include "fit_test_support.h"
#include "real_like_cases.h"

namespace pellucor::fittest {
namespace {

using reallike::Kinds;

constexpr int kSeeds = 6;

struct RealFit {
    long long evaluations = 0, endEvaluations = 0;
    bool continued = false;
    double engine = 0;          // chi-squared of the fit's end
    double iterationsEnded = 0; // where the iterations had ended (per degree of freedom)
    double minimum = 0;         // the least-squares minimum
    double scoreAtMinimum = 0;  // runs score of the residuals there
    bool suspectAtMinimum = false;
};

RealFit FitRealLike(size_t k, int seed, int weighting) {
    FreshFitState();
    reallike::LoadSpectrumOf(k, seed);
    const automatic::Circuit& c = automatic::Circuits()[reallike::FittedCircuit(k)];
    State().Options.Weighting = weighting;
    const int P = ParseCircuitCode(c.code);
    SelectModel(c.code, std::vector<double>(static_cast<size_t>(P), 1.0));
    State().Run.StartValuesApplied = false;
    RealFit f;
    const long long e0 = CircuitEvaluationCount(), n0 = EndOfRunEvaluationCount();
    EXPECT_EQ(RunFullFit(), RunOutcome::Finished);
    f.evaluations = CircuitEvaluationCount() - e0;
    f.endEvaluations = EndOfRunEvaluationCount() - n0;
    const IterationHistory& h = State().History;
    f.continued = !h.Continuation.empty();
    f.iterationsEnded = f.continued ? h.ContinuedFrom : h.ChiSqPerDof[h.IterationCount];
    std::vector<double> end;
    for (int j = 1; j <= P; ++j) end.push_back(std::fabs(Fitted(j)));
    f.engine = ClosedFormChiSquare(c.z, weighting, end);
    // The minimum: the lowest a descent on the closed form reaches from the
    // end and from starts spread up to half a decade about it.
    std::mt19937 gen(99);
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    f.minimum = HUGE_VAL;
    std::vector<double> at = end;
    for (int s = 0; s < 7; ++s) {
        std::vector<double> p = end;
        if (s > 0)
            for (size_t j = 0; j < p.size(); ++j) {
                const bool exponent = std::count(c.exponents.begin(), c.exponents.end(), j) > 0;
                p[j] *= std::pow(10.0, u(gen) * (exponent ? 0.1 : 1.0));
                if (exponent) p[j] = std::min(p[j], 1.0);
            }
        const double chi = ClosedFormLeastSquares(c.z, weighting, p, c.exponents);
        if (chi < f.minimum) {
            f.minimum = chi;
            at = p;
        }
    }
    // The engine's state at the minimum: its values and calculated rows.
    ParamArray<double> ln = State().Params.LnValue;
    for (int j = 1; j <= P; ++j) ln[j] = std::log(at[static_cast<size_t>(j - 1)]);
    EvaluateChiSquare(ln, weighting);
    State().Params.LnValue = ln;
    f.scoreAtMinimum = ResidualRunsScore();
    f.suspectAtMinimum = ResidualsMissAFeature();
    return f;
}

TEST(FitRealLike, Explore) {
    platform::testing::ScopedServices services;
    if (!std::getenv("PELLUCOR_EXPLORE")) GTEST_SKIP();
    for (size_t k = 0; k < Kinds().size(); ++k)
        for (int seed = 1; seed <= kSeeds; ++seed)
            for (int weighting : {1, 0}) {
                const RealFit f = FitRealLike(k, seed, weighting);
                std::printf("%-14s %-14s seed %d w%d evals %7lld end %6lld (%.1f%%) cont %d ratio %.4f itend/min %.4f z %.1f\n",
                            Kinds()[k].fitted, Kinds()[k].data, seed, weighting, f.evaluations, f.endEvaluations,
                            100.0 * f.endEvaluations / f.evaluations, f.continued, f.engine / f.minimum,
                            f.iterationsEnded / ChiSqPerDegreeOfFreedom(f.minimum), f.scoreAtMinimum);
            }
}

}  // namespace
}  // namespace pellucor::fittest
