#pragma once
// The names the program proposes for what it makes of the plot shown: a saved
// picture, a document. Both are the results' stem and the plot kind's letter.
#include <string>

namespace pellucor {

// "N" Nyquist (and every kind without a letter of its own), "B" Bode, "A"
// admittance, "E" errors, "C" capacitance, "R" real/imaginary.
std::string PlotKindLetter(int plotKind);

// After a fit "<data base>, <code>", after a simulation "<code>", else
// "<data base>, ".
std::string ResultsNameStem();

}  // namespace pellucor
