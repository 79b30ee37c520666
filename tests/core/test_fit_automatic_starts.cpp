// Fits from the program's own automatic start values ("Auto Setup", and
// every batch job) of spectra made by the very circuit fitted must end at the
// least-squares minimum, not in the wrong basin (two arcs that took each
// other's time constant) nor in a degenerate corner (an element collapsed or
// run away, an exponent at 0). The minimum is the lowest a Levenberg-
// Marquardt descent on closed-form impedances reaches from many starts
// (automatic_start_cases.h); the spectra are drawn by seed, thirteen kinds of cell
// under unity and modulus weighting.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <string>
#include <tuple>

#include "automatic_start_cases.h"
#include "core/FitContinuation.h"
#include "core/FitRoad.h"
#include "core/LocalDescent.h"
#include "core/ResultFiles.h"
#include "core/TextHelpers.h"
#include "fit_test_support.h"

namespace pellucor::fittest {
namespace {

using automatic::Case;
using automatic::Circuits;

// Within this share above the least-squares minimum a fit has reached it.
constexpr double kWithin = 0.02;

struct Outcome {
    double engine;   // chi-squared at the fit's values, from the closed form
    double minimum;  // the least-squares minimum
    std::vector<double> end;
};

// Spectrum `seed` of circuit c fitted with automatic start values, as the
// model dialog's Auto Setup starts it.
Outcome FitFromAutomaticStarts(size_t c, int seed, int weighting) {
    FreshFitState();
    const Case k = automatic::LoadCase(c, seed);
    State().Options.Weighting = weighting;
    SelectModel(k.circuit->code, std::vector<double>(k.truth.size(), 1.0));
    State().Run.StartValuesApplied = false;
    EXPECT_EQ(RunFullFit(), RunOutcome::Finished);
    Outcome o;
    for (size_t j = 1; j <= k.truth.size(); ++j) o.end.push_back(std::fabs(Fitted(static_cast<int>(j))));
    o.engine = ClosedFormChiSquare(k.circuit->z, weighting, o.end);
    // The chi-squared the program reports is that of the values it reports.
    EXPECT_NEAR(State().Fit.ChiSq, o.engine, 1e-3 * o.engine);
    o.minimum = automatic::ReferenceMinimum(k, weighting, o.end);
    return o;
}

std::string Values(const std::vector<double>& v) {
    std::string text;
    for (double e : v) text += " " + FormatGeneral(e, 4);
    return text;
}

void ExpectFitAtTheMinimum(size_t c, int seed, int weighting) {
    SCOPED_TRACE(std::string(Circuits()[c].code) + " " + Circuits()[c].kind + ", seed " + std::to_string(seed) +
                 (weighting ? ", modulus weighting" : ", unity weighting"));
    const Outcome o = FitFromAutomaticStarts(c, seed, weighting);
    EXPECT_LE(o.engine, (1.0 + kWithin) * o.minimum)
        << "ended " << FormatGeneral(100.0 * (o.engine / o.minimum - 1.0), 3) << " % above the minimum at"
        << Values(o.end);
}

void ExpectEveryFitAtTheMinimum(size_t c, int firstSeed, int seeds) {
    for (int seed = firstSeed; seed < firstSeed + seeds; ++seed)
        for (int weighting : {0, 1}) ExpectFitAtTheMinimum(c, seed, weighting);
}

class AutomaticStarts : public FitTest, public ::testing::WithParamInterface<size_t> {};

// Six spectra of each kind; before, 5 of these 132 fits ended 40 % to 267
// times above the minimum: R(Q(RW)) seed 3 under both weightings (the
// Warburg element run away to 1e20), LR(QR)(QR) seeds 4 and 6 and
// R(RC)(C(RO)) seed 6 (the two arcs' capacitors exchanged) under unity
// weighting.
TEST_P(AutomaticStarts, EveryFitEndsAtTheLeastSquaresMinimum) { ExpectEveryFitAtTheMinimum(GetParam(), 1, 6); }

// Spectra drawn from seeds the checks and continuations were never tried on;
// before, R(CR)(QR) seed 902 ended 25 times above the minimum, R(Q(RW)) seed
// 903 127 times.
TEST_P(AutomaticStarts, SoDoFitsOfSpectraNotTriedBefore) { ExpectEveryFitAtTheMinimum(GetParam(), 901, 3); }

INSTANTIATE_TEST_SUITE_P(Circuits, AutomaticStarts, ::testing::Range<size_t>(0, Circuits().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             const automatic::Circuit& c = Circuits()[info.param];
                             std::string name = std::string(c.code) + (*c.kind ? std::string(" ") + c.kind : "");
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace pellucor::fittest

namespace pellucor::fittest {
namespace {

class FitContinuations : public FitTest {};

// The arcs the wrong-basin checks work on, found in the code as written:
// a parallel group with one capacitor or constant-phase element and a
// resistor beside it, or first in a series branch beside it.
TEST_F(FitContinuations, ArcsOfACode) {
    struct Arc {
        int capacitive, exponent, resistor;
    };
    struct Case {
        const char* code;
        std::vector<Arc> arcs;
        bool sideBySide;  // the first two share the group that holds them
    };
    const Case cases[] = {
        {"R(CR)(QR)", {{2, 0, 3}, {4, 5, 6}}, true},
        {"R(RC)(C(RO))", {{3, 0, 2}, {4, 0, 5}}, true},
        {"LR(QR)(QR)", {{3, 4, 5}, {6, 7, 8}}, true},
        {"R(C(R(QR)))", {{2, 0, 3}, {4, 5, 6}}, false},
        {"R(Q(RW))", {{2, 3, 4}}, false},
        {"(CR)", {{1, 0, 2}}, false},
        {"R(RW)", {}, false},   // nothing capacitive
        {"R(CQR)", {}, false},  // two capacitive elements in one group
        {"RC", {}, false},      // a series connection only
        {"R(CL)", {}, false},   // no resistor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::vector<CodeArc> arcs = ArcsOfCode(c.code);
        ASSERT_EQ(arcs.size(), c.arcs.size());
        for (size_t a = 0; a < arcs.size(); ++a) {
            EXPECT_EQ(arcs[a].capacitive, c.arcs[a].capacitive) << a;
            EXPECT_EQ(arcs[a].exponent, c.arcs[a].exponent) << a;
            EXPECT_EQ(arcs[a].resistor, c.arcs[a].resistor) << a;
        }
        if (arcs.size() >= 2) {
            EXPECT_EQ(arcs[0].parent == arcs[1].parent, c.sideBySide);
        }
    }
    EXPECT_NE(ArcsOfCode("R(RC)(C(RO))")[0].letters, ArcsOfCode("R(RC)(C(RO))")[1].letters);
    EXPECT_EQ(ArcsOfCode("LR(QR)(QR)")[0].letters, ArcsOfCode("LR(QR)(QR)")[1].letters);
}

// A value that shapes the spectrum takes the series resistance and an
// inductor from the highest measured frequency and a diffusion element from
// the lowest, whichever way the rows run (a file may list the frequencies
// rising): the rows reversed give the same values.
TEST_F(FitContinuations, ShapingValuesTakeTheHighestFrequencyWhicheverWayTheRowsRun) {
    automatic::LoadCase(0, 1);
    SpectrumBlock& sp = State().Spectrum;
    const int n = sp.PointCount;
    ASSERT_GT(sp.Omega[1], sp.Omega[n]);
    const double series = std::fabs(sp.ZReal[1]);
    const double inductor = std::hypot(sp.ZReal[1], sp.ZImag[1]) / sp.Omega[1];
    const double warburg = 1.0 / (std::hypot(sp.ZReal[n], sp.ZImag[n]) * std::sqrt(sp.Omega[n]));
    for (bool rising : {false, true}) {
        SCOPED_TRACE(rising ? "rising" : "falling");
        if (rising) {
            for (PointRow* row : {&sp.Frequency, &sp.Omega, &sp.ZReal, &sp.ZImag})
                for (int i = 1, j = n; i < j; ++i, --j) std::swap((*row)[i], (*row)[j]);
        }
        EXPECT_DOUBLE_EQ(ShapingValue(1, true, 1.0), series);
        EXPECT_DOUBLE_EQ(ShapingValue(3, false, 1.0), inductor);
        EXPECT_DOUBLE_EQ(ShapingValue(4, false, 1.0), warburg);
    }
}

// A fit whose end is not suspect (no degenerate element, no two unlike arcs
// side by side, no two arcs at one time constant) calls for no continuation
// and costs nothing more.
TEST_F(FitContinuations, AnEndThatIsNotSuspectCallsForNoContinuation) {
    for (const char* code : {"R(CR)", "R(QR)", "R(CR)(CR)", "R(C(RW))"}) {
        SCOPED_TRACE(code);
        size_t c = 0;
        while (std::string(Circuits()[c].code) != code) ++c;
        FitFromAutomaticStarts(c, 1, 1);
        ASSERT_TRUE(DegenerateParameters(FitOptionsOf(State().Options)).empty());
        EXPECT_TRUE(ContinuationStarts(State().Params.Value, FitOptionsOf(State().Options)).empty());
        EXPECT_TRUE(State().History.Continuation.empty());
    }
}

// The start that shares an arc's own place with its diffusion depends on that
// arc alone: with two arcs beside the C(RO) arc it is given once, not once
// for each arc beside it, while the start that shares the diffusion's place
// is given to each of the other arcs.
TEST_F(FitContinuations, AStartOfOneArcIsGivenOnceWhateverArcsAreBesideIt) {
    size_t c = 0;
    while (std::string(Circuits()[c].code) != "R(RC)(C(RO))") ++c;
    FreshFitState();
    automatic::LoadCase(c, 1);
    SelectModel("R(RC)(RC)(C(RO))", {1.0, 10.0, 1e-5, 30.0, 1e-3, 1e-3, 20.0, 0.5, 1.0});
    State().Run.StartValuesApplied = false;
    ASSERT_EQ(RunFullFit(), RunOutcome::Finished);
    int ownPlace = 0, diffusionsPlace = 0, given = 0;
    for (const ContinuationStart& s : ContinuationStarts(State().Params.Value, FitOptionsOf(State().Options))) {
        ownPlace += s.what == "the arc of parameter 6 sharing its own place with the diffusion of parameter 8";
        diffusionsPlace += s.what.find("sharing the place of the diffusion of parameter 8") != std::string::npos;
        given += s.what == "the arc of parameter 6 giving its feature to the diffusion of parameter 8";
    }
    EXPECT_EQ(ownPlace, 1);
    EXPECT_EQ(given, 1);
    EXPECT_EQ(diffusionsPlace, 2);
}

// From where another start's descent led, an arc that left the spectrum on
// the way (its time constant more than three decades beyond the measured
// frequencies, where at the end it lay within them) is placed again with a
// tenth of the spectrum's resistance: in the upper half of the frequencies,
// at the lowest frequency's time constant and at the middle one's, the rest
// as that descent left it; so is one that at the end lay less than a decade
// beyond them (a geometric capacitance just above the highest frequency).
// An arc only two decades beyond, or more than a decade beyond already at
// the end, calls for nothing.
TEST_F(FitContinuations, AnArcLostOnTheWayIsPlacedAgainWhereItCanShow) {
    size_t c = 0;
    while (std::string(Circuits()[c].code) != "R(RC)(C(RO))") ++c;
    FreshFitState();
    automatic::LoadCase(c, 1);
    SelectModel("R(RC)(C(RO))", {1.0, 10.0, 1e-5, 1e-3, 30.0, 0.1, 1.0});
    ParamSet& par = State().Params;
    const std::vector<double> endValues = {1.0, 10.0, 1e-5, 1e-3, 30.0, 0.1, 1.0};
    for (int j = 1; j <= 7; ++j) par.LnValue[j] = std::log(endValues[static_cast<size_t>(j - 1)]);
    const double omegaMax = TwoPi * automatic::FMax, omegaMin = TwoPi * automatic::FMin;
    // The (RC) arc (parameters 2 and 3) at 1e-10 s, four decades above the
    // highest frequency's time constant; the C(RO) arc moved as well.
    ParamArray<double> from = par.LnValue;
    from[2] = std::log(1e-3);
    from[3] = std::log(1e-7);
    from[4] = std::log(2e-3);
    const std::vector<ContinuationStart> starts = GoneArcsPlacedAgain(from, "a start");
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].what, "a start, from there the arc of parameter 3 again at higher frequencies");
    EXPECT_EQ(starts[1].what, "a start, from there the arc of parameter 3 again at the lowest frequency");
    EXPECT_EQ(starts[2].what, "a start, from there the arc of parameter 3 again in the middle of the spectrum");
    const SpectrumBlock& sp = State().Spectrum;
    const double omegaMid = sp.Omega[sp.PointCount / 2];
    double largest = 0.0;
    for (int i = 1; i <= sp.PointCount; ++i) largest = std::max(largest, std::hypot(sp.ZReal[i], sp.ZImag[i]));
    for (const ContinuationStart& s : starts) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(s.anotherForm);
        const double r = std::exp(s.ln[2]), tau = r * std::exp(s.ln[3]);
        EXPECT_GT(r, 1e-3 * largest);
        EXPECT_LT(r, 0.1 * largest);
        if (&s == &starts[0]) {
            EXPECT_LT(tau, 1.0 / std::sqrt(omegaMax * omegaMin));
            EXPECT_GT(tau, 1.0 / omegaMax);
        } else if (&s == &starts[1]) {
            EXPECT_NEAR(tau, 1.0 / omegaMin, 1e-9 / omegaMin);
        } else {
            EXPECT_NEAR(tau, 1.0 / omegaMid, 1e-9 / omegaMid);
            EXPECT_GT(omegaMid, 10.0 * omegaMin);
            EXPECT_LT(omegaMid, 0.1 * omegaMax);
        }
        for (int j : {1, 4, 5, 6, 7}) EXPECT_EQ(s.ln[j], from[j]) << "parameter " << j;
    }
    // Two decades above the highest frequency's time constant: still there.
    from[3] = std::log(10.0 / omegaMax);
    EXPECT_TRUE(GoneArcsPlacedAgain(from, "a start").empty());
    // Already beyond the spectrum at the end, two decades above the highest
    // frequency's time constant: not lost on the way.
    from[3] = std::log(1e-7);
    par.LnValue[3] = std::log(1e-9);
    EXPECT_TRUE(GoneArcsPlacedAgain(from, "a start").empty());
    // Half a decade above it, a geometric capacitance the spectrum still
    // shows: lost on the way, and placed again.
    par.LnValue[3] = std::log(std::pow(10.0, -0.5) / omegaMax / 10.0);
    EXPECT_EQ(GoneArcsPlacedAgain(from, "a start").size(), 3u);
}

// From where another start's descent led, a finite diffusion whose time B^2
// ran a decade or more beyond where it lay at the end, and more than two
// decades beyond the lowest frequency's, comes back with its time a decade
// beyond that frequency's (B^2 = 10 / omega), the rest as that descent left
// it. A time that moved less, or stayed within two decades of the lowest
// frequency's, calls for nothing.
TEST_F(FitContinuations, ADiffusionRunOnTheWayGetsItsTimeBack) {
    size_t c = 0;
    while (std::string(Circuits()[c].code) != "R(RC)(C(RO))") ++c;
    FreshFitState();
    automatic::LoadCase(c, 1);
    const std::vector<double> endValues = {1.0, 10.0, 1e-5, 1e-3, 30.0, 0.1, 10.0};
    SelectModel("R(RC)(C(RO))", endValues);
    ParamSet& par = State().Params;
    for (int j = 1; j <= 7; ++j) par.LnValue[j] = std::log(endValues[static_cast<size_t>(j - 1)]);
    const double omegaMin = TwoPi * automatic::FMin;
    ParamArray<double> from = par.LnValue;
    from[2] = std::log(20.0);
    from[7] = std::log(60.0);  // B^2 = 3600 s: 36 times the end's, 2.4 decades beyond 1/omegaMin
    const std::vector<ContinuationStart> starts = RunAwayDiffusionsBack(from, "a start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].what, "a start, from there the time of parameter 7 back a decade beyond the lowest frequency's");
    EXPECT_TRUE(starts[0].anotherForm);
    const double b = std::exp(starts[0].ln[7]);
    EXPECT_NEAR(b * b, 10.0 / omegaMin, 1e-9 / omegaMin);
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(starts[0].ln[j], from[j]) << "parameter " << j;
    // B^2 less than ten times the end's (an end at B = 20), though beyond
    // two decades: nothing.
    par.LnValue[7] = std::log(20.0);
    ASSERT_GT(3600.0, 100.0 / omegaMin);
    EXPECT_TRUE(RunAwayDiffusionsBack(from, "a start").empty());
    // 36 times the end's but within two decades of the lowest frequency's.
    par.LnValue[7] = std::log(1.0);
    from[7] = std::log(6.0);
    ASSERT_LT(36.0, 100.0 / omegaMin);
    EXPECT_TRUE(RunAwayDiffusionsBack(from, "a start").empty());
    // Fixed, it stays.
    par.LnValue[7] = std::log(10.0);
    from[7] = std::log(60.0);
    par.Fixed[7] = true;
    EXPECT_TRUE(RunAwayDiffusionsBack(from, "a start").empty());
}

// The spectrum of circuit `code` of the kind `kind` and `seed` under unity
// weighting, its circuit chosen with the values `end`.
void CellAt(const std::string& code, const std::string& kind, int seed, const std::vector<double>& end) {
    size_t c = 0;
    while (std::string(Circuits()[c].code) != code || Circuits()[c].kind != kind) ++c;
    FreshFitState();
    automatic::LoadCase(c, seed);
    State().Options.Weighting = 0;
    SelectModel(code, end);
    InitialEvaluation(State().Files.DataFileName, FitOptionsOf(State().Options));
}

void LithiumCellAt(const std::string& kind, int seed, const std::vector<double>& end) {
    CellAt("R(RC)(C(RO))", kind, seed, end);
}

void GeometricCapacitanceAt(int seed, const std::vector<double>& end) {
    LithiumCellAt("geometric capacitance", seed, end);
}

// The starts named `name` that an end at the values v calls for.
std::vector<ContinuationStart> StartsNamed(const std::vector<double>& v, const std::string& name) {
    ParamSet& par = State().Params;
    for (int j = 1; j <= static_cast<int>(v.size()); ++j) par.LnValue[j] = std::log(v[static_cast<size_t>(j - 1)]);
    EvaluateChiSquare(par.LnValue, 0);
    std::vector<ContinuationStart> found;
    for (const ContinuationStart& s : ContinuationStarts(par.Value, FitOptionsOf(State().Options)))
        if (s.what == name) found.push_back(s);
    return found;
}

// Every parameter's error at 1 % but parameter j's, at `percent`: an end
// whose values the data determine except that one.
void ErrorsKnownBut(int j, double percent) {
    ParamSet& par = State().Params;
    for (int k = 1; k <= par.ParamCount; ++k) par.Error[k] = 1.0;
    par.Error[j] = percent;
}

// An arc above the highest frequency (a geometric capacitance the end
// holds: here the C(RO) arc, with the diffusion behind it at B^2 = 90 s,
// slower than the spectrum) calls for one start of four moves: its
// resistance added to the series resistor, the arc in the (RC) arc's place,
// the (RC) arc on the diffusion's slope at the lowest frequency (the
// slope's modulus there, 1/(Yo sqrt(omega)), as its resistance) and the
// diffusion's time B^2 a decade shorter. Where the diffusion's time lies
// within the spectrum, or no arc lies above the highest frequency, there is
// none.
TEST_F(FitContinuations, AGeometricCapacitanceGivesItsResistanceToTheSeriesResistor) {
    const std::vector<double> end = {0.1392, 16.46, 5.702e-5, 1.84e-7, 1.7, 0.6375, 9.478};
    GeometricCapacitanceAt(46354, end);
    const double omegaMax = TwoPi * automatic::FMax, omegaMin = TwoPi * automatic::FMin;
    const std::string name =
        "the resistance of the arc of parameter 4 added to parameter 1, that arc in the place of the arc of "
        "parameter 3, the arc of parameter 3 on the slope at the lowest frequency, the time of parameter 7 a "
        "decade shorter";
    auto startsAt = [&](const std::vector<double>& v) { return StartsNamed(v, name); };
    const std::vector<ContinuationStart> starts = startsAt(end);
    ASSERT_EQ(starts.size(), 1u);
    const ParamArray<double>& s = starts[0].ln;
    EXPECT_TRUE(starts[0].anotherForm);
    EXPECT_NEAR(std::exp(s[1]), 0.1392 + 1.7, 1e-9);
    EXPECT_NEAR(std::exp(s[5]), 16.46, 1e-9);
    EXPECT_NEAR(std::exp(s[4]), 5.702e-5, 1e-15);
    const double slope = 1.0 / (0.6375 * std::sqrt(omegaMin));
    EXPECT_NEAR(std::exp(s[2]), slope, 1e-9 * slope);
    EXPECT_NEAR(std::exp(s[2] + s[3]), 1.0 / omegaMin, 1e-9 / omegaMin);
    EXPECT_NEAR(std::exp(s[6]), 0.6375, 1e-12);
    EXPECT_NEAR(std::exp(2.0 * s[7]), 9.478 * 9.478 / 10.0, 1e-9);
    // The diffusion's time within the spectrum (B^2 = 1 s): none.
    std::vector<double> quick = end;
    quick[6] = 1.0;
    EXPECT_TRUE(startsAt(quick).empty());
    // The C(RO) arc at the top of the spectrum, not above it: none.
    std::vector<double> inside = end;
    inside[3] = 2.0 / (omegaMax * 1.7);
    EXPECT_TRUE(startsAt(inside).empty());
}

// The same four moves with the diffusion's time kept, and the arc that goes
// to the slope a capacitance in series with it: the (RC) arc at 4.7e-7 s,
// above the highest frequency, beside the diffusion at B^2 = 111 s, where
// the minimum holds that arc as 7.6 F in series. Its capacitance has the
// slope's modulus at the lowest frequency, C = Yo / sqrt(omega), its time
// constant a decade beyond that frequency's; the series resistor takes the
// arc's resistance and the C(RO) arc and the diffusion keep their values.
// None where the diffusion's time lies within the spectrum.
TEST_F(FitContinuations, AGeometricCapacitanceBesideASlowDiffusionBecomesACapacitanceInSeries) {
    const std::vector<double> end = {3.036, 1.345, 3.473e-07, 0.001464, 37.51, 0.029, 10.53};
    GeometricCapacitanceAt(50387, end);
    const double omegaMin = TwoPi * automatic::FMin;
    const std::string name =
        "the resistance of the arc of parameter 3 added to parameter 1, the arc of parameter 3 a capacitance in "
        "the place of the slope";
    auto startsAt = [&](const std::vector<double>& v) { return StartsNamed(v, name); };
    const std::vector<ContinuationStart> starts = startsAt(end);
    ASSERT_EQ(starts.size(), 1u);
    const ParamArray<double>& s = starts[0].ln;
    EXPECT_TRUE(starts[0].anotherForm);
    EXPECT_NEAR(std::exp(s[1]), 3.036 + 1.345, 1e-9);
    const double c = 0.029 / std::sqrt(omegaMin);
    EXPECT_NEAR(std::exp(s[3]), c, 1e-9 * c);
    EXPECT_NEAR(std::exp(s[2] + s[3]), 10.0 / omegaMin, 1e-9 / omegaMin);
    for (int j = 4; j <= 7; ++j)
        EXPECT_DOUBLE_EQ(s[j], std::log(end[static_cast<size_t>(j - 1)])) << "parameter " << j;
    std::vector<double> quick = end;
    quick[6] = 1.0;
    EXPECT_TRUE(startsAt(quick).empty());
}

// The (RC) arc above the highest frequency (36 ohm at 7e-7 s) beside the
// C(RO) arc, whose group holds a diffusion: the C(RO) arc in its place with
// its resistance, the diffusion kept, and the (RC) arc a capacitance on the
// slow tail whose modulus at the lowest frequency is its own resistance,
// its time constant a decade beyond that frequency's. None where the (RC)
// arc lies within the measured frequencies, and the C(RO) arc, which holds
// the diffusion, does not go to the slow tail in its stead.
TEST_F(FitContinuations, AnArcAboveTheSpectrumGoesToTheSlowTailWhereTheOtherTakesItsPlace) {
    const std::vector<double> end = {1e-32, 36.34, 1.996e-08, 0.0001468, 0.215, 0.02349, 0.03688};
    GeometricCapacitanceAt(3517, end);
    const double omegaMin = TwoPi * automatic::FMin;
    const std::string name = "the arcs of parameters 3 and 4 exchanged, the arc of parameter 3 a capacitance on the slow tail";
    const std::vector<ContinuationStart> starts = StartsNamed(end, name);
    ASSERT_EQ(starts.size(), 1u);
    const ParamArray<double>& s = starts[0].ln;
    const double c = 1.0 / (omegaMin * 36.34);
    EXPECT_NEAR(std::exp(s[3]), c, 1e-9 * c);
    EXPECT_NEAR(std::exp(s[2] + s[3]), 10.0 / omegaMin, 1e-9 / omegaMin);
    EXPECT_NEAR(std::exp(s[5]), 36.34, 1e-9);
    EXPECT_NEAR(std::exp(s[4]), 1.996e-08, 1e-18);
    for (int j : {1, 6, 7}) EXPECT_NEAR(s[j], std::log(end[static_cast<size_t>(j - 1)]), 1e-12) << "parameter " << j;
    EXPECT_TRUE(StartsNamed(end, "the arcs of parameters 3 and 4 exchanged, the arc of parameter 4 a capacitance on "
                                 "the slow tail")
                    .empty());
    std::vector<double> inside = end;
    inside[2] = 1e-4 / 36.34;
    EXPECT_TRUE(StartsNamed(inside, name).empty());
}

// The (RC) arc and the C(RO) arc's diffusion each in the other's place where
// the diffusion's time lies within the spectrum (the arc on 1.2 ohm at
// 3e-3 s, the diffusion on 0.27 ohm at B^2 = 5e-4 s, beside a slow tail the
// end leaves out): the diffusion in its own form on the arc's feature (B^2/3
// its time constant, B/Yo its resistance), the arc a capacitance on the
// slow tail whose modulus at the lowest frequency is the arc's resistance,
// its time constant a decade beyond that frequency's; the rest kept. Where
// the diffusion's time lies beyond the lowest frequency, the arc takes the
// slope's place instead, and this start is not given.
TEST_F(FitContinuations, AnArcBecomesACapacitanceOnTheSlowTailWhereTheDiffusionTakesItsPlace) {
    const std::vector<double> end = {0.1854, 1.167, 0.002585, 8.171e-07, 42.33, 0.08708, 0.02322};
    LithiumCellAt("long diffusion", 28073, end);
    const double omegaMin = TwoPi * automatic::FMin;
    const std::string name = "the arc of parameter 3 and the diffusion of parameter 6 each in the other's place, "
                             "the arc a capacitance on the slow tail";
    const std::vector<ContinuationStart> starts = StartsNamed(end, name);
    ASSERT_EQ(starts.size(), 1u);
    const ParamArray<double>& s = starts[0].ln;
    EXPECT_TRUE(starts[0].anotherForm);
    const double tauRC = 1.167 * 0.002585;
    EXPECT_NEAR(std::exp(2.0 * s[7]) / 3.0, tauRC, 1e-9 * tauRC);
    EXPECT_NEAR(std::exp(s[7] - s[6]), 1.167, 1e-9);
    const double c = 1.0 / (omegaMin * 1.167);
    EXPECT_NEAR(std::exp(s[3]), c, 1e-9 * c);
    EXPECT_NEAR(std::exp(s[2] + s[3]), 10.0 / omegaMin, 1e-9 / omegaMin);
    for (int j : {1, 4, 5}) EXPECT_DOUBLE_EQ(s[j], std::log(end[static_cast<size_t>(j - 1)])) << "parameter " << j;
    std::vector<double> slow = end;
    slow[6] = 10.0;
    EXPECT_TRUE(StartsNamed(slow, name).empty());
}

// A series resistor gone (4e-5 ohm) beside two unlike arcs that took each
// other's places, the constant-phase arc nearly plain (0.98): the element
// back at the highest frequency's real part together with the exchange,
// the constant-phase arc at the plain exponent in its new place. From the
// exchange alone the short descent took the resistor on to 1e-32 ohm, 2.4 %
// above the minimum. None between two capacitors' arcs.
TEST_F(FitContinuations, AFallenSeriesResistorComesBackWithTheArcsExchanged) {
    const std::vector<double> end = {3.56e-05, 8.051e-06, 299.2, 2.756e-08, 0.9813, 904.0};
    CellAt("R(CR)(QR)", "", 54177, end);
    ErrorsKnownBut(1, 1e6);
    const std::string name = "the arcs of parameters 2 and 4 exchanged, parameter 1 at a value that shapes the spectrum";
    const std::vector<ContinuationStart> starts = StartsNamed(end, name);
    ASSERT_EQ(starts.size(), 1u);
    const ParamArray<double>& s = starts[0].ln;
    const double tauC = 8.051e-06 * 299.2, tauQ = std::pow(2.756e-08 * 904.0, 1.0 / 0.9813);
    EXPECT_NEAR(std::exp(s[1]), std::fabs(State().Spectrum.ZReal[1]), 1e-9);
    EXPECT_NEAR(std::exp(s[3]), 904.0, 1e-9);
    EXPECT_NEAR(std::exp(s[2] + s[3]), tauQ, 1e-9 * tauQ);
    EXPECT_NEAR(std::exp(s[6]), 299.2, 1e-9);
    EXPECT_NEAR(std::exp(s[5]), 0.8, 1e-12);
    EXPECT_NEAR(std::pow(std::exp(s[4] + s[6]), 1.0 / 0.8), tauC, 1e-9 * tauC);
    const std::vector<double> lithium = {1e-5, 6.55, 1.263e-4, 8.544e-3, 6.638e-3, 0.01178, 0.4821};
    LithiumCellAt("", 49310, lithium);
    ErrorsKnownBut(1, 1e6);
    EXPECT_EQ(StartsNamed(lithium, "the arcs of parameters 3 and 4 exchanged").size(), 1u);
    EXPECT_TRUE(StartsNamed(lithium, "the arcs of parameters 3 and 4 exchanged, " + name.substr(name.find("parameter 1")))
                    .empty());
}

// An arc spread below one half with no other kind of arc beside it (the
// slower of two (QR) arcs at 0.34 over 35 ohm, where the spectrum holds a
// small arc at 0.01 s) at an end not otherwise suspect: that arc with the
// plain exponent a decade either side of its time constant and in the upper
// and lower half of the measured frequencies, its resistance kept, the rest
// as the end left it. None where it is spread no further than 0.6.
TEST_F(FitContinuations, AnArcSpreadBelowOneHalfIsGivenThePlainExponentElsewhere) {
    const std::vector<double> end = {50.25, 1.31e-07, 0.9147, 496.9, 0.002239, 0.3361, 35.49};
    CellAt("R(QR)(QR)", "", 53521, end);
    ErrorsKnownBut(1, 1.0);
    const SpectrumBlock& sp = State().Spectrum;
    const double omegaMax = TwoPi * automatic::FMax, omegaMin = TwoPi * automatic::FMin;
    const double omegaMid = sp.Omega[sp.PointCount / 2];
    const double tau = std::pow(0.002239 * 35.49, 1.0 / 0.3361);
    const std::pair<const char*, double> places[] = {
        {"the arc of parameter 5 with the plain exponent a decade faster", tau / 10.0},
        {"the arc of parameter 5 with the plain exponent a decade slower", tau * 10.0},
        {"the arc of parameter 5 with the plain exponent at higher frequencies", 1.0 / std::sqrt(omegaMid * omegaMax)},
        {"the arc of parameter 5 with the plain exponent at lower frequencies", 1.0 / std::sqrt(omegaMid * omegaMin)}};
    for (const auto& [name, tauNew] : places) {
        SCOPED_TRACE(name);
        const std::vector<ContinuationStart> starts = StartsNamed(end, name);
        ASSERT_EQ(starts.size(), 1u);
        const ParamArray<double>& s = starts[0].ln;
        EXPECT_NEAR(std::exp(s[6]), 0.8, 1e-12);
        EXPECT_NEAR(std::exp(s[7]), 35.49, 1e-9);
        EXPECT_NEAR(std::pow(std::exp(s[5] + s[7]), 1.0 / 0.8), tauNew, 1e-9 * tauNew);
        for (int j = 1; j <= 4; ++j)
            EXPECT_DOUBLE_EQ(s[j], std::log(end[static_cast<size_t>(j - 1)])) << "parameter " << j;
        std::vector<double> less = end;
        less[5] = 0.6;
        EXPECT_TRUE(StartsNamed(less, name).empty());
    }
}

// Two arcs spread differently 0.3 decade apart (R(QR)(QR): 391 ohm at 0.77
// and 505 ohm at 0.65) share one feature, where the minimum holds nearly
// all of it in one arc and a small plain arc a decade slower. Where the
// more spread arc moves apart, with a tenth of their resistance and the
// plain exponent, the less spread one keeps the rest at its own time
// constant with its own exponent; where the less spread one moves, the
// other stays at the plain exponent.
TEST_F(FitContinuations, TheLessSpreadArcKeepsItsExponentWhereTheOtherMovesApart) {
    const std::vector<double> end = {14.65, 5.078e-06, 0.768, 391.4, 1.531e-05, 0.6533, 505.3};
    CellAt("R(QR)(QR)", "", 58025, end);
    State().Options.Weighting = 1;
    ErrorsKnownBut(1, 1.0);
    const double total = 391.4 + 505.3;
    auto tau = [](double yo, double n, double r) { return std::pow(yo * r, 1.0 / n); };
    const double tau2 = tau(5.078e-06, 0.768, 391.4), tau5 = tau(1.531e-05, 0.6533, 505.3);
    struct Case {
        const char* name;
        int moved, stays;
        double tauMoved, tauStays, exponentStays;
    };
    for (const Case& k : {Case{"the arcs of parameters 5 and 2 moved apart", 5, 2, tau5, tau2, 0.768},
                          Case{"the arcs of parameters 2 and 5 moved apart", 2, 5, tau2, tau5, 0.8}}) {
        SCOPED_TRACE(k.name);
        const std::vector<ContinuationStart> starts = StartsNamed(end, k.name);
        ASSERT_EQ(starts.size(), 4u);
        const double decades[] = {-2.0, -1.0, 1.0, 2.0};
        for (size_t i = 0; i < starts.size(); ++i) {
            const ParamArray<double>& s = starts[i].ln;
            auto tauAt = [&](int capacitive) {
                return tau(std::exp(s[capacitive]), std::exp(s[capacitive + 1]), std::exp(s[capacitive + 2]));
            };
            const double tauMoved = k.tauMoved * std::pow(10.0, decades[i]);
            EXPECT_NEAR(std::exp(s[k.moved + 1]), 0.8, 1e-12);
            EXPECT_NEAR(std::exp(s[k.moved + 2]), 0.1 * total, 1e-9);
            EXPECT_NEAR(tauAt(k.moved), tauMoved, 1e-9 * tauMoved);
            EXPECT_NEAR(std::exp(s[k.stays + 1]), k.exponentStays, 1e-12);
            EXPECT_NEAR(std::exp(s[k.stays + 2]), 0.9 * total, 1e-9);
            EXPECT_NEAR(tauAt(k.stays), k.tauStays, 1e-9 * k.tauStays);
        }
    }
}

// Both arcs of LR(QR)(QR) collapsed: the faster one a resistance (exponent
// 1e-3 beside 4 ohm), the slower one spread to 0.2 over both features with
// its time constant near 1e8 s, the series resistor gone. At the data's
// scale each (the modulus of the middle frequency, 5.3 ohm, where the real
// part spans 4.6 ohm between the ends of the spectrum) the arcs spread out
// that way once more; sharing that span, each holds half of it with the
// plain exponent, at a third and two thirds of the measured frequencies,
// the series resistor back at the real part of the highest frequency.
TEST_F(FitContinuations, CollapsedArcsStartAgainSharingTheRealPartsSpan) {
    const std::vector<double> end = {2.833e-05, 0.3511, 1.301e-07, 0.001059, 4.037, 0.3698, 0.1972, 104.6};
    CellAt("LR(QR)(QR)", "", 92378, end);
    State().Options.Weighting = 1;
    ErrorsKnownBut(2, 1e6);
    State().Params.Error[3] = 1e6;
    State().Params.Error[6] = 1e6;
    const SpectrumBlock& sp = State().Spectrum;
    const int top = sp.Omega[1] > sp.Omega[sp.PointCount] ? 1 : sp.PointCount;
    const int bottom = top == 1 ? sp.PointCount : 1;
    const double span = sp.ZReal[bottom] - sp.ZReal[top];
    ASSERT_GT(span, 4.0);
    ASSERT_LT(span, 5.0);
    const double omegaMax = TwoPi * automatic::FMax, omegaMin = TwoPi * automatic::FMin;
    const std::string name = "every collapsed arc again, spread over the measured frequencies";
    const std::vector<ContinuationStart> starts = StartsNamed(end, name + ", sharing the real part's span");
    ASSERT_EQ(starts.size(), 1u);
    const ParamArray<double>& s = starts[0].ln;
    auto tauAt = [&](int capacitive) { return std::pow(std::exp(s[capacitive] + s[capacitive + 2]), 1.0 / 0.8); };
    EXPECT_NEAR(std::exp(s[1]), end[0], 1e-12);
    EXPECT_NEAR(std::exp(s[2]), sp.ZReal[top], 1e-9);
    for (const auto& [capacitive, third] : {std::pair(3, 1.0), std::pair(6, 2.0)}) {
        SCOPED_TRACE(capacitive);
        EXPECT_NEAR(std::exp(s[capacitive + 1]), 0.8, 1e-12);
        EXPECT_NEAR(std::exp(s[capacitive + 2]), span / 2.0, 1e-9);
        const double tau = std::pow(omegaMax / omegaMin, third / 3.0) / omegaMax;
        EXPECT_NEAR(tauAt(capacitive), tau, 1e-9 * tau);
    }
    // The start at the data's scale is still given (another end needs it).
    EXPECT_EQ(StartsNamed(end, name).size(), 1u);
    // Where the real part does not fall towards the highest frequency there
    // is no span to share.
    State().Spectrum.ZReal[bottom] = sp.ZReal[top];
    EXPECT_TRUE(StartsNamed(end, name + ", sharing the real part's span").empty());
}

// An arc whose resistor fell to nothing beside its diffusion (the C(RO)
// arc's at 7 mohm: its capacitor and the 41 ohm diffusion behind it hold the
// slow feature, the (RC) arc the fast one) calls for the (RC) arc on that
// feature, an arc of B/Yo with the C(RO) arc's capacitance, and the C(RO)
// arc on the (RC) arc's feature with the diffusion behind it, B kept and
// B/Yo that arc's resistance. None where the resistor's value means
// something.
TEST_F(FitContinuations, AnArcWhoseResistorFellBesideItsDiffusionGivesBothToTheOtherArc) {
    const std::vector<double> end = {0.9968, 6.55, 1.263e-4, 8.544e-3, 6.638e-3, 0.01178, 0.4821};
    LithiumCellAt("", 49310, end);
    ParamSet& par = State().Params;
    ErrorsKnownBut(5, 1e6);
    const std::string name =
        "the arc of parameter 4 with the diffusion of parameter 6 in the place of the arc of parameter 3";
    const std::vector<ContinuationStart> starts = StartsNamed(end, name);
    ASSERT_EQ(starts.size(), 1u);
    const ParamArray<double>& s = starts[0].ln;
    const double diffusion = 0.4821 / 0.01178;
    EXPECT_NEAR(std::exp(s[1]), 0.9968, 1e-12);
    EXPECT_NEAR(std::exp(s[2]), diffusion, 1e-9 * diffusion);
    EXPECT_NEAR(std::exp(s[3]), 8.544e-3, 1e-12);
    EXPECT_NEAR(std::exp(s[4]), 1.263e-4, 1e-15);
    EXPECT_NEAR(std::exp(s[5]), 6.55, 1e-12);
    EXPECT_NEAR(std::exp(s[7]), 0.4821, 1e-12);
    EXPECT_NEAR(std::exp(s[7] - s[6]), 6.55, 1e-12);
    par.Error[5] = 1.0;
    EXPECT_TRUE(StartsNamed(end, name).empty());
}

// An arc that holds a diffusion behind its resistor (the C(RO) arc on
// 55 ohm at 1.6e-5 s, its diffusion slower than the spectrum), where the
// minimum holds that feature with the diffusion alone: the resistor on a
// tenth of the arc's resistance, the diffusion in its own form on the rest
// (B/Yo) at the arc's time constant (B^2/3), the capacitor and every other
// value kept. Another form: it takes no other start's turn.
TEST_F(FitContinuations, AnArcGivesItsFeatureToTheDiffusionBehindItsResistor) {
    const std::vector<double> end = {2.371, 3.875, 7.391e-4, 2.843e-7, 55.33, 16.6, 3.425};
    LithiumCellAt("long diffusion", 57538, end);
    ErrorsKnownBut(1, 1.0);
    const std::vector<ContinuationStart> starts =
        StartsNamed(end, "the arc of parameter 4 giving its feature to the diffusion of parameter 6");
    ASSERT_EQ(starts.size(), 1u);
    const ParamArray<double>& s = starts[0].ln;
    EXPECT_TRUE(starts[0].anotherForm);
    const double tau = 2.843e-7 * 55.33;
    EXPECT_NEAR(std::exp(s[5]), 5.533, 1e-9);
    EXPECT_NEAR(std::exp(2.0 * s[7]) / 3.0, tau, 1e-9 * tau);
    EXPECT_NEAR(std::exp(s[7] - s[6]), 0.9 * 55.33, 1e-9);
    for (int j = 1; j <= 4; ++j)
        EXPECT_NEAR(s[j], std::log(end[static_cast<size_t>(j - 1)]), 1e-12) << "parameter " << j;
}

// An arc above the highest frequency beside its own diffusion, whose time is
// measured (the C(RO) arc at 1e-6 s, the diffusion on 1.2 ohm at 0.3 s):
// the arc in the diffusion's place, an arc of B/Yo at B^2/3, and the
// diffusion's time a decade beyond the lowest frequency's, Yo kept. None
// where the arc lies within the spectrum or the diffusion's time beyond it.
TEST_F(FitContinuations, AnArcAboveTheSpectrumTakesTheFeatureItsDiffusionHeld) {
    const std::vector<double> end = {5.809, 36.15, 1.441e-5, 8.405e-6, 0.1127, 0.4403, 0.5352};
    LithiumCellAt("long diffusion", 50444, end);
    const double omegaMin = TwoPi * automatic::FMin;
    const std::string name = "the arc of parameter 4 in the place of the diffusion of parameter 6, that "
                             "diffusion's time a decade beyond the lowest frequency";
    const std::vector<ContinuationStart> starts = StartsNamed(end, name);
    ASSERT_EQ(starts.size(), 1u);
    const ParamArray<double>& s = starts[0].ln;
    EXPECT_TRUE(starts[0].anotherForm);
    const double resistance = 0.5352 / 0.4403, tau = 0.5352 * 0.5352 / 3.0;
    EXPECT_NEAR(std::exp(s[5]), resistance, 1e-9 * resistance);
    EXPECT_NEAR(std::exp(s[4] + s[5]), tau, 1e-9 * tau);
    EXPECT_NEAR(std::exp(s[6]), 0.4403, 1e-12);
    EXPECT_NEAR(std::exp(2.0 * s[7]), 10.0 / omegaMin, 1e-9 / omegaMin);
    for (int j = 1; j <= 3; ++j)
        EXPECT_DOUBLE_EQ(s[j], std::log(end[static_cast<size_t>(j - 1)])) << "parameter " << j;
    std::vector<double> within = end;
    within[3] = 1e-3 / 0.1127;
    EXPECT_TRUE(StartsNamed(within, name).empty());
    std::vector<double> slow = end;
    slow[6] = 100.0;
    EXPECT_TRUE(StartsNamed(slow, name).empty());
}

// Where the C(RO) arc's resistor fell to nothing (2e-7 ohm), with a feature
// left out (here the fast arc the (RC) arc should hold, while it sits on the
// diffusion's slow feature, 15 ohm at 0.06 s): the C(RO)
// arc's resistor on the feature its capacitor and diffusion held (B/Yo at
// that capacitance), the diffusion in its own form on the (RC) arc's
// feature (B^2/3 its time constant, B/Yo its resistance), and the (RC) arc
// a decade faster than the C(RO) arc's new place, its resistance kept. At
// the minimum, whose C(RO) arc's resistor the data determine, there is
// none.
TEST_F(FitContinuations, AnArcWhoseResistorFellTakesTheFeatureOfItsDiffusion) {
    const std::vector<double> end = {7.311, 15.13, 0.00394, 4.394e-06, 2.001e-07, 0.0009327, 0.04341};
    LithiumCellAt("", 51731, end);
    ErrorsKnownBut(5, 1e6);
    const std::string name = "the arc of parameter 4 on the feature of the diffusion of parameter 6, that diffusion "
                             "in the place of the arc of parameter 3, that arc a decade past the arc of parameter 4";
    const std::vector<ContinuationStart> starts = StartsNamed(end, name);
    ASSERT_EQ(starts.size(), 1u);
    const ParamArray<double>& s = starts[0].ln;
    const double resistance = 0.04341 / 0.0009327, tauArc = 4.394e-6 * resistance;
    EXPECT_NEAR(std::exp(s[5]), resistance, 1e-9 * resistance);
    EXPECT_NEAR(std::exp(s[4] + s[5]), tauArc, 1e-9 * tauArc);
    const double tauRC = 15.13 * 0.00394;
    EXPECT_NEAR(std::exp(2.0 * s[7]) / 3.0, tauRC, 1e-9 * tauRC);
    EXPECT_NEAR(std::exp(s[7] - s[6]), 15.13, 1e-9);
    EXPECT_NEAR(std::exp(s[2]), 15.13, 1e-9);
    EXPECT_NEAR(std::exp(s[2] + s[3]), tauArc / 10.0, 1e-9 * tauArc);
    EXPECT_DOUBLE_EQ(s[1], std::log(7.311));
    const std::vector<double> minimum = {6.561, 4.097, 3.461e-06, 1.962e-05, 41.33, 0.02346, 0.3999};
    ErrorsKnownBut(5, 1.0);
    EXPECT_TRUE(StartsNamed(minimum, name).empty());
}

// Where the C(RO) arc's resistor fell to nothing beside a diffusion whose
// time lies above the highest frequency (B^2 at 3e-8 s: a resistance of
// 7.9 ohm throughout), the start that gives that arc and diffusion to the
// (RC) arc comes in another form as well: the diffusion a slope, its time a
// decade beyond the lowest frequency's and its B/Yo the (RC) arc's
// resistance. None where the diffusion's time is measured.
TEST_F(FitContinuations, ADiffusionAboveTheSpectrumBesideAFallenResistorBecomesASlope) {
    const std::vector<double> end = {0.5081, 1.409, 0.02691, 4.253e-08, 1.013e-05, 2.221e-05, 0.0001751};
    GeometricCapacitanceAt(51378, end);
    ErrorsKnownBut(5, 1e6);
    const double omegaMin = TwoPi * automatic::FMin;
    const std::string name =
        "the arc of parameter 4 with the diffusion of parameter 6 in the place of the arc of parameter 3, that "
        "diffusion a slope, its time a decade beyond the lowest frequency";
    const std::vector<ContinuationStart> starts = StartsNamed(end, name);
    ASSERT_EQ(starts.size(), 1u);
    const ParamArray<double>& s = starts[0].ln;
    EXPECT_TRUE(starts[0].anotherForm);
    const double diffusion = 0.0001751 / 2.221e-05;
    EXPECT_NEAR(std::exp(s[2]), diffusion, 1e-9 * diffusion);
    EXPECT_NEAR(std::exp(s[3]), 4.253e-08, 1e-18);
    EXPECT_NEAR(std::exp(s[4]), 0.02691, 1e-12);
    EXPECT_NEAR(std::exp(s[5]), 1.409, 1e-12);
    EXPECT_NEAR(std::exp(2.0 * s[7]), 10.0 / omegaMin, 1e-9 / omegaMin);
    EXPECT_NEAR(std::exp(s[7] - s[6]), 1.409, 1e-9);
    std::vector<double> measured = end;
    measured[6] = 0.1;
    EXPECT_TRUE(StartsNamed(measured, name).empty());
}

// The ring in the diffusion's own form where the data hardly determine the
// resistance of the arc whose place the other takes (the C(RO) arc's
// resistor on 0.17 ohm, 150 % off, the (RC) arc on 79 ohm at 0.07 s, the
// diffusion on 17 ohm at B^2 = 0.02 s): again with the (RC) arc on a tenth
// of the two arcs' resistance at the C(RO) arc's time constant, the C(RO)
// arc on B/Yo at B^2/3 and the diffusion on the (RC) arc's 79 ohm at its
// time constant. None where that resistance is known to 30 %.
TEST_F(FitContinuations, TheRingGivesAnArcOnTheNoiseATenthOfTheResistance) {
    const std::vector<double> end = {0.1595, 79.09, 0.000827, 4.063e-05, 0.1736, 0.008208, 0.1414};
    LithiumCellAt("", 47682, end);
    ParamSet& par = State().Params;
    ErrorsKnownBut(5, 150.0);
    const std::string name = "the arcs of parameters 3 and 4 and the diffusion of parameter 6 each in the next "
                             "one's place, the diffusion as an arc of B/Yo, the arc of parameter 3 on a tenth of "
                             "the two arcs' resistance";
    const std::vector<ContinuationStart> starts = StartsNamed(end, name);
    ASSERT_EQ(starts.size(), 1u);
    const ParamArray<double>& s = starts[0].ln;
    EXPECT_TRUE(starts[0].anotherForm);
    const double tenth = 0.1 * (79.09 + 0.1736), tauCRO = 0.1736 * 4.063e-05;
    EXPECT_NEAR(std::exp(s[2]), tenth, 1e-9 * tenth);
    EXPECT_NEAR(std::exp(s[2] + s[3]), tauCRO, 1e-9 * tauCRO);
    const double diffusion = 0.1414 / 0.008208, tauDiffusion = 0.1414 * 0.1414 / 3.0;
    EXPECT_NEAR(std::exp(s[5]), diffusion, 1e-9 * diffusion);
    EXPECT_NEAR(std::exp(s[4] + s[5]), tauDiffusion, 1e-9 * tauDiffusion);
    const double tauRC = 79.09 * 0.000827;
    EXPECT_NEAR(std::exp(2.0 * s[7]) / 3.0, tauRC, 1e-9 * tauRC);
    EXPECT_NEAR(std::exp(s[7] - s[6]), 79.09, 1e-9 * 79.09);
    EXPECT_DOUBLE_EQ(s[1], std::log(0.1595));
    par.Error[5] = 30.0;
    EXPECT_TRUE(StartsNamed(end, name).empty());
}

// The ring the other way round (the C(RO) arc on the (RC) arc's feature,
// the (RC) arc on the diffusion's, the diffusion on the C(RO) arc's) is
// another form of the ring. Where the diffusion holds less than a tenth of
// its arc's resistance (here 0.36 ohm beside 119) it comes in the ring's own
// turn, right after it; where it holds more, among the last starts.
TEST_F(FitContinuations, TheRingTheOtherWayRoundComesInItsTurnWhereTheDiffusionAllButLeft) {
    std::vector<double> end = {1.249, 38.08, 6.63e-05, 0.0004044, 119.2, 15.41, 5.538};
    LithiumCellAt("", 65772, end);
    const std::string ring = "the arcs of parameters 3 and 4 and the diffusion of parameter 6 each in the next one's place";
    const std::string otherWay =
        "the arcs of parameters 4 and 3 and the diffusion of parameter 6 each in the next one's place";
    auto positions = [&](const std::vector<double>& v) {
        ParamSet& par = State().Params;
        for (int j = 1; j <= static_cast<int>(v.size()); ++j)
            par.LnValue[j] = std::log(v[static_cast<size_t>(j - 1)]);
        EvaluateChiSquare(par.LnValue, 0);
        const std::vector<ContinuationStart> all = ContinuationStarts(par.Value, FitOptionsOf(State().Options));
        size_t atRing = all.size(), atOtherWay = all.size(), atStartValues = all.size();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].what == ring && atRing == all.size()) atRing = i;
            if (all[i].what == otherWay) {
                EXPECT_TRUE(all[i].anotherForm);
                atOtherWay = i;
            }
            if (all[i].what == "the start values") atStartValues = i;
        }
        EXPECT_LT(atRing, all.size());
        EXPECT_LT(atOtherWay, all.size());
        EXPECT_LT(atStartValues, all.size());
        return std::tuple(atRing, atOtherWay, atStartValues);
    };
    {
        const auto [atRing, atOtherWay, atStartValues] = positions(end);
        EXPECT_EQ(atOtherWay, atRing + 1);
        EXPECT_LT(atOtherWay, atStartValues);
    }
    // B/Yo a fifth of the arc's resistance: the diffusion shapes the
    // spectrum, and the ring the other way round waits its turn.
    end[5] = end[6] / (0.2 * end[4]);
    {
        const auto [atRing, atOtherWay, atStartValues] = positions(end);
        EXPECT_GT(atOtherWay, atStartValues);
        EXPECT_GT(atOtherWay, atRing + 1);
    }
}

// Where the arc that gives the diffusion its place lies beyond the lowest
// frequency (the (RC) arc on 5.1 ohm at 108 s), the ring comes again with
// the diffusion a Warburg slope there, its modulus at the lowest frequency
// the capacitance's, Yo = C sqrt(omega), and its time B^2 two decades beyond
// that frequency's, in the ring's own turn. None where that arc lies within
// the spectrum.
TEST_F(FitContinuations, TheRingWithTheDiffusionASlopeTwoDecadesBeyondTheSpectrum) {
    std::vector<double> end = {3.682, 5.084, 21.28, 7.783e-06, 51.2, 0.07726, 0.3515};
    LithiumCellAt("long diffusion", 67219, end);
    State().Options.Weighting = 1;
    const std::string ring = "the arcs of parameters 3 and 4 and the diffusion of parameter 6 each in the next one's place";
    const std::string name =
        ring + ", the diffusion a slope in the place of the capacitance, its time 2 decades beyond the lowest frequency's";
    const double omegaMin = TwoPi * automatic::FMin;
    ASSERT_GT(5.084 * 21.28, 1.0 / omegaMin);
    const std::vector<ContinuationStart> starts = StartsNamed(end, name);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].anotherForm);
    const ParamArray<double>& s = starts[0].ln;
    // The (RC) arc in the C(RO) arc's place.
    EXPECT_NEAR(std::exp(s[2]), 51.2, 1e-9 * 51.2);
    EXPECT_NEAR(std::exp(s[3]), 7.783e-06, 1e-9 * 7.783e-06);
    // The C(RO) arc in the diffusion's, taken as B/(3 Yo) beside Yo B.
    const double r = 0.3515 / (3.0 * 0.07726), tau = 0.3515 * 0.3515 / 3.0;
    EXPECT_NEAR(std::exp(s[5]), r, 1e-9 * r);
    EXPECT_NEAR(std::exp(s[4] + s[5]), tau, 1e-9 * tau);
    // The diffusion a slope with the capacitance's modulus at the lowest
    // frequency: 1/(Yo sqrt(omega)) = 1/(omega C).
    EXPECT_NEAR(1.0 / (std::exp(s[6]) * std::sqrt(omegaMin)), 1.0 / (omegaMin * 21.28), 1e-9 / (omegaMin * 21.28));
    EXPECT_NEAR(std::exp(2.0 * s[7]), 100.0 / omegaMin, 1e-9 * 100.0 / omegaMin);
    EXPECT_DOUBLE_EQ(s[1], std::log(3.682));
    // In the ring's turn: only other forms between them.
    {
        ParamSet& par = State().Params;
        const std::vector<ContinuationStart> all = ContinuationStarts(par.Value, FitOptionsOf(State().Options));
        size_t atRing = all.size(), atSlope = all.size();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].what == ring && atRing == all.size()) atRing = i;
            if (all[i].what == name) atSlope = i;
        }
        ASSERT_LT(atRing, all.size());
        ASSERT_LT(atSlope, all.size());
        EXPECT_GT(atSlope, atRing);
        for (size_t i = atRing + 1; i < atSlope; ++i) EXPECT_TRUE(all[i].anotherForm) << all[i].what;
    }
    // The (RC) arc at 0.5 s, within the spectrum: no such start.
    end[2] = 0.5 / 5.084;
    EXPECT_TRUE(StartsNamed(end, name).empty());
}

