/*
 * Maps each outcome of the kinetic algebra to fixed text through one switch, without allocation or
 * state.
 */
#include "kinetics/algebra/KineticStatus.h"

namespace pellucor {

// The pointers refer to string literals, which live for the whole run, so callers must not free
// them.
const char* KineticStatusName(KineticStatus status) {
    switch (status) {
        case KineticStatus::Ok: return "ok";
        case KineticStatus::BadOrder: return "order outside the supported range";
        case KineticStatus::NotFinite: return "not a finite number";
        case KineticStatus::Singular: return "singular";
        case KineticStatus::ZeroElement: return "element value of zero";
        case KineticStatus::ComplexPoles: return "complex poles";
        case KineticStatus::RepeatedPoles: return "repeated poles: relaxations too close together for right element values";
        case KineticStatus::ZeroPole: return "pole at zero";
        case KineticStatus::ZeroResidue: return "residue of zero";
        case KineticStatus::NoConvergence: return "no real pole found";
    }
    // Reached only by a value that matches no case, such as an integer cast to the enum, so the
    // result is never null.
    return "unknown";
}

}  // namespace pellucor
