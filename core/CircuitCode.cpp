#include "core/CircuitCode.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/CircuitElements.h"

namespace pellucor {
int ElementParamCount(char letter) {
    const CircuitElement* e = CircuitElementOf(letter);
    return e ? e->paramCount : 0;
}

int ElementFirstKind(char letter) {
    const CircuitElement* e = CircuitElementOf(letter);
    return e ? e->firstKind : 0;
}

int CdcParameterCount(const std::string& code) {
    int p = 0;
    for (char c : code) p += ElementParamCount(c);
    return p;
}

int CdcNestingDepth(const std::string& code) {
    int level = 1, deepest = 1;
    for (char c : code) {
        if (c == '(') {
            ++level;
            if (level > deepest) deepest = level;
        } else if (c == ')') {
            if (--level < 1) return 0;
        }
    }
    return deepest;
}

bool CdcWithinLimits(const std::string& code) {
    if (static_cast<int>(code.size()) > MaxCodeLength) return false;
    if (CdcParameterCount(code) > MaxParams) return false;
    const int depth = CdcNestingDepth(code);
    return depth >= 1 && depth <= MaxCodeLevels;
}

bool ValidateCdc(std::string& code) {
    if (code.empty()) return false;
    int depth = 1;
    for (char& c : code) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 1) return false;
        } else if (!CircuitElementOf(c)) {
            return false;
        }
    }
    if (depth != 1) return false;
    // The level sums and the 15 parameter slots bound every code that is
    // stored: a longer or deeper code is refused like a malformed one.
    return CdcWithinLimits(code);
}

CircuitCodeLayout AnalyseCircuitCode(const std::string& code) {
    CircuitCodeLayout l;
    l.withinLimits = CdcWithinLimits(code);
    int counter = 1;
    if (l.withinLimits) {
        for (char c : code) {
            const CircuitElement* e = CircuitElementOf(c);
            if (!e) continue;
            for (int j = 0; j < e->paramCount; ++j) l.kind[counter + j] = e->firstKind + j;
            counter += e->paramCount;
        }
    }
    l.paramCount = counter - 1;
    int limit = 2;
    for (int e = 0; e < (l.paramCount + 1) / 2; ++e) limit *= 10;
    // One or two parameters would get 20 evaluations per minimisation: too
    // few for the simplex to get anywhere in the narrow valley of, say, a
    // series RC. The values then hardly changed between iterations, and the
    // run ended as converged near its start values. They get the limit of
    // three or four parameters.
    if (l.paramCount == 1 || l.paramCount == 2) limit = 200;
    l.maxEvaluations = limit;

    // The reciprocal flags follow the levels of any code, within the limits
    // or not; slots past MaxParams are never flagged.
    bool series = true;
    int k = 1;
    for (char c : code) {
        if (c == '(' || c == ')') {
            series = !series;
            continue;
        }
        const CircuitElement* e = CircuitElementOf(c);
        if (!e) continue;
        const bool inverted = e->inverted == (series ? InvertedAt::SeriesLevel : InvertedAt::ParallelLevel);
        if (inverted && k <= MaxParams) l.reciprocalMask |= 1u << k;
        if (e->distributed) l.distributed = true;
        k += e->paramCount;
    }
    return l;
}

int ApplyCodeParse(const CircuitCodeLayout& l) {
    ProgramState& s = State();
    ParamSet& ps = s.Params;
    for (int i = 0; i <= MaxParams; ++i) ps.Kind[i] = l.kind[i];
    const int p = l.paramCount;
    s.Fit.ChiSqDivisor = s.Spectrum.PointCount - (p + 1);
    s.Fit.MaxEvaluations = l.maxEvaluations;
    ps.ParamCount = p;
    return p;
}

unsigned ApplyReciprocalFlags(const CircuitCodeLayout& l) {
    ProgramState& s = State();
    for (int k = 1; k <= MaxParams; ++k) s.Params.Reciprocal[k] = (l.reciprocalMask & (1u << k)) != 0;
    s.Run.DistributedElement = l.distributed;
    return l.reciprocalMask;
}

int ParseCircuitCode(const std::string& code) { return ApplyCodeParse(AnalyseCircuitCode(code)); }

void PrepareCdcLevels(const std::string& code, int length) {
    std::string& prepared = State().Circuit.PreparedCode;
    prepared = code;
    bool series = true;
    const int n = std::min(length, static_cast<int>(prepared.size()));
    for (int i = 0; i < n; ++i) {
        const char c = prepared[static_cast<size_t>(i)];
        if (c == '(' || c == ')') {
            series = !series;
        } else if (series && c != 'R' && CircuitElementOf(c)) {
            prepared[static_cast<size_t>(i)] = static_cast<char>(c - 'A' + 'a');
        }
    }
}

unsigned CdcReciprocalMask(const std::string& code) { return ApplyReciprocalFlags(AnalyseCircuitCode(code)); }

bool IsExponentKind(int kind) { return ElementKindTable(kind).Class == KindClass::Exponent; }

bool IsSpecialKind(int kind) { return ElementKindTable(kind).Class == KindClass::Special; }

void MarkSmallExponent(int kind, int index) {
    if (!IsExponentKind(kind) || index < 1 || index > MaxParams) return;
    ParamSet& ps = State().Params;
    ps.SearchSelect[index] = ps.LnValue[index] < -6.9;
}

void MarkSpecialOutOfRange(int kind, int index) {
    if (!IsSpecialKind(kind) || index < 1 || index > MaxParams) return;
    ParamSet& ps = State().Params;
    ps.SearchSelect[index] = ps.LnValue[index] > std::log(60.0) || ps.LnValue[index] < 0.0;
}

}  // namespace pellucor
