// The fit driver: simulation, runs of iterations with their limits, stop
// requests, convergence tests, the fit-quality texts and the faults it must
// not have (divisor of zero, lost measured data, a clamp flag that forgets).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/FitRoad.h"
#include "core/Messages.h"
#include "core/ResultFiles.h"
#include "core/SafeFile.h"
#include "core/TextHelpers.h"
#include "fit_test_support.h"

using namespace pellucor;
using namespace pellucor::fittest;

namespace {

Cplx RCR(double w) { return 50.0 + 1.0 / (1.0 / 800 + J * w * 2e-5); }

void LoadRCR(int n = 40) {
    LoadSpectrum(RCR, n, 1e5, 0.1);
    SelectModel("R(CR)", {150, 8e-6, 3200});
}

// The modulus-weighted chi-squared of the fitted R(CR) values over the
// spectrum in memory: |Zm - Zc|^2 / |Zc|^2 summed over the points.
double FittedRcrChiSquare() {
    const SpectrumBlock& sp = State().Spectrum;
    double chi = 0;
    for (int i = 1; i <= sp.PointCount; ++i) {
        const Cplx zc = Fitted(1) + 1.0 / (1.0 / Fitted(3) + J * sp.Omega[i] * Fitted(2));
        chi += std::norm(Cplx(sp.ZReal[i], -sp.ZImag[i]) - zc) / std::norm(zc);
    }
    return chi;
}

}  // namespace

class FitDriver : public FitTest {};

TEST_F(FitDriver, SimulateBuildsTheFrequencyListAndTheSpectrum) {
    SelectModel("R(CR)", {50, 2e-5, 800});
    State().Run.SimulateMode = true;
    State().Options.NoiseType = -1;
    double chi = 99;
    ASSERT_EQ(Compute(State().Files.DataFileName, FitOptionsOf(State().Options), chi, true), ComputeDone);
    const SpectrumBlock& sp = State().Spectrum;
    EXPECT_EQ(sp.PointCount, 83);  // 10^6 down by factors of 0.8 while above 10^-2
    EXPECT_EQ(sp.Frequency[1], 1e6);
    EXPECT_NEAR(sp.Frequency[83], 1e6 * std::pow(0.8, 82), 1e-12);
    EXPECT_GT(sp.Frequency[83], 1e-2);
    EXPECT_LT(sp.Frequency[83] * 0.8, 1e-2);
    EXPECT_NEAR(sp.Omega[10], TwoPi * sp.Frequency[10], 1e-9);
    for (int i : {1, 40, 83}) {
        const Cplx z = RCR(TwoPi * sp.Frequency[i]);
        EXPECT_NEAR(sp.ZRealCalc[i], z.real(), 1e-9 * std::abs(z));
        EXPECT_NEAR(sp.ZImagCalc[i], -z.imag(), 1e-9 * std::abs(z));
    }
    EXPECT_EQ(chi, 0.0);
    EXPECT_EQ(State().Params.FreeCount, 0);
    EXPECT_TRUE(State().Run.SimulatedResults);
    EXPECT_TRUE(State().Run.ResultsComputed);
    // A start value of 0 is refused before anything is computed.
    State().Run.SimulatedResults = State().Run.ResultsComputed = false;
    Windows().Par->SetStartText(2, "0");
    EXPECT_EQ(Compute(State().Files.DataFileName, FitOptionsOf(State().Options), chi, true), ComputeInvalidParameters);
    EXPECT_FALSE(State().Run.ResultsComputed);
}

TEST_F(FitDriver, ARunRecordsItsHistoryAndStopsAtTheIterationLimit) {
    LoadRCR();
    State().Options.MaxIterations = 5;
    State().Fit.ChiSqTolerance = 0;  // neither test can hold
    State().Fit.ParamTolerance = 0;
    const std::string mat = MinimaMatrixPath(State().Files.DataFileName, "R(CR)");
    std::filesystem::remove(mat);
    EXPECT_EQ(RunFullFit(), RunOutcome::Finished);
    const IterationHistory& h = State().History;
    EXPECT_EQ(h.IterationCount, 5);
    EXPECT_EQ(h.StartTime[0], "14:05:09:250");  // the fixed clock of the test services
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(h.StartTime[i], h.EndTime[i - 1]);
        EXPECT_GT(h.ChiSqPerDof[i], 0.0);
    }
    EXPECT_NEAR(h.ValueMatrix[5 * 15 + 3], Fitted(3), 1e-12 * Fitted(3));
    EXPECT_EQ(h.ElapsedText, "   00:00:000");
    EXPECT_TRUE(std::filesystem::exists(mat));
    EXPECT_TRUE(std::filesystem::exists(StartPointMatrixPath(State().Files.DataFileName, "R(CR)")));
}

TEST_F(FitDriver, WithNothingFreeTheLoopDoesNotRun) {
    LoadSpectrum(RCR, 40, 1e5, 0.1);
    SelectModel("R(CR)", {50, 2e-5, 800}, {1, 2, 3});
    State().History.IterationCount = 7;
    EXPECT_EQ(RunFullFit(), RunOutcome::Finished);
    EXPECT_EQ(State().History.IterationCount, 0);
    EXPECT_EQ(State().Params.FreeCount, 0);
    EXPECT_NEAR(Fitted(3), 800, 1e-9);
}

TEST_F(FitDriver, AStopRequestAfterAnyStepEndsTheRunWithoutItsEndBlock) {
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        FreshFitState();
        LoadRCR();
        StartRunClock();
        InitialEvaluation(State().Files.DataFileName, FitOptionsOf(State().Options));
        const std::string mat = MinimaMatrixPath(State().Files.DataFileName, "R(CR)");
        std::filesystem::remove(mat);
        services.pump.calls = 0;
        services.pump.stopAfter = k;
        long long evaluationsAtStop = -1;
        services.pump.onStop = [&] {
            State().Run.StopRequested = true;
            evaluationsAtStop = CircuitEvaluationCount();
        };
        EXPECT_EQ(RunIterations(State().Files.DataFileName, FitOptionsOf(State().Options)), RunOutcome::Stopped);
        // Nothing was computed after the step that saw the request (the
        // enclosing levels only handle their own pending message on the way out).
        EXPECT_EQ(CircuitEvaluationCount(), evaluationsAtStop);
        EXPECT_LE(services.pump.calls, k + 2);
        EXPECT_EQ(State().History.IterationCount, 0);
        EXPECT_EQ(State().History.ElapsedText, "");
        EXPECT_FALSE(std::filesystem::exists(mat));
        EXPECT_GE(State().History.Iteration, 1);
        services.pump.onStop = nullptr;
    }
}

