// Every circuit element alone, at a series level and inside a parallel group,
// with any of its parameters anywhere from 1e-15 to 1e15 (or at the limits a
// fit can push a value to) at frequencies from 1e-6 Hz to 1e8 Hz: the
// element's value, the evaluator's impedance and the derivative routine's are
// finite numbers wherever the impedance written out in extended precision is
// one; and where its closed form holds (and the impedance is within the
// guards' range), the evaluator's impedance is that one within a few times
// the accuracy the element's arithmetic is built to carry.
#include <cmath>
#include <cstdio>
#include <complex>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/CircuitCode.h"
#include "core/CircuitElements.h"
#include "core/Derivatives.h"
#include "core/Evaluator.h"
#include "tests/core/element_closed_forms.h"

using namespace pellucor;
using namespace pellucor::fuzz;
namespace cf = pellucor::closedforms;

namespace {

// A number from 0 to 1 out of two bytes.
double Fraction(Bytes& in) {
    const unsigned hi = in.byte(), lo = in.byte();
    return static_cast<double>(hi << 8 | lo) / 65535.0;
}

bool Finite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWithStateOnce();
    Bytes in(data, size);
    const auto elements = CircuitElements();
    const CircuitElement& el = elements[in.byte() % elements.size()];
    const double hz = std::pow(10.0, -6.0 + 14.0 * Fraction(in));
    const double omega = TwoPi * hz;

    // Each value: its default start value, a size from 1e-15 to 1e15, or a
    // limit of the fit's values.
    const double lo = std::exp(-LnValueLimit), hi = std::exp(LnValueLimit);
    std::vector<double> p;
    bool formulas = true;
    for (int j = 0; j < el.paramCount; ++j) {
        const uint8_t how = in.byte() % 4;
        double x = el.params[j].DefaultStart;
        if (how == 1 || how == 2) x = std::pow(10.0, -15.0 + 30.0 * Fraction(in));
        if (how == 3) x = in.byte() & 1 ? hi : lo;
        formulas = formulas && cf::FormulasHold(el.params[j], x);
        p.push_back(x);
    }

    // The distributions' closed forms integrate only over the sizes they are
    // made for; elsewhere their response is a mean of Debye responses, of
    // modulus at most 1, and the impedance is about 1/(w C).
    const bool closed = formulas || !el.distributed;
    const std::complex<long double> exact = closed ? cf::Exact(el.letter, p, omega) : 0.0L;
    const double magnitude = closed ? static_cast<double>(std::abs(exact)) : 1.0 / (omega * p[0]);
    if (!(magnitude > 1e-300 && magnitude < 1e300)) return 0;

    ParamArray<double> v;
    for (int k = 0; k < el.paramCount; ++k) v[k + 1] = p[static_cast<size_t>(k)];
    for (int level = 0; level < 2; ++level) {
        const bool series = level == 0;
        // The element's own value, with its first parameter inverted where
        // the level uses it so.
        std::vector<double> asUsed = p;
        if (el.inverted == (series ? InvertedAt::SeriesLevel : InvertedAt::ParallelLevel)) asUsed[0] = 1.0 / p[0];
        asUsed.resize(MaxElementParams + 1, 0.0);
        PELLUCOR_FUZZ_CHECK(Finite(el.value(series, asUsed.data(), omega, 1.0 / omega)),
                            "an element's value is a finite number where its impedance is one");
        const std::string code = series ? std::string(1, el.letter) : "(" + std::string(1, el.letter) + ")";
        const Complex z = CircuitImpedance(code, v, omega);
        PELLUCOR_FUZZ_CHECK(Finite(z), "the impedance is a finite number where the closed form is one");
        if (series && formulas && magnitude > 1e-30 && magnitude < 1e30) {
            const std::complex<long double> want = exact;
            const long double off = std::abs(std::complex<long double>(z.re, z.im) - want) / std::abs(want);
            if (!(off <= 4.0L * cf::Tolerance(el.letter, p, omega) + 1e-9L)) {
                std::fprintf(stderr, "%c at %.17g Hz:", el.letter, hz);
                for (double x : p) std::fprintf(stderr, " %.17g", x);
                std::fprintf(stderr, "\n  got %.17g %.17g, want %.17Lg %.17Lg, off by %Lg\n", z.re, z.im, want.real(),
                             want.imag(), off);
            }
            PELLUCOR_FUZZ_CHECK(off <= 4.0L * cf::Tolerance(el.letter, p, omega) + 1e-9L,
                                "the impedance is the closed form's, within the element's tolerance");
        }
    }

    // The derivative routine's value at the series level (it takes a
    // constant-phase exponent beyond 1 as it is, unlike the evaluator).
    if (el.letter == 'Q' && std::fabs(p[1]) > 1.0) return 0;
    State().Circuit.Code = std::string(1, el.letter);
    ParseCircuitCode(State().Circuit.Code);
    for (int k = 1; k <= el.paramCount; ++k) State().Params.Sign[k] = 1.0;
    double zre = 0.0, zim = 0.0;
    ParamArray<double> dRe, dIm;
    CdcImpedanceDerivatives(v, hz, zre, zim, dRe, dIm);
    PELLUCOR_FUZZ_CHECK(std::isfinite(zre) && std::isfinite(zim),
                        "the derivative routine's impedance is a finite number where the closed form is one");
    return 0;
}
