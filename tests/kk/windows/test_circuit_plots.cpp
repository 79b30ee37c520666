// Lumarest's ninth plot kind (slopes of Z' and -Z'' against 1/sqrt(w)) in
// the single-set, extrapolated and Kramers-Kronig views, against spectra
// whose slopes are known in closed form; its legend texts and axes; what it
// leaves out on logarithmic axes; and the program's fit texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "chart/Chart.h"
#include "core/ProgramState.h"
#include "kk/windows/CircuitPlots.h"
#include "mainwindow/AppEnvironment.h"
#include "mainwindow/plots/MainPlots.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/testing/Doubles.h"

namespace pellucor::kkwin {
namespace {

using namespace pellucor::chart;
using mainwindow::MainPlots;

// Z' = 5 + 2/sqrt(w), Z'' (as stored) = 3/sqrt(w): against x = 1/sqrt(w)
// the slopes are exactly 2 and 3 between any two points. The same in the
// Kramers-Kronig rows, so their slopes are 2 and 3 too.
void FillSqrtSpectrum(int n, int measured) {
    SpectrumBlock& sp = State().Spectrum;
    for (int i = 1; i <= n; ++i) {
        const double w = 1e5 * std::pow(10.0, -0.25 * (i - 1));
        const double x = 1.0 / std::sqrt(w);
        sp.Omega[i] = w;
        sp.Frequency[i] = w / (2 * M_PI);
        sp.ZReal[i] = 5 + 2 * x;
        sp.ZImag[i] = 3 * x;
        sp.ZRealCalc[i] = 5 + 2 * x;
        sp.ZImagCalc[i] = 3 * x;
        sp.KKReal[i] = 5 + 2 * x;
        sp.KKImag[i] = 3 * x;
    }
    sp.PointCount = measured;
    sp.FilePointCount = measured;
    sp.ExtendedPointCount = n;
    State().Run.DataLoaded = true;
    State().Run.ResultsComputed = true;
    State().Files.DataFileName = "/data/sqrt.txt";
}

class CircuitPlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        chart.Canvas->SetUseBuffer(false);
        chart.Width = 656;
        chart.Height = 357;
    }
    std::vector<std::pair<double, double>> Points(int series) {
        std::vector<std::pair<double, double>> out;
        TPointSeries& s = plots.Series(series);
        for (int i = 0; i < s.Count(); ++i) out.emplace_back(s.GetxValue(i), s.GetyValue(i));
        return out;
    }
    // Every point of a series lies at the x of its row and has slope `slope`.
    void ExpectSlopes(int series, size_t count, double slope, const char* what) {
        const auto pts = Points(series);
        ASSERT_EQ(pts.size(), count) << what << " series " << series;
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(pts[i].second, slope, 1e-9 * slope) << what << " series " << series << " point " << i;
            const int row = plots.RowOfPoint(series, static_cast<int>(i));
            EXPECT_DOUBLE_EQ(pts[i].first, 1.0 / std::sqrt(State().Spectrum.Omega[row])) << what;
        }
    }

    platform::testing::ScopedServices services;
    TChart chart;
    MainPlots plots{chart, {}, &CircuitPlots()};
};

TEST_F(CircuitPlotsTest, SlopesOfASqrtSpectrumAreTwoAndThreeInEveryView) {
    struct Case {
        const char* name;
        bool extrapolated, kk;
        size_t s1, s2, s3, s4;  // points per series
    } cases[] = {
        // 12 points, fit results: N - 1 slopes per curve.
        {"single set", false, false, 11, 11, 11, 11},
        // 8 measured + 4 extended: the extended curve starts afresh (3 slopes).
        {"extrapolated", true, false, 7, 3, 7, 3},
        // Kramers-Kronig view over the 12 points in memory.
        {"Kramers-Kronig", false, true, 11, 11, 11, 11},
    };
    for (const Case& c : cases) {
        ResetProgramState();
        FillSqrtSpectrum(12, c.extrapolated ? 8 : 12);
        State().Run.ExtrapolatedView = c.extrapolated;
        State().Run.KKView = c.kk;
        State().Run.PlotKind = 9;
        plots.Replot(9);
        EXPECT_EQ(plots.PlottedKind(), 9) << c.name;
        ExpectSlopes(1, c.s1, 2.0, c.name);
        ExpectSlopes(2, c.s2, 2.0, c.name);
        ExpectSlopes(3, c.s3, 3.0, c.name);
        ExpectSlopes(4, c.s4, 3.0, c.name);
        EXPECT_TRUE(chart.BottomAxis->Logarithmic()) << c.name;
        EXPECT_FALSE(chart.LeftAxis->Logarithmic()) << c.name;
        // Decade limits around 1/sqrt(w) from 0.00316 to 0.0562.
        EXPECT_DOUBLE_EQ(chart.BottomAxis->Minimum(), 0.001) << c.name;
        EXPECT_DOUBLE_EQ(chart.BottomAxis->Maximum(), 0.1) << c.name;
        EXPECT_EQ(chart.BottomAxis->AxisValuesFormat(), "0E+00") << c.name;
    }
}