// An arc that holds less than the other, away from it, whose resistance the
// data hardly determine (the (CR) arc on 1.2 ohm at 0.6 s, its resistance
// 200 % off, beside the (QR) arc on 694 ohm at 2e-5 s): that arc a decade
// either side of the other, with a tenth of the two arcs' resistance, both
// at the plain exponent, after every other start; then that arc at the
// other's place, the other keeping its exponent; then the two exchanged,
// the small resistance two decades slower. Given where it is 45 % off, the
// last two alone where it is 35 % off; none where it is known to 30 %, nor
// where an element left the spectrum.
TEST_F(FitContinuations, AnArcTheDataHardlyDetermineIsPlacedBesideTheOther) {
    const std::vector<double> end = {61.54, 0.4976, 1.177, 4.166e-07, 0.7603, 694.0};
    CellAt("R(CR)(QR)", "", 50737, end);
    ParamSet& par = State().Params;
    ErrorsKnownBut(3, 212.0);
    const double tauQ = std::pow(4.166e-07 * 694.0, 1.0 / 0.7603), total = 1.177 + 694.0;
    const std::string exchanged = "the arcs of parameters 2 and 4 exchanged, the arc of parameter 4 2 decades slower";
    for (const auto& [side, factor] : {std::pair("slower", 10.0), std::pair("faster", 0.1)}) {
        SCOPED_TRACE(side);
        const std::string name = std::string("the arc of parameter 2 a decade ") + side + " than the arc of parameter 4";
        const std::vector<ContinuationStart> starts = StartsNamed(end, name);
        ASSERT_EQ(starts.size(), 1u);
        const ParamArray<double>& s = starts[0].ln;
        EXPECT_TRUE(starts[0].anotherForm);
        EXPECT_NEAR(std::exp(s[3]), 0.1 * total, 1e-9);
        EXPECT_NEAR(std::exp(s[2] + s[3]), factor * tauQ, 1e-9 * factor * tauQ);
        EXPECT_NEAR(std::exp(s[6]), 0.9 * total, 1e-9);
        EXPECT_NEAR(std::exp(s[5]), 0.8, 1e-12);
        EXPECT_NEAR(std::pow(std::exp(s[4] + s[6]), 1.0 / 0.8), tauQ, 1e-9 * tauQ);
        EXPECT_DOUBLE_EQ(s[1], std::log(61.54));
        // Behind every start of the end's own: the arc at the other's place,
        // then the two exchanged with the small resistance far slower.
        const std::vector<ContinuationStart> all = ContinuationStarts(par.Value, FitOptionsOf(State().Options));
        ASSERT_GE(all.size(), 4u);
        EXPECT_FALSE(all[all.size() - 3].what.find("a decade") == std::string::npos);
        EXPECT_EQ(all[all.size() - 2].what,
                  "the arc of parameter 2 at the place of the arc of parameter 4, which keeps its exponent");
        EXPECT_EQ(all.back().what, exchanged);
        par.Error[3] = 30.0;
        EXPECT_TRUE(StartsNamed(end, name).empty());
        par.Error[3] = 45.0;
        EXPECT_EQ(StartsNamed(end, name).size(), 1u);
        par.Error[3] = 212.0;
        par.Error[1] = 1e6;
        EXPECT_TRUE(StartsNamed(end, name).empty());
        par.Error[1] = 1.0;
    }
    // The two exchanged, the (QR) arc with the small resistance two decades
    // slower than the (CR) arc's place (0.59 s), at the plain exponent:
    // where that resistance is over 30 % off.
    {
        const std::vector<ContinuationStart> ex = StartsNamed(end, exchanged);
        ASSERT_EQ(ex.size(), 1u);
        const ParamArray<double>& s = ex[0].ln;
        EXPECT_TRUE(ex[0].anotherForm);
        EXPECT_NEAR(std::exp(s[3]), 694.0, 1e-9 * 694.0);
        EXPECT_NEAR(std::exp(s[2] + s[3]), tauQ, 1e-9 * tauQ);
        EXPECT_NEAR(std::exp(s[6]), 1.177, 1e-12);
        EXPECT_NEAR(std::exp(s[5]), 0.8, 1e-12);
        EXPECT_NEAR(std::pow(std::exp(s[4] + s[6]), 1.0 / 0.8), 100.0 * 1.177 * 0.4976, 1e-9 * 58.57);
        par.Error[3] = 35.0;
        EXPECT_EQ(StartsNamed(end, exchanged).size(), 1u);
        par.Error[3] = 30.0;
        EXPECT_TRUE(StartsNamed(end, exchanged).empty());
        par.Error[3] = 212.0;
    }
    // Inside the other arc, at its place, where that arc keeps its spread.
    const std::vector<ContinuationStart> inside =
        StartsNamed(end, "the arc of parameter 2 at the place of the arc of parameter 4, which keeps its exponent");
    ASSERT_EQ(inside.size(), 1u);
    const ParamArray<double>& s = inside[0].ln;
    EXPECT_TRUE(inside[0].anotherForm);
    EXPECT_NEAR(std::exp(s[3]), 0.1 * total, 1e-9);
    EXPECT_NEAR(std::exp(s[2] + s[3]), tauQ, 1e-9 * tauQ);
    EXPECT_NEAR(std::exp(s[6]), 0.9 * total, 1e-9);
    EXPECT_NEAR(std::exp(s[5]), 0.7603, 1e-12);
    EXPECT_NEAR(std::pow(std::exp(s[4] + s[6]), 1.0 / 0.7603), tauQ, 1e-9 * tauQ);
    // Off by 35 %, it is given alone; known to 30 %, not at all.
    par.Error[3] = 35.0;
    EXPECT_EQ(StartsNamed(end, inside[0].what).size(), 1u);
    EXPECT_TRUE(StartsNamed(end, "the arc of parameter 2 a decade faster than the arc of parameter 4").empty());
    par.Error[3] = 30.0;
    EXPECT_TRUE(StartsNamed(end, inside[0].what).empty());
    par.Error[3] = 212.0;
}

