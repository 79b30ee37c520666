/*
 * Reads the kinetic constants of five reaction models from token text and hands them on as uniform
 * steps. A table with one layout per kind drives everything: ParseRates takes its counts from it,
 * and StepsOfSet uses the same kind to pick columns. Reading from disk only adds loading the text
 * before the common parser, which turns a failure into a refusal with its message. EchoText prints
 * what StepsOfSet delivers, so the echo shows the constants in the same s, k0, b order whatever
 * order the file has.
 */
#include "kinetics/fitting/RateConstantFile.h"

#include <sstream>

#include "core/ProgramState.h"
#include "core/SafeFile.h"
#include "core/TextHelpers.h"
#include "kinetics/fitting/TokenStream.h"

namespace pellucor::kinfit {

namespace {

constexpr int kMaxNameLength = 7;

// LayoutOf indexes this table by the enum value, so the rows must stay in the order of
// RateConstantKind. The numbers are those of RateConstantLayout in order: numbers per step, sets,
// least and most steps, constants. Where a step begins with one s shared by all sets, its number
// count is 1 + 2 * sets: 1 + 2 * 3 = 7 for "znwin.dat", 1 + 2 * 4 = 9 for "zn_diss.dat".
const RateConstantLayout kLayouts[] = {
    {"fedisolv.dat", 3, 1, 6, 14, 2},
    {"FeinAcid.dat", 3, 1, 10, 14, 2},
    {"znwin.dat", 7, 3, 12, 14, 2},
    {"zndep.dat", 3, 1, 9, 14, 5},
    {"zn_diss.dat", 9, 4, 8, 14, 2},
};

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

const RateConstantLayout& LayoutOf(RateConstantKind kind) { return kLayouts[static_cast<int>(kind)]; }

namespace {

bool ParseRates(const std::string& text, const std::string& fileName, RateConstantKind kind, RateConstantData& out,
                std::string& error) {
    const RateConstantLayout& layout = LayoutOf(kind);
    TokenStream in(text);
    const std::string head = "The rate-constant file " + Quote(fileName);
    // A refused token is not consumed, so atEnd() is true here only when the tokens ran out;
    // otherwise lastToken() is the very token that did not fit. Returning false lets callers write
    // the message and leave in one statement.
    auto fail = [&](const std::string& what) {
        if (in.atEnd())
            error = head + " ends before " + what + ".";
        else
            error = head + " has " + Quote(in.lastToken()) + " where " + what + " should be.";
        return false;
    };
    // Any token passes as a name, even a number. A record with its name left out therefore takes
    // its first number as the name, and the refusal comes later, at the token where a number is
    // then missing.
    auto name = [&](const std::string& what, std::string& s) {
        if (!in.word(s)) return fail(what);
        if (static_cast<int>(s.size()) > kMaxNameLength) {
            error = head + " has the name " + Quote(s) + ", longer than " + std::to_string(kMaxNameLength) +
                    " characters.";
            return false;
        }
        return true;
    };

    int n = 0;
    if (!in.integer(n)) return fail("the number of steps");
    // This must come before the tables are sized: a negative count cast to size_t would ask for a
    // huge allocation.
    if (n < layout.minSteps || n > layout.maxSteps) {
        error = head + " gives " + std::to_string(n) + " steps; the mechanism needs " +
                (layout.minSteps == layout.maxSteps ? std::to_string(layout.minSteps)
                                                    : "from " + std::to_string(layout.minSteps) + " to " +
                                                          std::to_string(layout.maxSteps)) +
                ".";
        return false;
    }
    RateConstantData d;
    d.stepNames.resize(static_cast<size_t>(n));
    // Each record gets exactly the layout's number count, which the loop below fills and on which
    // the fixed column indices in StepsOfSet rely.
    d.steps.assign(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(layout.numbersPerStep)));
    for (int i = 0; i < n; ++i) {
        const std::string which = "step " + std::to_string(i + 1);
        if (!name("the name of " + which, d.stepNames[static_cast<size_t>(i)])) return false;
        for (double& v : d.steps[static_cast<size_t>(i)])
            if (!in.real(v)) return fail("a number of " + which);
    }
    d.constantNames.resize(static_cast<size_t>(layout.constantCount));
    d.constants.resize(static_cast<size_t>(layout.constantCount));
    for (int c = 0; c < layout.constantCount; ++c) {
        const std::string which = "constant " + std::to_string(c + 1);
        if (!name("the name of " + which, d.constantNames[static_cast<size_t>(c)])) return false;
        if (!in.real(d.constants[static_cast<size_t>(c)])) return fail("the value of " + which);
    }
    // The caller's data is replaced only here, after the last constant was read; each refusal
    // above leaves it as it was.
    out = std::move(d);
    return true;
}

}  // namespace

ReadResult ParseRateConstantFile(const std::string& text, const std::string& fileName, RateConstantKind kind,
                                 RateConstantData& out) {
    std::string error;
    if (!ParseRates(text, fileName, kind, out, error)) return ReadResult::Refused(error, RateConstantCaption);
    return ReadResult::Read();
}

ReadResult ReadRateConstantFile(const std::string& path, RateConstantKind kind, RateConstantData& out) {
    std::string text, reason;
    if (!ReadWholeFile(path, RateConstantByteLimit, &text, &reason))
        return ReadResult::Refused("The rate-constant file " + Quote(StoredPath(State().Folders.AppFolder, path)) + " cannot be read: " + reason + ".",
                                   RateConstantCaption);
    return ParseRateConstantFile(text, path, kind, out);
}

std::vector<RateStep> StepsOfSet(RateConstantKind kind, const RateConstantData& data, int set) {
    const RateConstantLayout& layout = LayoutOf(kind);
    // An index outside the layout's sets falls back to the first set, which also keeps the column
    // indices below inside the record.
    if (set < 0 || set >= layout.setCount) set = 0;
    std::vector<RateStep> steps;
    for (const auto& r : data.steps) {
        RateStep st;
        switch (kind) {
        case RateConstantKind::FeDissolution:
        case RateConstantKind::FeInAcid:
            // These two files give k0, b, s, while RateStep is filled as s, k0, b; hence the third
            // number goes first.
            st = {r[2], r[0], r[1]};
            break;
        case RateConstantKind::ZnDeposition:
            st = {r[0], r[1], r[2]};
            break;
        case RateConstantKind::ZnWinning:
        case RateConstantKind::ZnDissolution:
            // Column 0 is the shared s and each set adds a pair after it: set 2 of "znwin.dat"
            // reads columns 5 and 6, the last of its seven.
            st = {r[0], r[static_cast<size_t>(1 + 2 * set)], r[static_cast<size_t>(2 + 2 * set)]};
            break;
        }
        steps.push_back(st);
    }
    return steps;
}

std::string EchoText(RateConstantKind kind, const RateConstantData& data, int set) {
    std::ostringstream os;
    os << data.stepCount() << '\n';
    const auto steps = StepsOfSet(kind, data, set);
    for (size_t i = 0; i < steps.size(); ++i)
        os << i + 1 << "  " << steps[i].s << "  " << steps[i].k0 << "   " << steps[i].b << '\n';
    for (double c : data.constants) os << c << '\n';
    return os.str();
}

}  // namespace pellucor::kinfit
