// The reaction-model frame on the simple passivation window: its two roads
// (what each writes into the shared state and which windows it updates),
// the run lock, refusals of values that are not finite, the point limit,
// showing without touching the shared data, close, copy and pictures.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ModelWindowTest.h"
#include "kinetics/windows/TPrimitForm.h"

namespace pellucor::kinwin {
namespace {

using testing::ModelWindowTest;

class PrimitFormTest : public ModelWindowTest {
protected:
    // A state that holds a fitted measured spectrum.
    void FittedData() {
        ProgramState& s = State();
        s.Spectrum.PointCount = 5;
        s.Spectrum.ZReal[1] = 77;
        RunState& r = s.Run;
        r.DataLoaded = r.ModelValid = r.ParamsValid = r.ResultsComputed = true;
        r.SimulateMode = r.KineticData = r.SimulatedResults = false;
        s.Group.GroupMode = true;
        s.Model.Potential = -0.2;
        s.Files.ModelTitle = "measured";
    }
    // Also requires that no replot or simulation has been asked for since the test began, so it
    // only fits before a road has succeeded. The when text names the step or case in a failure.
    void ExpectFittedDataKept(const char* when) {
        const ProgramState& s = State();
        EXPECT_EQ(s.Spectrum.PointCount, 5) << when;
        EXPECT_EQ(s.Spectrum.ZReal[1], 77) << when;
        EXPECT_TRUE(s.Run.DataLoaded && s.Run.ModelValid && s.Run.ParamsValid && s.Run.ResultsComputed) << when;
        EXPECT_FALSE(s.Run.SimulateMode || s.Run.KineticData || s.Run.SimulatedResults) << when;
        EXPECT_TRUE(s.Group.GroupMode) << when;
        EXPECT_EQ(s.Model.Potential, -0.2) << when;
        EXPECT_EQ(s.Files.ModelTitle, "measured") << when;
        EXPECT_EQ(main.replots, 0) << when;
        EXPECT_EQ(main.simulations, 0) << when;
    }
};

TEST_F(PrimitFormTest, CreatingAndShowingLeaveTheSharedDataAlone) {
    FittedData();
    TPrimitForm w;
    // The second showing checks that reopening the window is as harmless as opening it.
    w.show();
    w.hide();
    w.show();
    ExpectFittedDataKept("after creating and showing");
    // Its own curve: 30 points from -0.375 V to 0.35 V, drawn as style 2.
    ASSERT_EQ(w.curveE.size(), 30u);
    // Thirty points make 29 intervals: (0.35 + 0.375) / 29 = 0.025 V apart if evenly spaced.
    EXPECT_DOUBLE_EQ(w.curveE.front(), -0.375);
    EXPECT_DOUBLE_EQ(w.curveE.back(), 0.35);
    EXPECT_EQ(w.Series(1).Count(), 30);
    // Style 2 puts the current on the bottom axis, and that is the axis drawn logarithmically.
    EXPECT_TRUE(w.Chart1->BottomAxis->Logarithmic());
    EXPECT_EQ(w.Edit[11]->text(), "-261.9");
    EXPECT_EQ(w.Label29->text(), "0.9866");
    testing::SaveScreenshot(w, "PrimitForm");
}

TEST_F(PrimitFormTest, KineticsRoadWritesAKineticSpectrumAndReplots) {
    FittedData();
    // FittedData leaves this flag false; setting it here lets the later check prove that the road
    // clears it.
    State().Run.SimulateMode = true;
    TPrimitForm w;
    w.Edit[10]->setText("0,1");  // a decimal comma reads as well
    w.Calculate->click();
    const ProgramState& s = State();
    EXPECT_EQ(s.Spectrum.PointCount, 83);
    EXPECT_EQ(s.Spectrum.PointCountReal, 5);
    EXPECT_NEAR(s.Spectrum.ZReal[1], 1.82449808e-5, 1e-10);
    // At high frequency the 2E-6 capacitance dominates: 1 / (2 pi * 1e6 * 2e-6) = 0.0796. The
    // stored value is positive, so ZImag holds the negated imaginary part.
    EXPECT_NEAR(s.Spectrum.ZImag[1], 0.0795774839, 1e-9);
    // Agrees with a sweep that starts at 1e6 and divides by 1.25 per point: 1e6 / 1.25^82 =
    // 0.01131. Points are counted from 1, so index 83 is the last.
    EXPECT_NEAR(s.Spectrum.Frequency[83], 0.0113078212, 1e-9);
    EXPECT_TRUE(s.Run.DataLoaded && s.Run.KineticData);
    EXPECT_FALSE(s.Run.ModelValid || s.Run.ParamsValid || s.Run.SimulateMode || s.Run.ResultsComputed ||
                 s.Run.SimulatedResults);
    EXPECT_FALSE(s.Run.PerAreaUnits);
    EXPECT_FALSE(s.Group.GroupMode);
    EXPECT_EQ(s.Files.ModelTitle, "Simple Passivation Model");
    EXPECT_EQ(s.Model.ChartTitle2, "E (V) = 0.1");
    EXPECT_EQ(s.Run.PlotKind, 1);
    // This road writes the spectrum itself and asks for one replot; the simulator is the elements
    // road's business.
    EXPECT_EQ(main.replots, 1);
    EXPECT_EQ(main.simulations, 0);
    EXPECT_EQ(w.Label13->text(), "Kinetics + E");
    EXPECT_EQ(w.Edit[13]->text(), "149.3");
    // The shown coefficients fit the elements 0.05425 and 149.3: 1 / (0.05425 * 149.3) = 0.1235
    // for edit 15, and -0.1235 / 149.3 = -0.000827 here.
    EXPECT_EQ(w.Edit[14]->text(), "-0.0008271");
    EXPECT_EQ(w.Edit[15]->text(), "0.1235");
    EXPECT_EQ(w.KineticRows().count(), 83);

    // The potential as typed on this road, unclamped.
    w.Edit[10]->setText("0.7");
    w.Calculate->click();
    EXPECT_DOUBLE_EQ(State().Model.Potential, 0.7);
}

TEST_F(PrimitFormTest, ElementsRoadSendsTheCircuitTwice) {
    FittedData();
    TPrimitForm w;
    // Clearing the box selects the elements road; checked means kinetics.
    w.CheckBox1->setChecked(false);
    w.Edit[10]->setText("0.7");
    w.Calculate->click();
    const ProgramState& s = State();
    EXPECT_EQ(s.Circuit.Code, "(CR(CR))");
    EXPECT_EQ(main.comboText, "(CR(CR))");
    EXPECT_EQ(main.simulatorCode, "(CR(CR))");
    EXPECT_EQ(main.simulations, 2);
    EXPECT_EQ(main.undoBodies, 1);
    EXPECT_EQ(s.Params.ParamCount, 4);
    const ParamWindow& par = *Windows().Par;
    // Start values are the texts of the element edits. Typing 0.7 did not recompute them: -261.9
    // is still the value the window starts with.
    EXPECT_EQ(par.StartText(1), "2E-6");
    EXPECT_EQ(par.StartText(2), "-261.9");
    EXPECT_EQ(par.StartText(3), "0.05425");
    EXPECT_EQ(par.StartText(4), "149.3");
    EXPECT_TRUE(s.Run.SimulateMode && s.Run.ModelValid && s.Run.ParamsValid);
    // DataLoaded was seeded true, so this shows that the road drops it.
    EXPECT_FALSE(s.Run.KineticData || s.Run.DataLoaded);
    // Clamped to the window's range on this road.
    EXPECT_DOUBLE_EQ(s.Model.Potential, 0.5);
    EXPECT_EQ(w.Label13->text(), "Elements");
    // The coefficients from the element edits (4 digits as shown).
    EXPECT_EQ(w.Edit[15]->text(), "0.1235");
    EXPECT_EQ(main.replots, 0);
}

TEST_F(PrimitFormTest, RoadsWaitWhileAFitRuns) {
    FittedData();
    TPrimitForm w;
    main.running = true;
    for (bool kinetic : {true, false}) {
        w.CheckBox1->setChecked(kinetic);
        w.Calculate->click();
        ExpectFittedDataKept(kinetic ? "kinetic road" : "elements road");
    }
    // One entry per click: both roads ask for the run lock under the same command name.
    EXPECT_EQ(main.refusedCommands, (std::vector<std::string>{"Plot Z", "Plot Z"}));
}

TEST_F(PrimitFormTest, NoFiniteSteadyStateIsReportedAndChangesNothing) {
    // The field edit is an index into w.Edit. Both 0 and 1e5 are finite as typed, so the refusal
    // has to come from the computed steady state and not from reading the edit.
    struct Case {
        const char* name;
        int edit;
        const char* text;
    } cases[] = {
        {"zero site density", 8, "0"},
        {"overflowing exponent", 4, "1e5"},
        {"text for the site density", 8, "abc"},
    };
    for (const auto& c : cases) {
        // State, messages and window start afresh for each case, so the count of one message below
        // belongs to this case alone. The main window's counters run on and must stay zero
        // throughout.
        FittedData();
        services.messages.clear();
        TPrimitForm w;
        w.Edit[c.edit]->setText(c.text);
        w.Calculate->click();
        ExpectFittedDataKept(c.name);
        // Must be an ASSERT, because the next line indexes the first message.
        ASSERT_EQ(services.messages.transcript().size(), 1u) << c.name;
        EXPECT_NE(services.messages.transcript()[0].text.find("finite"), std::string::npos) << c.name;
    }
}

TEST_F(PrimitFormTest, SpectrumStopsAtThePointLimit) {
    // Thirty decades at a factor of 1.25 per point would need about 310 points, well past the
    // limit of 199. The sweep begins at the highest frequency, so the low end is what gets cut.
    State().Options.MinFreqExponent = -20;
    State().Options.MaxFreqExponent = 10;
    TPrimitForm w;
    w.Calculate->click();
    EXPECT_EQ(State().Spectrum.PointCount, 199);
    EXPECT_DOUBLE_EQ(State().Spectrum.Frequency[1], 1e10);
}

TEST_F(PrimitFormTest, CloseClampsTheWindowsPotentialAndHides) {
    FittedData();
    TPrimitForm w;
    w.show();
    w.Edit[10]->setText("-0.9");
    w.CloseBtn->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Edit[10]->text(), "-0.5");
    EXPECT_DOUBLE_EQ(w.E, -0.5);
    // The clamped -0.5 stays in the window; the shared potential must still be the seeded -0.2.
    ExpectFittedDataKept("after close");
}

TEST_F(PrimitFormTest, PlotStylesAndReset) {
    TPrimitForm w;
    struct Case {
        QRadioButton* radio;
        bool logX, logY;
        const char* bottom;
        const char* left;
        const char* title;
    } cases[] = {
        {w.RadioButton1, false, true, "POTENTIAL, V", "CURRENT, A/SQCM", "log(I) vs E"},
        {w.RadioButton2, true, false, "CURRENT, A/SQCM", "POTENTIAL, V", "E vs log(I)"},
        {w.RadioButton3, false, false, "POTENTIAL", "SURFACE COVERAGE", "Surface coverage"},
    };
    for (const auto& c : cases) {
        c.radio->click();
        EXPECT_EQ(w.Chart1->BottomAxis->Logarithmic(), c.logX) << c.title;
        EXPECT_EQ(w.Chart1->LeftAxis->Logarithmic(), c.logY) << c.title;
        EXPECT_EQ(w.Chart1->BottomAxis->Title->Caption, c.bottom) << c.title;
        EXPECT_EQ(w.Chart1->LeftAxis->Title->Caption, c.left) << c.title;
        EXPECT_EQ(w.Chart1->Title->Text.at(0), c.title);
        // Still 30 after several style changes, so a redraw replaces the points and does not
        // append to them.
        EXPECT_EQ(w.Series(1).Count(), 30) << c.title;
    }
    w.Edit[1]->setText("5");
    w.Edit[10]->setText("0.3");
    w.InitBitBtn->click();
    EXPECT_EQ(w.Edit[1]->text(), "0.0001");
    EXPECT_EQ(w.Edit[10]->text(), "0.1");
    // Reset restores the edits but keeps the plot style, here 3 from the last case above.
    EXPECT_EQ(w.plotStyle, 3);
}

TEST_F(PrimitFormTest, PicturesFallBackToNone) {
    // Each picture gets its own plain colour, so a single pixel tells which file was loaded.
    testing::WritePicture(State().Folders.BmpFolder + "NONE.BMP", qRgb(0, 0, 255));
    testing::WritePicture(State().Folders.BmpFolder + "PassModel.BMP", qRgb(255, 0, 0));
    TPrimitForm w;
    w.show();
    // No "(CR(CR)).BMP" in the folder: the circuit image shows NONE.BMP.
    EXPECT_EQ(w.Image1->pixmap().toImage().pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(w.Image2->pixmap().toImage().pixel(5, 5), qRgb(255, 0, 0));
    testing::WritePicture(State().Folders.BmpFolder + "(CR(CR)).BMP", qRgb(0, 255, 0));
    // Pictures are looked up again on a new showing, so the file just written replaces the
    // fallback.
    w.hide();
    w.show();
    EXPECT_EQ(w.Image1->pixmap().toImage().pixel(5, 5), qRgb(0, 255, 0));
}

TEST_F(PrimitFormTest, CopyPutsThePlotOnTheClipboardAndKeepsTheColour) {
    TPrimitForm w;
    w.CopyBitBtn->click();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].text, "Copied plot to clipboard.");
    EXPECT_EQ(services.messages.transcript()[0].caption, "Ready to paste!!!");
    // Read after the copy, so any colour change made for the picture has to be undone by then.
    EXPECT_EQ(w.Chart1->Color, chart::clBtnFace);
}

}  // namespace
}  // namespace pellucor::kinwin