// Two constant-phase arcs of one kind one to three decades apart (an
// LR(QR)(QR) end with 1.5 ohm at 6e-4 s, spread to 0.86, and 0.43 ohm at
// 0.017 s, spread to 0.74): their resistance shared anew, two thirds to the
// slower arc halfway (in ln) to the faster one's time constant and a third
// to the faster arc at its own, the exponents and the rest kept. At that end
// it is the only start. Where the faster arc is the more spread, the same
// the other way round as well. None where the arcs lie three and a half
// decades apart, or within a decade (the moves of arcs at one place are
// given there), nor between two capacitors' arcs.
TEST_F(FitContinuations, TwoSpreadArcsShareTheirResistanceAnew) {
    const std::vector<double> end = {6.509e-05, 1.005, 0.001144, 0.859, 1.513, 0.1138, 0.7395, 0.428};
    CellAt("LR(QR)(QR)", "", 47271, end);
    ErrorsKnownBut(1, 1.0);
    const double total = 1.513 + 0.428;
    auto tau = [](double yo, double n, double r) { return std::pow(yo * r, 1.0 / n); };
    const double tau6 = tau(0.1138, 0.7395, 0.428);
    struct Case {
        double tau3;  // the time constant of the arc of parameter 3
        int slower, faster;
    };
    // As the end has them, and with the arc of parameter 3 the slower one.
    for (const Case& k : {Case{tau(0.001144, 0.859, 1.513), 6, 3}, Case{1.0, 3, 6}}) {
        SCOPED_TRACE(k.slower);
        std::vector<double> v = end;
        v[2] = std::pow(k.tau3, 0.859) / 1.513;
        const std::string name = "the arcs of parameters 3 and 6, two thirds of their resistance to the arc of parameter " +
                                 std::to_string(k.slower) + " halfway to the other's time constant";
        const std::vector<ContinuationStart> starts = StartsNamed(v, name);
        ASSERT_EQ(starts.size(), 1u);
        const ParamArray<double>& s = starts[0].ln;
        auto tauAt = [&](int capacitive) {
            return tau(std::exp(s[capacitive]), std::exp(s[capacitive + 1]), std::exp(s[capacitive + 2]));
        };
        const double middle = std::sqrt(k.tau3 * tau6), tauFaster = std::min(k.tau3, tau6);
        EXPECT_NEAR(std::exp(s[k.slower + 2]), 2.0 * total / 3.0, 1e-9);
        EXPECT_NEAR(std::exp(s[k.faster + 2]), total / 3.0, 1e-9);
        EXPECT_NEAR(tauAt(k.slower), middle, 1e-9 * middle);
        EXPECT_NEAR(tauAt(k.faster), tauFaster, 1e-9 * tauFaster);
        for (int j : {1, 2, 4, 7}) EXPECT_DOUBLE_EQ(s[j], std::log(v[static_cast<size_t>(j - 1)])) << j;
        // At the end itself, the only start.
        if (v == end) {
            EXPECT_EQ(ContinuationStarts(State().Params.Value, FitOptionsOf(State().Options)).size(), 1u);
        }
    }
    // The faster arc the more spread, the time constants kept: two thirds to
    // each arc in turn, to the faster one halfway to the slower one.
    const double tau3 = tau(0.001144, 0.859, 1.513);
    {
        std::vector<double> v = end;
        v[3] = 0.7395;
        v[2] = std::pow(tau3, 0.7395) / 1.513;
        v[6] = 0.859;
        v[5] = std::pow(tau6, 0.859) / 0.428;
        const std::string toFaster =
            "the arcs of parameters 3 and 6, two thirds of their resistance to the arc of parameter 3 halfway to the "
            "other's time constant";
        const std::vector<ContinuationStart> starts = StartsNamed(v, toFaster);
        ASSERT_EQ(starts.size(), 1u);
        const ParamArray<double>& s = starts[0].ln;
        const double middle = std::sqrt(tau3 * tau6);
        EXPECT_NEAR(std::exp(s[5]), 2.0 * total / 3.0, 1e-9);
        EXPECT_NEAR(std::exp(s[8]), total / 3.0, 1e-9);
        EXPECT_NEAR(tau(std::exp(s[3]), 0.7395, std::exp(s[5])), middle, 1e-9 * middle);
        EXPECT_NEAR(tau(std::exp(s[6]), 0.859, std::exp(s[8])), tau6, 1e-9 * tau6);
        EXPECT_DOUBLE_EQ(s[4], std::log(0.7395));
        EXPECT_DOUBLE_EQ(s[7], std::log(0.859));
        EXPECT_EQ(StartsNamed(v,
                              "the arcs of parameters 3 and 6, two thirds of their resistance to the arc of "
                              "parameter 6 halfway to the other's time constant")
                      .size(),
                  1u);
    }
    const std::string name =
        "the arcs of parameters 3 and 6, two thirds of their resistance to the arc of parameter 6 halfway to the "
        "other's time constant";
    for (double decades : {3.5, 0.8}) {
        SCOPED_TRACE(decades);
        std::vector<double> v = end;
        v[5] = std::pow(tau3 * std::pow(10.0, decades), 0.7395) / 0.428;
        EXPECT_TRUE(StartsNamed(v, name).empty());
    }
    // Two capacitors' arcs 1.5 decades apart.
    const std::vector<double> capacitors = {1.0, 1e-4, 1.5, 1.5e-4 * std::pow(10.0, 1.5) / 0.43, 0.43};
    CellAt("R(CR)(CR)", "", 1, capacitors);
    ErrorsKnownBut(1, 1.0);
    for (const ContinuationStart& c : ContinuationStarts(State().Params.Value, FitOptionsOf(State().Options)))
        EXPECT_EQ(c.what.find("two thirds"), std::string::npos) << c.what;
}

