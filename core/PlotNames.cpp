/*
 * Turns a plot kind into a letter, and the run flags, data file name and circuit code in State()
 * into a name stem, changing nothing.
 */
#include "core/PlotNames.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"

namespace pellucor {

std::string PlotKindLetter(int plotKind) {
    switch (plotKind) {
        case 2: return "B";
        case 3: return "A";
        case 4: return "E";
        case 5: return "C";
        case 6: return "R";
        default: return "N";
    }
}

std::string ResultsNameStem() {
    const ProgramState& s = State();
    const RunState& r = s.Run;
    if (r.ResultsComputed && !r.SimulateMode) return BaseNameOfPath(s.Files.DataFileName) + ", " + s.Circuit.Code;
    if (r.ResultsComputed && r.SimulateMode) return s.Circuit.Code;
    // Without computed results the comma and blank stay, even in simulate mode.
    return BaseNameOfPath(s.Files.DataFileName) + ", ";
}

}  // namespace pellucor
