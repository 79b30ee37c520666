#pragma once
// The text of a kinetic fit data file (value-first records) that holds `d`:
// its records, potentials and measured values, and its fit flags where it
// has them; the measured values in the printf format `format`, so that a
// test can write them with the digits it wants the reader to see.
#include <cstdio>
#include <sstream>
#include <string>

#include "kinetics/fitting/KineticFitData.h"

namespace pellucor {

inline std::string FitDataText(const kinfit::KineticFitData& d, const char* format = "%.17g") {
    std::ostringstream os;
    os.precision(17);
    os << d.paramCount() << "\n";
    for (const auto& p : d.params) os << p.value << " " << p.type << " " << p.name << "\n";
    os << d.potentialCount() << "\n";
    for (double e : d.potentials) os << e << " ";
    os << "\n" << d.elementCount << "\n";
    char buf[64];
    for (const auto& row : d.measured) {
        for (double v : row) {
            std::snprintf(buf, sizeof buf, format, v);
            os << buf << " ";
        }
        os << "\n";
    }
    for (const auto& row : d.flags) {
        for (int f : row) os << f << " ";
        os << "\n";
    }
    return os.str();
}

}  // namespace pellucor
