// Fits that must end at the least-squares minimum their start leads to. The
// reference is the tests' Levenberg-Marquardt minimiser (closed_form_fit.h)
// on the same chi-squared computed from closed-form impedances (not the
// evaluator), run from the same start values and then polished from the
// engine's end point: where it finds a lower chi-squared within reach, the
// engine stopped short.
#include "fit_test_support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/DataReader.h"
#include "core/FitContinuation.h"
#include "core/ResultFiles.h"

using namespace pellucor;
using namespace pellucor::fittest;

namespace {

using Model = ClosedFormModel;

struct Case {
    const char* code;
    int weighting;
    std::vector<double> truth;
    std::vector<double> start;
    Model z;
    double fmax, fmin;
    double noise;
};

const Model kRcrQr = [](const std::vector<double>& p, double w) {
    return p[0] + 1.0 / (1.0 / p[2] + J * w * p[1]) + 1.0 / (1.0 / p[5] + Cpe(p[3], p[4], w));
};
const Model kRrcCro = [](const std::vector<double>& p, double w) {
    return p[0] + 1.0 / (1.0 / p[1] + J * w * p[2]) + 1.0 / (J * w * p[3] + 1.0 / (p[4] + SeriesCoth(p[5], p[6], w)));
};

// The random spectra the cases are drawn from: element values spread over
// three decades around typical ones, start values up to 30 times off, 1 %
// noise, 60 points from 100 kHz to 1 mHz.
class CaseDraw {
public:
    explicit CaseDraw(unsigned seed) : gen_(seed) {}
    double Uniform() { return u_(gen_); }
    double Off(double v) { return v * std::pow(10.0, 1.5 * Uniform()); }

private:
    std::mt19937 gen_;
    std::uniform_real_distribution<double> u_{-1.0, 1.0};
};

struct Drawn {
    Case c;
    bool autoStart = false;
    // The spectrum is of another circuit (constant-phase elements of one
    // exponent, a Warburg element): the model cannot fit it exactly.
    bool otherCircuit = false;
    double exponent = 0.0;
};

// Case k of the first family: R(CR)(QR) and R(RC)(C(RO)) in turn, unity
// weighting, |Z| over five to eight decades.
Drawn FirstFamily(int wanted) {
    CaseDraw d(11);
    Drawn out;
    for (int k = 0; k <= wanted; ++k) {
        const bool rcr = k % 2 == 0;
        Drawn x;
        x.c.code = rcr ? "R(CR)(QR)" : "R(RC)(C(RO))";
        x.c.weighting = 0;
        if (rcr) {
            x.c.truth = {d.Off(10), d.Off(1e-9), d.Off(1e4), d.Off(1e-7), 0.6 + 0.3 * (d.Uniform() + 1) / 2, d.Off(1e8)};
            x.c.z = kRcrQr;
        } else {
            x.c.truth = {d.Off(5), d.Off(100), d.Off(1e-6), d.Off(1e-4), d.Off(1e3), d.Off(1e-3), d.Off(3)};
            x.c.z = kRrcCro;
        }
        x.c.start = x.c.truth;
        for (double& v : x.c.start) v = d.Off(v);
        if (rcr) x.c.start[4] = 0.8;
        x.c.fmax = 1e5;
        x.c.fmin = 1e-3;
        x.c.noise = 0.01;
        x.autoStart = (k / 6) % 2 == 1;
        x.otherCircuit = k % 4 >= 2;
        if (x.otherCircuit) x.exponent = 0.65 + 0.3 * (d.Uniform() + 1) / 2;
        out = x;
    }
    return out;
}

// Case k of the second family: R(RC)(C(RO)) with the coth element's B
// started 100 to 10^6 times its time scale, where it has no influence.
Drawn SecondFamily(int wanted) {
    CaseDraw d(11);
    Drawn out;
    for (int k = 0; k <= wanted; ++k) {
        Drawn x;
        x.c.code = "R(RC)(C(RO))";
        x.c.weighting = k % 2;
        x.c.truth = {d.Off(5), d.Off(100), d.Off(1e-6), d.Off(1e-4), d.Off(1e3), d.Off(1e-3), d.Off(3)};
        x.c.z = kRrcCro;
        x.c.start = x.c.truth;
        for (double& v : x.c.start) v = d.Off(v);
        x.c.start[6] = std::pow(10.0, 2 + 2 * (d.Uniform() + 1));
        x.c.fmax = 1e5;
        x.c.fmin = 1e-2;
        x.c.noise = 0.01;
        out = x;
    }
    return out;
}

void Load(const Drawn& x) {
    const std::vector<double> t = x.c.truth;
    if (!x.otherCircuit) {
        const Model z = x.c.z;
        LoadSpectrum([&](double w) { return z(t, w); }, 60, x.c.fmax, x.c.fmin, x.c.noise);
        return;
    }
    const double n = x.exponent;
    LoadSpectrum(
        [&](double w) {
            return t[0] + 1.0 / (1.0 / t[2] + Cpe(t[1], n, w)) +
                   1.0 / (Cpe(t[3], n, w) + 1.0 / (t[4] + SeriesWarburg(t[5], w)));
        },
        60, x.c.fmax, x.c.fmin, x.c.noise);
}

std::vector<double> EngineValues(size_t n) {
    std::vector<double> v;
    for (size_t j = 1; j <= n; ++j) v.push_back(std::fabs(Fitted(static_cast<int>(j))));
    return v;
}

}  // namespace