// A run that is stopped (or fails) has no end block; what it leaves for the
// history file must still be its own, not the count and execution time of
// the run before it.
TEST_F(FitDriver, AStoppedRunLeavesNoHistoryOfTheRunBeforeIt) {
    LoadRCR();
    State().Options.MaxIterations = 5;
    State().Fit.ChiSqTolerance = 0;  // the first run goes to its limit
    State().Fit.ParamTolerance = 0;
    services.clock.now = platform::DateTime::FromSerial(46000.0);  // midnight
    StartRunClock();
    InitialEvaluation(State().Files.DataFileName, FitOptionsOf(State().Options));
    services.clock.now = platform::DateTime::FromSerial(46000.0 + 75.0 / 86400.0);  // 1 min 15 s later
    ASSERT_EQ(RunIterations(State().Files.DataFileName, FitOptionsOf(State().Options)), RunOutcome::Finished);
    ASSERT_EQ(State().History.IterationCount, 5);
    ASSERT_EQ(State().History.ElapsedText, "   01:15:000");

    // The second run is stopped during its second iteration.
    StartRunClock();
    InitialEvaluation(State().Files.DataFileName, FitOptionsOf(State().Options));
    services.pump.calls = 0;
    int iterationAtStop = 0;
    services.pump.onStop = [&] {
        if (State().History.Iteration < 2) {
            services.pump.stopAfter = services.pump.calls + 1;
            return;
        }
        iterationAtStop = State().History.Iteration;
        State().Run.StopRequested = true;
    };
    services.pump.stopAfter = 1;
    ASSERT_EQ(RunIterations(State().Files.DataFileName, FitOptionsOf(State().Options)), RunOutcome::Stopped);
    services.pump.onStop = nullptr;
    ASSERT_EQ(iterationAtStop, 2);
    EXPECT_EQ(State().History.IterationCount, 0);
    EXPECT_EQ(State().History.ElapsedText, "");

    const std::string par = State().Folders.ParFolder + "stopped, R(CR).par";
    ASSERT_TRUE(WriteHistoryFile(par));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(HistoryFilePath(par), ResultFileByteLimit, &text));
    // Rows "  <iteration>        <ndir> ..." of the table: only the start row.
    EXPECT_NE(text.find("\n      0        "), std::string::npos) << text;
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(text.find("\n      " + std::to_string(i) + "        "), std::string::npos) << i << "\n" << text;
    // No execution time: the line names none.
    const size_t at = text.find("Execution time (mm:ss:zzz)  :");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.substr(at, text.find('\n', at) - at).find_first_of("0123456789"), std::string::npos) << text;
}

TEST_F(FitDriver, ConvergenceTestsAsATable) {
    ProgramState& s = State();
    s.Params.ParamCount = 1;
    s.Params.Kind[1] = 1;
    s.Fit.ParamTolerance = 0.1;
    struct Case {
        double oldValue, newValue, errorPct;
        int kind;
        bool expect;
    } cases[] = {
        {100.0, 100.05, 1.0, 1, true},    // 0.05 % change, 1 % error: 0.05 < 0.1
        {100.0, 100.5, 1.0, 1, false},    // 0.5 % change
        {100.0, 50.0, 1.0, 1, false},     // a falling parameter must not pass
        {100.0, 99.95, 1.0, 1, true},
        {100.0, 100.0, 0.0, 1, true},     // no error estimate, no change
        {100.0, 100.05, 0.0, 1, true},    // no error estimate: 0.05 % < 0.1 %
        {100.0, 101.0, 0.0, 1, false},    // no error estimate, 1 % change
        {100.0, 100.0, NAN, 1, true},     // undefined error, no change
        // An undefined error gives no scale: a parameter still moving has
        // not settled, however small the move.
        {100.0, 100.05, NAN, 1, false},
        {100.0, 99.999, NAN, 1, false},
        {100.0, 1e5, 1e9, 1, false},      // a jump of more than 5 in the logarithm
        {0.8, 0.5, 0.001, 6, true},       // exponent kinds never block
    };
    for (const Case& c : cases) {
        s.Params.Kind[1] = c.kind;
        ParamArray<double> old;
        old[1] = std::log(c.oldValue);
        s.Params.LnValue[1] = std::log(c.newValue);
        s.Params.Error[1] = c.errorPct;
        EXPECT_EQ(ParametersConverged(old, FitOptionsOf(State().Options)), c.expect) << c.oldValue << " -> " << c.newValue << " err " << c.errorPct;
    }
    // Standard deviations are compared in percent of the value.
    s.Options.ErrorAsStdDev = true;
    s.Params.Kind[1] = 1;
    ParamArray<double> old;
    old[1] = std::log(100.0);
    s.Params.LnValue[1] = std::log(100.05);
    s.Fit.ScaleVector[1] = 100.05;
    s.Params.Error[1] = 1.0;  // 1 ohm of 100: about 1 %
    EXPECT_TRUE(ParametersConverged(old, FitOptionsOf(State().Options)));
    s.Params.Error[1] = 0.1;  // 0.1 %: 0.05 / 0.1 = 0.5
    EXPECT_FALSE(ParametersConverged(old, FitOptionsOf(State().Options)));

    s.Fit.ChiSqTolerance = 1e-5;
    EXPECT_TRUE(ChiSquareConverged(1.0, 1.000005));
    EXPECT_FALSE(ChiSquareConverged(1.0, 1.0001));
    EXPECT_FALSE(ChiSquareConverged(2.0, 1.0));

    struct Step {
        int iteration, max;
        bool chi, par, expect;
    } steps[] = {
        {1, 10, true, false, false}, {3, 10, false, true, false}, {3, 10, true, true, true},
        {4, 10, true, false, true},  {4, 10, false, true, true},  {4, 10, false, false, false},
        {5, 5, false, false, true},  {2, 2, false, false, true},
    };
    for (const Step& st : steps)
        EXPECT_EQ(IterationConverged(st.iteration, st.max, st.chi, st.par), st.expect) << st.iteration;
}

