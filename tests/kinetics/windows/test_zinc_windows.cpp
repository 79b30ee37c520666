// The zinc electrowinning and zinc electrocrystallization windows on the
// frame: what their first showing computes (without touching the shared
// data), the two roads, the potential clamps, the additions and variants,
// the curves with their extra steady states; screenshots of both windows,
// of the S-shaped curve and of the Nyquist plot of the three steady states.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "ModelWindowTest.h"
#include "chart/Series.h"
#include "core/SafeFile.h"
#include "kinetics/fitting/RateConstantFile.h"
#include "chart/widget/ChartWidget.h"
#include "kinetics/windows/TZnModelForm.h"
#include "kinetics/windows/TZnWinForm.h"

namespace pellucor::kinwin {
namespace {

using testing::ModelWindowTest;

class ZincWindowTest : public ModelWindowTest {
protected:
    void SetUp() override {
        ModelWindowTest::SetUp();
        std::filesystem::create_directories(State().Folders.KineticsFolder);
        for (const char* f : {"znwin.dat", "zndep.dat"})
            std::filesystem::copy_file(std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + f,
                                       State().Folders.KineticsFolder + f);
    }
    double SeriesY(TReactionModelForm& w, int s, int i) { return w.Series(s).GetyValue(i); }
};

// ---- zinc electrowinning -----------------------------------------------------

TEST_F(ZincWindowTest, ElectrowinningFirstShowingDrawsTheFiveCurrents) {
    State().Spectrum.PointCount = 5;
    TZnWinForm w;
    w.show();
    EXPECT_EQ(State().Spectrum.PointCount, 5);  // showing leaves the shared spectrum alone
    EXPECT_EQ(main.replots, 0);
    EXPECT_EQ(w.Edit[27]->text(), "-1.5");
    ASSERT_EQ(w.curveE.size(), 40u);
    EXPECT_DOUBLE_EQ(w.curveE.front(), -1.4);
    EXPECT_DOUBLE_EQ(w.curveE.back(), -1.54625);
    // I - E: five series in millivolts and mA/cm2; "Cathodic" negative,
    // "Total" the sum of the four others.
    for (int s = 1; s <= 5; ++s) ASSERT_EQ(w.Series(s).Count(), 40) << s;
    // (The series keep their points sorted by x.)
    EXPECT_DOUBLE_EQ(w.Series(1).GetxValue(39), -1400.0);
    EXPECT_NEAR(w.Series(1).GetxValue(0), -1546.25, 1e-9);
    for (int i = 0; i < 40; ++i) {
        EXPECT_LT(SeriesY(w, 2, i), 0.0);
        EXPECT_NEAR(SeriesY(w, 5, i), SeriesY(w, 1, i) + SeriesY(w, 2, i) + SeriesY(w, 3, i) + SeriesY(w, 4, i),
                    1e-9 * std::fabs(SeriesY(w, 5, i)));
    }
    EXPECT_EQ(w.Series(5).Title, "Total");
    EXPECT_EQ(w.Chart1->LeftAxis->Title->Caption, "CURRENT DENSITY (MA/SQCM)");
    EXPECT_EQ(w.Chart1->BottomAxis->Title->Caption, "POTENTIAL (MV)");
    EXPECT_EQ(w.KineticRows().count(), 83);
    EXPECT_EQ(w.ElementLabel[2]->text(), "Rt");
    testing::SaveScreenshot(w, "ZnWinForm");
}

TEST_F(ZincWindowTest, ElectrowinningPlotZClampsThePotentialAndWritesTheSpectrum) {
    TZnWinForm w;
    w.show();
    const struct {
        const char* typed;
        double used;
        const char* shown;
    } cases[] = {{"-1.3", -1.4, "-1.4"}, {"-1.7", -1.55, "-1.55"}, {"-1,45", -1.45, "-1.45"}};
    for (const auto& c : cases) {
        w.Edit[27]->setText(c.typed);
        w.SimulateZBtn->click();
        EXPECT_DOUBLE_EQ(State().Model.Potential, c.used) << c.typed;
        EXPECT_EQ(w.Edit[27]->text(), c.shown) << c.typed;
        EXPECT_EQ(State().Spectrum.PointCount, 83);
        EXPECT_TRUE(State().Run.KineticData && State().Run.PerAreaUnits);
        EXPECT_EQ(State().Files.ModelTitle, "ZnSO4 + H2SO4");
    }
    EXPECT_EQ(main.replots, 3);
    // Use Area cleared: ohm, the per-area values divided by 0.2 cm2.
    const double perArea = State().Spectrum.ZReal[40];
    w.CheckBox1->setChecked(false);
    w.SimulateZBtn->click();
    EXPECT_FALSE(State().Run.PerAreaUnits);
    EXPECT_NEAR(State().Spectrum.ZReal[40], perArea / 0.2, 1e-9 * perArea);
}


TEST_F(ZincWindowTest, ElectrowinningAdditionsReReadTheFile) {
    TZnWinForm w;
    w.show();
    EXPECT_EQ(w.Edit[2]->text(), "5E-8");
    w.Edit[1]->setText("7");  // an edit the next read discards
    w.RadioButton3->click();   // NiSO4: the third pair of every record
    EXPECT_EQ(w.addition, 3);
    EXPECT_EQ(w.Edit[1]->text(), "2E-7");
    EXPECT_EQ(w.Edit[2]->text(), "2E-7");
    w.RadioButton2->click();  // H2O2
    EXPECT_EQ(w.Edit[7]->text(), "3E-8");
    EXPECT_EQ(w.Edit[2]->text(), "2.5E-8");
    EXPECT_EQ(main.replots, 0);  // the spectrum is not recomputed
    w.SimulateZBtn->click();
    EXPECT_EQ(State().Files.ModelTitle, "ZnSO4 + H2SO4 + 0.4 M H2O2");
}

TEST_F(ZincWindowTest, ElectrowinningCircuitTypeAndElementsRoad) {
    TZnWinForm w;
    w.show();
    w.Edit[1]->setText("9");
    w.RadioButton5->click();  // (CR) based: labels, file values back
    EXPECT_EQ(w.CircuitLabel->text(), "(CR(CR)(CR)(CR)(CR))");
    EXPECT_EQ(w.ElementLabel[2]->text(), "Rp");
    EXPECT_EQ(w.ElementLabel[3]->text(), "C1");
    EXPECT_EQ(w.Edit[1]->text(), "1E-7");
    // Rp = 1/(1/Rt - sum 1/R_k)
    double g = w.point.invRt;
    for (int k = 1; k <= 4; ++k) g -= 1 / w.point.e[2 * k];
    EXPECT_EQ(w.Edit[37]->text(), ShowValue(1 / g));
    w.RadioButton8->click();
    EXPECT_EQ(w.SourceLabel->text(), "Elements");
    w.Edit[27]->setText("-1.7");
    w.SimulateZBtn->click();
    EXPECT_EQ(State().Circuit.Code, "(CR(CR)(CR)(CR)(CR))");
    EXPECT_EQ(main.simulations, 2);
    EXPECT_DOUBLE_EQ(State().Model.Potential, -1.55);
    EXPECT_EQ(w.Edit[27]->text(), "-1.7");  // the edit keeps its text
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(Windows().Par->StartText(i), w.Edit[35 + i]->text().toStdString()) << i;
}

// The linearisation takes steps 4, 7 and -7 as chemical: the shipped data
// (their b zero) give a spectrum without a word; a person who sets b4, b7
// or b-7 gets the spectrum and the note that it cannot follow the curve
// (the one example D's window shows), and its zero-frequency admittance
// indeed misses the slope of the window's own current.
TEST_F(ZincWindowTest, ElectrowinningNotesStepsItsLinearisationLeavesOut) {
    TZnWinForm w;
    w.show();
    for (QRadioButton* addition : {w.RadioButton2, w.RadioButton3, w.First}) {  // every shipped set
        addition->click();
        w.SimulateZBtn->click();
        EXPECT_EQ(State().Spectrum.PointCount, 83);
        EXPECT_TRUE(services.messages.transcript().empty()) << addition->text().toStdString();
    }
    const double E = -1.45;
    for (int edit : {16, 19, 20}) {  // b4, b7, b-7
        SCOPED_TRACE(edit);
        services.messages.clear();
        const QString before = w.Edit[edit]->text();
        w.Edit[edit]->setText("5");
        SetValue(w.Edit[27], E);
        w.SimulateZBtn->click();
        ASSERT_EQ(services.messages.transcript().size(), 1u);
        EXPECT_NE(services.messages.transcript()[0].text.find("b4, b7 and b-7 do not enter the spectrum"),
                  std::string::npos);
        EXPECT_EQ(State().Spectrum.PointCount, 83);  // the spectrum is written all the same
        // 1/Rt + Y_F(0) against -dI/dE of the same parameters.
        const double h = 1e-6;
        const double slope = -(kinmodels::ZnWinSteadyState(w.params, E + h).current -
                               kinmodels::ZnWinSteadyState(w.params, E - h).current) /
                             (2 * h);
        const double y0 = w.point.invRt + pellucor::FaradaicAdmittance(4, 0.0, w.point.a).re;
        EXPECT_GT(std::fabs(y0 - slope), 1e-3 * std::fabs(slope));
        w.Edit[edit]->setText(before);
    }
    services.messages.clear();
    w.SimulateZBtn->click();
    EXPECT_TRUE(services.messages.transcript().empty());
}

// Coincident poles (k04 = 1e-7 puts the Zn* relaxation on the ZnH/Zn+
// one at -1.4 V) give a message and no spectrum, never NaN elements; a
// missing file is reported and leaves the parameters as they were.
TEST_F(ZincWindowTest, ElectrowinningDegeneratePolesAndMissingFileAreReported) {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(State().Folders.KineticsFolder + "znwin.dat", kinfit::RateConstantByteLimit, &text));
    const std::string k4 = "k4      1 2e-08 0 2e-08 0 2e-08 0";
    ASSERT_NE(text.find(k4), std::string::npos);
    text.replace(text.find(k4), k4.size(), "k4      1 1e-07 0 1e-07 0 1e-07 0");
    std::ofstream(State().Folders.KineticsFolder + "znwin.dat") << text;
    State().Spectrum.PointCount = 5;
    TZnWinForm w;
    w.show();
    w.Edit[27]->setText("-1.4");
    const size_t before = services.messages.transcript().size();
    w.SimulateZBtn->click();
    ASSERT_EQ(services.messages.transcript().size(), before + 1);
    EXPECT_NE(services.messages.transcript().back().text.find("-1.4"), std::string::npos);
    EXPECT_EQ(State().Spectrum.PointCount, 5);
    EXPECT_EQ(main.replots, 0);
    for (int i = 28; i <= 45; ++i) EXPECT_FALSE(w.Edit[i]->text().contains("nan", Qt::CaseInsensitive)) << i;

