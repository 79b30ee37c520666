#pragma once
// Spectra like measured ones: made by a richer circuit than the one fitted
// (a third arc, a constant-phase element where a capacitor is fitted, a film
// arc above a Randles cell), with drift along the measurement (the cell
// changes as the low frequencies are measured) and noise. At the
// least-squares minimum their residuals run in long stretches of one sign,
// as those of real spectra do, although no start of the fitted circuit could
// lower them. Shared by the fitting-engine tests and the fit benchmarks; no
// test framework in here.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "automatic_start_cases.h"

namespace pellucor::fittest::reallike {

using automatic::Arc;
using automatic::CpeFor;
using automatic::Draw;
using automatic::FMax;
using automatic::FMin;
using automatic::Points;
using automatic::WarburgFor;

struct Kind {
    // The fitted code, one of the circuits of automatic_start_cases.h.
    const char* fitted;
    const char* data;
    // The impedance of the richer circuit, with its values drawn.
    std::function<Impedance(Draw&)> draw;
};

inline const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> k = {
        {"R(QR)(QR)", "R(QR)(QR)(QR)",
         [](Draw& d) -> Impedance {
             const double r0 = d.Decades(0, 2), r1 = d.Decades(1, 3), r2 = d.Decades(1, 3);
             const double r3 = r2 * d.U(0.1, 0.4), t1 = d.Decades(-5, -3.5), t2 = t1 * d.Decades(1, 2);
             const double t3 = t2 * d.Decades(0.7, 1.5);
             const double n1 = d.U(0.7, 0.95), n2 = d.U(0.7, 0.95), n3 = d.U(0.6, 0.9);
             return [=](double w) {
                 return r0 + Arc(Cpe(CpeFor(t1, n1, r1), n1, w), r1) + Arc(Cpe(CpeFor(t2, n2, r2), n2, w), r2) +
                        Arc(Cpe(CpeFor(t3, n3, r3), n3, w), r3);
             };
         }},
        {"R(CR)(QR)", "R(QR)(Q(RW))",
         [](Draw& d) -> Impedance {
             const double r0 = d.Decades(0, 2), r1 = d.Decades(1, 3), r2 = d.Decades(1.5, 3.5);
             const double t1 = d.Decades(-5, -3.5), t2 = t1 * d.Decades(1, 2.5);
             const double n1 = d.U(0.85, 0.95), n2 = d.U(0.7, 0.9), yw = WarburgFor(r2, d.Decades(-1, -0.3));
             return [=](double w) {
                 return r0 + Arc(Cpe(CpeFor(t1, n1, r1), n1, w), r1) +
                        1.0 / (Cpe(CpeFor(t2, n2, r2), n2, w) + 1.0 / (r2 + SeriesWarburg(yw, w)));
             };
         }},
        {"LR(QR)(QR)", "LR(QR)(QR)(QR)",
         [](Draw& d) -> Impedance {
             const double s = d.Decades(-2, 1), r0 = s * d.U(0.5, 2), r1 = s * d.Decades(-0.5, 0.5);
             const double r2 = s * d.Decades(-0.3, 0.7), r3 = r1 * d.U(0.1, 0.3), t1 = d.Decades(-4, -3);
             const double t2 = t1 * d.Decades(1, 2.5), t3 = t1 * d.Decades(-1.2, -0.6);
             const double n1 = d.U(0.6, 0.9), n2 = d.U(0.6, 0.9), n3 = d.U(0.7, 0.95);
             const double l = r0 / (TwoPi * d.Decades(3, 4.5));
             return [=](double w) {
                 return J * w * l + r0 + Arc(Cpe(CpeFor(t1, n1, r1), n1, w), r1) +
                        Arc(Cpe(CpeFor(t2, n2, r2), n2, w), r2) + Arc(Cpe(CpeFor(t3, n3, r3), n3, w), r3);
             };
         }},
        {"R(Q(RW))", "R(QR)(Q(RW))",
         [](Draw& d) -> Impedance {
             // A film arc above a Randles cell.
             const double r0 = d.Decades(0, 2), rf = d.Decades(0.5, 1.5), r1 = d.Decades(1.5, 3.5);
             const double tf = d.Decades(-5.5, -4.5), t = tf * d.Decades(1.5, 3), nf = d.U(0.6, 0.9);
             const double n = d.U(0.7, 0.95), yw = WarburgFor(r1, d.Decades(-0.5, 0.5));
             return [=](double w) {
                 return r0 + Arc(Cpe(CpeFor(tf, nf, rf), nf, w), rf) +
                        1.0 / (Cpe(CpeFor(t, n, r1), n, w) + 1.0 / (r1 + SeriesWarburg(yw, w)));
             };
         }},
        {"R(RC)(C(RO))", "R(RQ)(Q(RO))",
         [](Draw& d) -> Impedance {
             const double r0 = d.Decades(-1, 1), r1 = d.Decades(0, 2), t1 = d.Decades(-5, -3), r2 = d.Decades(0, 2);
             const double t2 = t1 * d.Decades(1, 2.5), b = d.Decades(-0.5, 0.5), yo = b / (r2 * d.Decades(-0.5, 1));
             const double n1 = d.U(0.8, 0.93), n2 = d.U(0.8, 0.93);
             return [=](double w) {
                 return r0 + Arc(Cpe(CpeFor(t1, n1, r1), n1, w), r1) +
                        1.0 / (Cpe(CpeFor(t2, n2, r2), n2, w) + 1.0 / (r2 + SeriesCoth(yo, b, w)));
             };
         }},
        {"R(QR)", "R(QR)(QR)",
         [](Draw& d) -> Impedance {
             const double r0 = d.Decades(0, 2), r1 = d.Decades(1, 3), r2 = r1 * d.Decades(-0.7, 0);
             const double t1 = d.Decades(-5, -2), t2 = t1 * d.Decades(0.7, 1.3);
             const double n1 = d.U(0.75, 0.95), n2 = d.U(0.6, 0.85);
             return [=](double w) {
                 return r0 + Arc(Cpe(CpeFor(t1, n1, r1), n1, w), r1) + Arc(Cpe(CpeFor(t2, n2, r2), n2, w), r2);
             };
         }},
    };
    return k;
}

// The fitted circuit of kind `k` among automatic::Circuits().
inline size_t FittedCircuit(size_t k) {
    const std::vector<automatic::Circuit>& c = automatic::Circuits();
    for (size_t i = 0; i < c.size(); ++i)
        if (std::string(c[i].code) == Kinds()[k].fitted) return i;
    return c.size();
}

// Spectrum `seed` of kind `k`, loaded as the spectrum in memory: the richer
// circuit at 57 points from 100 kHz to 10 mHz, a drift of up to 4 % of |Z|
// that grows with the time the measurement took (in the real part, as a
// cell's resistance drifts), and 0.1 to 0.5 % noise of |Z| on each part.
inline void LoadSpectrumOf(size_t k, int seed) {
    Draw d(static_cast<unsigned>(7000 + 100 * k + static_cast<unsigned>(seed)));
    const Impedance z = Kinds()[k].draw(d);
    const double drift = d.U(-0.04, 0.04), noise = d.U(0.001, 0.005);
    LoadSpectrum(z, Points, FMax, FMin, noise, d.Gen());
    SpectrumBlock& sp = State().Spectrum;
    for (int i = 1; i <= sp.PointCount; ++i) {
        const double t = (i - 1.0) / (sp.PointCount - 1.0);
        sp.ZReal[i] += drift * t * t * std::abs(z(sp.Omega[i]));
    }
}

}  // namespace pellucor::fittest::reallike
