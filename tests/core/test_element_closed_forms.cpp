// Every element letter through CircuitImpedance and through the fit's
// spectrum walk, alone at the series level
// and alone inside a parallel group, against its impedance written out here
// in extended precision, from 1e-6 Hz to 1e7 Hz and for parameters of
// ordinary size and at the magnitude limits (about 1e-32 and 1e32) that a fit
// can push them to; and every parameter of every element swept from 1e-15 to
// 1e15 (and the limits) from 1e-6 Hz to 1e8 Hz, where no value may be other
// than a finite number while the impedance is one. Each element's tolerance
// is the error its own arithmetic is built to carry (rounded constants,
// single-precision square roots, series cut-offs, the integration
// tolerance), derived per point below; where nothing of that kind applies the
// value must hold to 1e-9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "circuit_test_support.h"
#include "element_closed_forms.h"
#include "fit_test_support.h"
#include "core/CircuitCode.h"
#include "core/CircuitElements.h"
#include "core/Derivatives.h"
#include "core/Evaluator.h"
#include "core/FileWriting.h"

using namespace pellucor;
using namespace pellucor::circuittest;
using namespace pellucor::closedforms;

namespace {

// Magnitude limits of the parameters, as a fit leaves them.
const double kLo = std::exp(-LnValueLimit);
const double kHi = std::exp(LnValueLimit);

struct Case {
    char letter;
    std::vector<double> p;
    std::string what;
};

// Values of ordinary size and at the magnitude limits.
std::vector<Case> AllElements() {
    std::vector<Case> all;
    auto add = [&all](char letter, std::vector<std::pair<std::vector<double>, const char*>> cases) {
        for (auto& [p, what] : cases) all.push_back({letter, p, what});
    };
    add('R', {{{47.0}, "ordinary"}, {{kLo}, "low"}, {{kHi}, "high"}});
    add('C', {{{2e-6}, "ordinary"}, {{kLo}, "low"}, {{kHi}, "high"}});
    add('L', {{{3e-3}, "ordinary"}, {{kLo}, "low"}, {{kHi}, "high"}});
    add('W', {{{2e-3}, "ordinary"}, {{kLo}, "low"}, {{kHi}, "high"}});
    add('Q', {{{3e-5, 0.83}, "ordinary"},
              {{3e-5, 1.0}, "n = 1"},
              {{3e-5, -0.4}, "n = -0.4"},
              {{3e-5, 1.3}, "n = 1.3 limited"},
              {{3e-5, -1.2}, "n = -1.2 limited"},
              {{kLo, 0.5}, "low"},
              {{kHi, kLo}, "high, n tiny"}});
    for (char letter : {'T', 'O'})
        add(letter, {{{5e-3, 0.3}, "ordinary"},
                     {{1e-3, 20.0}, "long"},
                     {{2e-2, 1e-4}, "short"},
                     {{kLo, 0.3}, "low Y0"},
                     {{kHi, 0.3}, "high Y0"}});
    add('G', {{{4e-3, 25.0}, "ordinary"}, {{4e-3, kLo}, "Ka low"}, {{4e-3, kHi}, "Ka high"}, {{kLo, 25.0}, "Y0 low"}});
    add('H', {{{2e-5, 1e-3, 0.7, 0.6}, "ordinary"},
              {{2e-5, kLo, 0.7, 0.6}, "tau low"},
              {{2e-5, kHi, 0.9, 0.4}, "tau high"},
              {{kHi, 1.0, 1.0, 1.0}, "C high, Debye"},
              {{kLo, 1e-3, kLo, kLo}, "C, mu, psi low"}});
    add('P',
        {{{15.0, 300.0}, "ordinary"}, {{15.0, kLo}, "w0 low"}, {{15.0, kHi}, "w0 high"}, {{kHi, 300.0}, "RW high"}});
    for (char letter : {'U', 'M'}) {
        const bool m = letter == 'M';
        const std::vector<double> ord = {800.0, 12.0, 90.0, 2.0, m ? 1.5 : 8.0, m ? 3.0 : 0.5};
        std::vector<double> lowW1 = ord, highW3 = ord, lowXa = ord;
        lowW1[3] = kLo;
        highW3[5] = kHi;
        lowXa[0] = kLo;
        add(letter, {{ord, "ordinary"}, {lowW1, "w1 low"}, {highW3, "w3 high"}, {lowXa, "Xa low"}});
    }
    for (char letter : {'V', 'N'}) {
        const bool n = letter == 'N';
        const std::vector<double> ord = {800.0, 90.0, 2.0, n ? 1.5 : 8.0, n ? 3.0 : 0.5};
        std::vector<double> lowW1 = ord, highW3 = ord, highW0 = ord;
        lowW1[2] = kLo;
        highW3[4] = kHi;
        highW0[1] = kHi;
        add(letter, {{ord, "ordinary"}, {lowW1, "w1 low"}, {highW3, "w3 high"}, {highW0, "w0 high"}});
    }
    {
        const std::vector<double> ord = {900.0, 2e-6, 0.2, 0.02, 0.003, 1.5, 0.4};
        std::vector<double> highW3 = ord, lowCdl = ord;
        highW3[6] = kHi;
        lowCdl[3] = kLo;
        add('Y', {{ord, "ordinary"}, {highW3, "w3 high"}, {lowCdl, "Cdl low"}});
    }
    {
        const std::vector<double> ord = {5e4, 2e-5, 0.85, 800.0, 4.0, 0.02};
        std::vector<double> lowCdl = ord, highRp = ord, lowN = ord;
        lowCdl[1] = kLo;
        highRp[0] = 1e20;
        lowN[2] = kLo;
        add('X', {{ord, "ordinary"}, {lowCdl, "Cdl low"}, {highRp, "Rp high"}, {lowN, "n low"}});
    }
    add('S', {{{2e-3, 0.4, 0.6}, "ordinary"},
              {{2e-3, 1e-6, 0.6}, "B small"},
              {{kLo, 0.4, 0.6}, "Y0 low"},
              {{2e-3, 0.4, kLo}, "dtsqr low"}});
    add('B', {{{2e-3, 20.0, 5.0, 0.6}, "ordinary"},
              {{2e-3, kLo, 5.0, 0.6}, "w0 low"},
              {{2e-3, kHi, 5.0, 0.6}, "w0 high"},
              {{kHi, 20.0, kLo, 0.5}, "Y0 high, K low"}});
    for (char letter : {'J', 'I'})
        add(letter, {{{2e-3, 50.0, 0.3, 2.0}, "ordinary"},
                     {{2e-3, 50.0, 0.3, 0.05}, "lambda small"},
                     {{2e-3, kLo, 0.3, 2.0}, "w0 low"},
                     {{2e-3, kHi, 0.3, 2.0}, "w0 high"},
                     {{kHi, 50.0, kLo, 2.0}, "Y0 high, A low"}});
    for (char letter : {'D', 'E'})
        add(letter, {{{3e-5, 2e-3, 0.7, 6.0}, "ordinary"},
                     {{kHi, kHi, 0.5, 8.0}, "C, tau high"},
                     {{kLo, kLo, 1.5, 3.0}, "C, tau low"}});
    add('F', {{{3e-5, 2e-3, 1.2, 0.5, 3.0, 2.0}, "ordinary"},
              {{kHi, kHi, 0.8, 1.0, 4.0, 4.0}, "C, tau high"},
              {{kLo, kLo, 2.0, 0.2, 5.0, 3.0}, "C, tau low"},
              // The energies' range lies wholly beyond 9 eps of the Gaussian's
              // centre, where its weights are below e^-150.
              {{1e-5, 1e-3, 1.0, 25.5, 0.5, 324.0}, "range far out on one flank"}});
    return all;
}

// The closed level's guard: both parts forced into magnitudes [1e-32, 1e32].
double Guard(double x) {
    const double s = x >= 0.0 ? 1.0 : -1.0;
    if (std::fabs(x) > 1e32) return s * 1e32;
    if (std::fabs(x) < 1e-32) return s * 1e-32;
    return x;
}

std::vector<double> Omegas() {
    std::vector<double> w;
    for (int k = -12; k <= 14; ++k) w.push_back(TwoPi * std::pow(10.0, k / 2.0));
    return w;
}

class ElementClosedForms : public CircuitTest {
protected:
    // The whole spectrum of one code through the fit's evaluator, simulated
    // without noise: true impedances, one per angular frequency.
    std::vector<C> Spectrum(const std::string& code, const std::vector<double>& p, const std::vector<double>& omegas) {
        ProgramState& s = State();
        s.Circuit.Code = code;
        s.Spectrum.PointCount = static_cast<int>(omegas.size());
        for (size_t i = 0; i < omegas.size(); ++i) s.Spectrum.Frequency[static_cast<int>(i) + 1] = omegas[i] / TwoPi;
        ParamArray<double> ln;
        for (size_t k = 0; k < p.size(); ++k) {
            ln[static_cast<int>(k) + 1] = std::log(std::fabs(p[k]));
            s.Params.Sign[static_cast<int>(k) + 1] = p[k] < 0 ? -1.0 : 1.0;
        }
        s.Run.SimulateMode = true;
        s.Options.NoiseType = -1;
        double chi = -1.0;
        EXPECT_TRUE(EvaluateCircuit(ln, chi, State().Options.Weighting)) << code;
        std::vector<C> z;
        for (size_t i = 1; i <= omegas.size(); ++i)
            z.emplace_back(s.Spectrum.ZRealCalc[static_cast<int>(i)], -s.Spectrum.ZImagCalc[static_cast<int>(i)]);
        return z;
    }
};

// What an element alone at the series level, and alone inside a group (its
// admittance summed, guarded and inverted), should give at w.
struct Expected {
    C series, parallel;
    // A part of the admittance smaller than the element's own accuracy has
    // no sign of its own; the guard gives it 1e-32 with whatever sign the
    // rounding left.
    C parallelFlipped;
    double tol;
};

Expected ExpectedAt(char letter, const std::vector<double>& p, double w) {
    Expected e;
    e.tol = Tolerance(letter, p, w);
    const CL exact = Exact(letter, p, w);
    e.series = C(static_cast<double>(exact.real()), static_cast<double>(exact.imag()));
    const C y = 1.0 / C(static_cast<double>(exact.real()), static_cast<double>(exact.imag()));
    e.parallel = 1.0 / C(Guard(y.real()), Guard(y.imag()));
    const double resolution = std::max(1e-13, e.tol) * std::abs(y);
    e.parallelFlipped = 1.0 / C(std::fabs(y.real()) < resolution ? -Guard(y.real()) : Guard(y.real()),
                                std::fabs(y.imag()) < resolution ? -Guard(y.imag()) : Guard(y.imag()));
    return e;
}

// Relative deviation of what the evaluator gave at a level (0 series, 1
// parallel) from what it should.
double Deviation(const Expected& e, int level, C got) {
    const C ref = level == 0 ? e.series : e.parallel;
    double dev = std::abs(got - ref) / std::abs(ref);
    if (level == 1) dev = std::min(dev, std::abs(got - e.parallelFlipped) / std::abs(e.parallelFlipped));
    return dev;
}

std::string Codes(char letter, int level) {
    return level == 0 ? std::string(1, letter) : "(" + std::string(1, letter) + ")";
}

// Each element alone (series) and alone in a group, by the one-point entry
// and by the spectrum walk.
TEST_F(ElementClosedForms, EveryElementAtBothLevelsOverTheWholeRange) {
    const std::vector<double> omegas = Omegas();
    for (const Case& c : AllElements()) {
        ParamArray<double> v;
        for (size_t k = 0; k < c.p.size(); ++k) v[static_cast<int>(k) + 1] = c.p[k];
        const std::vector<C> walked[2] = {Spectrum(Codes(c.letter, 0), c.p, omegas),
                                          Spectrum(Codes(c.letter, 1), c.p, omegas)};
        for (size_t i = 0; i < omegas.size(); ++i) {
            const double w = omegas[i];
            const Expected e = ExpectedAt(c.letter, c.p, w);
            for (int level = 0; level < 2; ++level) {
                const Complex one = CircuitImpedance(Codes(c.letter, level), v, w);
                for (const C& got : {C(one.re, one.im), walked[level][i]})
                    EXPECT_LE(Deviation(e, level, got), e.tol)
                        << Codes(c.letter, level) << " " << c.what << " at f = " << w / TwoPi << " Hz: got " << got
                        << " want " << (level == 0 ? e.series : e.parallel);
            }
        }
    }
}

// Every parameter of every element from 1e-15 to 1e15 (and the limits a fit
// can push it to), the others at their default start values, from 1e-6 Hz to
// 1e8 Hz, at both levels, through the one-point entry, the spectrum walk and
// the derivative routine (whose value is the calculated point of the
// covariance pass): never anything but a finite number where the impedance is
// one, and where the closed forms hold (and the impedance is within the
// guards' range), the impedance within the element's tolerance.
TEST_F(ElementClosedForms, EveryParameterFromTinyToHugeGivesTheImpedanceAndNeverNotANumber) {
    std::vector<double> omegas;
    for (int k = -12; k <= 16; ++k) omegas.push_back(TwoPi * std::pow(10.0, k / 2.0));
    std::vector<double> sizes = {kLo, kHi};
    for (int k = -15; k <= 15; ++k) sizes.push_back(std::pow(10.0, k));
    const int n = static_cast<int>(omegas.size());
    std::vector<double> hz(omegas.size());
    for (int i = 0; i < n; ++i) hz[static_cast<size_t>(i)] = omegas[static_cast<size_t>(i)] / TwoPi;

    std::map<std::string, std::pair<int, std::string>> faults;  // by element parameter: count, first
    auto fault = [&](const std::string& where, const std::string& what) {
        auto& f = faults[where];
        if (f.first++ == 0) f.second = what;
    };
    for (const CircuitElement& el : CircuitElements()) {
        std::vector<double> base;
        for (int j = 0; j < el.paramCount; ++j) base.push_back(el.params[j].DefaultStart);
        for (int j = 0; j < el.paramCount; ++j) {
            for (double x : sizes) {
                std::vector<double> p = base;
                p[static_cast<size_t>(j)] = x;
                const bool formulas = FormulasHold(el.params[j], x);
                ParamArray<double> v;
                for (int k = 0; k < el.paramCount; ++k) v[k + 1] = p[static_cast<size_t>(k)];
                const std::vector<C> walked[2] = {Spectrum(Codes(el.letter, 0), p, omegas),
                                                  Spectrum(Codes(el.letter, 1), p, omegas)};
                State().Circuit.Code = Codes(el.letter, 0);
                ParseCircuitCode(State().Circuit.Code);
                for (int k = 1; k <= el.paramCount; ++k) State().Params.Sign[k] = 1.0;
                static DerivativeRows rows;
                CdcImpedanceDerivativeRows(v, hz.data(), n, rows);
                for (int i = 0; i < n; ++i) {
                    const double w = omegas[static_cast<size_t>(i)];
                    // The distributions' closed forms integrate only over the
                    // sizes they are made for; elsewhere their response is a
                    // mean of Debye responses, of modulus at most 1.
                    const bool closed = formulas || !el.distributed;
                    Expected e{};
                    double size;
                    if (closed) {
                        e = ExpectedAt(el.letter, p, w);
                        size = std::abs(e.series);
                    } else {
                        size = 1.0 / (w * p[0]);
                    }
                    if (!(size > 1e-300 && size < 1e300)) continue;
                    std::ostringstream where;
                    where << el.letter << " " << el.params[j].ShortName;
                    for (int level = 0; level < 2; ++level) {
                        const Complex one = CircuitImpedance(Codes(el.letter, level), v, w);
                        const C got[3] = {C(one.re, one.im), walked[level][static_cast<size_t>(i)],
                                          C(rows.zre[i], -rows.zim[i])};
                        // The derivative routine computes at series levels
                        // only here; it takes Q's exponent beyond 1 as it
                        // is, and its own constants (pi/2 as 1.570796,
                        // 1/sqrt(2) as 0.7071065) are off by up to 4e-7.
                        const bool routine = level == 0 && !(el.letter == 'Q' && std::fabs(p[1]) > 1.0);
                        for (int g = 0; g < (routine ? 3 : 2); ++g) {
                            const bool finite = std::isfinite(got[g].real()) && std::isfinite(got[g].imag());
                            const char* by[3] = {"one point", "spectrum", "derivative routine"};
                            std::ostringstream at;
                            at << Codes(el.letter, level) << " " << el.params[j].ShortName << " = " << x
                               << " at f = " << w / TwoPi << " Hz (" << by[g] << "): got " << got[g];
                            if (!finite) {
                                fault(where.str() + " not a number", at.str());
                                continue;
                            }
                            if (!formulas || size < 1e-30 || size > 1e30) continue;
                            const double dev = Deviation(e, level, got[g]);
                            if (!(dev <= e.tol + (g == 2 ? 5e-7 : 0.0))) {
                                at << " want " << (level == 0 ? e.series : e.parallel) << ", off by " << dev;
                                fault(where.str() + " deviation", at.str());
                            }
                        }
                    }
                }
            }
        }
    }
    std::ostringstream report;
    for (const auto& [where, f] : faults) report << where << ": " << f.first << " points, first " << f.second << "\n";
    EXPECT_TRUE(faults.empty()) << report.str();
}

}  // namespace