// A diffusion whose B ran beyond any cell's (6e17) while its Yo stayed is a
// Warburg slope over the whole spectrum, and the descent has no slope back:
// B starts again with its time a decade beyond the lowest frequency's,
// everything else as the end left it. Not where Yo ran away as well.
TEST_F(FitContinuations, ADiffusionRunToAWarburgSlopeGetsItsTimeBack) {
    const std::vector<double> end = {1.557, 1e30, 9.709, 1.223e-4, 43.37, 0.06092, 5.814e17};
    GeometricCapacitanceAt(47743, end);
    const double omegaMin = TwoPi * automatic::FMin;
    const std::string name = "the time of parameter 7 a decade beyond the lowest frequency";
    auto startsAt = [&](const std::vector<double>& v) { return StartsNamed(v, name); };
    const std::vector<ContinuationStart> starts = startsAt(end);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(std::exp(2.0 * starts[0].ln[7]), 10.0 / omegaMin, 1e-9 / omegaMin);
    for (int j = 1; j <= 6; ++j)
        EXPECT_DOUBLE_EQ(starts[0].ln[j], std::log(end[static_cast<size_t>(j - 1)])) << "parameter " << j;
    std::vector<double> yoGone = end;
    yoGone[5] = 1e20;
    EXPECT_TRUE(startsAt(yoGone).empty());
}

// A run that went on from a better start says so in its history file, below
// the table: which continuation, and where the iterations had ended. Here an
// R(Q(RW)) whose Warburg element had run away to 1e20 (no impedance at all)
// under unity weighting, 267 times above the minimum.
TEST_F(FitContinuations, TheHistoryFileNamesTheContinuationTheEndCameFrom) {
    const Outcome o = FitFromAutomaticStarts(1, 3, 0);
    ASSERT_LE(o.engine, (1.0 + kWithin) * o.minimum);
    const IterationHistory& h = State().History;
    ASSERT_FALSE(h.Continuation.empty());
    EXPECT_GT(h.ContinuedFrom, 100.0 * h.ChiSqPerDof[h.IterationCount]);
    const std::string par = State().Folders.ParFolder + "continued.par";
    ASSERT_TRUE(WriteHistoryFile(par));
    std::ifstream in(HistoryFilePath(par));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The line after the execution time (the frequencies fitted follow it).
    const auto time = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("Execution time") != std::string::npos; });
    ASSERT_LT(time + 1, lines.end());
    const std::string& continued = *(time + 1);
    const std::string said = " Continued from " + h.Continuation + "; the iterations had ended at chi_squared ";
    ASSERT_EQ(continued.substr(0, said.size()), said);
    EXPECT_NEAR(std::stod(continued.substr(said.size())), h.ContinuedFrom, 1e-6 * h.ContinuedFrom);

    // A run that needed no continuation names none.
    FitFromAutomaticStarts(4, 1, 0);
    ASSERT_TRUE(WriteHistoryFile(par));
    std::ifstream plain(HistoryFilePath(par));
    for (std::string line; std::getline(plain, line);) EXPECT_EQ(line.find("Continued from"), std::string::npos) << line;
}

// A lithium-ion cell whose diffusion time lies far below the lowest
// frequency, where B is nearly free: before, these four ended 10 % to 15
// times above the minimum under modulus weighting (an arc standing in for
// the diffusion, the diffusion for a resistance).
TEST_F(FitContinuations, ALongDiffusionEndsAtTheMinimum) {
    size_t c = 0;
    while (std::string(Circuits()[c].kind) != "long diffusion") ++c;
    for (int seed : {15, 33, 37, 39}) ExpectFitAtTheMinimum(c, seed, 1);
}

// The same cell whose first arc lies above the highest frequency, where
// only its onset shows (a geometric capacitance): before, seed 89 under
// unity weighting ended 53 % above the minimum with that arc left
// mid-spectrum, seed 64 under modulus weighting 4 % above.
TEST_F(FitContinuations, AGeometricCapacitanceEndsAtTheMinimum) {
    size_t c = 0;
    while (std::string(Circuits()[c].kind) != "geometric capacitance") ++c;
    ExpectFitAtTheMinimum(c, 89, 0);
    ExpectFitAtTheMinimum(c, 64, 1);
}

