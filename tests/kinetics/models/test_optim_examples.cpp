// The optimisation examples as fits: each recovers known parameters from a
// data file made from them (a copy written here in the shipped layout),
// fixed values (zero and negative ones too) reach the mechanism exactly, a
// free one of zero or below is refused by name, the misfit is divided once,
// the trace has its layout and line counts, a run without any answer ends
// with a message, the stop test ends a converged run long before its limit,
// and an injected evaluation limit bounds the runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/models/OptimAMechanism.h"
#include "kinetics/models/OptimBCMechanism.h"
#include "kinetics/models/OptimDMechanism.h"
#include "kinetics/models/OptimisationExamples.h"
#include "kinetics/ReadWithReason.h"

using namespace pellucor;
using namespace pellucor::kinmodels;
using pellucor::kinfit::FitQuantities;

namespace {

const std::vector<double> kTruthA = {2e-9, 22.0, 1e-9, 12.0, 5e-10, 15.0, 8e-10, 30.0, 2e-9, 5e-5};
const std::vector<double> kTruthC = {6e-5, 20.0, 8e-5, 14.0, 5e-6, 22.0, 6e-6, 12.0, 3e-7, 18.0, 9e-7, 15.0, 2e-8, 3e-5};
const std::vector<double> kTruthD = {1e-7, 15, 5e-8, 20, 1e-8, 10, 2e-8, 0,  2e-7, 20, 1e-7, 10, 1e-8,
                                     0,    2e-8, 0, 1e-8, 10, 1e-9, 10, 1e-8, 15, 1e-7, 20, 2e-9, 3e-5};
const std::vector<double> kPotA = {1.25, 1.30, 1.35, 1.40, 1.45, 1.50};
const std::vector<double> kPotBC = {-0.25, -0.30, -0.35, -0.40, -0.45};
const std::vector<double> kPotD = {-1.50, -1.472, -1.44, -1.41};

std::string OutPath(const std::string& name) { return std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/" + name; }

DVector Vec(const std::vector<double>& v) {
    DVector d(1, static_cast<int>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) d[static_cast<int>(i) + 1] = v[i];
    return d;
}

// Measured elements of the mechanism at E: Cdl, Rt (LR) or Rp (CR), then the
// branch pairs.
std::vector<double> ElementRow(OptimExample ex, const DVector& p, double E, CircuitType type) {
    LinearisedKinetics s;
    EXPECT_TRUE(Example(ex).kinetics(p, E, s));
    TransferCoefficients a;
    BranchElements e;
    EXPECT_EQ(StateElements(s, type, a, e), KineticStatus::Ok);
    double g = s.conductance;
    if (type == CircuitType::CRBased)
        for (int k = 1; k <= s.n; ++k) g -= 1.0 / e[2 * k];
    std::vector<double> row = {p[p.hi()], 1.0 / g};
    for (int i = 1; i <= 2 * s.n; ++i) row.push_back(e[i]);
    return row;
}

// A copy of an example data file made from `truth`, in the shipped layout:
// the free parameters start at truth x 1.3, / 1.3 alternately, or at
// `start` when given; numbers with `digits` significant digits.
std::string WriteCopy(const std::string& name, OptimExample ex, const std::vector<double>& truth,
                      const std::vector<bool>& free, const std::vector<double>& pots, CircuitType type,
                      double factor = 1.3, const std::vector<double>& start = {}, int digits = 17) {
    const DVector t = Vec(truth);
    std::ostringstream o;
    o.precision(digits);
    const bool nameFirst = ex == OptimExample::D;
    o << truth.size();
    if (nameFirst) o << " 12";
    o << "\n";
    int k = 0;
    for (size_t i = 0; i < truth.size(); ++i) {
        const double v = !start.empty() ? start[i] : free[i] ? truth[i] * ((k++ % 2) ? 1.0 / factor : factor) : truth[i];
        const std::string nm = "p" + std::to_string(i + 1);
        const int type = free[i] ? 1 : 0;
        if (nameFirst)
            o << nm << " " << type << " " << v << "\n";
        else
            o << v << " " << type << " " << nm << "\n";
    }
    o << pots.size() << "\n";
    for (double E : pots) o << E << " ";
    std::vector<std::vector<double>> rows;
    for (double E : pots) rows.push_back(ElementRow(ex, t, E, type));
    o << "\n" << rows[0].size() << "\n";
    for (const auto& r : rows) {
        for (double v : r) o << v << " ";
        o << "\n";
    }
    const std::string path = OutPath(name);
    std::ofstream(path) << o.str();
    return path;
}

ExampleFitInput InputFrom(const std::string& path, OptimExample ex, CircuitType type) {
    kinfit::KineticFitData d;
    std::string err;
    EXPECT_TRUE(ReadWithReason(kinfit::ReadKineticFitData(
        path, ex == OptimExample::D ? kinfit::FitDataLayout::NameFirst : kinfit::FitDataLayout::Basic, d), err))
        << err;
    ExampleFitInput in;
    in.which = ex;
    in.start = DVector(1, d.paramCount());
    for (int i = 1; i <= d.paramCount(); ++i) {
        in.start[i] = d.params[static_cast<size_t>(i - 1)].value;
        in.free.push_back(d.params[static_cast<size_t>(i - 1)].type != 0);
        in.names.push_back(d.params[static_cast<size_t>(i - 1)].name);
    }
    in.potentials = d.potentials;
    in.elements = d.measured;
    in.circuit = type;
    in.evaluationLimit = 20000;  // the converging runs need a few thousand
    return in;
}

std::vector<bool> Mask(const std::string& m) {
    std::vector<bool> v;
    for (char c : m) v.push_back(c == '1');
    return v;
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace

TEST(OptimExamples, EachWindowRecoversTheParametersItsDataWereMadeFrom) {
    struct Case {
        const char* file;
        OptimExample ex;
        std::vector<double> truth;
        std::string free;  // the shipped examples' free parameters
        std::vector<double> pots;
        CircuitType type;
        int compared;
    } cases[] = {
        {"copyA1.dat", OptimExample::A, kTruthA, "1111111110", kPotA, CircuitType::LRBased, 5},
        {"copyA2.dat", OptimExample::A, kTruthA, "1111111110", kPotA, CircuitType::CRBased, 5},
        {"copyC1.dat", OptimExample::BC, kTruthC, "10101010101010", kPotBC, CircuitType::LRBased, 7},
        {"copyC2.dat", OptimExample::BC, kTruthC, "10101010101010", kPotBC, CircuitType::CRBased, 7},
        {"copyD1.dat", OptimExample::D, kTruthD, "00100010101010000000000000", kPotD, CircuitType::LRBased, 9},
    };
    for (const Case& c : cases) {
        const std::string path = WriteCopy(c.file, c.ex, c.truth, Mask(c.free), c.pots, c.type);
        ExampleFitInput in = InputFrom(path, c.ex, c.type);
        const ExampleFitResult r = RunExampleFit(in);
        ASSERT_TRUE(r.ok) << c.file << ": " << r.message;
        for (int i = 1; i <= static_cast<int>(c.truth.size()); ++i) {
            const double t = c.truth[static_cast<size_t>(i - 1)];
            if (in.free[static_cast<size_t>(i - 1)])
                EXPECT_NEAR(r.values[i] / t, 1.0, 1e-6) << c.file << " parameter " << i;
            else
                EXPECT_EQ(r.values[i], in.start[i]) << c.file << " fixed parameter " << i;
        }
        // The misfit is the sum of the terms at the optimum divided once by
        // the number of compared quantities, worked out here from the targets
        // of the file's elements and the mechanism at the result.
        double sum = 0;
        for (size_t m = 0; m < c.pots.size(); ++m) {
            FitQuantities target, model;
            std::string err;
            ASSERT_TRUE(kinfit::PrepareTargets(c.type, Example(c.ex).member->species, in.elements[m], target, err));
            ASSERT_TRUE(ExampleQuantities(c.ex, r.values, c.pots[m], model));
            for (int q : Example(c.ex).member->compared) {
                const double d = 0.5 * (model[q] - target[q]) / (model[q] + target[q]);
                sum += d * d;
            }
        }
        EXPECT_NEAR(r.misfit, sum / c.compared, 1e-30 + 1e-9 * sum) << c.file;
        EXPECT_LT(r.misfit, 1e-16) << c.file;
        EXPECT_LT(r.impedanceChiSquare, 1e-14) << c.file;
    }
}

TEST(OptimExamples, FixedValuesOfZeroAndBelowAreUsedExactly) {
    // Example A with b4 = 0 (k4 independent of E) and b6 = -3, both fixed:
    // the data are made with them, the fit recovers the free ones, and the
    // mechanism sees exactly 0 and -3 at every evaluation.
    std::vector<double> truth = kTruthA;
    truth[3] = 0.0;
    truth[7] = -3.0;
    const std::string free = "1100111010";
    const std::string path = WriteCopy("copyA_fixed.dat", OptimExample::A, truth, Mask(free), kPotA,
                                       CircuitType::LRBased);
    ExampleFitInput in = InputFrom(path, OptimExample::A, CircuitType::LRBased);
    ASSERT_EQ(in.start[4], 0.0);
    ASSERT_EQ(in.start[8], -3.0);
    const ExampleFitResult r = RunExampleFit(in);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.values[4], 0.0);
    EXPECT_EQ(r.values[8], -3.0);
    for (int i : {1, 2, 5, 6, 7, 9}) EXPECT_NEAR(r.values[i] / truth[static_cast<size_t>(i - 1)], 1.0, 1e-6) << i;
}

TEST(OptimExamples, AFreeValueOfZeroOrBelowIsRefusedByName) {
    const std::string path = WriteCopy("copyC_refuse.dat", OptimExample::BC, kTruthC, Mask("10101010101010"), kPotBC,
                                       CircuitType::LRBased);
    for (double bad : {0.0, -2e-6}) {
        ExampleFitInput in = InputFrom(path, OptimExample::BC, CircuitType::LRBased);
        in.names[4] = "k03";
        in.start[5] = bad;
        const ExampleFitResult r = RunExampleFit(in);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("k03"), std::string::npos) << r.message;
        EXPECT_EQ(r.values[5], bad);  // nothing changed
        EXPECT_EQ(r.evaluations, 0);
    }
}

TEST(OptimExamples, ARunWithoutAnyAnswerEndsWithAMessage) {
    // A fixed site density of zero divides every balance by zero: no vertex
    // has a steady state. The run says so and leaves the values alone,
    // instead of reporting a misfit of 1e30 as a result.
    const std::string path = WriteCopy("copyC_none.dat", OptimExample::BC, kTruthC, Mask("10101010101000"), kPotBC,
                                       CircuitType::LRBased);
    ExampleFitInput in = InputFrom(path, OptimExample::BC, CircuitType::LRBased);
    in.start[13] = 0.0;
    in.evaluationLimit = 500;
    const ExampleFitResult r = RunExampleFit(in);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("No trial"), std::string::npos) << r.message;
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(r.values[i], in.start[i]);
    // Example D: every b above 200 is penalised, every vertex too.
    const std::string pd = WriteCopy("copyD_none.dat", OptimExample::D, kTruthD, Mask("00100010101010000000000000"),
                                     kPotD, CircuitType::LRBased);
    ExampleFitInput d = InputFrom(pd, OptimExample::D, CircuitType::LRBased);
    d.start[2] = 500.0;  // fixed b1 far above 200
    d.evaluationLimit = 500;
    const ExampleFitResult rd = RunExampleFit(d);
    EXPECT_FALSE(rd.ok);
    EXPECT_FALSE(rd.message.empty());
}

