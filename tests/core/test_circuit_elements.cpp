// The circuit elements: the evaluator computes each element as its entry's
// impedance function says (in loops of its own for R, C, L, W and Q), the
// derivative routine's value of an element is that function's, and what
// both give for every element at both levels is bit for bit as stored in
// tests/data/elements (a guard for changes that must not change a number:
// tests/update_expected.sh renews the stored file after a change meant to
// change them).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "StoredFiles.h"
#include "circuit_test_support.h"
#include "core/CircuitCode.h"
#include "core/CircuitElements.h"
#include "core/Derivatives.h"
#include "core/ElementKinds.h"
#include "core/Evaluator.h"

namespace pellucor::circuittest {
namespace {

using CircuitElementsTest = CircuitTest;

// Every element letter, in letter order.
constexpr const char* kLetters = "BCDEFGHIJLMNOPQRSTUVWXY";

std::string Hex(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

// The parameters of an element as evaluated at a level (the first inverted
// where the entry says), from `values` as a person gives them.
std::vector<double> AsEvaluated(const CircuitElement& e, const std::vector<double>& values, bool series) {
    std::vector<double> p = values;
    if (e.inverted == (series ? InvertedAt::SeriesLevel : InvertedAt::ParallelLevel)) p[0] = 1.0 / p[0];
    return p;
}

// The default start values of an element's kinds, and a second set with
// other sizes and signs.
std::vector<double> ElementValues(const CircuitElement& e, int set) {
    std::vector<double> v;
    for (int j = 0; j < e.paramCount; ++j) {
        const double start = e.params[j].DefaultStart;
        v.push_back(set == 0 ? start : (j % 2 ? start * 0.83 : -start * 2.9));
    }
    return v;
}

TEST_F(CircuitElementsTest, EveryLetterHasItsEntryAndTheEntriesTheirKinds) {
    std::string letters;
    for (const CircuitElement& e : CircuitElements()) {
        letters += e.letter;
        EXPECT_EQ(CircuitElementOf(e.letter), &e);
        for (int j = 0; j < e.paramCount; ++j)
            EXPECT_STREQ(ElementKindTable(e.firstKind + j).ShortName, e.params[j].ShortName) << e.letter << j;
    }
    EXPECT_EQ(letters, kLetters);
    for (char c : std::string("AKZ()abr1 ")) EXPECT_EQ(CircuitElementOf(c), nullptr) << c;
}

// At a series level the evaluator adds exactly what the element's function
// gives (R, C, L, W and Q through loops of its own); at a parallel level it
// adds the function's value as an admittance and inverts the level.
TEST_F(CircuitElementsTest, TheEvaluatorComputesEveryElementAsItsFunction) {
    for (const CircuitElement& e : CircuitElements()) {
        for (int set = 0; set < 2; ++set) {
            const std::vector<double> given = ElementValues(e, set);
            ParamArray<double> values;
            for (int j = 0; j < e.paramCount; ++j) values[j + 1] = given[static_cast<size_t>(j)];
            for (double omega : {2e-2, 3.0, 700.0, 6e5}) {
                const std::string what = std::string(1, e.letter) + " set " + std::to_string(set) + " at " +
                                         std::to_string(omega);
                const std::vector<double> series = AsEvaluated(e, given, true);
                const Complex z = e.value(true, series.data(), omega, 1.0 / omega);
                const Complex atSeries = CircuitImpedance(std::string(1, e.letter), values, omega);
                if (std::isfinite(z.re) && std::isfinite(z.im)) {
                    EXPECT_EQ(atSeries.re, z.re) << what;
                    EXPECT_EQ(atSeries.im, z.im) << what;
                }
                const std::vector<double> parallel = AsEvaluated(e, given, false);
                const Complex y = e.value(false, parallel.data(), omega, 1.0 / omega);
                const Complex atParallel = CircuitImpedance("(" + std::string(1, e.letter) + ")", values, omega);
                const double m = y.re * y.re + y.im * y.im;
                if (std::isfinite(m) && m > 1e-60 && m < 1e60)
                    ExpectClose(C(atParallel.re, atParallel.im), 1.0 / C(y.re, y.im), 1e-13, what);
            }
        }
    }
}

// Each entry's derivative function computes the contribution of its
// impedance function, to the digits the routine's own constants allow
// (1/sqrt(2) as 0.7071065 and 1/3 exactly, against the evaluator's 0.707107
// and 0.33333).
TEST_F(CircuitElementsTest, TheDerivativeFunctionsValueIsTheImpedanceFunctions) {
    for (const CircuitElement& e : CircuitElements()) {
        for (bool series : {true, false}) {
            for (int set = 0; set < 2; ++set) {
                std::vector<double> p = AsEvaluated(e, ElementValues(e, set), series);
                p.resize(MaxElementParams);
                for (double omega : {2e-2, 3.0, 700.0, 6e5}) {
                    const std::string what = std::string(1, e.letter) + (series ? " series" : " parallel") +
                                             " set " + std::to_string(set) + " at " + std::to_string(omega);
                    const Complex z = e.value(series, p.data(), omega, 1.0 / omega);
                    std::vector<double> stepped = p;
                    ElementSlopes r;
                    e.derivatives(series, stepped.data(), omega, 1.0 / omega, r);
                    if (!std::isfinite(z.re) || !std::isfinite(z.im)) continue;
                    const double tol = 2e-5 * std::hypot(z.re, z.im);
                    EXPECT_NEAR(r.re, z.re, tol) << what;
                    EXPECT_NEAR(r.im, z.im, tol) << what;
                    // The steps leave the parameters as they found them, to the last bit.
                    for (int j = 0; j < e.paramCount; ++j)
                        EXPECT_NEAR(stepped[static_cast<size_t>(j)], p[static_cast<size_t>(j)],
                                    4e-16 * std::fabs(p[static_cast<size_t>(j)]))
                            << what << " p" << j + 1;
                }
            }
        }
    }
}

// Every element alone at a series and at a parallel level, with the default
// start values of its kinds (a second set with the signs and sizes changed),
// and codes whose levels the evaluator takes in loops of its own: the
// impedance at eight frequencies from the evaluator (simulate mode without
// noise) and from CircuitImpedance, and the derivative routine's impedance
// and derivatives.
TEST_F(CircuitElementsTest, ValuesAndDerivativesOfEveryElementAreTheStoredOnes) {
    std::vector<std::string> codes;
    for (const char* c = kLetters; *c; ++c) {
        codes.push_back(std::string(1, *c));
        codes.push_back("(" + std::string(1, *c) + ")");
        codes.push_back("R(" + std::string(1, *c) + "R)");
    }
    for (const char* c : {"R(CR)", "R(QR)(LR)", "R(C(RW))", "(RC)(LR)", "R(RQ)", "Q(CR)W", "L(R(C(RQ)))"})
        codes.push_back(c);
    ProgramState& s = State();
    const int n = 8;
    s.Spectrum.PointCount = n;
    for (int i = 1; i <= n; ++i) {
        s.Spectrum.Frequency[i] = std::pow(10.0, 5.0 - 7.0 * (i - 1) / (n - 1));
        s.Spectrum.Omega[i] = TwoPi * s.Spectrum.Frequency[i];
    }
    s.Run.SimulateMode = true;
    s.Options.NoiseType = -1;
    std::string listing;
    for (const std::string& code : codes) {
        for (int set = 0; set < 2; ++set) {
            s.Circuit.Code = code;
            const int p = ParseCircuitCode(code);
            ParamArray<double> values, ln;
            for (int k = 1; k <= p; ++k) {
                const double start = ElementKindTable(s.Params.Kind[k]).DefaultStart;
                // The second set: every other value negative, the others 3.7 times larger.
                values[k] = set == 0 ? start : (k % 2 ? start * 3.7 : -start * 0.61);
                s.Params.Sign[k] = values[k] < 0 ? -1.0 : 1.0;
                ln[k] = std::log(std::fabs(values[k]));
            }
            double chi = 0;
            ASSERT_TRUE(EvaluateCircuit(ln, chi, State().Options.Weighting)) << code;
            listing += code + " set " + std::to_string(set) + "\n";
            DerivativeRows rows;
            ParamArray<double> magnitudes;
            for (int k = 1; k <= p; ++k) magnitudes[k] = std::fabs(values[k]);
            double frequency[n];
            for (int i = 0; i < n; ++i) frequency[i] = s.Spectrum.Frequency[i + 1];
            CdcImpedanceDerivativeRows(magnitudes, frequency, n, rows);
            for (int i = 1; i <= n; ++i) {
                const Complex one = CircuitImpedance(code, values, s.Spectrum.Omega[i]);
                listing += "  Z " + Hex(s.Spectrum.ZRealCalc[i]) + " " + Hex(s.Spectrum.ZImagCalc[i]) + " one " +
                           Hex(one.re) + " " + Hex(one.im) + " rows " + Hex(rows.zre[i - 1]) + " " +
                           Hex(rows.zim[i - 1]) + " status " + std::to_string(static_cast<int>(rows.status[i - 1])) +
                           "\n   d";
                for (int k = 1; k <= p; ++k) listing += " " + Hex(rows.dRe[k][i - 1]) + " " + Hex(rows.dIm[k][i - 1]);
                listing += "\n";
            }
        }
    }
    EXPECT_TRUE(testing_support::SameAsStored("elements/values.txt", listing));
}

}  // namespace
}  // namespace pellucor::circuittest
