#include "circuitapp/PagePrinting.h"

#include "circuitapp/batch/BatchFiles.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"
#include "platform/gfx/PdfPrinter.h"

namespace pellucor::circuitapp {

PrintingSeams& Printing() {
    static PrintingSeams seams;
    return seams;
}

bool FileLines(const std::string& path, std::vector<std::string>& lines) {
    std::string text;
    if (!ReadWholeTextFile(path, text)) return false;
    lines = SplitTextLines(text);
    return true;
}

PagePrint PrintPage(const PageContent& page, const std::string& stem, bool askFirst) {
    std::unique_ptr<platform::Printer> printer;
    if (Printing().printerFor) {
        printer = Printing().printerFor(stem);
    } else {
        const std::string folder = WithTrailingBackslash(State().Folders.ReportFolder);
        printer = std::make_unique<platform::PdfPrinter>(folder + stem + ".pdf", 300);
    }
    if (askFirst) {
        platform::QtPrintDialog desktop;
        platform::PrintDialogService& dialog = Printing().dialog ? *Printing().dialog : desktop;
        if (!dialog.Execute(*printer)) return PagePrint::Cancelled;
    }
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
        out(page.dataFile);
        y += line;
        for (const std::string& l : page.lines) out(l);
        if (!page.charts.empty() && Printing().drawChart) {
            y += line;
            const int n = static_cast<int>(page.charts.size());
            const int columns = n > 2 ? 2 : 1, rows = (n + columns - 1) / columns;
            const int bottom = h - h / 20;
            const int cw = (w - 2 * x) / columns, ch = (bottom - y) / rows;
            for (int i = 0; i < n && ch > line; ++i) {
                const int left = x + (i % columns) * cw, top = y + (i / columns) * ch;
                Printing().drawChart(c, platform::Rect{left, top, left + cw - line, top + ch - line}, page.charts[i]);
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
