// The nickel and chromium windows, which determine kinetic parameters by
// the pattern search: results from the optimum ("Pars in YF", "Z value",
// crkbs.dat), types honoured, the chromium search once per program run, the
// data-set dialog (Cancel changes nothing); screenshots after a search.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ModelWindowTest.h"
#include "core/SafeFile.h"
#include "kinetics/fitting/KineticFitData.h"
#include "dialogs/input/TSelectNdxForm.h"
#include "kinetics/windows/TCrModelForm.h"
#include "kinetics/windows/TNickelForm.h"
#include "platform/testing/ModalDoubles.h"
#include "tools/circuitpics/MechanismPicture.h"
#include "kinetics/FitDataText.h"
#include "kinetics/ReadWithReason.h"

namespace pellucor::kinwin {
namespace {

using testing::ModelWindowTest;

class PatternWindowTest : public ModelWindowTest {
protected:
    void SetUp() override {
        ModelWindowTest::SetUp();
        std::filesystem::create_directories(State().Folders.KineticsFolder);
        for (const char* f : {"ni_dep.dat", "cr_passn2.dat"})
            std::filesystem::copy_file(std::string(PELLUCOR_KINETICS_FILES_DIR) + "/" + f,
                                       State().Folders.KineticsFolder + f);
    }
    std::string Read(const std::string& name) {
        std::string text;
        ReadWholeFile(State().Folders.KineticsFolder + name, kinfit::FitDataByteLimit, &text);
        return text;
    }
};

// ---- nickel ----------------------------------------------------------------------

TEST_F(PatternWindowTest, NickelSearchShowsTheOptimum) {
    TNickelForm w;
    w.show();
    EXPECT_EQ(w.Edit[10]->text(), "-0.95");
    ASSERT_EQ(w.curveE.size(), 30u);
    EXPECT_DOUBLE_EQ(w.curveE.front(), -1.125);
    EXPECT_NEAR(w.curveE.back(), -0.4, 1e-12);
    const DVector start = w.values;
    w.RadioButton8->setChecked(true);
    w.ProceedBtn->click();
    ASSERT_TRUE(w.lastSearch.search.ran);
    EXPECT_EQ(w.Label5->text(), "Done!");
    // The other answer the data cannot tell from this one is named, with the
    // values shown.
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    const DVector other = kinmodels::NickelMirror(w.values);
    EXPECT_EQ(services.messages.transcript()[0].text, kinmodels::NickelMirrorMessage(w.values, other));
    EXPECT_NE(services.messages.transcript()[0].text.find("b1 = 10, b3 = 20"), std::string::npos);
    // The values the file's elements were made from: theta = 1/2 at -1.02 V
    // with 10 mA/cm2 there, b1 = 20, b3 = 10 (the file starts 10 to 30 % off).
    const double bk3 = 0.01 / (96489.0 * 0.001);
    const double truth[5] = {0, bk3 * std::exp(20 * -1.02), bk3 / (1e-6 * std::exp(10 * 1.02)), 20, 10};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(w.values[i] / truth[i], 1.0, 1e-6) << i;
        EXPECT_NEAR(start[i] / truth[i], 1.0, 0.31) << i;
    }
    // Types: 1 moves, the others ([NiOH+], beta) keep their values.
    for (int i = 1; i <= 6; ++i) {
        if (w.data.params[static_cast<size_t>(i - 1)].type != 1) {
            EXPECT_EQ(w.values[i], start[i]) << i;
        }
    }
    const auto targets = kinmodels::NickelTargets(w.data);
    const double atStart = kinmodels::NickelObjective(kinmodels::NickelFromValues(start), w.data, targets);
    std::vector<kinmodels::NickelCompared> model;
    const double atOptimum = kinmodels::NickelObjective(w.Params(), w.data, targets, &model);
    EXPECT_LT(atOptimum, atStart);
    EXPECT_EQ(w.Edit[5]->text(), ShowValue(atOptimum / 12));
    const auto& o = State().Options;
    EXPECT_EQ(w.Edit[14]->text(),
              ShowValue(kinmodels::NickelImpedanceChiSquare(targets, model, w.cdl, w.re, o.MinFreqExponent,
                                                            o.MaxFreqExponent)));
    EXPECT_EQ(w.Edit[1]->text(), ShowValue(w.values[1]));
    // The spectrum of the result follows.
    EXPECT_EQ(main.replots, 1);
    EXPECT_TRUE(State().Run.KineticData);
    testing::SaveScreenshot(w, "NickelForm");
}

// A search that stops at its limit says so: no "Done!", a message.
TEST_F(PatternWindowTest, NickelSearchStoppedAtItsLimitIsNotDone) {
    TNickelForm w;
    w.show();
    w.searchRule.finishEvaluations = 12;
    w.RadioButton8->setChecked(true);
    w.ProceedBtn->click();
    ASSERT_TRUE(w.lastSearch.search.ran);
    EXPECT_TRUE(w.lastSearch.search.stoppedAtLimit);
    EXPECT_EQ(w.Label5->text(), "Not at a minimum");
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_NE(services.messages.transcript()[0].text.find("stopped at its limit"), std::string::npos);
    // Proceeding again continues from there and arrives.
    w.searchRule = kinfit::NickelRule();
    w.ProceedBtn->click();
    EXPECT_EQ(w.Label5->text(), "Done!");
    ASSERT_EQ(services.messages.transcript().size(), 2u);  // the two answers
    EXPECT_NE(services.messages.transcript()[1].text.find("cannot tell"), std::string::npos);
}

// The mechanism picture is the one the build draws into the bmp folder,
// not "NONE.BMP".
TEST_F(PatternWindowTest, NickelShowsItsMechanismPicture) {
    testing::WritePicture(State().Folders.BmpFolder + "NONE.BMP", qRgb(0, 0, 255));
    ASSERT_EQ(circuitpics::WriteMechanismPictures(State().Folders.BmpFolder), 0);
    TNickelForm w;
    w.show();
    const QImage shown = w.Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const circuitpics::MechanismDescription* nickel = nullptr;
    for (const auto& m : circuitpics::ModelMechanisms())
        if (m.fileName == "NiDepModel.BMP") nickel = &m;
    ASSERT_NE(nickel, nullptr);
    const QImage drawn = circuitpics::DrawMechanismPicture(*nickel).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), drawn.size());
    EXPECT_TRUE(shown == drawn);
    // The species boxes are there: the top edge of the middle box is dark.
    const auto layout = circuitpics::LayOutMechanism(*nickel);
    const auto map = circuitpics::MapMechanism(layout, drawn.width(), drawn.height());
    const QRectF box = layout.boxes[1];
    const int y = static_cast<int>(std::floor(map.dy + map.scale * box.top()));
    const int x = static_cast<int>(std::floor(map.dx + map.scale * box.center().x()));
    EXPECT_TRUE(qGray(shown.pixel(x, y)) < 128 || qGray(shown.pixel(x, y + 1)) < 128);
    EXPECT_NE(shown.pixel(5, 5), qRgb(0, 0, 255));
    testing::SaveScreenshot(w, "NickelFormPicture");
}

