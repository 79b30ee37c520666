#pragma once
// Whether results read from a parameter file belong to the data in memory,
// and what is shown of them when they do.
//
// Retrieve and the load of a data file with its result file recompute the
// saved results: the saved values become start values and the fit goes on
// from there with the data. The parameter file holds the chi-squared of its
// fit with its data, written to four digits. The data are the results' own
// when
//  - the recomputation gives the saved chi-squared again, within the
//    rounding of its written digits and the fit's chi-squared tolerance (a
//    fit that had ended: the recomputation finds its minimum again); the
//    recomputed results are shown;
//  - or else the saved values give it with these data, within what the
//    rounding of the values to their four written digits and of the
//    chi-squared can change (a fit saved before it had ended, which the
//    recomputation took further down, or one the recomputation did not find
//    again): the results are shown as the file saved them, not refitted.
// Other data give another chi-squared either way; a refit of them is never
// shown as the saved results.
#include <string>

#include "core/StateKeep.h"

namespace pellucor {

// The chi-squared in memory as a parameter file writes it: ChiSq per points
// minus parameters of the code minus one (not a number without such a
// degree of freedom).
double ChiSquareAsSaved();

enum class SavedResultsOutcome {
    Recomputed,  // the recomputation gave the saved chi-squared: shown as recomputed
    AsSaved,     // the saved values give it: shown as saved
    OtherData,   // neither: these are not the results' data
};

class SavedResultsCheck {
public:
    // Made once the file was read and its values are the start values, just
    // before the recomputation: takes the state as it stands (see StateKeep;
    // the fit files renewed since are held) and evaluates the saved values
    // with the data. `saved` is the file's chi-squared as written.
    explicit SavedResultsCheck(double saved);

    // Asked after the recomputation.
    SavedResultsOutcome Outcome() const;

    // For AsSaved: the state as it was when the check was made, the
    // recomputation's files dropped, the calculated rows those of the saved
    // values, and the saved chi-squared shown.
    void ShowAsSaved();

    // Says that the results in parFile were not computed from dataFile: the
    // chi-squared recomputed with these data against the one the file saved,
    // then `outcome`. Paths are shown short inside the program folder, whole
    // outside it.
    std::string OtherDataText(const std::string& parFile, const std::string& dataFile,
                              const std::string& outcome) const;

private:
    StateKeep asRead_;
    double saved_;
    bool valuesAgree_ = false;
};

inline constexpr const char* OtherDataCaption = "Results of other data";

}  // namespace pellucor