TEST_F(FitDriver, FitQualityTexts) {
    ProgramState& s = State();
    s.Params.FreeCount = 2;
    s.Fit.ChiSqDof = 4;
    double chi = 0.04;
    s.Options.Weighting = 1;
    ShowFitQuality(chi, State().Options.Weighting);
    EXPECT_EQ(DefaultParamWindow().chiSqText, "0.01");
    EXPECT_EQ(DefaultParamWindow().errorEstimateText, "< 10 pct.");
    s.Options.Weighting = 0;
    ShowFitQuality(chi, State().Options.Weighting);
    EXPECT_EQ(DefaultParamWindow().errorEstimateText, "< 0.1 ohms");
    s.Run.PerAreaUnits = true;
    ShowFitQuality(chi, State().Options.Weighting);
    EXPECT_EQ(DefaultParamWindow().errorEstimateText, "< 0.1 ohms-cm2");
    s.Run.SimulateMode = true;
    ShowFitQuality(chi, State().Options.Weighting);
    EXPECT_EQ(chi, 0.0);
    EXPECT_EQ(DefaultParamWindow().chiSqText, "0");
}

TEST_F(FitDriver, BetweenIterationsValuesPassAsFourDigitTexts) {
    LoadRCR();
    StartRunClock();
    InitialEvaluation(State().Files.DataFileName, FitOptionsOf(State().Options));
    double expect[4];
    for (int j = 1; j <= 3; ++j) {
        const std::string text = FormatGeneral(Fitted(j), 4);
        EXPECT_EQ(DefaultParamWindow().end[j], text);
        expect[j] = std::strtod(text.c_str(), nullptr);
        Windows().Par->SetSearchBox(j, false);  // no rough search in this iteration
    }
    State().History.Iteration = 1;
    ASSERT_EQ(RunOneIteration(State().Files.DataFileName, FitOptionsOf(State().Options)), ComputeDone);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(State().Params.Value[j], expect[j]) << j;
}

TEST_F(FitDriver, ValidationSetsSignsFreeListAndFirstIterationResets) {
    LoadSpectrum(RCR, 20, 1e5, 0.1);
    SelectModel("R(QR)", {-20, 1e-4, 0.6, 500}, {4});
    ParamSet& p = State().Params;
    State().History.Iteration = 2;
    ASSERT_EQ(ValidateParameters(p.Value, p.ParamCount), 0);
    EXPECT_EQ(p.Sign[1], -1.0);
    EXPECT_EQ(p.Sign[2], 1.0);
    EXPECT_EQ(p.FreeCount, 3);
    EXPECT_EQ(p.FreeIndex[1], 1);
    EXPECT_EQ(p.FreeIndex[3], 3);
    EXPECT_EQ(p.Value[3], 0.8);  // a free exponent restarts at 0.8 in the first iterations
    EXPECT_EQ(p.Value[5], 1.0);
    State().History.Iteration = 3;
    ASSERT_EQ(ValidateParameters(p.Value, p.ParamCount), 0);
    EXPECT_EQ(p.Value[3], 0.6);
    Windows().Par->SetStartText(2, "1e-40");
    EXPECT_EQ(ValidateParameters(p.Value, p.ParamCount), 1);
}

TEST_F(FitDriver, TooFewPointsForTheFreeParametersAreRefused) {
    LoadSpectrum(RCR, 3, 1e3, 1);
    SelectModel("R(CR)", {50, 2e-5, 800});
    double chi = 0;
    EXPECT_EQ(Compute(State().Files.DataFileName, FitOptionsOf(State().Options), chi, true), ComputeTooFewPoints);
    EXPECT_FALSE(State().Run.ResultsComputed);
    ASSERT_FALSE(services.messages.transcript().empty());
    EXPECT_EQ(services.messages.transcript().back().text, FitRefusedText);
    EXPECT_EQ(RunIterations(State().Files.DataFileName, FitOptionsOf(State().Options)), RunOutcome::Failed);
    EXPECT_FALSE(State().Run.ResultsComputed);
    // A fit needs a degree of freedom per free parameter and per parameter
    // of the code (the divisor of the saved chi-squared, points - P - 1).
    struct Case {
        int points;
        std::vector<int> fixed;
        int result;
    } cases[] = {
        {4, {}, ComputeTooFewPoints},   // 4 - 3 = 1, but 4 - 3 - 1 = 0
        {4, {2}, ComputeTooFewPoints},  // 4 - 2 = 2, but 4 - 3 - 1 = 0
        {5, {2}, ComputeDone},
        {5, {}, ComputeDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        FreshFitState();
        services.messages.clear();
        LoadSpectrum(RCR, c.points, 1e3, 1);
        SelectModel("R(CR)", {50, 2e-5, 800}, c.fixed);
        EXPECT_EQ(Compute(State().Files.DataFileName, FitOptionsOf(State().Options), chi, true), c.result);
        EXPECT_EQ(services.messages.transcript().size(), c.result == ComputeDone ? 0u : 1u);
    }
    // 15 points and 14 free parameters leave the saved chi-squared no divisor.
    FreshFitState();
    LoadSpectrum(RCR, 15, 1e5, 0.1);
    SelectModel("R(CR)(CR)(CR)(CR)(CR)(CR)R", {50, 2e-5, 800, 1e-6, 10, 1e-7, 5, 1e-8, 3, 1e-4, 7, 1e-3, 9, 2});
    EXPECT_EQ(Compute(State().Files.DataFileName, FitOptionsOf(State().Options), chi, true), ComputeTooFewPoints);
    EXPECT_EQ(RunIterations(State().Files.DataFileName, FitOptionsOf(State().Options)), RunOutcome::Failed);
}

TEST_F(FitDriver, AFitWithoutAFiniteChiSquaredFailsAndKeepsThePreviousResults) {
    LoadRCR();
    ASSERT_EQ(RunFullFit(), RunOutcome::Finished);
    const ParamSet before = State().Params;
    const double chiBefore = State().Fit.ChiSq;
    const SpectrumBlock spectrumBefore = State().Spectrum;
    ASSERT_TRUE(std::isfinite(chiBefore));

    // Impedances near 1e300: every squared residual overflows.
    SpectrumBlock& sp = State().Spectrum;
    for (int i = 1; i <= sp.PointCount; ++i) {
        sp.ZReal[i] *= 1e297;
        sp.ZImag[i] *= 1e297;
    }
    services.messages.clear();
    EXPECT_EQ(RunIterations(State().Files.DataFileName, FitOptionsOf(State().Options)), RunOutcome::Failed);
    EXPECT_FALSE(State().Run.ResultsComputed);
    // Said once, by the rough search's trial fit; the iteration does not fit
    // again only to say it a second time.
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].text, FitFailedText);
    EXPECT_EQ(State().Fit.ChiSq, chiBefore);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(State().Params.LnValue[j], before.LnValue[j]) << j;
        EXPECT_EQ(State().Params.Error[j], before.Error[j]) << j;
        EXPECT_EQ(State().Params.Sign[j], before.Sign[j]) << j;
    }
    for (int i = 1; i <= sp.PointCount; ++i) {
        EXPECT_EQ(sp.ZRealCalc[i], spectrumBefore.ZRealCalc[i]) << i;
        EXPECT_EQ(sp.ZImagCalc[i], spectrumBefore.ZImagCalc[i]) << i;
    }
}

