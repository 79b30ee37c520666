// The circuit elements: what the evaluator and the derivative routine give
// for every element at both levels, bit for bit as stored in
// tests/data/elements (a guard for changes that must not change a number:
// tests/update_expected.sh renews the stored file after a change meant to
// change them).
#include <cstdio>
#include <string>
#include <vector>

#include "StoredFiles.h"
#include "circuit_test_support.h"
#include "core/CircuitCode.h"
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
            ASSERT_TRUE(EvaluateCircuit(ln, chi)) << code;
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
