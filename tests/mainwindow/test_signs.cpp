// Signs of parameters from the parameter window to the computation, the
// results and the saved file: what the person types, what the Sign boxes
// say in iterate mode, what a fit finds for an element whose true value is
// negative, and what a save and a retrieve give back. Every computed
// spectrum is checked against the closed form of R(CR).
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/FitDriver.h"
#include "dialogs/fit/TCDCForm.h"
#include "dialogs/fit/TParForm.h"
#include "mainwindow/MainRoadFixture.h"

namespace pellucor::testing_support {

namespace {

using platform::MsgResult;

// The calculated rows are those of the circuit `c` at every point.
void ExpectCalculatedRcr(const Rcr& c, const std::string& label) {
    ExpectRowsOfRcr(c, RowsOf::Calculated, 1e-6, label, 30);
}

// The results in memory: exp(LnValue) with its sign, per parameter.
Rcr ResultRcr() {
    const ParamSet& p = State().Params;
    auto v = [&](int j) { return std::exp(p.LnValue[j]) * p.Sign[j]; };
    return Rcr{v(1), v(2), v(3)};
}

}  // namespace

class SignsTest : public MainRoadTest {
protected:
    fitwin::TParForm& ParWindow(TMainForm& f) {
        auto* p = dynamic_cast<fitwin::TParForm*>(f.FindWindow("ParForm"));
        EXPECT_NE(p, nullptr);
        return *p;
    }

    // Data of `truth` opened with the reversed-sign option, so that an
    // inductive spectrum is read as it is written.
    TMainForm& OpenRcr(const std::string& folder, const Rcr& truth) {
        fs::path data;
        MakeProgramFolder(folder);
        data = WriteRcrData(truth, "loop.txt");
        TMainForm& f = StartLumarest();
        State().Options.AutoSignZImag = false;
        State().Options.ReverseZImag = true;
        State().Options.NoiseType = -1;
        Windows().Opt->ShowOptions();
        services.fileDialogs.AnswerOpen(data.string());
        f.Open1Click();
        EXPECT_TRUE(State().Run.DataLoaded);
        return f;
    }

    // "Select Model & Run Mode" with R(CR), "User Input" and Iterate; in the
    // parameter window the start texts are typed, the Sign boxes set, and
    // "Values" ticked before OK. The end question is answered No.
    void FitFromTyped(TMainForm& f, const std::vector<std::string>& typed, const std::vector<bool>& signBoxes,
                      bool lockAll = false) {
        const auto fill = [typed, signBoxes, lockAll](fitwin::TParForm& p) {
            for (int r = 1; r <= 3; ++r) {
                p.StartEdits[r]->setText(QString::fromStdString(typed[static_cast<size_t>(r - 1)]));
                p.SignBoxes[r]->setChecked(signBoxes[static_cast<size_t>(r - 1)]);
            }
            if (lockAll) p.LockAllParameters();
            p.InitCheckBox->setChecked(true);
            p.IternRadioBtn->setChecked(true);
        };
        ChooseModelThenFill("R(CR)", &fitwin::TCDCForm::RadioButton2, true, fill);
        services.messages.clear();
        services.messages.Answer(MsgResult::No);  // Want to save results?
        f.Model1Click();
        modal.runner.whileOpen = nullptr;
    }

