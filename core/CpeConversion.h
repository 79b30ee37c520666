#pragma once
// Turning each constant-phase element Q of a fitted circuit into the
// capacitor with the same relaxation time together with the resistor of its
// own parallel pair: C = (Y0 * R)^(1/n) / R.
//
// A Q is only converted when the element that follows it in a parallel
// connection is a resistor ("(QR)", or "(Q(RW))" where the R opens the
// series branch beside the Q). Any other Q would pair with a parameter that
// is no parallel resistor, so such a code is refused whole rather than
// converted into a circuit whose values no longer match its code.
#include <string>
#include <vector>

namespace pellucor {

struct CpeConversion {
    bool ok = false;
    std::string code;            // the code with every Q turned into C
    std::vector<double> values;  // the new values, values[0] for parameter 1
    std::string error;           // why the code was refused
};

// `values[k - 1]` is the value of parameter k of `code` (at least as many as
// the code names). Refused: a code without Q, a Q without its parallel R, and
// a Q whose n or Y0 * R is not positive (no real capacitance).
CpeConversion ConvertCpes(const std::string& code, const std::vector<double>& values);

}  // namespace pellucor
