/*
 * Gives the shared main window the parts that differ in this program: two titles, two tables of
 * windows, one menu, a plot extension and a changed fit setting. The tables pair a window name
 * with a function that builds the window for a given owner, so returning a table builds nothing
 * yet. LumarestCommands later finds windows by these same names and casts them to the types listed
 * here. The profile holds no data of its own; its one lasting effect on shared data is the write
 * to the program state in AfterDefaultSettings.
 */
#include "apps/LumarestProfile.h"

#include <QMenu>

#include "circuitapp/InstructionWindows.h"
#include "circuitapp/TBatchForm.h"
#include "circuitapp/TJobReqForm.h"
#include "circuitapp/TManagerForm.h"
#include "circuitapp/TWordForm1.h"
#include "core/ProgramState.h"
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
#include "kk/windows/CircuitPlots.h"
#include "kk/windows/TPolyForm.h"
#include "mainwindow/MainForm.h"

namespace pellucor::apps {

using mainwindow::Make;
using mainwindow::TMainForm;
using mainwindow::WindowList;

QString LumarestProfile::ApplicationTitle() const { return "Impedance Data Analysis - Pellucor V 3.20"; }

QString LumarestProfile::Caption() const { return "Pellucor"; }

// The names are lookup keys: Extrapolate1Click asks for "PolyForm", and the batch commands ask for
// "JobReqForm" and "CDCForm". A name changed only here makes those lookups fail, and the command
// then reports the window as not available or skips that step.
WindowList LumarestProfile::OwnedWindows() const {
    return {
        {"ClpForm", Make<results::TClpForm>},
        {"CDCForm", Make<fitwin::TCDCForm>},
        {"ParForm", Make<fitwin::TParForm>},
        {"OptForm", Make<fitwin::TOptForm>},
        {"ZrvalueForm", Make<output::TZrvalueForm>},
        {"PolyForm",
         [](QWidget* owner) {
             // Built by hand instead of with Make because the dialog needs a link back to the main
             // window. With an owner that is not a TMainForm the cast gives null, PrintResultPage
             // stays unset and the dialog is still returned. The link holds a plain pointer, so it
             // must not be called after the main window is gone.
             auto* poly = new kkwin::TPolyForm(owner);
             // Its "Print" prints the summary file's page with the plot on screen.
             if (auto* main = dynamic_cast<TMainForm*>(owner))
                 poly->PrintResultPage = [main](const std::string& file) { main->PrintResultPageOf(file); };
             return poly;
         }},
        {"PasteForm", Make<dialogs::TPasteForm>},
        {"JobReqForm", Make<circuitapp::TJobReqForm>},
        {"ManagerForm", Make<circuitapp::TManagerForm>},
        {"FolderForm", Make<dialogs::TFolderForm>},
        {"PlotOptForm", Make<output::TPlotOptForm>},
        {"ProsimForm", Make<fitwin::TProsimForm>},
        {"SimulatorForm", Make<dialogs::TSimulatorForm>},
        {"OneAdsForm", Make<dialogs::TOneAdsForm>},
        {"CovarForm", Make<results::TCovarForm>},
    };
}

// Same form as OwnedWindows, and LumarestCommands searches these names too: Batchmode1Click needs
// "BatchForm" from here and "JobReqForm" from the other table, and stops if either is missing.
// "SelectNdxForm" and "CPEForm" have an empty maker, so a name in this table does not promise a
// window.
WindowList LumarestProfile::EntryWindows() const {
    return {
        {"TechForm1", Make<dialogs::TTechForm1>},
        {"TechForm2", Make<dialogs::TTechForm2>},
        {"InstForm", Make<circuitapp::TInstForm>},
        {"InstEditForm", Make<dialogs::TInstEditForm>},
        {"HelpPasteForm", Make<dialogs::THelpPasteForm>},
        {"HeaderForm", Make<dialogs::THeaderForm>},
        {"InstHdrForm", Make<dialogs::TInstHdrForm>},
        {"BatchForm", Make<circuitapp::TBatchForm>},
        {"InstModelForm", Make<dialogs::TInstModelForm>},
        {"SAreaForm", Make<dialogs::TSAreaForm>},
        {"InstPHForm", Make<dialogs::TInstPHForm>},
        {"InstMonitorForm", Make<circuitapp::TInstMonitorForm>},
        {"InstManagerForm", Make<circuitapp::TInstManagerForm>},
        {"InstOptionForm", Make<dialogs::TInstOptionForm>},
        {"GraphForm", Make<results::TGraphForm>},
        {"HelpKKForm", Make<circuitapp::THelpKKForm>},
        {"WordForm1", Make<circuitapp::TWordForm1>},
        {"InstWordForm", Make<circuitapp::TInstWordForm>},
        {"SelectNdxForm", {}},
        {"CPEForm", {}},
        {"InstCovarForm", Make<dialogs::TInstCovarForm>},
        {"InstGlobalForm", Make<dialogs::TInstGlobalForm>},
    };
}

// Entries appear in the order they are added. Their handlers are members of TMainForm, so this
// menu does not depend on a LumarestCommands object.
void LumarestProfile::BuildMechanisticMenu(TMainForm& f, QMenu& m) const {
    f.AddCommand(&m, "SimulateModeRunExamples1", "Simulate Mode Run Examples",
                 &TMainForm::SimulationModeRunExamples1Click);
    f.AddCommand(&m, "EqualImpedancewithdifferentcircuits1", "Equal Impedance with Different Circuits",
                 &TMainForm::EqualImpedancewithdifferentcircuits1Click);
    m.addSeparator();
    f.AddCommand(&m, "RunOtherExamples1", "Mechanistic and Kinetic Analysis ......",
                 &TMainForm::RunOtherExamples1Click);
}

// Hands out the address of an object the profile does not own, so the caller must not delete it.
const mainwindow::PlotExtension* LumarestProfile::Plots() const { return &kkwin::CircuitPlots(); }

// Writes to the shared program state, so it has to run after the defaults are set; defaults
// written later would replace the 0.02.
void LumarestProfile::AfterDefaultSettings() const { State().Fit.ParamTolerance = 0.02; }

}  // namespace pellucor::apps
