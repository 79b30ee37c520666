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

// The calculated rows are those of the circuit `c` at every point (Z'' is
// kept with its sign reversed).
void ExpectCalculatedRcr(const Rcr& c, const std::string& label) {
    const SpectrumBlock& sp = State().Spectrum;
    ASSERT_GT(sp.PointCount, 30) << label;
    for (int k = 1; k <= sp.PointCount; ++k) {
        const auto z = c.Z(sp.Frequency[k]);
        EXPECT_NEAR(sp.ZRealCalc[k], z.real(), 1e-6 * std::abs(z)) << label << ", point " << k;
        EXPECT_NEAR(sp.ZImagCalc[k], -z.imag(), 1e-6 * std::abs(z)) << label << ", point " << k;
    }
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
        ChooseModel("R(CR)", &fitwin::TCDCForm::RadioButton2, true);
        modal.runner.answers.push_back(true);
        auto chooseModel = modal.runner.whileOpen;
        modal.runner.whileOpen = [chooseModel, typed, signBoxes, lockAll](QDialog& d) {
            auto* p = dynamic_cast<fitwin::TParForm*>(&d);
            if (!p) return chooseModel(d);
            p->FormActivate();
            for (int r = 1; r <= 3; ++r) {
                p->StartEdits[r]->setText(QString::fromStdString(typed[static_cast<size_t>(r - 1)]));
                p->SignBoxes[r]->setChecked(signBoxes[static_cast<size_t>(r - 1)]);
            }
            if (lockAll) p->LockAllParameters();
            p->InitCheckBox->setChecked(true);
            p->IternRadioBtn->setChecked(true);
            p->OKBitBtnClick();
        };
        services.messages.clear();
        services.messages.Answer(MsgResult::No);  // Want to save results?
        f.Model1Click();
        modal.runner.whileOpen = nullptr;
    }

    // "Edit Parameters & Run" (the window opens in monitor mode); `act`
    // acts in the open window before OK.
    void EditAndOk(TMainForm& f, std::function<void(fitwin::TParForm&)> act) {
        modal.runner.answers.push_back(true);
        modal.runner.whileOpen = [act](QDialog& d) {
            auto* p = dynamic_cast<fitwin::TParForm*>(&d);
            ASSERT_NE(p, nullptr);
            p->FormActivate();
            act(*p);
            p->OKBitBtnClick();
        };
        f.ParamListClick();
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
             std::ofstream(other) << "12/11/2026, 10:00:00\nother, R(CR).par\n\n"
                                     "  1              = detect the sign of Zim\n"
                                     "  1              = modulus weighting factor\n"
                                     "1.000                        = sample area in square cm\n"
                                     "R(CR)\n1.000e-04             = chi squared\n\n"
                                     "index   fixed    parameter      start               end              % error\n"
                                     "-------  ------  ----------     --------            -------          -----------\n"
                                     "    1       0        R      1.2000E+001    1.2000E+001          1.00\n"
                                     "    2       0        C      2.0000E-005    2.0000E-005          1.00\n"
                                     "    3       0        R      9.0000E+001    9.0000E+001          1.00\n"
                                     "---------------------------------------------------------------\n\n\n";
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
        ShowFitQuality(State().Fit.ChiSq);  // the End column shown again, as a step shows it
        EXPECT_EQ(ParWindow(f).EndText(1), "-10");
        const std::vector<double> saved = SavedEndValues(f);
        ASSERT_EQ(saved.size(), 3u);
        EXPECT_NEAR(saved[0], -10.0, 1e-3) << "the saved series resistance lost its sign";
        form.reset();
        ResetProgramState();
        ResetWindows();
    }
}

}  // namespace pellucor::testing_support
