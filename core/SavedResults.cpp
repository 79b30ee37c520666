#include "core/SavedResults.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/FileWriting.h"
#include "core/FitDriver.h"
#include "core/ProgramState.h"
#include "core/ResultFiles.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"

namespace pellucor {
namespace {

// Half a unit of the fourth significant digit of `v`: how far a value written
// to four digits may lie from the value it stands for.
double HalfUnitOfFourDigits(double v) {
    const double a = std::fabs(v);
    if (!(a > 0.0) || !std::isfinite(a)) return 0.0;
    return 0.5e-3 * std::pow(10.0, std::floor(std::log10(a)));
}

// The chi-squared sum of the values in memory with the data in memory, with
// the weighting the file was saved with (read into the program's options);
// the calculated rows become those of the values. The fit settings an
// evaluation touches stay as they were.
double EvaluateValuesInMemory(ParamArray<double>& ln) {
    ProgramState& s = State();
    const FitSettings kept = s.Fit;
    const double chi = EvaluateChiSquare(ln, s.Options.Weighting);
    s.Fit = kept;
    return chi;
}

// Whether the values in memory, read from a parameter file, give with the
// data in memory the chi-squared sum `savedSum` the file stands for. The
// values the fit had lie within half a unit of their fourth digit of those
// read: along each parameter chi-squared is evaluated half a unit up and
// down, which gives its slope and curvature there; to second order the
// chi-squared anywhere in that box differs from the one at the values read
// by at most the slopes' share plus half the square of the summed roots of
// the curvatures (the curvature of a sum of squares is never negative).
bool SavedValuesGive(double savedSum, double savedRounding) {
    ProgramState& s = State();
    const int p = std::clamp(s.Params.ParamCount, 0, MaxParams);
    // The recomputation that follows starts from the rows as they were.
    const SpectrumBlock keptSpectrum = s.Spectrum;
    ParamArray<double> ln = s.Params.LnValue;
    const double at = EvaluateValuesInMemory(ln);
    double slopes = 0.0, roots = 0.0;
    for (int i = 1; i <= p; ++i) {
        const double value = std::exp(ln[i]);
        const double h = HalfUnitOfFourDigits(value) / value;
        if (!(h > 0.0) || !std::isfinite(h)) continue;
        const double centre = ln[i];
        ln[i] = centre + h;
        const double up = EvaluateValuesInMemory(ln);
        ln[i] = centre - h;
        const double down = EvaluateValuesInMemory(ln);
        ln[i] = centre;
        slopes += 0.5 * std::fabs(up - down);
        roots += std::sqrt(std::max(0.0, up + down - 2.0 * at));
    }
    s.Spectrum = keptSpectrum;
    const double reach = slopes + 0.5 * roots * roots;
    return std::isfinite(at) && std::fabs(savedSum - at) <= reach + savedRounding;
}

// A chi-squared in a message, in the decimal separator shown.
std::string SavedNumber(double v) {
    return PointToComma(State().Options.PeriodDecimal, FormatText("%.3le", v));
}

}  // namespace

double ChiSquareAsSaved() {
    const ProgramState& s = State();
    const int divisor = s.Spectrum.PointCount - s.Params.ParamCount - 1;
    if (divisor < 1) return std::numeric_limits<double>::quiet_NaN();
    return s.Fit.ChiSq / static_cast<double>(divisor);
}

SavedResultsCheck::SavedResultsCheck(double saved) : saved_(saved) {
    const ProgramState& s = State();
    const int divisor = s.Spectrum.PointCount - s.Params.ParamCount - 1;
    if (std::isfinite(saved_) && divisor >= 1)
        valuesAgree_ = SavedValuesGive(saved_ * divisor, HalfUnitOfFourDigits(saved_) * divisor);
}

SavedResultsOutcome SavedResultsCheck::Outcome() const {
    const double recomputed = ChiSquareAsSaved();
    const double tolerance = HalfUnitOfFourDigits(saved_) + State().Fit.ChiSqTolerance * std::fabs(saved_);
    if (std::isfinite(saved_) && std::isfinite(recomputed) && std::fabs(recomputed - saved_) <= tolerance)
        return SavedResultsOutcome::Recomputed;
    return valuesAgree_ ? SavedResultsOutcome::AsSaved : SavedResultsOutcome::OtherData;
}

void SavedResultsCheck::ShowAsSaved() {
    asRead_.Restore();
    ProgramState& s = State();
    ParamArray<double> ln = s.Params.LnValue;
    EvaluateValuesInMemory(ln);
    s.Run.ResultsComputed = true;
    ShowFitQualityTexts(*Windows().Par, s.Fit.ChiSq, s.Options.Weighting);
    Windows().Main->Replot();
}

std::string SavedResultsCheck::DifferentDataText(const FittedPointsCheck& points, const std::string& parFile,
                                                 const std::string& dataFile) const {
    ScopedCNumericLocale cLocale;
    const ProgramState& s = State();
    const std::string& app = s.Folders.AppFolder;
    const bool fewer = points.relation == FittedPoints::LessDeleted;
    const std::string which = fewer ? "were fitted to " + std::to_string(points.fitted) + " of the " +
                                          std::to_string(points.held) + " points of the data " +
                                          StoredPath(app, dataFile) + ": recomputed with all of them"
                                    : "were computed from data that differ from " + StoredPath(app, dataFile) +
                                          ": recomputed with these data";
    return "The results in " + StoredPath(app, parFile) + " " + which + ", their chi-squared is " +
           SavedNumber(ChiSquareAsSaved()) + " where the file saved " + SavedNumber(saved_) +
           ". The recomputed results are shown.";
}

FittedPointsCheck CheckFittedPoints(const std::string& parFile) {
    FittedPointsCheck c;
    const SpectrumBlock& sp = State().Spectrum;
    c.held = std::clamp(sp.PointCount, 0, MaxPoints - 1);
    std::vector<double> fitted;
    if (!FittedFrequencies(parFile, fitted)) return c;
    c.fitted = static_cast<int>(fitted.size());
    std::vector<double> held;
    for (int i = 1; i <= c.held; ++i) held.push_back(sp.Frequency[i]);
    std::sort(fitted.begin(), fitted.end());
    std::sort(held.begin(), held.end());
    // Each fitted frequency takes a point of its own among the data's: the
    // list keeps seven digits, data saved again as many.
    constexpr double rounding = 2e-6;
    size_t j = 0;
    int found = 0;
    for (double f : fitted) {
        while (j < held.size() && held[j] < f * (1.0 - rounding)) ++j;
        if (j == held.size() || held[j] > f * (1.0 + rounding)) break;
        ++j;
        ++found;
    }
    c.relation = found < c.fitted ? FittedPoints::Other
                 : c.held == c.fitted ? FittedPoints::Same
                                      : FittedPoints::LessDeleted;
    return c;
}

std::string NotTheirDataText(const FittedPointsCheck& c, const std::string& parFile, const std::string& dataFile,
                             const std::string& outcome) {
    const std::string& app = State().Folders.AppFolder;
    const std::string why = c.held < c.fitted
                                ? "they were fitted to " + std::to_string(c.fitted) + " points, these data hold " +
                                      std::to_string(c.held)
                                : "they were fitted at frequencies these data do not hold";
    return "The results in " + StoredPath(app, parFile) + " were not computed from the data " +
           StoredPath(app, dataFile) + ": " + why + ". " + outcome;
}

}  // namespace pellucor