// With nothing free the computation only evaluates; a chi-squared that is
// no finite number is no result either: refused as a fit is, the rows and
// values before stay and nothing is marked computed.
TEST_F(FitDriver, AnEvaluationWithoutAFiniteChiSquaredIsNoResult) {
    LoadRCR();
    ASSERT_EQ(RunFullFit(), RunOutcome::Finished);
    const SpectrumBlock spectrumBefore = State().Spectrum;
    const double chiBefore = State().Fit.ChiSq;
    SpectrumBlock& sp = State().Spectrum;
    for (int i = 1; i <= sp.PointCount; ++i) {
        sp.ZReal[i] *= 1e297;
        sp.ZImag[i] *= 1e297;
    }
    Windows().Par->LockAllParameters();
    services.messages.clear();
    EXPECT_EQ(ComputeAndShow(State().Files.DataFileName, FitOptionsOf(State().Options)), ComputeNotFinite);
    EXPECT_EQ(State().Params.FreeCount, 0);
    EXPECT_FALSE(State().Run.ResultsComputed);
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].text, FitFailedText);
    EXPECT_EQ(State().Fit.ChiSq, chiBefore);
    for (int i = 1; i <= sp.PointCount; ++i) {
        EXPECT_EQ(sp.ZRealCalc[i], spectrumBefore.ZRealCalc[i]) << i;
        EXPECT_EQ(sp.ZImagCalc[i], spectrumBefore.ZImagCalc[i]) << i;
    }
}

TEST_F(FitDriver, CalculatedRowsAreTheModelAsTheEvaluatorFittedIt) {
    // R(QR) with the exponent fixed at 1.2: the evaluator limits it to 0.99,
    // so the rows shown and saved must be R0 + 1/(Q (jw)^0.99 + 1/R1) with the
    // fitted values, worked out here.
    auto z = [](double w) { return 20.0 + 1.0 / (1.0 / 500 + Cpe(2e-5, 0.99, w)); };
    LoadSpectrum(z, 30, 1e4, 0.01);
    SelectModel("R(QR)", {30, 1e-5, 1.2, 300}, {3});
    ASSERT_EQ(RunFullFit(), RunOutcome::Finished);
    const SpectrumBlock& sp = State().Spectrum;
    for (int i = 1; i <= sp.PointCount; ++i) {
        const Cplx expect = Fitted(1) + 1.0 / (1.0 / Fitted(4) + Cpe(Fitted(2), 0.99, TwoPi * sp.Frequency[i]));
        EXPECT_NEAR(sp.ZRealCalc[i], expect.real(), 1e-9 * std::abs(expect)) << i;
        EXPECT_NEAR(sp.ZImagCalc[i], -expect.imag(), 1e-9 * std::abs(expect)) << i;
    }
}

TEST_F(FitDriver, ChiSquaredPerDegreeOfFreedomIsUndefinedWithoutOne) {
    // Nothing free and as many points as parameters plus one: no degree of freedom.
    LoadSpectrum(RCR, 4, 1e3, 1);
    SelectModel("R(CR)", {50, 2e-5, 800}, {1, 2, 3});
    ProgramState& s = State();
    ASSERT_EQ(s.Fit.ChiSqDivisor, 0);
    // Evaluated only, and shown.
    ASSERT_EQ(ComputeAndShow(s.Files.DataFileName, FitOptionsOf(State().Options)), ComputeDone);
    ASSERT_EQ(s.Params.FreeCount, 0);
    EXPECT_EQ(DefaultParamWindow().chiSqText, FormatGeneral(std::nan(""), 4));
    EXPECT_NE(DefaultParamWindow().chiSqText, "0");
    EXPECT_TRUE(std::isnan(ChiSqPerDegreeOfFreedom(0.0)));
}