class FitMinimum : public FitTest {};

// Each case ended, before, well above the minimum that a local descent from
// its own end point reaches (in percent): on a plateau of one element (a
// parallel resistance running to 1e13, a constant-phase element short-
// circuiting its resistance) or in a long valley of unity weighting. The
// run must end where the descent from its end finds nothing lower.
TEST_F(FitMinimum, AFitEndsWhereALocalDescentFromItsEndFindsNothingLower) {
    struct Pick {
        const char* what;
        Drawn drawn;
    };
    const std::vector<Pick> picks = {
        {"R(CR)(QR), |Z| over 6 decades, was 585 % above", FirstFamily(26)},
        {"R(RC)(C(RO)), other circuit's data, was 16 % above", FirstFamily(119)},
        {"R(RC)(C(RO)), B started on its plateau, was 5.3 % above", SecondFamily(164)},
        {"R(RC)(C(RO)), B started on its plateau, was 2.7 % above", SecondFamily(72)},
        // Fits that reached their minimum before: they still do.
        {"R(CR)(QR), at its minimum", FirstFamily(2)},
        {"R(RC)(C(RO)), at its minimum", SecondFamily(5)},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.what);
        FreshFitState();
        const Case& c = p.drawn.c;
        Load(p.drawn);
        State().Options.Weighting = c.weighting;
        SelectModel(c.code, c.start);
        if (p.drawn.autoStart) State().Run.StartValuesApplied = false;
        ASSERT_EQ(RunFullFit(), RunOutcome::Finished);
        const double engine = State().Fit.ChiSq;
        std::vector<double> values = EngineValues(c.truth.size());
        const std::vector<size_t> exponents = std::string(c.code) == "R(CR)(QR)" ? std::vector<size_t>{4}
                                                                                  : std::vector<size_t>{};
        const double descended = ClosedFormLeastSquares(c.z, c.weighting, values, exponents);
        EXPECT_LE(engine, descended * (1 + 1e-3)) << "the descent went on to " << descended;
        // The history's last row shows where the run ended.
        const IterationHistory& h = State().History;
        EXPECT_NEAR(h.ChiSqPerDof[h.IterationCount], ChiSqPerDegreeOfFreedom(engine), 1e-9 * engine);
    }
}

