#include "core/Evaluator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/CircuitCode.h"
#include "core/CircuitElements.h"
#include "core/ExpPolynomial.h"
#include "core/NumericLib.h"
#include "core/VectorVariants.h"
#include "core/WindowHooks.h"

namespace pellucor {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRootHalf = EvaluatorRootHalf;  // W elements
constexpr double kPenalty = 10000.0;

// The loops over the spectrum points are compiled for the vector units found
// at run time as well. Products and sums are never fused (core/CMakeLists.txt),
// so every variant gives the same bits.
#if PELLUCOR_RUNTIME_VECTOR_VARIANTS
#define PELLUCOR_POINT_LOOPS __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define PELLUCOR_POINT_LOOPS
#endif

// ---- the code, turned into steps once ---------------------------------------
//
// A simplex fit evaluates the same code thousands of times. The code is
// scanned once into a list of steps and kept with everything the parse derives
// from it; every evaluation still applies those results to the state exactly
// as a fresh parse would.

// How a step meets the running sums of its level (decided when the code is
// compiled). A level's part that nothing has added to yet is 0; the first
// contribution is stored instead of added to that 0, which gives the same
// value and spares clearing the sums.
enum class PartUse : unsigned char {
    Add,        // the part holds a sum: add to it
    Store,      // the step's contribution is the first: store it
    ClearFirst  // clear the part, then add (elements computed point by point)
};

// The element beside the resistor of a two-element level: a capacitor or an
// inductor (what it adds to the level's imaginary part, +p w or -p/w), or a
// constant-phase element.
enum class PairKind : unsigned char { None, TimesOmega, OverOmega, Phase };

struct Step {
    char c = 0;          // ')' or an element letter
    bool series = true;  // level of the element
    int k = 1;           // index of its first parameter
    int level = 1;       // level it adds to; for ')' the level it closes
    int phase = 0;       // 'Q': index of its constant-phase terms
    PartUse re = PartUse::Add, im = PartUse::Add;  // its own level's parts
    // ')': parts of the closed level that nothing added to (cleared first),
    // and how the inverted sum meets the level below.
    bool clearRe = false, clearIm = false;
    // The first step of a level that holds just a resistor and a capacitor,
    // inductor or constant-phase element, as in (CR) and (QR) (see
    // MarkPairLevel): the level is computed by PairLevel, and the next two
    // steps (the other element and the ')') are skipped.
    PairKind pair = PairKind::None;
    // The element's function (core/CircuitElements.h), for the elements
    // without a loop of their own in Walk.
    ElementValue value = nullptr;
};

struct CompiledCode {
    bool valid = false;
    std::string code;
    CircuitCodeLayout layout;
    Step steps[MaxCodeLength];
    int count = 0;
    int phaseCount = 0;           // constant-phase elements
    int lastPhase = -1;           // index of the last one
    bool clearTopRe = false, clearTopIm = false;  // top-level parts left at 0
    int exponentParams[MaxParams];  // parameters of exponent kinds
    int exponentCount = 0;
    // The reciprocal flags of the layout, slot by slot, and the parameters
    // they flag, so that a call copies them instead of decoding the mask.
    bool reciprocal[MaxParams + 1] = {};
    int reciprocalParams[MaxParams];
    int reciprocalCount = 0;
    int phaseSteps[MaxParams];  // the steps of the Q elements, in code order
    // Per-point quantities the steps need besides omega and 1/omega.
    bool needLnOmega = false;
    bool needSqrtOmega = false;
    bool needSqrtInvOmega = false;
};

// Parts of a level an element adds to: 1 real, 2 imaginary.
int PartsWritten(char c) {
    switch (c) {
        case 'R': return 1;
        case 'C':
        case 'L': return 2;
        default: return 3;
    }
}

// Elements whose contribution has a loop of its own in Walk.
bool HasPointLoop(char c) { return c == 'R' || c == 'C' || c == 'L' || c == 'W' || c == 'Q'; }

// What a two-element level's other element adds, or None where the level is
// not one the pair loop takes.
PairKind PairKindOf(const Step& s) {
    switch (s.c) {
        case 'C': return s.series ? PairKind::OverOmega : PairKind::TimesOmega;
        case 'L': return s.series ? PairKind::TimesOmega : PairKind::OverOmega;
        case 'Q': return PairKind::Phase;
        default: return PairKind::None;
    }
}

// Marks the level whose steps begin at `first` for PairLevel when it holds
// exactly a resistor and a capacitor, inductor or constant-phase element, in
// either order, and nothing else: the two element steps and then its ')'.
// Each part of the level is then one term or the sum of two (the same bits in
// either order), so PairLevel does exactly what the three steps do, point by
// point.
void MarkPairLevel(CompiledCode& cc, int first) {
    if (cc.count - first != 3) return;
    Step& a = cc.steps[first];
    const Step& b = cc.steps[first + 1];
    const Step& close = cc.steps[first + 2];
    if (a.c == ')' || b.c == ')' || close.c != ')') return;
    if (a.level != close.level || b.level != close.level) return;
    if (close.clearRe || close.clearIm) return;
    const bool rFirst = a.c == 'R';
    const Step& r = rFirst ? a : b;
    const Step& other = rFirst ? b : a;
    if (r.c != 'R' || other.c == 'R') return;
    const PairKind kind = PairKindOf(other);
    if (kind == PairKind::None) return;
    // The first element stores what it writes: the level was empty.
    if ((PartsWritten(a.c) & 1) && a.re != PartUse::Store) return;
    if ((PartsWritten(a.c) & 2) && a.im != PartUse::Store) return;
    a.pair = kind;
}

void Compile(const std::string& code, CompiledCode& cc) {
    cc.valid = true;
    cc.code = code;
    cc.layout = AnalyseCircuitCode(code);
    cc.count = cc.phaseCount = cc.exponentCount = 0;
    cc.lastPhase = -1;
    cc.clearTopRe = cc.clearTopIm = false;
    cc.needLnOmega = cc.needSqrtOmega = cc.needSqrtInvOmega = false;
    for (int j = 1; j <= cc.layout.paramCount; ++j)
        if (IsExponentKind(cc.layout.kind[j])) cc.exponentParams[cc.exponentCount++] = j;
    cc.reciprocalCount = 0;
    for (int k = 0; k <= MaxParams; ++k) {
        cc.reciprocal[k] = k >= 1 && (cc.layout.reciprocalMask & (1u << k)) != 0;
        if (cc.reciprocal[k]) cc.reciprocalParams[cc.reciprocalCount++] = k;
    }
    // Only a code within the limits is ever walked: its levels stay within
    // MaxCodeLevels and its parameters within MaxParams.
    if (!cc.layout.withinLimits) return;

    bool hasRe[MaxCodeLevels + 1] = {}, hasIm[MaxCodeLevels + 1] = {};
    int opened[MaxCodeLevels + 1] = {};  // the first step of each open level
    bool series = true;
    int k = 1;
    int level = 1;
    for (char c : code) {
        if (c == '(') {
            series = !series;
            ++level;
            hasRe[level] = hasIm[level] = false;
            opened[level] = cc.count;
            continue;
        }
        if (c == ')') {
            series = !series;
            Step& s = cc.steps[cc.count++];
            s = Step{};
            s.c = c;
            s.series = series;
            s.level = level;
            s.clearRe = !hasRe[level];
            s.clearIm = !hasIm[level];
            s.re = hasRe[level - 1] ? PartUse::Add : PartUse::Store;
            s.im = hasIm[level - 1] ? PartUse::Add : PartUse::Store;
            MarkPairLevel(cc, opened[level]);
            --level;
            hasRe[level] = hasIm[level] = true;
            continue;
        }
        const CircuitElement* element = CircuitElementOf(c);
        if (!element) continue;
        const int n = element->paramCount;
        Step& s = cc.steps[cc.count++];
        s = Step{};
        s.c = c;
        s.value = element->value;
        s.series = series;
        s.k = k;
        s.level = level;
        const int parts = PartsWritten(c);
        if (HasPointLoop(c)) {
            if (parts & 1) s.re = hasRe[level] ? PartUse::Add : PartUse::Store;
            if (parts & 2) s.im = hasIm[level] ? PartUse::Add : PartUse::Store;
            if (parts & 1) hasRe[level] = true;
            if (parts & 2) hasIm[level] = true;
        } else {
            s.re = hasRe[level] ? PartUse::Add : PartUse::ClearFirst;
            s.im = hasIm[level] ? PartUse::Add : PartUse::ClearFirst;
            hasRe[level] = hasIm[level] = true;
        }
        switch (c) {
            case 'Q':
                cc.phaseSteps[cc.phaseCount] = cc.count - 1;
                s.phase = cc.phaseCount++;
                cc.lastPhase = s.phase;
                cc.needLnOmega = true;
                break;
            case 'W':
                if (series) cc.needSqrtInvOmega = true;
                else cc.needSqrtOmega = true;
                break;
            default:
                break;
        }
        k += n;
    }
    cc.clearTopRe = !hasRe[1];
    cc.clearTopIm = !hasIm[1];
}

// The texts are equal, compared inline: a code is a few characters, and the
// library's comparison cost a call and its set-up at every evaluation. Eight
// characters at a time, the last eight (or four, two, one) overlapping the
// ones before, so that a code of up to 16 characters takes two comparisons
// rather than a loop over its characters.
template <class Word>
inline Word WordAt(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
template <class Word>
inline bool SameWords(const char* x, const char* y, size_t n) {
    Word differ = 0;
    for (size_t i = 0; i + sizeof(Word) < n; i += sizeof(Word)) differ |= WordAt<Word>(x + i) ^ WordAt<Word>(y + i);
    differ |= WordAt<Word>(x + n - sizeof(Word)) ^ WordAt<Word>(y + n - sizeof(Word));
    return differ == 0;
}
inline bool SameText(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8) return SameWords<std::uint64_t>(x, y, n);
    if (n >= 4) return SameWords<std::uint32_t>(x, y, n);
    if (n >= 2) return SameWords<std::uint16_t>(x, y, n);
    return n == 0 || x[0] == y[0];
}

const CompiledCode& CompiledFor(const std::string& code) {
    static CompiledCode cache;
    if (!cache.valid || !SameText(cache.code, code)) Compile(code, cache);
    return cache;
}

// ---- per-point quantities of the spectrum -----------------------------------
//
// omega = 2 pi f and what is derived from it depend only on the frequencies,
// which stay the same over a whole fit: they are kept and recomputed only when
// the frequency list changes. Indices are points - 1.

// The point loops run over a count rounded up to a whole number of vector
// lanes (the widest the loops are built for), the extra points repeating the
// last one: a loop's leftover points would otherwise take a slow scalar path
// whose cost, at the few points of a small spectrum, rivals the whole rest.
// Only the real points reach the calculated rows and chi-squared.
constexpr int kLanes = 8;
static_assert(MaxPoints % kLanes == 0, "the padded point count must fit the rows");
inline int PaddedCount(int n) { return (n + kLanes - 1) / kLanes * kLanes; }

struct PointTerms {
    const double* omega = nullptr;
    const double* invOmega = nullptr;
    const double* lnOmega = nullptr;
    const double* sqrtOmega = nullptr;
    const double* sqrtInvOmega = nullptr;
    // Every |ln omega| is within the range of ExpInRange, so that n ln omega
    // is too for any constant-phase exponent (|n| <= 1).
    bool lnWithinExp = false;
};

struct SpectrumFrame {
    int n = -1;
    double frequency[MaxPoints];
    double omega[MaxPoints], invOmega[MaxPoints], lnOmega[MaxPoints], sqrtOmega[MaxPoints],
        sqrtInvOmega[MaxPoints];
    bool haveLn = false, haveSqrt = false, haveSqrtInv = false;
    bool lnWithinExp = false;
};

// The rows hold the same bits (as memcmp compares them, without its call and
// its early exits: at every evaluation the rows are the same).
PELLUCOR_POINT_LOOPS
bool SameBits(const double* __restrict a, const double* __restrict b, int n) {
    std::uint64_t differ = 0;
    for (int i = 0; i < n; ++i) differ |= std::bit_cast<std::uint64_t>(a[i]) ^ std::bit_cast<std::uint64_t>(b[i]);
    return differ == 0;
}

PointTerms FrameFor(const SpectrumBlock& sp, int n, const CompiledCode& cc) {
    static SpectrumFrame f;
    const double* freq = sp.Frequency.begin() + 1;
    const size_t bytes = sizeof(double) * static_cast<size_t>(n);
    const int padded = PaddedCount(n);
    if (f.n != n || !SameBits(f.frequency, freq, n)) {
        f.n = n;
        std::memcpy(f.frequency, freq, bytes);
        for (int i = 0; i < n; ++i) {
            f.omega[i] = TwoPi * freq[i];
            f.invOmega[i] = 1.0 / f.omega[i];
        }
        for (int i = n; i < padded; ++i) {
            f.omega[i] = f.omega[n - 1];
            f.invOmega[i] = f.invOmega[n - 1];
        }
        f.haveLn = f.haveSqrt = f.haveSqrtInv = false;
    }
    if (cc.needLnOmega && !f.haveLn) {
        f.lnWithinExp = true;
        for (int i = 0; i < padded; ++i) {
            f.lnOmega[i] = std::log(f.omega[i]);
            if (!(std::fabs(f.lnOmega[i]) <= kExpLimit)) f.lnWithinExp = false;
        }
        f.haveLn = true;
    }
    if (cc.needSqrtOmega && !f.haveSqrt) {
        for (int i = 0; i < padded; ++i) f.sqrtOmega[i] = std::sqrt(f.omega[i]);
        f.haveSqrt = true;
    }
    if (cc.needSqrtInvOmega && !f.haveSqrtInv) {
        for (int i = 0; i < padded; ++i) f.sqrtInvOmega[i] = std::sqrt(f.invOmega[i]);
        f.haveSqrtInv = true;
    }
    return PointTerms{f.omega, f.invOmega, f.lnOmega, f.sqrtOmega, f.sqrtInvOmega, f.lnWithinExp};
}

// ---- values and level sums (the elements' arithmetic: CircuitElements.cpp) -----

// ClampMagnitude as a minimum and a maximum, so that the loops over the points
// stay straight-line code: the same values for every input (a NaN becomes
// -1e-32, a zero +1e-32).
inline double ClampLevelSum(double x) {
    double m = std::fabs(x);
    m = m > 1e-32 ? m : 1e-32;  // also takes the place of a NaN
    m = m < 1e32 ? m : 1e32;
    return x >= 0.0 ? m : -m;
}

// Parameter slots a call may compute: all slots of a code, rounded up to
// whole eights (see ValuesFromLogs).
constexpr int kValueLanes = (MaxParams + 7) / 8 * 8;

// The entry ln[k] (k < p) as a scalar load, `pad` past the code's parameters.
// The barrier keeps the compiler from joining the loads into one wide load:
// the simplex has just stored the entries one by one, and a wide load of
// narrow stores waits until they have left the processor's store buffer.
inline double ScalarAt(const double* a, int k, int p, double pad) {
    double x = k < p ? a[k] : pad;
#if defined(__GNUC__) && defined(__x86_64__)
    asm("" : "+x"(x));
#endif
    return x;
}

// ln[k] clamped into [-LnValueLimit, LnValueLimit] (a value that is not a
// number counts as -LnValueLimit), then v[k + 1] := sign[k] e^ln[k], for
// k = 0..p-1, eight at a time in registers; v is written up to a whole number
// of eights (the extra entries are e^0).
PELLUCOR_POINT_LOOPS
void ValuesFromLogs(double* __restrict ln, const double* __restrict sign, double* __restrict v, int p) {
    for (int b = 0; b < p; b += 8) {
        Lanes8 l = {ScalarAt(ln, b, p, 0.0),     ScalarAt(ln, b + 1, p, 0.0), ScalarAt(ln, b + 2, p, 0.0),
                    ScalarAt(ln, b + 3, p, 0.0), ScalarAt(ln, b + 4, p, 0.0), ScalarAt(ln, b + 5, p, 0.0),
                    ScalarAt(ln, b + 6, p, 0.0), ScalarAt(ln, b + 7, p, 0.0)};
        const Lanes8 s = {ScalarAt(sign, b, p, 1.0),     ScalarAt(sign, b + 1, p, 1.0),
                          ScalarAt(sign, b + 2, p, 1.0), ScalarAt(sign, b + 3, p, 1.0),
                          ScalarAt(sign, b + 4, p, 1.0), ScalarAt(sign, b + 5, p, 1.0),
                          ScalarAt(sign, b + 6, p, 1.0), ScalarAt(sign, b + 7, p, 1.0)};
        l = l >= -LnValueLimit ? l : -LnValueLimit;  // also takes the place of a NaN
        l = l <= LnValueLimit ? l : LnValueLimit;
        Lanes8 value;
        ExpInRangeTo(l, value);
        value *= s;
        std::memcpy(v + 1 + b, &value, sizeof value);
        const int last = std::min(8, p - b);
        for (int j = 0; j < last; ++j) ln[b + j] = l[j];
    }
}

// Constant-phase element of one evaluation: the exponent as used and its
// phase factors, which do not depend on the frequency.
struct PhaseTerms {
    double n, cos, sin;
    bool clamped;
};
// A code of at most MaxParams parameters holds at most this many Q elements.
constexpr int MaxPhaseElements = MaxParams / 2;

// ---- the walk -------------------------------------------------------------------
//
// The code's steps are applied to all points at once: each open level keeps
// one running sum per point (an impedance at series levels, an admittance at
// parallel levels), so every step is one short loop over the points. The
// arithmetic per point is the same as walking the code point by point.

struct LevelSums {
    alignas(64) double re[MaxCodeLevels + 1][MaxPoints];
    alignas(64) double im[MaxCodeLevels + 1][MaxPoints];
};

LevelSums& Sums() {
    static LevelSums s;
    return s;
}

inline void Clear(double* __restrict x, int n) {
    for (int i = 0; i < n; ++i) x[i] = 0.0;
}

// x[i] (+)= c for every point.
inline void Put(PartUse use, double* __restrict x, double c, int n) {
    if (use == PartUse::Store)
        for (int i = 0; i < n; ++i) x[i] = c;
    else
        for (int i = 0; i < n; ++i) x[i] += c;
}

// x[i] (+)= c * y[i] for every point.
inline void PutScaled(PartUse use, double* __restrict x, double c, const double* __restrict y, int n) {
    if (use == PartUse::Store)
        for (int i = 0; i < n; ++i) x[i] = c * y[i];
    else
        for (int i = 0; i < n; ++i) x[i] += c * y[i];
}

struct PartPair {
    double re, im;
};

// re[i], im[i] (+)= value(i) for every point, each part stored or added as
// the step says.
template <class F>
inline void PutPair(const Step& s, double* __restrict re, double* __restrict im, int n, F value) {
    const bool setRe = s.re == PartUse::Store, setIm = s.im == PartUse::Store;
    if (setRe && setIm) {
        for (int i = 0; i < n; ++i) {
            const PartPair z = value(i);
            re[i] = z.re;
            im[i] = z.im;
        }
    } else if (setRe) {
        for (int i = 0; i < n; ++i) {
            const PartPair z = value(i);
            re[i] = z.re;
            im[i] += z.im;
        }
    } else if (setIm) {
        for (int i = 0; i < n; ++i) {
            const PartPair z = value(i);
            re[i] += z.re;
            im[i] = z.im;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const PartPair z = value(i);
            re[i] += z.re;
            im[i] += z.im;
        }
    }
}

// Closes a level: its sum (a, b), guarded, is inverted and added to the level
// below; Store sets the level below instead (nothing was added to it yet).
template <PartUse UseRe, PartUse UseIm, bool Guard>
inline void InvertInto(const double* __restrict re, const double* __restrict im, double* __restrict lre,
                       double* __restrict lim, int n) {
    for (int i = 0; i < n; ++i) {
        const double a = Guard ? ClampLevelSum(re[i]) : re[i];
        const double b = Guard ? ClampLevelSum(im[i]) : im[i];
        const double d = 1.0 / (a * a + b * b);
        if constexpr (UseRe == PartUse::Store) lre[i] = a * d;
        else lre[i] += a * d;
        if constexpr (UseIm == PartUse::Store) lim[i] = -(b * d);
        else lim[i] -= b * d;
    }
}

// Every part of re[0..n-1] and im[0..n-1] has a magnitude within
// [1e-32, 1e32] (false for a NaN), so that ClampLevelSum leaves it as it is.
constexpr int kGuardTestPoints = 8;
inline bool WithinGuard(const double* __restrict re, const double* __restrict im, int n) {
    long outside = 0;
    for (int i = 0; i < n; ++i) {
        const double a = std::fabs(re[i]), b = std::fabs(im[i]);
        outside |= (a >= 1e-32 && a <= 1e32 && b >= 1e-32 && b <= 1e32) ? 0 : 1;
    }
    return outside == 0;
}

template <PartUse UseRe, PartUse UseIm>
inline void CloseLevel(const double* __restrict re, const double* __restrict im, double* __restrict lre,
                       double* __restrict lim, int n) {
    // The guard leaves sums of magnitudes within [1e-32, 1e32] as they are,
    // and nearly every level's sums are: testing them all first costs less
    // than guarding every point, and gives the same values. Even at a few
    // points (one vector of lanes): the test ends in a branch the processor
    // predicts, so the unguarded inversion starts without waiting for it and
    // the guard's operations leave the call's longest chain.
    if (n >= kGuardTestPoints && WithinGuard(re, im, n)) InvertInto<UseRe, UseIm, false>(re, im, lre, lim, n);
    else InvertInto<UseRe, UseIm, true>(re, im, lre, lim, n);
}

// A level of a resistor and a capacitor or inductor (see MarkPairLevel),
// summed, inverted and met with the level below in one loop: the level's
// sums never go through memory. Without Guard, the sums are inverted as they
// are and the result says whether any part lay outside the guard's range;
// the caller then runs the loop again with Guard, from the level below's
// parts as they were (kept in oldRe/oldIm where they are added to). With
// Guard every sum is clamped first, which leaves sums within the range as
// they are: the values are those of CloseLevel's test-then-invert either way.
// (Clamping every point instead of testing cost more than the rest of the
// loop.)
template <PartUse UseRe, PartUse UseIm, PairKind Kind, bool Guard>
[[gnu::always_inline]] inline bool InvertPairSums(double* __restrict lre, double* __restrict lim,
                                                  double* __restrict oldRe, double* __restrict oldIm,
                                                  const double* __restrict x, int n, double g, double p) {
    long outside = 0;
    for (int i = 0; i < n; ++i) {
        // x is omega or 1/omega, as the kind needs.
        double a = g;
        double b = Kind == PairKind::TimesOmega ? p * x[i] : -(p * x[i]);
        if constexpr (Guard) {
            a = ClampLevelSum(a);
            b = ClampLevelSum(b);
        } else {
            // WithinGuard's test, written out: shared through one small
            // function, both loops compiled slower (3 to 4 ns a call).
            const double ma = std::fabs(a), mb = std::fabs(b);
            outside |= (ma >= 1e-32 && ma <= 1e32 && mb >= 1e-32 && mb <= 1e32) ? 0 : 1;
        }
        const double d = 1.0 / (a * a + b * b);
        if constexpr (UseRe == PartUse::Store) {
            lre[i] = a * d;
        } else {
            const double o = Guard ? oldRe[i] : lre[i];
            if constexpr (!Guard) oldRe[i] = o;
            lre[i] = o + a * d;
        }
        if constexpr (UseIm == PartUse::Store) {
            lim[i] = -(b * d);
        } else {
            const double o = Guard ? oldIm[i] : lim[i];
            if constexpr (!Guard) oldIm[i] = o;
            lim[i] = o - b * d;
        }
    }
    return outside != 0;
}

template <PartUse UseRe, PartUse UseIm, PairKind Kind>
[[gnu::always_inline]] inline void InvertPairLevel(double* __restrict lre, double* __restrict lim,
                                                   const double* __restrict x, int n, double g, double p) {
    double oldRe[UseRe == PartUse::Store ? 1 : MaxPoints];
    double oldIm[UseIm == PartUse::Store ? 1 : MaxPoints];
    if (InvertPairSums<UseRe, UseIm, Kind, false>(lre, lim, oldRe, oldIm, x, n, g, p))
        InvertPairSums<UseRe, UseIm, Kind, true>(lre, lim, oldRe, oldIm, x, n, g, p);
}

template <PartUse UseRe, PartUse UseIm>
[[gnu::always_inline]] inline void PairLevelAs(PairKind kind, double g, double p, const PhaseTerms& ph,
                                               const PointTerms& t, double* __restrict re, double* __restrict im,
                                               double* __restrict lre, double* __restrict lim, int n) {
    if (kind == PairKind::TimesOmega) {
        InvertPairLevel<UseRe, UseIm, PairKind::TimesOmega>(lre, lim, t.omega, n, g, p);
    } else if (kind == PairKind::OverOmega) {
        InvertPairLevel<UseRe, UseIm, PairKind::OverOmega>(lre, lim, t.invOmega, n, g, p);
    } else {
        // Only where every n ln omega is within ExpInRange's range (Walk).
        const double* __restrict lnOmega = t.lnOmega;
        const double e = ph.n, c = ph.cos, sn = ph.sin;
        for (int i = 0; i < n; ++i) {
            const double m = ExpInRange(e * lnOmega[i]) * p;
            re[i] = m * c + g;
            im[i] = m * sn;
        }
        CloseLevel<UseRe, UseIm>(re, im, lre, lim, n);
    }
}

// `first` is the level's first step, followed by its other element and its
// ')'. The resistor's value (a conductance at a parallel level) is added to
// the level's real part at every point. A capacitor or inductor gives the
// imaginary part, and the level is inverted in the same loop. A
// constant-phase element gives both parts; its power's polynomial and the
// inversion in one loop run out of registers, so its sums are stored and the
// level is closed as any other (still one loop fewer than step by step).
[[gnu::always_inline]] inline void PairLevel(const Step* first, const double* v, const PhaseTerms* q,
                                             const PointTerms& t, int n, LevelSums& ls) {
    const bool rFirst = first[0].c == 'R';
    const double g = v[first[rFirst ? 0 : 1].k];
    const double p = v[first[rFirst ? 1 : 0].k];
    const Step& close = first[2];
    const PairKind kind = first->pair;
    const PhaseTerms& ph = q[first[rFirst ? 1 : 0].phase];
    double* re = ls.re[close.level];
    double* im = ls.im[close.level];
    double* lre = ls.re[close.level - 1];
    double* lim = ls.im[close.level - 1];
    const bool setRe = close.re == PartUse::Store, setIm = close.im == PartUse::Store;
    if (setRe && setIm) PairLevelAs<PartUse::Store, PartUse::Store>(kind, g, p, ph, t, re, im, lre, lim, n);
    else if (setRe) PairLevelAs<PartUse::Store, PartUse::Add>(kind, g, p, ph, t, re, im, lre, lim, n);
    else if (setIm) PairLevelAs<PartUse::Add, PartUse::Store>(kind, g, p, ph, t, re, im, lre, lim, n);
    else PairLevelAs<PartUse::Add, PartUse::Add>(kind, g, p, ph, t, re, im, lre, lim, n);
}

// An element without a loop of its own in Walk, through its function, point
// by point; `n` and `real` as in Walk. Kept out of Walk, whose loops are
// compiled better without the calls.
[[gnu::noinline]] void ThroughElementFunction(const Step& s, const double* p, const double* omega,
                                              const double* invOmega, int n, int real, double* re, double* im) {
    if (s.re == PartUse::ClearFirst) Clear(re, n);
    if (s.im == PartUse::ClearFirst) Clear(im, n);
    const ElementValue value = s.value;
    for (int i = 0; i < real; ++i) {
        const Complex z = value(s.series, p, omega[i], invOmega[i]);
        re[i] += z.re;
        im[i] += z.im;
    }
    if (n > real) {
        // The repeated points get the last point's contribution, computed
        // once more rather than once per extra point.
        const Complex z = value(s.series, p, omega[real - 1], invOmega[real - 1]);
        for (int i = real; i < n; ++i) {
            re[i] += z.re;
            im[i] += z.im;
        }
    }
}

// Fills re/im of level 1 with the true impedance at points 0..n-1.
// v[1..P] are the values as evaluated, q the constant-phase terms.
PELLUCOR_POINT_LOOPS
// `n` is the padded count of points (see PaddedCount), `real` the points
// that count; the others repeat point real - 1.
void Walk(const CompiledCode& cc, const double* v, const PhaseTerms* q, const PointTerms& t, int padded, int real,
          LevelSums& ls) {
    // A whole number of lanes, and the compiler knows it: the loops need no
    // leftover code.
    const int n = padded & ~(kLanes - 1);
    const double* __restrict omega = t.omega;
    const double* __restrict invOmega = t.invOmega;
    for (int si = 0; si < cc.count; ++si) {
        const Step& s = cc.steps[si];
        if (s.pair != PairKind::None && (s.pair != PairKind::Phase || t.lnWithinExp)) {
            PairLevel(&s, v, q, t, n, ls);
            si += 2;
            continue;
        }
        double* __restrict re = ls.re[s.level];
        double* __restrict im = ls.im[s.level];
        const double* p = v + s.k;  // p[0] is the first parameter
        switch (s.c) {
            case ')': {
                if (s.clearRe) Clear(re, n);
                if (s.clearIm) Clear(im, n);
                double* lre = ls.re[s.level - 1];
                double* lim = ls.im[s.level - 1];
                const bool setRe = s.re == PartUse::Store, setIm = s.im == PartUse::Store;
                if (setRe && setIm) CloseLevel<PartUse::Store, PartUse::Store>(re, im, lre, lim, n);
                else if (setRe) CloseLevel<PartUse::Store, PartUse::Add>(re, im, lre, lim, n);
                else if (setIm) CloseLevel<PartUse::Add, PartUse::Store>(re, im, lre, lim, n);
                else CloseLevel<PartUse::Add, PartUse::Add>(re, im, lre, lim, n);
                break;
            }
            case 'R':
                Put(s.re, re, p[0], n);
                break;
            case 'C':
            case 'L':
                // Series C and parallel L: -p/w; parallel C and series L: +p w.
                if ((s.c == 'C') == s.series) {
                    const double p0 = p[0];
                    if (s.im == PartUse::Store)
                        for (int i = 0; i < n; ++i) im[i] = -(p0 * invOmega[i]);
                    else
                        for (int i = 0; i < n; ++i) im[i] -= p0 * invOmega[i];
                } else {
                    PutScaled(s.im, im, p[0], omega, n);
                }
                break;
            case 'W': {
                const double p0 = p[0];
                const double* __restrict root = s.series ? t.sqrtInvOmega : t.sqrtOmega;
                const double sign = s.series ? -1.0 : 1.0;
                PutPair(s, re, im, n, [=](int i) {
                    const double w = p0 * root[i] * kRootHalf;
                    return PartPair{w, sign * w};
                });
                break;
            }
            case 'Q': {
                // omega^n as e^(n ln omega), ln omega kept per spectrum.
                const double* __restrict lnOmega = t.lnOmega;
                const PhaseTerms& ph = q[s.phase];
                const double p0 = p[0], e = ph.n, c = ph.cos, sn = ph.sin;
                if (t.lnWithinExp && s.re == PartUse::Store && s.im == PartUse::Store) {
                    // The first element of its level (as in (QR)): the power
                    // goes straight into the sums, without a row of powers
                    // stored and read back on the call's longest chain.
                    for (int i = 0; i < n; ++i) {
                        const double m = ExpInRange(e * lnOmega[i]) * p0;
                        re[i] = m * c;
                        im[i] = m * sn;
                    }
                    break;
                }
                double power[MaxPoints];
                if (t.lnWithinExp) {
                    for (int i = 0; i < n; ++i) power[i] = ExpInRange(e * lnOmega[i]);
                } else {
                    // Frequencies beyond any measurement (or not a number):
                    // the library's exponential where it is needed.
                    for (int i = 0; i < n; ++i) {
                        const double x = e * lnOmega[i];
                        power[i] = std::fabs(x) <= kExpLimit ? ExpInRange(x) : std::exp(x);
                    }
                }
                const double* pw = power;
                PutPair(s, re, im, n, [=](int i) {
                    const double m = pw[i] * p0;
                    return PartPair{m * c, m * sn};
                });
                break;
            }
            default:
                ThroughElementFunction(s, p, omega, invOmega, n, real, re, im);
                break;
        }
    }
    if (cc.clearTopRe) Clear(ls.re[1], n);
    if (cc.clearTopIm) Clear(ls.im[1], n);
}

// The calculated rows (Z'' with reversed sign) from the walk's sums, and in
// fit mode the squared residual of every point, divided by the squared
// calculated modulus with modulus weighting: (dr^2 + di^2) / m^2 is
// (dr/m)^2 + (di/m)^2 with one division in place of a root and two
// divisions. Where m^2 leaves the range in which the two agree, the points
// are computed the long way.
PELLUCOR_POINT_LOOPS
void CalculatedRows(const double* __restrict zre, const double* __restrict zim, double* __restrict calcRe,
                    double* __restrict calcIm, const double* __restrict measRe, const double* __restrict measIm,
                    int weighting, int n, double* __restrict terms) {
    if (!terms) {
        for (int i = 0; i < n; ++i) {
            calcRe[i] = zre[i];
            calcIm[i] = -zim[i];
        }
        return;
    }
    if (weighting != ModulusWeighting) {
        for (int i = 0; i < n; ++i) {
            const double cr = zre[i], ci = -zim[i];
            calcRe[i] = cr;
            calcIm[i] = ci;
            const double dr = cr - measRe[i];
            const double di = ci - measIm[i];
            terms[i] = dr * dr + di * di;
        }
        return;
    }
    long outside = 0;
    for (int i = 0; i < n; ++i) {
        const double cr = zre[i], ci = -zim[i];
        calcRe[i] = cr;
        calcIm[i] = ci;
        const double m2 = cr * cr + ci * ci;
        const double dr = cr - measRe[i];
        const double di = ci - measIm[i];
        const double d2 = dr * dr + di * di;
        outside |= (m2 >= 1e-290 && m2 <= 1e290 && d2 <= 1e290) ? 0 : 1;
        terms[i] = d2 / m2;
    }
    if (!outside) return;
    for (int i = 0; i < n; ++i) {
        const double m = std::sqrt(calcRe[i] * calcRe[i] + calcIm[i] * calcIm[i]);
        const double dr = (calcRe[i] - measRe[i]) / m;
        const double di = (calcIm[i] - measIm[i]) / m;
        terms[i] = dr * dr + di * di;
    }
}

// Sum of terms[0..n-1] in eight interleaved partial sums, combined pairwise:
// the same total as adding them in point order to within the last bits, but
// without a chain of n dependent additions. The order is fixed, so every
// variant of the loops gives the same sum.
constexpr int kPartialSums = 8;

// `n` is a multiple of kPartialSums.
double SumOfTerms(const double* terms, int n) {
    double part[kPartialSums] = {};
    for (int i = 0; i < n; i += kPartialSums)
        for (int j = 0; j < kPartialSums; ++j) part[j] += terms[i + j];
    return ((part[0] + part[1]) + (part[2] + part[3])) + ((part[4] + part[5]) + (part[6] + part[7]));
}

// Fit mode without penalties: CalculatedRows, the zero padding and SumOfTerms
// in one pass, eight points at a time, the terms going straight into the
// eight partial sums instead of through a row of terms (whose wide loads,
// right after the narrow stores of the padding and of the loop's last points,
// waited for those stores on the call's longest chain). The same operations
// per point in the same order, so the same bits.
//
// The eight lanes are two vectors of four: comparisons and masks of eight
// lanes in one generic vector became scalar code for the AVX2 and AVX-512
// variants.
typedef std::int64_t Lanes4Mask __attribute__((vector_size(32)));  // all ones or zero per lane

[[gnu::always_inline]] inline void Load4(const double* a, Lanes4& x) { std::memcpy(&x, a, sizeof x); }

// All ones at [8 - k, 16 - k) for the first k of eight lanes.
constexpr std::int64_t kFirstLanes[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};

// Four points: the residual term of each lane added to its partial sum (with
// Masked, only of the lanes `keep` marks); with modulus weighting, `outside`
// marks the lanes beyond the range of the one-division form.
template <bool Modulus, bool Masked>
[[gnu::always_inline]] inline void AddTerms4(const Lanes4& cr, const Lanes4& ci, const Lanes4& mr, const Lanes4& mi,
                                             const Lanes4Mask& keep, Lanes4& part, Lanes4Mask& outside) {
    const Lanes4 dr = cr - mr;
    const Lanes4 di = ci - mi;
    Lanes4 term;
    if constexpr (!Modulus) {
        term = dr * dr + di * di;
    } else {
        const Lanes4 m2 = cr * cr + ci * ci;
        const Lanes4 d2 = dr * dr + di * di;
        const Lanes4Mask within = (m2 >= 1e-290) & (m2 <= 1e290) & (d2 <= 1e290);
        if constexpr (Masked) outside |= keep & ~within;
        else outside |= ~within;
        term = d2 / m2;
    }
    // The lanes past the last point add +0, as SumOfTerms' padding.
    if constexpr (Masked) part += __builtin_bit_cast(Lanes4, __builtin_bit_cast(Lanes4Mask, term) & keep);
    else part += term;
}

// zre/zim hold the padded count of points (see PaddedCount), the measured
// rows `real` points. Returns false, with the calculated rows stored but
// chiSq unset, where modulus weighting needs CalculatedRows' long way.
template <bool Modulus>
[[gnu::always_inline]] inline bool ResidualSumOf(const double* __restrict zre, const double* __restrict zim,
                                                 double* __restrict calcRe, double* __restrict calcIm,
                                                 const double* __restrict measRe, const double* __restrict measIm,
                                                 int real, double& chiSq) {
    Lanes4 partLo = {}, partHi = {};  // partial sums 0-3 and 4-7
    Lanes4Mask outside = {};
    const Lanes4Mask all = {};  // unused by the whole blocks
    const int whole = real / kPartialSums * kPartialSums;
    Lanes4 crLo, crHi, ciLo, ciHi, mrLo, mrHi, miLo, miHi;
    auto loadSums = [&](int i) {
        Load4(zre + i, crLo);
        Load4(zre + i + 4, crHi);
        Load4(zim + i, ciLo);
        Load4(zim + i + 4, ciHi);
        ciLo = -ciLo;
        ciHi = -ciHi;
    };
    for (int i = 0; i < whole; i += kPartialSums) {
        loadSums(i);
        std::memcpy(calcRe + i, &crLo, sizeof crLo);
        std::memcpy(calcRe + i + 4, &crHi, sizeof crHi);
        std::memcpy(calcIm + i, &ciLo, sizeof ciLo);
        std::memcpy(calcIm + i + 4, &ciHi, sizeof ciHi);
        Load4(measRe + i, mrLo);
        Load4(measRe + i + 4, mrHi);
        Load4(measIm + i, miLo);
        Load4(measIm + i + 4, miHi);
        AddTerms4<Modulus, false>(crLo, ciLo, mrLo, miLo, all, partLo, outside);
        AddTerms4<Modulus, false>(crHi, ciHi, mrHi, miHi, all, partHi, outside);
    }
    if (whole < real) {
        // The last points, fewer than eight: the calculated rows end there,
        // and are stored point by point.
        const int i = whole, left = real - whole;
        loadSums(i);
        double rowRe[kPartialSums], rowIm[kPartialSums];
        std::memcpy(rowRe, &crLo, sizeof crLo);
        std::memcpy(rowRe + 4, &crHi, sizeof crHi);
        std::memcpy(rowIm, &ciLo, sizeof ciLo);
        std::memcpy(rowIm + 4, &ciHi, sizeof ciHi);
        for (int j = 0; j < left; ++j) {
            calcRe[i + j] = rowRe[j];
            calcIm[i + j] = rowIm[j];
        }
        // The measured rows are read whole past the last point (the extra
        // lanes are not used) rather than copied point by point: a wide load
        // of narrow stores waits for them to leave the store buffer. Where
        // the rows end (point MaxPoints - 1, inside the upper four lanes of
        // the last block) the upper four are put together lane by lane.
        static_assert((MaxPoints - 1) / kPartialSums * kPartialSums + 4 <= MaxPoints - 1,
                      "the lower four lanes of the last block are within the measured rows");
        Load4(measRe + i, mrLo);
        Load4(measIm + i, miLo);
        if (i + kPartialSums <= MaxPoints - 1) {
            Load4(measRe + i + 4, mrHi);
            Load4(measIm + i + 4, miHi);
        } else {
            const double* r = measRe + i + 4;
            const double* m = measIm + i + 4;
            const int h = left - 4;  // at most 3: the block holds fewer than eight points
            mrHi = Lanes4{h > 0 ? r[0] : 0.0, h > 1 ? r[1] : 0.0, h > 2 ? r[2] : 0.0, 0.0};
            miHi = Lanes4{h > 0 ? m[0] : 0.0, h > 1 ? m[1] : 0.0, h > 2 ? m[2] : 0.0, 0.0};
        }
        Lanes4Mask keepLo, keepHi;
        std::memcpy(&keepLo, kFirstLanes + kPartialSums - left, sizeof keepLo);
        std::memcpy(&keepHi, kFirstLanes + kPartialSums - left + 4, sizeof keepHi);
        AddTerms4<Modulus, true>(crLo, ciLo, mrLo, miLo, keepLo, partLo, outside);
        AddTerms4<Modulus, true>(crHi, ciHi, mrHi, miHi, keepHi, partHi, outside);
    }
    if ((outside[0] | outside[1] | outside[2] | outside[3]) != 0) return false;
    chiSq = ((partLo[0] + partLo[1]) + (partLo[2] + partLo[3])) + ((partHi[0] + partHi[1]) + (partHi[2] + partHi[3]));
    return true;
}

PELLUCOR_POINT_LOOPS
bool ResidualSum(const double* __restrict zre, const double* __restrict zim, double* __restrict calcRe,
                 double* __restrict calcIm, const double* __restrict measRe, const double* __restrict measIm,
                 int weighting, int real, double& chiSq) {
    if (weighting == ModulusWeighting) return ResidualSumOf<true>(zre, zim, calcRe, calcIm, measRe, measIm, real, chiSq);
    return ResidualSumOf<false>(zre, zim, calcRe, calcIm, measRe, measIm, real, chiSq);
}

// The constant-phase terms of the code's Q elements for the values v.
void PhaseTermsFor(const CompiledCode& cc, const double* v, PhaseTerms* q) {
    for (int j = 0; j < cc.phaseCount; ++j) {
        const Step& s = cc.steps[cc.phaseSteps[j]];
        double e = v[s.k + 1];
        if (s.series) e = -e;
        PhaseTerms& ph = q[s.phase];
        ph.clamped = std::fabs(e) > 1.0;
        if (ph.clamped) e = e > 0.0 ? 0.99 : -0.99;
        ph.n = e;
        QuarterTurnCosSin(e, ph.cos, ph.sin);
    }
}


// What ApplyCodeParse and ApplyReciprocalFlags set, from the compiled code's
// copies of the layout (slot for slot the same values).
void ApplyCompiledState(const CompiledCode& cc, ProgramState& st) {
    const CircuitCodeLayout& l = cc.layout;
    // Stored only when they differ: in a fit they never do, and rows stored
    // afresh at every call are read back at once (the parameter window
    // compares the kinds) through a slow path of the processor.
    if (!std::equal(l.kind, l.kind + MaxParams + 1, st.Params.Kind.begin()))
        std::copy(l.kind, l.kind + MaxParams + 1, st.Params.Kind.begin());
    st.Fit.ChiSqDivisor = st.Spectrum.PointCount - (l.paramCount + 1);
    st.Fit.MaxEvaluations = l.maxEvaluations;
    st.Params.ParamCount = l.paramCount;
    if (!std::equal(cc.reciprocal + 1, cc.reciprocal + MaxParams + 1, st.Params.Reciprocal.begin()))
        std::copy(cc.reciprocal + 1, cc.reciprocal + MaxParams + 1, st.Params.Reciprocal.begin());
    st.Run.DistributedElement = l.distributed;
}

}  // namespace

