// The three windows that determine kinetic parameters: first showing loads
// the case into the window only; "Proceed" with "Optimize" recovers the
// values the data were made from, asks before repeating (Yes/No scripted),
// writes the trace; "Init. guess" reloads the case; "Elements" clamps E;
// "Msd. data" replaces zero elements by the defaults; the data selection
// reloads; a fit without any answer ends with a message. Screenshots of the
// windows after a run go into the build folder.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ModelWindowTest.h"
#include "kinetics/windows/OptimWindows.h"

namespace pellucor::kinwin {
namespace {

using platform::MsgResult;
using testing::ModelWindowTest;

const std::vector<double> kTruthA = {2e-9, 22.0, 1e-9, 12.0, 5e-10, 15.0, 8e-10, 30.0, 2e-9, 5e-5};
const std::vector<double> kTruthB = {2e-4, 18.0, 4e-5, 10.0, 1.5e-5, 16.0, 3e-6, 8.0, 1e-6, 14.0, 5e-7, 12.0, 1e-8, 4e-5};
const std::vector<double> kTruthC = {6e-5, 20.0, 8e-5, 14.0, 5e-6, 22.0, 6e-6, 12.0, 3e-7, 18.0, 9e-7, 15.0, 2e-8, 3e-5};
const std::vector<double> kTruthD = {1e-7, 15, 5e-8, 20, 1e-8, 10, 2e-8, 0,  2e-7, 20, 1e-7, 10, 1e-8,
                                     0,    2e-8, 0, 1e-8, 10, 1e-9, 10, 1e-8, 15, 1e-7, 20, 2e-9, 3e-5};

class OptimWindowTest : public ModelWindowTest {
protected:
    void SetUp() override {
        ModelWindowTest::SetUp();
        // Copies of the shipped data (made from the values above).
        std::filesystem::create_directories(State().Folders.KineticsFolder);
        for (const char* f : {"optimA1.dat", "optimA2.dat", "optimB1.dat", "optimB2.dat", "optimC1.dat", "optimC2.dat",
                              "optimD1.dat"})
            std::filesystem::copy_file(std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + f,
                                       State().Folders.KineticsFolder + f,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    std::string Kinetics(const char* f) { return State().Folders.KineticsFolder + f; }
    static QLineEdit* EditOf(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(name); }
    static double ValueOf(QWidget& w, const char* name) { return EditOf(w, name)->text().toDouble(); }
    static int Lines(const std::string& path) {
        std::ifstream in(path);
        int n = 0;
        for (std::string l; std::getline(in, l);) ++n;
        return n;
    }
};

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<TOptimisationForm>()> make;
    const std::vector<double>* truth;
    int free;          // the shipped file's free parameters
    int traceLines;    // (m+1)(N+1) + N, plus 2 in the two-species layout
};

const WindowCase kWindows[] = {
    {"OptimA2Form", [] { return std::make_unique<TOptimA2Form>(); }, &kTruthA, 9, 10 * 11 + 10 + 2},
    {"OptB2Form", [] { return std::make_unique<TOptB2Form>(); }, &kTruthB, 7, 8 * 15 + 14},
    {"OptimDForm", [] { return std::make_unique<TOptimDForm>(); }, &kTruthD, 5, 6 * 27 + 26},
};

TEST_F(OptimWindowTest, ShowingLoadsTheCaseIntoTheWindowOnly) {
    for (const WindowCase& c : kWindows) {
        State().Files.ModelTitle = "measured";
        State().Spectrum.PointCount = 7;
        auto w = c.make();
        w->show();
        EXPECT_EQ(w->objectName(), c.name);
        EXPECT_EQ(State().Spectrum.PointCount, 7) << c.name;
        EXPECT_EQ(State().Files.ModelTitle, "measured") << c.name;
        EXPECT_EQ(main.replots, 0) << c.name;
        EXPECT_TRUE(w->caseLoaded) << c.name;
        // The file's values and flags in the edits and boxes.
        int fixed = 0;
        for (size_t i = 0; i < w->ParamEdits.size(); ++i) {
            const auto& rec = w->data.params[i];
            EXPECT_EQ(w->ParamEdits[i]->text(), ShowValue(rec.value)) << c.name << " " << i;
            EXPECT_EQ(w->FixedBoxes[i]->isChecked(), rec.type == 0) << c.name << " " << i;
            fixed += rec.type == 0;
        }
        EXPECT_EQ(static_cast<int>(w->ParamEdits.size()) - fixed, c.free) << c.name;
        EXPECT_EQ(w->curveE.size(), 40u);
        EXPECT_NEAR(w->curveE.front(), w->spec.curveStart, 1e-15);
        EXPECT_EQ(w->KineticRows().count(), 83) << c.name;
        EXPECT_EQ(w->EEdit->text(), ShowValue(w->spec.eDefault));
        EXPECT_EQ(w->StatusLabel->text(), "Not computed...");
        w->hide();
        // Edited values survive hiding and showing.
        w->ParamEdits[0]->setText("1.5E-7");
        w->show();
        EXPECT_EQ(w->ParamEdits[0]->text(), "1.5E-7") << c.name;
    }
}

TEST_F(OptimWindowTest, ProceedRecoversTheTrueValuesAndAsksBeforeRepeating) {
    for (const WindowCase& c : kWindows) {
        auto w = c.make();
        w->evaluationLimitOverride = 30000;
        w->show();
        w->Optimize->setChecked(true);
        w->ProceedBtn->click();
        EXPECT_TRUE(services.messages.transcript().empty()) << c.name;
        EXPECT_EQ(w->StatusLabel->text(), "Done!") << c.name;
        ASSERT_TRUE(w->fitDone) << c.name;
        for (int i = 1; i <= w->optimised.hi(); ++i)
            EXPECT_NEAR(w->optimised[i], (*c.truth)[static_cast<size_t>(i - 1)],
                        1e-6 * std::fabs((*c.truth)[static_cast<size_t>(i - 1)]))
                << c.name << " " << i;
        // The edits show the result, the misfit and the impedance chi-squared
        // are near zero, and the main window holds the kinetic spectrum of it.
        EXPECT_EQ(w->ParamEdits[0]->text(), ShowValue((*c.truth)[0])) << c.name;
        EXPECT_LT(std::fabs(w->MisfitEdit->text().toDouble()), 1e-16) << c.name;
        EXPECT_LT(std::fabs(w->ZChiEdit->text().toDouble()), 1e-14) << c.name;
        EXPECT_TRUE(State().Run.KineticData);
        EXPECT_EQ(State().Spectrum.PointCount, 83);
        EXPECT_EQ(Lines(Kinetics("simpkbs.dat")), c.traceLines) << c.name;
        testing::SaveScreenshot(*w, c.name);

        // Again: the question; No changes nothing but the label.
        const int replots = main.replots;
        w->ParamEdits[0]->setText("3E-3");
        services.messages.Answer(MsgResult::No);
        w->ProceedBtn->click();
        ASSERT_EQ(services.messages.transcript().size(), 1u) << c.name;
        EXPECT_EQ(services.messages.transcript()[0].text, "Try again with new values?");
        EXPECT_EQ(services.messages.transcript()[0].caption, w->spec.questionCaption);
        EXPECT_EQ(w->StatusLabel->text(), "Done!");
        EXPECT_EQ(w->ParamEdits[0]->text(), "3E-3");
        EXPECT_EQ(main.replots, replots);
        // Yes: the fit runs from the edited values.
        services.messages.Answer(MsgResult::Yes);
        w->ProceedBtn->click();
        // From 3E-3 (six decades off) the fit may end at a local minimum,
        // where the model does not follow the data: no "Done!", a message
        // saying how to go on. Where it follows the data, "Done!", and a
        // message only where the data do not determine the parameters.
        ASSERT_GE(services.messages.transcript().size(), 2u) << c.name;
        ASSERT_LE(services.messages.transcript().size(), 3u) << c.name;
        EXPECT_EQ(services.messages.transcript()[1].text, "Try again with new values?");
        const std::string said = services.messages.transcript().size() > 2 ? services.messages.transcript()[2].text : "";
        EXPECT_GT(main.replots, replots);
        if (w->followsData) {
            EXPECT_EQ(w->StatusLabel->text(), "Done!") << c.name;
            if (!said.empty()) {
                EXPECT_NE(said.find("determin"), std::string::npos) << said;
            }
        } else {
            EXPECT_EQ(w->StatusLabel->text(), "Local minimum") << c.name;
            EXPECT_NE(said.find("local minimum"), std::string::npos) << said;
            EXPECT_NE(said.find("other start values"), std::string::npos) << said;
            // Asked again and answered No, it keeps saying so.
            services.messages.Answer(MsgResult::No);
            w->ProceedBtn->click();
            EXPECT_EQ(w->StatusLabel->text(), "Local minimum") << c.name;
        }
        services.messages.clear();
    }
}

TEST_F(OptimWindowTest, InitGuessReloadsTheCaseAndItsFlags) {
    TOptimDForm w;
    w.show();
    const QString first = w.ParamEdits[2]->text();
    w.ParamEdits[2]->setText("9");
    for (QCheckBox* b : w.FixedBoxes) b->setChecked(true);
    w.InitGuess->setChecked(true);
    w.ProceedBtn->click();
    EXPECT_EQ(w.StatusLabel->text(), "Initial pars");
    EXPECT_EQ(w.ParamEdits[2]->text(), first);
    EXPECT_FALSE(w.FixedBoxes[2]->isChecked());  // k02 free in the file
    EXPECT_TRUE(w.FixedBoxes[0]->isChecked());
    EXPECT_TRUE(State().Run.KineticData);
}

TEST_F(OptimWindowTest, ElementsClampThePotentialToTheWindowsRange) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TOptimisationForm>()> make;
        const char* typed;
        double potential;
        const char* code;
    } cases[] = {
        {"B at 0", [] { return std::make_unique<TOptB2Form>(); }, "0", -0.3, "(CR(LR)(LR)(LR))"},
        {"B at -1", [] { return std::make_unique<TOptB2Form>(); }, "-1", -0.6, "(CR(LR)(LR)(LR))"},
        {"A at 1.0", [] { return std::make_unique<TOptimA2Form>(); }, "1.0", 1.2, "(CR(LR)(LR))"},
        {"A at 2.5", [] { return std::make_unique<TOptimA2Form>(); }, "2.5", 2.0, "(CR(LR)(LR))"},
        {"D at -1.3", [] { return std::make_unique<TOptimDForm>(); }, "-1.3", -1.4, "(CR(LR)(LR)(LR)(LR))"},
        {"D at -1.6", [] { return std::make_unique<TOptimDForm>(); }, "-1.6", -1.55, "(CR(LR)(LR)(LR)(LR))"},
    };
    for (const Case& c : cases) {
        auto w = c.make();
        w->show();
        w->GetZElements->setChecked(true);
        w->EEdit->setText(c.typed);
        const int sims = main.simulations;
        w->SimulateZBtn->click();
        EXPECT_DOUBLE_EQ(State().Model.Potential, c.potential) << c.name;
        EXPECT_EQ(main.simulations - sims, 2) << c.name;
        EXPECT_EQ(main.comboText, c.code) << c.name;
        EXPECT_EQ(State().Circuit.Code, c.code) << c.name;
        EXPECT_EQ(w->SourceLabel->text(), "Elements");
        EXPECT_EQ(w->EEdit->text(), c.typed) << c.name;
    }
}

TEST_F(OptimWindowTest, MeasuredZerosShowTheDefaults) {
    // optimD1 with L1 and L4 of the first potential written as 0.
    {
        std::ifstream in(Kinetics("optimD1.dat"));
        std::vector<std::string> tokens;
        for (std::string t; in >> t;) tokens.push_back(t);
        // 2 counts, 26 x 3 record tokens, nE, 4 potentials, nEl: then the table.
        const size_t table = 2 + 78 + 1 + 4 + 1;
        tokens[table + 2] = "0";  // L1
        tokens[table + 8] = "0";  // L4
        std::ofstream out(Kinetics("optimD1.dat"));
        for (const auto& t : tokens) out << t << "\n";
    }
    TOptimDForm w;
    w.show();
    w.MeasuredRadios[0]->click();
    EXPECT_EQ(w.EEdit->text(), "-1.5");
    w.GetZMsd->setChecked(true);
    w.SimulateZBtn->click();
    EXPECT_EQ(w.ElementEdits[2]->text(), "9.99E-10");
    EXPECT_EQ(w.ElementEdits[8]->text(), "9.99E19");
    EXPECT_DOUBLE_EQ(w.E, -1.5);
    // "Measured at" writes its potential with five digits.
    w.MeasuredRadios[1]->click();
    EXPECT_EQ(w.EEdit->text(), "-1.472");
}

TEST_F(OptimWindowTest, DataSelectionReloadsAndRelabels) {
    TOptB2Form w;
    w.show();
    w.EEdit->setText("-0.25");
    w.findChild<QRadioButton*>("RadioButton6")->click();  // "OptC, (CR)"
    EXPECT_TRUE(w.crBased);
    EXPECT_EQ(w.CircuitLabel->text(), "(CR(CR)(CR)(CR))");
    EXPECT_EQ(w.ElementLabels[1]->text(), "Rp");
    EXPECT_EQ(w.ElementLabels[2]->text(), "C1");
    EXPECT_EQ(w.EEdit->text(), "-0.4");
    EXPECT_NE(w.dataPath.find("optimC2.dat"), std::string::npos);
    EXPECT_EQ(w.ParamEdits[0]->text(), ShowValue(w.data.params[0].value));
    EXPECT_EQ(State().Files.ModelTitle, "Optimization C, 3 adsorbed intermediates");
}

TEST_F(OptimWindowTest, PlotStylesRedrawWithoutRecomputing) {
    TOptB2Form w;
    w.show();
    const int replots = main.replots;
    // Style 3 (the default): |I| x 1000 on a logarithmic bottom axis.
    EXPECT_TRUE(w.Chart1->BottomAxis->Logarithmic());
    EXPECT_EQ(w.Series(1).Title, "Net");
    w.RadioButton8->click();  // "Coverage"
    EXPECT_EQ(w.plotStyle, 1);
    EXPECT_FALSE(w.Chart1->BottomAxis->Logarithmic());
    EXPECT_EQ(w.Series(3).Title, "Theta3");
    EXPECT_EQ(w.Series(3).Count(), 40);
    w.RadioButton7->click();  // "LOG(I) - E"
    EXPECT_TRUE(w.Chart1->LeftAxis->Logarithmic());
    EXPECT_FALSE(w.Chart1->BottomAxis->Logarithmic());
    EXPECT_EQ(main.replots, replots);
    // Example A: the second title line says which parameters the curve shows.
    TOptimA2Form a;
    a.evaluationLimitOverride = 30000;
    a.show();
    EXPECT_EQ(a.Chart1->Title->Text.back(), "Initial kinetic parameters");
    a.Optimize->setChecked(true);
    a.ProceedBtn->click();
    EXPECT_EQ(a.Chart1->Title->Text.back(), "Optimum kinetic parameters");
    // A case load (here "(CR) based") brings back the current plot of style 2.
    a.CoverageButton->click();
    a.findChild<QRadioButton*>("RadioButton2")->click();
    EXPECT_EQ(a.plotStyle, 2);
    EXPECT_TRUE(a.IVButton->isChecked());
    EXPECT_EQ(a.CircuitLabel->text(), "(CR(CR)(CR))");
    EXPECT_EQ(a.ElementLabels[1]->text(), "Rp");
    EXPECT_EQ(a.EEdit->text(), "1.35");
}

TEST_F(OptimWindowTest, AFitWithoutAnyAnswerEndsWithAMessage) {
    TOptB2Form w;
    w.evaluationLimitOverride = 300;
    w.show();
    w.findChild<QLineEdit*>("Edit12")->setText("0");  // Gamma
    w.findChild<QCheckBox*>("CheckBox14")->setChecked(true);
    w.Optimize->setChecked(true);
    w.ProceedBtn->click();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_NE(services.messages.transcript()[0].text.find("No trial"), std::string::npos);
    EXPECT_EQ(w.StatusLabel->text(), "Not computed...");
    EXPECT_FALSE(w.fitDone);
    EXPECT_EQ(w.MisfitEdit->text(), "0");
}

// Freeing a parameter the data cannot determine (Cdl of example A enters no
// compared quantity) still shows the optimum, and then warns which value is
// not reliable.
// Example D with a potential dependence on step 4, which its linearisation
// leaves out: the spectrum is drawn, and the window says why it does not
// follow the curve.
TEST_F(OptimWindowTest, ExampleDSaysWhenItsSpectrumCannotFollowTheCurve) {
    TOptimDForm w;
    w.show();
    w.SimulateZBtn->click();
    EXPECT_TRUE(services.messages.transcript().empty());
    w.ParamEdits[7]->setText("5");  // b4
    w.SimulateZBtn->click();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_NE(services.messages.transcript()[0].text.find("b4, b7 and b-7"), std::string::npos);
    EXPECT_TRUE(State().Run.KineticData);
}

TEST_F(OptimWindowTest, AFitWarnsOfFreeParametersTheDataDoNotDetermine) {
    TOptimA2Form w;
    w.evaluationLimitOverride = 30000;
    w.show();
    w.findChild<QCheckBox*>("CheckBox10")->setChecked(false);  // Cdl free
    w.Optimize->setChecked(true);
    w.ProceedBtn->click();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    const auto& m = services.messages.transcript()[0];
    EXPECT_NE(m.text.find("The value of Cdl is not reliable"), std::string::npos) << m.text;
    EXPECT_EQ(m.caption, w.windowTitle().trimmed().toStdString());
    EXPECT_EQ(w.StatusLabel->text(), "Done!");
    EXPECT_TRUE(w.fitDone);
}

TEST_F(OptimWindowTest, AFreeValueOfZeroIsRefusedByName) {
    TOptimA2Form w;
    w.show();
    w.findChild<QLineEdit*>("Edit20")->setText("0");  // b4, free in the file
    w.Optimize->setChecked(true);
    w.ProceedBtn->click();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_NE(services.messages.transcript()[0].text.find("b4"), std::string::npos)
        << services.messages.transcript()[0].text;
    EXPECT_EQ(w.StatusLabel->text(), "Not computed...");
}

}  // namespace
}  // namespace pellucor::kinwin