// A fit's chi-squared per degree of freedom is over its free parameters;
// what is written, read or parsed after it leaves that value as it is (the
// parameter file states its own, over the parameters plus one). Summed here
// from the fitted values with the modulus weighting.
TEST_F(FitDriver, WhatFollowsAFitLeavesItsChiSquaredPerDegreeOfFreedom) {
    LoadSpectrum(RCR, 30, 1e5, 0.1, 0.005);
    SelectModel("R(CR)", {150, 2e-5, 3200}, {2});  // C fixed: two free
    ASSERT_EQ(RunFullFit(), RunOutcome::Finished);
    const ProgramState& s = State();
    const double chi = FittedRcrChiSquare();
    ASSERT_GT(chi, 1e-5);
    const std::string par = s.Folders.ParFolder + "synthetic, R(CR).par";
    struct Step {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"the end of the run (iteration matrices written)", [] {}},
        {"the parameter file", [&par] { ASSERT_TRUE(WriteParameterFile(State().Files.DataFileName, par)); }},
        {"the history file", [&par] { ASSERT_TRUE(WriteHistoryFile(par)); }},
        {"the iteration matrices again",
         [] { ASSERT_TRUE(WriteMinimaMatrix(State().Files.DataFileName, State().Circuit.Code)); }},
        {"a parse of the code", [] { ParseCircuitCode(State().Circuit.Code); }},
    };
    for (const Step& st : steps) {
        st.run();
        EXPECT_NEAR(ChiSqPerDegreeOfFreedom(s.Fit.ChiSq), chi / (30 - 2), 1e-9 * chi) << st.name;
        double shown = s.Fit.ChiSq;
        ShowFitQuality(shown, State().Options.Weighting);
        EXPECT_EQ(DefaultParamWindow().chiSqText, FormatGeneral(chi / (30 - 2), 4)) << st.name;
    }
    // The file's line, over 30 - 3 - 1, and the divisor of the parse as stated.
    std::ifstream in(par);
    std::string line;
    for (int i = 1; i <= 8; ++i) std::getline(in, line);
    EXPECT_NEAR(std::stod(line), chi / 26, 5e-4 * chi / 26) << line;
    EXPECT_EQ(s.Fit.ChiSqDivisor, 30 - 3 - 1);
}

// A run that starts from the results in memory (a refit straight after a
// save) records them in its start slot over the degrees of freedom of the
// fit, as its iterations are, not over those of the save's parse.
TEST_F(FitDriver, ARefitAfterASaveStartsItsHistoryOverTheFitsDegreesOfFreedom) {
    LoadSpectrum(RCR, 30, 1e5, 0.1, 0.005);
    SelectModel("R(CR)", {150, 2e-5, 3200}, {2});  // C fixed: two free
    ASSERT_EQ(RunFullFit(), RunOutcome::Finished);
    const double chi = FittedRcrChiSquare();
    ASSERT_TRUE(WriteParameterFile(State().Files.DataFileName, State().Folders.ParFolder + "synthetic, R(CR).par"));
    StartRunClock();
    ASSERT_EQ(RunIterations(State().Files.DataFileName, FitOptionsOf(State().Options)), RunOutcome::Finished);
    const IterationHistory& h = State().History;
    EXPECT_NEAR(h.ChiSqPerDof[0], chi / (30 - 2), 1e-9 * chi);
    EXPECT_NEAR(h.ChiSqPerDof[h.IterationCount], FittedRcrChiSquare() / (30 - 2), 1e-9 * chi);
}

TEST_F(FitDriver, ModelInfoWithNothingFreeShowsNoErrorEstimate) {
    ProgramState& s = State();
    s.Params.FreeCount = 0;
    s.Fit.ChiSq = 0.25;
    DefaultParamWindow().errorEstimateText = "< 3 pct.";
    Windows().Par->ShowModelInfo("d.txt");
    EXPECT_EQ(DefaultParamWindow().chiSqText, "0.25");
    EXPECT_EQ(DefaultParamWindow().errorEstimateText, "");
}


TEST_F(FitDriver, MeasuredDataOfAnyOriginSurviveASimulation) {
    // Data that came from no file (pasted, from a model window) are fitted
    // after a simulation replaced the frequency list.
    LoadRCR(30);
    State().Files.DataFileName = State().Folders.DataFolder + "never-written.txt";
    const double f7 = State().Spectrum.Frequency[7], z7 = State().Spectrum.ZReal[7];
    State().Run.SimulateMode = true;
    double chi = 0;
    ASSERT_EQ(Compute(State().Files.DataFileName, FitOptionsOf(State().Options), chi, true), ComputeDone);
    ASSERT_EQ(State().Spectrum.PointCount, 83);
    State().Run.SimulateMode = false;
    Windows().Par->FreeAllParameters();
    ASSERT_EQ(Compute(State().Files.DataFileName, FitOptionsOf(State().Options), chi, true), ComputeDone);
    EXPECT_EQ(State().Spectrum.PointCount, 30);
    EXPECT_EQ(State().Spectrum.Frequency[7], f7);
    EXPECT_EQ(State().Spectrum.ZReal[7], z7);
    EXPECT_FALSE(State().Run.SimulatedResults);
    EXPECT_TRUE(services.messages.transcript().empty());
}

TEST_F(FitDriver, DataWrittenAfterTheSimulationAreTheOnesFitted) {
    LoadRCR(30);
    State().Run.SimulateMode = true;
    double chi = 0;
    ASSERT_EQ(Compute(State().Files.DataFileName, FitOptionsOf(State().Options), chi, true), ComputeDone);
    // A model window writes a new spectrum of 25 points.
    LoadSpectrum(RCR, 25, 1e4, 1);
    State().Run.SimulateMode = false;
    Windows().Par->FreeAllParameters();
    ASSERT_EQ(Compute(State().Files.DataFileName, FitOptionsOf(State().Options), chi, true), ComputeDone);
    EXPECT_EQ(State().Spectrum.PointCount, 25);
    EXPECT_EQ(State().Spectrum.Frequency[1], 1e4);
}

