/*
 * Builds a suggested document name from the program state, in one of three forms.
 */
#include "circuitapp/DocumentName.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"

namespace pellucor::circuitapp {

std::string DocumentPlotLetter(int plotKind) {
    static const char* letters[] = {"N", "B", "A", "E", "C", "R"};
    // Kind 3 gives "A"; 0 and 7 fall outside the table and give "N".
    if (plotKind >= 1 && plotKind <= 6) return letters[plotKind - 1];
    return "N";
}

// With base "run1", code "RC" and kind 2: a fit gives "run1, RCB.doc", a simulation "RCB.doc", no
// results "run1, B.doc".
std::string DocumentFileName(const std::string& folder) {
    const ProgramState& s = State();
    const std::string letter = DocumentPlotLetter(s.Run.PlotKind);
    const std::string base = BaseNameOfPath(s.Files.DataFileName);
    if (s.Run.ResultsComputed && !s.Run.SimulateMode)
        return folder + base + ", " + s.Circuit.Code + letter + ".doc";
    if (s.Run.ResultsComputed && s.Run.SimulateMode) return folder + s.Circuit.Code + letter + ".doc";
    return folder + base + ", " + letter + ".doc";
}

}  // namespace pellucor::circuitapp
