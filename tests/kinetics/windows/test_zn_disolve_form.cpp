// The zinc-dissolution window: its file, the potential of a typed current
// density, its spectrum titled by condition and current density, its
// Elements road and a missing file.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "ModelWindowTest.h"
#include "platform/testing/ModalDoubles.h"
#include "kinetics/windows/TZnDisolveForm.h"

namespace pellucor::kinwin {
namespace {

using testing::ModelWindowTest;

// Drives the zinc-dissolution window through its own edits, buttons and radio buttons, then checks
// the shared program state, the chart series and the main window's counters. Tests that need data
// place the file before the window is built, because showing the window is what reads it. Reading
// fills the parameters and the curve but leaves the spectrum empty; the spectrum comes only with a
// click on the simulate button.
class ZnDisolveFormTest : public ModelWindowTest {
protected:
    void WithShippedFile() { Ship("zn_diss.dat"); }
};

TEST_F(ZnDisolveFormTest, FirstShowingReadsTheFileAndDrawsConditionOne) {
    WithShippedFile();
    TZnDisolveForm w;
    w.show();
    EXPECT_EQ(State().Spectrum.PointCount, 0);
    EXPECT_FALSE(State().Run.KineticData);
    EXPECT_EQ(w.Edit[1]->text(), "3E-9");
    EXPECT_EQ(w.Edit[11]->text(), "-20");
    EXPECT_EQ(w.Series(1).Count(), 40);
    EXPECT_EQ(w.Chart1->Title->Text, (std::vector<std::string>{"Current Density", "Condition C1"}));
    EXPECT_EQ(w.KineticRows().count(), 83);
    EXPECT_EQ(w.Edit[14]->text(), "-1.5");  // current density 0: the curve's first point
    EXPECT_EQ(w.circuit.code->text(), "(CR(LR)(LR)(LR))");
    testing::SaveScreenshot(w, "ZnDisolveForm");
}

TEST_F(ZnDisolveFormTest, TypedCurrentDensityGivesThePotentialAndTheSpectrum) {
    WithShippedFile();
    TZnDisolveForm w;
    w.show();
    // The keys arrive one by one as from a keyboard, and Edit[14] is read right after without a
    // button press, so the potential has to follow the typed text by itself.
    QTest::keyClicks(w.Edit[9], "0.55");
    const double E = ReadTypedNumber(w.Edit[14]->text().toStdString());
    // At zero current the potential is -1.5, so a positive current density must move it strictly
    // above that value.
    EXPECT_GT(E, -1.5);
    EXPECT_LT(E, -1.461);
    w.SimulateZBtn->click();
    const ProgramState& s = State();
    EXPECT_EQ(s.Spectrum.PointCount, 83);
    EXPECT_EQ(s.Files.ModelTitle, "C1, initial,  I = 0.55 ma per sqcm");
    EXPECT_TRUE(s.Run.PerAreaUnits);
    EXPECT_DOUBLE_EQ(s.Fit.SampleArea, 0.2);
    EXPECT_EQ(main.replots, 1);
    // A copy is needed here: s refers to the live state, and the second simulation overwrites
    // ZReal.
    const double perArea = s.Spectrum.ZReal[40];
    w.CheckBox1->setChecked(false);
    w.SimulateZBtn->click();
    // A value per area is the plain impedance times 0.2, so clearing the box makes it five times
    // larger: 10 would become 50.
    EXPECT_NEAR(s.Spectrum.ZReal[40], perArea / 0.2, 1e-9 * std::abs(perArea));
    EXPECT_FALSE(s.Run.PerAreaUnits);
    // Partials: three series that add up to 100 at every point.
    w.RadioButton[7]->click();
    // The loop below reads 40 points of the series, so a shorter one must end the test here.
    ASSERT_EQ(w.Series(3).Count(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_NEAR(w.Series(1).GetyValue(i) + w.Series(2).GetyValue(i) + w.Series(3).GetyValue(i), 100, 1e-9);
}

TEST_F(ZnDisolveFormTest, ConditionReReadsTheFileAndTheElementsRoad) {
    WithShippedFile();
    TZnDisolveForm w;
    w.show();
    // A marker value: choosing the condition has to replace it with the file's own figure.
    w.Edit[1]->setText("1");
    w.RadioButton[3]->click();
    EXPECT_EQ(w.Edit[1]->text(), "4.2E-9");
    EXPECT_EQ(w.Chart1->Title->Text.at(1), "Condition C3");
    w.RadioButton[8]->click();
    w.CheckBox2->setChecked(false);
    w.SimulateZBtn->click();
    EXPECT_EQ(State().Circuit.Code, "(CR(CR)(CR)(CR))");
    EXPECT_EQ(State().Params.ParamCount, 8);
    EXPECT_EQ(main.simulations, 2);
    EXPECT_EQ(w.Label5->text(), "Elements");
}

TEST_F(ZnDisolveFormTest, HelpRunsModally) {
    platform::testing::ScopedModalRunner modal;
    TZnDisolveForm w;
    // Neither shown nor given a data file, the window must still offer its help.
    w.HelpBitBtn->click();
    ASSERT_EQ(modal.runner.shown.size(), 1u);
    EXPECT_EQ(modal.runner.shown[0].caption, " Reaction Model : Zinc dissolution in sulfate medium ");
}

TEST_F(ZnDisolveFormTest, MissingFileIsNamedAndChangesNothing) {
    TZnDisolveForm w;
    w.show();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_NE(services.messages.transcript()[0].text.find("zn_diss.dat"), std::string::npos);
    EXPECT_EQ(State().Spectrum.PointCount, 0);
    w.SimulateZBtn->click();  // nothing read, no curve: the file named again, no spectrum
    ASSERT_EQ(services.messages.transcript().size(), 2u);
    EXPECT_NE(services.messages.transcript()[1].text.find("zn_diss.dat"), std::string::npos);
    EXPECT_FALSE(State().Run.KineticData);
    EXPECT_EQ(main.replots, 0);
}

}  // namespace
}  // namespace pellucor::kinwin