TEST(OptimExamples, ConvergedRunsStopLongBeforeTheLimitAndTheLimitBoundsTheRest) {
    // Started at the true values with every parameter but Cdl free, the misfit
    // goes to round-off; the absolute floor of the stop test ends each run
    // there instead of chasing relative differences of 1e-31 values until
    // the 4 x 400000 evaluations are spent.
    const std::string path = WriteCopy("copyA_exact.dat", OptimExample::A, kTruthA, Mask("1111111110"), kPotA,
                                       CircuitType::LRBased, 1.0);
    ExampleFitInput in = InputFrom(path, OptimExample::A, CircuitType::LRBased);
    in.evaluationLimit = 0;  // the member's 400000
    const ExampleFitResult r = RunExampleFit(in);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_LT(r.evaluations, 4 * 5000);
    EXPECT_LT(r.misfit, 1e-20);
    // An injected limit bounds every run: at most the limit plus one step's
    // evaluations (a shrink costs one per free coordinate) per run.
    ExampleFitInput far = InputFrom(WriteCopy("copyA_far.dat", OptimExample::A, kTruthA, Mask("1111111110"), kPotA,
                                              CircuitType::LRBased, 3.0),
                                    OptimExample::A, CircuitType::LRBased);
    far.evaluationLimit = 40;
    const ExampleFitResult rl = RunExampleFit(far);
    ASSERT_TRUE(rl.ok) << rl.message;
    EXPECT_LE(rl.evaluations, 4 * (40 + 9 + 2));
    EXPECT_GE(rl.evaluations, 4 * 40);
}

