#pragma once
// The zinc S-curve's steady states as the tests walk them: the root choice
// that picks root i (ascending coverage) of `count`, and the current of the
// branch through a root of coverage theta (at a nearby potential, the root
// nearest to it).
#include <cmath>

#include "kinetics/models/ZnCrystallization.h"

namespace pellucor::kinmodels::zntest {

// With three roots "Highest" takes the smallest, "Lowest" the middle and
// "Medium" the largest (ChosenRoot); with one root, that one.
inline ZnCrystRootChoice ChoiceOfRoot(int count, int i) {
    if (count == 1 || i == 0) return ZnCrystRootChoice::Highest;
    return i == 1 ? ZnCrystRootChoice::Lowest : ZnCrystRootChoice::Medium;
}

inline double BranchCurrent(const ZnCrystParams& p, double theta, double E) {
    const ZnCrystRoots r = ZnCrystSteadyStates(p, E);
    int best = 0;
    for (int m = 1; m < r.count; ++m)
        if (std::fabs(r.states[static_cast<size_t>(m)].theta - theta) <
            std::fabs(r.states[static_cast<size_t>(best)].theta - theta))
            best = m;
    return r.states[static_cast<size_t>(best)].current;
}

}  // namespace pellucor::kinmodels::zntest