TEST_F(CircuitPlotsTest, LegendTextsAndTitlesOfTheNinthKind) {
    struct Case {
        const char* name;
        bool extrapolated, kk, conductive, kinetic, area, logReIm;
        const char* bottom;
        std::vector<std::string> legend;
        const char* left;
    } cases[] = {
        {"single, impedance", false, false, true, false, false, false, "1/sqrt(w), sec^(.5)",
         {"Z ',  Msd.", "Z ',  Calc.", "-Z '',  Msd.", "-Z '',  Calc."}, "Z ' &  - Z '',  ohm"},
        {"single, kinetic", false, false, true, true, true, false, "1/sqrt(w), sec^(.5)",
         {"Z ' ,  Kinetics", "Z ',  Calc.", "Z '' ,  Kinetics", "-Z '',  Calc."}, "Z ' &  - Z '',  ohm-sq. cm"},
        {"single, dielectric wins over kinetic", false, false, false, true, true, true, "1/sqrt(w), sec^(.5)",
         {"C ',  Msd.", "C ',  Calc.", "C '',  Msd.", "C '',  Calc."}, "| C '| &  | C ''|,  F/sq. cm"},
        {"extrapolated, dielectric", true, false, false, false, true, false, "1/sqrt(w),  sec^(.5)",
         {"C ',  Msd.", "C ',  Ext.", "C '', Msd.", "C '', Ext."}, "C ' &  - C '',  F/sq. cm"},
        {"Kramers-Kronig, extended", false, true, true, false, false, true, "1/sqrt(w),  sec^(.5)",
         {"Z ',  Ext.", "Z ',  Calc.", "-Z '',  Ext.", "-Z '',  Calc."}, "| Z '| &  | Z ''|,  ohm"},
    };
    for (const Case& c : cases) {
        ResetProgramState();
        FillSqrtSpectrum(12, 12);
        RunState& run = State().Run;
        run.ExtrapolatedView = c.extrapolated;
        run.KKView = c.kk;
        run.ConductiveSystem = c.conductive;
        run.KineticData = c.kinetic;
        run.PerAreaUnits = c.area;
        run.LogReIm = c.logReIm;
        // The Kramers-Kronig view counts as extended with more rows than the file.
        if (c.kk) State().Spectrum.FilePointCount = 10;
        plots.Replot(9);
        std::vector<std::string> legend;
        for (int s = 1; s <= 4; ++s) legend.push_back(plots.Series(s).Title);
        EXPECT_EQ(legend, c.legend) << c.name;
        EXPECT_EQ(chart.BottomAxis->Title->Caption, c.bottom) << c.name;
        EXPECT_EQ(chart.LeftAxis->Title->Caption, c.left) << c.name;
        EXPECT_EQ(chart.LeftAxis->Logarithmic(), c.logReIm) << c.name;
    }
}

