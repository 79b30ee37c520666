#pragma once
// The name the document window suggests for a document: after the data file
// and the circuit of a fit, after the circuit of a simulation, else after the
// data file alone, with the letter of the plot shown and ".doc".
#include <string>

namespace pellucor::circuitapp {

// "N" Nyquist, "B" Bode, "A" admittance, "E" errors, "C" capacitance, "R"
// real/imaginary; "N" for every other kind.
std::string DocumentPlotLetter(int plotKind);

// In `folder` (which ends with its separator), from the program state.
std::string DocumentFileName(const std::string& folder);

}  // namespace pellucor::circuitapp
