// The two iron windows: their files with cases and pH laid over them, the
// spectra (series resistance, area rule), the one-branch circuit of the
// chloride-free case, and a missing file.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <filesystem>

#include "ModelWindowTest.h"
#include "core/TextHelpers.h"
#include "kinetics/windows/TFeModelForm.h"
#include "kinetics/windows/TIronModelForm.h"

namespace pellucor::kinwin {
namespace {

using testing::ModelWindowTest;

using IronFormsTest = ModelWindowTest;

TEST_F(IronFormsTest, ChlorideWindowCasesAndSpectrum) {
    Ship("fedisolv.dat");
    TFeModelForm w;
    w.show();
    EXPECT_EQ(State().Spectrum.PointCount, 0);
    EXPECT_EQ(w.Series(1).Count(), 60);
    EXPECT_EQ(w.Edit[15]->text(), "-0.4");
    EXPECT_EQ(w.Edit[5]->text(), "0.005");  // case "None": k05
    EXPECT_EQ(w.Coverage[2]->text(), "0");   // one adsorbate only
    testing::SaveScreenshot(w, "FeModelForm");
    w.RadioButton[11]->click();  // OptimC
    EXPECT_EQ(w.Edit[1]->text(), "10");
    EXPECT_EQ(w.Edit[7]->text(), "40");  // b1 from the file
    w.SimulateZBtn->click();
    const ProgramState& s = State();
    EXPECT_EQ(s.Spectrum.PointCount, 83);
    EXPECT_EQ(s.Files.ModelTitle, "Optim C");
    EXPECT_DOUBLE_EQ(s.Fit.SampleArea, 4e-4);
    EXPECT_EQ(main.replots, 1);
}

// Relaxations too close together for right element values (the earlier
// "FeinAcid.dat" values at pH 3 and -0.9 V put two 0.4 % apart): the window
// says so and shows zeros, and "Elements" refuses to simulate those zeros
// (as short circuits they made a plainly wrong spectrum).
TEST_F(IronFormsTest, ElementValuesOfCloseRelaxationsAreRefusedOnBothRoads) {
    Ship("FeinAcid.dat");
    TIronModelForm w;
    w.show();
    const char* k0[11] = {"", "", "0.7", "", "1E-13", "", "", "1.2E-13", "0.07", "", "1E-13"};
    const char* b[11] = {"", "40", "20", "0", "10", "7.5", "34.5", "10", "20", "0", "10"};
    for (int i = 1; i <= 10; ++i) {
        if (*k0[i]) w.Edit[i]->setText(k0[i]);
        w.Edit[10 + i]->setText(b[i]);
    }
    w.Edit[23]->setText("-0.9");
    w.SimulateZBtn->click();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_NE(services.messages.transcript()[0].text.find("too close together for right element values"), std::string::npos)
        << services.messages.transcript()[0].text;
    for (int i = 2; i < 10; ++i) EXPECT_EQ(w.circuit.edits[static_cast<size_t>(i)]->text(), "0") << i;
    EXPECT_EQ(State().Spectrum.PointCount, 83);  // the spectrum itself is right
    const int simulations = main.simulations;
    w.RadioButton[12]->click();  // Elements
    w.SimulateZBtn->click();
    ASSERT_EQ(services.messages.transcript().size(), 2u);
    EXPECT_NE(services.messages.transcript()[1].text.find("Every branch element is zero"), std::string::npos);
    EXPECT_EQ(main.simulations, simulations);
}

// A relaxation that carries about a millionth of the admittance (pH 0,
// -1.03 V): its element values are computed from the eigenvectors of the
// long-double linearisation, right to far more than the four digits shown,
// so they are shown (once "n.d.", from the coefficients' cancellation) and
// "Elements" simulates them.
TEST_F(IronFormsTest, ValuesOfAWeakRelaxationAreShown) {
    Ship("FeinAcid.dat");
    TIronModelForm w;
    w.show();
    w.RadioButton[1]->click();  // pH 0
    w.Edit[23]->setText("-1.03");
    w.SimulateZBtn->click();
    EXPECT_TRUE(services.messages.transcript().empty());
    EXPECT_EQ(State().Spectrum.PointCount, 83);
    testing::SaveScreenshot(w, "IronModelForm weak relaxation");
    for (size_t i = 1; i < 10; ++i) {
        EXPECT_NE(w.circuit.edits[i]->text(), "n.d.") << i;
        EXPECT_TRUE(w.circuit.edits[i]->toolTip().isEmpty()) << i;
    }
    const int simulations = main.simulations;
    w.RadioButton[12]->click();  // Elements
    w.SimulateZBtn->click();
    EXPECT_TRUE(services.messages.transcript().empty());
    EXPECT_GT(main.simulations, simulations);
    EXPECT_EQ(State().Circuit.Code, "(CR(LR)(LR)(LR)(LR))");
}

// A value whose fourth digit its error can still change: at pH 5 near
// -0.61 V the fourth relaxation's L is right to about 1e-11, and at the
// potential where it passes from one four-digit text to the next (found by
// bisection on the model) those digits are not determined. The window shows
// "n.d." with the reason as the tooltip, and "Elements" refuses to simulate
// it. The others are shown.
TEST_F(IronFormsTest, AValueOnTheEdgeOfItsDigitsIsShownAsNotDetermined) {
    Ship("FeinAcid.dat");
    TIronModelForm w;
    w.show();
    w.RadioButton[6]->click();  // pH 5
    const auto text = [&](double e) {
        return FormatGeneral(kinmodels::IronKinetics(w.params, e, CircuitType::LRBased).e[7], 4);
    };
    double lo = -0.62, hi = -0.6;
    for (double e = lo + 0.001; e <= hi && text(e) == text(lo); e += 0.001) lo = e;
    ASSERT_NE(text(lo), text(hi));
    for (int step = 0; step < 200 && std::nextafter(lo, hi) < hi; ++step) {
        const double mid = lo + (hi - lo) / 2;
        (text(mid) == text(lo) ? lo : hi) = mid;
    }
    w.Edit[23]->setText(QString::number(hi, 'g', 17));
    w.SimulateZBtn->click();
    EXPECT_TRUE(services.messages.transcript().empty());
    EXPECT_EQ(State().Spectrum.PointCount, 83);
    EXPECT_EQ(w.circuit.edits[8]->text(), "n.d.");  // L4, element 9 of the circuit
    int marked = 0;
    for (size_t i = 1; i < 10; ++i) {
        QLineEdit* e = w.circuit.edits[i];
        if (e->text() != "n.d.") {
            EXPECT_TRUE(e->toolTip().isEmpty()) << i;
            continue;
        }
        ++marked;
        EXPECT_NE(e->toolTip().toStdString().find("Not determined"), std::string::npos) << i;
    }
    EXPECT_LE(marked, 2);
    // An Auto Setup of this spectrum still starts from the signs computed.
    EXPECT_EQ(State().Model.KineticElements.size(), 10u);
    for (double v : State().Model.KineticElements) EXPECT_NE(v, 0.0);
    const int simulations = main.simulations;
    w.RadioButton[12]->click();  // Elements
    w.SimulateZBtn->click();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_NE(services.messages.transcript()[0].text.find("not determined at this potential"), std::string::npos)
        << services.messages.transcript()[0].text;
    EXPECT_EQ(main.simulations, simulations);
}

TEST_F(IronFormsTest, ChlorideFreeCaseSendsOneBranch) {
    Ship("fedisolv.dat");
    TFeModelForm w;
    w.show();
    w.CheckBox1->setChecked(false);
    w.SimulateZBtn->click();
    EXPECT_EQ(State().Circuit.Code, "(CR(LR))");
    EXPECT_EQ(State().Params.ParamCount, 4);
    EXPECT_EQ(Windows().Par->StartText(3), w.circuit.edits[2]->text().toStdString());
    EXPECT_NE(w.circuit.edits[2]->text(), "0");
    w.RadioButton[2]->click();  // 0.1 M: three adsorbates
    w.CheckBox1->setChecked(true);
    w.SimulateZBtn->click();
    w.CheckBox1->setChecked(false);
    w.SimulateZBtn->click();
    EXPECT_EQ(State().Circuit.Code, "(CR(LR)(LR)(LR))");
    EXPECT_EQ(State().Params.ParamCount, 8);
}

TEST_F(IronFormsTest, AcidWindowPHAndSeriesResistance) {
    Ship("FeinAcid.dat");
    TIronModelForm w;
    w.show();
    EXPECT_EQ(w.Edit[1]->text(), "5.1E8");  // pH 3
    EXPECT_EQ(w.Series(4).Count(), 30);
    EXPECT_EQ(w.Edit[23]->text(), "-0.9");
    testing::SaveScreenshot(w, "IronModelForm");
    w.RadioButton[1]->click();  // pH 0
    EXPECT_EQ(w.Edit[1]->text(), "4.8E6");
    EXPECT_EQ(w.Edit[2]->text(), "1.3");
    w.SimulateZBtn->click();
    const ProgramState& s = State();
    ASSERT_EQ(s.Spectrum.PointCount, 83);
    EXPECT_EQ(s.Files.ModelTitle, "Fe in acidic solution, pH = 0");
    // At 1 MHz the double layer shorts the interface: Z' is Rs A + a little.
    EXPECT_NEAR(s.Spectrum.ZReal[1], 10 * 1.44e-4, 1e-5);
    w.CheckBox1->setChecked(false);
    w.SimulateZBtn->click();
    EXPECT_NEAR(s.Spectrum.ZReal[1], 10.0, 0.07);
    EXPECT_FALSE(s.Run.PerAreaUnits);
}

TEST_F(IronFormsTest, AcidWindowElementsClampThePotential) {
    Ship("FeinAcid.dat");
    TIronModelForm w;
    w.show();
    w.RadioButton[12]->click();
    w.Edit[23]->setText("-0.3");
    w.SimulateZBtn->click();
    EXPECT_EQ(State().Circuit.Code, "(CR(LR)(LR)(LR)(LR))");
    EXPECT_EQ(State().Params.ParamCount, 10);
    EXPECT_DOUBLE_EQ(State().Model.Potential, -0.6);
    EXPECT_EQ(w.Edit[23]->text(), "-0.3");
}

TEST_F(IronFormsTest, MissingFilesAreNamed) {
    TFeModelForm fe;
    fe.show();
    TIronModelForm acid;
    acid.show();
    ASSERT_EQ(services.messages.transcript().size(), 2u);
    EXPECT_NE(services.messages.transcript()[0].text.find("fedisolv.dat"), std::string::npos);
    EXPECT_NE(services.messages.transcript()[1].text.find("FeinAcid.dat"), std::string::npos);
    EXPECT_EQ(State().Spectrum.PointCount, 0);
}

}  // namespace
}  // namespace pellucor::kinwin
