// Low-frequency extrapolation by the tail polynomials, the appended points,
// the searches of Z'(inf) and the scan of the polynomial degrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/WindowHooks.h"
#include "kk/KramersKronig.h"
#include "kk/OrderScan.h"
#include "kk/TailExtrapolation.h"
#include "VectorStateDirt.h"
#include "kk_test_support.h"
#include "platform/testing/Doubles.h"

namespace pellucor {
namespace {

// Checks how a measured spectrum is continued below its lowest frequency and how Z'(inf) is found
// from it. For a trial Z'(inf) the tail polynomials are solved, their coefficients give the
// appended points, a search looks for the value with the smallest deviation, and the order scan
// repeats this for degrees 4 to 8 and ranks them. Measured and appended points share the arrays of
// State().Spectrum, counted by FilePointCount and ExtendedPointCount, while PointCount says how
// many are in use. Since that state and the tail-system cache are global, the fixture resets both
// before a test.
class CountingMainWindow : public MainWindowHooks {
public:
    void Replot() override { ++replots; }
    int replots = 0;
};

class KkExtrapolation : public ::testing::Test {
protected:
    // The program state and the cached tail system outlive a single test, so both are cleared
    // before the counting window is installed. Otherwise a result could depend on the test that
    // ran before.
    void SetUp() override {
        ResetProgramState();
        kk::ClearTailSystemCache();
        WindowSet w;
        w.Main = &main_;
        InstallWindows(w);
    }
    // The installed hooks hold a pointer to main_, a member of this fixture, so they must go
    // before the fixture is destroyed.
    void TearDown() override { ResetWindows(); }

    // R(CR) with R0 = 10, R1 = 100, C = 1e-4 (corner near 16 Hz) from 1 MHz
    // down to fLow, read with the given frequency-limit divisor.
    static bool LoadRcr(double fLow, int divisor) {
        // The divisor has to be set before the spectrum is loaded, because the lower frequency
        // limit depends on it: 0.1 Hz with divisor 100 gives 1 mHz.
        State().Extrap.ExtrapDivisor = divisor;
        // The closed form has a negative imaginary part for a capacitive circuit. Its conjugate
        // puts positive values into the text, the sign in which capacitive data are stored.
        return kktest::LoadSpectrum(
            [](double w, int) { return std::conj(kktest::RcrImpedance(w, 10, 100, 1e-4)); }, 1e6,
            fLow, 10);
    }
    // Not conjugated, unlike the loaded data, so a comparison with ZImag has to change the sign of
    // the imaginary part.
    static std::complex<double> TrueRcr(double w) { return kktest::RcrImpedance(w, 10, 100, 1e-4); }