    std::filesystem::remove(State().Folders.KineticsFolder + "znwin.dat");
    w.Edit[1]->setText("3E-7");
    w.RadioButton3->click();
    ASSERT_EQ(services.messages.transcript().size(), before + 2);
    EXPECT_NE(services.messages.transcript().back().text.find("znwin.dat"), std::string::npos);
    EXPECT_EQ(w.Edit[1]->text(), "3E-7");
}

// ---- zinc electrocrystallization ------------------------------------------------

TEST_F(ZincWindowTest, ElectrocrystallizationShowsEverySteadyState) {
    TZnModelForm w;
    w.show();
    EXPECT_EQ(main.replots, 0);
    EXPECT_EQ(w.Edit[14]->text(), "0.04");
    EXPECT_EQ(w.Edit[9]->text(), "2.6E-7");  // a0-7 = a07/ratio
    EXPECT_EQ(w.Label17->text(), "(CR(LR)(LR)(LR))");
    // 80 curve points, then two extra steady states per potential with three.
    int three = 0;
    for (int j = 1; j <= 80; ++j) three += kinmodels::ZnCrystSteadyStates(w.params, kinmodels::ZnCrystCurvePotential(j)).count == 3;
    EXPECT_GT(three, 30);
    EXPECT_EQ(w.Series(3).Count(), 80 + 2 * three);
    // At 40 mV the I - E plot has three points: the smallest root in curve
    // order, the other two among the appended ones.
    int at40 = 0;
    for (int i = 0; i < w.Series(3).Count(); ++i) at40 += std::fabs(w.Series(3).GetxValue(i) - 40.0) < 1e-9;
    EXPECT_EQ(at40, 3);
    EXPECT_EQ(w.Series(3).Title, "Total");
    // The spectrum of the default choice "Lowest": the middle root.
    EXPECT_EQ(w.kinetics.chosen, 1);
    EXPECT_EQ(w.Label2->text(), ShowValue(1000 * w.kinetics.roots.states[1].current));
    testing::SaveScreenshot(w, "ZnModelForm");
}

TEST_F(ZincWindowTest, ElectrocrystallizationPlotZClampsAndChoosesTheRoot) {
    TZnModelForm w;
    w.show();
    w.Edit[14]->setText("0.08");
    w.SimulateZBtn->click();
    EXPECT_EQ(w.Edit[14]->text(), "0.05");
    EXPECT_DOUBLE_EQ(State().Model.Potential, 0.05);
    EXPECT_EQ(w.kinetics.roots.count, 1);
    w.Edit[14]->setText("0.01");
    w.SimulateZBtn->click();
    EXPECT_EQ(w.Edit[14]->text(), "0.03");
    EXPECT_EQ(State().Spectrum.PointCount, 83);
    EXPECT_TRUE(State().Run.KineticData);
    EXPECT_TRUE(State().Run.PerAreaUnits);
    EXPECT_EQ(State().Files.ModelTitle, "Electrocrystallaization of Zn,  Sim A");

    // Three roots at 40 mV: "Lowest" the middle, "Medium" the largest,
    // "Highest" the smallest; each its own spectrum.
    w.Edit[14]->setText("0.04");
    const std::pair<QRadioButton*, int> cases[] = {{w.RadioButton2, 1}, {w.RadioButton3, 2}, {w.First, 0}};
    std::vector<double> z1;
    for (const auto& [radio, index] : cases) {
        radio->setChecked(true);
        w.SimulateZBtn->click();
        EXPECT_EQ(w.kinetics.chosen, index);
        EXPECT_EQ(w.kinetics.state.theta, w.kinetics.roots.states[static_cast<size_t>(index)].theta);
        z1.push_back(State().Spectrum.ZReal[83]);
    }
    EXPECT_NE(z1[0], z1[1]);
    EXPECT_NE(z1[1], z1[2]);
}

TEST_F(ZincWindowTest, ElectrocrystallizationElementsRoadAndVariants) {
    TZnModelForm w;
    w.show();
    w.CheckBox1->setChecked(false);
    w.Edit[14]->setText("0.3");
    w.SimulateZBtn->click();
    EXPECT_EQ(State().Circuit.Code, "(CR(LR)(LR)(LR))");
    EXPECT_EQ(main.simulations, 2);
    EXPECT_EQ(w.Label28->text(), "Elements");
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(Windows().Par->StartText(i), w.Edit[30 + i]->text().toStdString()) << i;
    EXPECT_EQ(main.replots, 0);
    // Simul B: other site concentrations, the curve again, no new spectrum.
    w.RadioButton6->click();
    EXPECT_EQ(w.Edit[22]->text(), "2.72E-7");
    EXPECT_EQ(w.Edit[23]->text(), "1.904E-8");
    EXPECT_EQ(w.Edit[24]->text(), "2.72E-10");
    EXPECT_EQ(main.replots, 0);
    w.RadioButton5->click();
    EXPECT_EQ(w.Edit[23]->text(), "9.067E-11");
}

// The S-shaped curve (I - E with every steady state) and the Nyquist plots
// of the three steady states at 40 mV, for a reviewer; the three spectra
// differ point by point.
TEST_F(ZincWindowTest, NyquistPlotsOfTheThreeSteadyStates) {
    TZnModelForm w;
    w.show();
    w.Edit[14]->setText("0.04");
    chart::TChartWidget nyq;
    nyq.resize(640, 480);
    nyq.SetView3D(false);
    nyq.Title->SetText({"Zinc electrocrystallization at 40 mV", "three steady states"});
    nyq.BottomAxis->Title->SetCaption("Z' (ohm cm2)");
    nyq.LeftAxis->Title->SetCaption("-Z'' (ohm cm2)");
    std::vector<std::unique_ptr<chart::TPointSeries>> series;
    const std::pair<QRadioButton*, const char*> roots[] = {
        {w.First, "smallest root"}, {w.RadioButton2, "middle root"}, {w.RadioButton3, "largest root"}};
    const chart::TColor colours[3] = {chart::clRed, chart::clGreen, chart::clBlue};
    for (int r = 0; r < 3; ++r) {
        roots[r].first->setChecked(true);
        w.SimulateZBtn->click();
        auto s = std::make_unique<chart::TPointSeries>();
        s->SetParentChart(&nyq);
        s->SetSeriesColor(colours[r]);
        s->SetTitle(roots[r].second);
        const auto& rows = w.KineticRows();
        for (int i = 0; i < rows.count(); ++i)
            s->AddXY(rows.zReal[static_cast<size_t>(i)], rows.zImag[static_cast<size_t>(i)], "", chart::UseSeriesColor);
        EXPECT_EQ(s->Count(), 83);
        series.push_back(std::move(s));
    }
    // The low-frequency ends lie apart: three different steady states.
    EXPECT_NE(series[0]->GetxValue(82), series[1]->GetxValue(82));
    EXPECT_NE(series[1]->GetxValue(82), series[2]->GetxValue(82));
    nyq.grab().save(QString(PELLUCOR_BUILD_DIR) + "/ZnModelNyquist.png");
    w.RadioButton1->click();  // I - E, the S-shaped curve
    w.Chart1->grab().save(QString(PELLUCOR_BUILD_DIR) + "/ZnModelSCurve.png");
}

}  // namespace
}  // namespace pellucor::kinwin