// The continuations at the end of a run belong to its last iteration, which
// keeps the start point it had: the parameter file's Start column and the
// start-point matrix's last column both show where the last iteration
// started, not the point a descent led to (the Start column once showed the
// End values to four digits, while the matrix kept the iteration's start).
TEST_F(FitMinimum, TheStartColumnAndTheStartPointMatrixShowWhereTheLastIterationStarted) {
    const Drawn drawn = FirstFamily(26);  // the descent from the end goes on
    Load(drawn);
    State().Options.Weighting = drawn.c.weighting;
    SelectModel(drawn.c.code, drawn.c.start);
    ASSERT_EQ(RunFullFit(), RunOutcome::Finished);
    ProgramState& s = State();
    const int P = s.Params.ParamCount, n = s.History.IterationCount;
    std::vector<double> end;
    for (int j = 1; j <= P; ++j) end.push_back(Fitted(j));
    const std::string data = s.Files.DataFileName, code = s.Circuit.Code;
    const std::string par = s.Folders.ParFolder + "start column.par";
    ASSERT_TRUE(WriteParameterFile(data, par));

    ASSERT_TRUE(ReadStartPointMatrix(StartPointMatrixPath(data, code), P, code));
    ASSERT_EQ(s.History.IterationCount, n);
    ASSERT_TRUE(ReadParameterFile(data, par));
    bool startIsNotEnd = false;
    for (int j = 1; j <= P; ++j) {
        const double matrix = s.History.StartMatrix[HistoryValueSlot(n, j)];
        EXPECT_NEAR(s.Params.Value[j], matrix, 1e-3 * std::fabs(matrix)) << "parameter " << j;
        startIsNotEnd = startIsNotEnd || std::fabs(s.Params.Value[j] / end[static_cast<size_t>(j - 1)] - 1.0) > 1e-3;
    }
    EXPECT_TRUE(startIsNotEnd) << "the run went on from its last iteration's end";
}

// Two arrangements of one spectrum that the data can hardly tell apart: a
// capacitor arc and a constant-phase arc on a spectrum of two arcs of
// exponents near 1, either arc taking either place. Started in the
// arrangement whose minimum is a little higher (by 2e-4 and 3e-4, less than
// the four digits the parameter file keeps), the fit ends there, values and
// all: before, the end of the run exchanged the arcs for a gain no one
// could see.
TEST_F(FitMinimum, AContinuationForAGainNoOneCanSeeLeavesTheEndAsItIs) {
    struct Row {
        unsigned seed;
        bool capacitorOnTheFastArc;  // the higher arrangement, where the fit starts
    };
    const Model data = [](const std::vector<double>& p, double w) {
        return p[0] + 1.0 / (1.0 / p[2] + Cpe(p[1], 0.999, w)) + 1.0 / (1.0 / p[4] + Cpe(p[3], 0.997, w));
    };
    const std::vector<double> truth = {10, 1e-6, 100, 1e-4, 150};
    for (const Row row : {Row{25, false}, Row{46, false}}) {
        SCOPED_TRACE("seed " + std::to_string(row.seed));
        FreshFitState();
        LoadSpectrum([&](double w) { return data(truth, w); }, 50, 1e5, 1e-1, 0.005, row.seed);
        // R(CR)(QR) in both arrangements: the capacitor on the fast arc, or
        // on the slow one.
        std::vector<double> fast = {10, 1e-6, 100, 1e-4, 0.99, 150}, slow = {10, 1e-4, 150, 1e-6, 0.99, 100};
        const double chiFast = ClosedFormLeastSquares(kRcrQr, 1, fast, {4});
        const double chiSlow = ClosedFormLeastSquares(kRcrQr, 1, slow, {4});
        const std::vector<double>& higher = row.capacitorOnTheFastArc ? fast : slow;
        const double chiHigher = std::max(chiFast, chiSlow), chiLower = std::min(chiFast, chiSlow);
        ASSERT_EQ(chiHigher, row.capacitorOnTheFastArc ? chiFast : chiSlow);
        ASSERT_GT(chiHigher, chiLower * (1 + 5e-5));
        ASSERT_LT(chiHigher, chiLower * (1 + 1e-3));

        State().Options.Weighting = 1;
        SelectModel("R(CR)(QR)", row.capacitorOnTheFastArc ? std::vector<double>{10, 1e-6, 100, 1e-4, 0.9, 150}
                                                           : std::vector<double>{10, 1e-4, 150, 1e-6, 0.9, 100});
        ASSERT_EQ(RunFullFit(), RunOutcome::Finished);
        std::vector<double> end;
        for (int j = 1; j <= 6; ++j) end.push_back(Fitted(j));
        EXPECT_TRUE(State().History.Continuation.empty()) << State().History.Continuation << " from " << State().History.ContinuedFrom << " to " << ChiSqPerDegreeOfFreedom(State().Fit.ChiSq) << " degenerate " << DegenerateParameters(FitOptionsOf(State().Options)).size();
        for (size_t j = 0; j < end.size(); ++j)
            EXPECT_NEAR(end[j], higher[j], 0.02 * higher[j]) << "parameter " << j + 1;
        EXPECT_NEAR(ClosedFormChiSquare(kRcrQr, 1, end), chiHigher, 1e-4 * chiHigher);
    }
}