TEST_F(PatternWindowTest, NickelMeasuredElementsAndClose) {
    // A measured L of 0 shows 9.99E19.
    std::string text = Read("ni_dep.dat");
    kinfit::KineticFitData d;
    std::string err;
    ASSERT_TRUE(ReadWithReason(kinfit::ParseKineticFitData(text, "ni_dep.dat", kinfit::FitDataLayout::Basic, d), err));
    d.measured[1][3] = 0.0;
    std::ofstream(State().Folders.KineticsFolder + "ni_dep.dat") << FitDataText(d);
    TNickelForm w;
    w.show();
    w.MeasuredAt[2]->click();
    EXPECT_EQ(w.Edit[10]->text(), "-0.98");
    w.RadioButton5->setChecked(true);
    w.CurrentBitBtn->click();
    EXPECT_EQ(w.Edit[12]->text(), "9.99E19");
    EXPECT_EQ(w.Label30->text(), "Elements");
    EXPECT_EQ(main.simulations, 1);  // once in this window
    EXPECT_EQ(State().Circuit.Code, "R(CR(LR))");
    const struct {
        const char* typed;
        const char* after;
    } cases[] = {{"-0.3", "-0.5"}, {"-2", "-1.2"}, {"-0.8", "-0.8"}};
    for (const auto& c : cases) {
        w.show();
        w.Edit[10]->setText(c.typed);
        w.CloseBtn->click();
        EXPECT_EQ(w.Edit[10]->text(), c.after) << c.typed;
    }
}

