#pragma once
// The fit driver: one computation (a simulation on a generated frequency list,
// or a simplex fit of the free parameters with their errors), one iteration
// (end values become start values, optional rough search, compute again) and
// the iteration loop with its convergence tests and history. Between steps
// it lets the window system handle one pending message, so that closing the
// progress window (StopRequested) ends a run after the current step.
#include <string>

#include "core/FitOptions.h"
#include "core/ProgramState.h"

namespace pellucor {

class ParamWindow;

// Results of Compute.
inline constexpr int ComputeDone = 0;
// A start value of magnitude below 1e-32 (callers show message 4).
inline constexpr int ComputeInvalidParameters = 1;
// Too few data points for the parameters: a fit needs a positive divisor
// for its chi-squared both per free parameter (points - free) and per
// parameter of the code (points - parameters - 1, the divisor of the saved
// chi-squared). Nothing computed; a message box (FitRefusedText /
// FitRefusedCaption) said so.
inline constexpr int ComputeTooFewPoints = 2;
// The measured data could not be restored after a simulation: message 2
// was shown, nothing was fitted and the spectrum is as it was.
inline constexpr int ComputeDataUnavailable = 3;

// The fit, or the evaluation when nothing is free, ended with a chi-squared
// or calculated rows that are no finite numbers (impedances so large that
// their squares overflow): the results of the previous computation are kept,
// ResultsComputed is false and a message box (FitFailedText /
// FitRefusedCaption) said so. Also, in either mode, when the code is no
// circuit (beyond CdcWithinLimits, as NoModelCode): message 3 said so and
// nothing was computed. In simulate mode: the simulated rows, or
// their squared moduli, were no finite numbers; the rows are as they were
// and a message box said so: SimulationNotComputableText where the circuit's
// impedance is no finite number without noise, SimulationFailedText (a noise
// level far too large) otherwise, with SimulationFailedCaption.
inline constexpr int ComputeNotFinite = 4;

inline constexpr const char* FitRefusedText = "Too few data points for the number of free parameters.";
inline constexpr const char* FitRefusedCaption = "Cannot fit";
inline constexpr const char* FitFailedText =
    "The fit gave no finite chi-squared. The previous results are kept.";
inline constexpr const char* SimulationFailedText =
    "The noise level gives simulated values too large to compute with. Nothing was simulated.";
inline constexpr const char* SimulationFailedCaption = "Cannot simulate";
// The same refusal where the circuit's impedance itself, without noise, is no
// finite number (or its squared modulus is none) at a simulated frequency:
// the first such frequency in Hz fills the %.3g.
inline constexpr const char* SimulationNotComputableText =
    "With these values the impedance of the circuit cannot be computed at %.3g Hz (it is no finite number). "
    "Nothing was simulated.";

// How a run of iterations ended.
enum class RunOutcome {
    Finished,  // converged, at the iteration limit, or nothing free to fit
    Stopped,   // a stop request ended it after a step (no end block)
    Failed,    // a computation was refused; results are not valid
};

// One computation with the settings `fit`. Fit mode: validation (when
// `validate`), then a simplex fit of the free parameters (or one evaluation
// when none is free) and the new search choice; simulate mode: the frequency
// list from 10^MaxFreqExponent down by factors of 0.8 to 10^MinFreqExponent
// and the simulated spectrum. chiOut receives the chi-squared (0 in simulate
// mode). Results: Compute*.
int Compute(const std::string& dataFile, const FitOptions& fit, double& chiOut, bool validate);

// Compute, then (unless a stop is requested after it) replot and show the fit
// quality, end values, errors and search choice. Returns Compute's result.
// Without `validate` the values, signs and free list are taken as they are.
int ComputeAndShow(const std::string& dataFile, const FitOptions& fit, bool validate = true);

// Automatic start values once per run (unless StartValuesApplied), then one
// computation with the settings `fit` but modulus weighting. Returns
// Compute's result, or ComputeDone when nothing could be computed yet
// (SimulateMode is then set).
int InitialEvaluation(const std::string& dataFile, const FitOptions& fit);

// One iteration: end values become start values, rough search when any
// parameter is selected for it, compute and show. Returns Compute's result
// (ComputeDone also after a stop request).
int RunOneIteration(const std::string& dataFile, const FitOptions& fit);

// Iterations until the convergence tests hold, the iteration limit is reached
// or a stop is requested; then, while a local descent from the end point
// lowers chi-squared enough, a simplex from where it leads; then, where the
// end point is suspect (FitContinuation.h), descents from better starts and
// a simplex from the lowest, named in the history. The end the iterations
// reached is replaced only for a gain beyond 1e-3 (the four digits the
// parameter file keeps), or beyond the tolerance where an element had left
// the spectrum. All within the last iteration, which keeps its start point:
// where the iteration started, the end of the computation before it. Records the
// history and, in iterate or batch mode, writes the iteration-matrix files.
// Every step runs with the settings `fit` (whoever starts the run reads the
// options window first: ReadFitOptions).
RunOutcome RunIterations(const std::string& dataFile, const FitOptions& fit);

// What needs the measured data (a fit, the transforms) after a simulation:
// the data come back into the rows (the spectrum kept at the simulation, or
// the data file read again) and the rows are no simulation's any more, nor
// are the calculated rows results.
// False, after message 2, when the file cannot be read; the rows then stay
// the simulation's.
bool MeasuredDataBack(const std::string& dataFile);

// Signs from the values, neutral slots above n, fixed and search flags from
// the parameter window, the free list, the start values read again from the
// window, and the first-iteration resets of exponent (0.8) and special (5.0)
// parameters. 1 when a magnitude among values[1..n] is below 1e-32, else 0.
int ValidateParameters(ParamArray<double>& values, int n);

// Code := the code shown in the parameter window; then the options dialog's
// controls into ProgramOptions.
void TakeCdcFromParForm();
// The options dialog's controls into ProgramOptions, as before every run, and
// the fit's part of them: the settings a run is given.
FitOptions ReadFitOptions();
// 64 Weighting + 16 (not ErrorAsStdDev) + 8 AutoSignZImag + 4 ReverseZImag
// + 2 ConductiveSystem.
int PackOptionFlags();
// Sum over i = 1..ParamCount of Fixed[i] * 2^(ParamCount - i + 1).
int FixedParameterMask();
// Parameters selected for the rough search that are not fixed.
int CountSearchParameters();
// Sum of Value[1..ParamCount].
double SumStartValues();

// Shows loaded parameters and options in the windows.
void RefreshAfterParametersLoaded();
// Chi-squared per degree of freedom and the error estimate ("< x pct." with
// modulus weighting, "< x ohms" otherwise, "-cm2" added per area) in the
// parameter window, then end values, errors and search boxes. `chi` is set
// to 0 when nothing is free or in simulate mode. `weighting`: the one `chi`
// was computed with.
void ShowFitQuality(double& chi, int weighting);
// The two texts alone, for `chi` as it is: chi-squared per degree of freedom
// (ChiSqDof) and the error estimate, which is empty when nothing was fitted
// (nothing free) or simulated with noise (a simulation's chi-squared 0).
// The parameter window shows them whenever it shows the fit quality, so
// its labels read the same whichever showed them last.
void ShowFitQualityTexts(ParamWindow& w, double chi, int weighting);

// ---- convergence tests ----

// Parameter test of an iteration: every parameter that is not of an exponent
// kind moved by less than 5 in its logarithm and by less than ParamTolerance
// times its error (both in percent of its value, compared by magnitude). A
// parameter without a usable error estimate (0, or undefined) passes only
// when its relative change is below ParamTolerance percent. The errors are
// in the form `fit` says (errorAsStdDev).
bool ParametersConverged(const ParamArray<double>& oldLnValue, const FitOptions& fit);
// |current - previous| < ChiSqTolerance * current.
bool ChiSquareConverged(double previous, double current);
// Iterations 1 to 3 need both tests, later ones either; the iteration limit
// ends the run in any case.
bool IterationConverged(int iteration, int maxIterations, bool chiOk, bool paramOk);

// ---- helpers shared by the fitting engine ----

// The circuit's chi-squared for the log-magnitudes ln[1..P] (clamped in
// place) with `weighting`. Leaves CpeExponentClamped as it was: trial points
// do not decide it.
double EvaluateChiSquare(ParamArray<double>& ln, int weighting);
// A constant-phase exponent of the current LnValue exceeds 1 in magnitude,
// so the evaluator computed the result with 0.99 in its place. A computation
// whose result has such an exponent sets CpeExponentClamped, and it stays set
// until the next run starts (InitialEvaluation, RunIterations).
bool ResultExponentClamped();
// ln |v| within the evaluator's limits (a value of 0 gives the lower limit).
double ClampedLog(double v);
// SimplexMatrix and ScaleVector exist (tests and tools may run the engine
// without a main window having allocated them).
void EnsureFitWorkArrays();
// Chi-squared per degree of freedom with the degrees of freedom of ChiSq
// (ChiSqDof; not a number when they are not positive). What every window
// shows for a fit, whatever was parsed, written or read since.
double ChiSqPerDegreeOfFreedom(double chi);
// RunStart := the current time of day, RunStartText := "hh:mm:ss:zzz".
void StartRunClock();
// Circuit evaluations counted since the program started (benchmarks).
long long CircuitEvaluationCount();
// Of those, the evaluations the ends of runs took: the descents from the end
// point and from better starts, and the minimisations they led to.
long long EndOfRunEvaluationCount();

}  // namespace pellucor
