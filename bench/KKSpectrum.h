#pragma once
// The spectrum of the Kramers-Kronig benchmarks: R(CR) in series with
// R(QR), capacitive, from 1 MHz down over `decades` decades with `perDecade`
// points a decade, read like a data file into a fresh program state.
#include <cmath>
#include <complex>
#include <cstdlib>
#include <sstream>

#include "core/DataReader.h"
#include "core/ProgramState.h"

namespace pellucor::bench {

inline void LoadKKSpectrum(int decades, int perDecade) {
    ResetProgramState();
    State().Extrap.ExtrapDivisor = 100;
    std::ostringstream s;
    s.precision(17);
    for (int i = 0; i <= decades * perDecade; ++i) {
        const double f = 1e6 * std::pow(10.0, -static_cast<double>(i) / perDecade);
        const double w = 2 * M_PI * f;
        const std::complex<double> jw(0.0, w);
        const std::complex<double> z =
            10.0 + 100.0 / (1.0 + 100.0 * 1e-4 * jw) + 1000.0 / (1.0 + 1000.0 * 1e-4 * std::pow(jw, 0.8));
        s << f << ' ' << z.real() << ' ' << z.imag() << '\n';
    }
    std::istringstream in(s.str());
    if (!ReadImpedanceData(in)) std::abort();
    State().Run.DataLoaded = true;
}

}  // namespace pellucor::bench