// Seeded spectra that once ended above the minimum:
//  - R(CR)(QR) seed 17 under modulus weighting, 84 times above with its two
//    arcs at one time constant: the start that leads out came after the share
//    of the run a small fit allows for starts (their exchange and their first
//    move apart took it before the other Auto Setup method's start values,
//    which reach the minimum in under a hundred evaluations);
//  - R(C(R(QR))) seed 377 under modulus weighting, 865 times above with the
//    outer resistor, the capacitor and the pore resistance at 1e-32: the
//    other method's start leads to the minimum, but only after more than the
//    short first descent every start gets;
//  - R(Q(RW)) seed 472 under modulus weighting, 296 times above with the
//    constant-phase exponent at 1e-32: the Warburg element's default start
//    value, 1e-5, makes its branch an open circuit at this spectrum's scale;
//    the start values with it at a value that shapes the spectrum lead to
//    the minimum;
//  - R(C(R(QR))) seed 440 under modulus weighting, 16 times above with the
//    inner arc collapsed (C at 1.6e-15 F beside 0.09 ohm): no start that
//    keeps the arc's end values leads out, the arc again at the spectrum's
//    scale in the upper half of the frequencies does;
//  - R(Q(RW)) seeds 598 and 567 (the second drawn in two basins) under
//    modulus weighting, over 300 times above with the constant-phase
//    exponent at a quarter: every element at values that shape the
//    spectrum leads to the minimum, but it came after what a fit of five
//    thousand evaluations allows for starts;
//  - LR(QR)(QR) seeds 226 and 348 under unity weighting, 46 % and 3 %
//    above with one constant-phase exponent at 0.42 and 0.15, its arc
//    spread over the other's feature too: alike arcs have no exchange to
//    try, the spread arc with the plain exponent a decade faster or slower
//    leads to the minimum;
//  - R(RC)(C(RO)) seeds 326 (unity weighting) and 623 (modulus), and the
//    long diffusion seed 384 (unity), 3.9, 1.6 and 1.2 times above: the
//    (RC) arc's capacitor at farads stood in for the diffusion, the
//    diffusion for the second arc, and the second arc for the first; the
//    three each in the next one's place lead to the minimum;
//  - a diffusion slower than the lowest frequency whose time B stayed at a
//    quarter to a half of the minimum's (geometric capacitance seed 240, 10 %
//    and 4 % above; long diffusion seed 290 under unity weighting, 2.5 %
//    above);
//  - small fits whose start came third to fifth, after what a share of a few
//    thousand evaluations allowed: R(CR)(QR) seeds 687 and 1362 under modulus
//    weighting, 4.1 and 20 times above with the small fast arc taken into the
//    large slow one (their moves apart lead out); long diffusion seeds 934
//    and 1315 under modulus weighting and 1479 under unity weighting, 13, 1.6
//    and 5.1 times above;
//  - R(CR)(QR) seeds 1206 and 1561 under modulus weighting, 14 and 61 times
//    above: the two arcs at one time constant, the constant-phase exponent
//    fallen to a half to spread over the small fast arc's feature too; the
//    arcs moved apart with that exponent kept went back, with the plain
//    exponent they lead to the minimum;
//  - R(CR)(QR) seeds 1664 and 2408 under modulus weighting, 3.9 and 8.4
//    times above: the exchanged arcs a decade or two off lead to the
//    minimum, but came last, after the starts from the run's start values;
//  - R(CR)(QR) seeds 2114 and 1752 under modulus weighting and 2361 under
//    unity weighting, 23, 6.0 and 3.5 times above: the capacitor's arc took
//    the large feature and the constant-phase exponent fell to a half to
//    spread over the small one. The starts that led out (the exchanged arcs
//    moved a fixed number of decades) lay beyond what these small fits allow
//    for starts; an arc put at the feature the end misses most leads to the
//    minimum;
//  - R(CR)(QR) seed 3824 under modulus weighting, 23 times above with the
//    series resistor at 0.01 ohm and the capacitor's arc collapsed above the
//    highest frequency (2e-16 F beside 71 ohm), a resistance in series that
//    stood in for it: the arc again in the spectrum leads to the minimum
//    only with its resistance given to the series resistor;
//  - geometric capacitance seed 2911 under unity weighting, 13 % above: the
//    other Auto Setup method's start values lead below the end, but only
//    after more than one descent's evaluations down a long valley;
//  - R(RC)(C(RO)) seeds 3048 and 714 and long diffusion seed 381, all under
//    unity weighting, 14 %, 8 % and 4 % above: a start stood above the end
//    after its descent, still going down, and reached the minimum after
//    more descents;
//  - R(RC)(C(RO)) seed 4144 under modulus weighting, 30 times above, and
//    R(CR)(QR) seed 662 under unity weighting, 84 % above: the start that
//    leads out came sixth, after what these small fits allowed for starts;
//  - geometric capacitance seed 3448 under modulus weighting, 57 % above
//    with the first arc a short circuit (1e32 F beside 2e16 ohm): that arc
//    above the highest frequency leads to the minimum with a resistance of
//    the data's scale, not with the one it collapsed to;
//  - R(C(R(QR))) seed 5167 under modulus weighting, 17 times above with the
//    small fast arc collapsed (1e-21 F beside 0.035 ohm): placed again in
//    the upper half of the frequencies with the resistance of the middle of
//    the spectrum, which holds the slow arc's 11 kohm too, it collapsed
//    again; it leads to the minimum from a tenth of that resistance;
//  - LR(QR)(QR) seed 6169 under modulus weighting and R(QR)(QR) seed 4794
//    under unity weighting, 4.5 times and 9 % above with the series resistor
//    at 1e-32 ohm and one constant-phase exponent at 0.12 and 0.38: that arc,
//    nearly a resistance, had taken the series resistor's place. Neither the
//    resistor back alone nor the exponent back alone leads out; both
//    together lead to the minimum;
//  - R(CR)(QR) seeds 6461, 9021, 1170 and 11003 under modulus weighting, 84,
//    49, 31 and 23 times above: the capacitor's arc took the large slow
//    feature, the constant-phase exponent spread to 0.3-0.56, and the small
//    fast arc (13-33 ohm at 1e-5 s) was left out. The misfit sums highest at
//    the highest frequencies, whose resistance the missing arc shifted; an
//    arc placed there, or half a decade slower, leads elsewhere, and the
//    capacitor's arc a decade slower than that, with a tenth of the
//    resistance, leads to the minimum.
//    Seed 10826 (modulus) is the guard: there the constant-phase arc holds
//    more, moving it leads nowhere, and a start that moved it anyway took
//    the place of the one that leads out (13 times above);
//  - R(CR)(QR) seeds 9000, 9958, 7011 and 9618 under modulus weighting, 12,
//    4.1, 2.1 and 2.5 times above: both arcs settled on the large slow
//    feature within a decade of each other (the capacitor's holding more, at
//    9618 1 % less), and the small fast arc was left out with the misfit not
//    at the top of the spectrum.
//    The exchanged arcs with the capacitor's arc a decade faster lead to the
//    minimum; among the exchanged arcs moved off they came seventh, beyond
//    what these small fits allow for starts;
//  - R(CR)(QR) seeds 11605 and 11074 under unity weighting, 5.1 and 3.6
//    times above with the series resistor at 1e-7 ohm, the capacitor's arc
//    at the slow feature and the constant-phase arc, its exponent at 0.6,
//    at the fast one: the resistor back alone and the exchange alone lead
//    back, both together to the minimum;
//  - R(CR)(QR) seeds 14621 and 14784 under modulus weighting, 8.6 and 1.7
//    times above: the capacitor's arc sat on the fast feature and the
//    constant-phase arc, spread, on the slow one, and the exchanged arcs
//    with the capacitor's arc a decade faster led back; a decade slower,
//    on beyond the place the exchange gave it, it leads to the minimum;
//  - R(CR)(QR) seeds 12517 (modulus) and 10468 (unity), 23 % and 31 %
//    above: the two arcs at one time constant, the small slow arc left
//    out; the capacitor's arc two decades slower leads to the minimum but
//    came seventh among the moves apart, after the spread arc's;
//  - R(CR)(QR) seeds 15319, 5423 and 14498 under modulus weighting and 9489
//    under unity weighting, 4.3, 3.3, 2.1 and 2.4 times above, and
//    LR(QR)(QR) seed 1491 under modulus weighting, 28 % above: the two arcs
//    half a decade to a decade apart, the spread one standing in for the
//    feature of the arc left out, with residuals that did not miss a
//    feature by the runs test; moved apart they lead to the minimum;
//  - R(RC)(C(RO)) seeds 18947 and 18017 under unity weighting, 2.1 and 1.15
//    times above: the (RC) arc had taken the large feature of the C(RO)
//    arc, whose resistor collapsed (1e-3 and 1e-4 ohm), and the small fast
//    arc was left out. From that arc again alone, the two exchanged, or
//    either at the feature the end misses most, the descent gets no lower
//    than the end; exchanged with the (RC) arc again in the upper half of
//    the frequencies, they lead to the minimum;
//  - R(RC)(C(RO)) seeds 12228, 10867 and 13570 under unity weighting, 3.7,
//    1.7 and 1.6 times above (at 13570 with residuals of random signs): the
//    two arcs had taken each other's places. The exchange leads to the
//    minimum, but the diffusion beside the resistor takes its shape at the
//    new place first, and after its first evaluations the descent stood at
//    2.4 to 4 times the end, where a start goes on from within twice it;
//  - LR(QR)(QR) seed 22299 under modulus weighting, 15 times above: both
//    arcs collapsed, the series resistor at 6e-3 ohm, the second arc a
//    resistance in its place (6e-16 beside 15 ohm) and the first a
//    constant-phase exponent of 0.21 beside 5e10 ohm, spread over both
//    features. Each arc placed again alone, or every element at one value
//    that shapes the spectrum (both arcs alike, so the descent keeps them
//    alike), collapsed again; both arcs again, one in the upper and one in
//    the lower half of the frequencies, lead to the minimum;
//  - R(CR)(QR) seed 21282 under modulus weighting and geometric capacitance
//    seed 21761 under unity weighting, 13 % and 12 % above with residuals of
//    random signs: the capacitor's arc ran to farads (1.6 F beside 3.8 ohm,
//    26 F beside 0.56 ohm), its time constant within half a decade of the
//    lowest frequency's, and its own feature was left out (a small arc at
//    the noise level, the geometric capacitance at the spectrum's edge). That
//    arc at the feature the end misses most, or above the highest frequency,
//    leads to the minimum;
//  - geometric capacitance seed 22953 under unity weighting, 6.9 times
//    above: the geometric capacitance's resistance taken into the series
//    resistor and its arc at 1.9 s (3.7 F beside 0.52 ohm), a decade inside
//    the lowest frequency's time constant, with residuals of random signs
//    after two rounds of starts. That arc at the feature the end misses most
//    leads to the minimum;
//  - R(CR)(QR) seeds 22919, 23060 and 24219 under modulus weighting, 4.5,
//    2.8 and 1.3 times above: the series resistor near nothing (0.13 ohm
//    where the minimum has 2, 1e-32 where it has 41, 1.1 where it has 55)
//    and the constant-phase arc spread (exponent 0.75, 0.50, 0.67) in its
//    place, both arcs on one feature and the small one left out. The
//    capacitor's arc at the feature
//    the end misses most, or moved apart, with the resistor left near
//    nothing, led back; with the resistor back at the real part of the
//    highest frequency too, they lead to the minimum. So at R(CR)(QR) seed
//    27101 under modulus weighting, 52 % above with the resistor at 1.0 ohm,
//    a sixth of that real part of 6.2 ohm (the minimum's 1.7): the
//    capacitor's arc moved a decade slower leads to the minimum only with
//    the resistor back as well;
//  - geometric capacitance seed 25361 under unity weighting, 5.2 times
//    above with residuals of random signs and nothing degenerate: the
//    geometric capacitance's resistance taken into the series resistor
//    (42 ohm, 2 ohm above the real part at the highest frequency, which no
//    circuit of a resistor in series can give) and its arc in the place of
//    the C(RO) arc, that arc small beside it. The C(RO) arc in the (RC)
//    arc's place and the (RC) arc above the highest frequency with half the
//    series resistance lead to the minimum;
//  - LR(QR)(QR) seed 25075 under unity weighting, 2.5 times above: one arc
//    spread to an exponent of 0.24 over the small fast feature, its time
//    constant at 230 s, four decades from that feature, so the arc with the
//    plain exponent a decade either way led back or elsewhere; with the plain
//    exponent in the upper half of the frequencies it leads to the minimum;
//  - R(CR)(QR) seed 27820 under modulus weighting, 37 times above: the
//    capacitor's arc on the large feature (1153 ohm at 0.014 s), the
//    constant-phase arc spread to 0.42 half a decade beside it and the
//    small fast arc (18 ohm at 2e-5 s) left out, with residuals that ring
//    over the whole spectrum. The capacitor's arc moved two decades faster
//    with the constant-phase arc left at its own place led to another basin
//    three times above the end; with the constant-phase arc at the place of
//    the capacitor's, which held the large feature, to the minimum;
//  - geometric capacitance seed 28772 under unity weighting, 2.2 % above:
//    the geometric capacitance's resistance taken into the series resistor
//    and its arc in the place of the C(RO) arc, as at 25361, but with the
//    resistor within the noise of the real part at the highest frequency
//    (3.39 ohm beside 3.34). The end fell short of the data's capacitive
//    part there by 10 % of the modulus, and by 6 % at the next frequency;
//  - geometric capacitance seed 27248 and long diffusion seed 28662 under
//    unity weighting, 3.8 % and 3.9 % above: the C(RO) arc's diffusion taken
//    out of the spectrum (Yo at 2e9, or its time at 1e10 s). Either of its
//    parameters back alone led back; both, with the time at the middle of
//    the measured frequencies, lead to the minimum;
//  - geometric capacitance seed 29270 under modulus weighting, 2.1 times
//    above: the (RC) arc in the place of the C(RO) arc, and the C(RO) arc on
//    the geometric capacitance with its diffusion's time run to 7e-11 s, a
//    resistance B/Yo of 8 ohm beside its resistor's 0.27. Exchanged at the
//    resistor's resistance alone, a thirtieth of the time constant, the
//    arcs led 6 times above the end; with the diffusion's resistance as
//    well, to the minimum;
//  - long diffusion seeds 30616 and 31210 and R(RC)(C(RO)) seed 31568 under
//    modulus weighting, 4.9, 2.1 and 1.17 times above: the C(RO) arc's
//    diffusion, its time within the measured frequencies, an arc of its own
//    that took the feature of its arc's resistor (8.3 ohm beside the
//    resistor's 1.9, or beside 1e-32 ohm), and the slow diffusion's slope
//    left out. The diffusion's time a decade either way led back; its
//    resistance given to the resistor, the diffusion's time at the lowest
//    measured frequency, to the minimum;
//  - R(RC)(C(RO)) seed 32178 under modulus weighting and seeds 32436, 32838
//    and 32798 under unity weighting, 2.1 times, 13 %, 8 % and 3 % above:
//    a ring the other way round. At 32178 the (RC) arc held the slow
//    diffusion's feature (48.6 ohm at 0.95 s where the minimum's diffusion
//    holds 51 ohm, B^2/3 at 0.69 s), the diffusion, its time within the
//    measured frequencies, the C(RO) arc's (14 ohm at 0.056 s beside the
//    minimum's 10 ohm at 0.034 s), and that arc the small fast one. Each
//    in the next one's place with the diffusion as the reflective
//    element's resistance and capacitance led to another basin; with the
//    diffusion in its own form, an arc of B/Yo, to the minimum;
//  - R(RC)(C(RO)) seed 32131 under modulus weighting, 31 % above: the C(RO)
//    arc small and fast beside the (RC) arc (0.38 ohm at 6.5e-5 s where
//    the minimum's holds 1.5 ohm at 5e-3 s), its diffusion's time within
//    the measured frequencies, and the slow diffusion's tail left out. The
//    diffusion's resistance given to its resistor with a Yo that shapes
//    the spectrum rose to 3.5 times the end in its short descent; with
//    B/Yo at the resistor's new resistance it leads to the minimum;
//  - R(RC)(C(RO)) seed 33989 under unity weighting, 29 % above: the (RC)
//    arc on the C(RO) arc's feature (5.4 ohm at 0.043 s) and the C(RO)
//    arc's resistor at 0.4 ohm on the (RC) arc's. Exchanged at the
//    resistor's resistance alone, the C(RO) arc's capacitor took 0.008 F
//    beside a diffusion of 8 ohm at that time constant, and the descent
//    returned; with the capacitor for the resistor and the diffusion
//    together, to the minimum;
//  - R(RC)(C(RO)) seed 35458 under both weightings (12 % above), long
//    diffusion seeds 36643 and 35746 and geometric capacitance seed 35609
//    under unity weighting (8 %, 9 % and 5 %): the circuit's own reading
//    where the minimum is the other one, the (RC) arc on the slow
//    diffusion's feature (at 35458 6.3 ohm at 1.7 s) and the diffusion, its
//    time now 0.012 s, on the arc's. No start moved the two alone; the arc
//    and the diffusion each in the other's place lead to the minimum. The
//    reference reads the circuit's values and the end that way too: before,
//    it settled where these fits ended.
//  - geometric capacitance seed 39765 under unity weighting, 7 % above:
//    the arcs exchanged and the C(RO) arc's diffusion out of the spectrum
//    (Yo at 4e18). Exchanged back with the diffusion at a Yo that shapes
//    the spectrum, the diffusion stood for the whole spectrum's modulus at
//    the lowest frequency, a hundred ohms beside its arc's 1.9, and the
//    descent took the (RC) arc out; with the arc's resistance as the
//    diffusion's modulus there, it leads to the minimum;
//  - long diffusion seed 38566 under unity weighting, 10 % above: the (RC)
//    arc a capacitance of 35 F beside 1e32 ohm in the place of the slow
//    diffusion's slope, the C(RO) arc on the (RC) arc's feature and the
//    diffusion, its time 0.09 s, on the C(RO) arc's. Each in the next one's
//    place, the diffusion took the capacitance as B at the clamp and Yo
//    near nothing and led to another basin; as a slope with the
//    capacitance's modulus at the lowest frequency, to the minimum.
//  - geometric capacitance seed 39003 under both weightings, 2 % above:
//    the other way round. The end's diffusion a slope slower than the
//    spectrum (B^2 at 110 s) and its (RC) arc on a small arc (0.63 ohm at
//    0.19 s), where the minimum holds that arc with the diffusion (B/Yo at
//    B^2/3) and the slope with the (RC) arc as a capacitance (12.6 F beside
//    44 ohm). The arc and the diffusion each in the other's place at B/Yo
//    and B^2/3 led 4 % above the end; with the arc a capacitance of the
//    slope's modulus at the lowest frequency, to the minimum.
//  - R(RC)(C(RO)) seed 39181 under unity weighting, 2 % above: the end the
//    circuit's own reading, the minimum the ring the other way round from
//    the one above: the (RC) arc on the diffusion's feature, the C(RO) arc
//    on the (RC) arc's and the diffusion on the C(RO) arc's. The ring was
//    given only with the diffusion in the other arc's group.
//  - R(RC)(C(RO)) seed 37686 under modulus weighting, 43 % above, and seed
//    35899 and long diffusion seed 36312 under unity weighting, 6 % and 3 %:
//    the (RC) arc on the feature of the C(RO) arc and its diffusion
//    together (633 ohm at 0.67 s where the minimum's arc holds 42 ohm at
//    0.04 s and its diffusion 593 ohm at 0.08 s). The arcs exchanged led to
//    another basin; with the C(RO) arc's resistor and its diffusion sharing
//    the place, to the minimum.
//  - LR(QR)(QR) seed 40079 under modulus weighting, 16 times above: the
//    series resistor at 1e-32 ohm, the first arc spread to an exponent of
//    0.29 over the whole spectrum in its place and the second arc's
//    exponent at 1. The starts for those elements led back or elsewhere;
//    the spread arc with the plain exponent in either half of the
//    frequencies, with the resistor back, to the minimum.
//  - R(RC)(C(RO)) seed 40390 under unity weighting, 26 % above: the (RC)
//    arc on the diffusion's feature (102 ohm at 0.06 s) and the diffusion
//    nearly gone. The (RC) arc and the diffusion each in the other's place
//    led to the minimum, but in a fit of 27,000 evaluations that other form
//    came after the last start its share allowed, and was not tried.
//  - R(RC)(C(RO)) seed 42383 under modulus weighting, 13 % above: the (RC)
//    arc a capacitance of 68 F beside 11 kohm, the C(RO) arc on the (RC)
//    arc's feature and its diffusion on the C(RO) arc's feature and its own
//    together. The arcs exchanged with the C(RO) arc sharing the (RC) arc's
//    place led out of the spectrum; sharing its diffusion's place, to the
//    minimum.
//  - geometric capacitance seed 41944 under modulus weighting, 5 % above:
//    the C(RO) arc alone on a feature the minimum splits between it and its
//    diffusion, the diffusion a small slow slope. The arc sharing its own
//    place with the diffusion leads to the minimum.
//  - geometric capacitance seed 42614 under unity weighting, 12 % above: the
//    diffusion alone on the slow tail (71 ohm, B^2/3 at 100 s), where the
//    minimum holds the (RC) arc there and the diffusion on a quicker part
//    of it. The (RC) arc sharing the diffusion's place leads there.
//  - long diffusion seed 43149 under both weightings, 3 % and 4 % above:
//    the circuit's own reading, where the minimum holds the slow
//    diffusion's tail with the (RC) arc (0.25 ohm at 2.8 s), the (RC) arc's
//    feature with the C(RO) arc and the C(RO) arc's with the diffusion. The
//    ring the other way round led 39 % above the end; with the (RC) arc on
//    the slope at the lowest frequency, to the minimum.
//  - geometric capacitance seed 43507 under unity weighting, 10 % above:
//    the (RC) arc's resistance given to the series resistor, the arc in the
//    C(RO) arc's place and the diffusion bent to fit (B at 8.4, where the
//    minimum's is 20). The arc above the highest frequency with the C(RO)
//    arc back in its place led 4.6 % above the end, its diffusion settled
//    at B = 8.8; with the diffusion's time a decade longer as well, to the
//    minimum.
//  - R(RC)(C(RO)) seed 43693 and seed 43111 under modulus weighting, 5 %
//    above, and long diffusion seed 43320 under modulus weighting, 2.5 %:
//    each minimum needs two moves at once. A start moved two arcs'
//    features to the minimum's places and, on the way, lost the third arc
//    (its time constant more than three decades beyond the spectrum),
//    which the minimum holds small at the top of the spectrum (43693) or
//    on the slow tail (43111, 43320). That arc placed again from where the
//    descent led leads to the minimum.
//  - geometric capacitance seed 3167 under unity weighting, 3.9 % above
//    after the starts that share an arc's place with the diffusion came in:
//    the first round's start won by its own short descent and the start
//    that had led on to the minimum lay beyond the next round's share. The
//    C(RO) arc that the ring had lost, placed again in the upper half of the
//    frequencies, leads there.
//  - R(RC)(C(RO)) seed 37984 under unity weighting, 18 % above: the ring
//    took the C(RO) arc and the diffusion to the minimum's places and lost
//    the (RC) arc (at 1e28 ohm beside 80 F), ending 20 % above the end,
//    where the lowest descent that lost an arc (9 % above) had lost the
//    C(RO) arc instead. The (RC) arc placed again in the upper half of the
//    frequencies from the ring's end leads to the minimum, a small fast arc.
//  - R(RC)(C(RO)) seed 42373 under unity weighting, 2 % above: the same
//    from the arcs exchanged with the C(RO) arc sharing its place with the
//    diffusion, which lost the (RC) arc 21 % above the end.
//  - long diffusion seed 2554 under unity weighting, 4 times the minimum:
//    the ring leads 34 % above the end (58 where the end is 43 and the
//    minimum 10.6) with the (RC) arc gone where the minimum holds it on a
//    small fast arc. Placed again there, it leads to the minimum.
//  - LR(QR)(QR) seed 46402 under unity weighting, 12 % above, and seed
//    48876 under modulus weighting, 18 times: a constant-phase exponent at
//    1 that each step of the descent from the end would have carried above
//    (ADescentFollowsAValleyWithAnExponentHeldAtOne).
//  - geometric capacitance seeds 46354, 45309 and 45493 under unity
//    weighting, 3 % to 5 % above: the C(RO) arc at the top of the spectrum
//    and the diffusion behind it slower than the spectrum, where the
//    minimum holds the (RC) arc on the slow tail beside a quicker diffusion
//    and the top in the series resistor
//    (AGeometricCapacitanceGivesItsResistanceToTheSeriesResistor); seed
//    47743 under unity weighting, 3 % above once that start had led the
//    diffusion on to B = 6e17, a Warburg slope
//    (ADiffusionRunToAWarburgSlopeGetsItsTimeBack).
//  - R(RC)(C(RO)) seed 49310 under modulus weighting, 2.6 % above: the
//    C(RO) arc's resistor at 7 mohm, its capacitor and the diffusion behind
//    it holding the slow feature, where the minimum holds that feature with
//    the (RC) arc (AnArcWhoseResistorFellBesideItsDiffusionGivesBothToTheOtherArc).
//  - long diffusion seed 48059 under modulus weighting, 4 % above: the
//    C(RO) arc on the (RC) arc's feature and its diffusion (2.4 ohm at
//    0.04 s) on the slower arc's. The ring the other way round with the
//    diffusion as an arc of B/Yo leads to the minimum; given only after
//    every other start, it had not been reached.
//  - long diffusion seed 50444 under modulus weighting, 29 % above: the
//    C(RO) arc above the highest frequency and its diffusion on the arc's
//    feature (AnArcAboveTheSpectrumTakesTheFeatureItsDiffusionHeld).
//  - R(CR)(QR) seed 50737 under modulus weighting, 3.5 % above: the (CR)
//    arc on the noise at 0.6 s, its resistance 200 % off, where the minimum
//    holds it a decade slower than the (QR) arc
//    (AnArcTheDataHardlyDetermineIsPlacedBesideTheOther).
//  - R(RC)(C(RO)) seed 51731 and long diffusion seed 51996 under unity
//    weighting, 4 times and 31 % above: the C(RO) arc's resistor gone, the
//    (RC) arc on the diffusion's feature and a fast feature left out
//    (AnArcWhoseResistorFellTakesTheFeatureOfItsDiffusion).
//  - geometric capacitance seed 51378 under modulus weighting, 17 % above:
//    the C(RO) arc's capacitor and a diffusion above the spectrum on the
//    geometric capacitance, its resistor gone and the slow tail left out
//    (ADiffusionAboveTheSpectrumBesideAFallenResistorBecomesASlope).
//  - R(RC)(C(RO)) seed 47682 under unity weighting, 19 % above: the ring in
//    the diffusion's own form, but with the (RC) arc on the C(RO) arc's
//    0.17 ohm, which the data hardly determine
//    (TheRingGivesAnArcOnTheNoiseATenthOfTheResistance).
//  - R(CR)(QR) seed 52751 under modulus weighting, 2 % above: the (CR) arc
//    on 12 ohm at 0.01 s, its resistance about 60 % off, where the minimum
//    holds it inside the (QR) arc; the arc a decade faster than the other
//    leads there (AnArcTheDataHardlyDetermineIsPlacedBesideTheOther).
//  - geometric capacitance seed 50387 under unity weighting, 15 % above:
//    the (RC) arc above the highest frequency, where the minimum holds it
//    as 7.6 F in series with the diffusion
//    (AGeometricCapacitanceBesideASlowDiffusionBecomesACapacitanceInSeries).
//  - LR(QR)(QR) seed 51312 under unity weighting, 2.4 % above: the minimum
//    holds one arc small and plain inside the other, spread one; a descent
//    that lost that arc, and it placed again in the middle of the spectrum,
//    lead there (AnArcLostOnTheWayIsPlacedAgainWhereItCanShow).
//  - long diffusion seed 28073 under modulus weighting, 4.2 % above: the
//    (RC) arc on a feature the minimum gives the diffusion, and the slow
//    tail left out, which the minimum holds with that arc as 35 F in series
//    (AnArcBecomesACapacitanceOnTheSlowTailWhereTheDiffusionTakesItsPlace).
//  - long diffusion seed 37567 under unity weighting, 18 % above: the C(RO)
//    arc's resistor gone beside an 82 ohm diffusion and the fast arc left
//    out, which the residuals did not show
//    (AnArcWhoseResistorFellTakesTheFeatureOfItsDiffusion).
//  - R(QR)(QR) seed 53521 under modulus weighting, 11 % above: the slower
//    arc spread to 0.34 over a small feature, at an end with residuals of
//    random signs (AnArcSpreadBelowOneHalfIsGivenThePlainExponentElsewhere).
//  - R(CR)(QR) seed 54177 under unity weighting, 2.4 % above: the arcs
//    exchanged beside a series resistor gone, the constant-phase arc nearly
//    plain (AFallenSeriesResistorComesBackWithTheArcsExchanged).
//  - R(CR)(QR) seed 46973 under modulus weighting, 2.4 % above: the (CR)
//    arc on 11 ohm at 0.06 s, its resistance 43 % off, where the minimum
//    holds it inside the (QR) arc
//    (AnArcTheDataHardlyDetermineIsPlacedBesideTheOther).
//  - long diffusion seed 57538 under modulus weighting, 2.2 % above: the
//    C(RO) arc on 55 ohm at 1.6e-5 s, where the minimum holds that feature
//    with the arc's diffusion, its resistor on 6 mohm
//    (AnArcGivesItsFeatureToTheDiffusionBehindItsResistor);
//  - LR(QR)(QR) seeds 47271 and 45325 under unity weighting, 9 % and 2.2 %
//    above, 66771 under unity weighting, 12 % above, and 62277, 65283
//    under modulus weighting, 2.5 % and 2.7 %;
//    R(QR)(QR) seed 66532 under modulus weighting, 2.4 %: the faster arc
//    holding as much resistance as the slower or more, where the minimum
//    gives more to the slower, spread over part of the faster one's
//    feature, with residuals of random signs
//    (TwoSpreadArcsShareTheirResistanceAnew);
//  - LR(QR)(QR) seed 74805 under modulus weighting, 3.4 times the minimum:
//    the series resistor gone and the faster arc spread to 0.10 over its
//    place; the start that leads to the minimum stood 2.5 times above the
//    end after its first evaluations, beyond the twice that sends a start
//    on, which now is five times where an element is degenerate;
//  - LR(QR)(QR) seed 71926 under modulus weighting, 4.9 % above: the same
//    the other way round, the minimum's faster arc spread over part of the
//    slower one's feature (TwoSpreadArcsShareTheirResistanceAnew);
//  - R(QR)(QR) seed 58025 under modulus weighting, 2.8 % above: two arcs
//    0.3 decade apart sharing one feature, where the minimum holds nearly
//    all of it in one arc and a small plain arc a decade slower
//    (TheLessSpreadArcKeepsItsExponentWhereTheOtherMovesApart);
//  - geometric capacitance seed 3517 under unity and modulus weighting,
//    2.2 % and 2.0 % above: the (RC) arc above the highest frequency, where
//    the minimum holds the C(RO) arc there and the (RC) arc as 56 F in
//    series (AnArcAboveTheSpectrumGoesToTheSlowTailWhereTheOtherTakesItsPlace);
//  - LR(QR)(QR) seed 92378 under modulus weighting, 13.5 times above: both
//    arcs collapsed, one a resistance and the other spread to 0.2 over both
//    features; placed again at the data's scale they spread out once more,
//    sharing the real part's span they lead to the minimum
//    (CollapsedArcsStartAgainSharingTheRealPartsSpan);
//  - geometric capacitance seed 62691 under unity weighting, 7.9 % above,
//    and its chi-squared reported 7.9 % below that of the values reported:
//    the diffusion a resistance B/Yo with both B and Yo near nothing, Yo at
//    the evaluator's clamp (9.87e-33), which the values shown raised to
//    1e-32; the clamp now is 1e-32 itself;
//  - long diffusion seed 64563 under modulus weighting, 2.6 times above: the
//    C(RO) arc and its diffusion on the large fast feature, the (RC) arc on
//    the slow tail and the small fast arc left out; the ring leads to the
//    minimum but stood 2.6 times above the end after its short descent, and
//    now goes on within five times, as exchanges beside a diffusion do;
//  - R(RC)(C(RO)) seed 65772 under unity weighting, 1.8 times above: the
//    (RC) arc on the C(RO) arc's feature, the C(RO) arc on the diffusion's,
//    its diffusion on 0.36 ohm beside 119 and the small fast arc left out;
//    the ring the other way round leads to the minimum, but came among the
//    last starts, after the share of the run had ended them
//    (TheRingTheOtherWayRoundComesInItsTurnWhereTheDiffusionAllButLeft);
//  - long diffusion seed 67219 under modulus weighting, 6.9 % above: the
//    (RC) arc on the slow tail at 108 s, the C(RO) arc on the large feature
//    and its diffusion on the small one, where the minimum holds the
//    diffusion as a Warburg slope; from the ring the descent settled above
//    the end, from the ring with the diffusion a slope a decade beyond the
//    lowest frequency in another basin 4 % above the minimum
//    (TheRingWithTheDiffusionASlopeTwoDecadesBeyondTheSpectrum);
//  - geometric capacitance seed 69302 under both weightings, 3.6 % above:
//    the circuit's own reading, the (RC) arc half a decade above the
//    highest frequency, where the minimum holds the C(RO) arc there and the
//    (RC) arc as 14 F on the slow tail; the ring the other way round
//    short-circuited that arc, and placed again at the lowest frequency from
//    there it leads to the minimum (AnArcLostOnTheWayIsPlacedAgainWhereItCanShow);
//  - geometric capacitance seed 62429 under unity weighting, 3.7 % above:
//    a start took both arcs to another basin's places but let the
//    diffusion's time run on towards a Warburg slope (B from 14 to 46),
//    0.4 % above the end; with that time back a decade beyond the lowest
//    frequency's it leads 2.8 % below the end, and the next round on to the
//    minimum (ADiffusionRunOnTheWayGetsItsTimeBack);
//  - R(QR)(QR) seed 110329 under unity weighting, 2.2 % above: the
//    circuit's own reading, the small plain arc a decade faster than the
//    large spread one, where the minimum holds it plain inside that arc,
//    on its slow side; half a decade beyond the large arc with its own
//    exponent, it leads there;
//  - LR(QR)(QR) seed 122471 under modulus weighting, 10 times above: one
//    arc collapsed (3e-13, 2.7e-6 ohm) beside the other spread to 0.29 over
//    both features; placed again alone, it collapsed again; both again,
//    spread over the spectrum and sharing the spread arc's resistance, lead
//    to the minimum;
//  - LR(QR)(QR) seed 110091 under unity weighting, 3.4 % above: two arcs
//    less than a decade apart shared the spectrum's one feature beside
//    0.30 ohm in series; the minimum holds that resistance in a plain arc
//    just above the highest frequency, with nothing left in series, and
//    both arcs' resistance in the other, spread to 0.67 over the feature;
//  - R(RC)(C(RO)) seed 66368 under unity weighting, 25 % above: the
//    circuit's own reading, the (RC) arc 1.3 ohm beside 93 ohm and its
//    resistance 61 % off, the misfit largest at the lowest frequencies;
//    the minimum opens that arc's resistor and holds its capacitor as
//    1.4 F in series, bending the slow tail. Tried within the run's share,
//    the start that leads there took the turn of the one that leads
//    geometric capacitance seed 80376 under modulus weighting to its
//    minimum (2.3 times above), which is a row as well;
//  - geometric capacitance seed 81551 under unity weighting, 2.8 % above:
//    the C(RO) arc on the fast feature, its diffusion 0.27 ohm at 83 s,
//    beyond the lowest frequency; the minimum holds that diffusion on
//    0.13 ohm at 7e-5 s inside the arc, bending its slow side;
//  - R(RC)(C(RO)) seed 77351 under unity weighting, 5 % above: the (RC)
//    arc on the C(RO) arc's feature, the C(RO) arc small and fast; the
//    exchange gave the (RC) arc that small resistance and the descent
//    shorted it; the C(RO) arc in its place with most of both arcs'
//    resistance and the (RC) arc a decade faster lead to the minimum;
//  - R(RC)(C(RO)) seed 68689 under modulus weighting, 3.2 % above: the
//    ring with the (RC) arc on the diffusion's slope at the lowest
//    frequency settled with that arc at 4.8 s; a decade faster it leads to
//    the minimum, which holds it on 0.67 ohm at 0.26 s;
//  - geometric capacitance seed 85518 under unity weighting, 5.1 % above:
//    the (RC) arc collapsed above the highest frequency (1.5 ohm at
//    5e-7 s); the minimum adds that resistance to the series resistor and
//    holds the arc on 2.2 ohm at 4 s, near the lowest frequency. Placed
//    again at lower frequencies, or at the lowest, the descent shorts it;
//  - R(CR)(QR) seed 89715 under modulus weighting, 18 times above: the (CR)
//    arc on 731 ohm at 7e-3 s, the (QR) arc spread to 0.58 over both
//    features; the minimum holds the (CR) arc on 11 ohm at 1.4e-5 s, where
//    the end misses most. With a tenth of both arcs' resistance there the
//    descent went back to the end;
//  - R(CR)(QR) seed 94036 under modulus weighting, 3.5 % above: the (CR)
//    arc on 10 ohm at 2.9e-3 s, on the slow side of the (QR) arc; the
//    minimum holds it on 128 ohm inside that arc, at its place, with the
//    (QR) arc's spread kept; with the plain exponent the descent went back;
//  - R(CR)(QR) seed 93547 under unity weighting, 2.1 % above: the circuit's
//    own reading, the (CR) arc on 23 ohm at 4e-3 s, 36 % off; the minimum
//    holds it on 626 ohm inside the (QR) arc, at its place;
//  - R(CR)(QR) seed 97303 under modulus weighting, 2.1 times above: the
//    (CR) arc collapsed (1e32 F beside 1.7e9 ohm), and its start at the
//    missed feature took a tenth of those 1.7e9 ohm; the minimum holds it on
//    72 ohm at 2.1e-5 s, where the end misses most;
//  - R(RC)(C(RO)) seed 151341 under modulus weighting, 3.5 % above: the
//    C(RO) arc's resistor on 0.01 ohm beside its diffusion's 28 ohm at
//    0.12 s; the ring placed the diffusion at that arc's time constant, no
//    feature at all. The minimum holds the (RC) arc on the diffusion's
//    feature and the diffusion on 1.5 ohm a decade quicker;
//  - R(CR)(QR) seed 152047 under modulus weighting, 65 % above: the (CR)
//    arc on the large feature, the (QR) arc spread to 0.52 a decade slower,
//    the residuals' signs no sign of a missed feature; the minimum holds
//    the (QR) arc on the large feature and the (CR) arc on 13 ohm at
//    1.9e-3 s, a decade beyond the place the exchange gave it;
//  - R(RC)(C(RO)) seed 154075 under unity weighting, 2 % above: the
//    circuit's own reading, the C(RO) arc's resistor on 3.4 ohm beside its
//    diffusion's 27 ohm at 1.6 s; the minimum holds the (RC) arc on that
//    feature and the diffusion on 1.8 ohm at 0.36 s;
//  - R(RC)(C(RO)) seed 153137 under unity weighting, 6.5 % above: a ring
//    of the minimum, the (RC) arc slower than the diffusion's time; the
//    ring in the diffusion's own form leads there, but it came after the
//    start at which the run's share ended;
//  - LR(QR)(QR) seed 158210 under modulus weighting, 21 times above: one
//    (QR) arc collapsed, the other spread to 0.21 on 96 ohm where the real
//    part spans about 8; both arcs again on half that span each lead to
//    the minimum, on half the spread arc's resistance they do not;
//  - R(RC)(C(RO)) seed 159267 under unity weighting, 11 % above: the
//    circuit's own reading, its (RC) arc on 1 ohm at the top below the
//    noise of the diffusion's hundreds of ohms; the minimum holds that arc
//    on 2.4 ohm at 10 s, on the slow tail;
//  - LR(QR)(QR) seed 159217 under unity weighting, 2.2 % above: one arc
//    spread to 0.20 far beyond the lowest frequency; the minimum holds it
//    spread to 0.71 at 3.3 s, which the lower half's middle does not reach;
//  - LR(QR)(QR) seed 160735 under unity weighting, 9.9 % above: two spread
//    arcs 1.6 decades apart beside 2.9 ohm in series; the minimum holds
//    that resistance in a plain arc above the highest frequency;
//  - R(RC)(C(RO)) seed 162510 under unity weighting, 3.3 % above: the (RC)
//    arc on the large feature, the C(RO) arc on 2 ohm beside it; the
//    minimum exchanges them and holds the (RC) arc on 0.7 ohm at 0.11 s,
//    two decades slower than the place the exchange gives it;
//  - R(RC)(C(RO)) seed 165391 under modulus weighting, 4 % above: the
//    diffusion (Yo 56 % off) inside the C(RO) arc's feature; the minimum
//    exchanges the arcs and holds the diffusion on 4 ohm at 0.19 s, slower
//    than the (RC) arc, where the exchange alone does not lead;
//  - R(CR)(CR) seed 166112 under unity weighting, 2.7 times above: the
//    smaller arc on 4.6 ohm at 0.1 s, its resistance 39.5 % off and its
//    capacitor 112 %, and no start given; the minimum holds it on 18 ohm
//    at 1.5e-4 s, a decade slower than the other arc;
//  - R(RC)(C(RO)) seed 167218 under modulus weighting, 2.3 % above: the
//    (RC) arc on the slow feature beside a diffusion of 0.7 ohm (Yo 87 %
//    off); the minimum exchanges the arcs and holds the diffusion on
//    35 ohm at 0.09 s, a decade quicker than the C(RO) arc it shares;
//  - R(RC)(C(RO)) seed 169661 under unity weighting, 2.7 % above: the
//    C(RO) arc's diffusion on 2.3 ohm at the slow edge of the spectrum
//    beside its arc's 6.3 ohm; the minimum is the ring the other way round,
//    the (RC) arc on that slow tail, which came after the share of the run;
//  - geometric capacitance seed 170621 under unity weighting, 2.3 % above:
//    the series resistor gone and the diffusion at 2.7 ohm near the top of
//    the spectrum (B^2 = 6e-6 s); the minimum holds the resistor back and
//    the diffusion as a Warburg slope;
//  - geometric capacitance seed 171215 under unity weighting, 5 % above:
//    the C(RO) arc on 1.2 ohm (640 % off) beside the (RC) arc's 61 ohm;
//    the minimum exchanges them, holds the (RC) arc as 5 F in series and
//    the diffusion a decade quicker than the end's;
//  - R(RC)(C(RO)) seed 171591 under unity weighting, 6 % above: the
//    diffusion at B^2 = 1.2 s, within the spectrum; the minimum holds it
//    at 6.4 s, where B ten times larger does not lead;
//  - geometric capacitance seed 169657 under unity weighting, 2.6 % above:
//    the diffusion at B^2 = 145 s; the minimum holds it at 2.2 s, the (RC)
//    arc on the slow tail and the geometric arc's resistance in series;
//  - R(C(R(QR))) seed 170630 under modulus weighting, 2.5 times above: the
//    series resistor and the pore resistance both at 1e-32 ohm; the minimum
//    holds 57 ohm in series and the pore on 5.7 kohm at 1.9e-5 s;
//  - R(RC)(C(RO)) seed 173436 under modulus weighting, 2.7 times above: the
//    (RC) arc on 0.7 ohm (590 % off) beside the C(RO) arc's feature; the
//    minimum holds it two decades slower, a move the share of that small
//    fit did not reach;
//  - long diffusion seed 172509 under unity weighting, 2.1 % above: the
//    circuit's own reading with the diffusion slower than the spectrum
//    (B 190 % off); the minimum is the ring the other way round, the
//    diffusion in its own form;
//  - R(CR)(QR) seed 181270 under modulus weighting, 4.5 times above, a small
//    fit: the (QR) arc spread to 0.45 over the (CR) arc's place and the end
//    missing most at the top; the minimum holds the (CR) arc on a fifth of
//    its resistance 2.5 decades slower, where its moves a decade or two
//    slower lead, and the share ended the starts at its move two decades
//    faster;
//  - geometric capacitance seed 190532 under unity weighting, 4 % above: the
//    (RC) arc's resistor open and its capacitor (2.7 F) in series on the
//    slow tail, B at 28 (830 % off); the minimum holds that arc above the
//    highest frequency on most of the series resistance and B at 12;
//  - geometric capacitance seed 194048 under unity weighting, 3 % above: the
//    series resistor at 1e-32 ohm and the diffusion near the top of the
//    spectrum (B^2 = 4e-6 s); the minimum holds 9.5 ohm in series and the
//    diffusion as a Warburg slope;
//  - R(CR)(QR) seed 201015 under modulus weighting, 68 % above, a small fit:
//    the (CR) arc on 477 ohm at 5e-3 s beside the (QR) arc's 272 ohm at
//    1.1e-3 s; the minimum holds the (CR) arc on 63 ohm at 4e-4 s and the
//    (QR) arc on 692 ohm at 3.9e-3 s;
//  - geometric capacitance seed 199279 under unity weighting, 3.9 % above:
//    the (RC) arc on 3.2 ohm at 32 s, slower than the spectrum, and B at 22
//    (290 % off); the minimum holds that arc above the highest frequency on
//    1.4 of the series resistor's 2.4 ohm and B at 9.8;
//  - geometric capacitance seed 210129 under unity weighting, 5.5 % above:
//    the (RC) arc on 58 ohm and the C(RO) arc on 23 ohm sharing one feature
//    near 5e-4 s, both over 200 % off, B at 23; the minimum holds the
//    feature in the (RC) arc, the C(RO) arc on 3 ohm at 0.045 s and B at 9;
//  - long diffusion seed 201234 under unity weighting, 2.3 % above: every
//    value at the minimum's but B, which ran to 5e16, where the minimum
//    holds it at 19.6; from a fixed B the descent led there or back by
//    where it started;
//  - geometric capacitance seed 212270 under unity weighting, 2.1 % above
//    after three rounds of starts, the second of which gained 0.02 %; the
//    fourth leads to the minimum, which holds the C(RO) arc on the
//    geometric capacitance with its diffusion at 1.4e-4 s and the (RC) arc
//    on 1.1 ohm at 0.025 s;
//  - R(CR)(QR) seed 212878 under modulus weighting, 22 times above, a small
//    fit: the (CR) arc on 519 ohm beside the (QR) arc's 856 ohm (0.77) at
//    one feature, the end missing most at the top; the minimum holds the
//    (CR) arc on 18 ohm two decades faster, a move the share did not reach
//    after the moves to the slow side;
//  - LR(QR)(QR) seed 212810 under unity weighting, 2.3 % above: 0.32 ohm at
//    4.6e-4 s (0.70) beside 1.6 ohm at 5.8e-3 s (0.69); the minimum holds
//    the small arc plain on the slow side of the other, spread to 0.61;
//  - R(QR)(QR) seed 224199 under modulus weighting, 23 % above, an end not
//    otherwise suspect: 853 ohm at 6.8e-4 s (0.77) beside 224 ohm at
//    9.2e-3 s spread to 0.52; the minimum holds the slower arc on 88 ohm at
//    0.05 s (0.93);
//  - geometric capacitance seed 225337 under unity weighting, 3.6 % above:
//    the (RC) arc on 66 ohm and the C(RO) arc on 17 ohm (71 % off) sharing
//    one feature near 0.01 s; the minimum holds the feature in the C(RO)
//    arc and the (RC) arc on 3.6 ohm at 6 s, the larger arc's move two
//    decades slower, which came after the share of the run;
//  - R(RC)(C(RO)) seed 228382 under unity weighting, 43 % above: the (RC)
//    arc on 1.4 ohm at 0.016 s, the C(RO) arc on 1.3 ohm at 6.5e-5 s beside
//    a diffusion of 41 ohm; the minimum exchanges the arcs, the C(RO) arc
//    placed with its diffusion, a form the share of the run did not reach;
//  - R(RC)(C(RO)) seed 226714 under modulus weighting, 7.5 % above: the
//    C(RO) arc on 15.7 ohm at 9.1e-4 s beside a diffusion of 0.11 ohm (Yo
//    180 % off); the minimum holds the arc's resistance in the diffusion,
//    its time a decade quicker than the arc, and the resistor at nothing;
//  - R(CR)(QR) seed 235476 under modulus weighting, 3.7 % above: the (CR)
//    arc on 39 ohm at 4.3e-4 s (81 % off) a decade slower than the (QR)
//    arc's 2604 ohm; the minimum holds it on 24 ohm at 0.039 s, which a
//    tenth of the two arcs' resistance there did not lead to;
//  - R(RC)(C(RO)) seed 234022 under unity weighting, 2.2 % above: the
//    circuit's own reading, the C(RO) arc's resistor on 1.1 ohm (89 % off)
//    at 0.1 s beside its diffusion's 5.2 ohm at B^2 = 3.3 s; the minimum is
//    the ring the other way round, the (RC) arc on the diffusion's feature
//    and the diffusion at the C(RO) arc's time constant;
//  - R(RC)(C(RO)) seed 230998 under unity weighting, 4.9 % above: the (RC)
//    arc on 226 ohm at 0.47 s, the C(RO) arc's resistor on 0.39 ohm (loose)
//    at 4.6e-5 s beside a diffusion of 11 ohm at B^2 = 0.12 s; the minimum
//    is the ring with the C(RO) arc on the diffusion's feature, which the
//    ring reaches only with that arc placed beside the diffusion it takes;
//  - geometric capacitance seed 233823 under unity weighting, 2.1 % above:
//    the series resistor at 4e-5 ohm, the C(RO) arc at the top of the
//    spectrum beside a diffusion whose B ran on to 1.7e8; the minimum holds
//    the diffusion at B^2 = 4 s and the (RC) arc on the slow tail, which the
//    geometric arc's resistance in series leads to only with the time
//    shortened from near the spectrum rather than from where it ran;
//  - R(RC)(C(RO)) seed 238938 under unity weighting, 23 % above: the (RC)
//    arc on 7.5 ohm at 0.011 s, the C(RO) arc on 0.16 ohm (370 % off) at
//    3.8e-6 s beside a diffusion of 65 ohm; the minimum, the circuit's own
//    reading, is reached from the C(RO) arc in the (RC) arc's place only
//    when placed beside that diffusion, and the small fit's share ended the
//    starts before any other start that leads there;
//  - R(RC)(C(RO)) seed 239803 under unity weighting, 3.7 % above: the
//    diffusion on 1.1 ohm at B^2 = 130 s (B 290 % off) after its time ran
//    on and was brought back; the minimum holds it on 1.3 ohm at 2 s, which
//    B shorter with Yo kept did not lead to;
//  - R(RC)(C(RO)) seed 240544 under modulus weighting, 3.8 % above: the
//    C(RO) arc on 0.39 ohm (82 % off) at 3.8e-4 s beside the (RC) arc's
//    25 ohm at 5e-5 s; the minimum exchanges them and holds the (RC) arc on
//    0.31 ohm at 5.5 s, further than the exchange's moves reach;
//  - long diffusion seed 243030 under unity weighting, 2.6 % above: the
//    (RC) arc on 4.4 ohm (51 % off) at 6 s on the slow tail beside the
//    C(RO) arc's 90 ohm at 3e-4 s; the minimum holds it on 1.3 ohm a decade
//    faster than the C(RO) arc, a start the small fit's share had not
//    reached;
//  - geometric capacitance seed 251888 under unity weighting, 20 % above:
//    the (RC) arc on 46 ohm and the C(RO) arc on 4.8 ohm (260 % off) sharing
//    one feature at 0.012 s; the minimum holds the feature in the C(RO) arc
//    and the (RC) arc on 3.9 ohm above the highest frequency, which the
//    (RC) arc's move two decades faster leads to, and the small fit's share
//    had ended the starts before that move's turn;
//  - R(C(R(QR))) seed 263487 under modulus weighting, 4.9 times above: the
//    series resistor at 1e-7 ohm, its resistance held by the C arc's
//    resistor, that arc 1.5 decades above the highest frequency; the
//    minimum holds 26 ohm in series and the C arc on 1160 ohm within the
//    spectrum, and neither the resistance in series alone nor the arc
//    brought back on it led there;
//  - R(RC)(C(RO)) seed 264415 under unity weighting, 3.9 % above: the (RC)
//    arc on 2.7 ohm (366 % off) at 0.33 s, within the spectrum, beside the
//    C(RO) arc's 70 ohm at 9.8e-3 s; the minimum holds it on 1.6 ohm at
//    9e-5 s, a decade faster than the C(RO) arc, a start the small fit's
//    share had not reached;
//  - R(QR)(QR) seed 263760 under modulus weighting, 2 % above: the series
//    resistor at 1e-32 ohm and the slower arc spread to 0.56 over 84 ohm;
//    the minimum holds 0.86 ohm in series and that arc on 45 ohm spread to
//    0.78, which neither the resistor back nor the arc at the plain
//    exponent alone led to;
//  - geometric capacitance seed 265906 under unity weighting, 5.5 % above:
//    the (RC) arc on 27 ohm at 97 s sharing the slow tail with the
//    diffusion, B at 23; the minimum holds that arc above the spectrum and
//    B at 11, which the arc above with B kept did not lead to;
//  - long diffusion seed 268076 under modulus weighting, 3.3 % above: the
//    (RC) arc on 24 ohm (540 % off) and the C(RO) arc on 42 ohm sharing one
//    feature at 5e-5 s; the minimum holds the feature in the C(RO) arc and
//    the (RC) arc on 0.8 ohm at 0.29 s, further than the moves apart reach;
//  - LR(QR)(QR) seed 273151 under unity weighting, 3.2 % above: the first
//    arc spread to 0.24 over 0.05 ohm (86 % off) at 180 s; the minimum
//    holds it on 6.4 mohm spread to 0.64 at 9e-3 s, between the places
//    that arc was tried at with the plain exponent;
//  - long diffusion seed 269127 under modulus weighting, 3.2 % above: the
//    (RC) arc on the large feature, the C(RO) arc on 1.3 ohm (510 % off)
//    beside a diffusion quicker than the lowest frequency; the minimum
//    exchanges them and holds the (RC) arc as 18 F in series, which the
//    exchange with that arc a capacitance of its own resistance at the
//    lowest frequency did not lead to;
//  - LR(QR)(QR) seed 282936 under unity weighting, 20 % above: the series
//    resistor at 1e-32 ohm, its 0.015 ohm held by the second arc above the
//    highest frequency, the first spread to 0.28 over both features; the
//    minimum holds the resistance in series and the two arcs at 6e-3 s and
//    5 s, which neither that arc above the highest frequency nor the
//    resistor back alone led to;
//  - R(CR)(QR) seed 287320 under modulus weighting, 2.2 % above: the (CR)
//    arc on 20 ohm at 0.3 s, four decades slower than the (QR) arc; the
//    minimum holds it on 21 ohm at 0.016 s, which the moves beside the
//    other arc or a decade further from it did not lead to;
//  - R(CR)(QR) seed 289096 under modulus weighting, 129 times above: the
//    (QR) arc spread to 0.46 over both features, the (CR) arc's 57 ohm at
//    4e-5 s left out; a small fit whose share ended the starts before the
//    move that leads to the minimum;
//  - R(RC)(C(RO)) seed 293028 under unity weighting, 2.4 % above: the
//    diffusion on 24 ohm at 0.11 s beside the C(RO) arc's 20 ohm at
//    0.06 s; the minimum exchanges the arcs and holds the (RC) arc on
//    38 ohm at 0.15 s and the diffusion on 5 ohm at 0.6 s, which the
//    exchange with the diffusion's time a decade longer on its own
//    resistance did not lead to;
//  - geometric capacitance seed 293949 under unity weighting, 2.7 % above:
//    the (RC) arc as 14 F in series on 17 ohm, its resistance left, beside
//    the diffusion on 30 ohm at B = 9.2; the minimum holds that arc on
//    29 ohm at 36 s and the diffusion on 5 ohm at B = 2.2, which neither
//    the arc nor the diffusion moved alone led to;
//  - LR(QR)(QR) seed 299538 under unity weighting, 11 % above: the slower
//    arc spread to 0.11 over 4e6 ohm, its resistor open; the minimum holds
//    it on 0.01 ohm spread to 0.91 at 4.5 s, which its moves on 4e6 ohm did
//    not lead to;
//  - LR(QR)(QR) seed 299266 under unity weighting, 2.3 % above: the series
//    resistor at 1e-6 ohm, its 0.75 ohm held by the first arc above the
//    highest frequency, the second spread to 0.66 over both features;
//  - R(RC)(C(RO)) seed 317296 under unity weighting, 23 % above: at the
//    values drawn, residuals of random signs, the (RC) arc on 2.4 ohm at
//    1.7e-4 s with its capacitor 76 % off; the minimum opens its resistor
//    and holds its capacitor as 1.3 F in series on the slow tail;
//  - geometric capacitance seed 318415 under unity weighting, 5.2 % above:
//    the (RC) arc as 17 F in series, its resistor on 2e5 ohm, beside the
//    diffusion at B = 11 (29 % off); the minimum holds that arc on 27 ohm
//    at 41 s and B at 1.9, which the arc at the lowest frequency on its
//    own 2e5 ohm, or with B kept, did not lead to;
//  - long diffusion seed 323130 under unity weighting, 3.9 % above: the
//    (RC) arc on the large feature, the C(RO) arc on 2.8 ohm (34 % off)
//    beside a quick diffusion; the minimum holds the C(RO) arc on that
//    feature and the (RC) arc as 16 F in series;
//  - long diffusion seed 331479 under modulus weighting, 2.6 % above: the
//    series resistor at 1e-4 ohm, its 8.1 ohm held by the (RC) arc above
//    the highest frequency; the minimum holds that resistance in series
//    and the arc on 16.5 ohm at 240 s, slower than the spectrum;
//  - long diffusion seed 329173 under unity weighting, 3.0 % above: the
//    diffusion on 0.6 ohm beside its arc's 3.7 ohm at B^2 = 33 s, beyond
//    the lowest frequency, B 62 % off and Yo 38 %; the minimum holds it at
//    0.9 s;
//  - R(QR)(QR) seed 340496 under unity weighting, 6.9 % above: the series
//    resistor at 0.04 ohm (degenerate), the first arc spread to 0.41 over
//    its resistance and its own feature, residuals of random signs; the
//    minimum holds 11.9 ohm in series and that arc at 0.82;
//  - LR(QR)(QR) seed 328149 under modulus weighting, 2.2 % above: the
//    series resistor at 1e-7 ohm, the first arc spread to 0.21 on 0.108
//    ohm; the minimum holds 0.06 ohm in series and that arc on 0.027 ohm,
//    which the arc placed again leads to only where it gives back the
//    resistance the series resistor takes;
//  - R(RC)(C(RO)) seed 311896 under unity weighting, 5.7 % above: a first
//    round exchanged the arcs, and the next ended with the diffusion at
//    B = 1.18 on 39 ohm; the minimum holds it at B = 1.91 on 48 ohm, which
//    the diffusion's time a decade longer leads to;
//  - geometric capacitance seed 360121 under modulus weighting, 2.6 %
//    above: the diffusion on 0.085 ohm at B^2 = 4.5 s, B and Yo both more
//    than 100 % off; the minimum holds it on 0.16 ohm at 3e-5 s, inside the
//    fast C(RO) arc;
//  - long diffusion seed 367501 under unity weighting, 4.9 % above: the
//    (RC) arc on 1.2 ohm (42 % off) at 3e-4 s and the diffusion at
//    B^2 = 513 s (B 157 % off); the minimum holds the arc on 3.1 ohm at
//    2.2 s and the diffusion at 86 s;
//  - R(CR)(QR) seed 367608 under unity weighting, 3.2 % above: the series
//    resistor at 0.25 ohm and the (CR) arc on 289 ohm (640 % off) at 190 s,
//    beyond the lowest frequency; the minimum holds 14 ohm in series and
//    that arc on 22 ohm at 8e-4 s;
//  - LR(QR)(QR) seed 371423 under unity weighting, 3.1 % above: the series
//    resistor at 1e-32 ohm, the first arc above the highest frequency on
//    its 2.3 ohm with its exponent at 1, the second spread to 0.21 over
//    both features; the minimum holds 2.4 ohm in series and the arcs at
//    2e-3 s and 2 s;
//  - R(CR)(QR) seed 372199 under modulus weighting, 3.3 % above: the
//    series resistor at 0.18 ohm and the (CR) arc a capacitance of 1.7 F
//    in series, its resistor open; the minimum holds 8.4 ohm in series and
//    that arc on 70 ohm at 4.6e-6 s, near the top of the spectrum;
//  - geometric capacitance seed 386930 under unity weighting, 4.2 % above:
//    the end near the values drawn, the diffusion at B^2 = 410 s (B 231 %
//    off, Yo 2 %); the minimum exchanges the arcs and holds the diffusion
//    at 4e4 s.
TEST_F(FitContinuations, SeededSpectraThatOnceEndedAboveEndAtTheMinimum) {
    struct Row {
        const char* code;
        const char* kind;
        int seed, weighting;
    };
    const Row rows[] = {
        {"R(CR)(QR)", "", 17, 1},
        {"R(C(R(QR)))", "", 377, 1},
        {"R(C(R(QR)))", "", 440, 1},
        {"R(Q(RW))", "", 472, 1},
        {"R(Q(RW))", "", 598, 1},
        {"R(Q(RW))", "two basins", 567, 1},
        {"LR(QR)(QR)", "", 226, 0},
        {"LR(QR)(QR)", "", 348, 0},
        {"R(RC)(C(RO))", "", 326, 0},
        {"R(RC)(C(RO))", "", 623, 1},
        {"R(RC)(C(RO))", "long diffusion", 384, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 240, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 240, 1},
        {"R(RC)(C(RO))", "long diffusion", 290, 0},
        {"R(CR)(QR)", "", 687, 1},
        {"R(CR)(QR)", "", 1362, 1},
        {"R(RC)(C(RO))", "long diffusion", 934, 1},
        {"R(RC)(C(RO))", "long diffusion", 1315, 1},
        {"R(RC)(C(RO))", "long diffusion", 1479, 0},
        {"R(CR)(QR)", "", 1206, 1},
        {"R(CR)(QR)", "", 1561, 1},
        {"R(CR)(QR)", "", 1664, 1},
        {"R(CR)(QR)", "", 2408, 1},
        {"R(CR)(QR)", "", 2114, 1},
        {"R(CR)(QR)", "", 1752, 1},
        {"R(CR)(QR)", "", 2361, 0},
        {"R(CR)(QR)", "", 3824, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 2911, 0},
        {"R(RC)(C(RO))", "", 3048, 0},
        {"R(RC)(C(RO))", "", 714, 0},
        {"R(RC)(C(RO))", "long diffusion", 381, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 3448, 1},
        {"R(RC)(C(RO))", "", 4144, 1},
        {"R(CR)(QR)", "", 662, 0},
        {"R(C(R(QR)))", "", 5167, 1},
        {"LR(QR)(QR)", "", 6169, 1},
        {"R(QR)(QR)", "", 4794, 0},
        {"R(CR)(QR)", "", 6461, 1},
        {"R(CR)(QR)", "", 9021, 1},
        {"R(CR)(QR)", "", 1170, 1},
        {"R(CR)(QR)", "", 11003, 1},
        {"R(CR)(QR)", "", 10826, 1},
        {"R(CR)(QR)", "", 9000, 1},
        {"R(CR)(QR)", "", 9958, 1},
        {"R(CR)(QR)", "", 7011, 1},
        {"R(CR)(QR)", "", 9618, 1},
        {"R(CR)(QR)", "", 11605, 0},
        {"R(CR)(QR)", "", 11074, 0},
        {"R(CR)(QR)", "", 14621, 1},
        {"R(CR)(QR)", "", 14784, 1},
        {"R(CR)(QR)", "", 12517, 1},
        {"R(CR)(QR)", "", 10468, 0},
        {"R(CR)(QR)", "", 15319, 1},
        {"R(CR)(QR)", "", 5423, 1},
        {"R(CR)(QR)", "", 14498, 1},
        {"R(CR)(QR)", "", 9489, 0},
        {"LR(QR)(QR)", "", 1491, 1},
        {"R(RC)(C(RO))", "", 18947, 0},
        {"R(RC)(C(RO))", "", 18017, 0},
        {"R(RC)(C(RO))", "", 12228, 0},
        {"R(RC)(C(RO))", "", 10867, 0},
        {"R(RC)(C(RO))", "", 13570, 0},
        {"LR(QR)(QR)", "", 22299, 1},
        {"R(CR)(QR)", "", 21282, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 21761, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 22953, 0},
        {"R(CR)(QR)", "", 22919, 1},
        {"R(CR)(QR)", "", 23060, 1},
        {"R(CR)(QR)", "", 24219, 1},
        {"R(CR)(QR)", "", 27101, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 25361, 0},
        {"LR(QR)(QR)", "", 25075, 0},
        {"R(CR)(QR)", "", 27820, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 28772, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 27248, 0},
        {"R(RC)(C(RO))", "long diffusion", 28662, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 29270, 1},
        {"R(RC)(C(RO))", "long diffusion", 30616, 1},
        {"R(RC)(C(RO))", "long diffusion", 31210, 1},
        {"R(RC)(C(RO))", "", 31568, 1},
        {"R(RC)(C(RO))", "", 32178, 1},
        {"R(RC)(C(RO))", "", 32436, 0},
        {"R(RC)(C(RO))", "", 32838, 0},
        {"R(RC)(C(RO))", "", 32798, 0},
        {"R(RC)(C(RO))", "", 32131, 1},
        {"R(RC)(C(RO))", "", 33989, 0},
        {"R(RC)(C(RO))", "", 35458, 0},
        {"R(RC)(C(RO))", "", 35458, 1},
        {"R(RC)(C(RO))", "long diffusion", 36643, 0},
        {"R(RC)(C(RO))", "long diffusion", 35746, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 35609, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 39765, 0},
        {"R(RC)(C(RO))", "long diffusion", 38566, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 39003, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 39003, 1},
        {"R(RC)(C(RO))", "", 39181, 0},
        {"R(RC)(C(RO))", "", 37686, 1},
        {"R(RC)(C(RO))", "", 35899, 0},
        {"R(RC)(C(RO))", "long diffusion", 36312, 0},
        {"LR(QR)(QR)", "", 40079, 1},
        {"R(RC)(C(RO))", "", 40390, 0},
        {"R(RC)(C(RO))", "", 42383, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 41944, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 42614, 0},
        {"R(RC)(C(RO))", "long diffusion", 43149, 0},
        {"R(RC)(C(RO))", "long diffusion", 43149, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 43507, 0},
        {"R(RC)(C(RO))", "", 43693, 1},
        {"R(RC)(C(RO))", "", 43111, 1},
        {"R(RC)(C(RO))", "long diffusion", 43320, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 3167, 0},
        {"R(RC)(C(RO))", "", 37984, 0},
        {"R(RC)(C(RO))", "", 42373, 0},
        {"R(RC)(C(RO))", "long diffusion", 2554, 0},
        {"LR(QR)(QR)", "", 46402, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 46354, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 45309, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 45493, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 47743, 0},
        {"LR(QR)(QR)", "", 48876, 1},
        {"R(RC)(C(RO))", "", 49310, 1},
        {"R(RC)(C(RO))", "long diffusion", 48059, 1},
        {"R(RC)(C(RO))", "long diffusion", 50444, 1},
        {"R(CR)(QR)", "", 50737, 1},
        {"R(RC)(C(RO))", "", 51731, 0},
        {"R(RC)(C(RO))", "long diffusion", 51996, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 51378, 1},
        {"R(RC)(C(RO))", "", 47682, 0},
        {"R(CR)(QR)", "", 52751, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 50387, 0},
        {"LR(QR)(QR)", "", 51312, 0},
        {"R(RC)(C(RO))", "long diffusion", 28073, 1},
        {"R(RC)(C(RO))", "long diffusion", 37567, 0},
        {"R(QR)(QR)", "", 53521, 1},
        {"R(CR)(QR)", "", 54177, 0},
        {"R(CR)(QR)", "", 46973, 1},
        {"R(RC)(C(RO))", "long diffusion", 57538, 1},
        {"LR(QR)(QR)", "", 47271, 0},
        {"LR(QR)(QR)", "", 45325, 0},
        {"LR(QR)(QR)", "", 62277, 1},
        {"LR(QR)(QR)", "", 65283, 1},
        {"R(QR)(QR)", "", 66532, 1},
        {"LR(QR)(QR)", "", 66771, 0},
        {"LR(QR)(QR)", "", 74805, 1},
        {"LR(QR)(QR)", "", 71926, 1},
        {"R(QR)(QR)", "", 58025, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 3517, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 3517, 1},
        {"LR(QR)(QR)", "", 92378, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 62691, 0},
        {"R(RC)(C(RO))", "long diffusion", 64563, 1},
        {"R(RC)(C(RO))", "", 65772, 0},
        {"R(RC)(C(RO))", "long diffusion", 67219, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 69302, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 69302, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 62429, 0},
        {"R(QR)(QR)", "", 110329, 0},
        {"LR(QR)(QR)", "", 122471, 1},
        {"LR(QR)(QR)", "", 110091, 0},
        {"R(RC)(C(RO))", "", 77351, 0},
        {"R(RC)(C(RO))", "", 68689, 1},
        {"R(RC)(C(RO))", "", 66368, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 80376, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 81551, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 85518, 0},
        {"R(CR)(QR)", "", 89715, 1},
        {"R(CR)(QR)", "", 94036, 1},
        {"R(CR)(QR)", "", 93547, 0},
        {"R(CR)(QR)", "", 97303, 1},
        {"R(RC)(C(RO))", "", 151341, 1},
        {"R(CR)(QR)", "", 152047, 1},
        {"R(RC)(C(RO))", "", 154075, 0},
        {"R(RC)(C(RO))", "", 153137, 0},
        {"LR(QR)(QR)", "", 158210, 1},
        {"R(RC)(C(RO))", "", 159267, 0},
        {"LR(QR)(QR)", "", 159217, 0},
        {"LR(QR)(QR)", "", 160735, 0},
        {"R(RC)(C(RO))", "", 162510, 0},
        {"R(RC)(C(RO))", "", 165391, 1},
        {"R(CR)(CR)", "", 166112, 0},
        {"R(RC)(C(RO))", "", 167218, 1},
        {"R(RC)(C(RO))", "", 169661, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 170621, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 171215, 0},
        {"R(RC)(C(RO))", "", 171591, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 169657, 0},
        {"R(C(R(QR)))", "", 170630, 1},
        {"R(RC)(C(RO))", "", 173436, 1},
        {"R(RC)(C(RO))", "long diffusion", 172509, 0},
        {"R(CR)(QR)", "", 181270, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 190532, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 194048, 0},
        {"R(CR)(QR)", "", 201015, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 199279, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 210129, 0},
        {"R(RC)(C(RO))", "long diffusion", 201234, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 212270, 0},
        {"R(CR)(QR)", "", 212878, 1},
        {"LR(QR)(QR)", "", 212810, 0},
        {"R(QR)(QR)", "", 224199, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 225337, 0},
        {"R(RC)(C(RO))", "", 228382, 0},
        {"R(RC)(C(RO))", "", 226714, 1},
        {"R(CR)(QR)", "", 235476, 1},
        {"R(RC)(C(RO))", "", 234022, 0},
        {"R(RC)(C(RO))", "", 230998, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 233823, 0},
        {"R(RC)(C(RO))", "", 238938, 0},
        {"R(RC)(C(RO))", "", 239803, 0},
        {"R(RC)(C(RO))", "", 240544, 1},
        {"R(RC)(C(RO))", "long diffusion", 243030, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 251888, 0},
        {"R(C(R(QR)))", "", 263487, 1},
        {"R(RC)(C(RO))", "", 264415, 0},
        {"R(QR)(QR)", "", 263760, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 265906, 0},
        {"R(RC)(C(RO))", "long diffusion", 268076, 1},
        {"LR(QR)(QR)", "", 273151, 0},
        {"R(RC)(C(RO))", "long diffusion", 269127, 1},
        {"LR(QR)(QR)", "", 282936, 0},
        {"R(CR)(QR)", "", 287320, 1},
        {"R(CR)(QR)", "", 289096, 1},
        {"R(RC)(C(RO))", "", 293028, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 293949, 0},
        {"LR(QR)(QR)", "", 299538, 0},
        {"LR(QR)(QR)", "", 299266, 0},
        {"R(RC)(C(RO))", "", 317296, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 318415, 0},
        {"R(RC)(C(RO))", "long diffusion", 323130, 0},
        {"R(RC)(C(RO))", "long diffusion", 331479, 1},
        {"R(RC)(C(RO))", "long diffusion", 329173, 0},
        {"R(QR)(QR)", "", 340496, 0},
        {"LR(QR)(QR)", "", 328149, 1},
        {"R(RC)(C(RO))", "", 311896, 0},
        {"R(RC)(C(RO))", "geometric capacitance", 360121, 1},
        {"R(RC)(C(RO))", "long diffusion", 367501, 0},
        {"R(CR)(QR)", "", 367608, 0},
        {"LR(QR)(QR)", "", 371423, 0},
        {"R(CR)(QR)", "", 372199, 1},
        {"R(RC)(C(RO))", "geometric capacitance", 386930, 0},
    };
    for (const Row& row : rows) {
        size_t c = 0;
        while (std::string(Circuits()[c].code) != row.code || std::string(Circuits()[c].kind) != row.kind) ++c;
        ExpectFitAtTheMinimum(c, row.seed, row.weighting);
    }
}