TEST(OptimExamples, TraceLayoutAndLineCountsOfEachWindow) {
    struct Case {
        const char* file;
        OptimExample ex;
        std::vector<double> truth;
        std::string free;
        std::vector<double> pots;
        bool columned;
    } cases[] = {
        {"traceA.dat", OptimExample::A, kTruthA, "1111111110", kPotA, true},
        {"traceC.dat", OptimExample::BC, kTruthC, "10101010101010", kPotBC, false},
        {"traceD.dat", OptimExample::D, kTruthD, "00100010101010000000000000", kPotD, false},
    };
    for (const Case& c : cases) {
        const std::string data = WriteCopy(c.file, c.ex, c.truth, Mask(c.free), c.pots, CircuitType::LRBased);
        ExampleFitInput in = InputFrom(data, c.ex, CircuitType::LRBased);
        in.tracePath = OutPath(std::string("simpkbs_") + c.file);
        in.evaluationLimit = 300;
        const ExampleFitResult r = RunExampleFit(in);
        ASSERT_TRUE(r.ok) << r.message;
        const int n = static_cast<int>(c.truth.size());
        int m = 0;
        for (bool f : in.free) m += f;
        const std::vector<std::string> lines = Lines(in.tracePath);
        // Only the last run's trace: the vertices' parameter and value lines
        // and the result lines (the two-species window adds its header and the
        // minimum line).
        const int expected = (m + 1) * (n + 1) + n + (c.columned ? 2 : 0);
        ASSERT_EQ(static_cast<int>(lines.size()), expected) << c.file;
        if (c.columned) {
            EXPECT_EQ(lines[0], std::to_string(m) + "  " + std::to_string(m + 1));
            EXPECT_EQ(lines[1].size(), 40u) << lines[1];  // 5 + 5 + 15 + 15 columns
            EXPECT_EQ(lines[static_cast<size_t>(n + 1)].rfind("chi-squared =  1", 0), 0u) << lines[static_cast<size_t>(n + 1)];
            EXPECT_EQ(lines[static_cast<size_t>(expected - n - 1)].rfind("minimum chi-squared =  ", 0), 0u);
        } else {
            EXPECT_EQ(lines[0].rfind("1  1  ", 0), 0u) << lines[0];
            EXPECT_EQ(lines[static_cast<size_t>(n)].rfind("1  ", 0), 0u) << lines[static_cast<size_t>(n)];
        }
        // The result lines: i, two blanks, the optimised value.
        for (int i = 1; i <= n; ++i) {
            std::istringstream l(lines[static_cast<size_t>(expected - n + i - 1)]);
            int idx = 0;
            double v = 0;
            l >> idx >> v;
            EXPECT_EQ(idx, i);
            EXPECT_NEAR(v, r.values[i], 1e-5 * std::fabs(r.values[i])) << c.file << " " << i;
        }
    }
}

