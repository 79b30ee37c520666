// What the main window shows after each command: the chart on the screen
// (its series, titles and the texts drawn over it), the caption and the
// tool bar, read back after commands that change the state without the
// usual replot, and compared with what a fresh draw of the state would show.
#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/ProgramState.h"
#include "dialogs/fit/TCDCForm.h"
#include "dialogs/fit/TParForm.h"
#include "dialogs/fit/TProsimForm.h"
#include "mainwindow/MainRoadFixture.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/PainterDevice.h"
#include "platform/gfx/RecordingDevice.h"

using namespace pellucor;
using namespace pellucor::mainwindow;
using namespace pellucor::testing_support;
namespace fs = std::filesystem;
using platform::MsgResult;

namespace {

class ShownStateTest : public MainRoadTest {
protected:
    // The picture the screen shows: the chart painted as the window system
    // asks it to, from its buffer unless something changed it.
    QImage Screen() {
        TMainChart& c = Chart();
        (void)c.grab();
        return c.Picture().convertToFormat(QImage::Format_RGB32);
    }
    // The same chart drawn afresh from the state now.
    QImage Fresh() {
        TMainChart& c = Chart();
        platform::ImageDevice device(c.Width, c.Height);
        platform::Canvas canvas(&device);
        c.Draw(&canvas, chart::TRect{0, 0, c.Width, c.Height});
        return device.Image().convertToFormat(QImage::Format_RGB32);
    }
    ::testing::AssertionResult ScreenIsCurrent() {
        const QImage screen = Screen();
        const QImage fresh = Fresh();
        if (screen == fresh) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the screen shows another picture than the state draws; texts now: "
                                             << ::testing::PrintToString(Texts());
    }
    // Every text a fresh draw writes, in order.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const WrittenText& w : ChartTextsDrawn()) out.push_back(w.text);
        (void)Chart().grab();
        return out;
    }
    // The fit texts under the circuit picture: the value after "Iter #:" and after "Chsq:", or "-".
    std::string FitTexts() {
        const auto t = Texts();
        std::string iter = "-", chsq = "-";
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            if (t[i] == "Iter #:") iter = t[i + 1];
            if (t[i] == "Chsq:") chsq = t[i + 1];
        }
        return iter + " | " + chsq;
    }
    MainPlots& Plots() { return Chart().Plots(); }
    std::string Series(int n) {
        auto& s = Plots().Series(n);
        return std::string(s.Active ? "on " : "off ") + std::to_string(s.Count()) + " '" + s.Title + "'";
    }
    std::string Title() {
        std::string t;
        for (const auto& l : Plots().Chart().Title->Text) t += "[" + l + "]";
        return t;
    }
    // The chart's content: titles, axis titles, the four series with their values.
    std::string Content() {
        std::ostringstream o;
        auto& ch = Plots().Chart();
        o.precision(9);
        o << Title() << " | " << ch.BottomAxis->Title->Caption << " | " << ch.LeftAxis->Title->Caption << "\n";
        for (int n = 1; n <= 4; ++n) {
            auto& s = Plots().Series(n);
            o << " s" << n << " " << Series(n);
            if (s.Count() > 0) o << " y1=" << s.GetyValue(0) << " yN=" << s.GetyValue(s.Count() - 1);
            o << "\n";
        }
        return o.str();
    }
    // The plot-kind buttons of the tool bar that are pressed, by name.
    std::string PressedKindButtons() {
        std::string pressed;
        for (const char* name :
             {"NyquistBtn", "BodeBtn", "RealImagBtn", "AdmittanceBtn", "CapacitanceBtn", "ErrorBtn"}) {
            auto* b = form->findChild<QAbstractButton*>(name);
            if (!b) return std::string("no ") + name;
            if (b->isChecked()) pressed += (pressed.empty() ? "" : " ") + std::string(name);
        }
        return pressed;
    }
    // The four series of the single-set views are all hidden and empty.
    ::testing::AssertionResult NoSeriesShown() {
        for (int n = 1; n <= 4; ++n)
            if (Plots().Series(n).Active || Plots().Series(n).Count() != 0)
                return ::testing::AssertionFailure() << Content();
        return ::testing::AssertionSuccess();
    }
    // What a replot of the state now changes in the chart ("" when nothing).
    std::string ReplotChanges() {
        const std::string before = Content();
        Plots().Replot(State().Run.PlotKind);
        const std::string after = Content();
        return before == after ? std::string() : "WAS:\n" + before + "NOW:\n" + after;
    }

    // Forty points of the R(CR) `c` from 100 kHz down, six to a decade, with
    // a fixed scatter of about 0.5 % on each part, so that a fit leaves a
    // chi-squared well away from 0.
    fs::path WriteScatteredRcr(const Rcr& c, const std::string& file) {
        const fs::path p = root / "data" / file;
        std::ofstream out(p);
        out.precision(12);
        for (int k = 0; k < 40; ++k) {
            const double fr = 1e5 * std::pow(10.0, -k / 6.0);
            const auto z = c.Z(fr);
            out << std::scientific << fr << ' ' << z.real() * (1.0 + 0.005 * std::sin(2.3 * k + 0.4)) << ' '
                << z.imag() * (1.0 + 0.005 * std::cos(1.7 * k)) << "\n";
        }
        return p;
    }
    // Lumarest in a program folder of its own, with the scattered R(CR) of
    // 10 ohm, 10 uF and 100 ohm opened from data/scattered.txt.
    TMainForm& StartWithScatteredRcr(const std::string& folder, fs::path& data) {
        MakeProgramFolder(folder);
        data = WriteScatteredRcr(Rcr{10, 1e-5, 100}, "scattered.txt");
        TMainForm& f = StartLumarest();
        services.fileDialogs.AnswerOpen(data.string());
        f.Open1Click();
        return f;
    }
    // The modulus-weighted chi-squared of the R(CR) end values in memory over
    // the points of the data file, summed here: |Zm - Zc|^2 / |Zc|^2 a point.
    static double HandChiSquare(const fs::path& data) {
        const ParamSet& p = State().Params;
        auto end = [&p](int j) { return std::exp(p.LnValue[j]) * p.Sign[j]; };
        const Rcr fitted{end(1), end(2), end(3)};
        std::ifstream in(data);
        double fr = 0, re = 0, im = 0, sum = 0;
        while (in >> fr >> re >> im) {
            const std::complex<double> zc = fitted.Z(fr);
            sum += std::norm(std::complex<double>(re, im) - zc) / std::norm(zc);
        }
        return sum;
    }
    // The number in a text such as "< 0.7634 pct." or "5.97E-05".
    static double NumberIn(const std::string& text) {
        const size_t at = text.find_first_of("0123456789");
        return at == std::string::npos ? std::nan("") : std::stod(text.substr(at));
    }
    // The chi-squared line of a parameter file (line 8: value, " = chi squared").
    static double ParFileChiSq(const fs::path& par) {
        std::istringstream in(ReadText(par));
        std::string line;
        for (int i = 1; i <= 8; ++i) std::getline(in, line);
        EXPECT_NE(line.find("= chi squared"), std::string::npos) << line;
        return std::stod(line);
    }
    // Every text that shows the quality of the fit in memory, against the
    // chi-squared summed by hand and divided by `dof`: the chart's "Chsq:"
    // (3 digits), the parameter window's chi-squared and error estimate (4).
    void ExpectFitQualityShown(fitwin::TParForm& par, double handChi, int dof, const std::string& when) {
        SCOPED_TRACE(when);
        const double perDof = handChi / dof;
        const std::string texts = FitTexts();
        // Both programs show the fit texts whenever results are computed or
        // loaded, whatever the run mode.
        const RunState& run = State().Run;
        if (run.ResultsComputed || run.ResultsFileSet)
            EXPECT_NEAR(NumberIn(texts.substr(texts.find(" | ") + 3)), perDof, 6e-3 * perDof) << texts;
        else
            EXPECT_EQ(texts, "- | -");  // no fit texts in monitor mode
        EXPECT_NEAR(NumberIn(par.Label9->text().toStdString()), perDof, 6e-4 * perDof);
        const std::string estimate = par.Label13->text().toStdString();
        EXPECT_EQ(estimate.substr(estimate.size() - 5), " pct.");
        EXPECT_NEAR(NumberIn(estimate), 100 * std::sqrt(perDof), 6e-4 * 100 * std::sqrt(perDof));
    }
};

