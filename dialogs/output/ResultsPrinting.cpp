/*
 * Prints result pages in three layouts built from the same steps. Prepare settles whether there is
 * parameter text and reads it before the printer dialog appears; a RunPrintJob body then writes
 * the text and fits the charts into the room that is left. The pages with several plots use one
 * chart, redrawn for each kind through replot, so State().Run.PlotKind changes during the job and
 * KindRestore puts it back. PageItems reads PlotKind and has to run before that.
 */
#include "dialogs/output/ResultsPrinting.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/ResultFiles.h"
#include "core/SafeFile.h"
#include "core/TextHelpers.h"
#include "dialogs/output/PrintPages.h"
#include "platform/Services.h"

namespace pellucor::output {

namespace {

using platform::PrinterOrientation;

// Gives the plot kind back, and redraws the chart for it, however the print ends.
class KindRestore {
public:
    // Remembers the kind of this moment, so it must be made before the job changes it. The chart
    // is held by reference to the print routine's own parameter, which outlives this object.
    KindRestore(PrintedChart& c, bool redraw) : c_(c), kind_(State().Run.PlotKind), redraw_(redraw) {}
    // Also runs after a cancelled dialog or an exception. An error from replot is dropped, because
    // an exception leaving a destructor would end the program.
    ~KindRestore() {
        State().Run.PlotKind = kind_;
        if (redraw_ && c_.replot) {
            try {
                c_.replot(kind_);
            } catch (...) {
            }
        }
    }
    KindRestore(const KindRestore&) = delete;
    KindRestore& operator=(const KindRestore&) = delete;

private:
    PrintedChart& c_;
    int kind_;
    bool redraw_;
};

enum class Routine { TwoPlots, ResultPage, FourPlots };

bool HasParameters(Routine r, const std::string& parFile) {
    // The flags are asked before the file, so the answer can be true with no file on disk;
    // ReadParLines then tells the person to save first. SimulateMode does not count for FourPlots,
    // nor SimulatedResults for ResultPage. When no flag decides, the file does, and a missing one
    // means there is no parameter text.
    const RunState& run = State().Run;
    if (r != Routine::FourPlots && run.SimulateMode) return false;
    if (run.KKView) return false;
    if (r != Routine::ResultPage && run.SimulatedResults) return true;
    if (run.ResultsComputed && run.IterateMode) return true;
    return std::filesystem::is_regular_file(parFile);
}

// The parameter file's lines; nothing when it cannot be read (said in a box).
// Results not saved yet have no file: the person is told to save them first,
// not shown the system's "No such file or directory".
std::optional<std::vector<std::string>> ReadParLines(const std::string& parFile) {
    const std::string shown = StoredPath(State().Folders.AppFolder, parFile);
    std::error_code ec;
    // symlink_status does not follow a link, so a link to a missing target counts as present and
    // ends in the read error below. An empty parFile lands here too and is reported without a
    // name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(parFile, ec))) {
        platform::ShowMessage("The results are not saved yet" +
                                  (parFile.empty() ? std::string() : " (there is no parameter file " + shown + ")") +
                                  ".\nSave them first (File, Save Parameters), then print.",
                              "Cannot print...", platform::MsgButtons::Ok, platform::MsgIcon::Information);
        return std::nullopt;
    }
    std::string text, error;
    if (!ReadWholeFile(parFile, ResultFileByteLimit, &text, &error)) {
        platform::ShowMessage("Cannot read the parameter file " + shown + (error.empty() ? "" : ": " + error),
                              "Cannot print...", platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return std::nullopt;
    }
    return SplitTextLines(text);
}

void PrintChartInto(PrintedChart& c, platform::Printer& p, const chart::TRect& r) {
    c.chart.PrintPartial(p, FitChartToRect(r, c.chart.Width, c.chart.Height));
}

void PrepareChart(PrintedChart& c) {
    c.chart.PrintResolution = 0;
    c.chart.PrintProportional = true;
}

// The item of each quadrant (1..PlotsPerPage): the layout's, except that
// layout 1 prints the parameters and the plot on screen.
std::array<int, 5> PageItems(int& plots) {
    const ProgramState& s = State();
    // Index 0 is unused so that the index is the quadrant number; the value 0 means no plot there.
    // With four plots per page, LayoutCode 1, PlotKind 2 and quadrants 3 and 4 set to 5 and 0, the
    // items are 0, 2, 5, 0 and `plots` is 2.
    std::array<int, 5> item{};
    plots = 0;
    for (int i = 1; i <= s.Print.PlotsPerPage && i <= 4; ++i) {
        item[i] = s.Print.QuadrantItem[i];
        if (s.Print.LayoutCode == 1 && i <= 2) item[i] = i == 1 ? 0 : s.Run.PlotKind;
        if (item[i] != 0) ++plots;
    }
    return item;
}

// What every routine does before the print dialog: message 35 when there
// is nothing at all (`plots` < 0: the routine always prints), the title, the
// chart's print settings, the parameter lines. False when nothing is printed.
bool Prepare(Routine r, const std::string& parFile, int plots, PrintedChart& c, bool& hasPars,
             std::vector<std::string>& lines) {
    hasPars = HasParameters(r, parFile);
    if (!hasPars && plots == 0) {
        ShowMessageCode(35);
        return false;
    }
    State().Files.PrintTitle = "EIS Data Analysis";
    PrepareChart(c);
    if (!hasPars) return true;
    auto read = ReadParLines(parFile);
    if (!read) return false;
    lines = std::move(*read);
    return true;
}

void DateAndPath(PageWriter& w, const std::string& parFile) {
    w.Line(PrintedDateTime());
    w.Line(StoredPath(State().Folders.AppFolder, parFile));
}

}  // namespace

chart::TRect FitChartToRect(const chart::TRect& r, int wc, int hc) {
    int a = r.Right - r.Left;
    int b = r.Bottom - r.Top;
    // Compares the two shapes by products, in 64 bits so that they cannot overflow an int. For a
    // 400 x 200 chart in a 1000 x 800 room, 1000 * 200 is not above 800 * 400, so the width stays
    // and the height becomes 1000 * 200 / 400 = 500. The top left corner is kept. A chart size of
    // 0 gets the whole room and avoids a division by 0.
    if (wc > 0 && hc > 0) {
        if (static_cast<long long>(a) * hc > static_cast<long long>(b) * wc)
            a = static_cast<int>(static_cast<long long>(b) * wc / hc);
        else
            b = static_cast<int>(static_cast<long long>(a) * hc / wc);
    }
    return chart::TRect{r.Left, r.Top, r.Left + a, r.Top + b};
}

std::string PrintedDateTime() {
    const platform::DateTime t = platform::Now();
    char buf[64];
    if (State().Options.PeriodDecimal)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d, %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                      t.second);
    else
        std::snprintf(buf, sizeof buf, "%04d.%02d.%02d, %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
    return buf;
}

bool PrintResultsWithTwoPlots(bool withPlots, const std::string& parFile, const std::string&, PrintedChart c) {
    ProgramState& s = State();
    int plots = 0;
    const std::array<int, 5> item = PageItems(plots);
    std::vector<int> kinds;
    // Closes up empty quadrants; the four-plot page leaves their places free instead.
    for (int i = 1; i <= 4; ++i)
        if (item[i] != 0) kinds.push_back(item[i]);
    bool hasPars = false;
    std::vector<std::string> lines;
    if (!Prepare(Routine::TwoPlots, parFile, plots, c, hasPars, lines)) return false;
    // Layout 1 prints the chart as it stands, so nothing is redrawn during the job or after it.
    const bool redraw = s.Print.LayoutCode != 1;
    KindRestore restore(c, redraw && withPlots);
    return RunPrintJob(PrinterOrientation::Portrait, s.Files.PrintTitle, [&](platform::Printer& p) {
        PageWriter w(p, 10);
        w.Title(PrintedTitle(s.Files.PrintTitle));
        // Two plots need the room, so date and path take the place of the parameter lines.
        if (plots >= 2)
            DateAndPath(w, parFile);
        else if (hasPars)
            w.Lines(lines);
        if (!withPlots || plots == 0) return;
        const int W = p.PageWidth(), H = p.PageHeight(), LH = w.LineHeight();
        int top = w.RoomFor(H / 4);
        int A = H - H / 20 - top;
        if (plots >= 2) A /= 2;
        for (int k = 0; k < std::min(plots, 2); ++k) {
            s.Run.PlotKind = kinds[k];
            if (redraw && c.replot) c.replot(kinds[k]);
            const int y = top + k * (A + LH);
            PrintChartInto(c, p, chart::TRect{W / 20, y, W - W / 20, y + A});
        }
    });
}

bool PrintResultPage(bool withPlot, const std::string& parFile, const std::string&, PrintedChart c) {
    ProgramState& s = State();
    bool hasPars = false;
    std::vector<std::string> lines;
    // The -1 lets the page print even without parameters. The chart is printed as shown and
    // PlotKind is not touched, so this routine needs no KindRestore.
    if (!Prepare(Routine::ResultPage, parFile, -1, c, hasPars, lines)) return false;
    return RunPrintJob(PrinterOrientation::Portrait, s.Files.PrintTitle, [&](platform::Printer& p) {
        PageWriter w(p, 10);
        w.Title(PrintedTitle(s.Files.PrintTitle));
        if (hasPars) w.Lines(lines);
        if (!withPlot) return;
        const int W = p.PageWidth(), H = p.PageHeight();
        const int top = w.RoomFor(H / 4);
        PrintChartInto(c, p, chart::TRect{W / 20, top, W - W / 20, H - H / 20});
    });
}

bool PrintResultsWithFourPlots(const std::string& parFile, const std::string&, PrintedChart c) {
    ProgramState& s = State();
    int plots = 0;
    const std::array<int, 5> item = PageItems(plots);
    bool hasPars = false;
    std::vector<std::string> lines;
    if (!Prepare(Routine::FourPlots, parFile, plots, c, hasPars, lines)) return false;
    const bool landscape = s.Print.PlotsPerPage > 2;
    KindRestore restore(c, true);
    return RunPrintJob(landscape ? PrinterOrientation::Landscape : PrinterOrientation::Portrait, s.Files.PrintTitle,
                       [&](platform::Printer& p) {
        PageWriter w(p, landscape ? 8 : 10);
        s.Files.PrintTitle = "EIS Data Analysis Results ";
        w.Title(PrintedTitle(s.Files.PrintTitle));
        const bool parsShown = item[1] == 0 && hasPars;
        if (item[1] == 0) {
            if (hasPars) w.Lines(lines);
        } else {
            DateAndPath(w, parFile);
        }
        const int W = p.PageWidth(), H = p.PageHeight(), LH = w.LineHeight(), M = W / 20;
        // Beside the parameter text (quadrant 1) on a landscape page.
        int top;
        if (landscape && parsShown) {
            // The text may have gone on to further pages: the plots are on the last.
            top = (w.Pages() > 1 ? 4 : 6) * LH;
        } else {
            top = w.RoomFor(H / 4);
        }
        const int h = (H - H / 20 - top) / 2;
        for (int i = 1; i <= s.Print.PlotsPerPage && i <= 4; ++i) {
            s.Run.PlotKind = item[i];
            if (item[i] == 0) continue;
            if (c.replot) c.replot(item[i]);
            chart::TRect r;
            if (!landscape) {
                r = i == 1 ? chart::TRect{M, top, W - M, top + h} : chart::TRect{M, top + h + LH, W - M, top + 2 * h + LH};
            } else {
                // Quadrants run down the left half, then down the right. With W 6600, H 5100, LH
                // 58 and top 348, h is (5100 - 255 - 348) / 2 = 2248, so quadrant 4 starts 3300
                // across and 348 + 2248 + 58 = 2654 down.
                const bool left = i <= 2, upper = i == 1 || i == 3;
                r.Left = left ? M : W / 2;
                r.Right = left ? W / 2 : W - M;
                r.Top = upper ? top : top + h + LH;
                r.Bottom = upper ? top + h : top + 2 * h + LH;
            }
            PrintChartInto(c, p, r);
        }
    });
}

}  // namespace pellucor::output