TEST_F(FitDriver, UnreadableDataAfterASimulationFailTheRun) {
    // A simulation without measured data in memory, then a fit whose data
    // file cannot be read: message 2, failure, the rows as they were.
    SelectModel("R(CR)", {50, 2e-5, 800});
    State().Run.SimulateMode = true;
    double chi = 0;
    ASSERT_EQ(Compute(State().Files.DataFileName, FitOptionsOf(State().Options), chi, true), ComputeDone);
    State().Files.DataFileName = State().Folders.DataFolder + "missing-file.txt";
    std::filesystem::remove(State().Files.DataFileName);
    State().Run.SimulateMode = false;
    State().Run.DataLoaded = State().Run.ModelValid = true;
    Windows().Par->FreeAllParameters();
    services.messages.clear();
    EXPECT_EQ(Compute(State().Files.DataFileName, FitOptionsOf(State().Options), chi, true), ComputeDataUnavailable);
    EXPECT_FALSE(State().Run.ResultsComputed);
    EXPECT_EQ(State().Spectrum.PointCount, 83);
    bool sawMessage2 = false;
    for (const auto& m : services.messages.transcript())
        if (m.text == FindMessage(2)->text && m.caption == FindMessage(2)->caption) sawMessage2 = true;
    EXPECT_TRUE(sawMessage2);
    EXPECT_EQ(RunIterations(State().Files.DataFileName, FitOptionsOf(State().Options)), RunOutcome::Failed);
    EXPECT_FALSE(State().Run.ResultsComputed);
}

TEST_F(FitDriver, AClampedExponentStaysFlaggedForTheWholeRun) {
    // Two constant-phase elements; the first exponent is fixed at 1.2 (the
    // evaluator uses 0.99), the second is fine. The evaluator's flag follows
    // the last element it met; the run must still report the clamp.
    auto z = [](double w) {
        return 10.0 + 1.0 / (1.0 / 100 + Cpe(1e-5, 0.99, w)) + 1.0 / (1.0 / 300 + Cpe(1e-3, 0.7, w));
    };
    LoadSpectrum(z, 20, 1e5, 0.1);
    SelectModel("R(QR)(QR)", {10, 1e-5, 1.2, 100, 1e-3, 0.7, 300}, {1, 3, 4, 6, 7});
    EXPECT_EQ(RunFullFit(), RunOutcome::Finished);
    EXPECT_TRUE(State().Fit.CpeExponentClamped);
    // The next run starts afresh.
    SelectModel("R(QR)(QR)", {10, 1e-5, 0.99, 100, 1e-3, 0.7, 300}, {1, 3, 4, 6, 7});
    EXPECT_EQ(RunFullFit(), RunOutcome::Finished);
    EXPECT_FALSE(State().Fit.CpeExponentClamped);
}

TEST_F(FitDriver, SmallQueries) {
    ProgramState& s = State();
    s.Params.ParamCount = 4;
    s.Params.Fixed[1] = true;
    s.Params.Fixed[3] = true;
    EXPECT_EQ(FixedParameterMask(), 16 + 4);
    s.Params.SearchSelect[1] = s.Params.SearchSelect[2] = s.Params.SearchSelect[4] = true;
    EXPECT_EQ(CountSearchParameters(), 2);
    for (int i = 1; i <= 4; ++i) s.Params.Value[i] = i;
    s.Params.Value[5] = 100;
    EXPECT_EQ(SumStartValues(), 10.0);
    s.Options.Weighting = 2;
    s.Options.ErrorAsStdDev = false;
    s.Options.AutoSignZImag = true;
    s.Options.ReverseZImag = false;
    s.Run.ConductiveSystem = true;
    EXPECT_EQ(PackOptionFlags(), 128 + 16 + 8 + 2);
}

TEST_F(FitDriver, TheStartSlotHoldsTheStateBeforeTheFirstIteration) {
    // R(CR) with C fixed: two free parameters, so two searched every time
    // (four or fewer parameters are all selected, fixed ones are not counted).
    LoadSpectrum(RCR, 30, 1e5, 0.1);
    SelectModel("R(CR)", {150, 2e-5, 3200}, {2});
    State().Options.MaxIterations = 5;
    StartRunClock();
    InitialEvaluation(State().Files.DataFileName, FitOptionsOf(State().Options));
    const ProgramState& s = State();
    double start[4], atStart[4];
    for (int j = 1; j <= 3; ++j) {
        start[j] = s.Params.Value[j];
        atStart[j] = Fitted(j);
    }
    const double chiPerDof = s.Fit.ChiSq / (30 - 2);
    ASSERT_EQ(RunIterations(State().Files.DataFileName, FitOptionsOf(State().Options)), RunOutcome::Finished);
    const IterationHistory& h = s.History;
    ASSERT_GE(h.IterationCount, 1);
    EXPECT_EQ(h.Ndir[0], 2);
    EXPECT_NEAR(h.ChiSqPerDof[0], chiPerDof, 1e-12 * chiPerDof);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(h.StartMatrix[j], start[j]) << j;
        EXPECT_EQ(h.ValueMatrix[j], atStart[j]) << j;
    }
    for (int i = 1; i <= h.IterationCount; ++i) EXPECT_EQ(h.Ndir[i], 2) << i;
    // The last slot holds the run's result; the fixed value never moved.
    const int last = h.IterationCount * 15;
    EXPECT_EQ(h.ValueMatrix[last + 3], Fitted(3));
    EXPECT_NEAR(h.ValueMatrix[last + 2], 2e-5, 1e-18);
    EXPECT_NEAR(Fitted(1), 50, 1e-3);
    EXPECT_NEAR(Fitted(3), 800, 1e-2);
    // The chi-squared per degree of freedom is over the free parameters.
    EXPECT_NEAR(h.ChiSqPerDof[h.IterationCount], s.Fit.ChiSq / 28, 1e-15);
    EXPECT_EQ(DefaultParamWindow().chiSqText, FormatGeneral(s.Fit.ChiSq / 28, 4));

    // Batch runs keep no value tables but still write the matrix files.
    FreshFitState();
    LoadSpectrum(RCR, 30, 1e5, 0.1);
    SelectModel("R(CR)", {150, 2e-5, 3200}, {2});
    State().Run.IterateMode = false;
    State().Run.BatchMode = true;
    const std::string mat = MinimaMatrixPath(State().Files.DataFileName, "R(CR)");
    std::filesystem::remove(mat);
    EXPECT_EQ(RunFullFit(), RunOutcome::Finished);
    for (int k = 1; k <= 45; ++k) EXPECT_EQ(State().History.ValueMatrix[k], 0.0) << k;
    EXPECT_TRUE(std::filesystem::exists(mat));
}