// The starts from where other descents led take their turns by kind and by
// place. Where several descents lost an arc and led to one place, the
// starts from there are followed once and the next lowest places get their
// turn: at the end of geometric capacitance seed 64465 under unity weighting
// four descents led to one place 0.5 % above the end and, each followed,
// took every turn from the one whose arc placed again leads to the minimum;
// the fit kept its end, 1.7 % above. And the descents that let a diffusion's
// time run on are followed apart from those that lost an arc: counted among
// them, they took the turn of the ring whose arc placed again leads long
// diffusion seed 64913 under unity weighting to its minimum, and the fit
// ended 0.8 % above. Each minimum, which the reference's own starts miss, is
// descended to in closed form from rounded values.
TEST_F(FitContinuations, StartsFromWhereDescentsLedTakeTheirTurnsByPlaceAndKind) {
    struct Row {
        const char* kind;
        int seed;
        std::vector<double> minimum;
    };
    const Row rows[] = {
        // The (RC) arc on the large feature, the C(RO) arc on the small slow one.
        {"geometric capacitance", 64465, {9.93, 55.4, 7.59e-4, 7.33e-3, 2.23, 0.131, 17.1}},
        // The (RC) arc on the slow tail, the C(RO) arc on the large feature.
        {"long diffusion", 64913, {0.3945, 0.653, 56.9, 2.63e-5, 25.9, 0.112, 0.166}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " seed " + std::to_string(row.seed));
        size_t c = 0;
        while (std::string(Circuits()[c].code) != "R(RC)(C(RO))" || std::string(Circuits()[c].kind) != row.kind) ++c;
        const Outcome o = FitFromAutomaticStarts(c, row.seed, 0);
        std::vector<double> p = row.minimum;
        const double minimum = ClosedFormLeastSquares(Circuits()[c].z, 0, p, Circuits()[c].exponents);
        EXPECT_LE(o.engine, (1.0 + 1e-4) * minimum) << Values(o.end);
    }
}

