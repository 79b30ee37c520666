#pragma once
// The result pages the batch, job-monitor and project-group windows print: a
// portrait page with the page header ("<print title> - <program> <version>"),
// the date and time, the data file, the lines of a text file and, when asked,
// the main chart below them. The printer comes through a seam: the program
// writes each job as a PDF file in the report folder; tests install a
// recording printer. The pages of a project group are printed without a print
// dialog; the others ask first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Printer.h"

namespace pellucor::circuitapp {

struct PrintingSeams {
    // The printer of one job; `stem` names it (the program's PDF file in the
    // report folder is <stem>.pdf). Empty: that PDF printer.
    std::function<std::unique_ptr<platform::Printer>(const std::string& stem)> printerFor;
    // The print dialog of the pages that ask first. Null: the desktop's.
    platform::PrintDialogService* dialog = nullptr;
    // Draws the main chart of a plot kind (0: as it is now) into a
    // rectangle of the page, leaving the chart as it was (set by the main
    // window); empty: pages have no chart.
    std::function<void(platform::Canvas&, const platform::Rect&, int kind)> drawChart;
};
PrintingSeams& Printing();

enum class PagePrint { Printed, Cancelled, Failed };

struct PageContent {
    std::string title;     // first header line
    std::string dataFile;  // third line
    std::vector<std::string> lines;
    // The charts below the lines, by plot kind (0: the chart as it is): one
    // fills the rest of the page, two are stacked, more share it in a grid
    // of two columns on a landscape page.
    std::vector<int> charts;
};

// One page as one job. With `askFirst` the print dialog comes first (a
// cancel prints nothing). A printer failure aborts the job and is shown in
// a message box; the result then says Failed.
PagePrint PrintPage(const PageContent& page, const std::string& stem, bool askFirst);

// The lines of a text file as a page lists them; false when it cannot be read.
bool FileLines(const std::string& path, std::vector<std::string>& lines);

}  // namespace pellucor::circuitapp
