// Lumarest's own part of the main window: the Batch and Extrapolate menus,
// project-group printing, the document window and technical support, the
// buttons it adds to the second tool bar; and its variants of the shared
// operations, answered here and asked by the shared main window.
#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>

#include "apps/LumarestCommands.h"
#include "apps/LumarestProfile.h"
#include "circuitapp/TManagerForm.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "mainwindow/MainForm.h"

namespace pellucor::apps {

using mainwindow::TMainForm;

namespace {

QMenu* TopMenu(TMainForm& f, const char* name) { return f.menuBar()->findChild<QMenu*>(name); }

// A top-level menu placed before an existing one.
QMenu* InsertMenu(TMainForm& f, const char* name, const QString& caption, const char* before) {
    auto* m = new QMenu(caption, f.menuBar());
    m->setObjectName(name);
    f.menuBar()->insertMenu(TopMenu(f, before)->menuAction(), m);
    return m;
}

}  // namespace

void LumarestProfile::ExtendMainWindow(TMainForm& f) const {
    // This program's own commands live beside the main window, which owns them.
    auto* c = new LumarestCommands(f);
    using Handler = void (LumarestCommands::*)();
    auto command = [&f, c](QMenu* menu, const char* name, const QString& caption, Handler handler,
                           bool guard = false) {
        return f.AddCommand(menu, name, caption, [c, handler] { (c->*handler)(); }, guard);
    };
    auto button = [&f, c](QToolBar* bar, const char* name, const QString& hint, Handler handler,
                          bool guard = false) {
        return f.AddButton(bar, name, hint, [c, handler] { (c->*handler)(); }, guard);
    };

    // The shared conversion, under this program's caption.
    f.noCPE1->setText("Convert CPEs to Capcitors");
    // Frequency labels come before "Re/Im in Logarithm" in this program's Plot menu.
    QMenu* plot = TopMenu(f, "Plot1");
    plot->removeAction(f.Freqlabels1);
    plot->insertAction(f.ReImLog, f.Freqlabels1);
    // The ninth kind, after the eight: slopes of Z' and -Z'' against 1/sqrt(w).
    QAction* slopes = new QAction("Slopes vs 1/sqrt(w)", plot);
    slopes->setObjectName("ZvsSqrtw");
    const QList<QAction*> entries = plot->actions();
    plot->insertAction(entries.value(entries.indexOf(f.YReIm) + 1), slopes);
    QObject::connect(slopes, &QAction::triggered, c, &LumarestCommands::ZvsSqrtwClick);

    // The batch commands run fits and load results, and the monitor's
    // activation may read older statistics over the rows of a running
    // batch: locked while a fit or a batch runs, as the shared data commands
    // are.
    QMenu* batch = InsertMenu(f, "Batch1", "&Batch", "Plot1");
    command(batch, "Batchmode1", "&Setup && Process", &LumarestCommands::Batchmode1Click, true);
    command(batch, "Examinebatchresults1", "&Locate Results", &LumarestCommands::Examinebatchresults1Click, true);
    command(batch, "GoHome1", "Go &Home", &LumarestCommands::BeginBtnClick, true);
    command(batch, "MovetoNext1", "Move to &Next ", &LumarestCommands::NextBtnClick, true);
    command(batch, "CheckProgress1", "&Check Progress", &LumarestCommands::CheckStatusClick, true);

    QObject::connect(f.PrintProjectGroup, &QAction::triggered, c, &LumarestCommands::PrintMangerClick);
    f.PrintProjectGroup->setEnabled(true);
    QMenu* output = TopMenu(f, "Output1");
    output->addSeparator();
    command(output, "InterfaceswithMSWord1", "MS &Word Document", &LumarestCommands::InterfaceswithMSWord1Click);
    QObject::connect(f.PopWord, &QAction::triggered, c, &LumarestCommands::InterfaceswithMSWord1Click);
    f.PopWord->setEnabled(true);

    // The extrapolation commands change the points a fit works on.
    QMenu* extrapolate = InsertMenu(f, "Extrapolate", "&Extrapolate", "Tools1");
    command(extrapolate, "Extrapolate1", "Apply &Kramers-Kronig", &LumarestCommands::Extrapolate1Click, true);
    command(extrapolate, "Addpoints1", "&Add Points", &LumarestCommands::Addpoints1Click, true);
    command(extrapolate, "Removepoints1", "&Remove Points", &LumarestCommands::Removepoints1Click, true);
    command(extrapolate, "Recalc1", "&Calculate Impedance", &LumarestCommands::Recalc1Click, true);
    command(extrapolate, "Saveasdata1", "&Save Extrapolated", &LumarestCommands::Saveasdata1Click, true);

    QMenu* help = TopMenu(f, "Help1");
    help->addSeparator();
    command(help, "TechSupport", "&Technical support", &LumarestCommands::TechSupportClick);

    // This program's eight buttons continue the second tool bar in a row of
    // their own below it: beside the shared buttons and boxes they would not
    // fit the window at its start size, and the last ones would hide behind
    // the bar's overflow arrow.
    QToolBar* bar = f.addToolBar("Toolbar2Row2");
    bar->setObjectName("Toolbar2Row2");
    bar->setMovable(false);
    bar->setFixedHeight(f.Toolbar2->height());
    f.insertToolBar(f.Toolbar, bar);
    f.insertToolBarBreak(f.Toolbar);
    button(bar, "BatchBtn", "Process batch", &LumarestCommands::Batchmode1Click, true);
    button(bar, "LocateBtn", "Locate results", &LumarestCommands::Examinebatchresults1Click, true);
    button(bar, "BeginBtn", "Go Home", &LumarestCommands::BeginBtnClick, true);
    button(bar, "NextBtn", "Move to Next", &LumarestCommands::NextBtnClick, true);
    QToolButton* progress = button(bar, "CheckStatus", "Check progress", &LumarestCommands::CheckStatusClick, true);
    QFont font = progress->font();
    font.setBold(true);
    font.setUnderline(true);
    progress->setFont(font);
    QPalette blue = progress->palette();
    blue.setColor(QPalette::ButtonText, Qt::blue);
    blue.setColor(QPalette::WindowText, Qt::blue);
    progress->setPalette(blue);
    button(bar, "PrintMangerBtn", "Print project group", &LumarestCommands::PrintMangerClick);
    button(bar, "WordBtn", "MS Word document ", &LumarestCommands::InterfaceswithMSWord1Click);
    f.AddButton(bar, "CopyPlotBtn2", "Copy plot", &TMainForm::CopyPlotClick);
}

// A project group drawn as one plot is named after the group the
// project-group window shows, and whether its calculated curves are in it.
std::optional<std::string> LumarestProfile::PlotFileStem(const TMainForm& f) const {
    const GroupSpectra& g = State().Group;
    if (!State().Run.KineticData && g.GroupMode && g.ProjectGroupMode && g.GroupPlotReady)
        if (auto* manager = dynamic_cast<circuitapp::TManagerForm*>(f.FindWindow("ManagerForm")))
            return BaseNameOfPath(manager->Label5->text().toStdString()) + ", " +
                   (g.IncludeCalcCurves ? "MsdCalc" : "MsdOnly");
    return std::nullopt;
}

// After OK of a one-plot group the results file is the group's member list
// file, which only "Print List" used to write: without it the page routines
// had no file to read. It is written whenever such a group is shown, and, as
// before, when a group is all that allows printing.
bool LumarestProfile::PrepareGroupPrint(TMainForm& f, bool othersAllow) const {
    const GroupSpectra& g = State().Group;
    if (!g.GroupMode || g.GroupCount <= 0) return false;
    auto* manager = dynamic_cast<circuitapp::TManagerForm*>(f.FindWindow("ManagerForm"));
    if (!manager) return false;
    if (othersAllow && !(g.ProjectGroupMode && g.GroupPlotReady)) return false;
    manager->WriteMemberList();
    return true;
}

// Opening a data file keeps the start-value choice of the previous one; the
// next fit still makes automatic start values, since every command that
// starts a fit clears StartValuesApplied first.
bool LumarestProfile::OpenKeepsStartValueChoice() const { return true; }

// Retrieving parameters in simulate mode stays in simulate mode, so the
// express simulator shows the retrieved circuit.
bool LumarestProfile::RetrieveKeepsBatchAndSimulate() const { return true; }

bool LumarestProfile::SignBoxesAfterParametersLoaded() const { return true; }

bool LumarestProfile::EditRefusedInBatchMode() const { return false; }

// The saved simulation becomes measured data waiting for a model: nothing is
// computed for them until a fit or a recomputation runs.
bool LumarestProfile::SavedSimulationKeepsResults() const { return false; }

bool LumarestProfile::SimulationChiSqFromNoise() const { return true; }

// A simulation stays savable in simulate mode when a command marked its
// results as not computed, and its parameter file names the simulated data
// file written with it.
bool LumarestProfile::SavesSimulationAfterResultsCleared() const { return true; }
bool LumarestProfile::SimulatedParsNameTheirDataFile() const { return true; }

}  // namespace pellucor::apps
