#pragma once
// Spectra made by the very circuit that is fitted, drawn by seed: thirteen
// kinds of typical cells (ten circuits), 57 points from 100 kHz to 10 mHz
// with 0.5 to 1 % noise (of |Z|, on each part), element values spread over decades and
// arcs one to three decades apart in time constant, every time constant
// inside the measured window. Each spectrum comes with its circuit in closed
// form and the least-squares minimum a Levenberg-Marquardt descent on the
// closed form reaches from many starts (closed_form_fit.h). Shared by the
// test of fits from automatic start values and by their benchmark; no test
// framework in here.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "closed_form_fit.h"

namespace pellucor::fittest::automatic {

inline constexpr int Points = 57;
inline constexpr double FMax = 1e5, FMin = 1e-2;

// The draws of one spectrum.
class Draw {
public:
    explicit Draw(unsigned seed) : gen_(seed) {}
    double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen_); }
    double Decades(double a, double b) { return std::pow(10.0, U(a, b)); }
    std::mt19937& Gen() { return gen_; }

private:
    std::mt19937 gen_;
};

// Q of a (QR) whose time constant is tau: (R Q)^(1/n) = tau.
inline double CpeFor(double tau, double n, double r) { return std::pow(tau, n) / r; }

// Yo of a Warburg element whose modulus at the lowest frequency is k times r.
inline double WarburgFor(double r, double k) { return 1.0 / (r * k * std::sqrt(TwoPi * FMin)); }

struct Circuit {
    const char* code;
    // What the spectra are like, when one code has two kinds.
    const char* kind;
    ClosedFormModel z;
    // 0-based indices of the constant-phase exponents (at most 1).
    std::vector<size_t> exponents;
    // The circuit's values in the order of the code, drawn for one spectrum.
    std::function<std::vector<double>(Draw&)> values;
    // Other readings of the same values, where the circuit can describe a
    // feature with another of its elements (empty for none).
    std::function<std::vector<std::vector<double>>(const std::vector<double>&)> readings = {};
};

// An admittance in parallel with the impedance z.
inline Cplx Arc(Cplx admittance, Cplx z) { return 1.0 / (admittance + 1.0 / z); }

// A lithium-ion cell, R(RC)(C(RO)): two arcs and a finite diffusion.
inline Cplx LithiumCell(const std::vector<double>& p, double w) {
    return p[0] + Arc(J * w * p[2], p[1]) + 1.0 / (J * w * p[3] + 1.0 / (p[4] + SeriesCoth(p[5], p[6], w)));
}
// Its values, B between 10^bLow and 10^bHigh and the diffusion's resistance
// B / Yo a third to ten times the second arc's.
inline std::vector<double> LithiumCellValues(Draw& d, double bLow, double bHigh) {
    const double r0 = d.Decades(-1, 1), r1 = d.Decades(0, 2), t1 = d.Decades(-5, -3), r2 = d.Decades(0, 2);
    const double t2 = t1 * d.Decades(1, 2.5), b = d.Decades(bLow, bHigh);
    return std::vector<double>{r0, r1, t1 / r1, t2 / r2, r2, b / (r2 * d.Decades(-0.5, 1)), b};
}

// The cell read the other ways: the first arc holding the diffusion's
// feature and the diffusion the arc's. Below its time B^2 the diffusion is
// an arc of B / Yo whose time constant is B^2 / 3, and over the measured
// frequencies a slow diffusion's tail can be held by an arc as well, so
// with noise either reading can lie lower. And the three features in a
// ring, either way round: each arc and the diffusion on the next one's.
inline std::vector<std::vector<double>> LithiumCellReadings(const std::vector<double>& p) {
    const double tau1 = p[1] * p[2], tau2 = p[4] * p[3];
    const double rDiffusion = p[6] / p[5], tauDiffusion = p[6] * p[6] / 3.0;
    // The diffusion with the resistance r and the time constant tau.
    auto diffusion = [](std::vector<double>& q, double r, double tau) {
        q[6] = std::sqrt(3.0 * tau);
        q[5] = q[6] / r;
    };
    std::vector<double> q = p;
    q[1] = rDiffusion;
    q[2] = tauDiffusion / q[1];
    diffusion(q, p[1], tau1);
    // The first arc on the second's feature, the second on the diffusion's
    // and the diffusion on the first arc's.
    std::vector<double> forward = p;
    forward[1] = p[4];
    forward[2] = tau2 / p[4];
    forward[4] = rDiffusion;
    forward[3] = tauDiffusion / rDiffusion;
    diffusion(forward, p[1], tau1);
    // The first arc on the diffusion's feature, the second on the first's
    // and the diffusion on the second's.
    std::vector<double> reverse = p;
    reverse[1] = rDiffusion;
    reverse[2] = tauDiffusion / rDiffusion;
    reverse[4] = p[1];
    reverse[3] = tau1 / p[1];
    diffusion(reverse, p[4], tau2);
    return {q, forward, reverse};
}

