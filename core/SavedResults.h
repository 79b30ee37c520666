#pragma once
// Whether results read from a parameter file belong to the data in memory,
// and what is shown of them when they do.
//
// Retrieve and the load of a data file with its result file recompute the
// saved results: the saved values become start values and the fit goes on
// from there with the data. The history file saved with the results lists
// the frequencies they were fitted to (FittedFrequencies). Data that do not
// hold every one of them cannot be the results' data, and nothing is
// retrieved. Data that hold them all are the results' own data, the same
// data saved again, or those data with points the person deleted before the
// fit; so are data whose results have no such list (saved before it was
// kept), which are judged by their chi-squared alone. The parameter file
// holds the chi-squared of its fit with its data, written to four digits:
//  - the recomputation gives it again, within the rounding of its written
//    digits and the fit's chi-squared tolerance (a fit that had ended: the
//    recomputation finds its minimum again); the recomputed results are
//    shown;
//  - or else the saved values give it with these data, within what the
//    rounding of the values to their four written digits and of the
//    chi-squared can change (a fit saved before it had ended, which the
//    recomputation took further down, or one the recomputation did not find
//    again): the results are shown as the file saved them, not refitted;
//  - or neither: the data differ from those the results were computed from
//    (points deleted before the fit are here again, or the values changed).
//    The recomputation is shown, with a note that says so and gives both
//    chi-squared values.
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
    OtherData,   // neither: the recomputation is shown with a note (DifferentDataText)
};

// How the data in memory stand to the points results were fitted to.
enum class FittedPoints {
    Unknown,      // the results do not list them
    Same,         // the data hold those frequencies and no others
    LessDeleted,  // the data hold them and more: points deleted before the fit
    Other,        // the data lack some of them: not the results' data
};

struct FittedPointsCheck {
    FittedPoints relation = FittedPoints::Unknown;
    int fitted = 0;  // points the results were fitted to (listed)
    int held = 0;    // points of the data in memory
};

// The frequencies the results in parFile list against those of the data in
// memory; each listed frequency must be found among the data's, within the
// rounding of the seven digits the list keeps (and of data saved again).
FittedPointsCheck CheckFittedPoints(const std::string& parFile);

// Says that the data `dataFile` cannot be the data of the results in
// parFile (CheckFittedPoints gave Other), then `outcome`.
std::string NotTheirDataText(const FittedPointsCheck& c, const std::string& parFile, const std::string& dataFile,
                             const std::string& outcome);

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

    // For OtherData: the note that the results in parFile were computed from
    // data that differ from dataFile (points deleted before the fit, as
    // `points` tells, or other values): the chi-squared recomputed with these
    // data against the one the file saved. Paths are shown short inside the
    // program folder, whole outside it.
    std::string DifferentDataText(const FittedPointsCheck& points, const std::string& parFile,
                                  const std::string& dataFile) const;

private:
    StateKeep asRead_;
    double saved_;
    bool valuesAgree_ = false;
};

// Caption of the refusal of data that cannot be the results' data.
inline constexpr const char* OtherDataCaption = "Results of other data";
// Caption of the note that results were recomputed with data that differ.
inline constexpr const char* DifferentDataCaption = "Results recomputed with other data";

}  // namespace pellucor
