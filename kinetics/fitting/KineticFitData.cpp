/*
 * Turns the text of a kinetic data file into a KineticFitData, or into one refusal message.
 * ReadKineticFitData loads the bytes and hands them to ParseKineticFitData, which wraps the yes or
 * no of ParseFitData in a ReadResult; ParseFitData asks a Reader for one value after another. The
 * tokens carry no labels, so the order of those calls is the file format, and each count has to be
 * read and checked before the values it governs.
 */
#include "kinetics/fitting/KineticFitData.h"

#include "core/ProgramState.h"
#include "core/SafeFile.h"
#include "core/TextHelpers.h"
#include "kinetics/fitting/TokenStream.h"

namespace pellucor::kinfit {

namespace {

// Each reading method writes the whole message to error_ when it fails and returns false, so
// callers can chain them with || and stop at the first problem.
class Reader {
public:
    Reader(const std::string& text, const std::string& fileName, std::string& error)
        : in_(text), file_(fileName), error_(error) {}

    // Both ends of the range are allowed. The result is written only once it is in range, so a
    // refused count never reaches a resize.
    bool count(const char* what, int lo, int hi, int& out) {
        int v = 0;
        if (!in_.integer(v)) return fail(what, "a whole number");
        if (v < lo || v > hi) {
            error_ = "The kinetic data file \"" + file_ + "\" gives " + std::to_string(v) + " as " + what +
                     "; it must lie from " + std::to_string(lo) + " to " + std::to_string(hi) + ".";
            return false;
        }
        out = v;
        return true;
    }
    bool integer(const char* what, int& out) { return in_.integer(out) || fail(what, "a whole number"); }
    bool real(const char* what, double& out) { return in_.real(out) || fail(what, "a number"); }
    // As real, with half a unit of the token's last digit.
    bool real(const char* what, double& out, double& halfUnit) {
        if (!real(what, out)) return false;
        // Has to follow the read directly, since the stream is asked for its last token. For 1.25
        // the half unit is 0.005.
        halfUnit = HalfUnitOfLastDigit(in_.lastToken());
        return true;
    }
    bool name(const char* what, int maxLength, std::string& out) {
        if (!in_.word(out)) return fail(what, "a name");
        if (static_cast<int>(out.size()) > maxLength) {
            error_ = "The kinetic data file \"" + file_ + "\" has the name \"" + out + "\", longer than " +
                     std::to_string(maxLength) + " characters.";
            return false;
        }
        return true;
    }

private:
    // Returning false each time lets a reading method end in this call. The end of the text is
    // tested first because there is then no offending token to quote.
    bool fail(const char* what, const char* kind) {
        if (in_.atEnd())
            error_ = "The kinetic data file \"" + file_ + "\" ends before " + what + ".";
        else
            error_ = "The kinetic data file \"" + file_ + "\" has \"" + in_.lastToken() + "\" where " + what +
                     " (" + kind + ") should be.";
        return false;
    }

    TokenStream in_;
    std::string file_;
    // Refers to the caller's string, which must outlive the reader.
    std::string& error_;
};

}  // namespace

namespace {

bool ParseFitData(const std::string& text, const std::string& fileName, FitDataLayout layout, KineticFitData& out,
                  std::string& error, const FitDataLimits& limits) {
    Reader r(text, fileName, error);
    KineticFitData d;
    int nPar = 0;
    if (!r.count("the number of parameters", 1, limits.maxParams, nPar)) return false;
    if (layout == FitDataLayout::NameFirst &&
        !r.count("the second count", 0, limits.maxSecondCount, d.secondCount))
        return false;
    d.params.resize(static_cast<size_t>(nPar));
    // The layout decides the order inside a record, and the short-circuiting || keeps the reads in
    // that order.
    for (auto& p : d.params) {
        if (layout == FitDataLayout::NameFirst) {
            if (!r.name("a parameter name", limits.maxNameLength, p.name) ||
                !r.integer("a parameter type", p.type) || !r.real("a parameter value", p.value))
                return false;
        } else {
            if (!r.real("a parameter value", p.value) || !r.integer("a parameter type", p.type) ||
                !r.name("a parameter name", limits.maxNameLength, p.name))
                return false;
        }
    }
    int nPot = 0;
    if (!r.count("the number of fit potentials", 1, limits.maxPotentials, nPot)) return false;
    d.potentials.resize(static_cast<size_t>(nPot));
    for (double& e : d.potentials)
        if (!r.real("a fit potential", e)) return false;
    if (!r.count("the number of elements", 1, limits.maxElements, d.elementCount)) return false;
    const size_t nEl = static_cast<size_t>(d.elementCount);
    d.measured.assign(static_cast<size_t>(nPot), std::vector<double>(nEl, 0.0));
    // Copies the shape, not results: the table is still all zeros here, and one call below fills
    // the matching cells of both.
    d.resolution = d.measured;
    for (size_t i = 0; i < d.measured.size(); ++i)
        for (size_t j = 0; j < nEl; ++j)
            if (!r.real("a measured element value", d.measured[i][j], d.resolution[i][j])) return false;
    if (layout == FitDataLayout::WithFitFlags) {
        d.flags.assign(static_cast<size_t>(nPot), std::vector<int>(nEl, 0));
        for (auto& row : d.flags)
            for (int& f : row)
                if (!r.integer("a fit flag", f)) return false;
    }
    // The one write to the caller's data, placed after the last read that can fail.
    out = std::move(d);
    return true;
}

}  // namespace

ReadResult ParseKineticFitData(const std::string& text, const std::string& fileName, FitDataLayout layout,
                               KineticFitData& out, const FitDataLimits& limits) {
    std::string error;
    if (!ParseFitData(text, fileName, layout, out, error, limits)) return ReadResult::Refused(error, FitDataCaption);
    return ReadResult::Read();
}

ReadResult ReadKineticFitData(const std::string& path, FitDataLayout layout, KineticFitData& out,
                              const FitDataLimits& limits) {
    std::string text, reason;
    if (!ReadWholeFile(path, FitDataByteLimit, &text, &reason))
        return ReadResult::Refused("The kinetic data file \"" + StoredPath(State().Folders.AppFolder, path) + "\" cannot be read: " + reason + ".",
                                   FitDataCaption);
    // From here on a failure concerns the content, and its message names the path as given.
    return ParseKineticFitData(text, path, layout, out, limits);
}

}  // namespace pellucor::kinfit