// A descent where a constant-phase exponent stands at 1 and the step would
// carry it above: LR(QR)(QR) seed 46402 under unity weighting ended 12 %
// above the minimum, the second arc's exponent at 1 and the series resistor
// holding resistance the minimum gives to that arc (0.29 ohm; the minimum's
// is nothing). The valley between leads straight down, but with the step
// cut back at the exponent after it was solved, the other values had moved
// for a step not taken: each descent of 600 evaluations gained 0.1 % to 1 %
// and ten of them ended where they began. Held at 1 while the step is
// solved, the exponent lets one descent follow the valley; from the values
// where that fit ended it reaches the closed-form descent's minimum.
TEST_F(FitContinuations, ADescentFollowsAValleyWithAnExponentHeldAtOne) {
    size_t c = 0;
    while (std::string(Circuits()[c].code) != "LR(QR)(QR)") ++c;
    const Case k = automatic::LoadCase(c, 46402);
    State().Options.Weighting = 0;
    const std::vector<double> ended = {2.212e-5, 0.2946, 0.2534, 0.5258, 0.3335, 1.507e-5, 1.0, 0.0849};
    SelectModel(k.circuit->code, ended);
    InitialEvaluation(State().Files.DataFileName, FitOptionsOf(State().Options));
    ParamArray<double> ln = State().Params.LnValue;
    for (size_t j = 0; j < ended.size(); ++j) ln[static_cast<int>(j) + 1] = std::log(ended[j]);
    const double from = ClosedFormChiSquare(k.circuit->z, 0, ended);
    ASSERT_NEAR(EvaluateChiSquare(ln, 0), from, 1e-9 * from);
    const double first = LocalDescent(ln, 0, 600);
    EXPECT_LT(first, 0.95 * from) << "one descent of 600 evaluations";
    const double descended = LocalDescent(ln, 0, 6000);
    std::vector<double> p = ended;
    const double closedForm = ClosedFormLeastSquares(k.circuit->z, 0, p, k.circuit->exponents);
    EXPECT_LE(descended, closedForm * (1.0 + 1e-4));
    EXPECT_LT(closedForm, 0.9 * from);
    // Where it leads the exponent stays at 1.
    EXPECT_NEAR(std::exp(ln[7]), 1.0, 1e-12);
}

