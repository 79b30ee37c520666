// The main window's Output commands and "View results": printing with the
// chosen layout, the results viewer, copying the results, and the plot as a
// picture on the clipboard or in a file under its default name.
#include <QAction>
#include <QDialog>
#include <QLabel>

#include <filesystem>

#include "core/Messages.h"
#include "core/PlotNames.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "dialogs/output/ChartPictures.h"
#include "dialogs/output/ResultsPrinting.h"
#include "dialogs/results/ResultsWindowKit.h"
#include "dialogs/results/TClpForm.h"
#include "mainwindow/MainForm.h"
#include "platform/Clipboard.h"
#include "platform/Services.h"
#include "platform/qt/ModalDialogs.h"

namespace pellucor::mainwindow {

namespace {

// An empty path and a folder both count as not existing. The error code overload turns a file
// system failure into false instead of an exception, so callers need no try block.
bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The chart holds nothing worth a picture: no data in iterate mode, or no
// results in batch mode (kinetic data, groups and simulations always count).
bool NoPicture() {
    // Where neither iterate nor batch mode is set, as in a monitored run, both halves of the last
    // test are false, so a picture is allowed even with no data loaded.
    const ProgramState& s = State();
    const RunState& r = s.Run;
    if (r.KineticData || s.Group.GroupMode || r.SimulateMode) return false;
    return (r.IterateMode && !r.DataLoaded) || (r.BatchMode && !r.ResultsComputed);
}

std::string PlotFileStem() {
    const ProgramState& s = State();
    if (s.Run.KineticData) return s.Files.ModelTitle;
    return ResultsNameStem();
}

}  // namespace

// The profile's stem wins over the shared one. Nothing is inserted between folder and stem, so the
// folder must already end in a separator.
std::string TMainForm::PlotFileName(const std::string& folder) const {
    const std::string stem = profile_.PlotFileStem(*this).value_or(PlotFileStem());
    return folder + stem + PlotKindLetter(State().Run.PlotKind) +
           output::PictureExtension(State().Options.SavePlotFormat);
}

void TMainForm::ToClipboardClick() {
    Trace("ToClipboardClick");
    ProgramState& s = State();
    s.Folders.ParFolder = WithTrailingBackslash(s.Folders.ParFolder);
    // The name is rebuilt from the current data file and circuit code before any check, so it
    // replaces the old one even when the command then refuses. Code R(QR) gives a name ending in
    // ", R(QR).par".
    s.Files.ResultsFileName =
        s.Folders.ParFolder + BaseNameOfPath(s.Files.DataFileName) + ", " + s.Circuit.Code + ".par";
    const RunState& r = s.Run;
    if (r.KineticData) {
        ShowMessageCode(84);
    } else if (!r.ResultsComputed) {
        ShowMessageCode(39);
    } else if (r.SimulateMode) {
        ShowMessageCode(53);
    } else if (r.KKView || Exists(s.Files.ResultsFileName)) {
        // In the KK view the viewer opens without a results file; otherwise the file just named
        // must exist.
        if (auto* viewer = qobject_cast<QDialog*>(FindWindow("ClpForm")))
            platform::qt::RunModal(*viewer);
        else
            NotAvailable("&View, Print && Copy  Results");
    } else {
        platform::ShowMessage(StoredPath(s.Folders.AppFolder, s.Files.ResultsFileName), "Parameter file does not exist...");
    }
}

void TMainForm::CopyparsClick() {
    Trace("CopyparsClick");
    // The menu entry's enabled state doubles as the permission: choosing a valid model switches it
    // on, and a call arriving while it is off ends here.
    if (!Copypars->isEnabled()) {
        ShowMessageCode(46);
        return;
    }
    auto* viewer = dynamic_cast<results::TClpForm*>(FindWindow("ClpForm"));
    if (!viewer) {
        NotAvailable("Copy &Results");
        return;
    }
    ProgramState& s = State();
    s.Folders.ParFolder = WithTrailingBackslash(s.Folders.ParFolder);
    // A loaded batch result counts as computed from here on, which also lets the plot commands
    // accept it in batch mode.
    if (s.Run.BatchMode && s.Run.BatchResultLoaded) s.Run.ResultsComputed = true;
    // The memo is refreshed before its text is taken. Without a results file nothing is copied.
    viewer->display_current();
    if (Exists(s.Files.ResultsFileName)) results::CopyMemo(*viewer->Memo1, "Copied results to clipboard.");
}

void TMainForm::CopyPlotClick() {
    Trace("CopyPlotClick");
    if (NoPicture()) {
        ShowMessageCode(61);
        return;
    }
    chart::TCustomChart& c = chart_->Plots().Chart();
    // White for the copy, the window's colour again however the copy ends.
    output::WhitePanel white(c, State().Options.WhiteBackground);
    // The success message sits inside the guarded call, so a copy that throws skips it.
    results::ShowFailures([&] {
        output::CopyChartToClipboard(1, c);
        ShowMessageCode(25);
    }, "Cannot copy");
}

void TMainForm::SaveToMetafileClick() {
    Trace("SaveToMetafileClick");
    if (NoPicture()) {
        ShowMessageCode(62);
        return;
    }
    chart::TCustomChart& c = chart_->Plots().Chart();
    // The white background lasts until the function returns, so it covers both the file dialog and
    // the drawing of the picture.
    output::WhitePanel white(c, State().Options.WhiteBackground);
    output::AskAndSavePlot(PlotFileName(State().Folders.PicsFolder), c);
}

void TMainForm::PrintResultPageOf(const std::string& file) {
    // The callback lets the printing code have the chart redrawn as another plot kind.
    output::PrintedChart printed{chart_->Plots().Chart(), [this](int k) { Replot(k); }};
    results::ShowFailures([&] { output::PrintResultPage(true, file, State().Files.DataFileName, printed); },
                          "Printing failed");
}

void TMainForm::PrintBothBtn1Click() {
    Trace("PrintBothBtn1Click");
    ProgramState& s = State();
    const RunState& r = s.Run;
    const bool allowed = r.SimulateMode || r.DataLoaded || r.ResultsComputed || r.ParamsValid || r.ResultsFileSet ||
                         r.ExtrapolatedView || r.KKView;
    // The profile is asked first even when printing is already allowed, because it may have to
    // write the group's printed file. Swapping the operands would skip that.
    if (!profile_.PrepareGroupPrint(*this, allowed) && !allowed) {
        ShowMessageCode(35);
        return;
    }
    auto* layout = qobject_cast<QDialog*>(FindWindow("PlotOptForm"));
    if (!layout) {
        NotAvailable("Select Items && &Print");
        return;
    }
    s.Files.PrintTitle = "EIS Data Analysis Results";
    const int kind = s.Run.PlotKind;
    // Restores the plot kind on every way out, including a cancelled layout window; it sets the
    // state only and redraws nothing.
    struct KindBack {
        int kind;
        ~KindBack() { State().Run.PlotKind = kind; }
    } back{kind};
    if (!platform::qt::RunModal(*layout)) return;
    // Saving comes after the layout is chosen, since the choice decides whether it is needed, and
    // before the results file name is handed to printing.
    if (s.Run.SimulatedResults && s.Print.LayoutCode != 1 && s.Print.QuadrantItem[1] == 0) SaveResults();
    output::PrintedChart printed{chart_->Plots().Chart(), [this](int k) { Replot(k); }};
    results::ShowFailures([&] {
        // The plot count outranks the layout code: 4 plots with layout 1 still takes the four-plot
        // page, while 2 plots with layout 1 takes the single result page.
        if (s.Print.PlotsPerPage > 2)
            output::PrintResultsWithFourPlots(s.Files.ResultsFileName, s.Files.DataFileName, printed);
        else if (s.Print.LayoutCode == 1)
            output::PrintResultPage(true, s.Files.ResultsFileName, s.Files.DataFileName, printed);
        else
            output::PrintResultsWithTwoPlots(true, s.Files.ResultsFileName, s.Files.DataFileName, printed);
    }, "Printing failed");
}

}  // namespace pellucor::mainwindow
