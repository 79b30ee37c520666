// The example windows: every simulate-mode preset and every equal-impedance
// pair is simulated and plotted, and its spectrum is the circuit engine's at
// the values it shows; the equal-impedance circuits against each other.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <complex>
#include <vector>

#include "core/Evaluator.h"
#include "dialogs/examples/TOneAdsForm.h"
#include "dialogs/examples/TSimulatorForm.h"
#include "ShownWhole.h"
#include "mainwindow/MainRoadFixture.h"

using namespace pellucor;
using namespace pellucor::mainwindow;
using pellucor::testing_support::MainRoadTest;
namespace fs = std::filesystem;

namespace {

struct Point {
    double f, re, im;  // im: Z'' as the rows keep it (sign reversed)
};

std::vector<Point> CalculatedRows() {
    const SpectrumBlock& sp = State().Spectrum;
    std::vector<Point> out;
    for (int k = 1; k <= sp.PointCount; ++k) out.push_back({sp.Frequency[k], sp.ZRealCalc[k], sp.ZImagCalc[k]});
    return out;
}

// The rows equal the engine's impedance of `code` at `values`, point by point.
void ExpectEngineRows(const std::vector<Point>& rows, const std::string& code, const std::vector<double>& values,
                      double rel, const std::string& label) {
    ParamArray<double> v{};
    for (std::size_t i = 0; i < values.size(); ++i) v[static_cast<int>(i) + 1] = values[i];
    ASSERT_GT(rows.size(), 10u) << label;
    for (const Point& p : rows) {
        const Complex z = CircuitImpedance(code, v, 2 * M_PI * p.f);
        const double m = std::hypot(z.re, z.im);
        EXPECT_NEAR(p.re, z.re, rel * m) << label << " at " << p.f;
        EXPECT_NEAR(p.im, -z.im, rel * m) << label << " at " << p.f;
    }
}

}  // namespace

