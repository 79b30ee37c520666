// Tamberic's reaction-model windows beside the real main window: the
// Mechanistic entries show them, "Plot Z" on the kinetic road draws the
// kinetic spectrum as the Nyquist plot, and the "Elements" road simulates
// the circuit with the sign boxes following the values sent.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "MainWindowFixture.h"
#include "core/NumberText.h"
#include "dialogs/fit/TCDCForm.h"
#include "kinetics/windows/ModelWindows.h"
#include "kinetics/windows/TFeModelForm.h"
#include "kinetics/windows/TIronModelForm.h"
#include "kinetics/windows/TNiCrForm.h"
#include "kinetics/windows/TZnDisolveForm.h"
#include "kinetics/windows/TPrimitForm.h"

namespace pellucor::testing_support {
namespace {

using kinwin::TNiCrForm;
using kinwin::TPrimitForm;

class ModelWindowsTest : public MainWindowTest {
protected:
    mainwindow::TMainForm& StartWithPictures() {
        mainwindow::TMainForm& f = Start(tamberic);
        State().Folders.BmpFolder = std::string(PELLUCOR_BUILD_DIR) + "/programfiles/bmp/";
        State().Folders.KineticsFolder = std::string(PELLUCOR_KINETICS_FILES_DIR) + "/";
        return f;
    }
};

// Every reaction-model window has one "Mechanistic" entry, which shows it
// (twice the same window) under its handler's name; the entries follow the
// table in their order, with its separators.
TEST_F(ModelWindowsTest, EveryModelWindowHasTheEntryThatShowsIt) {
    mainwindow::TMainForm& f = StartWithPictures();
    std::vector<std::string> shown, made;
    for (const kinwin::ModelWindowMaker& w : kinwin::ModelWindows()) made.push_back(w.name);
    const QList<QAction*> entries = f.MechanisticMenu->actions();
    ASSERT_EQ(entries.size(), static_cast<qsizetype>(apps::ModelWindowCommands().size()) + 2);
    int at = 2;  // after the two example windows
    for (const apps::WindowCommand& c : apps::ModelWindowCommands()) {
        QAction* entry = entries[at++];
        if (!c.name) {
            EXPECT_TRUE(entry->isSeparator());
            continue;
        }
        EXPECT_EQ(entry->objectName().toStdString(), c.name);
        const std::string handler = std::string(c.name) + "Click";
        QWidget* w = f.FindWindow(c.window);
        ASSERT_NE(w, nullptr) << c.window;
        for (int twice = 0; twice < 2; ++twice) {
            f.Bode1Click();
            std::ostringstream echo;  // the windows of several parameter sets echo the set they took
            std::streambuf* kept = std::cout.rdbuf(echo.rdbuf());
            ASSERT_TRUE(apps::RunWindowCommand(f, handler)) << handler;
            std::cout.rdbuf(kept);
            EXPECT_EQ(f.LastHandler(), handler);
            EXPECT_TRUE(w->isVisible()) << c.window;
        }
        shown.push_back(c.window);
        w->hide();
    }
    EXPECT_TRUE(services.messages.transcript().empty());
    std::sort(shown.begin(), shown.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(shown, made);
    EXPECT_FALSE(apps::RunWindowCommand(f, "NoSuchEntryClick"));
}

TEST_F(ModelWindowsTest, PlotZDrawsTheKineticSpectrumOnTheMainChart) {
    mainwindow::TMainForm& f = StartWithPictures();
    f.resize(900, 650);
    f.show();
    ASSERT_TRUE(apps::RunWindowCommand(f, "PrimitivePassivation1Click"));
    auto* w = dynamic_cast<TPrimitForm*>(f.FindWindow("PrimitForm"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    const int replots = Chart().ReplotCount();
    w->Calculate->click();
    EXPECT_EQ(Chart().ReplotCount(), replots + 1);
    EXPECT_EQ(Chart().LastReplotKind(), 1);
    EXPECT_EQ(Chart().Plots().Series(1).Count(), 83);
    EXPECT_TRUE(State().Run.KineticData);
    EXPECT_EQ(Chart().Title->Text.at(0), "Simple Passivation Model");
    EXPECT_EQ(Chart().Title->Text.at(1), "E (V) = 0.1");
    f.grab().save(QString::fromStdString(std::string(PELLUCOR_BUILD_DIR) + "/MainForm_PlotZ.png"));
    w->grab().save(QString::fromStdString(std::string(PELLUCOR_BUILD_DIR) + "/PrimitForm_Tamberic.png"));

    // A kinetic spectrum is no measured file: its results cannot be saved.
    f.SaveResults();
    ASSERT_EQ(services.messages.transcript().size(), 1u);
}

TEST_F(ModelWindowsTest, ElementsRoadSimulatesAndTicksTheSignOfRp) {
    mainwindow::TMainForm& f = StartWithPictures();
    ASSERT_TRUE(apps::RunWindowCommand(f, "PrimitivePassivation1Click"));
    auto* w = dynamic_cast<TPrimitForm*>(f.FindWindow("PrimitForm"));
    ASSERT_NE(w, nullptr);
    w->CheckBox1->setChecked(false);
    w->Calculate->click();
    const ProgramState& s = State();
    EXPECT_EQ(s.Circuit.Code, "(CR(CR))");
    EXPECT_TRUE(s.Run.SimulateMode);
    EXPECT_FALSE(s.Run.KineticData);
    const ParamWindow& par = *Windows().Par;
    EXPECT_EQ(par.StartText(2), "-261.9");
    // Rp is negative: after the second pass its sign box is ticked.
    EXPECT_TRUE(par.SignBox(2));
    EXPECT_FALSE(par.SignBox(1));
    EXPECT_NEAR(s.Params.Value[2], -261.9, 1e-9);
}

// Beyond the passivation peak the polarization resistance is negative. The
// kinetic spectrum is then fitted with the circuit the window computed its
// elements for and Auto Setup: the fit starts with the signs of those
// elements (the Sign boxes show them) and finds the elements again.
TEST_F(ModelWindowsTest, AutoSetupFitsAKineticSpectrumWithANegativeResistance) {
    mainwindow::TMainForm& f = StartWithPictures();
    ASSERT_TRUE(apps::RunWindowCommand(f, "PrimitivePassivation1Click"));
    auto* w = dynamic_cast<TPrimitForm*>(f.FindWindow("PrimitForm"));
    ASSERT_NE(w, nullptr);
    w->Calculate->click();  // the kinetic road at 0.1 V
    ASSERT_TRUE(State().Run.KineticData);
    const double rp = ReadTypedNumber(w->Edit[11]->text().toStdString());
    ASSERT_LT(rp, 0);
    modal.runner.answers.push_back(true);
    modal.runner.whileOpen = [](QDialog& d) {
        auto* cdc = dynamic_cast<fitwin::TCDCForm*>(&d);
        if (!cdc) return;
        cdc->SetCodeText("(CR(CR))");
        cdc->RadioButton2->setChecked(true);  // Iterate
        cdc->AutoStartBtn->setChecked(true);
        cdc->OkBitBtn1Click();
    };
    services.messages.Answer(platform::MsgResult::Yes);  // leave the mechanism for the fit
    services.messages.Answer(platform::MsgResult::No);   // save the results?
    f.Model1Click();
    modal.runner.whileOpen = nullptr;
    ASSERT_TRUE(State().Run.ResultsComputed);
    EXPECT_TRUE(Windows().Par->SignBox(2));
    EXPECT_NEAR(State().Params.Value[2] / rp, 1.0, 1e-3);
    EXPECT_LT(State().Fit.ChiSq, 1e-6);
}

TEST_F(ModelWindowsTest, NiCrWindowFromItsEntry) {
    mainwindow::TMainForm& f = StartWithPictures();
    f.resize(900, 650);
    f.show();
    ASSERT_TRUE(apps::RunWindowCommand(f, "TRanspassivityofNiCrAlloys1Click"));
    auto* w = dynamic_cast<TNiCrForm*>(f.FindWindow("NiCrForm"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(State().Run.KineticData);
    w->grab().save(QString::fromStdString(std::string(PELLUCOR_BUILD_DIR) + "/NiCrForm_Tamberic.png"));
    w->SimulateZBtn->click();
    EXPECT_EQ(Chart().Plots().Series(1).Count(), 83);
    EXPECT_EQ(Chart().Title->Text.at(0), "Ni_10Cr, pH = 0");
    f.grab().save(QString::fromStdString(std::string(PELLUCOR_BUILD_DIR) + "/MainForm_NiCr_PlotZ.png"));
}

// The windows of the shipped rate-constant files: each window and the
// Nyquist plot of its spectrum, for a reviewer.
TEST_F(ModelWindowsTest, RateConstantFileWindowsAndTheirNyquistPlots) {
    mainwindow::TMainForm& f = StartWithPictures();
    f.resize(900, 650);
    f.show();
    struct Case {
        const char* entry;  // the handler of its "Mechanistic" entry
        const char* window;
        const char* title;
    } cases[] = {
        {"ZincDissolution1Click", "ZnDisolveForm", "C1, initial,  I = 0.55 ma per sqcm"},
        {"IronDissolution1Click", "FeModelForm", "Fe in Na2SO4 + K3Fe(CN)6 + 0.1 M Chloride"},
        {"IronModel1Click", "IronModelForm", "Fe in acidic solution, pH = 3"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(apps::RunWindowCommand(f, c.entry)) << c.entry;
        QWidget* w = f.FindWindow(c.window);
        ASSERT_NE(w, nullptr) << c.window;
        EXPECT_TRUE(w->isVisible()) << c.window;
        EXPECT_TRUE(services.messages.transcript().empty()) << c.window;
        if (auto* zn = dynamic_cast<kinwin::TZnDisolveForm*>(w)) {
            zn->Edit[9]->setText("0.55");
            zn->Edit9Change();
            zn->SimulateZBtn->click();
        } else if (auto* fe = dynamic_cast<kinwin::TFeModelForm*>(w)) {
            fe->RadioButton[2]->click();
            fe->SimulateZBtn->click();
        } else if (auto* acid = dynamic_cast<kinwin::TIronModelForm*>(w)) {
            acid->SimulateZBtn->click();
        }
        EXPECT_EQ(Chart().Title->Text.at(0), c.title) << c.window;
        EXPECT_EQ(Chart().Plots().Series(1).Count(), 83) << c.window;
        EXPECT_TRUE(services.messages.transcript().empty()) << c.window;
        w->grab().save(QString::fromStdString(std::string(PELLUCOR_BUILD_DIR) + "/" + c.window + "_Tamberic.png"));
        f.grab().save(QString::fromStdString(std::string(PELLUCOR_BUILD_DIR) + "/MainForm_" + c.window + "_Nyquist.png"));
        w->hide();
    }
}

}  // namespace
}  // namespace pellucor::testing_support
