/*
 * Supplies what sets the reaction-mechanism program apart: its titles, two lists of windows to
 * create, and the entries of its Mechanistic menu. One constant table drives the menu, the list
 * handed out to callers and the lookup of a command by its handler name, so a new row reaches all
 * three. The menu has to be built on a form before a command can be run by name there, because the
 * lookup ends at the form's own action.
 */
#include "apps/TambericProfile.h"

#include <QAction>
#include <QMenu>

#include "dialogs/fit/TCDCForm.h"
#include "dialogs/fit/TOptForm.h"
#include "dialogs/fit/TParForm.h"
#include "dialogs/fit/TProsimForm.h"
#include "dialogs/examples/TOneAdsForm.h"
#include "dialogs/examples/TSimulatorForm.h"
#include "dialogs/help/HelpWindows.h"
#include "dialogs/input/SmallInputForms.h"
#include "dialogs/input/THeaderForm.h"
#include "dialogs/output/TPlotOptForm.h"
#include "dialogs/output/TZrvalueForm.h"
#include "dialogs/paste/TPasteForm.h"
#include "dialogs/results/TClpForm.h"
#include "dialogs/results/TCovarForm.h"
#include "dialogs/results/TGraphForm.h"
#include "kinetics/windows/ModelWindows.h"
#include "mainwindow/MainForm.h"

