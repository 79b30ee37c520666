#pragma once
// Bringing the parameters near a good minimum: automatic start values from
// the parameter kinds and the measured impedance range, the rough search by
// powers of ten inside an iteration, and the choice of the parameters that
// the next search tries (shown in the search boxes of the parameter window).
#include <string>

#include "core/FitOptions.h"
#include "core/ProgramState.h"

namespace pellucor {

// Passes of the search-parameter choice at most: the threshold halves with
// every pass, so after this many passes any error that is not 0 has been
// reached and further passes could not change the choice.
inline constexpr int MaxSelectionPasses = 200;

// Start values by kind: resistances from the measured real parts (or the
// modulus extremes of a spectrum spanning more than five decades), inductors
// 1e-6 in the first third of the code, everything else its default start
// value (tenfold smaller for C, W and the Yo of Q, T, O, G on high-impedance
// data); with AutoSetupMethod 2 the resistances take the real parts at evenly
// spaced points. Signs are kept. Shown in the parameter window.
void AutoStartValues();
// The start values by kind that AutoStartValues gives with Auto Setup method
// `method` (1 or 2), with the current signs, for the parameters of the code;
// the slots above ParamCount as they are. Nothing is shown or changed.
ParamArray<double> AutomaticStartValues(int method);

// The rough search of one iteration: every selected free parameter is tried
// at powers of ten of its value (tenths of a decade for exponent kinds), each
// trial a complete fit; only the single best trial start value over all
// parameters survives. Handles one window message after each trial and
// returns at once on a stop request. Returns ComputeDone, or the result of
// a trial fit that was refused (its message is shown then), after which the
// iteration must not fit again only to say the same once more. The trials
// run with the settings `fit`.
int RoughInitialGuess(const std::string& dataFile, const FitOptions& fit, bool afterThird);

// SearchSelect for the next search, from the relative errors (threshold
// SkipThreshold, halved until two parameters are chosen or no further pass
// could add one), value ranges and kinds. The errors are in the form `fit`
// gives them (errorAsStdDev).
void SelectSearchParameters(const FitOptions& fit);

// SearchSelect := false when `clear`, FreeCount is 0 or in simulate mode;
// then the search boxes of the parameter window show SearchSelect.
void ShowSearchFlags(bool clear);
// SearchSelect := the search boxes of the parameter window.
void ReadSearchFlags();

}  // namespace pellucor
