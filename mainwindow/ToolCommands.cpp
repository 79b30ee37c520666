// The Tools menu's exports, the conversion of constant-phase elements, the
// pseudocapacitance calculator, and the chart's point click and deletion.
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/Chart.h"
#include "core/CircuitCode.h"
#include "core/CpeConversion.h"
#include "core/ExportTables.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "dialogs/input/TCPEForm.h"
#include "mainwindow/MainForm.h"
#include "platform/Services.h"
#include "platform/qt/ModalDialogs.h"

namespace pellucor::mainwindow {

// ---- exports ----

void TMainForm::ExportCommand(int kind, const char* suffix) {
    ProgramState& s = State();
    Dialogs.SaveDialog3.initialDir = s.Folders.ExportFolder;
    // An empty spectrum stops here, before a file dialog opens or the remembered folder changes.
    if (s.Spectrum.PointCount == 0) {
        ShowMessageCode(30);
        return;
    }
    // The folder and the file name are joined by plain concatenation on the next line, so the
    // separator must be in place first.
    s.Folders.ExportFolder = WithTrailingBackslash(s.Folders.ExportFolder);
    // The suffix brings its own extension: a base name of "cell" is proposed as "cell.dat" for
    // kind 1 and "cellBZ.dat" for kind 2.
    Dialogs.SaveDialog3.fileName = s.Folders.ExportFolder + BaseNameOfPath(s.Files.DataFileName) + suffix;
    const std::optional<std::string> chosen = platform::services().fileDialogs->SaveFile(Dialogs.SaveDialog3);
    if (!chosen) return;
    ExportPlotData(*chosen, kind);
    Dialogs.SaveDialog3.initialDir = FolderOfPath(*chosen);
    // Reached only when a file was chosen, so a cancelled dialog never moves the folder that later
    // exports and the converted model's results use.
    s.Folders.ExportFolder = FolderOfPath(*chosen);
}

// Each command pairs its export kind with a different suffix, so the proposed names of one data
// file's exports do not collide.
void TMainForm::export_ZClick() { Trace("export_ZClick"); ExportCommand(1, ".dat"); }
void TMainForm::export_Z1Click() { Trace("export_Z1Click"); ExportCommand(2, "BZ.dat"); }
void TMainForm::export_angleClick() { Trace("export_angleClick"); ExportCommand(3, "BP.dat"); }
void TMainForm::export_ZandZ1Click() { Trace("export_ZandZ1Click"); ExportCommand(4, "R.dat"); }
void TMainForm::export_AClick() { Trace("export_AClick"); ExportCommand(5, "A.dat"); }
void TMainForm::export_CClick() { Trace("export_CClick"); ExportCommand(6, "C.dat"); }
void TMainForm::YBodeAbsClick() { Trace("YBodeAbsClick"); ExportCommand(7, "BY.dat"); }
void TMainForm::YBodeAngleClick() { Trace("YBodeAngleClick"); ExportCommand(8, "YP.dat"); }

// ---- constant-phase elements to capacitors ----

void TMainForm::noCPE1Click() {
    Trace("noCPE1Click");
    if (RefusedWhileRunning("Convert CPEs to Capacitors")) return;
    const RunState& r = State().Run;
    // Both conditions are needed: outside iterate mode the user gets message 95, and in iterate
    // mode without computed results message 96.
    if (r.IterateMode && r.ResultsComputed)
        ConvertCpesToCapacitors();
    else
        ShowMessageCode(r.IterateMode ? 96 : 95);
}

// Replaces the fitted circuit by its converted form and simulates it. The conversion works on a
// copy of the parameters, so the shared state takes the new code and values only after it has
// succeeded.
void TMainForm::ConvertCpesToCapacitors() {
    ProgramState& s = State();
    ParamWindow& par = *Windows().Par;
    const int count = ParseCircuitCode(s.Circuit.Code);
    // The fitted values as they stand in the window's end column.
    par.CopyEndToStart();
    par.ReadStartValues();
    std::vector<double> values;
    // Parameters count from 1 in the program state but from 0 in the vectors, hence the shift by
    // one here and when the values are copied back.
    for (int k = 1; k <= count; ++k) values.push_back(s.Params.Value[k]);
    const CpeConversion out = ConvertCpes(s.Circuit.Code, values);
    if (!out.ok) {
        // Refused before anything changes: the model, its values and the
        // data stay as the fit left them.
        platform::ShowMessage(out.error, "Cannot do...", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    s.Run.SimulateMode = true;
    const int m = static_cast<int>(out.values.size());
    for (int k = 1; k <= m; ++k) s.Params.Value[k] = out.values[k - 1];
    s.Circuit.Code = out.code;
    s.Params.ParamCount = ParseCircuitCode(s.Circuit.Code);
    // Every slot is reset, not just the first m, so no negative sign of the old circuit survives
    // in a slot the new one leaves unused.
    for (int k = 1; k <= MaxParams; ++k) s.Params.Sign[k] = 1;
    for (int k = 1; k <= m; ++k)
        if (s.Params.Value[k] < 0) s.Params.Sign[k] = -1;
    SetModelCombo(s.Circuit.Code);
    s.Model.ChartTitle2 = s.Circuit.Code;
    par.ShowParameterLabels(s.Params.ParamCount);
    par.ShowStartValues(false);
    par.ShowSignBoxes();
    s.Run.ModelValid = s.Run.ParamsValid = true;
    SimulateCurrentModel(false);
    // Saved only when the simulation gave the converted circuit's spectrum.
    if (!s.Run.ResultsComputed) return;
    SaveConvertedModelResults(s.Folders.ExportFolder + BaseNameOfPath(s.Files.DataFileName) + ", CPE removed" +
                              ".dat");
}

// ---- pseudocapacitance ----

void TMainForm::PseudocapacitanceCalculator1Click() {
    Trace("PseudocapacitanceCalculator1Click");
    // The form lives on the stack, which is enough because the modal call returns only after the
    // dialog has closed.
    dialogs::TCPEForm form(this);
    platform::qt::RunModal(form);
}

// ---- chart click and point deletion ----

namespace {

// A display unit: the factor turns hertz into it, and the text ends in a comma and space so the
// next number can follow directly.
struct FrequencyUnit {
    double factor;
    const char* text;
};

// The upper limit of each range belongs to the lower unit.
FrequencyUnit UnitOf(double f) {
    if (f > 1e6) return {1e-6, "MHz, "};
    if (f > 1e3) return {1e-3, "kHz, "};
    if (f > 1) return {1, "Hz, "};
    if (f > 0.001) return {1e3, "mHz, "};
    // Zero lands here too, which is the frequency given to a point of a plane plot that has no
    // data row.
    return {1e6, "uHz, "};
}

// The label's numbers: 3 significant digits, an exponent of at least two digits.
std::string LabelNumber(double v) { return PointToComma(State().Options.PeriodDecimal, FormatGeneralText(v, 3, 2)); }

}  // namespace

void TMainForm::ConnectChartClicks() {
    chart::TCustomChart& c = chart_->Plots().Chart();
    c.OnMouseDown = [this](chart::TCustomChart*, chart::TMouseButton, chart::TShiftState, int x, int y) {
        Chart1MouseDown(x, y);
    };
    c.OnClickSeries = [this](chart::TCustomChart*, chart::TChartSeries* series, int index, chart::TMouseButton,
                             chart::TShiftState, int x, int y) {
        // The chart reports a series by pointer, while the plots and the click handler use numbers
        // from 1; a pointer that matches none of them is ignored.
        for (int n = 1; n <= MainPlots::SeriesCount; ++n)
            if (static_cast<chart::TChartSeries*>(&chart_->Plots().Series(n)) == series) {
                Chart1ClickSeries(n, index, x, y);
                return;
            }
    };
}

void TMainForm::Chart1MouseDown(int x, int y) {
    // A press on a point reaches both handlers. Comparing with the position stored by the series
    // click keeps this one from hiding the label just shown for that press.
    if (x != LastSeriesClickX || y != LastSeriesClickY) Label6->hide();
}

void TMainForm::Chart1ClickSeries(int number, int index, int x, int y) {
    ProgramState& s = State();
    MainPlots& plots = chart_->Plots();
    chart::TPointSeries& series = plots.Series(number);
    if (index < 0 || index >= series.Count()) return;
    LastSeriesClickX = x;
    LastSeriesClickY = y;
    // The plots keep the data row behind every point, whatever order the
    // series sorts its points in; no search by value is needed.
    const int row = plots.RowOfPoint(number, index);
    const int kind = plots.PlottedKind();
    // In these kinds the x axis carries a real part instead of the frequency, so the frequency
    // must come from the data row and the label gets a third number.
    const bool plane = kind == 1 || kind == 3 || kind == 5;
    const double a = series.GetxValue(index), b = series.GetyValue(index);
    double f = plane ? 0.0 : a;
    if (row > 0) {
        if (s.Group.GroupMode) {
            // A group plot gives each set four consecutive series: 1 to 4 belong to set 1, and
            // series 7 gives (7 - 1) / 4 + 1 = 2.
            const int set = (number - 1) / 4 + 1;
            if (set >= 1 && set <= MaxGroupSets && row < MaxPoints) f = s.Group.GroupRows[set][row];
        } else if (row < MaxPoints) {
            f = s.Spectrum.Frequency[row];
        }
    }
    s.Run.SelectedPoint = row;
    // Odd series hold the measured curves and even ones the calculated or extended curves.
    // Deletion relies on this flag together with the stored row.
    MeasuredPointSelected = number % 2 == 1 && row > 0;
    const FrequencyUnit unit = UnitOf(f);
    // For 2500 Hz and a y value of 120 this reads "(2.5kHz, 120)" with a decimal point; a plane
    // plot puts its x value between the two.
    const std::string text = "(" + LabelNumber(f * unit.factor) + unit.text +
                             (plane ? LabelNumber(a) + ", " : std::string()) + LabelNumber(b) + ")";
    Label6->setText(QString::fromStdString(text));
    Label6->adjustSize();
    Label6->move(x - (plane ? 48 : 32), y - 20);
    Label6->show();
    Label6->raise();
}

void TMainForm::DeleteSelectedPoint1Click() {
    Trace("DeleteSelectedPoint1Click");
    if (RefusedWhileRunning("Delete Selected Point")) return;
    ProgramState& s = State();
    // In group mode the selected row counts within a set of the group, so using it on the single
    // spectrum would remove an unrelated point.
    if (s.Group.GroupMode) return;
    SpectrumBlock& sp = s.Spectrum;
    const int k = s.Run.SelectedPoint;
    // Only a measured point of the plot on show, and only a row that holds data.
    if (!MeasuredPointSelected || k < 1 || k > sp.PointCount) {
        platform::ShowMessage("calculated data point.", "Cannot delete");
        return;
    }
    // The rows beyond the measured ones (an extension) move down with them.
    const int last = std::min(std::max(sp.PointCount, sp.ExtendedPointCount), MaxPoints - 1);
    // One index means the same point in all these arrays, so they must shift together or
    // frequencies would pair with another point's impedance.
    for (PointRow* rowOf : {&sp.Frequency, &sp.Omega, &sp.ZReal, &sp.ZImag, &sp.ZRealCalc, &sp.ZImagCalc,
                            &sp.KKReal, &sp.KKImag, &sp.ResidualSq}) {
        PointRow& r = *rowOf;
        for (int j = k; j < last; ++j) r[j] = r[j + 1];
    }
    // Without an extension this count may lie below k, and then it must not be lowered.
    if (sp.ExtendedPointCount >= k) --sp.ExtendedPointCount;
    --sp.PointCount;
    // The results were computed with the deleted point included. Clearing the flag before the
    // replot keeps the old calculated curve from being drawn.
    s.Run.ResultsComputed = false;
    Replot(s.Run.PlotKind);
}

}  // namespace pellucor::mainwindow