namespace pellucor::apps {

using mainwindow::Make;
using mainwindow::TMainForm;
using mainwindow::WindowList;

namespace {

// Row order is menu order, and an empty row becomes a separator; the first one divides the two
// example entries from the models. Names must stay unique, since the search by handler stops at
// the first match. The third text is the name under which the window is looked up when the entry
// runs.
constexpr WindowCommand kModelWindowCommands[] = {
    {},
    {"PrimitivePassivation1", "Simple Passivation Model (1 adsorbed)", "PrimitForm"},
    {"NickelDeposit", "Electrocrystallization of Nickel (Optimization, 1 adsorbed)", "NickelForm"},
    {"PassivationofChromium1", "Passivation of Chromium (Optimization)", "CrModelForm"},
    {},
    {"TRanspassivityofNiCrAlloys1", "Transpassive Dissolution of Ni-Cr Alloys (2 adsorbed, OptimA)", "NiCrForm"},
    {"IronDissolution1", "Inhibition of Iron Dissolution by Chlorides (3 adsorbed, OptimB and OptimC)",
     "FeModelForm"},
    {"ZincElectrowinning1", "Zinc Deposition in Acidic Sulfate Electrolytes (4 adsorbed, OptimD)", "ZnWinForm"},
    {},
    {"ExampleA21", "Determination of Kinetic Parameters, OptimA (2 adsorbed)", "OptimA2Form"},
    {"ExampleB21", "Determination of Kinetic Parameters, OptimB and OptimC (3 adsorbed)", "OptB2Form"},
    {"DeterminationofKineticParametersOptimD1", "Determination of Kinetic Parameters, OptimD (4 adsorbed)",
     "OptimDForm"},
    {},
    {"ZincDissolution1", "Effect of Surface Condition on Zinc Dissolution (3 adsorbed)", "ZnDisolveForm"},
    {"ZincModel1", "Electrocrystallization of Zinc (3 adsorbed, Multiple steady-states)", "ZnModelForm"},
    {"IronModel1", "Reaction Model for Iron Dissolution (4 adsorbed)", "IronModelForm"},
};

}  // namespace

QString TambericProfile::ApplicationTitle() const { return "Reaction Model Analysis - Pellucor V 3.20"; }

QString TambericProfile::Caption() const { return " Mechanistic and Kinetic Analysis"; }

// Created by the main window with itself as owner, freed in reverse order:
// the shared dialogs, the example windows, the reaction-model windows, the
// confidence regions.
WindowList TambericProfile::OwnedWindows() const {
    WindowList list = {
        {"ClpForm", Make<results::TClpForm>},
        {"CDCForm", Make<fitwin::TCDCForm>},
        {"ParForm", Make<fitwin::TParForm>},
        {"OptForm", Make<fitwin::TOptForm>},
        {"ZrvalueForm", Make<output::TZrvalueForm>},
        {"PasteForm", Make<dialogs::TPasteForm>},
        {"FolderForm", Make<dialogs::TFolderForm>},
        {"PlotOptForm", Make<output::TPlotOptForm>},
        {"ProsimForm", Make<fitwin::TProsimForm>},
        {"SimulatorForm", Make<dialogs::TSimulatorForm>},
        {"OneAdsForm", Make<dialogs::TOneAdsForm>},
    };
    // The model windows go between the shared dialogs and CovarForm, which is therefore created
    // last and freed first.
    for (const kinwin::ModelWindowMaker& w : kinwin::ModelWindows()) list.push_back({w.name, w.make});
    list.push_back({"CovarForm", Make<results::TCovarForm>});
    return list;
}

// Created by the program entry after the main window.
WindowList TambericProfile::EntryWindows() const {
    return {
        {"TechForm1", Make<dialogs::TTechForm1>},
        {"TechForm2", Make<dialogs::TTechForm2>},
        {"InstEditForm", Make<dialogs::TInstEditForm>},
        {"HelpPasteForm", Make<dialogs::THelpPasteForm>},
        {"HeaderForm", Make<dialogs::THeaderForm>},
        {"InstHdrForm", Make<dialogs::TInstHdrForm>},
        {"InstModelForm", Make<dialogs::TInstModelForm>},
        {"SAreaForm", Make<dialogs::TSAreaForm>},
        {"InstPHForm", Make<dialogs::TInstPHForm>},
        {"InstOptionForm", Make<dialogs::TInstOptionForm>},
        {"GraphForm", Make<results::TGraphForm>},
        {"SelectNdxForm", {}},
        {"InstCovarForm", Make<dialogs::TInstCovarForm>},
        {"InstGlobalForm", Make<dialogs::TInstGlobalForm>},
    };
}

void TambericProfile::BuildMechanisticMenu(TMainForm& f, QMenu& m) const {
    f.AddCommand(&m, "SimulationModeRunExamples1", "Simulate Mode Run Examples",
                 &TMainForm::SimulationModeRunExamples1Click);
    f.AddCommand(&m, "EqualImpedancewithdifferentcircuits1", "Equal Impedance with Different Circuits",
                 &TMainForm::EqualImpedancewithdifferentcircuits1Click);
    for (const WindowCommand& c : kModelWindowCommands) {
        // An empty row has a null name, so it must be left before the name is made into a
        // std::string below.
        if (!c.name) {
            m.addSeparator();
            continue;
        }
        // The one command of every row: it shows the row's window without a
        // modal loop (a window already shown comes to the front).
        const std::string handler = std::string(c.name) + "Click";
        // The handler text and the row are captured by value because the entry runs long after
        // this loop has ended. The row's copied pointers refer to string literals, which last as
        // long as the program. The form is captured by reference and must outlive the entry.
        // Choosing NickelDeposit traces "NickelDepositClick" and then shows NickelForm.
        f.AddCommand(&m, c.name, c.caption, [&f, handler, c] {
            f.Trace(handler.c_str());
            f.ShowModeless(c.window, c.caption);
        });
    }
}

// The span views a constant with static lifetime, so callers may keep it.
std::span<const WindowCommand> ModelWindowCommands() { return kModelWindowCommands; }

// Rebuilds each row's handler name and compares it whole: "IronModel1Click" matches the last row
// and triggers the action IronModel1, while "IronModel1" alone matches nothing and gives false.
bool RunWindowCommand(TMainForm& form, const std::string& handler) {
    for (const WindowCommand& c : kModelWindowCommands) {
        if (!c.name || handler != std::string(c.name) + "Click") continue;
        auto* entry = form.findChild<QAction*>(c.name);
        // A known handler still gives false when this form has no action of that name, for
        // instance because its Mechanistic menu was not built.
        if (!entry) return false;
        entry->trigger();
        return true;
    }
    return false;
}

}  // namespace pellucor::apps
