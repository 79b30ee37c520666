#pragma once
// The road of one fit, written once for the main window and the batch: the
// start-value evaluation (automatic values unless they were applied,
// evaluated once with modulus weighting), then the iterations. The batch
// takes it for a data file of its own, from a fit state in which nothing of
// the job before is left; the main window for the data it shows. What
// differs between them comes in as options: the main window runs each step
// in its run lock and the iterations in the progress window, and between
// the steps tells the person why a fit does not go on; the batch reads each
// job's file first and runs the steps as they are.
#include <functional>
#include <string>

#include "core/FitDriver.h"
#include "core/ReadingKit.h"

namespace pellucor {

// Runs the iterations of a fit; a caller may wrap them (in a progress
// window). Empty: they run as they are.
using IterationsRunner = std::function<RunOutcome(const std::function<RunOutcome()>& iterations)>;

// The start-value evaluation of a run with the settings `fit`: its clock
// started, automatic start values unless StartValuesApplied, one computation
// with modulus weighting, the start values shown and the search choice
// counted. Returns the computation's result (InitialEvaluation).
int EvaluateStartValues(const std::string& dataFile, const FitOptions& fit);

// How a fit of a data file ended.
enum class DataFitEnd {
    Fitted,        // the iterations ended normally (converged or at the limit)
    DataRefused,   // the data file was refused (`read` says why; nothing is shown)
    NotFitted,     // the caller's check before the evaluation said no
    NotEvaluated,  // the start-value evaluation was refused (see `evaluation`),
                   // or the caller's check after it said no
    Refused,       // the caller's step runner did not run the iterations
    Failed,        // a computation of the iterations was refused
    Stopped,       // a stop request ended the run
};

struct DataFitResult {
    DataFitEnd end = DataFitEnd::NotFitted;
    // The start-value evaluation's result: ComputeDataUnavailable when the
    // step runner did not run it, ComputeDone when it was not asked for.
    int evaluation = ComputeDone;
    // How the data file was read (why it was refused).
    ReadResult read;
};

// What the roads that take a fit choose.
struct FitRoadOptions {
    // The settings every step of the fit runs with (the start-value
    // evaluation with modulus weighting in their place): ReadFitOptions, as
    // the person chose them.
    FitOptions fit;
    // The fit of a data file of its own (the batch): the previous fit
    // forgotten, the file read as the current data, every parameter free.
    // Otherwise the fit goes on from the data, the parameter window and the
    // fit state as they stand.
    bool readFile = true;
    // Before the start values: whether the fit may go on. Empty: yes.
    std::function<bool()> mayFit;
    // The start values evaluated; otherwise only the run's clock started (a
    // run that goes on from the values the person left).
    bool evaluateStartValues = true;
    // Between the start values and the iterations, given the evaluation's
    // result: whether the iterations follow. Here the main window tells the
    // person why they do not. Empty: when the evaluation was done.
    std::function<bool(int evaluation)> afterStartValues;
    // Runs one step of the fit (the evaluation, the iterations); false when
    // it did not run it. Empty: the steps run as they are.
    std::function<bool(const std::function<void()>& step)> stepRunner;
    IterationsRunner runner;
};

// What a fit of one data file leaves in the fit state that a fit of another
// must not start from, put back: signs, fixed and search choices (in the
// parameter set and the parameter window), the start-value choice, a search
// request, the per-area units and sample area, the iteration and the
// chi-squared.
void ForgetPreviousFit();

// The fit of `dataFile` with the current code: (with readFile) the previous
// fit forgotten, the file read as the current data and every parameter free;
// then, when `mayFit` says yes, the start values, `afterStartValues` asked,
// and the iterations through `runner`. Once the iterations ran (however they
// ended), the results in memory are no longer those of a file read.
DataFitResult FitDataFile(const std::string& dataFile, const FitRoadOptions& options);

// What a fit of a data file leaves for the commands after it, the same on
// both roads: the results in memory computed or not, saved (or to be saved)
// as `resultsFile`, and a search asked for during the run answered.
void KeepFitResults(const std::string& resultsFile, bool computed);

}  // namespace pellucor
