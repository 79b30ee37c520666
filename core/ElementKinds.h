#pragma once
// The role of each circuit parameter (ElementCode 0..90) with its element
// letter, short name, default start value, the row labels of the parameter
// window and its class. The rows are given with the elements they belong to
// (core/CircuitElements.cpp).
#include <string>

namespace pellucor {

inline constexpr int MaxElementCode = 90;

// What the fit makes of a kind: an exponent (a power between 0 and 1, such
// as Q-n: penalised above 1), a special kind (a bounded shape parameter of a
// distribution, such as D-xs), or neither.
enum class KindClass : unsigned char { Plain, Exponent, Special };

struct ElementKind {
    char Symbol;                // element letter, ' ' for code 0
    const char* ShortName;      // e.g. "Q-Yo", "T-B"
    double DefaultStart;        // default start value
    const char* LabelPerArea;   // row label with per-area units
    const char* LabelAbsolute;  // row label with absolute units
    KindClass Class = KindClass::Plain;
};

// The table entry of a code; codes outside 0..90 give the entry of code 0.
const ElementKind& ElementKindTable(int code);

}  // namespace pellucor