TEST_F(FitDriver, ANegativeStartValueIsFittedInItsMagnitudeAndKeepsItsSign) {
    // Z = -40 + 800 || C: the series resistance is negative.
    auto z = [](double w) { return -40.0 + 1.0 / (1.0 / 800 + J * w * 2e-5); };
    LoadSpectrum(z, 40, 1e5, 0.1);
    SelectModel("R(CR)", {-100, 5e-5, 2000});
    EXPECT_EQ(RunFullFit(), RunOutcome::Finished);
    const ParamSet& p = State().Params;
    EXPECT_EQ(p.Sign[1], -1.0);
    EXPECT_NEAR(Fitted(1), -40.0, 1e-3);
    EXPECT_NEAR(Fitted(2), 2e-5, 1e-9);
    EXPECT_NEAR(Fitted(3), 800.0, 1e-2);
    EXPECT_EQ(DefaultParamWindow().end[1].substr(0, 1), "-");
}

// The fit road of a data file owns the reset between fits: whatever the fit
// before left (signs, fixed and search choices, a search request, applied
// start values, a sample area, the iteration and chi-squared), the fit of
// the next file ends exactly where a fit of that file alone ends.
TEST_F(FitDriver, AFitOfADataFileStartsFromNothingTheFitBeforeLeft) {
    auto write = [](const std::string& name, double rs, double c, double rp) {
        const std::string path = State().Folders.DataFolder + name;
        std::ofstream out(path);
        out.precision(12);
        for (int k = 0; k < 30; ++k) {
            const double f = 1e5 * std::pow(10.0, -k / 5.0);
            const Cplx z = rs + 1.0 / (1.0 / rp + J * TwoPi * f * c);
            out << std::scientific << f << ' ' << z.real() << ' ' << z.imag() << "\n";
        }
        return path;
    };
    const std::string first = write("first.txt", 20, 3e-6, 400);
    const std::string second = write("second.txt", 50, 2e-5, 800);
    auto fit = [](const std::string& file) {
        SelectModel("R(CR)", {1, 1, 1});
        return FitDataFile(file, {});
    };

    ASSERT_EQ(fit(second).end, DataFitEnd::Fitted);
    const ParamSet alone = State().Params;
    const double chiAlone = State().Fit.ChiSq;

    FreshFitState();
    ASSERT_EQ(fit(first).end, DataFitEnd::Fitted);
    ProgramState& s = State();
    Windows().Par->SetFixedBox(1, true);
    Windows().Par->SetSignBox(2, true);
    Windows().Par->SetSearchBox(3, true);
    s.Params.Sign[2] = -1.0;
    s.Run.SearchRequested = s.Run.StartValuesApplied = s.Run.UserStartValues = s.Run.PerAreaUnits = true;
    s.Fit.SampleArea = 2.5;
    s.History.Iteration = 7;
    s.Fit.ChiSq = 3.0;
    const DataFitResult next = FitDataFile(second, {});
    ASSERT_EQ(next.end, DataFitEnd::Fitted);
    EXPECT_EQ(s.Fit.ChiSq, chiAlone);
    EXPECT_EQ(s.Fit.SampleArea, 1.0);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(s.Params.LnValue[j], alone.LnValue[j]) << j;
        EXPECT_EQ(s.Params.Sign[j], alone.Sign[j]) << j;
        EXPECT_EQ(s.Params.Fixed[j], alone.Fixed[j]) << j;
    }
    EXPECT_EQ(FitDataFile(State().Folders.DataFolder + "missing.txt", {}).end, DataFitEnd::DataRefused);
}