// Where two points share a frequency there is no step to divide by, and a
// logarithmic axis has no place for a slope that is not positive: such
// points are left out, never drawn as infinities or NaN.
TEST_F(CircuitPlotsTest, ZeroStepsAndNonPositiveSlopesOnLogAxesAreLeftOut) {
    FillSqrtSpectrum(6, 6);
    SpectrumBlock& sp = State().Spectrum;
    sp.Omega[4] = sp.Omega[3];  // a repeated frequency
    // A falling Z'' over the last step: a negative slope of -Z''.
    sp.ZImag[6] = sp.ZImag[5] / 2;
    State().Run.ResultsComputed = false;
    State().Run.LogReIm = true;
    plots.Replot(9);
    EXPECT_TRUE(chart.LeftAxis->Logarithmic());
    // Rows 2, 3, 5 and 6 of the measured Z' (row 4 has no step); -Z'' loses row 6 too.
    std::vector<int> rows1, rows3;
    for (int i = 0; i < plots.Series(1).Count(); ++i) rows1.push_back(plots.RowOfPoint(1, i));
    for (int i = 0; i < plots.Series(3).Count(); ++i) rows3.push_back(plots.RowOfPoint(3, i));
    EXPECT_EQ(rows1, (std::vector<int>{2, 3, 5, 6}));
    EXPECT_EQ(rows3, (std::vector<int>{2, 3, 5}));
    for (int s : {1, 3})
        for (const auto& p : Points(s)) {
            EXPECT_TRUE(std::isfinite(p.first) && std::isfinite(p.second));
            EXPECT_GT(p.second, 0);
        }
    // The axis limits are decades around what is drawn, never NaN.
    EXPECT_TRUE(std::isfinite(chart.LeftAxis->Minimum()) && chart.LeftAxis->Minimum() > 0);
    EXPECT_TRUE(std::isfinite(chart.LeftAxis->Maximum()));
}

TEST(SlopeCurve, DielectricValuesAreTheCapacitancesOfThePoint) {
    // C' = Z''/(w|Z|^2), C'' = Z'/(w|Z|^2): two points of a known impedance.
    SlopeCurve curve(false, false);
    const double w1 = 100, w2 = 25, re = 3, im = 4;  // |Z|^2 = 25
    EXPECT_FALSE(curve.Add(w1, re, im).hasA);
    const SlopePoint p = curve.Add(w2, re, im);
    ASSERT_TRUE(p.hasA && p.hasB);
    const double x1 = 0.1, x2 = 0.2;
    EXPECT_DOUBLE_EQ(p.x, x2);
    EXPECT_NEAR(p.a, (4.0 / (25 * w2) - 4.0 / (25 * w1)) / (x2 - x1), 1e-15);
    EXPECT_NEAR(p.b, (3.0 / (25 * w2) - 3.0 / (25 * w1)) / (x2 - x1), 1e-15);
}

// The fit texts of this program: the extrapolation's label and residual in
// its views; a result without an iteration shows its chi-squared alone.
TEST_F(CircuitPlotsTest, FitTextsShowSpecAndChsqAndLeaveOutIterationZero) {
    auto texts = [&] {
        platform::RecordingDevice rec(chart.Width, chart.Height);
        platform::Canvas canvas(&rec);
        chart.Draw(&canvas, TRect{0, 0, chart.Width, chart.Height});
        std::vector<std::string> out;
        for (const std::string& call : rec.CallsStartingWith("TextOut ")) {
            std::istringstream in(call);
            std::string word;
            int x, y;
            in >> word >> x >> y;
            std::string t;
            std::getline(in, t);
            if (!t.empty() && t[0] == ' ') t.erase(0, 1);
            out.push_back(t);
        }
        return out;
    };
    auto has = [](const std::vector<std::string>& v, const std::string& t) {
        return std::find(v.begin(), v.end(), t) != v.end();
    };
    FillSqrtSpectrum(12, 8);
    State().Options.PeriodDecimal = true;
    State().Run.ExtrapolatedView = true;
    State().Files.SelectedSpecName = "6DUO";
    State().Extrap.KKResidual = 1.234e-4;
    plots.Replot(1);
    auto t = texts();
    EXPECT_TRUE(has(t, "Spec:") && has(t, "6DUO") && has(t, "Chsq:") && has(t, "1.23E-04"));

    State().Run.ExtrapolatedView = false;
    State().Run.IterateMode = false;
    State().Run.ResultsComputed = true;
    State().History.Iteration = 0;
    State().Fit.ChiSq = 0;
    plots.Replot(1);
    t = texts();
    EXPECT_FALSE(has(t, "Iter #:"));
    EXPECT_TRUE(has(t, "Chsq:"));

    State().History.Iteration = 4;
    plots.Replot(1);
    t = texts();
    EXPECT_TRUE(has(t, "Iter #:") && has(t, "4"));
}

}  // namespace
}  // namespace pellucor::kkwin