namespace {

const std::vector<double> kTruthB = {2e-4, 18.0, 4e-5, 10.0, 1.5e-5, 16.0, 3e-6, 8.0, 1e-6, 14.0, 5e-7, 12.0, 1e-8, 4e-5};

struct ShippedCase {
    const char* file;
    OptimExample ex;
    const std::vector<double>* truth;
    CircuitType type;
};

const ShippedCase kShipped[] = {
    {"optimA1.dat", OptimExample::A, &kTruthA, CircuitType::LRBased},
    {"optimA2.dat", OptimExample::A, &kTruthA, CircuitType::CRBased},
    {"optimB1.dat", OptimExample::BC, &kTruthB, CircuitType::LRBased},
    {"optimB2.dat", OptimExample::BC, &kTruthB, CircuitType::CRBased},
    {"optimC1.dat", OptimExample::BC, &kTruthC, CircuitType::LRBased},
    {"optimC2.dat", OptimExample::BC, &kTruthC, CircuitType::CRBased},
    {"optimD1.dat", OptimExample::D, &kTruthD, CircuitType::LRBased},
};

std::string ShippedPath(const char* file) { return std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + file; }

// Singular values (ascending) of the Jacobian of the misfit's terms
// 0.5 (model - target)/(model + target) with respect to the logarithms of
// the free parameters at p: by central differences and the eigenvalues of
// J^T J (cyclic Jacobi).
std::vector<double> MisfitSingularValues(const ExampleFitInput& in, const DVector& p) {
    const ExampleInfo& info = Example(in.which);
    std::vector<FitQuantities> targets(in.potentials.size());
    for (size_t m = 0; m < targets.size(); ++m) {
        std::string err;
        EXPECT_TRUE(kinfit::PrepareTargets(in.circuit, info.member->species, in.elements[m], targets[m], err));
    }
    auto terms = [&](const DVector& x) {
        std::vector<double> r;
        for (size_t m = 0; m < targets.size(); ++m) {
            FitQuantities q;
            EXPECT_TRUE(ExampleQuantities(in.which, x, in.potentials[m], q));
            for (int c : info.member->compared) r.push_back(0.5 * (q[c] - targets[m][c]) / (q[c] + targets[m][c]));
        }
        return r;
    };
    std::vector<std::vector<double>> cols;
    for (int i = 1; i <= p.hi(); ++i) {
        if (!in.free[static_cast<size_t>(i - 1)]) continue;
        DVector up = p, down = p;
        up[i] *= std::exp(1e-6);
        down[i] *= std::exp(-1e-6);
        const auto ru = terms(up), rd = terms(down);
        std::vector<double> col;
        for (size_t k = 0; k < ru.size(); ++k) col.push_back((ru[k] - rd[k]) / 2e-6);
        cols.push_back(col);
    }
    const size_t n = cols.size();
    std::vector<std::vector<double>> a(n, std::vector<double>(n));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            for (size_t k = 0; k < cols[i].size(); ++k) a[i][j] += cols[i][k] * cols[j][k];
    for (int sweep = 0; sweep < 60; ++sweep)
        for (size_t p1 = 0; p1 < n; ++p1)
            for (size_t q1 = p1 + 1; q1 < n; ++q1) {
                if (a[p1][q1] == 0.0) continue;
                const double th = (a[q1][q1] - a[p1][p1]) / (2 * a[p1][q1]);
                const double t = (th >= 0 ? 1.0 : -1.0) / (std::fabs(th) + std::sqrt(th * th + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (size_t k = 0; k < n; ++k) {
                    const double kp = a[k][p1], kq = a[k][q1];
                    a[k][p1] = c * kp - s * kq;
                    a[k][q1] = s * kp + c * kq;
                }
                for (size_t k = 0; k < n; ++k) {
                    const double pk = a[p1][k], qk = a[q1][k];
                    a[p1][k] = c * pk - s * qk;
                    a[q1][k] = s * pk + c * qk;
                }
            }
    std::vector<double> sv;
    for (size_t i = 0; i < n; ++i) sv.push_back(std::sqrt(std::max(a[i][i], 0.0)));
    std::sort(sv.begin(), sv.end());
    return sv;
}

}  // namespace

TEST(OptimExamples, TheShippedDataDetermineTheirFreeParameters) {
    // At the true values the Jacobian of the misfit's terms has full rank in
    // the shipped free parameters: no singular value near zero, a moderate
    // condition. Example D with all 25 free has three nearly null
    // directions: the data cannot determine them.
    for (const ShippedCase& c : kShipped) {
        ExampleFitInput in = InputFrom(ShippedPath(c.file), c.ex, c.type);
        const DVector truth = Vec(*c.truth);
        for (int i = 1; i <= truth.hi(); ++i) {
            if (!in.free[static_cast<size_t>(i - 1)]) {
                ASSERT_EQ(in.start[i], truth[i]) << c.file << " fixed " << i;
            }
        }
        const std::vector<double> sv = MisfitSingularValues(in, truth);
        EXPECT_GT(sv.front(), 1e-2) << c.file;
        EXPECT_LT(sv.back() / sv.front(), 5e3) << c.file;
        if (c.ex == OptimExample::D) {
            in.free.assign(26, true);
            in.free[25] = false;
            const std::vector<double> all = MisfitSingularValues(in, truth);
            ASSERT_EQ(all.size(), 25u);
            EXPECT_LT(all[0], 1e-5);
            EXPECT_LT(all[1], 1e-3);
            EXPECT_LT(all[2], 1e-3);
        }
    }
}

TEST(OptimExamples, TheShippedExamplesRecoverTheTrueValues) {
    // One "Proceed" on each shipped file (unbounded: the member's limits)
    // finds the values the data were made from; each takes a few thousand
    // evaluations, well under a second.
    for (const ShippedCase& c : kShipped) {
        ExampleFitInput in = InputFrom(ShippedPath(c.file), c.ex, c.type);
        in.evaluationLimit = 0;
        const ExampleFitResult r = RunExampleFit(in);
        ASSERT_TRUE(r.ok) << c.file << ": " << r.message;
        for (int i = 1; i <= r.values.hi(); ++i)
            EXPECT_NEAR(r.values[i], (*c.truth)[static_cast<size_t>(i - 1)],
                        1e-6 * std::fabs((*c.truth)[static_cast<size_t>(i - 1)]))
                << c.file << " " << i;
        EXPECT_LT(r.evaluations, 30000) << c.file;
    }
}

TEST(OptimExamples, RunsPerProceedFourForAAndBCThreeForD) {
    // With the limit 40 every run ends at its limit: the evaluations of one
    // "Proceed" are between runs x 40 and runs x (40 + one step).
    struct Case {
        const ShippedCase* file;
        int runs;
    } cases[] = {{&kShipped[0], 4}, {&kShipped[2], 4}, {&kShipped[6], 3}};
    for (const Case& c : cases) {
        ExampleFitInput in = InputFrom(ShippedPath(c.file->file), c.file->ex, c.file->type);
        // From far away, so no run converges within 40 evaluations.
        int k = 0;
        for (int i = 1; i <= in.start.hi(); ++i)
            if (in.free[static_cast<size_t>(i - 1)]) in.start[i] *= (k++ % 2) ? 0.1 : 10.0;
        in.evaluationLimit = 40;
        int m = 0;
        for (bool f : in.free) m += f;
        const ExampleFitResult r = RunExampleFit(in);
        ASSERT_TRUE(r.ok) << c.file->file << ": " << r.message;
        EXPECT_GE(r.evaluations, c.runs * 40) << c.file->file;
        EXPECT_LE(r.evaluations, c.runs * (40 + m + 2)) << c.file->file;
    }
}

// After a fit the window learns whether the data determine the free
// parameters: the singular values of the scaled Jacobian of the misfit's
// terms, which agree with the independent computation above (eigenvalues of
// J^T J). The shipped files free only determined parameters: no warning.
// Freeing the directions they fix gets a warning that names them: Cdl of
// example A (it enters no compared quantity), every potential coefficient
// of B and every non-zero parameter of D.
TEST(OptimExamples, AFitWarnsWhenTheDataDoNotDetermineItsFreeParameters) {
    for (const ShippedCase& c : kShipped) {
        ExampleFitInput in = InputFrom(ShippedPath(c.file), c.ex, c.type);
        const ExampleFitResult r = RunExampleFit(in);
        ASSERT_TRUE(r.ok) << c.file << ": " << r.message;
        ASSERT_TRUE(r.determinacy.computed) << c.file << ": " << r.determinacy.message;
        EXPECT_EQ(r.determinacy.undetermined, 0) << c.file;
        EXPECT_EQ(r.warning, "") << c.file;
        const std::vector<double> independent = MisfitSingularValues(in, r.values);
        ASSERT_EQ(independent.size(), r.determinacy.singular.size()) << c.file;
        for (size_t i = 0; i < independent.size(); ++i) {
            const double mine = r.determinacy.singular[independent.size() - 1 - i];
            EXPECT_NEAR(mine, independent[i], 1e-5 * independent.back() + 1e-4 * independent[i]) << c.file << " " << i;
        }
    }
    struct Freed {
        const ShippedCase* file;
        std::vector<int> alsoFree;  // 1-based parameters freed beyond the file's
        std::vector<std::string> named;
    } cases[] = {
        {&kShipped[0], {10}, {"Cdl"}},
        {&kShipped[2], {2, 4, 6, 8, 10, 12}, {}},
        {&kShipped[6], {1, 2, 3, 5, 6, 9, 10, 11, 12, 17, 18, 19, 20, 21, 22, 23, 24, 25}, {}},
    };
    for (const Freed& f : cases) {
        ExampleFitInput in = InputFrom(ShippedPath(f.file->file), f.file->ex, f.file->type);
        for (int i : f.alsoFree) in.free[static_cast<size_t>(i - 1)] = true;
        in.evaluationLimit = 3000;
        const ExampleFitResult r = RunExampleFit(in);
        ASSERT_TRUE(r.ok) << f.file->file << ": " << r.message;
        EXPECT_GE(r.determinacy.undetermined, 1) << f.file->file;
        EXPECT_LT(r.determinacy.smallest(), kinfit::kDeterminacyThreshold) << f.file->file;
        EXPECT_NE(r.warning.find("The data do not determine all"), std::string::npos) << r.warning;
        EXPECT_FALSE(r.determinacy.weakParameters.empty()) << f.file->file;
        for (const std::string& name : f.named)
            EXPECT_NE(r.warning.find("The value of " + name + " is not reliable"), std::string::npos) << r.warning;
    }
}

// Example D's linearisation leaves out the potential dependence of steps 4,
// 7 and -7: with the shipped values (those b zero) the spectrum meets the
// curve and there is nothing to say; with b4 = 5 its zero-frequency
// admittance misses the slope of the current by percents, and the note
// says why.
TEST(OptimExamples, ExampleDNotesTheStepsItsLinearisationLeavesOut) {
    DVector p = Vec(kTruthD);
    EXPECT_EQ(ExampleSpectrumNote(OptimExample::D, p), "");
    EXPECT_EQ(ExampleSpectrumNote(OptimExample::A, Vec(kTruthA)), "");
    p[8] = 5;
    const std::string note = ExampleSpectrumNote(OptimExample::D, p);
    EXPECT_NE(note.find("b4, b7 and b-7"), std::string::npos) << note;
    LinearisedKinetics s, up, down;
    const double E = -1.472, h = 1e-6;
    ASSERT_TRUE(OptimDKinetics(p, E, s));
    OptimDKinetics(p, E + h, up);
    OptimDKinetics(p, E - h, down);
    const double slope = -(up.current - down.current) / (2 * h);
    EXPECT_GT(std::fabs(ZeroFrequencyAdmittance(s) - slope), 0.01 * std::fabs(slope));
    for (int i : {14, 16}) {
        DVector q = Vec(kTruthD);
        q[i] = 3;
        EXPECT_NE(ExampleSpectrumNote(OptimExample::D, q), "") << i;
    }
}

// From far starts (rate constants, Gamma and Cdl a factor of 3 up or down,
// potential factors 20 %; all up, all down and alternately) on data written
// with ten significant digits, as the shipped files: a fit whose model
// follows the data (the window's "Done!") ends at the values the data were
// made from; the others end at a local minimum, which the result says
// (followsData clear, the misfit above what the data's digits can leave).
TEST(OptimExamples, FarStartsReachTheTruthOrSayTheyDidNot) {
    struct Case {
        const char* file;
        OptimExample ex;
        const std::vector<double>* truth;
        const char* free;
        const std::vector<double>* pots;
    } cases[] = {
        {"farA.dat", OptimExample::A, &kTruthA, "1111111110", &kPotA},
        {"farC.dat", OptimExample::BC, &kTruthC, "10101010101010", &kPotBC},
        {"farD.dat", OptimExample::D, &kTruthD, "00100010101010000000000000", &kPotD},
    };
    int followed = 0, local = 0;
    for (const Case& c : cases) {
        const std::vector<bool> free = Mask(c.free);
        const size_t n = c.truth->size();
        for (int pattern = 0; pattern < 4; ++pattern) {
            std::vector<double> start = *c.truth;
            int k = 0;
            for (size_t i = 0; i < n; ++i) {
                if (!free[i]) continue;
                const bool up = pattern == 0 || (pattern == 2 && k % 2 == 0) || (pattern == 3 && k % 2 == 1);
                ++k;
                // A potential factor is an even entry below the last two
                // (Gamma, Cdl), whose values are all a few tens.
                const bool b = i % 2 == 1 && i + 2 < n;
                start[i] *= b ? (up ? 1.2 : 0.8) : (up ? 3.0 : 1 / 3.0);
            }
            const std::string path = WriteCopy(c.file, c.ex, *c.truth, free, *c.pots, CircuitType::LRBased, 1, start, 10);
            ExampleFitInput in = InputFrom(path, c.ex, CircuitType::LRBased);
            in.evaluationLimit = 0;  // the windows' limits
            kinfit::KineticFitData d;
            ASSERT_TRUE(kinfit::ReadKineticFitData(
                path, c.ex == OptimExample::D ? kinfit::FitDataLayout::NameFirst : kinfit::FitDataLayout::Basic, d));
            in.resolution = d.resolution;
            const ExampleFitResult r = RunExampleFit(in);
            ASSERT_TRUE(r.ok) << r.message;
            const std::string where = std::string(c.file) + " pattern " + std::to_string(pattern);
            if (!r.followsData) {
                ++local;
                EXPECT_GT(r.misfit, 1e-6) << where;
                continue;
            }
            ++followed;
            for (size_t i = 0; i < n; ++i)
                if (free[i]) {
                    EXPECT_NEAR(r.values[static_cast<int>(i) + 1] / (*c.truth)[i], 1.0, 1e-5) << where << " " << i + 1;
                }
        }
    }
    EXPECT_GT(followed, 6);
    EXPECT_EQ(followed + local, 12);
}
