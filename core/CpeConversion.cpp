#include "core/CpeConversion.h"

#include <cctype>
#include <cmath>

#include "core/CircuitCode.h"

namespace pellucor {
namespace {

// Level of a position: 1 at the top (a series connection); the connection
// alternates with every parenthesis, so even levels are parallel ones.
bool ParallelLevel(int level) { return level % 2 == 0; }

}  // namespace

CpeConversion ConvertCpes(const std::string& code, const std::vector<double>& values) {
    CpeConversion out;
    const std::size_t needed = static_cast<std::size_t>(CdcParameterCount(code));
    if (!CdcWithinLimits(code) || values.size() < needed) {
        out.error = "The circuit code does not match its parameters.";
        return out;
    }
    int level = 1;
    std::size_t p = 0;  // index into values of the element's first parameter
    int converted = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(code[i])));
        if (c == '(') {
            ++level;
            out.code += c;
            continue;
        }
        if (c == ')') {
            --level;
            out.code += c;
            continue;
        }
        const int count = ElementParamCount(c);
        if (c != 'Q') {
            out.code += c;
            for (int k = 0; k < count; ++k) out.values.push_back(values[p + k]);
            p += count;
            continue;
        }
        // The partner: the next element after the Q, reached through opening
        // parentheses only (a closing one leaves the Q's own connection).
        std::size_t j = i + 1;
        while (j < code.size() && code[j] == '(') ++j;
        const bool partner = ParallelLevel(level) && j < code.size() &&
                             std::toupper(static_cast<unsigned char>(code[j])) == 'R';
        if (!partner) {
            out.error = "A constant-phase element is not in parallel with a resistor.";
            return out;
        }
        const double y0 = values[p], n = values[p + 1], r = values[p + 2];
        if (!(n > 0) || !(y0 * r > 0)) {
            out.error = "A constant-phase element has no real capacitance (n or Y0*R not positive).";
            return out;
        }
        const double capacitance = std::pow(y0 * r, 1.0 / n) / r;
        if (!std::isfinite(capacitance)) {
            out.error = "A constant-phase element has no finite capacitance.";
            return out;
        }
        out.code += 'C';
        out.values.push_back(capacitance);
        p += 2;
        ++converted;
    }
    if (converted == 0) {
        out.error = "The circuit has no constant-phase element (Q).";
        out.values.clear();
        out.code.clear();
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace pellucor