// ---- chromium ---------------------------------------------------------------------

TEST_F(PatternWindowTest, ChromiumFirstShowingIntegratesTheInitialParameters) {
    TCrModelForm w;
    w.show();
    EXPECT_FALSE(std::filesystem::exists(State().Folders.KineticsFolder + "crkbs.dat"));  // no search yet
    ASSERT_EQ(w.Series(1).Count(), 80);
    EXPECT_DOUBLE_EQ(w.Series(1).GetxValue(0), 0.005);
    EXPECT_DOUBLE_EQ(w.Series(1).GetxValue(79), 0.4);
    EXPECT_EQ(w.Chart1->Title->Text[1], "Initial values of kinetic parameters");
    EXPECT_EQ(w.Edit[14]->text(), "0.1");
    for (int i = 1; i <= 26; ++i) {
        EXPECT_EQ(w.CheckBox[static_cast<size_t>(i)]->isChecked(), w.data.params[static_cast<size_t>(i - 1)].type == 0) << i;
        EXPECT_EQ(w.Edit[static_cast<size_t>(14 + i)]->text(), ShowValue(w.data.params[static_cast<size_t>(i - 1)].value));
    }
    // The element edits hold the values at the curve's last potential.
    const kinmodels::CrElements el = kinmodels::CrElementValues(w.initial, 0.395);
    for (int i = 1; i <= 13; ++i) EXPECT_EQ(w.Edit[static_cast<size_t>(i)]->text(), ShowValue(el.e[static_cast<size_t>(i)])) << i;
}

// After the nickel window set the program's potential to -0.95 V (outside
// this model's range), "Proceed" leaves the element values of 0.395 V in the
// element edits; only the E edit shows the program's potential.
TEST_F(PatternWindowTest, ChromiumElementsAfterTheCurveBelongToItsLastPotential) {
    TCrModelForm cr;
    cr.show();
    TNickelForm ni;
    ni.show();
    ni.CurrentBitBtn->click();  // "Plot Z" on "Kinetics + E" at -0.95 V
    ASSERT_DOUBLE_EQ(State().Model.Potential, -0.95);
    cr.IvsEplot->click();  // "Proceed" with "Init. guess"
    const kinmodels::CrElements el = kinmodels::CrElementValues(cr.initial, 0.395);
    for (int i = 1; i <= 13; ++i)
        EXPECT_EQ(cr.Edit[static_cast<size_t>(i)]->text(), ShowValue(el.e[static_cast<size_t>(i)])) << i;
    EXPECT_EQ(cr.Edit[14]->text(), "-0.95");
    EXPECT_GT(ReadValue(cr.Edit[3]), -1e7);  // not the Rt of -0.95 V (-9.389E7)
}

// A damaged "cr_passn2.dat" is told once per command, though each command
// reads it more than once.
TEST_F(PatternWindowTest, ChromiumDamagedFileIsToldOncePerCommand) {
    std::ofstream(State().Folders.KineticsFolder + "cr_passn2.dat", std::ios::trunc) << "26\n1.0 1 k01\n20 x b1\n";
    TCrModelForm w;
    w.show();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_NE(services.messages.transcript()[0].text.find("cr_passn2.dat"), std::string::npos);
    w.IvsEplot->click();
    EXPECT_EQ(services.messages.transcript().size(), 2u);
    w.OptimizeBtn->setChecked(true);
    w.IvsEplot->click();
    EXPECT_EQ(services.messages.transcript().size(), 3u);
    EXPECT_EQ(w.Label2->text(), "Not computed...");
}