// The road as the main window takes it, on the data and the values as they
// stand: each step through the caller's step runner (its run lock), the
// question between the steps asked outside both with the evaluation's
// result, a step the runner refuses not run, nothing read afresh or freed,
// and without the evaluation the iterations go on from the values the fit
// before left instead of automatic start values.
TEST_F(FitDriver, TheFitRoadRunsEachStepThroughTheCallersRunnerAndAsksBetweenThem) {
    struct Case {
        const char* name;
        bool evaluate;
        int refusedStep;  // 0 none, 1 the first step the road takes, 2 the second
        bool goOn;
        DataFitEnd end;
        const char* trace;
    };
    const Case cases[] = {
        {"both steps", true, 0, true, DataFitEnd::Fitted, "[] between(0) [iterations] "},
        {"a no between", true, 0, false, DataFitEnd::NotEvaluated, "[] between(0) "},
        {"evaluation refused", true, 1, false, DataFitEnd::NotEvaluated, "refused between(U) "},
        {"iterations refused", true, 2, true, DataFitEnd::Refused, "[] between(0) refused "},
        {"values left", false, 0, true, DataFitEnd::Fitted, "between(0) [iterations] "},
        {"values left, refused", false, 1, true, DataFitEnd::Refused, "between(0) refused "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshFitState();
        LoadRCR();
        SelectModel("R(CR)", {50, 2e-5, 800}, {1});
        double leftC = 2e-5;
        if (!c.evaluate) {
            // A fit before, from typed values, whose end the run goes on from.
            FitRoadOptions first;
            first.readFile = false;
            ASSERT_EQ(FitDataFile(State().Files.DataFileName, first).end, DataFitEnd::Fitted);
            leftC = Fitted(2);
        }
        State().Run.StartValuesApplied = false;  // an evaluation would put automatic values
        State().History.IterationCount = 0;
        std::string trace;
        int steps = 0;
        double startR = 0, startC = 0;
        FitRoadOptions road;
        road.readFile = false;
        road.evaluateStartValues = c.evaluate;
        road.stepRunner = [&](const std::function<void()>& step) {
            if (++steps == c.refusedStep) {
                trace += "refused ";
                return false;
            }
            trace += "[";
            step();
            trace += "] ";
            return true;
        };
        road.afterStartValues = [&](int evaluation) {
            trace += "between(" + (evaluation == ComputeDataUnavailable ? std::string("U") : std::to_string(evaluation)) +
                     ") ";
            return c.goOn;
        };
        road.runner = [&](const std::function<RunOutcome()>& iterations) {
            trace += "iterations";
            startR = Fitted(1);
            startC = Fitted(2);
            return iterations();
        };
        const DataFitResult fit = FitDataFile(State().Files.DataFileName, road);
        EXPECT_EQ(fit.end, c.end);
        EXPECT_EQ(trace, c.trace);
        if (c.end != DataFitEnd::Fitted) {
            EXPECT_EQ(State().History.IterationCount, 0);
            continue;
        }
        EXPECT_EQ(Fitted(1), startR);  // still fixed
        if (c.evaluate) {
            EXPECT_NE(startC, leftC);  // the automatic start values
        } else {
            EXPECT_NEAR(startR, 50.0, 1e-12);
            EXPECT_EQ(startC, leftC);
        }
    }
}

namespace {

Cplx RcrOf(const std::vector<double>& p, double w) { return p[0] + 1.0 / (1.0 / p[2] + J * w * p[1]); }

std::vector<double> FittedRcr() { return {Fitted(1), Fitted(2), Fitted(3)}; }

}  // namespace

// The start values are evaluated with modulus weighting whatever weighting
// the person chose, and the program's options stay as chosen meanwhile: a
// window that shows them or a file that records them during the evaluation
// (each pumped message may do either) must not see another weighting.
TEST_F(FitDriver, TheStartValuesAreWeightedByModulusAndTheChosenWeightingStaysMeanwhile) {
    LoadSpectrum(RCR, 30, 1e5, 0.1, 0.01);
    SelectModel("R(CR)", {40, 3e-5, 900});
    State().Options.Weighting = UnityWeighting;
    std::vector<int> seen;
    services.pump.stopAfter = 1;
    services.pump.onStop = [&] {
        seen.push_back(State().Options.Weighting);
        services.pump.stopAfter = services.pump.calls + 1;
    };
    StartRunClock();
    ASSERT_EQ(InitialEvaluation(State().Files.DataFileName, FitOptionsOf(State().Options)), ComputeDone);
    services.pump.onStop = nullptr;

    // The evaluation's chi-squared is the modulus-weighted one of its values
    // (the unity-weighted sum is about |Z|^2, 1e4 to 1e6 times larger here),
    // at the closed-form minimum of that weighting.
    const double chi = State().Fit.ChiSq;
    EXPECT_NEAR(chi, ClosedFormChiSquare(RcrOf, ModulusWeighting, FittedRcr()), 1e-9 * chi);
    std::vector<double> best{40, 3e-5, 900};
    const double minimum = ClosedFormLeastSquares(RcrOf, ModulusWeighting, best);
    EXPECT_NEAR(chi, minimum, 1e-3 * minimum);
    ASSERT_FALSE(seen.empty());
    for (int w : seen) EXPECT_EQ(w, UnityWeighting);
    EXPECT_EQ(State().Options.Weighting, UnityWeighting);
}

// Every step of a run (the evaluations, the errors, the search choice, the
// convergence tests and the iteration limit, the descents after the
// iterations) takes the settings the fit road is given: a fit given settings
// other than the program's options ends bit for bit where a fit under those
// options ends, and the options stay as they were.
TEST_F(FitDriver, AFitTakesTheSettingsItIsGivenNotTheProgramsOptions) {
    struct Case {
        const char* name;
        FitOptions settings;
    };
    const Case cases[] = {
        {"unity", {UnityWeighting, false, 10}},
        {"modulus", {ModulusWeighting, false, 10}},
        {"unity, errors as standard deviations", {UnityWeighting, true, 10}},
        {"modulus, two iterations", {ModulusWeighting, false, 2}},
    };
    struct End {
        ParamSet params;
        double chi = 0;
        int iterations = 0;
    };
    auto fit = [&](const FitOptions& options, const FitOptions& given) {
        FreshFitState();
        LoadSpectrum(RCR, 30, 1e5, 0.1, 0.01);
        SelectModel("R(CR)", {40, 3e-5, 900});
        ProgramState& s = State();
        s.Fit.ChiSqTolerance = 0;  // every run goes to its iteration limit
        s.Fit.ParamTolerance = 0;
        s.Options.Weighting = options.weighting;
        s.Options.ErrorAsStdDev = options.errorAsStdDev;
        s.Options.MaxIterations = options.maxIterations;
        FitRoadOptions road;
        road.readFile = false;
        road.fit = given;
        EXPECT_EQ(FitDataFile(s.Files.DataFileName, road).end, DataFitEnd::Fitted);
        EXPECT_EQ(s.Options.Weighting, options.weighting);
        EXPECT_EQ(s.Options.ErrorAsStdDev, options.errorAsStdDev);
        EXPECT_EQ(s.Options.MaxIterations, options.maxIterations);
        return End{s.Params, s.Fit.ChiSq, s.History.IterationCount};
    };
    std::vector<End> ends;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FitOptions& mine = c.settings;
        const FitOptions other{1 - mine.weighting, !mine.errorAsStdDev, mine.maxIterations == 2 ? 10 : 2};
        const End asOptions = fit(mine, mine);
        // Checked against the closed form: the chi-squared of the fitted
        // values in the case's weighting, and the iteration limit.
        EXPECT_NEAR(asOptions.chi, ClosedFormChiSquare(RcrOf, mine.weighting, FittedRcr()), 1e-9 * asOptions.chi);
        EXPECT_EQ(asOptions.iterations, mine.maxIterations);
        const End given = fit(other, mine);
        EXPECT_EQ(given.chi, asOptions.chi);
        EXPECT_EQ(given.iterations, asOptions.iterations);
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(given.params.LnValue[j], asOptions.params.LnValue[j]) << j;
            EXPECT_EQ(given.params.Error[j], asOptions.params.Error[j]) << j;
        }
        ends.push_back(asOptions);
    }
    // The errors follow the form given: a standard deviation is the percent
    // error times the value over 100 (same weighting, same fit).
    for (int j = 1; j <= 3; ++j) {
        const double value = std::exp(ends[0].params.LnValue[j]);
        EXPECT_NEAR(ends[2].params.Error[j], ends[0].params.Error[j] * value / 100.0, 1e-6 * ends[2].params.Error[j])
            << j;
    }
}