// The batch takes the same road from a data file of its own (read afresh,
// every parameter free, automatic start values): the same spectrum, written
// as a file, ends at the minimum too.
TEST_F(FitContinuations, TheBatchRoadFromADataFileEndsAtTheMinimum) {
    const Case k = automatic::LoadCase(1, 3);
    const std::string file = State().Folders.DataFolder + "rqrw.txt";
    {
        std::ofstream out(file);
        out.precision(15);
        const SpectrumBlock& sp = State().Spectrum;
        for (int i = 1; i <= sp.PointCount; ++i)
            out << std::scientific << sp.Frequency[i] << ' ' << sp.ZReal[i] << ' ' << -sp.ZImag[i] << "\n";
    }
    FreshFitState();
    State().Options.Weighting = 0;
    SelectModel(k.circuit->code, std::vector<double>(k.truth.size(), 1.0));
    State().Run.BatchMode = true;
    State().Run.IterateMode = false;
    ASSERT_EQ(FitDataFile(file, {}).end, DataFitEnd::Fitted);
    ASSERT_EQ(State().Spectrum.PointCount, automatic::Points);
    std::vector<double> end;
    for (size_t j = 1; j <= k.truth.size(); ++j) end.push_back(std::fabs(Fitted(static_cast<int>(j))));
    const double engine = ClosedFormChiSquare(k.circuit->z, 0, end);
    EXPECT_LE(engine, (1.0 + kWithin) * automatic::ReferenceMinimum(k, 0, end)) << Values(end);
}

}  // namespace
}  // namespace pellucor::fittest