inline Cplx RandlesCpe(const std::vector<double>& p, double w) {
    return p[0] + 1.0 / (Cpe(p[1], p[2], w) + 1.0 / (p[3] + SeriesWarburg(p[4], w)));
}

inline const std::vector<Circuit>& Circuits() {
    static const std::vector<Circuit> c = {
        {"R(CR)(QR)", "",
         [](const std::vector<double>& p, double w) { return p[0] + Arc(J * w * p[1], p[2]) + Arc(Cpe(p[3], p[4], w), p[5]); },
         {4},
         [](Draw& d) {
             const double r0 = d.Decades(0, 2), r1 = d.Decades(1, 3), t1 = d.Decades(-5, -3), r2 = d.Decades(1.5, 3.5);
             const double t2 = t1 * d.Decades(1, 3), n = d.U(0.65, 0.95);
             // Either arc may be the faster one.
             if (d.U(0, 1) < 0.5) return std::vector<double>{r0, t1 / r1, r1, CpeFor(t2, n, r2), n, r2};
             return std::vector<double>{r0, t2 / r1, r1, CpeFor(t1, n, r2), n, r2};
         }},
        {"R(Q(RW))", "", RandlesCpe, {2},
         [](Draw& d) {
             const double r0 = d.Decades(0, 2), r1 = d.Decades(1.5, 3.5), t = d.Decades(-5, -2), n = d.U(0.7, 0.95);
             return std::vector<double>{r0, CpeFor(t, n, r1), n, r1, WarburgFor(r1, d.Decades(-0.5, 1))};
         }},
        {"LR(QR)(QR)", "",
         [](const std::vector<double>& p, double w) {
             return J * w * p[0] + p[1] + Arc(Cpe(p[2], p[3], w), p[4]) + Arc(Cpe(p[5], p[6], w), p[7]);
         },
         {3, 6},
         [](Draw& d) {
             // A battery-like cell: an inductive tail above a kilohertz or so.
             const double s = d.Decades(-2, 1), r0 = s * d.U(0.5, 2), r1 = s * d.Decades(-0.5, 0.5);
             const double r2 = s * d.Decades(-0.3, 0.7), t1 = d.Decades(-4, -2), t2 = t1 * d.Decades(1, 3);
             const double n1 = d.U(0.6, 0.95), n2 = d.U(0.6, 0.95), l = r0 / (TwoPi * d.Decades(3, 4.5));
             return std::vector<double>{l, r0, CpeFor(t1, n1, r1), n1, r1, CpeFor(t2, n2, r2), n2, r2};
         }},
        {"R(RC)(C(RO))", "", LithiumCell, {}, [](Draw& d) { return LithiumCellValues(d, -0.5, 1); },
         LithiumCellReadings},
        {"R(CR)", "",
         [](const std::vector<double>& p, double w) { return p[0] + Arc(J * w * p[1], p[2]); },
         {},
         [](Draw& d) {
             const double r0 = d.Decades(0, 2), r1 = d.Decades(1, 4), t = d.Decades(-5, 0);
             return std::vector<double>{r0, t / r1, r1};
         }},
        {"R(QR)", "",
         [](const std::vector<double>& p, double w) { return p[0] + Arc(Cpe(p[1], p[2], w), p[3]); },
         {2},
         [](Draw& d) {
             const double r0 = d.Decades(0, 2), r1 = d.Decades(1, 4), t = d.Decades(-5, 0), n = d.U(0.6, 0.95);
             return std::vector<double>{r0, CpeFor(t, n, r1), n, r1};
         }},
        {"R(CR)(CR)", "",
         [](const std::vector<double>& p, double w) { return p[0] + Arc(J * w * p[1], p[2]) + Arc(J * w * p[3], p[4]); },
         {},
         [](Draw& d) {
             const double r0 = d.Decades(0, 2), r1 = d.Decades(1, 3), r2 = d.Decades(1, 3), t1 = d.Decades(-5, -3);
             const double t2 = t1 * d.Decades(1, 3);
             return std::vector<double>{r0, t1 / r1, r1, t2 / r2, r2};
         }},
        {"R(C(RW))", "",
         [](const std::vector<double>& p, double w) { return p[0] + Arc(J * w * p[1], p[2] + SeriesWarburg(p[3], w)); },
         {},
         [](Draw& d) {
             // A Randles cell.
             const double r0 = d.Decades(0, 2), r1 = d.Decades(1, 3.5), t = d.Decades(-5, -2);
             return std::vector<double>{r0, t / r1, r1, WarburgFor(r1, d.Decades(-0.5, 1))};
         }},
        {"R(QR)(QR)", "",
         [](const std::vector<double>& p, double w) {
             return p[0] + Arc(Cpe(p[1], p[2], w), p[3]) + Arc(Cpe(p[4], p[5], w), p[6]);
         },
         {2, 5},
         [](Draw& d) {
             const double r0 = d.Decades(0, 2), r1 = d.Decades(1, 3), r2 = d.Decades(1, 3), t1 = d.Decades(-5, -3);
             const double t2 = t1 * d.Decades(1, 3), n1 = d.U(0.65, 0.95), n2 = d.U(0.65, 0.95);
             return std::vector<double>{r0, CpeFor(t1, n1, r1), n1, r1, CpeFor(t2, n2, r2), n2, r2};
         }},
        {"R(C(R(QR)))", "",
         [](const std::vector<double>& p, double w) {
             return p[0] + Arc(J * w * p[1], p[2] + Arc(Cpe(p[3], p[4], w), p[5]));
         },
         {4},
         [](Draw& d) {
             // A coated metal: the coating's capacitance and pore resistance,
             // then the double layer and charge transfer below them.
             const double r0 = d.Decades(0, 2), rp = d.Decades(2, 4), t1 = d.Decades(-5, -3);
             const double rct = rp * d.Decades(0, 1.5), t2 = t1 * d.Decades(1, 3), n = d.U(0.65, 0.95);
             return std::vector<double>{r0, t1 / rp, rp, CpeFor(t2, n, rct), n, rct};
         }},
        // The same cell with a diffusion time B^2 of 100 to 1000 s, far below
        // the lowest frequency: the fit's value of B is nearly free from
        // some ten times its own upwards.
        {"R(RC)(C(RO))", "long diffusion", LithiumCell, {}, [](Draw& d) { return LithiumCellValues(d, 1, 1.5); },
         LithiumCellReadings},
        // The same cell whose first arc lies above the highest frequency (a
        // geometric capacitance): only its onset shows at the top of the
        // spectrum.
        {"R(RC)(C(RO))", "geometric capacitance", LithiumCell, {},
         [](Draw& d) {
             std::vector<double> v = LithiumCellValues(d, 1, 1.5);
             const double t1 = d.Decades(-0.7, -0.2) / (TwoPi * FMax);
             v[2] = t1 / v[1];
             return v;
         },
         LithiumCellReadings},
        // One arc beside a diffusion as large as it, at the low end of the
        // spectrum: the constant-phase element can take either the arc or
        // the diffusion's slope.
        {"R(Q(RW))", "two basins", RandlesCpe, {2},
         [](Draw& d) {
             const double r0 = d.Decades(0, 2), r1 = d.Decades(1.5, 3.5), t = d.Decades(-3, -1.5), n = d.U(0.7, 0.95);
             return std::vector<double>{r0, CpeFor(t, n, r1), n, r1, WarburgFor(r1, d.Decades(0.3, 1))};
         }},
    };
    return c;
}