bool EvaluateCircuit(ParamArray<double>& ln, double& chiSq, int weighting) {
    ProgramState& st = State();
    chiSq = 0.0;
    const CompiledCode& cc = CompiledFor(st.Circuit.Code);
    // Nothing of a code beyond the limits is stored in the parameter slots;
    // it has no impedance.
    if (!cc.layout.withinLimits) {
        ApplyCodeParse(cc.layout);
        return false;
    }
    const int p = cc.layout.paramCount;
    // The values come first: their exponentials begin the call's longest
    // chain of dependent operations, and the bookkeeping below runs beside it.
    // Only entries 1..p are read (a zero-filled array cost a block store at
    // every call).
    double v[1 + kValueLanes];
    v[0] = 0.0;
    ValuesFromLogs(ln.begin(), st.Params.Sign.begin(), v, p);
    ApplyCompiledState(cc, st);
    Windows().Par->ShowParameterLabels(p);
    // The frequency rows do not depend on the values: asked for here, they
    // are checked while the values' long chain of operations is under way.
    SpectrumBlock& sp = st.Spectrum;
    const int n = std::max(0, std::min(sp.PointCount, MaxPoints - 1));
    const PointTerms frame = FrameFor(sp, n, cc);
    // The scale vector takes the values before the reciprocals, read back
    // from the block of values just stored, not from single entries stored
    // since (a wide load of narrow stores waits for them to leave the store
    // buffer).
    const int scaled = st.Fit.ScaleVector.empty() ? 0 : std::min(p, st.Fit.ScaleVector.hi());
    for (int i = 1; i <= scaled; ++i) st.Fit.ScaleVector[i] = v[i];
    for (int j = 0; j < cc.reciprocalCount; ++j) {
        const int k = cc.reciprocalParams[j];
        v[k] = 1.0 / v[k];
        if (k <= scaled) st.Fit.ScaleVector[k] = v[k];
    }

    PhaseTerms q[MaxPhaseElements];
    PhaseTermsFor(cc, v, q);

    const ProgramOptions& opt = st.Options;
    LevelSums& ls = Sums();
    Walk(cc, v, q, frame, PaddedCount(n), n, ls);
    double* calcRe = sp.ZRealCalc.begin() + 1;
    double* calcIm = sp.ZImagCalc.begin() + 1;

    if (!st.Run.SimulateMode) {
        // Exponent parameters above 1 are penalised at every point.
        double penalties[MaxParams];
        int penaltyCount = 0;
        for (int j = 0; j < cc.exponentCount; ++j) {
            const int k = cc.exponentParams[j];
            if (ln[k] > 0.0) {
                const double e = std::exp(ln[k]);
                penalties[penaltyCount++] = kPenalty * e * e;
            }
        }
        const double* measRe = sp.ZReal.begin() + 1;
        const double* measIm = sp.ZImag.begin() + 1;
        // Without penalties the rows and chi-squared take one pass; where that
        // pass declines (modulus weighting beyond its range), CalculatedRows.
        const bool summed = penaltyCount == 0 && ResidualSum(ls.re[1], ls.im[1], calcRe, calcIm, measRe, measIm,
                                                             weighting, n, chiSq);
        if (!summed) {
            double terms[MaxPoints];
            CalculatedRows(ls.re[1], ls.im[1], calcRe, calcIm, measRe, measIm, weighting, n, terms);
            double sum = 0.0;
            if (penaltyCount == 0) {
                // Zeros up to a whole number of partial sums: every term meets
                // the same partial sum as without them, and adding a zero to a
                // sum of non-negative terms leaves it as it is, so the total
                // keeps its bits; the leftover terms need no loop of their own.
                const int whole = (n + kPartialSums - 1) / kPartialSums * kPartialSums;
                for (int i = n; i < whole; ++i) terms[i] = 0.0;
                sum = SumOfTerms(terms, whole);
            } else {
                // Penalties are added point by point, after each point's
                // residuals.
                for (int i = 0; i < n; ++i) {
                    sum += terms[i];
                    for (int j = 0; j < penaltyCount; ++j) sum += penalties[j];
                }
            }
            chiSq = sum;
        }
    } else {
        CalculatedRows(ls.re[1], ls.im[1], calcRe, calcIm, nullptr, nullptr, 0, n, nullptr);
        double noiseLevel = 0.0;
        if (opt.NoiseType == 0) noiseLevel = opt.NoiseLevelUnity;
        else if (opt.NoiseType == 1) noiseLevel = opt.NoiseLevelModulus;
        int seed = NoiseSeed;
        for (int i = 1; i <= n; ++i) {
            if (opt.NoiseType == -1) {
                sp.ResidualSq[i] = 0.0;
                continue;
            }
            const double m = ComplexModulus(sp.ZRealCalc[i], sp.ZImagCalc[i]);
            const double g = GaussianRandom(seed);
            const double a0 = std::fabs(g) * noiseLevel;
            const double a = opt.NoiseType == 1 ? a0 * m : a0;
            const double theta = (2.0 * UniformRandom(seed) - 1.0) * kPi;
            sp.ZRealCalc[i] += a * std::cos(theta);
            sp.ZImagCalc[i] += a * std::sin(theta);
            chiSq += a0 * a0;
            sp.ResidualSq[i] = a0 * a0;
        }
    }
    // The last constant-phase element of the code decides.
    if (cc.lastPhase >= 0 && n >= 1) st.Fit.CpeExponentClamped = q[cc.lastPhase].clamped;
    st.Params.ParamCount = p;
    return true;
}