    platform::testing::ScopedServices services_;
    CountingMainWindow main_;
};

TEST_F(KkExtrapolation, LowOrdersContinueASpectrumWithItsLowestDecadesRemoved) {
    // measured down to 0.1 Hz (two decades of the full sweep removed),
    // extrapolated down to 1 mHz
    ASSERT_TRUE(LoadRcr(0.1, 100));
    SpectrumBlock& sp = State().Spectrum;
    ExtrapolationState& ex = State().Extrap;
    const int m = sp.FilePointCount;
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        ex.ExtrapolationOrder = n;
        // The true R0 is passed as Z'(inf), so this test judges the polynomials alone and not the
        // search.
        ASSERT_TRUE(kk::SolveTailPolynomials(10.0));
        kk::AppendExtrapolatedPoints(ex.TailCoefficients);
        const int last = sp.ExtendedPointCount;
        ASSERT_GT(last, m);
        // The arrays count from 1, so the index of the last point equals the count. Its frequency
        // is 0.1 Hz / 100 = 1 mHz.
        EXPECT_NEAR(sp.Omega[last], TwoPi * 1e-3, 1e-12 * TwoPi);
        const std::complex<double> truth = TrueRcr(sp.Omega[last]);
        // Both tolerances are taken from the magnitude, about 110 here, which allows 2.2. The
        // imaginary part at 1 mHz is only about 0.006, far too small to serve as its own scale.
        EXPECT_NEAR(sp.ZReal[last], truth.real(), 0.02 * std::abs(truth));
        EXPECT_NEAR(sp.ZImag[last], -truth.imag(), 0.02 * std::abs(truth));
    }
}

TEST_F(KkExtrapolation, TheTailSearchFindsTheHighFrequencyResistance) {
    ASSERT_TRUE(LoadRcr(0.1, 100));
    State().Extrap.ExtrapolationOrder = 3;
    const double deviation = kk::TailZrInfSearch();
    const ProgramState& st = State();
    EXPECT_NEAR(st.Extrap.ZRealAt1, 10.0, 0.1);
    // Exact equality is meant: the search returns the very figure it leaves in the state.
    EXPECT_EQ(deviation, st.Extrap.KKResidual);
    EXPECT_LT(deviation, 1e-4);
    EXPECT_EQ(st.Files.SelectedSpecName, "3DUO");
    EXPECT_TRUE(st.Run.ExtrapolatedView);
    EXPECT_TRUE(st.Run.ResultsComputed);
    EXPECT_FALSE(st.Run.KKView);
    // The appended points lie behind the measured ones but are not yet in use, so PointCount stays
    // at the measured count.
    EXPECT_EQ(st.Spectrum.PointCount, st.Spectrum.FilePointCount);
    // Ten points a decade make ln(w1/w6) half of ln(10), so two further decades give 5 ln(100) /
    // 1.151 = 20 points.
    EXPECT_EQ(st.Spectrum.ExtendedPointCount, st.Spectrum.FilePointCount + 20);
}

TEST_F(KkExtrapolation, TheTailSearchFindsTheResistanceWhenTheSweepStartsLower) {
    // The same circuit measured from 100 kHz only: above it Z' is R0 to
    // within 3e-6, so the search must still find R0 = 10 for every degree.
    for (int n = 3; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // SetUp runs once for the whole test, so the loop itself must clear what the previous
        // degree left in the state and the cache.
        ResetProgramState();
        kk::ClearTailSystemCache();
        State().Extrap.ExtrapDivisor = 100;
        ASSERT_TRUE(kktest::LoadSpectrum(
            [](double w, int) { return std::conj(kktest::RcrImpedance(w, 10, 100, 1e-4)); }, 1e5,
            0.1, 10));
        State().Extrap.ExtrapolationOrder = n;
        EXPECT_LT(kk::TailZrInfSearch(), 1e-4);
        EXPECT_NEAR(State().Extrap.ZRealAt1, 10.0, 0.1);
    }
}

TEST_F(KkExtrapolation, TheResidualSearchWithAppendedPointsKeepsTheSpectrumConsistent) {
    ASSERT_TRUE(LoadRcr(0.1, 100));
    ProgramState& st = State();
    st.Extrap.ExtrapolationOrder = 4;
    kk::TailZrInfSearch();
    // The search before this call has appended the points. The evaluation then takes them into
    // use: PointCount grows to the extended count, and the view changes from extrapolated to
    // Kramers-Kronig.
    const double residual = kk::EvaluateKramersKronig(true);
    EXPECT_TRUE(st.Run.KKView);
    EXPECT_FALSE(st.Run.ExtrapolatedView);
    EXPECT_EQ(st.Spectrum.PointCount, st.Spectrum.ExtendedPointCount);
    EXPECT_NEAR(st.Extrap.ZRealAt1, 10.0, 0.2);
    EXPECT_LT(residual, 1e-3);
    EXPECT_EQ(main_.replots, 1);
}

TEST_F(KkExtrapolation, EvaluatingWithoutDataSaysSo) {
    kk::EvaluateKramersKronig(true);
    ASSERT_EQ(services_.messages.transcript().size(), 1u);
    EXPECT_EQ(services_.messages.transcript()[0].text, "No data");
    EXPECT_EQ(services_.messages.transcript()[0].caption, "Specify data..");
    EXPECT_EQ(main_.replots, 0);
}

// Measured points w_i = w1 exp(-step (i - 1)).
void FillGeometric(int m, double step) {
    SpectrumBlock& sp = State().Spectrum;
    for (int i = 1; i <= m; ++i) {
        // Rows are filled from index 1. A step of 0 makes all frequencies equal, which one case
        // below relies on.
        sp.Omega[i] = 1e5 * std::exp(-step * (i - 1));
        sp.Frequency[i] = sp.Omega[i] / TwoPi;
        sp.ZReal[i] = 10 + i;
        sp.ZImag[i] = 1;
    }
    sp.PointCount = sp.FilePointCount = sp.ExtendedPointCount = m;
    ExtrapolationState& ex = State().Extrap;
    // No reader runs for these points, so the frequency limits are set by hand. ExtrapDivisor must
    // already hold its value when this function is called, since OmegaLow is derived from it.
    ex.OmegaAt1 = sp.Omega[1];
    ex.OmegaAtN = sp.Omega[m];
    ex.OmegaLow = ex.OmegaAtN / ex.ExtrapDivisor;
}

TEST_F(KkExtrapolation, AppendedPointsFollowTheSpacingOfTheTopFiveIntervals) {
    // ln(w1/w6) = 1.5 and divisor 100: 5 ln(100) / 1.5 = 15.35, so 15 points
    State().Extrap.ExtrapDivisor = 100;
    FillGeometric(20, 0.3);
    State().Extrap.ExtrapolationOrder = 1;
    kk::LuVectorT coeffs;
    // With degree 1 only the two constants are set and the remaining coefficients are zero, so P
    // and Q have the same value at any frequency, and a wrong index would show up in ZReal or
    // ZImag.
    coeffs.fill(0.0);
    coeffs[1] = 5;  // P = 5
    coeffs[3] = 2;  // Q = 2
    kk::AppendExtrapolatedPoints(coeffs);
    const SpectrumBlock& sp = State().Spectrum;
    EXPECT_EQ(State().Extrap.AppendedPointCount, 15);
    EXPECT_EQ(sp.ExtendedPointCount, 35);
    // The count was cut from 15.35 to 15, yet the last point must still land on the limit. The
    // spacing therefore has to be ln(100) / 15 = 0.307 on average, not the measured 0.3.
    EXPECT_NEAR(sp.Omega[35], State().Extrap.OmegaLow, 1e-12 * State().Extrap.OmegaLow);
    EXPECT_DOUBLE_EQ(sp.ZReal[30], 5.0);
    EXPECT_DOUBLE_EQ(sp.ZImag[30], 2.0);
    EXPECT_NEAR(sp.Frequency[30] * TwoPi, sp.Omega[30], 1e-12 * sp.Omega[30]);
}

// The spacing rule 5 ln(divisor) / ln(w1/w6) asks for too much in these cases. The first wants 5
// ln(1000) / 0.15, about 230 points after 190 measured ones. In the other two w1 equals w6, so the
// logarithm is zero and the quotient has no finite value. The count must stay within the arrays
// all the same.
TEST_F(KkExtrapolation, AppendedPointsNeverRunPastTheLastRow) {
    struct Case {
        const char* what;
        int m;
        double step;
        int divisor;
        int sameTop;  // points 1..sameTop share one frequency
    };
    const Case cases[] = {
        {"190 points, three decades more", 190, 0.03, 1000, 0},
        {"first six frequencies equal", 40, 0.2, 1000, 6},
        {"all frequencies equal", 30, 0.0, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState();
        State().Extrap.ExtrapDivisor = c.divisor;
        FillGeometric(c.m, c.step);
        SpectrumBlock& sp = State().Spectrum;
        // Runs after FillGeometric because it overwrites the top frequencies set there; with
        // sameTop 0 it changes nothing.
        for (int i = 2; i <= c.sameTop; ++i) sp.Omega[i] = sp.Omega[1];
        State().Extrap.ExtrapolationOrder = 1;
        kk::LuVectorT coeffs;
        coeffs.fill(1.0);
        kk::AppendExtrapolatedPoints(coeffs);
        // Rows count from 1, so MaxPoints - 1 is the highest index an appended point may take.
        EXPECT_LE(sp.ExtendedPointCount, MaxPoints - 1);
        EXPECT_GE(sp.ExtendedPointCount, sp.FilePointCount);
        EXPECT_EQ(sp.ExtendedPointCount, sp.FilePointCount + State().Extrap.AppendedPointCount);
        for (int i = sp.FilePointCount + 1; i <= sp.ExtendedPointCount; ++i)
            EXPECT_TRUE(std::isfinite(sp.Omega[i]) && sp.Omega[i] > 0) << i;
    }
}

// A failed solution is passed upward: SolveTailPolynomials returns false, and both TailTrial and
// RunKramersKronig turn that into HopelessTrial, a value the caller can compare like an ordinary
// deviation.
TEST_F(KkExtrapolation, ASingularTailSystemMakesTheTrialHopeless) {
    ASSERT_TRUE(LoadRcr(0.1, 100));
    State().Extrap.ExtrapolationOrder = 3;
    State().Extrap.OmegaLow = 0.0;  // collocation frequencies collapse to zero
    EXPECT_FALSE(kk::SolveTailPolynomials(10.0));
    EXPECT_EQ(kk::TailTrial(10.0), kk::HopelessTrial);
    EXPECT_NE(services_.errors.captured.find("Singular matrix in routine LUDCMP"), std::string::npos);
    State().Run.KKView = true;
    EXPECT_EQ(kk::RunKramersKronig(10.0), kk::HopelessTrial);
    // The failed run must not leave appended points in use, even with the Kramers-Kronig view on.
    EXPECT_EQ(State().Spectrum.PointCount, State().Spectrum.FilePointCount);
}

TEST_F(KkExtrapolation, OrderLabelsNameDegreeAndFrequencyLimit) {
    struct Case {
        int divisor;
        const char* suffix;
    };
    // Only 10 and 100 have suffixes of their own here; 2 gets the same one as 1000. Degree 4 with
    // divisor 100 gives "4DUO".
    for (const Case& c : {Case{10, "UNO"}, Case{100, "DUO"}, Case{1000, "TRIO"}, Case{2, "TRIO"}}) {
        State().Extrap.ExtrapDivisor = c.divisor;
        for (int n = 4; n <= 8; ++n)
            EXPECT_EQ(kk::ExtrapolationOrderLabel(n), std::to_string(n) + c.suffix);
    }
}

TEST_F(KkExtrapolation, ParabolicRefinementHomesInOnAMinimum) {
    int calls = 0;
    auto f = [&](double x) {
        ++calls;
        return (x - 3) * (x - 3) + 1;
    };
    const kk::RefinedPoint p = kk::RefineParabolic(f, 2.5, false);
    EXPECT_NEAR(p.x, 3.0, 0.01);
    // Near the minimum the value is off by the square of the error in x, so 0.01 in x corresponds
    // to 1e-4 here.
    EXPECT_NEAR(p.value, 1.0, 1e-4);
    EXPECT_FALSE(p.stopped);
    // The refinement may spend two calls at the start and two in each of at most 20 rounds, 42 in
    // all.
    EXPECT_LE(calls, 2 + 2 * 20);
}

TEST_F(KkExtrapolation, ParabolicRefinementStopsOnAFlatObjective) {
    // Three equal values have no curvature, so the vertex formula of a parabola would divide zero
    // by zero. The position returned must be finite nevertheless.
    const kk::RefinedPoint p = kk::RefineParabolic([](double) { return 0.0; }, 4.0, true);
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_EQ(p.value, 0.0);
}

TEST_F(KkExtrapolation, TheOrderScanRanksTheDegreesAndWritesTheSummary) {
    const std::filesystem::path dir =
        std::filesystem::path(PELLUCOR_TEST_OUTPUT_DIR) / "kk_scan";
    std::filesystem::create_directories(dir);
    ProgramState& st = State();
    st.Folders.TempFolder = dir.string();  // without the trailing slash
    // The program folder is the parent of the scan folder, so the summary can name itself by the
    // short form ".../kk_scan/run 5.sum".
    st.Folders.AppFolder = dir.parent_path().string() + "/";
    ASSERT_TRUE(LoadRcr(0.01, 100));
    // Criterion 3 ranks by the product of continuity and deviation, the last figure in a summary
    // row.
    st.Extrap.OrderCriterion = 3;
    ASSERT_TRUE(kk::ScanExtrapolationOrders("/data/run 5.dat"));

    EXPECT_EQ(st.Files.SummaryFileName, dir.string() + "/run 5.sum");
    std::ifstream in(st.Files.SummaryFileName);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    // The rows of the five degrees are lines[5] to lines[9], so a shorter file must end the test
    // before they are indexed.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[1], ".../kk_scan/run 5.sum");
    std::set<std::string> labels;
    double previousKey = -1;
    for (int i = 1; i <= 5; ++i) {
        int rank = 0;
        char label[16] = {};
        double zr = 0, cont = 0, dev = 0, product = 0;
        // The width 15 leaves room for the closing null in label[16]. All six fields must be
        // converted, or the checks below would compare the starting values.
        ASSERT_EQ(std::sscanf(lines[4 + i].c_str(), "%d %15s %le %le %le %le", &rank, label, &zr,
                              &cont, &dev, &product),
                  6)
            << lines[4 + i];
        EXPECT_EQ(rank, i);
        EXPECT_EQ(label, st.Extrap.OrderLabels[i]);
        labels.insert(label);
        EXPECT_GE(product, previousKey);  // ascending by continuity x deviation
        previousKey = product;
        EXPECT_NEAR(zr, 10.0, 0.5);
    }
    EXPECT_EQ(labels, (std::set<std::string>{"4DUO", "5DUO", "6DUO", "7DUO", "8DUO"}));
    EXPECT_EQ(st.Files.SelectedSpecName, st.Extrap.OrderLabels[1]);
    // The degree is the first character of the winning label: "6DUO" gives '6' - '0' = 6. The scan
    // must leave this degree selected, not the last one it tried.
    EXPECT_EQ(st.Extrap.ExtrapolationOrder, st.Extrap.OrderLabels[1][0] - '0');
    EXPECT_TRUE(st.Extrap.OrderScanDone);
    EXPECT_TRUE(st.Run.ExtrapolatedView);
    EXPECT_FALSE(st.Run.KKView);
    EXPECT_EQ(st.Spectrum.PointCount, st.Spectrum.FilePointCount);
    EXPECT_GE(main_.replots, 1);
}

// The summary names its own file as the windows do: from the program folder
// when it lies inside, whole when not (cut at the folder's length it would
// name no file).
TEST_F(KkExtrapolation, TheSummaryNamesAFileOutsideTheProgramFolderWhole) {
    const std::filesystem::path dir = std::filesystem::path(PELLUCOR_TEST_OUTPUT_DIR) / "kk_scan_elsewhere";
    std::filesystem::create_directories(dir);
    ProgramState& st = State();
    st.Folders.TempFolder = dir.string() + "/";
    st.Folders.AppFolder = "/opt/a program folder with a long name/";
    ASSERT_TRUE(LoadRcr(0.01, 100));
    ASSERT_TRUE(kk::ScanExtrapolationOrders("/data/run 6.dat"));
    std::ifstream in(st.Files.SummaryFileName);
    std::string line;
    // The first line is read only to pass over it; the second one holds the file name.
    std::getline(in, line);
    std::getline(in, line);
    EXPECT_EQ(line, (dir / "run 6.sum").string());
}

TEST_F(KkExtrapolation, AStoppedOrderScanLeavesAnEmptySummary) {
    const std::filesystem::path dir =
        std::filesystem::path(PELLUCOR_TEST_OUTPUT_DIR) / "kk_scan_stop";
    std::filesystem::create_directories(dir);
    State().Folders.TempFolder = dir.string() + "/";
    ASSERT_TRUE(LoadRcr(0.01, 100));
    // The first pump of the message queue raises the stop flag, so the scan is interrupted almost
    // at once.
    services_.pump.stopAfter = 1;
    services_.pump.onStop = [] { State().Run.StopRequested = true; };
    EXPECT_FALSE(kk::ScanExtrapolationOrders("cell.dat"));
    // file_size throws when there is no file, so this asks for a summary that exists and is empty.
    EXPECT_EQ(std::filesystem::file_size(dir / "cell.sum"), 0u);
}

TEST_F(KkExtrapolation, AStopDuringTheLastDegreeEndsTheScanLikeAnEarlierStop) {
    const std::filesystem::path dir =
        std::filesystem::path(PELLUCOR_TEST_OUTPUT_DIR) / "kk_scan_stop_last";
    std::filesystem::create_directories(dir);
    State().Folders.TempFolder = dir.string() + "/";
    ASSERT_TRUE(LoadRcr(0.01, 100));
    // The stop comes at the second pump of degree 8: the first is the
    // scan's own check before the degree, the second lies inside its search.
    int pumpsAtEight = 0;
    services_.pump.stopAfter = 1;
    services_.pump.onStop = [&] {
        // While the stop is not yet due, the hook arms itself again for the next pump, which lets
        // it see the pumps one after another and count those that fall within degree 8.
        if (State().Extrap.ExtrapolationOrder == 8 && ++pumpsAtEight == 2) State().Run.StopRequested = true;
        else services_.pump.stopAfter = services_.pump.calls + 1;
    };
    EXPECT_FALSE(kk::ScanExtrapolationOrders("cell.dat"));
    EXPECT_EQ(pumpsAtEight, 2);
    EXPECT_EQ(std::filesystem::file_size(dir / "cell.sum"), 0u);
}

TEST(KkOrderRanking, DegreesWhoseFiguresAreNotNumbersRankLast) {
    // A comparison with NaN is false in both directions, so a plain "less than" would give the
    // sort no consistent order. The ranking has to treat such figures separately.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int criterion;
        std::vector<std::string> best;  // labels, best first
    };
    // continuity, deviation: 4 (NaN, 1), 5 (2, 3), 6 (1, NaN), 7 (3, 0.5), 8 (0.5, 2)
    // (The two degrees without a product may come in either order.)
    for (const Case& c : {Case{1, {"8", "6", "5", "7", "4"}}, Case{2, {"7", "4", "8", "5", "6"}},
                          Case{3, {"8", "7", "5", "4", "6"}}}) {
        SCOPED_TRACE(c.criterion);
        kk::OrderScanEntry e[5];
        const double figures[5][2] = {{nan, 1}, {2, 3}, {1, nan}, {3, 0.5}, {0.5, 2}};
        for (int i = 0; i < 5; ++i) {
            e[i].label = std::to_string(4 + i);
            e[i].continuity = figures[i][0];
            e[i].deviation = figures[i][1];
        }
        // Criterion 1 compares continuity, 2 deviation and 3 their product. The products are 6 for
        // degree 5, 1.5 for degree 7 and 1 for degree 8, while degrees 4 and 6 have none, hence 8,
        // 7, 5 and then the other two.
        kk::RankOrderEntries(e, 5, c.criterion);
        std::vector<std::string> got;
        for (const auto& x : e) got.push_back(x.label);
        if (c.criterion == 3) std::sort(got.begin() + 3, got.end());
        EXPECT_EQ(got, c.best);
    }
}

// Started from a window whose painting left the upper halves of the vector
// registers in use, the Find, the Z'(inf) search and the evaluation clear
// them before their arithmetic: at the first message they let through they
// are still clear. Skipped where the processor cannot show it.
TEST_F(KkExtrapolation, TheWorkStartsWithTheUpperVectorStateCleared) {
    const std::filesystem::path dir = std::filesystem::path(PELLUCOR_TEST_OUTPUT_DIR) / "kk_vector_state";
    std::filesystem::create_directories(dir);
    State().Folders.TempFolder = dir.string() + "/";
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"Find", [] { kk::ScanExtrapolationOrders("cell.dat"); }},
        {"Z'(inf) search", [] { kk::TailZrInfSearch(); }},
        {"evaluation", [] { kk::EvaluateKramersKronig(true); }},
    };
    for (const auto& [what, run] : entries) {
        ASSERT_TRUE(LoadRcr(0.01, 100));
        // Unknown is the starting value so that an entry which never pumps messages fails the
        // check instead of passing it.
        platform::VectorStateReading seen = platform::VectorStateReading::Unknown;
        // The pump counts its calls across the entries, so the counter goes back to zero to make
        // the stop come at the first call again.
        services_.pump.calls = 0;
        services_.pump.stopAfter = 1;
        services_.pump.onStop = [&] {
            // The registers are read before anything else happens in the hook, since other work
            // could change their state.
            seen = platform::UpperVectorStateInUse();
            State().Run.StopRequested = true;
        };
        // This comes directly before run(), so that little code lies between which could clear the
        // registers on its own.
        if (!testing_support::DirtyUpperVectorState()) GTEST_SKIP() << "the processor cannot show the state";
        run();
        EXPECT_EQ(seen, platform::VectorStateReading::Clear) << what;
        // The flag would otherwise still be set when the next entry starts.
        State().Run.StopRequested = false;
    }
}

}  // namespace
}  // namespace pellucor