// One drawn spectrum: the circuit's values, loaded as the spectrum in memory.
struct Case {
    const Circuit* circuit;
    std::vector<double> truth;
    double noise;
};

// Spectrum `seed` of circuit `c`: its values, its noise level, and the
// spectrum itself in State().Spectrum (PointCount, rows and modulus extremes).
inline Case LoadCase(size_t c, int seed) {
    const Circuit& circuit = Circuits()[c];
    Draw d(static_cast<unsigned>(1000 * (c + 1) + static_cast<unsigned>(seed)));
    Case out{&circuit, circuit.values(d), d.U(0.005, 0.01)};
    const std::vector<double> t = out.truth;
    LoadSpectrum([&](double w) { return circuit.z(t, w); }, Points, FMax, FMin, out.noise, d.Gen());
    return out;
}

// The least-squares minimum of the spectrum in memory: the lowest chi-squared
// the descent reaches from the circuit's own values, from `end` (where a fit
// ended), from the other readings of both and from six starts spread up to
// half a decade about the values and the end (a tenth of that for
// exponents).
inline double ReferenceMinimum(const Case& k, int weighting, const std::vector<double>& end) {
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    std::vector<std::vector<double>> starts = {k.truth, end};
    if (k.circuit->readings)
        for (const std::vector<double>* v : {&k.truth, &end})
            for (const std::vector<double>& r : k.circuit->readings(*v)) starts.push_back(r);
    for (int s = 0; s < 6; ++s) {
        std::vector<double> p = s % 2 ? end : k.truth;
        for (size_t j = 0; j < p.size(); ++j) {
            const bool exponent = std::count(k.circuit->exponents.begin(), k.circuit->exponents.end(), j) > 0;
            p[j] *= std::pow(10.0, u(gen) * (exponent ? 0.1 : 1.0));
            if (exponent) p[j] = std::min(p[j], 1.0);
        }
        starts.push_back(p);
    }
    double best = HUGE_VAL;
    for (std::vector<double> p : starts) {
        const double chi = ClosedFormLeastSquares(k.circuit->z, weighting, p, k.circuit->exponents);
        if (std::isfinite(chi)) best = std::min(best, chi);
    }
    return best;
}

}  // namespace pellucor::fittest::automatic