namespace pellucor::fittest {
namespace {

using SimulatedElements = FitTest;

// A simulation whose circuit has no finite impedance at some of its
// frequencies (an H element whose power -40 of w tau leaves the range of a
// double at low frequencies) is refused, naming the first such frequency, and
// leaves the rows as they were; the same element with the power -4 is
// simulated.
TEST_F(SimulatedElements, ASimulationWhoseImpedanceCannotBeComputedSaysWhereAndKeepsTheRows) {
    for (double mu : {-40.0, -4.0}) {
        FreshFitState();
        services.messages.clear();
        const std::vector<double> p = {1e-5, 1e-3, mu, 1.0};
        SelectModel("H", p);
        State().Run.SimulateMode = true;
        State().Options.NoiseType = -1;
        State().Spectrum.PointCount = 0;
        double chi = 0;
        const int result = Compute(State().Files.DataFileName, FitOptionsOf(State().Options), chi, true);
        // The simulated frequencies: from 10^MaxFreqExponent down by 0.8.
        double first = 0.0;
        for (double f = std::pow(10.0, State().Options.MaxFreqExponent);
             f > std::pow(10.0, State().Options.MinFreqExponent) && first == 0.0; f *= 0.8) {
            const closedforms::CL z = closedforms::Exact('H', p, TwoPi * f);
            if (!(std::norm(z) < closedforms::L(std::numeric_limits<double>::max()))) first = f;
        }
        if (mu == -4.0) {
            EXPECT_EQ(first, 0.0);
            EXPECT_EQ(result, ComputeDone);
            EXPECT_TRUE(services.messages.transcript().empty());
            continue;
        }
        ASSERT_GT(first, 0.0);
        ASSERT_LT(first, std::pow(10.0, State().Options.MaxFreqExponent)) << "the test wants a point within";
        EXPECT_EQ(result, ComputeNotFinite);
        ASSERT_EQ(services.messages.transcript().size(), 1u);
        EXPECT_EQ(services.messages.transcript()[0].text, FormatText(SimulationNotComputableText, first));
        EXPECT_EQ(services.messages.transcript()[0].caption, SimulationFailedCaption);
        EXPECT_EQ(State().Spectrum.PointCount, 0);
        EXPECT_FALSE(State().Run.SimulatedResults);
    }
}

}  // namespace
}  // namespace pellucor::fittest
