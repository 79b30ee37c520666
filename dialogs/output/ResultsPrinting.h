#pragma once
// The printed page of results: a title line, the lines of the parameter
// file (or the date, the time and the file's path) and up to four plots of a
// chart, each drawn by the chart into a rectangle of the page with the
// chart's on-screen proportions. Three layouts: the text with the plot on
// screen; one or two plots stacked on a portrait page; four quadrants of a
// landscape page. The plot kind on screen is changed while the plots are
// drawn and given back (and redrawn) however the print ends.
#include <functional>
#include <string>

#include "chart/Chart.h"

namespace pellucor::output {

// The chart the pages are printed from, and how it is redrawn for a kind.
struct PrintedChart {
    chart::TCustomChart& chart;
    std::function<void(int kind)> replot;
};

// The largest rectangle of the chart's on-screen proportions (wc x hc)
// inside `r`, anchored at its top-left corner.
chart::TRect FitChartToRect(const chart::TRect& r, int wc, int hc);

// Each returns false when nothing was printed (nothing to print: message
// 35; the print dialog cancelled; the parameter file unreadable: a message
// naming it). A failure of the printer aborts the job and is raised again
// after the plot kind has been given back.
bool PrintResultsWithTwoPlots(bool withPlots, const std::string& parFile, const std::string& dataFile,
                              PrintedChart chart);
bool PrintResultPage(bool withPlot, const std::string& parFile, const std::string& dataFile,
                     PrintedChart chart);
bool PrintResultsWithFourPlots(const std::string& parFile, const std::string& dataFile, PrintedChart chart);

// Today's date and the time as the result pages print them: "mm/dd/yyyy"
// with the decimal point, else "yyyy.mm.dd", then ", " and "hh:mm:ss".
std::string PrintedDateTime();

}  // namespace pellucor::output
