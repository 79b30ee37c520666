/*
 * Prints one text page, with charts beneath it if wanted, as a single job on the program's shared
 * printer. PrintPage runs the dialog or picks a PDF name, sets the orientation, writes the header
 * and the given lines from top to bottom, and lets the drawer held by PageChart fill what is left.
 * FileLines supplies such lines from a file. File name and orientation are printer state that
 * outlives the job, so a guard object puts them back on return, and a printer failure ends as a
 * message and a result value.
 */
#include "circuitapp/PagePrinting.h"

#include "circuitapp/batch/BatchFiles.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"
#include "platform/gfx/PdfPrinter.h"
#include "platform/gfx/PrintServices.h"

namespace pellucor::circuitapp {

// The one drawer lives here and is handed out by reference, so assigning to the result installs it
// for later pages.
PageChartDrawer& PageChart() {
    static PageChartDrawer drawer;
    return drawer;
}

// On failure lines keeps its old content.
bool FileLines(const std::string& path, std::vector<std::string>& lines) {
    std::string text;
    if (!ReadWholeTextFile(path, text)) return false;
    lines = SplitTextLines(text);
    return true;
}

PagePrint PrintPage(const PageContent& page, const std::string& stem, bool askFirst) {
    platform::Printer* printer = platform::Printing().printer;
    if (askFirst && !platform::Printing().dialog->Execute(*printer)) return PagePrint::Cancelled;
    // Without a dialog nobody names the PDF file: the page is written to the
    // report folder under its own name, and the printer keeps its file name.
    auto* pdf = dynamic_cast<platform::PdfPrinter*>(printer);
    const std::string keptName = pdf ? pdf->FileName() : std::string();
    if (pdf && !askFirst) pdf->SetFileName(WithTrailingBackslash(State().Folders.ReportFolder) + stem + ".pdf");
    // The printer is shared: it gets its file name and orientation back.
    struct Restore {
        platform::Printer* printer;
        platform::PdfPrinter* pdf;
        std::string name;
        platform::PrinterOrientation orientation;
        // Runs on a normal return and after the catch block alike. A job still open keeps its
        // settings, and pdf is null after a dialog, so a file name set there stays.
        ~Restore() {
            if (printer->GetPrinting()) return;
            if (pdf) pdf->SetFileName(name);
            printer->SetOrientation(orientation);
        }
    } restore{printer, pdf && !askFirst ? pdf : nullptr, keptName, printer->GetOrientation()};
    const AppFolders& f = State().Folders;
    try {
        printer->SetOrientation(page.charts.size() > 2 ? platform::PrinterOrientation::Landscape
                                                        : platform::PrinterOrientation::Portrait);
        printer->SetTitle(page.title);
        printer->BeginDoc();
        platform::Canvas& c = printer->GetCanvas();
        c.GetFont().SetName("Arial");
        c.GetFont().SetSize(10);
        const int w = printer->PageWidth(), h = printer->PageHeight();
        const int line = c.TextHeight("Hi there!") + c.GetFont().GetSize();
        const int x = w / 20;
        int y = 4 * line;
        auto out = [&](const std::string& text) {
            c.TextOut(x, y, text);
            y += line;
        };
        out(page.title + " - " + f.ProgramName + " " + f.VersionText);
        const platform::DateTime now = platform::Now();
        out(platform::FormatDate(now, State().Options.PeriodDecimal) + ", " + platform::FormatTime(now));
        out(StoredPath(f.AppFolder, page.dataFile));
        y += line;
        for (const std::string& l : page.lines) out(l);
        if (!page.charts.empty() && PageChart()) {
            y += line;
            const int n = static_cast<int>(page.charts.size());
            // Rows are rounded up: three charts give 2 columns and (3 + 1) / 2 = 2 rows, two
            // charts give 1 column and 2 rows.
            const int columns = n > 2 ? 2 : 1, rows = (n + columns - 1) / columns;
            const int bottom = h - h / 20;
            const int cw = (w - 2 * x) / columns, ch = (bottom - y) / rows;
            // When the text leaves cells no taller than one line, the charts are dropped and the
            // text still prints.
            for (int i = 0; i < n && ch > line; ++i) {
                const int left = x + (i % columns) * cw, top = y + (i / columns) * ch;
                PageChart()(c, platform::Rect{left, top, left + cw - line, top + ch - line}, page.charts[i]);
            }
        }
        printer->EndDoc();
    } catch (const std::exception& e) {
        if (printer->GetPrinting()) {
            printer->Abort();
            try {
                printer->EndDoc();
            } catch (...) {
            }
        }
        platform::ShowMessage(std::string("The page could not be printed: ") + e.what(), "Cannot print ...");
        return PagePrint::Failed;
    }
    return PagePrint::Printed;
}

}  // namespace pellucor::circuitapp