// Error plot asked for without results: an empty error plot, and no fit
// texts, since the results are gone. Simulate mode chosen then has none
// either; a screen still showing "Iter #:" and "Chsq:" of the fit before
// shows a state the program is no longer in (a resize would take them away).
TEST_F(ShownStateTest, AnEmptyErrorPlotStillTakesTheFitTextsAway) {
    fs::path data;
    TMainForm& f = StartWithOpenedData("shown_nothing_drawn", Rcr{10, 1e-5, 100}, "good.txt", data, false);
    FitRcr(f, false);
    EnterArea(f, "2");  // the results go; the data stay, scaled
    f.Bode1Click();
    f.Error1Click();  // no results: the error plot is empty
    ASSERT_EQ(Plots().PlottedKind(), 4);
    EXPECT_EQ(Plots().Series(1).Count(), 0);
    EXPECT_TRUE(ScreenIsCurrent());
    EXPECT_EQ(FitTexts(), "- | -");  // the results went with the old area
    ChooseNoiselessSimulation(f, "R(CR)");
    ASSERT_TRUE(State().Run.SimulateMode);
    EXPECT_EQ(Plots().PlottedKind(), 4);  // kind 4 in simulate mode: still empty
    EXPECT_TRUE(ScreenIsCurrent());
    EXPECT_EQ(FitTexts(), "- | -");  // no fit texts in simulate mode
}

// A file the reader refuses after a fit: the data before stay, and with
// them their plot and their fit texts.
TEST_F(ShownStateTest, ARefusedFileKeepsTheFitTextsOfTheDataBefore) {
    fs::path data;
    TMainForm& f = StartWithOpenedData("shown_refused", Rcr{10, 1e-5, 100}, "good.txt", data);
    FitRcr(f, false);
    const std::string texts = FitTexts();
    ASSERT_EQ(texts.substr(0, 4), "2 | ");
    (void)Screen();
    OpenRefusedFile(f);
    EXPECT_TRUE(ScreenIsCurrent());
    EXPECT_EQ(FitTexts(), texts);
}

