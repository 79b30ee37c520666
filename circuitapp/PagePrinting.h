#pragma once
// The result pages the batch, job-monitor and project-group windows print: a
// portrait page with the page header ("<print title> - <program> <version>"),
// the date and time, the data file, the lines of a text file and, when asked,
// charts of the main window below them. Each page is one job on the
// program's printer (platform/gfx/PrintServices.h). The pages of a project
// group are printed without a print dialog: a PDF printer then writes each
// into the report folder under the name the caller gives; the others ask
// first.
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Printer.h"

namespace pellucor::circuitapp {

// Draws the main chart of a plot kind (0: as it is now) into a rectangle of
// the page and leaves the chart as it was; set by the main window. Empty:
// pages have no chart.
using PageChartDrawer = std::function<void(platform::Canvas&, const platform::Rect&, int kind)>;
PageChartDrawer& PageChart();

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
// cancel prints nothing); without it a PDF printer writes the job to the
// report folder as <stem>.pdf. A printer failure aborts the job and is shown
// in a message box; the result then says Failed.
PagePrint PrintPage(const PageContent& page, const std::string& stem, bool askFirst);

// The lines of a text file as a page lists them; false when it cannot be read.
bool FileLines(const std::string& path, std::vector<std::string>& lines);

}  // namespace pellucor::circuitapp