class ExamplesTest : public MainRoadTest {
protected:
    TMainForm& StartWithoutNoise(const std::string& folder) {
        MakeProgramFolder(folder);
        // The circuit pictures the build wrote, for the screenshots.
        std::error_code ec;
        fs::copy(fs::path(PELLUCOR_TEST_OUTPUT_DIR).parent_path() / "programfiles" / "bmp", root / "bmp",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
        TMainForm& f = StartLumarest();
        State().Options.NoiseType = -1;
        State().Options.MinFreqExponent = -2;
        State().Options.MaxFreqExponent = 5;
        Windows().Opt->ShowOptions();
        dialogs::TSimulatorForm::ExamplesShown = false;
        return f;
    }
};

TEST_F(ExamplesTest, EverySimulatePresetPlotsTheEnginesSpectrum) {
    TMainForm& f = StartWithoutNoise("examples_simulate");
    auto* w = dynamic_cast<dialogs::TSimulatorForm*>(f.FindWindow("SimulatorForm"));
    ASSERT_NE(w, nullptr);
    // Shown from the menu: the first showing runs "RT".
    f.SimulationModeRunExamples1Click();
    EXPECT_EQ(w->Label15->text(), "RT");
    EXPECT_EQ(State().Circuit.Code, "RT");
    EXPECT_TRUE(State().Run.ResultsComputed);
    EXPECT_EQ(w->Edits[3]->text(), " ");  // beyond the three values of RT
    ExpectEngineRows(CalculatedRows(), "RT", {100, 0.01, 3}, 1e-9, "RT at first showing");

    ASSERT_EQ(dialogs::SimulatePresets().size(), 34u);
    int refused = 0;
    for (const dialogs::SimulatePreset& p : dialogs::SimulatePresets()) {
        ASSERT_NE(w->RadioButtons[p.button], nullptr) << p.code;
        EXPECT_EQ(w->RadioButtons[p.button]->text(), p.code);
        State().Run.ResultsComputed = false;
        f.Replot(1);
        w->RadioButtons[p.button]->click();
        EXPECT_EQ(State().Circuit.Code, p.code);
        EXPECT_EQ(State().Params.ParamCount, static_cast<int>(p.values.size())) << p.code;
        EXPECT_TRUE(State().Run.ResultsComputed) << p.code;
        EXPECT_TRUE(State().Run.SimulatedResults) << p.code;
        if (!State().Run.ResultsComputed) {
            ++refused;
            continue;
        }
        ExpectEngineRows(CalculatedRows(), p.code, p.values, 1e-9, p.code);
        // Plotted: the calculated series holds the points.
        EXPECT_GT(Chart().Plots().Series(2).Count(), 10) << p.code;
        // Negative values come out as checked Sign boxes.
        for (std::size_t i = 0; i < p.values.size(); ++i)
            EXPECT_EQ(Windows().Par->SignBox(static_cast<int>(i) + 1), p.values[i] < 0) << p.code << " #" << i + 1;
        // Every value reads whole: "-0.0001667" never shows as ".0001667".
        for (QLineEdit* e : w->Edits)
            EXPECT_TRUE(testing_support::ShowsWholeText(*e)) << p.code << " " << e->text().toStdString();
    }
    EXPECT_EQ(refused, 0);

    // "Plot Z" runs the edited values.
    w->RadioButtons[3]->click();
    w->Edits[2]->setText("250");
    w->PlotBitBtn->click();
    ExpectEngineRows(CalculatedRows(), "R(CR)", {10, 1e-4, 250}, 1e-9, "edited R(CR)");

    // Shown again: nothing runs; the edits show the current values, 1 beyond them.
    w->hide();
    const int replots = static_cast<int>(f.ReplotLog.size());
    f.SimulationModeRunExamples1Click();
    EXPECT_EQ(static_cast<int>(f.ReplotLog.size()), replots);
    EXPECT_EQ(w->Label15->text(), "R(CR)");
    EXPECT_EQ(w->Edits[2]->text(), "250");
    EXPECT_EQ(w->Edits[3]->text(), "1");
    // The values as shown, with a sign and a three-digit exponent, read whole too.
    w->RadioButtons[16]->click();
    w->hide();
    State().Params.Value[3] = -1.6667e-31;
    f.SimulationModeRunExamples1Click();
    EXPECT_EQ(w->Edits[2]->text(), "-1.667E-031");
    for (QLineEdit* e : w->Edits) EXPECT_TRUE(testing_support::ShowsWholeText(*e)) << e->text().toStdString();
    w->RadioButtons[3]->click();
    w->Edits[2]->setText("250");
    w->PlotBitBtn->click();
    w->hide();
    f.SimulationModeRunExamples1Click();
    std::filesystem::create_directories(PELLUCOR_TEST_OUTPUT_DIR);
    w->grab().save(QString(PELLUCOR_TEST_OUTPUT_DIR) + "/SimulatorForm.png");
    // Every button lies whole inside the group and none overlaps another.
    std::vector<QRect> rects;
    for (QRadioButton* r : w->RadioButtons)
        if (r) {
            EXPECT_TRUE(w->GroupBox1->rect().contains(r->geometry())) << r->text().toStdString();
            EXPECT_GE(r->width(), r->sizeHint().width() - 2) << r->text().toStdString();
            for (const QRect& o : rects) EXPECT_FALSE(o.intersects(r->geometry())) << r->text().toStdString();
            rects.push_back(r->geometry());
        }
}

TEST_F(ExamplesTest, ARefusedSimulationLeavesTheResultFlagsClear) {
    TMainForm& f = StartWithoutNoise("examples_refused");
    auto* w = dynamic_cast<dialogs::TSimulatorForm*>(f.FindWindow("SimulatorForm"));
    ASSERT_NE(w, nullptr);
    f.SimulationModeRunExamples1Click();
    ASSERT_TRUE(State().Run.ResultsComputed);
    // A value no double holds: the simulation is refused, and the flags say so.
    w->RadioButtons[3]->click();
    State().Run.ResultsComputed = State().Run.SimulatedResults = false;
    services.messages.clear();
    for (int i = 0; i < 8; ++i) services.messages.Answer(platform::MsgResult::Ok);
    w->Edits[1]->setText("1e400");
    w->PlotBitBtn->click();
    EXPECT_FALSE(State().Run.ResultsComputed);
    EXPECT_FALSE(State().Run.SimulatedResults);
}

// Coming back to the window after the main window changed the mode (custom
// titles off, a group or kinetic spectrum flagged): the next example runs as
// an example, titled as one, not as a group or a kinetic spectrum.
TEST_F(ExamplesTest, EveryRunAppliesTheExampleState) {
    TMainForm& f = StartWithoutNoise("examples_state");
    auto* w = dynamic_cast<dialogs::TSimulatorForm*>(f.FindWindow("SimulatorForm"));
    ASSERT_NE(w, nullptr);
    f.SimulationModeRunExamples1Click();
    ASSERT_EQ(w->Label15->text(), "RT");
    for (const char* what : {"example button", "Plot Z"}) {
        SCOPED_TRACE(what);
        ProgramState& s = State();
        s.Model.CustomTitles = false;
        s.Files.ModelTitle = s.Model.ChartTitle1 = "Simulation results";
        s.Group.GroupMode = true;
        s.Run.KineticData = true;
        s.Run.SimulateMode = false;
        if (std::string(what) == "Plot Z")
            w->PlotBitBtn->click();
        else
            w->RadioButtons[3]->click();
        EXPECT_FALSE(s.Group.GroupMode);
        EXPECT_FALSE(s.Run.KineticData);
        EXPECT_TRUE(s.Run.SimulateMode);
        EXPECT_TRUE(s.Run.ResultsComputed);
        EXPECT_EQ(Chart().Title->Text, (std::vector<std::string>{"Simulate mode run results", "R(CR)"}));
        ExpectEngineRows(CalculatedRows(), "R(CR)", {10, 1e-4, 100}, 1e-9, what);
    }
}

TEST_F(ExamplesTest, EqualImpedanceCircuitsHaveTheSameSpectrum) {
    // The engine first: circuits 1..3 of each data set agree, and circuit 4
    // in data set 1; the 1e15 of an open branch leaves a relative 1e-9.
    for (int set = 1; set <= 4; ++set) {
        for (double w : {0.01, 1.0, 63.0, 1e3, 1e5}) {
            auto z = [&](int c) {
                ParamArray<double> v{};
                for (int i = 0; i < 4; ++i) v[i + 1] = dialogs::EqualImpedanceValues(set, c)[i];
                const Complex r = CircuitImpedance(dialogs::EqualImpedanceCode(c), v, w);
                return std::complex<double>(r.re, r.im);
            };
            const auto z1 = z(1);
            for (int c = 2; c <= (set == 1 ? 4 : 3); ++c)
                EXPECT_LE(std::abs(z(c) - z1), 1e-9 * std::abs(z1)) << "set " << set << " circuit " << c << " w " << w;
        }
    }
    // Circuit 1 of set 1 in closed form: C parallel R parallel (L + R).
    for (double w : {0.1, 10.0, 1e4}) {
        const std::complex<double> j(0, 1);
        const auto expect = 1.0 / (j * w * 1e-4 + 1.0 / 100.0 + 1.0 / (100.0 + j * w * 300.0));
        ParamArray<double> v{};
        v[1] = 1e-4, v[2] = 100, v[3] = 300, v[4] = 100;
        const Complex r = CircuitImpedance("(CR(LR))", v, w);
        EXPECT_LE(std::abs(std::complex<double>(r.re, r.im) - expect), 1e-12 * std::abs(expect)) << w;
    }

    // Then through the window: every choice simulates and plots.
    TMainForm& f = StartWithoutNoise("examples_equal");
    auto* win = dynamic_cast<dialogs::TOneAdsForm*>(f.FindWindow("OneAdsForm"));
    ASSERT_NE(win, nullptr);
    f.EqualImpedancewithdifferentcircuits1Click();
    EXPECT_EQ(State().Circuit.Code, "(CR(LR))");
    EXPECT_EQ(win->Edits[2]->text(), "300");
    for (int set = 1; set <= 4; ++set) {
        std::vector<Point> first;
        for (int c = 1; c <= 4; ++c) {
            win->RadioButtons[c]->click();
            win->RadioButtons[set + 4]->click();
            EXPECT_EQ(State().Circuit.Code, dialogs::EqualImpedanceCode(c));
            ASSERT_TRUE(State().Run.ResultsComputed) << set << " " << c;
            const auto& vals = dialogs::EqualImpedanceValues(set, c);
            // The edits show 4 significant digits; the table's values have no more.
            const std::vector<Point> rows = CalculatedRows();
            ExpectEngineRows(rows, dialogs::EqualImpedanceCode(c), {vals.begin(), vals.end()}, 1e-9,
                             std::string("set ") + std::to_string(set) + " " + dialogs::EqualImpedanceCode(c));
            if (c == 1) first = rows;
            if (c <= 3 || set == 1) {
                ASSERT_EQ(rows.size(), first.size());
                for (std::size_t k = 0; k < rows.size(); ++k) {
                    const double m = std::hypot(first[k].re, first[k].im);
                    EXPECT_NEAR(rows[k].re, first[k].re, 1e-9 * m) << set << " " << c;
                    EXPECT_NEAR(rows[k].im, first[k].im, 1e-9 * m) << set << " " << c;
                }
            }
            for (int i = 0; i < 4; ++i) EXPECT_EQ(Windows().Par->SignBox(i + 1), vals[i] < 0) << set << " " << c;
            for (QLineEdit* e : win->Edits)
                EXPECT_TRUE(testing_support::ShowsWholeText(*e)) << set << " " << c << " " << e->text().toStdString();
        }
    }
    std::filesystem::create_directories(PELLUCOR_TEST_OUTPUT_DIR);
    win->grab().save(QString(PELLUCOR_TEST_OUTPUT_DIR) + "/OneAdsForm.png");
    // Shown again: back to the first circuit and data set.
    win->hide();
    f.EqualImpedancewithdifferentcircuits1Click();
    EXPECT_EQ(State().Circuit.Code, "(CR(LR))");
    EXPECT_TRUE(win->RadioButtons[1]->isChecked());
    EXPECT_TRUE(win->RadioButtons[5]->isChecked());
}
