#pragma once
// The spectrum of the Kramers-Kronig benchmarks: R(CR) in series with
// R(QR), capacitive, from 1 MHz down, read like a data file into a fresh
// program state (LoadKKSpectrum) or written as one (KKSpectrumText).
#include <cmath>
#include <complex>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/DataReader.h"
#include "core/ProgramState.h"

namespace pellucor::bench {

// One line "f Z' Z''" of the spectrum at f.
inline void KKSpectrumLine(std::ostream& s, double f) {
    const double w = 2 * M_PI * f;
    const std::complex<double> jw(0.0, w);
    const std::complex<double> z =
        10.0 + 100.0 / (1.0 + 100.0 * 1e-4 * jw) + 1000.0 / (1.0 + 1000.0 * 1e-4 * std::pow(jw, 0.8));
    s << f << ' ' << z.real() << ' ' << z.imag() << '\n';
}

// `decades` decades with `perDecade` points a decade.
inline void LoadKKSpectrum(int decades, int perDecade) {
    ResetProgramState();
    State().Extrap.ExtrapDivisor = 100;
    std::ostringstream s;
    s.precision(17);
    for (int i = 0; i <= decades * perDecade; ++i)
        KKSpectrumLine(s, 1e6 * std::pow(10.0, -static_cast<double>(i) / perDecade));
    std::istringstream in(s.str());
    if (!ReadImpedanceData(in)) std::abort();
    State().Run.DataLoaded = true;
}

// The data file of `points` points spread evenly in ln f from 1 MHz down to
// 1 mHz (the range of LoadKKSpectrum(9, 22)).
inline std::string KKSpectrumText(int points) {
    std::ostringstream s;
    s.precision(17);
    for (int i = 0; i < points; ++i) KKSpectrumLine(s, 1e6 * std::pow(10.0, -9.0 * i / (points - 1)));
    return s.str();
}

// The same, read into a fresh program state.
inline void LoadKKSpectrumPoints(int points) {
    ResetProgramState();
    State().Extrap.ExtrapDivisor = 100;
    std::istringstream in(KKSpectrumText(points));
    if (!ReadImpedanceData(in)) std::abort();
    State().Run.DataLoaded = true;
}

}  // namespace pellucor::bench