// The Start column of the parameter file and the last column of the
// start-point matrix show where the last iteration started: evaluated on
// the data, they give the chi-squared the file writes beside them (the run
// converged, so within a little of it). Before, after an R(CR) Auto Setup
// fit of the shipped sample, both showed the rough search's trial point
// R = 2.001E+004 (chi-squared 3.7e5 where the file said 4.588e-5).
TEST_F(FitMinimum, TheStartColumnGivesTheChiSquaredBesideIt) {
    const Model rcr = [](const std::vector<double>& p, double w) { return p[0] + 1.0 / (1.0 / p[2] + J * w * p[1]); };
    struct Row {
        const char* file;
        int weighting;
        int method;  // Auto Setup method
    };
    const std::string shipped = std::string(PELLUCOR_TEST_DATA_DIR) + "/../../apps/files/data/";
    for (const Row row : {Row{"rcr_plain.txt", 1, 1}, Row{"rcr_plain.txt", 0, 1}, Row{"rcr_plain.txt", 1, 2}}) {
        SCOPED_TRACE(std::string(row.file) + ", weighting " + std::to_string(row.weighting) + ", method " +
                     std::to_string(row.method));
        FreshFitState();
        ProgramState& s = State();
        const std::string data = shipped + row.file;
        ASSERT_TRUE(ReadImpedanceData(data));
        s.Run.DataLoaded = true;
        s.Files.DataFileName = data;
        s.Options.Weighting = row.weighting;
        s.Options.AutoSetupMethod = row.method;
        SelectModel("R(CR)", {1, 1, 1});
        s.Run.StartValuesApplied = false;
        ASSERT_EQ(RunFullFit(), RunOutcome::Finished);
        const int n = s.History.IterationCount;
        ASSERT_GE(n, 1);
        const std::string par = s.Folders.ParFolder + "rcr_plain, R(CR).par";
        ASSERT_TRUE(WriteParameterFile(data, par));

        std::ifstream in(par);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_GE(lines.size(), 14u);
        const double written = std::stod(lines[7]);
        std::vector<double> start;
        for (int i = 0; i < 3; ++i) {
            std::istringstream row(lines[static_cast<size_t>(11 + i)]);
            std::string index, fixed, name, value;
            row >> index >> fixed >> name >> value;
            start.push_back(std::stod(value));
        }
        const int points = s.Spectrum.PointCount;
        const double divisor = points - 3 - 1;
        EXPECT_NEAR(ClosedFormChiSquare(rcr, row.weighting, start) / divisor, written, 0.02 * written)
            << start[0] << " " << start[1] << " " << start[2];

        std::ifstream ma2(StartPointMatrixPath(data, "R(CR)"));
        std::vector<std::string> rows;
        for (std::string line; std::getline(ma2, line);) rows.push_back(line);
        ASSERT_GE(rows.size(), 13u);
        std::vector<double> column;
        for (int j = 0; j < 3; ++j) {
            std::istringstream row(rows[static_cast<size_t>(8 + j)]);
            std::string name, value;
            row >> name;
            for (int i = 0; i <= n; ++i) row >> value;
            column.push_back(std::stod(value));
        }
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(column[static_cast<size_t>(j)], start[static_cast<size_t>(j)],
                        1e-3 * std::fabs(start[static_cast<size_t>(j)]));
        // The iteration started where the one before it ended.
        for (int j = 1; j <= 3; ++j) {
            const double before = s.History.ValueMatrix[HistoryValueSlot(n - 1, j)];
            EXPECT_NEAR(start[static_cast<size_t>(j - 1)], before, 1e-3 * std::fabs(before));
        }
    }
}