TEST_F(PatternWindowTest, ChromiumSearchRunsOnceAndWritesTheOptimum) {
    TCrModelForm w;
    w.show();
    w.searchRule.sweeps = 3;  // a shorter search for the test
    w.searchRule.maxPasses = 2;
    w.OptimizeBtn->setChecked(true);
    w.IvsEplot->click();
    ASSERT_TRUE(w.searchDone);
    EXPECT_EQ(w.Label2->text(), "Done!");
    EXPECT_EQ(w.Chart1->Title->Text[1], "Optimum values of kinetic parameters");
    // Types: 0 never moves, 2 stays inside (5, 100).
    for (int i = 1; i <= w.data.paramCount(); ++i) {
        const auto& rec = w.data.params[static_cast<size_t>(i - 1)];
        const double v = w.optimum[static_cast<size_t>(i)];
        if (rec.type == 0) {
            EXPECT_EQ(v, rec.value) << rec.name;
        }
        if (rec.type == 2) {
            EXPECT_TRUE(std::fabs(v) > 5 && std::fabs(v) < 100) << rec.name;
        }
        EXPECT_EQ(w.Edit[static_cast<size_t>(14 + i)]->text(), ShowValue(v)) << rec.name;
    }
    // Never worse than the start.
    EXPECT_LE(kinmodels::CrObjective(w.optimum, w.data), kinmodels::CrObjective(w.initial, w.data));
    // crkbs.dat: the optimum and the model values at the optimum.
    std::vector<std::vector<double>> model;
    kinmodels::CrObjective(w.optimum, w.data, &model);
    std::istringstream in(Read("crkbs.dat"));
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        std::istringstream f(line);
        if (lines <= 26) {
            std::string name;
            int type = 0;
            double initial = 0, optimum = 0;
            f >> name >> type >> initial >> optimum;
            EXPECT_NEAR(optimum, w.optimum[static_cast<size_t>(lines)], 1e-5 * std::fabs(optimum)) << name;
        } else {
            int i = 0, j = 0;
            double meas = 0, mod = 0;
            f >> i >> j >> meas >> mod;
            const double m = model[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)];
            EXPECT_NEAR(mod, m, 1e-5 * std::fabs(m)) << i << " " << j;
        }
    }
    EXPECT_EQ(lines, 26 + 7 * 13);
    testing::SaveScreenshot(w, "CrModelForm");

    // Once per program run: a second "Proceed" with "Optimize" reuses the
    // optimum and does not rewrite the file.
    std::filesystem::remove(State().Folders.KineticsFolder + "crkbs.dat");
    const auto optimum = w.optimum;
    w.IvsEplot->click();
    EXPECT_FALSE(std::filesystem::exists(State().Folders.KineticsFolder + "crkbs.dat"));
    EXPECT_EQ(w.optimum, optimum);
    // "Plot Z" on "Kinetics + E" uses the optimum, clamped for the simulation.
    w.Edit[14]->setText("0.7");
    w.SimulateZBtn->click();
    EXPECT_EQ(w.Edit[3]->text(), ShowValue(kinmodels::CrElementValues(optimum, 0.7).e[3]));
    EXPECT_DOUBLE_EQ(State().Model.Potential, 0.5);
    EXPECT_EQ(State().Circuit.Code, "(QR(RO)(RC)(RL)(RQ))");
    EXPECT_EQ(main.simulations, 2);
}

