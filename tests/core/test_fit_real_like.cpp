// Spectra like measured ones (real_like_cases.h: a richer circuit than the
// one fitted, drift, noise) leave residuals in long stretches of one sign at
// their least-squares minimum, where no start could lower chi-squared. The
// end of a fit must not take that for a missed feature and search on from
// better starts: such searches buy nothing and cost time on nearly every
// real fit.
#include <algorithm>
#include <map>
#include <string>

#include "core/FitContinuation.h"
#include "core/LocalDescent.h"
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
    double iterationsEnded = 0; // chi-squared where the iterations had ended
    double minimum = 0;         // the least-squares minimum
    double scoreAtMinimum = 0;  // runs score of the residuals there
};

RealFit FitOfRealLikeSpectrum(size_t k, int seed, int weighting) {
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
    f.iterationsEnded = (f.continued ? h.ContinuedFrom : h.ChiSqPerDof[h.IterationCount]) * State().Fit.ChiSqDof;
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
    return f;
}

class FitRealLike : public FitTest {};

// 72 fits from automatic start values (six kinds of measured-like spectra,
// six spectra each, modulus and unity weighting). Before, the end of a run
// added about a tenth to the fits of R(CR)(QR) and R(RC)(C(RO)) that no
// start improved: descents of 600 evaluations from a dozen starts whenever
// the residuals ran in long stretches of one sign, as they do at the minimum
// of these spectra.
TEST_F(FitRealLike, TheEndOfARunCostsLittleWhereNoStartIsBetter) {
    std::map<std::string, std::pair<long long, long long>> notRescued;  // evaluations: all, end of run
    std::vector<double> shares;
    int systematic = 0;
    for (size_t k = 0; k < Kinds().size(); ++k)
        for (int seed = 1; seed <= kSeeds; ++seed)
            for (int weighting : {1, 0}) {
                SCOPED_TRACE(std::string(Kinds()[k].fitted) + " on " + Kinds()[k].data + ", seed " +
                             std::to_string(seed) + ", weighting " + std::to_string(weighting));
                const RealFit f = FitOfRealLikeSpectrum(k, seed, weighting);
                if (f.scoreAtMinimum < -3.0) ++systematic;
                // No fit ends above the minimum it reached, nor above where
                // its iterations ended.
                EXPECT_LE(f.engine, 1.02 * f.minimum);
                if (f.continued) {
                    EXPECT_LT(f.engine, f.iterationsEnded);
                    continue;
                }
                std::pair<long long, long long>& sum = notRescued[Kinds()[k].fitted];
                sum.first += f.evaluations;
                sum.second += f.endEvaluations;
                shares.push_back(static_cast<double>(f.endEvaluations) / static_cast<double>(f.evaluations));
            }
    // Most of these spectra leave residuals in long stretches of one sign at
    // their minimum, as measured ones do.
    EXPECT_GE(systematic, 30);
    ASSERT_FALSE(shares.empty());
    std::sort(shares.begin(), shares.end());
    EXPECT_LT(shares[shares.size() / 2], 0.05) << "median share of the end of a run";
    for (const auto& [code, sum] : notRescued) {
        SCOPED_TRACE(code);
        EXPECT_LT(static_cast<double>(sum.second), 0.05 * static_cast<double>(sum.first))
            << sum.second << " of " << sum.first << " evaluations";
    }
}

// A descent that only has to show which start leads lowest ends once it has
// settled. At the minimum of a measured spectrum (residuals far above the
// noise) the last digits come slowly, and a start that leads back to where
// the run ended, as most do, used to spend its evaluations on them. From the
// end values of such fits, every value but the exponents a third off, it
// ends within a millionth of where a descent taken to the last digits ends,
// in about half the evaluations, and within 1e-5 of where a descent on the
// closed-form impedances from the same values ends.
TEST_F(FitRealLike, ADescentThatHasSettledEndsThere) {
    long long settledEvaluations = 0, fullEvaluations = 0;
    for (size_t k = 0; k < Kinds().size(); ++k)
        for (int weighting : {1, 0}) {
            SCOPED_TRACE(std::string(Kinds()[k].fitted) + " on " + Kinds()[k].data + ", weighting " +
                         std::to_string(weighting));
            FitOfRealLikeSpectrum(k, 1, weighting);
            const ParamSet& par = State().Params;
            ParamArray<double> from = par.LnValue;
            for (int j = 1; j <= par.ParamCount; ++j)
                if (!IsExponentKind(par.Kind[j])) from[j] += std::log(1.3);
            ParamArray<double> ln = from;
            long long before = CircuitEvaluationCount();
            const double settled = LocalDescent(ln, weighting, 600, 1e-6);
            const long long settledHere = CircuitEvaluationCount() - before;
            ln = from;
            before = CircuitEvaluationCount();
            const double full = LocalDescent(ln, weighting, 600);
            const long long fullHere = CircuitEvaluationCount() - before;
            // A descent on the closed-form impedances from the same values.
            const automatic::Circuit& c = automatic::Circuits()[reallike::FittedCircuit(k)];
            std::vector<double> p;
            for (int j = 1; j <= par.ParamCount; ++j) p.push_back(std::exp(from[j]));
            const double closedForm = ClosedFormLeastSquares(c.z, weighting, p, c.exponents);
            EXPECT_LE(settled, full * (1.0 + 1e-6));
            EXPECT_LE(settled, closedForm * (1.0 + 1e-5));
            EXPECT_LT(settledHere, fullHere);
            settledEvaluations += settledHere;
            fullEvaluations += fullHere;
        }
    EXPECT_LT(static_cast<double>(settledEvaluations), 0.6 * static_cast<double>(fullEvaluations))
        << settledEvaluations << " against " << fullEvaluations;
}

}  // namespace
}  // namespace pellucor::fittest