    // "Save Parameters" under the result name; the end values of the file.
    std::vector<double> SavedEndValues(TMainForm& f) {
        services.messages.clear();
        services.messages.Answer(MsgResult::Yes);  // Save results with this filename?
        f.SaveParsClick();
        return ParEndValues(ReadText(State().Files.ResultsFileName));
    }
};

// A spectrum whose true elements are negative is fitted from start values
// whose signs the Sign boxes give (a negative parallel resistance, and an
// inductive loop: negative capacitance and resistance). The fit must find
// the true values with their signs, show them in the End column, save them
// and give them back on a retrieve, which computes the same spectrum again.
TEST_F(SignsTest, NegativeElementsAreFittedSavedAndRetrievedWithTheirSigns) {
    struct Case {
        const char* name;
        Rcr truth;
    } cases[] = {
        {"negative parallel resistance", Rcr{10.0, 1e-5, -100.0}},
        {"inductive loop", Rcr{10.0, -1e-5, -100.0}},
        {"negative series resistance", Rcr{-10.0, 1e-5, 100.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm& f = OpenRcr("signs_negative_fit", c.truth);
        const double truth[] = {c.truth.rs, c.truth.c, c.truth.rp};
        std::vector<std::string> typed;
        std::vector<bool> boxes;
        for (double t : truth) {
            typed.push_back(std::to_string(std::fabs(t) * 1.3));
            boxes.push_back(t < 0);
        }
        FitFromTyped(f, typed, boxes);
        ASSERT_TRUE(State().Run.ResultsComputed);
        const Rcr fitted = ResultRcr();
        EXPECT_NEAR(fitted.rs / c.truth.rs, 1.0, 1e-4);
        EXPECT_NEAR(fitted.c / c.truth.c, 1.0, 1e-4);
        EXPECT_NEAR(fitted.rp / c.truth.rp, 1.0, 1e-4);
        ExpectCalculatedRcr(c.truth, "fitted");
        fitwin::TParForm& par = ParWindow(f);
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(par.EndText(r).rfind('-', 0) == 0, truth[r - 1] < 0) << "End column, row " << r;

        const std::vector<double> saved = SavedEndValues(f);
        ASSERT_EQ(saved.size(), 3u);
        for (int r = 1; r <= 3; ++r) EXPECT_NEAR(saved[r - 1] / truth[r - 1], 1.0, 1e-3) << "saved row " << r;

        // Retrieved into a fresh start of the program with the same data.
        const std::string savedText = ReadText(State().Files.ResultsFileName);
        form.reset();
        ResetProgramState();
        ResetWindows();
        TMainForm& g = OpenRcr("signs_negative_retrieve", c.truth);
        const fs::path file = root / "par" / "loop, R(CR).par";
        std::ofstream(file, std::ios::binary) << savedText;
        services.fileDialogs.AnswerOpen(file.string());
        g.RetrieveParsClick();
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(State().Params.Sign[r], truth[r - 1] < 0 ? -1.0 : 1.0) << r;
        const Rcr back = ResultRcr();
        EXPECT_NEAR(back.rs / c.truth.rs, 1.0, 1e-3);
        EXPECT_NEAR(back.c / c.truth.c, 1.0, 1e-3);
        EXPECT_NEAR(back.rp / c.truth.rp, 1.0, 1e-3);
        // The recomputation at retrieve evaluates the saved values, signs included.
        const SpectrumBlock& sp = State().Spectrum;
        for (int k = 1; k <= sp.PointCount; ++k) {
            const auto z = c.truth.Z(sp.Frequency[k]);
            EXPECT_NEAR(sp.ZRealCalc[k], z.real(), 2e-3 * std::abs(z)) << k;
            EXPECT_NEAR(sp.ZImagCalc[k], -z.imag(), 2e-3 * std::abs(z)) << k;
        }
        form.reset();
        ResetProgramState();
        ResetWindows();
    }
}

// "Edit Parameters & Run" after a fit opens in monitor mode, and its OK
// computes nothing: the results stay, and so must their signs, whatever the
// window was given as start values for the next step (typed, or imported
// from a file with other signs). The End column, the save and the chart
// keep the fitted negative series resistance.
TEST_F(SignsTest, AnOkThatComputesNothingKeepsTheSignsOfTheResults) {
    const Rcr truth{-10.0, 1e-5, 100.0};
    struct Case {
        const char* name;
        std::function<void(fitwin::TParForm&)> act;
    } cases[] = {
        {"nothing changed", [](fitwin::TParForm&) {}},
        {"a positive start value typed", [](fitwin::TParForm& p) { p.StartEdits[1]->setText("12"); }},
        {"a file with a positive series resistance imported",
         [this](fitwin::TParForm& p) {
             const fs::path other = root / "par" / "other, R(CR).par";
             WriteRcrParameterFile(other, 1);
             services.fileDialogs.AnswerOpen(other.string());
             p.ImportClick();
             ASSERT_EQ(p.StartText(1), "12");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm& f = OpenRcr("signs_ok_without_step", truth);
        FitFromTyped(f, {"13", "1.3e-5", "130"}, {true, false, false});
        ASSERT_LT(State().Params.Sign[1], 0.0);
        services.messages.clear();
        f.ReplotLog.clear();
        EditAndOk(f, c.act);
        EXPECT_TRUE(f.ReplotLog.empty()) << "the OK computed";
        EXPECT_TRUE(State().Run.MonitorMode);
        EXPECT_EQ(State().Params.Sign[1], -1.0);
        ExpectCalculatedRcr(truth, "after OK");
        ShowFitQuality(State().Fit.ChiSq, State().Options.Weighting);  // the End column shown again, as a step shows it
        EXPECT_EQ(ParWindow(f).EndText(1), "-10");
        const std::vector<double> saved = SavedEndValues(f);
        ASSERT_EQ(saved.size(), 3u);
        EXPECT_NEAR(saved[0], -10.0, 1e-3) << "the saved series resistance lost its sign";
        form.reset();
        ResetProgramState();
        ResetWindows();
    }
}

// A simulation saved with "Save Parameters" is opened as the data of its
// results, with the start values back at 1. "Edit Parameters & Run" then
// opens in monitor mode and its OK computes nothing: the simulated negative
// elements must still be saved with their signs.
// The same when the OK is refused for a start value of 0.
TEST_F(SignsTest, ASavedSimulationKeepsItsSignsThroughAnOkThatComputesNothing) {
    struct Case {
        const char* name;
        const char* typed;  // into row 2, or nothing
        std::vector<std::string> messages;
    } cases[] = {
        {"nothing changed", nullptr, {}},
        {"a start value of 0, refused", "0", {"Invalid initial parameters."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm& f = StartSimulatingInLumarest("signs_saved_simulation", "R(CR)");
        fitwin::TParForm& par = ParWindow(f);
        const Rcr loop{-10.0, -1e-5, -100.0};
        par.SetStartText(1, "-10");
        par.SetStartText(2, "-1E-5");
        par.SetStartText(3, "-100");
        State().Run.ParamsValid = true;
        f.SimulateCurrentModel(true);
        ASSERT_TRUE(State().Run.SimulatedResults);
        std::vector<double> saved = SavedEndValues(f);
        ASSERT_EQ(saved.size(), 3u);
        EXPECT_NEAR(saved[0], -10.0, 1e-6);
        ASSERT_TRUE(State().Run.DataLoaded);
        // The simulation, opened as data, is the closed form of the loop.
        ExpectRowsOfRcr(loop, RowsOf::Measured, 1e-6, "the simulation opened as data", 30);

        services.messages.clear();
        f.ReplotLog.clear();
        EditAndOk(f, [&c](fitwin::TParForm& p) {
            if (c.typed) p.StartEdits[2]->setText(c.typed);
        });
        EXPECT_TRUE(f.ReplotLog.empty()) << "the OK computed";
        std::vector<std::string> texts;
        for (const auto& m : services.messages.transcript()) texts.push_back(m.text);
        EXPECT_EQ(texts, c.messages);
        ExpectCalculatedRcr(loop, "the simulation's rows");
        ShowFitQuality(State().Fit.ChiSq, State().Options.Weighting);  // the End column shown again, as a step shows it
        EXPECT_EQ(par.EndText(1), "-10");
        EXPECT_EQ(par.EndText(3), "-100");
        saved = SavedEndValues(f);
        ASSERT_EQ(saved.size(), 3u);
        EXPECT_NEAR(saved[0], -10.0, 1e-6);
        EXPECT_NEAR(saved[1], -1e-5, 1e-12);
        EXPECT_NEAR(saved[2], -100.0, 1e-6);
        form.reset();
        ResetProgramState();
        ResetWindows();
    }
}

// In iterate mode the Sign boxes decide the signs of the start values: a
// minus sign typed without the row's box is dropped, a box ticked over a
// positive number makes it negative, and without "Values" the automatic
// start values take the boxes' signs. Everything locked, the run only
// evaluates the start values, so the spectrum shows the signs taken.
TEST_F(SignsTest, InIterateModeTheSignBoxesDecide) {
    const Rcr data{10.0, 1e-5, 100.0};
    struct Case {
        const char* name;
        std::vector<std::string> typed;
        std::vector<bool> boxes;
        Rcr evaluated;
    } cases[] = {
        {"a minus typed, its box clear", {"-12.5", "2e-5", "80"}, {false, false, false}, Rcr{12.5, 2e-5, 80.0}},
        {"a positive value, its box ticked", {"12.5", "2e-5", "80"}, {true, false, false}, Rcr{-12.5, 2e-5, 80.0}},
        {"minus typed and box ticked", {"12.5", "-2e-5", "-80"}, {false, true, true}, Rcr{12.5, -2e-5, -80.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm& f = OpenRcr("signs_boxes_iterate", data);
        FitFromTyped(f, c.typed, c.boxes, true);
        ASSERT_TRUE(State().Run.ResultsComputed);
        ExpectCalculatedRcr(c.evaluated, "evaluated");
        EXPECT_NEAR(ResultRcr().rs, c.evaluated.rs, 1e-9);
        EXPECT_NEAR(ResultRcr().rp, c.evaluated.rp, 1e-9);
        const std::vector<double> saved = SavedEndValues(f);
        ASSERT_EQ(saved.size(), 3u);
        EXPECT_NEAR(saved[0], c.evaluated.rs, 1e-6);
        EXPECT_NEAR(saved[1], c.evaluated.c, 1e-12);
        EXPECT_NEAR(saved[2], c.evaluated.rp, 1e-6);
        form.reset();
        ResetProgramState();
        ResetWindows();
    }

    // Without "Values" the automatic start values take the boxes' signs, and
    // the fit reaches a negative series resistance.
    const Rcr negative{-10.0, 1e-5, 100.0};
    TMainForm& f = OpenRcr("signs_boxes_auto", negative);
    ChooseModelThenFill("R(CR)", &fitwin::TCDCForm::RadioButton2, true, [](fitwin::TParForm& p) {
        p.SignBoxes[1]->setChecked(true);
        p.InitCheckBox->setChecked(false);
        p.IternRadioBtn->setChecked(true);
    });
    services.messages.Answer(MsgResult::No);  // Want to save results?
    f.Model1Click();
    modal.runner.whileOpen = nullptr;
    ASSERT_TRUE(State().Run.ResultsComputed);
    EXPECT_NEAR(ResultRcr().rs / negative.rs, 1.0, 1e-4);
    EXPECT_NEAR(ResultRcr().c / negative.c, 1.0, 1e-4);
    EXPECT_NEAR(ResultRcr().rp / negative.rp, 1.0, 1e-4);
    ExpectCalculatedRcr(negative, "fitted from automatic start values");
}

// In monitor mode the Start column decides: a computation takes each
// parameter with the sign typed there, fixed or free; the Sign boxes, which
// show the signs when the window opens, are not read.
TEST_F(SignsTest, InMonitorModeTheTypedSignsAreComputed) {
    const Rcr data{10.0, 1e-5, 100.0};
    struct Case {
        const char* name;
        const char* rs;
        bool box, lockAll;
        double expectedRs;
    } cases[] = {
        {"minus typed, all locked", "-12.5", false, true, -12.5},
        {"positive typed under a ticked box, all locked", "12.5", true, true, 12.5},
        {"minus typed, series resistance fixed, the rest fitted", "-12.5", false, false, -12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm& f = OpenRcr("signs_monitor", data);
        modal.runner.answers.push_back(true);  // the model dialog
        modal.runner.answers.push_back(true);  // the parameter window
        modal.runner.whileOpen = [c](QDialog& d) {
            if (auto* cdc = dynamic_cast<fitwin::TCDCForm*>(&d)) {
                cdc->SetCodeText("R(CR)");
                cdc->RadioButton3->setChecked(true);
                cdc->AutoStartBtn->setChecked(true);
                cdc->OkBitBtn1Click();
                return;
            }
            auto* p = dynamic_cast<fitwin::TParForm*>(&d);
            ASSERT_NE(p, nullptr);
            p->FormActivate();
            p->StartEdits[1]->setText(c.rs);
            p->StartEdits[2]->setText("2e-5");
            p->StartEdits[3]->setText("80");
            p->SignBoxes[1]->setChecked(c.box);
            if (c.lockAll)
                p->LockAllParameters();
            else
                p->FixedBoxes[1]->setChecked(true);
            p->OKBitBtnClick();
        };
        services.messages.clear();
        f.Model1Click();
        modal.runner.whileOpen = nullptr;
        ASSERT_TRUE(State().Run.MonitorMode);
        ASSERT_TRUE(State().Run.ResultsComputed);
        const Rcr result = ResultRcr();
        EXPECT_NEAR(result.rs, c.expectedRs, 1e-12);
        if (c.lockAll) {
            EXPECT_NEAR(result.c, 2e-5, 1e-18);
            EXPECT_NEAR(result.rp, 80.0, 1e-12);
        }
        // Whatever the fit made of the free ones, the rows are those of the
        // values in memory, the fixed series resistance with its sign.
        ExpectCalculatedRcr(result, "computed");
        fitwin::TParForm& par = ParWindow(f);
        EXPECT_EQ(par.EndText(1), c.expectedRs < 0 ? "-12.5" : "12.5");
        const std::vector<double> saved = SavedEndValues(f);
        ASSERT_EQ(saved.size(), 3u);
        EXPECT_NEAR(saved[0], c.expectedRs, 1e-6);
        form.reset();
        ResetProgramState();
        ResetWindows();
    }
}

// After a fit in iterate mode "Edit Parameters & Run" opens in monitor mode,
// and its first OK only switches to that mode: a start value typed then is
// not computed. The results shown and saved are the fit's, with its signs;
// the value typed waits in the Start column, its Sign box ticked when the
// window opens again, and the next OK computes it with its minus sign.
TEST_F(SignsTest, AValueTypedAtTheSwitchToMonitorModeIsComputedAtTheNextOk) {
    const Rcr data{12.5, 1e-5, 100.0};
    TMainForm& f = OpenRcr("signs_switch", data);
    FitFromTyped(f, {"10", "2e-5", "80"}, {false, false, false});
    ASSERT_NEAR(ResultRcr().rs, 12.5, 1e-3);
    fitwin::TParForm& par = ParWindow(f);

    f.ReplotLog.clear();
    EditAndOk(f, [](fitwin::TParForm& p) { p.StartEdits[1]->setText("-12.5"); });
    EXPECT_TRUE(f.ReplotLog.empty());
    EXPECT_EQ(par.StartText(1), "-12.5");
    EXPECT_EQ(par.EndText(1), "12.5");
    ExpectCalculatedRcr(data, "the fit's rows");
    const std::vector<double> saved = SavedEndValues(f);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_NEAR(saved[0], 12.5, 1e-3);

    bool boxShown = false;
    EditAndOk(f, [&boxShown](fitwin::TParForm& p) {
        boxShown = p.SignBoxes[1]->isChecked();
        p.LockAllParameters();
    });
    EXPECT_TRUE(boxShown) << "the Sign box of the negative start value";
    EXPECT_NEAR(ResultRcr().rs, -12.5, 1e-12);
    ExpectCalculatedRcr(ResultRcr(), "the typed value computed");
    EXPECT_NEAR(ResultRcr().c, 1e-5, 1e-8);
    EXPECT_EQ(par.EndText(1), "-12.5");
}

// A monitor step with "Search" goes on from the End column, signs included:
// after a fit with a negative series resistance and a negative parallel
// resistance (the second held fixed), each step ends where the data put
// them, with their signs, also when the rough search varies every free one.
TEST_F(SignsTest, SearchStepsKeepTheSignsOfTheValuesTheyGoOnFrom) {
    const Rcr truth{-10.0, 1e-5, -100.0};
    TMainForm& f = OpenRcr("signs_search", truth);
    FitFromTyped(f, {"13", "1.3e-5", "100"}, {true, false, true});
    ASSERT_NEAR(ResultRcr().rs / truth.rs, 1.0, 1e-4);
    for (int step = 1; step <= 2; ++step) {
        SCOPED_TRACE(step);
        services.messages.clear();
        services.messages.Answer(MsgResult::No);  // a converged step asks to save
        const int iteration = State().History.Iteration;
        EditAndOk(f, [](fitwin::TParForm& p) {
            p.FixedBoxes[3]->setChecked(true);
            p.AutoSelBtn1Click();
            for (int r = 1; r <= 2; ++r) p.SearchBoxes[r]->setChecked(true);
        });
        ASSERT_TRUE(State().Run.ResultsComputed);
        EXPECT_EQ(State().History.Iteration, iteration + 1);
        const Rcr result = ResultRcr();
        EXPECT_NEAR(result.rs / truth.rs, 1.0, 1e-4);
        EXPECT_NEAR(result.c / truth.c, 1.0, 1e-4);
        EXPECT_NEAR(result.rp, -100.0, 1e-9);
        ExpectCalculatedRcr(truth, "after the step");
        fitwin::TParForm& par = ParWindow(f);
        EXPECT_EQ(par.EndText(1), "-10");
        EXPECT_EQ(par.EndText(3), "-100");
    }
}

}  // namespace pellucor::testing_support