// Started far from the values the data were made from (rate constants a
// factor of 3 off, potential factors 20 %, alternately up and down), the
// search ends at a local minimum: no "Done!", a message saying how to go on,
// and the next "Proceed" searches again from the file as it is then.
TEST_F(PatternWindowTest, ChromiumLocalMinimumIsNotDoneAndTheNextProceedSearchesAgain) {
    const std::string path = State().Folders.KineticsFolder + "cr_passn2.dat";
    const std::string shipped = Read("cr_passn2.dat");
    kinfit::KineticFitData d;
    std::string err;
    ASSERT_TRUE(ReadWithReason(kinfit::ParseKineticFitData(shipped, path, kinfit::FitDataLayout::WithFitFlags, d), err));
    const double truth[26] = {1.0, 20.0, 1e-3, 10.0, 1.2e-6, 12.0, 6e-7, 12.0, 2.0, 18.0, 1e-3, 18.0, 2.0,
                              20.0, 5.0, 18.0, 1.0, 8.0, 3.0, -10.0, 4e-5, 0.3, 0.6, 1e-3, 1e-9, 0.7};
    const bool rate[26] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    // The file with other start values: its parameter records rewritten, the
    // rest as shipped.
    std::ostringstream far;
    far.precision(10);
    far << "26\n";
    int k = 0;
    for (int i = 0; i < 26; ++i) {
        const auto& rec = d.params[static_cast<size_t>(i)];
        const bool up = rec.type != 0 && k++ % 2 == 1;
        const double v = rec.type == 0 ? rec.value : truth[i] * (rate[i] ? (up ? 3.0 : 1 / 3.0) : (up ? 1.2 : 0.8));
        far << v << " " << rec.type << " " << rec.name << "\n";
    }
    std::istringstream rest(shipped);
    std::string token;
    for (int i = 0; i < 1 + 3 * 26; ++i) rest >> token;
    far << rest.rdbuf();
    std::ofstream(path, std::ios::trunc) << far.str();

    TCrModelForm w;
    w.show();
    services.messages.clear();  // the start values' curve may lack element values at some potentials
    w.OptimizeBtn->setChecked(true);
    w.IvsEplot->click();
    ASSERT_TRUE(w.lastSearch.search.ran);
    EXPECT_GT(w.lastSearch.search.best, 1e-4);
    EXPECT_EQ(w.Label2->text(), "Local minimum");
    EXPECT_FALSE(w.searchDone);
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    const std::string& said = services.messages.transcript()[0].text;
    EXPECT_NE(said.find("local minimum"), std::string::npos) << said;
    EXPECT_NE(said.find("cr_passn2.dat"), std::string::npos) << said;

    // The file's own start values: the next "Proceed" searches from them.
    std::ofstream(path, std::ios::trunc) << shipped;
    w.IvsEplot->click();
    EXPECT_EQ(w.Label2->text(), "Done!");
    EXPECT_TRUE(w.searchDone);
    for (int i = 1; i <= 26; ++i)
        if (i != 8 && i != 11 && i != 12) {
            EXPECT_NEAR(w.optimum[static_cast<size_t>(i)] / truth[i - 1], 1.0, 1e-5) << i;
        }
    EXPECT_EQ(services.messages.transcript().size(), 1u);
}

TEST_F(PatternWindowTest, ChromiumDataSetDialogPicksThePotentialAndCancelChangesNothing) {
    platform::testing::ScopedModalRunner modal;
    dialogs::TSelectNdxForm select;
    TCrModelForm w;
    w.selectForm = &select;
    w.show();
    w.RadioButton1->setChecked(true);  // "Exp. data"
    // Data set 3: its potential and measured elements.
    modal.runner.whileOpen = [](QDialog& d) {
        auto& f = dynamic_cast<dialogs::TSelectNdxForm&>(d);
        f.RadioButton3->click();
        f.OkBitBtn->click();
    };
    modal.runner.answers = {true};
    w.SimulateZBtn->click();
    EXPECT_DOUBLE_EQ(State().Model.Potential, w.data.potentials[2]);
    EXPECT_EQ(w.Edit[14]->text(), ShowValue(w.data.potentials[2]));
    EXPECT_EQ(w.Edit[3]->text(), ShowValue(w.data.measured[2][2]));
    EXPECT_EQ(main.simulations, 2);

    // Cancel: the potential, the edits and the simulator stay as they were.
    const std::vector<QString> before = [&] {
        std::vector<QString> t;
        for (int i = 1; i <= 14; ++i) t.push_back(w.Edit[static_cast<size_t>(i)]->text());
        return t;
    }();
    const double potential = State().Model.Potential;
    modal.runner.whileOpen = [](QDialog& d) {
        auto& f = dynamic_cast<dialogs::TSelectNdxForm&>(d);
        f.RadioButton6->click();
        f.reject();
    };
    modal.runner.answers = {false};
    w.SimulateZBtn->click();
    EXPECT_EQ(State().Model.Potential, potential);
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(w.Edit[static_cast<size_t>(i)]->text(), before[static_cast<size_t>(i - 1)]) << i;
    EXPECT_EQ(main.simulations, 2);
    EXPECT_EQ(select.DataSetIndex, 3);
}

}  // namespace
}  // namespace pellucor::kinwin
