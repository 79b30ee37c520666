#pragma once
// The road of one fit from its start values, the same for the main window and
// the batch: the start-value evaluation (automatic values unless they were
// applied, evaluated once with modulus weighting), then the iterations. The
// batch takes it for a data file of its own, from a fit state in which
// nothing of the job before is left; the main window for the data it shows.
// The callers wrap it: the main window in its run lock and the progress
// window, the batch in its job loop.
#include <functional>
#include <string>

#include "core/FitDriver.h"
#include "core/ReadingKit.h"

namespace pellucor {

// Runs the iterations of a fit; a caller may wrap them (in a progress
// window). Empty: they run as they are.
using IterationsRunner = std::function<RunOutcome(const std::function<RunOutcome()>& iterations)>;

// The start-value evaluation of a run: its clock started, automatic start
// values unless StartValuesApplied, one computation with modulus weighting,
// the start values shown and the search choice counted. Returns the
// computation's result (InitialEvaluation).
int EvaluateStartValues(const std::string& dataFile);

// How a fit of a data file ended.
enum class DataFitEnd {
    Fitted,         // the iterations ended normally (converged or at the limit)
    DataRefused,    // the data file was refused (`read` says why; nothing is shown)
    NotFitted,      // the caller's check before the evaluation said no
    NotEvaluated,   // the start-value evaluation was refused (see `evaluation`)
    Failed,         // a computation of the iterations was refused
    Stopped,        // a stop request ended the run
};

struct DataFitResult {
    DataFitEnd end = DataFitEnd::NotFitted;
    int evaluation = ComputeDone;  // the start-value evaluation's result
    ReadResult read;               // how the data file was read (why it was refused)
};

// What a fit of one data file leaves in the fit state that a fit of another
// must not start from, put back: signs, fixed and search choices (in the
// parameter set and the parameter window), the start-value choice, a search
// request, the per-area units and sample area, the iteration and the
// chi-squared.
void ForgetPreviousFit();

// A fit of `dataFile` with the current code as if it were the only one:
// the previous fit forgotten, the file read as the current data, every
// parameter free, then (when `mayFit` says yes, or is empty) the start-value
// evaluation and the iterations through `runner`.
DataFitResult FitDataFile(const std::string& dataFile, const IterationsRunner& runner,
                          const std::function<bool()>& mayFit = {});

}  // namespace pellucor
