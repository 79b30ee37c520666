#include "core/StateKeep.h"

#include "core/SafeFile.h"
#include "core/WindowHooks.h"

namespace pellucor {
namespace {

// StateKeep objects alive: only the outermost writes what was held before it.
int keepDepth = 0;

}  // namespace

StateKeep::StateKeep() : state_(std::make_unique<const ProgramState>(State())) {
    const ParamWindow& par = *Windows().Par;
    for (int i = 1; i <= MaxParams; ++i)
        rows_[static_cast<size_t>(i)] = {par.StartText(i), par.EndText(i), par.ErrorText(i),
                                         par.FixedBox(i),  par.SignBox(i), par.SearchBox(i)};
    chiText_ = par.ChiSqText();
    errorText_ = par.ErrorEstimateText();
    if (keepDepth == 0) WriteHeldFiles();
    hold_ = std::make_unique<HoldFileWrites>();
    ++keepDepth;
}

StateKeep::~StateKeep() {
    --keepDepth;
    hold_.reset();
}

void StateKeep::Restore() {
    DropHeldFiles();
    ProgramState& s = State();
    s = *state_;
    ParamWindow& par = *Windows().Par;
    par.ShowModelInfo(s.Files.DataFileName);
    for (int i = 1; i <= MaxParams; ++i) {
        const Row& r = rows_[static_cast<size_t>(i)];
        par.SetStartText(i, r.start);
        par.SetEndText(i, r.end);
        par.SetErrorText(i, r.error);
        par.SetFixedBox(i, r.fixed);
        par.SetSignBox(i, r.sign);
        par.SetSearchBox(i, r.search);
    }
    par.SetChiSqText(chiText_);
    par.SetErrorEstimateText(errorText_);
    // A retrieved file showed its options and sample area; the windows read
    // the options back from what they show.
    Windows().Opt->ShowOptions();
    Windows().Main->ShowSampleArea();
}

}  // namespace pellucor
