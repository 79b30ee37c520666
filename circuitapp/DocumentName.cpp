#include "circuitapp/DocumentName.h"

#include "core/PlotNames.h"
#include "core/ProgramState.h"

namespace pellucor::circuitapp {

std::string DocumentFileName(const std::string& folder) {
    return folder + ResultsNameStem() + PlotKindLetter(State().Run.PlotKind) + ".doc";
}

}  // namespace pellucor::circuitapp