Complex CircuitImpedance(const std::string& code, const ParamArray<double>& values, double omega) {
    const CompiledCode& cc = CompiledFor(code);
    if (!cc.layout.withinLimits) return Complex{};
    ApplyCodeParse(cc.layout);
    double v[MaxParams + 1] = {};
    for (int i = 1; i <= cc.layout.paramCount; ++i) v[i] = values[i];
    ApplyReciprocalValues(cc.layout, v);
    PhaseTerms q[MaxPhaseElements];
    PhaseTermsFor(cc, v, q);
    // The point repeated over one vector width (see PaddedCount).
    double w[kLanes], invW[kLanes], lnW[kLanes], sqrtW[kLanes], sqrtInvW[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        w[i] = omega;
        invW[i] = 1.0 / omega;
        lnW[i] = std::log(omega);
        sqrtW[i] = std::sqrt(omega);
        sqrtInvW[i] = std::sqrt(invW[i]);
    }
    const PointTerms t{w, invW, lnW, sqrtW, sqrtInvW, std::fabs(lnW[0]) <= kExpLimit};
    LevelSums& ls = Sums();
    Walk(cc, v, q, t, kLanes, 1, ls);
    return Complex{ls.re[1][0], ls.im[1][0]};
}

}  // namespace pellucor
