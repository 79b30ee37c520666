#pragma once
// The settings a fit runs with, handed down the fit as one value. The person
// chooses them in the options window and the program keeps them in its
// options (and in every result file); a fit takes them once, when it starts,
// and every step of it (the evaluations, the errors, the convergence tests)
// reads the value it was given. A step that needs other settings, as the
// start-value evaluation needs modulus weighting, passes a changed copy: the
// program's options are never changed under a run and put back after it.
#include "core/ProgramState.h"

namespace pellucor {

// How the residuals of a point are weighted (the numbers the option and
// result files keep).
inline constexpr int UnityWeighting = 0;        // as they are
inline constexpr int ModulusWeighting = 1;      // divided by the calculated modulus
inline constexpr int StatisticalWeighting = 2;  // by the local noise estimate (the errors only)

struct FitOptions {
    int weighting = ModulusWeighting;
    // Errors as standard deviations; otherwise in percent of the values.
    // The stored errors are in this form, so whatever reads them to decide
    // (the search choice, the convergence test) reads it too.
    bool errorAsStdDev = false;
    int maxIterations = 10;
};

// The fit's part of the program's options.
inline FitOptions FitOptionsOf(const ProgramOptions& o) {
    FitOptions f;
    f.weighting = o.Weighting;
    f.errorAsStdDev = o.ErrorAsStdDev;
    f.maxIterations = o.MaxIterations;
    return f;
}

// The same settings with another weighting.
inline FitOptions WithWeighting(FitOptions f, int weighting) {
    f.weighting = weighting;
    return f;
}

}  // namespace pellucor
