// The Ni-Cr window on the frame: its first showing (curve, coverages,
// elements at 1.3 V into its own rows only), the area rule of its spectrum,
// its circuit types and sets, and its Elements road.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ModelWindowTest.h"
#include "kinetics/windows/TNiCrForm.h"

namespace pellucor::kinwin {
namespace {

using testing::ModelWindowTest;
using NiCrFormTest = ModelWindowTest;

// The shared spectrum and run flags get recognisable values before the window exists, so a write
// to them during show() would change what the checks below read back.
TEST_F(NiCrFormTest, FirstShowingFillsTheWindowAndLeavesTheSharedDataAlone) {
    ProgramState& s = State();
    s.Spectrum.PointCount = 9;
    s.Spectrum.ZReal[1] = 5;
    s.Run.ResultsComputed = s.Run.DataLoaded = true;
    TNiCrForm w;
    w.show();
    EXPECT_EQ(s.Spectrum.PointCount, 9);
    EXPECT_EQ(s.Spectrum.ZReal[1], 5);
    EXPECT_TRUE(s.Run.ResultsComputed && s.Run.DataLoaded);
    EXPECT_FALSE(s.Run.KineticData);
    EXPECT_EQ(main.replots, 0);
    // Set 1 at 1.3 V, the values worked by hand (4 digits as shown).
    EXPECT_EQ(w.Edit[14]->text(), "1.3");
    EXPECT_EQ(w.Label2->text(), "0.2963");
    EXPECT_EQ(w.Label3->text(), "0.1997");
    EXPECT_EQ(w.Label6->text(), "6.592");
    // Edits 16 to 21 hold the six circuit values in the order C, Rt, L1, R1, L2, R2. Rt follows
    // from the conductance used in the next test: 1/0.123391629 = 8.104.
    EXPECT_EQ(w.Edit[17]->text(), "8.104");
    EXPECT_EQ(w.Edit[18]->text(), "70.36");
    EXPECT_EQ(w.Edit[19]->text(), "53.18");
    EXPECT_EQ(w.Edit[20]->text(), "86.13");
    EXPECT_EQ(w.Edit[21]->text(), "221.2");
    EXPECT_EQ(w.Edit[9]->text(), "0.04527");
    EXPECT_EQ(w.Edit[16]->text(), "0.0001");
    EXPECT_EQ(w.KineticRows().count(), 83);
    // The curve: 40 points from 1.0 to 1.585 V, log current.
    ASSERT_EQ(w.curveE.size(), 40u);
    // Forty points make 39 steps of 0.015 V, and 1.0 + 39 x 0.015 = 1.585.
    EXPECT_DOUBLE_EQ(w.curveE.front(), 1.0);
    EXPECT_NEAR(w.curveE.back(), 1.585, 1e-12);
    EXPECT_EQ(w.Series(1).Count(), 40);
    EXPECT_EQ(w.Chart1->Title->Text, (std::vector<std::string>{"Current Density", "Ni_10Cr, pH=0"}));
    EXPECT_TRUE(w.Chart1->LeftAxis->Logarithmic());
    testing::SaveScreenshot(w, "NiCrForm");

    // A second showing keeps what the person typed.
    w.Edit[1]->setText("7e-9");
    w.hide();
    w.show();
    EXPECT_EQ(w.Edit[1]->text(), "7e-9");
}

TEST_F(NiCrFormTest, KineticSpectrumAndTheAreaRule) {
    // With the box checked, Z stays per area and the window's 0.16 replaces the shared sample area
    // of 2.0. Unchecked, Z is divided by 0.16, a factor of 6.25, and the 2.0 stays.
    struct Case {
        bool useArea;
        double scale;  // of Z per area
        bool perArea;
        double sampleArea;
    } cases[] = {{true, 1.0, true, 0.16}, {false, 1 / 0.16, false, 2.0}};
    // Filled by the first case and compared with by the second, so the per-area case must come
    // first.
    std::vector<double> perArea;
    for (const auto& c : cases) {
        main = testing::MainStandIn{};
        SetUp();
        State().Fit.SampleArea = 2.0;
        TNiCrForm w;
        w.show();
        w.CheckBox1->setChecked(c.useArea);
        w.SimulateZBtn->click();
        const ProgramState& s = State();
        ASSERT_EQ(s.Spectrum.PointCount, 83);
        EXPECT_EQ(s.Run.PerAreaUnits, c.perArea);
        EXPECT_DOUBLE_EQ(s.Fit.SampleArea, c.sampleArea);
        EXPECT_TRUE(s.Run.KineticData && s.Run.DataLoaded);
        EXPECT_EQ(s.Files.ModelTitle, "Ni_10Cr, pH = 0");
        EXPECT_EQ(s.Model.ChartTitle2, "E (V) = 1.3");
        EXPECT_EQ(main.replots, 1);
        EXPECT_EQ(w.Label18->text(), "Kinetics + E");
        if (perArea.empty()) {
            for (int i = 1; i <= 83; ++i) perArea.push_back(s.Spectrum.ZReal[i]);
            // Low frequency: Z' tends to 1/(1/Rt + sum of the branch conductances) = 1/(0.123392 + a1/a5).
            EXPECT_NEAR(perArea.back(), 1 / (0.123391629 + 0.0452672775 / 1.94056617), 0.05);
        } else {
            // ZReal counts from 1 and perArea from 0, hence the shift by one.
            for (int i = 1; i <= 83; ++i) EXPECT_NEAR(s.Spectrum.ZReal[i], perArea[i - 1] * c.scale, 1e-12);
        }
    }
}

TEST_F(NiCrFormTest, CircuitTypeChangesLabelsOnlyUntilThePlot) {
    TNiCrForm w;
    w.show();
    // The click alone must leave the number as it was: until the plot, the edit still holds Rt
    // under the label Rp.
    const QString rt = w.Edit[17]->text();
    w.RadioButton7->click();
    EXPECT_EQ(w.Label33->text(), "(CR(CR)(CR))");
    EXPECT_EQ(w.Label42->text(), "Rp");
    EXPECT_EQ(w.Label26->text(), "C1");
    EXPECT_EQ(w.Label34->text(), "C2");
    EXPECT_EQ(w.Edit[17]->text(), rt);
    w.SimulateZBtn->click();
    // Rp = 1/(1/Rt - 1/R1 - 1/R2) with the (CR) branches -53.18 and -221.2.
    EXPECT_EQ(w.Edit[17]->text(), ShowValue(1 / (0.123391629 + 1 / 53.1771567 + 1 / 221.152173)));
    // An (LR) branch equals a conductance 1/R in parallel with a (CR) branch of resistance -R and
    // capacitance -L/R^2. Here C1 = -70.36/53.18^2 = -0.02488, and the 1/R terms go into Rp.
    EXPECT_EQ(w.Edit[18]->text(), "-0.02488");
    w.RadioButton8->click();
    EXPECT_EQ(w.Label33->text(), "(CR(LR)(LR))");
}

TEST_F(NiCrFormTest, SetRadiosLoadTheSetAndRedrawOnlyTheCurve) {
    TNiCrForm w;
    w.show();
    // A value foreign to the set, so that 5E-9 below proves the edit was reloaded.
    w.Edit[1]->setText("1");
    w.RadioButton2->click();
    // The radio's number is not the set's number: RadioButton2 loads set 3.
    EXPECT_EQ(w.setNumber, 3);
    EXPECT_EQ(w.Edit[1]->text(), "5E-9");
    EXPECT_EQ(w.Edit[23]->text(), "0.2");
    EXPECT_EQ(w.Chart1->Title->Text.at(1), "Ni_20Cr, pH=0");
    EXPECT_EQ(State().Spectrum.PointCount, 0);
    EXPECT_EQ(main.replots, 0);
    w.RadioButton6->click();
    EXPECT_EQ(w.Series(1).Count(), 40);
    EXPECT_EQ(w.Series(2).Count(), 40);
    // Both species share the same surface sites, so their coverages, as fractions, cannot add up
    // to more than 1.
    for (size_t i = 0; i < w.curveNi.size(); ++i) EXPECT_LE(w.curveNi[i] + w.curveCr[i], 1.0);
}

TEST_F(NiCrFormTest, ElementsRoadSendsSixValues) {
    TNiCrForm w;
    w.show();
    // Unchecking this box changes the source from "Kinetics + E" to "Elements", so the plot goes
    // through the circuit simulator and KineticData stays false.
    w.CheckBox2->setChecked(false);
    w.SimulateZBtn->click();
    EXPECT_EQ(State().Circuit.Code, "(CR(LR)(LR))");
    EXPECT_EQ(State().Params.ParamCount, 6);
    EXPECT_EQ(main.simulations, 2);
    const ParamWindow& par = *Windows().Par;
    // The start values match the four-digit texts of the edits, so Rt appears as 8.104, not
    // 8.10428.
    const char* expected[] = {"0.0001", "8.104", "70.36", "53.18", "86.13", "221.2"};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(par.StartText(i), expected[i - 1]) << i;
    EXPECT_EQ(w.Label18->text(), "Elements");
    EXPECT_FALSE(State().Run.KineticData);
}

TEST_F(NiCrFormTest, ZeroSiteDensityIsRefused) {
    TNiCrForm w;
    w.show();
    // The zero is typed after show(), so the first curve is already drawn and the refusal comes
    // from the plot command: one message, and no spectrum written.
    w.Edit[12]->setText("0");
    w.SimulateZBtn->click();
    EXPECT_EQ(State().Spectrum.PointCount, 0);
    EXPECT_FALSE(State().Run.KineticData);
    EXPECT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(main.replots, 0);
}

}  // namespace
}  // namespace pellucor::kinwin