// A simulation saved as data is read back as the data, with the model it
// was simulated with (and, where the program keeps them, its results): the
// chart names that model and shows what a replot of that state shows.
TEST_F(ShownStateTest, ASavedSimulationIsShownAsTheDataItBecame) {
    struct Case {
        const char* name;
        bool lumarest;
        bool calculatedShown;  // the program keeps the simulation as results
    } cases[] = {{"Lumarest", true, false}, {"Tamberic", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProgramFolder(std::string("shown_saved_simulation_") + c.name);
        TMainForm& f = c.lumarest ? StartLumarest() : Start();
        ChooseNoiselessSimulation(f, "R(CR)");
        SimulateTypedRcr(f);
        services.messages.Answer(MsgResult::Yes);  // Save with this filename?
        f.SaveImpedaneData1Click();
        ASSERT_TRUE(State().Run.DataLoaded);
        ASSERT_TRUE(State().Run.ModelValid);

        EXPECT_EQ(Title(), "[R(CR).sim][Model : R(CR)     Wgt : Modulus]");
        // 10 kHz down by 0.8 while above 0.1 Hz: 0.8^k > 1e-5 for k = 0..51.
        EXPECT_EQ(Plots().Series(1).Count(), 52);
        auto& calc = Plots().Series(2);
        EXPECT_EQ(calc.Active, c.calculatedShown);
        if (c.calculatedShown) {
            ASSERT_EQ(calc.Count(), 52);
            // R(CR) of 10 ohm, 100 uF, 100 ohm: -Z'' at 10 kHz.
            const double w = 2 * M_PI * 1e4, a = 0.01, b = w * 1e-4;
            double lowest = calc.GetyValue(0);
            for (int i = 1; i < calc.Count(); ++i) lowest = std::min(lowest, calc.GetyValue(i));
            EXPECT_NEAR(lowest, b / (a * a + b * b), 1e-6);
        }
        EXPECT_EQ(ReplotChanges(), "");
        EXPECT_TRUE(ScreenIsCurrent());
        EndCase();
    }
}

// "Save Parameters" in simulate mode saves the simulated spectrum first and
// reads it back as the data, with the model and results it keeps: shown so.
TEST_F(ShownStateTest, ResultsSavedInSimulateModeShowTheSimulationAsFittedData) {
    TMainForm& f = StartSimulatingInLumarest("shown_saved_simulation_results", "R(CR)");
    SimulateTypedRcr(f);
    services.messages.Answer(MsgResult::Yes);  // Save results with this filename?
    f.SaveParsClick();
    ASSERT_TRUE(fs::exists(root / "data/simulation data/R(CR).sim"));
    ASSERT_TRUE(State().Run.ModelValid);
    ASSERT_TRUE(State().Run.ResultsComputed);
    EXPECT_EQ(Title(), "[R(CR).sim][Model : R(CR)     Wgt : Modulus]");
    EXPECT_EQ(Plots().Series(1).Count(), 52);
    EXPECT_EQ(Plots().Series(2).Count(), 52);
    EXPECT_EQ(ReplotChanges(), "");
    EXPECT_TRUE(ScreenIsCurrent());
}

// New data after a fit (another file, pasted data, the same data under a
// new sample area) have no fit yet: the texts under the picture show none,
// as after the first file, not the iteration and chi-squared of the fit of
// the data before.
TEST_F(ShownStateTest, NewDataShowNoFitOfTheDataBefore) {
    struct Case {
        const char* name;
        std::function<void(TMainForm&)> load;
    } cases[] = {
        {"another file",
         [this](TMainForm& f) {
             const fs::path other = WriteRcrData(Rcr{20, 2e-6, 300}, "other.txt");
             services.fileDialogs.AnswerOpen(other.string());
             f.Open1Click();
         }},
        {"pasted data", [this](TMainForm& f) { PasteThroughWindow(f, ClipboardRcrText(Rcr{20, 2e-6, 300})); }},
        {"a new sample area", [this](TMainForm& f) { EnterArea(f, "2"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path data;
        // Tamberic in iterate mode: data no fit has touched have no
        // chi-squared, and a "0.00E+00" would read as a perfect fit.
        TMainForm& f = StartWithOpenedData("shown_new_data", Rcr{10, 1e-5, 100}, "good.txt", data, false);
        ASSERT_TRUE(State().Run.IterateMode);
        EXPECT_EQ(FitTexts(), "- | -");  // the first file
        FitRcr(f, false);
        ASSERT_EQ(FitTexts().substr(0, 4), "2 | ");
        c.load(f);
        ASSERT_TRUE(State().Run.DataLoaded);
        ASSERT_FALSE(State().Run.ResultsComputed);
        EXPECT_FALSE(Plots().Series(2).Active);
        EXPECT_EQ(FitTexts(), "- | -");
        EndCase();
    }
}

// A model with more parameters than the points allow is refused before it
// is fitted. Its degrees of freedom (15 points - 15 parameters - 1) are no
// divisor for a chi-squared: no number, and certainly no negative one from
// the chi-squared of the model before.
TEST_F(ShownStateTest, ARefusedFitShowsNoChiSquaredPerNegativeDegreesOfFreedom) {
    MakeProgramFolder("shown_too_few_points");
    const fs::path small = WriteRcrData(Rcr{10, 1e-5, 100}, "fifteen.txt", 15, 3.0);
    TMainForm& f = Start();
    services.fileDialogs.AnswerOpen(small.string());
    f.Open1Click();
    FitRcr(f, false);
    ASSERT_TRUE(State().Run.ResultsComputed);
    services.messages.clear();
    ChooseModel("R(CR)(CR)(CR)(CR)(CR)(CR)(CR)", &fitwin::TCDCForm::RadioButton2);
    f.Model1Click();
    ASSERT_EQ(Transcript().size(), 1u);  // "Too few data points ..."
    ASSERT_EQ(State().Params.ParamCount, 15);
    EXPECT_FALSE(Plots().Series(2).Active);
    EXPECT_EQ(FitTexts(), "- | -");  // no results of this model: no chi-squared at all
    EXPECT_TRUE(ScreenIsCurrent());
}

// A code the program cannot parse marks the model invalid; the fitted
// curve stays. The chart says so at once, as every later plot would, not
// after the next plot command.
TEST_F(ShownStateTest, AnInvalidCodeIsShownAsNoModel) {
    fs::path data;
    TMainForm& f = StartWithOpenedData("shown_invalid_code", Rcr{10, 1e-5, 100}, "good.txt", data);
    FitRcr(f, false);
    ASSERT_EQ(Title(), "[good.txt][Model : R(CR)     Wgt : Modulus]");
    (void)Screen();
    ChooseModel("R(CK)", &fitwin::TCDCForm::RadioButton2);
    f.Model1Click();
    ASSERT_FALSE(State().Run.ModelValid);
    EXPECT_EQ(Title(), "[good.txt][Model : Unknown     Wgt : Modulus]");
    EXPECT_EQ(Plots().Series(2).Count(), 40);  // the results of R(CR) stay
    EXPECT_EQ(ReplotChanges(), "");
    EXPECT_TRUE(ScreenIsCurrent());
}

// The parameter window closed with Cancel leaves the run in monitor mode;
// the results of the fit stay, and with them their fit texts, on the
// screen as in a fresh draw.
TEST_F(ShownStateTest, ACancelledParameterWindowShowsTheRunModeItLeaves) {
    fs::path data;
    TMainForm& f = StartWithOpenedData("shown_par_cancelled", Rcr{10, 1e-5, 100}, "good.txt", data, false);
    FitRcr(f, false);
    const std::string texts = FitTexts();
    ASSERT_EQ(texts.substr(0, 4), "2 | ");
    (void)Screen();
    modal.runner.answers.push_back(false);
    f.ParamListClick();
    ASSERT_TRUE(State().Run.MonitorMode);
    EXPECT_TRUE(ScreenIsCurrent());
    EXPECT_EQ(FitTexts(), texts);
    EXPECT_EQ(Plots().Series(2).Count(), 40);
}

// A fit stopped in the progress window ends where it was stopped, and the
// values it reached stay. Wherever the stop falls, the chart, the texts
// under it and the parameter window show those values: the calculated
// curve of the end values, and the chi-squared the chart shows is the one
// beside the grid.
TEST_F(ShownStateTest, AStoppedFitShowsTheValuesItReachedEverywhere) {
    struct Case {
        const char* name;
        bool fromParameterWindow;
    } cases[] = {{"Select Model & Run Mode", false}, {"Edit Parameters & Run", true}};
    for (const Case& c : cases) {
        for (int stopAt = 2; stopAt <= 40; ++stopAt) {
            SCOPED_TRACE(std::string(c.name) + ", stopped at pump call " + std::to_string(stopAt));
            fs::path data;
            TMainForm& f = StartWithOpenedData("shown_stopped", Rcr{10, 1e-5, 100}, "good.txt", data);
            auto* par = dynamic_cast<fitwin::TParForm*>(f.FindWindow("ParForm"));
            ASSERT_NE(par, nullptr);
            State().Options.NoiseType = -1;
            if (c.fromParameterWindow) {
                FitRcr(f, false);
                modal.runner.answers.push_back(true);
                modal.runner.whileOpen = [par](QDialog&) {
                    par->IternRadioBtn->setChecked(true);
                    par->SetStartText(3, "300");
                    par->OKBitBtnClick();
                };
            } else {
                ChooseModel("R(CR)", &fitwin::TCDCForm::RadioButton2);
            }
            services.messages.clear();
            services.messages.Answer(MsgResult::No);  // should the run end before the stop
            services.pump.calls = 0;
            services.pump.stopAfter = stopAt;
            services.pump.onStop = [] { State().Run.StopRequested = true; };
            if (c.fromParameterWindow)
                f.ParamListClick();
            else
                f.Model1Click();
            services.pump.onStop = nullptr;
            services.pump.stopAfter = -1;
            modal.runner.whileOpen = nullptr;
            const bool stopped = services.messages.transcript().empty();  // a stop asks nothing
            if (stopped && State().Run.ResultsComputed) {
                const ParamSet& p = State().Params;
                for (int i = 1; i <= 3; ++i) {
                    const double end = std::exp(p.LnValue[i]) * p.Sign[i];
                    EXPECT_NEAR(std::stod(par->EndText(i)), end, 1e-3 * std::fabs(end)) << "End column, row " << i;
                }
                const std::string chsq = FitTexts().substr(FitTexts().find(" | ") + 3);
                EXPECT_NEAR(std::stod(par->Label9->text().toStdString()), std::stod(chsq), 0.006 * std::stod(chsq));
            }
            EXPECT_EQ(ReplotChanges(), "");
            EXPECT_TRUE(ScreenIsCurrent());
            EndCase();
        }
    }
}

// The error plot of a fit of good.txt, then new data or a simulation that
// has no error plot: the chart keeps nothing of good.txt's errors. It is an
// empty error plot titled by the state now (and the Error button stays
// pressed); the error plot of a fit of the new data is drawn as usual.
TEST_F(ShownStateTest, AnErrorPlotThatCannotBeDrawnShowsNothingOfTheDataBefore) {
    struct Case {
        const char* name;
        std::function<void(TMainForm&)> act;
        std::string title;
        bool fitAfter;  // the new data are then fitted
    } cases[] = {
        {"another file",
         [this](TMainForm& f) {
             const fs::path other = WriteRcrData(Rcr{20, 2e-6, 300}, "other.txt");
             services.fileDialogs.AnswerOpen(other.string());
             f.Open1Click();
         },
         "[other.txt][Model : Unknown     Wgt : Modulus]", true},
        {"pasted data", [this](TMainForm& f) { PasteThroughWindow(f, ClipboardRcrText(Rcr{20, 2e-6, 300})); },
         "[unknown.txt][Model : Unknown     Wgt : Modulus]", false},
        {"a new sample area", [this](TMainForm& f) { EnterArea(f, "2"); },
         "[good.txt][Model : Unknown     Wgt : Modulus]", false},
        {"a simulation",
         [this](TMainForm& f) {
             ChooseNoiselessSimulation(f, "R(CR)");
             SimulateTypedRcr(f);
             ASSERT_TRUE(State().Run.SimulatedResults);
         },
         "[Simulation results][Model : R(CR)]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path data;
        TMainForm& f = StartWithOpenedData("shown_error_plot", Rcr{10, 1e-5, 100}, "good.txt", data);
        FitRcr(f, false);
        MenuEntry("&Plot", "&Errors")->trigger();
        ASSERT_EQ(Title(), "[good.txt][Model : R(CR)     Wgt : Modulus]");
        ASSERT_EQ(Plots().Series(1).Count(), 40);
        ASSERT_EQ(Plots().Series(2).Count(), 40);
        (void)Screen();

        c.act(f);
        EXPECT_EQ(Title(), c.title);
        EXPECT_TRUE(NoSeriesShown());
        auto& chart = Plots().Chart();
        EXPECT_EQ(chart.BottomAxis->Title->Caption, "Frequency,  Hz");
        EXPECT_EQ(chart.LeftAxis->Title->Caption, "% Error,  |Z|");
        EXPECT_EQ(chart.RightAxis->Title->Caption, "Error,  Angle");
        EXPECT_EQ(PressedKindButtons(), "ErrorBtn");
        EXPECT_EQ(ReplotChanges(), "");
        EXPECT_TRUE(ScreenIsCurrent());
        if (c.fitAfter) {
            FitRcr(f, false);
            EXPECT_EQ(Title(), "[other.txt][Model : R(CR)     Wgt : Modulus]");
            EXPECT_EQ(Plots().Series(1).Count(), 40);
            EXPECT_EQ(Plots().Series(2).Count(), 40);
            // A noise-free R(CR) fitted by R(CR): no error worth the name.
            for (int i = 0; i < 40; ++i) {
                EXPECT_NEAR(Plots().Series(1).GetyValue(i), 0.0, 1e-3) << i;
                EXPECT_NEAR(Plots().Series(2).GetyValue(i), 0.0, 1e-3) << i;
            }
        }
        EndCase();
    }
}

// The plot kind chosen in the Plot menu or on the tool bar is the one whose
// button is pressed; the two admittance kinds have no button, and then none
// is pressed.
TEST_F(ShownStateTest, ThePressedPlotButtonIsTheKindChosenInTheMenu) {
    struct Step {
        const char* entry;
        int kind;
        const char* pressed;
    } steps[] = {
        {"&Errors", 4, "ErrorBtn"},
        {"Bode (Y)", 7, ""},
        {"&Bode", 2, "BodeBtn"},
        {"Real / Imag (Y)", 8, ""},
        {"&Real  / Imag", 6, "RealImagBtn"},
        {"&Admittance", 3, "AdmittanceBtn"},
        {"&Capacitance", 5, "CapacitanceBtn"},
        {"&Nyquist", 1, "NyquistBtn"},
    };
    for (bool lumarest : {false, true}) {
        SCOPED_TRACE(lumarest ? "Lumarest" : "Tamberic");
        MakeProgramFolder("shown_plot_buttons");
        lumarest ? StartLumarest() : Start();
        ASSERT_EQ(PressedKindButtons(), "NyquistBtn");
        for (const Step& s : steps) {
            QAction* entry = MenuEntry("&Plot", s.entry);
            ASSERT_NE(entry, nullptr) << s.entry;
            entry->trigger();
            EXPECT_EQ(State().Run.PlotKind, s.kind) << s.entry;
            EXPECT_EQ(PressedKindButtons(), s.pressed) << s.entry;
        }
        // From a kind without a button, a button pressed on the tool bar.
        MenuEntry("&Plot", "Bode (Y)")->trigger();
        form->findChild<QAbstractButton*>("CapacitanceBtn")->click();
        EXPECT_EQ(State().Run.PlotKind, 5);
        EXPECT_EQ(PressedKindButtons(), "CapacitanceBtn");
        form.reset();
        ResetProgramState();
        ResetWindows();
    }
}

// A file the reader refuses: the data before stay loaded under their own
// name, and the chart shows them as it did, whichever view it was in.
TEST_F(ShownStateTest, ARefusedFileLeavesThePlotOfTheDataBefore) {
    struct Case {
        const char* name;
        std::function<void(TMainForm&)> view;
    } cases[] = {
        {"Nyquist plot", [](TMainForm& f) { f.Nyquist1Click(); }},
        {"Bode plot", [](TMainForm& f) { f.Bode1Click(); }},
        {"error plot", [](TMainForm& f) { f.Error1Click(); }},
        {"Kramers-Kronig view",
         [](TMainForm& f) {
             State().Run.KKView = true;
             f.Nyquist1Click();
         }},
        {"extrapolated view",
         [](TMainForm& f) {
             State().Spectrum.ExtendedPointCount = State().Spectrum.PointCount;
             State().Run.ExtrapolatedView = true;
             f.Bode1Click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path data;
        TMainForm& f = StartWithOpenedData("shown_refused_views", Rcr{10, 1e-5, 100}, "good.txt", data);
        FitRcr(f, false);
        c.view(f);
        ASSERT_EQ(Plots().Series(1).Count(), 40);
        ASSERT_EQ(Plots().Chart().Title->Text.front(), "good.txt");
        (void)Screen();
        const std::string title = Title(), texts = FitTexts(), caption = f.windowTitle().toStdString();

        OpenRefusedFile(f);
        ASSERT_TRUE(State().Run.DataLoaded);
        EXPECT_EQ(f.windowTitle().toStdString(), caption);
        EXPECT_EQ(f.windowTitle().toStdString().find("five points.txt"), std::string::npos);
        EXPECT_EQ(Title(), title);
        EXPECT_EQ(Plots().Series(1).Count(), 40);
        EXPECT_EQ(FitTexts(), texts);
        EXPECT_EQ(ReplotChanges(), "");
        EXPECT_TRUE(ScreenIsCurrent());
        EndCase();
    }
}

// Opening a file leaves the Kramers-Kronig and extrapolated views: the new
// data are shown as single-set data under their own name, with their own
// values.
TEST_F(ShownStateTest, AFileOpenedFromAnotherViewIsShownAsItsOwnData) {
    for (bool kk : {true, false}) {
        SCOPED_TRACE(kk ? "Kramers-Kronig view" : "extrapolated view");
        fs::path data;
        TMainForm& f = StartWithOpenedData("shown_views_left", Rcr{10, 1e-5, 100}, "good.txt", data);
        FitRcr(f, false);
        State().Spectrum.ExtendedPointCount = State().Spectrum.PointCount;
        (kk ? State().Run.KKView : State().Run.ExtrapolatedView) = true;
        f.Nyquist1Click();
        ASSERT_EQ(Plots().Chart().Title->Text.at(1),
                  kk ? "Applied Kramers-Kronig relations" : "Selected spec. : ");
        const Rcr other{20, 2e-6, 300};
        const fs::path file = WriteRcrData(other, "other.txt");
        services.fileDialogs.AnswerOpen(file.string());
        f.Open1Click();
        EXPECT_EQ(Title(), "[other.txt][Model : Unknown     Wgt : Modulus]");
        auto& msd = Plots().Series(1);
        ASSERT_EQ(msd.Count(), 40);
        EXPECT_EQ(msd.Title, "Z ,  Msd.");
        EXPECT_FALSE(Plots().Series(2).Active);
        // The first point is 100 kHz: Z' = 20 + 300 / (1 + (w R C)^2), w R C = 0.12 pi.
        const double wrc = 2 * M_PI * 1e5 * 300 * 2e-6;
        EXPECT_NEAR(msd.GetxValue(0), 20 + 300 / (1 + wrc * wrc), 1e-9);
        EXPECT_NEAR(msd.GetyValue(0), 300 * wrc / (1 + wrc * wrc), 1e-9);
        EXPECT_EQ(ReplotChanges(), "");
        EndCase();
    }
}

// Simulate mode chosen makes the data absent; choosing to fit again without
// opening data leaves the simulation on the chart. The rows of measured
// values still hold the file of before, at the simulation's frequencies:
// none of them may be shown as measured values beside the simulation.
TEST_F(ShownStateTest, SimulateModeLeftWithoutDataShowsNoMeasuredValuesOfTheFileBefore) {
    fs::path data;
    TMainForm& f = StartWithOpenedData("shown_simulate_left", Rcr{20, 2e-6, 300}, "good.txt", data);
    FitRcr(f, false);
    ChooseNoiselessSimulation(f, "R(CR)");
    SimulateTypedRcr(f);
    services.messages.clear();
    ChooseModel("R(CR)", &fitwin::TCDCForm::RadioButton2);
    f.Model1Click();
    ASSERT_EQ(Transcript().size(), 1u);  // "No file is opened."
    ASSERT_FALSE(State().Run.SimulateMode);
    ASSERT_FALSE(State().Run.DataLoaded);

    const Rcr sim = SimulatedRcr();
    for (int kind : {1, 2, 6}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        State().Run.PlotKind = kind;
        f.Replot(kind);
        EXPECT_EQ(Title(), "[Simulation results][Model : R(CR)]");
        EXPECT_FALSE(Plots().Series(1).Active);
        EXPECT_EQ(Plots().Series(1).Count(), 0);
        EXPECT_EQ(Plots().Series(3).Count(), 0);
        auto& calc = Plots().Series(2);
        ASSERT_EQ(calc.Count(), 52);
        if (kind == 2) {
            // Ascending frequency: the first point is the lowest simulated one.
            const double fLow = calc.GetxValue(0);
            EXPECT_NEAR(fLow, 1e4 * std::pow(0.8, 51), 1e-9);
            EXPECT_NEAR(calc.GetyValue(0), std::abs(sim.Z(fLow)), 1e-9);
        }
    }
    f.Error1Click();  // no measured data: no error plot
    EXPECT_TRUE(NoSeriesShown());
    EXPECT_EQ(Title(), "[Simulation results][Model : R(CR)]");
}

// One fit has one chi-squared per degree of freedom (points - free
// parameters), wherever it is shown and whatever is written afterwards:
// the iteration-matrix files at the end of the run, the parameter and
// history files of a save, a refit of the saved results. The parameter
// file's line keeps its own divisor, points - parameters - 1.
TEST_F(ShownStateTest, OneFitShowsOneChiSquaredWhateverIsWrittenAfterIt) {
    struct Case {
        const char* name;
        bool rsFixed;  // the series resistance held at its true value
        int dof;
    } cases[] = {{"all free, automatic start values", false, 40 - 3}, {"Rs fixed, typed start values", true, 40 - 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path data;
        TMainForm& f = StartWithScatteredRcr("shown_one_chisq", data);
        auto* par = dynamic_cast<fitwin::TParForm*>(f.FindWindow("ParForm"));
        ASSERT_NE(par, nullptr);
        State().Options.NoiseType = -1;
        modal.runner.answers = {true, true};
        modal.runner.whileOpen = [&c, par](QDialog& d) {
            if (auto* cdc = dynamic_cast<fitwin::TCDCForm*>(&d)) {
                cdc->SetCodeText("R(CR)");
                cdc->RadioButton2->setChecked(true);
                (c.rsFixed ? cdc->UserBtn : cdc->AutoStartBtn)->setChecked(true);
                cdc->OkBitBtn1Click();
            } else if (&d == par) {
                par->SetStartText(1, "10");
                par->SetStartText(2, "2E-5");
                par->SetStartText(3, "50");
                par->FixedBoxes[1]->setChecked(true);
                par->InitCheckBox->setChecked(true);
                par->IternRadioBtn->setChecked(true);
                par->OKBitBtnClick();
            }
        };
        services.messages.Answer(MsgResult::No);  // Want to save results?
        f.Model1Click();
        modal.runner.whileOpen = nullptr;
        ASSERT_EQ(Transcript().size(), 1u);
        ASSERT_TRUE(State().Run.ResultsComputed);
        ASSERT_EQ(State().Params.FreeCount, 3 - (c.rsFixed ? 1 : 0));
        const double chi = HandChiSquare(data);
        ASSERT_GT(chi, 1e-4);  // the scatter, not a rounding residue
        ExpectFitQualityShown(*par, chi, c.dof, "after the run");
        EXPECT_TRUE(ScreenIsCurrent());

        const std::string label9 = par->Label9->text().toStdString(), chsq = FitTexts();
        services.messages.clear();
        services.messages.Answer(MsgResult::Yes);  // Save results with this filename?
        f.SaveParsClick();
        ASSERT_EQ(Transcript().size(), 1u);
        const fs::path saved = root / "par" / "scattered, R(CR).par";
        ASSERT_TRUE(fs::exists(saved));
        EXPECT_NEAR(ParFileChiSq(saved), chi / (40 - 3 - 1), 6e-4 * chi / 36);
        ExpectFitQualityShown(*par, chi, c.dof, "after Save Parameters");
        EXPECT_EQ(par->Label9->text().toStdString(), label9);
        EXPECT_EQ(FitTexts(), chsq);
        EXPECT_TRUE(ScreenIsCurrent());

        // What may follow: each computes the fit again, and shows it so.
        const std::vector<std::pair<std::string, std::function<void()>>> next = {
            {"Retrieve Parameters of the saved file",
             [&] {
                 services.fileDialogs.AnswerOpen(saved.string());
                 f.RetrieveParsClick();
             }},
            {"Retrieve Parameters cancelled",
             [&] {
                 services.fileDialogs.AnswerOpen(std::nullopt);
                 f.RetrieveParsClick();
             }},
            {"a refit from Edit Parameters & Run",
             [&] {
                 modal.runner.answers = {true};
                 modal.runner.whileOpen = [par](QDialog&) {
                     par->IternRadioBtn->setChecked(true);
                     par->OKBitBtnClick();
                 };
                 f.ParamListClick();
             }},
            {"a monitor step with Search",
             [&] {
                 modal.runner.answers = {true};
                 modal.runner.whileOpen = [par](QDialog&) {
                     par->AutoSelBtn1Click();
                     par->ReviewRadioBtn->setChecked(true);
                     par->OKBitBtnClick();
                 };
                 f.ParamListClick();
             }},
        };
        for (const auto& [name, run] : next) {
            services.messages.clear();
            services.messages.Answer(MsgResult::No);  // Want to save results?
            run();
            modal.runner.whileOpen = nullptr;
            ASSERT_TRUE(State().Run.ResultsComputed) << name;
            ExpectFitQualityShown(*par, HandChiSquare(data), c.dof, name);
            EXPECT_TRUE(ScreenIsCurrent()) << name;
        }

        EndCase();
    }
}

// Lumarest shows the noise a simulation added as its chi-squared per degree
// of freedom (points - parameters - 1), with the error estimate it implies;
// Tamberic shows 0 and no estimate. The parameter window opened again reads
// the same as right after the simulation.
TEST_F(ShownStateTest, ASimulationsChiSquaredReadsTheSameWhenTheParameterWindowOpensAgain) {
    struct Case {
        const char* name;
        bool lumarest;
    } cases[] = {{"Lumarest", true}, {"Tamberic", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MakeProgramFolder("shown_simulation_noise");
        TMainForm& f = k.lumarest ? StartLumarest() : Start();
        State().Options.NoiseType = 0;  // constant: each point moved by |g| x 0.1 ohm
        State().Options.NoiseLevelUnity = 0.1;
        State().Options.MinFreqExponent = -1;
        State().Options.MaxFreqExponent = 4;
        Windows().Opt->ShowOptions();
        ChooseModel("R(CR)", &fitwin::TCDCForm::RadioButton4);
        f.Model1Click();
        SimulateTypedRcr(f);
        ASSERT_TRUE(State().Run.SimulatedResults);
        auto* par = dynamic_cast<fitwin::TParForm*>(f.FindWindow("ParForm"));
        ASSERT_NE(par, nullptr);

        // The squared distances of the simulated points from the circuit's own.
        const SpectrumBlock& sp = State().Spectrum;
        const Rcr c = SimulatedRcr();
        double noise = 0;
        for (int i = 1; i <= sp.PointCount; ++i)
            noise += std::norm(std::complex<double>(sp.ZRealCalc[i], -sp.ZImagCalc[i]) - c.Z(sp.Frequency[i]));
        ASSERT_GT(noise, 0.0);
        const std::string label9 = par->Label9->text().toStdString(), label13 = par->Label13->text().toStdString();
        if (k.lumarest) {
            const double perDof = noise / (sp.PointCount - 4);
            EXPECT_NEAR(NumberIn(label9), perDof, 6e-4 * perDof) << label9;
            EXPECT_NEAR(NumberIn(label13), 100 * std::sqrt(perDof), 6e-4 * 100 * std::sqrt(perDof)) << label13;
        } else {
            EXPECT_EQ(label9, "0");
            EXPECT_EQ(label13, "");
        }

        modal.runner.answers.push_back(false);
        f.ParamListClick();
        EXPECT_EQ(par->Label9->text().toStdString(), label9);
        EXPECT_EQ(par->Label13->text().toStdString(), label13);
        EndCase();
    }
}

// Values imported into the parameter window and then cancelled leave the
// fit as it was: once the chart shows its fit texts again, they read the
// fit's chi-squared per degree of freedom, as the parameter window does.
TEST_F(ShownStateTest, ACancelledImportLeavesTheFitsChiSquared) {
    fs::path data;
    TMainForm& f = StartWithScatteredRcr("shown_import_cancelled", data);
    auto* par = dynamic_cast<fitwin::TParForm*>(f.FindWindow("ParForm"));
    ASSERT_NE(par, nullptr);
    FitRcr(f, true);
    const fs::path saved = root / "par" / "scattered, R(CR).par";
    ASSERT_TRUE(fs::exists(saved));
    const double chi = HandChiSquare(data);
    ExpectFitQualityShown(*par, chi, 40 - 3, "after the fit");

    modal.runner.answers.push_back(false);
    modal.runner.whileOpen = [&](QDialog&) {
        par->FormActivate();
        services.fileDialogs.AnswerOpen(saved.string());
        par->ImportClick();
        par->reject();  // Cancel
    };
    f.ParamListClick();
    modal.runner.whileOpen = nullptr;
    modal.runner.answers.push_back(false);
    f.Model1Click();  // cancelled: iterate mode, so the chart shows its fit texts again
    ASSERT_TRUE(State().Run.IterateMode);
    ExpectFitQualityShown(*par, chi, 40 - 3, "after the import cancelled");
    EXPECT_TRUE(ScreenIsCurrent());
}

}  // namespace
