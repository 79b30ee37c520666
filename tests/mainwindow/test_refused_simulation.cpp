// A simulation refused because its noise makes rows that are no usable
// numbers (a proportional noise level of 1E300) simulates nothing, whichever
// command asked for it: the program is left exactly as it was. Each command
// that simulates is run from each start state a person meets it in; the
// whole program (state, windows, chart, files) is compared before and after,
// and what the two saves then write or refuse is compared with what they
// write or refuse from the same start state without the command.
#include <QLineEdit>
#include <QRadioButton>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/FitDriver.h"
#include "dialogs/fit/TCDCForm.h"
#include "dialogs/fit/TOptForm.h"
#include "dialogs/fit/TParForm.h"
#include "dialogs/fit/TProsimForm.h"
#include "mainwindow/MainRoadFixture.h"
#include "mainwindow/ProgramSnapshot.h"
#include "mainwindow/plots/MainPlots.h"

namespace pellucor::testing_support {

namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;

enum class From { FittedData, NoiselessSimulation, Fresh, FitThenQuickSimulator };

const char* StartName(From s) {
    switch (s) {
        case From::FittedData: return "a fit of opened data";
        case From::NoiselessSimulation: return "a noiseless simulation";
        case From::Fresh: return "a fresh start";
        case From::FitThenQuickSimulator: return "a fit of opened data, then the quick simulator";
    }
    return "";
}

// Controls the person sets while the command runs, or a window sets as it
// opens: the choices made in the model dialog, the run mode and the two
// ticks of the parameter window (set again from the run flags whenever it
// opens), and the quick simulator's own edits (typed, or the defaults it
// puts in as it appears).
bool PersonsChoice(const std::string& key) {
    for (const char* prefix : {"CDCForm.", "ProsimForm.", "ParForm.IternRadioBtn", "ParForm.ReviewRadioBtn",
                               "ParForm.SimnRadioBtn", "ParForm.BatchRadioBtn", "ParForm.SignCheckBox",
                               "ParForm.InitCheckBox"})
        if (key.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

class RefusedSimulationTest : public MainRoadTest {
protected:
    mainwindow::TMainForm& Begin(From start) {
        form.reset();
        ResetProgramState();
        ResetWindows();
        services.settings.values.clear();
        MakeProgramFolder("refused simulation");
        mainwindow::TMainForm* f = nullptr;
        switch (start) {
            case From::FittedData:
            case From::FitThenQuickSimulator: {
                const fs::path data = WriteRcrData(Rcr{10.0, 1e-5, 1000.0}, "cell7.txt");
                f = &StartLumarest();
                services.fileDialogs.AnswerOpen(data.string());
                f->Open1Click();
                FitRcr(*f, false);
                // Simulate mode with the data still counted as loaded.
                if (start == From::FitThenQuickSimulator) f->Simulator1Click();
                break;
            }
            case From::NoiselessSimulation:
                f = &StartLumarest();
                ChooseNoiselessSimulation(*f, "R(CR)");
                SimulateTypedRcr(*f);
                break;
            case From::Fresh: f = &StartLumarest(); break;
        }
        // Proportional noise of 1E300 times |Z|: no row of any circuit is a
        // number after it.
        State().Options.NoiseType = 1;
        State().Options.NoiseLevelModulus = 1e300;
        Windows().Opt->ShowOptions();
        services.messages.clear();
        return *f;
    }

    Snapshot Everything(mainwindow::TMainForm& f) {
        Snapshot s = Take(f, root, services.settings);
        std::string texts;
        for (const WrittenText& w : ChartTextsDrawn())
            texts += std::to_string(w.x) + "," + std::to_string(w.y) + " " + w.text + "\n";
        s["chart texts"] = texts;
        mainwindow::MainPlots& plots = Chart().Plots();
        for (int k = 1; k <= mainwindow::MainPlots::SeriesCount; ++k) {
            chart::TPointSeries& series = plots.Series(k);
            std::string points = series.Title + (series.Active ? ", shown:" : ", hidden:");
            for (int i = 0; i < series.Count(); ++i)
                points += " " + Image(series.GetxValue(i)) + "/" + Image(series.GetyValue(i));
            s["chart series " + std::to_string(k)] = points;
        }
        for (auto it = s.begin(); it != s.end();) it = PersonsChoice(it->first) ? s.erase(it) : std::next(it);
        // Open or closed is the person's too: an open quick simulator is
        // where they type the next values.
        if (fitwin::TProsimForm* prosim = Simulator(f)) s["quick simulator shown"] = prosim->isVisible() ? "yes" : "no";
        return s;
    }

    // "Save Impedance Data", then "Save Parameters", every question answered
    // Yes: the messages they show and the files of the program folder after.
    std::string WhatTheSavesDo(mainwindow::TMainForm& f) {
        std::string out;
        for (auto save : {&mainwindow::TMainForm::SaveImpedaneData1Click, &mainwindow::TMainForm::SaveParsClick}) {
            services.messages.clear();
            for (int i = 0; i < 4; ++i) services.messages.Answer(platform::MsgResult::Yes);
            (f.*save)();
            for (const auto& m : services.messages.transcript()) out += "[" + m.caption + "] " + m.text + "\n";
            out += "--\n";
        }
        services.messages.clear();
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (!e.is_directory())
                out += fs::relative(e.path(), root).generic_string() + ": " + FileDigest(e.path()) + "\n";
        return out;
    }

    fitwin::TProsimForm* Simulator(mainwindow::TMainForm& f) {
        return dynamic_cast<fitwin::TProsimForm*>(f.FindWindow("ProsimForm"));
    }

    // The parameter window, when it opens, is given 10 ohm, 100 uF and
    // 100 ohm and Simulate, then OK.
    void SimulateInParameterWindow() {
        modal.runner.answers.push_back(true);
        auto earlier = modal.runner.whileOpen;
        modal.runner.whileOpen = [earlier](QDialog& d) {
            auto* p = dynamic_cast<fitwin::TParForm*>(&d);
            if (!p) {
                if (earlier) earlier(d);
                return;
            }
            p->FormActivate();
            p->StartEdits[1]->setText("10");
            p->StartEdits[2]->setText("1E-4");
            p->StartEdits[3]->setText("100");
            p->SimnRadioBtn->setChecked(true);
            p->OKBitBtnClick();
        };
    }
};

// Each command that simulates, from each start state it can be given in.
// Left out, as they simulate nothing: the model dialog's Simulate while the
// quick simulator is open already (it is not shown anew, so nothing is
// simulated until its Update), "Edit Parameters & Run" without a model (it
// says so), the quick simulator at a fresh start (no code, no row), a
// retrieve outside simulate mode (it fits), and new options outside simulate
// mode with data (they recompute a fit, or nothing).
TEST_F(RefusedSimulationTest, ARefusedSimulationLeavesTheProgramAsItWas) {
    struct Command {
        std::string name;
        std::set<From> starts;
        std::function<void(mainwindow::TMainForm&)> run;
        // What the command is for, changed whether it simulates or not, and
        // that change made without the command, for the saves to compare with.
        std::set<std::string> allowed = {};
        std::function<void()> sameChange = {};
    };
    const std::vector<Command> commands = {
        {"Select Model & Run Mode with Simulate",
         {From::FittedData, From::Fresh},
         [this](mainwindow::TMainForm& f) {
             ChooseModel("R(CR)", &fitwin::TCDCForm::RadioButton4);
             f.Model1Click();
         }},
        {"Select Model & Run Mode with Monitor, Simulate in the parameter window",
         {From::FittedData, From::NoiselessSimulation, From::Fresh, From::FitThenQuickSimulator},
         [this](mainwindow::TMainForm& f) {
             ChooseModel("R(CR)", &fitwin::TCDCForm::RadioButton3);
             SimulateInParameterWindow();
             f.Model1Click();
         }},
        {"Edit Parameters & Run with Simulate",
         {From::FittedData, From::NoiselessSimulation, From::FitThenQuickSimulator},
         [this](mainwindow::TMainForm& f) {
             SimulateInParameterWindow();
             f.ParamListClick();
         }},
        {"Run in Simulate Mode (the quick simulator appears and simulates)",
         {From::FittedData},
         [](mainwindow::TMainForm& f) { f.Simulator1Click(); },
         // Opened by the person, it stays open for other values.
         {"quick simulator shown"}},
        {"Retrieve Parameters in simulate mode",
         {From::NoiselessSimulation, From::FitThenQuickSimulator},
         [this](mainwindow::TMainForm& f) {
             // Outside the program folder, whose files are compared.
             const fs::path saved = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "refused simulation, R(CR).par";
             WriteRcrParameterFile(saved, 0);
             services.fileDialogs.AnswerOpen(saved.string());
             f.RetrieveParsClick();
         }},
        {"Options with another weighting",
         {From::FitThenQuickSimulator},
         [this](mainwindow::TMainForm& f) {
             OptionsAndOk(f, [](fitwin::TOptForm& o) { o.UnityRadioButton1->setChecked(true); });
         },
         {"State().Options.Weighting", "options", "OptForm.UnityRadioButton1", "OptForm.ModRadioButton2"},
         [] {
             State().Options.Weighting = 0;
             Windows().Opt->ShowOptions();
         }},
        {"the quick simulator's Update",
         {From::FittedData, From::NoiselessSimulation, From::FitThenQuickSimulator},
         [this](mainwindow::TMainForm& f) {
             fitwin::TProsimForm* prosim = Simulator(f);
             ASSERT_NE(prosim, nullptr);
             prosim->Edits[1]->setText("12");
             prosim->Edits[2]->setText("1E-4");
             prosim->Edits[3]->setText("100");
             prosim->RefreshBitBtnClick();
         }},
    };
    const Messages once = {{SimulationFailedText, SimulationFailedCaption}};
    for (const Command& c : commands) {
        for (From start : c.starts) {
            SCOPED_TRACE(c.name + ", after " + StartName(start));
            // What the saves do when nothing is asked for in between.
            std::string savesUntouched;
            {
                mainwindow::TMainForm& f = Begin(start);
                if (c.sameChange) c.sameChange();
                savesUntouched = WhatTheSavesDo(f);
            }
            mainwindow::TMainForm& f = Begin(start);
            const Snapshot before = Everything(f);
            c.run(f);
            modal.runner.whileOpen = nullptr;
            EXPECT_EQ(Transcript(), once);
            EXPECT_EQ(services.messages.pendingAnswers(), 0u);
            services.messages.clear();
            const std::string diff = Differences(before, Everything(f), c.allowed);
            EXPECT_TRUE(diff.empty()) << "changed by a refused simulation:\n" << diff;
            EXPECT_EQ(WhatTheSavesDo(f), savesUntouched);
        }
    }
}

}  // namespace pellucor::testing_support
