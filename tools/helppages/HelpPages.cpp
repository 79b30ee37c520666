/*
 * Builds the help pages in memory as a map from relative file name to HTML text and then writes
 * that map below a program folder. HelpPages puts the text together: Page wraps each body in the
 * common frame, Escape guards plain text on its way into HTML, and ElementTable turns the circuit
 * engine's element list into a table for the page on circuit codes. WriteHelpPages calls HelpPages
 * itself, so no set-up call has to come first. Nothing is kept between calls.
 */
#include "tools/helppages/HelpPages.h"

#include <filesystem>
#include <fstream>

#include "core/CircuitElements.h"

namespace pellucor::helppages {
namespace {

// Works in one pass over the input, so the ampersand of an entity just appended is not escaped
// again: "a<b&c" becomes "a&lt;b&amp;c". Other bytes are copied unchanged, which keeps multi-byte
// UTF-8 characters whole for the charset that Page declares. Call it once per text; a second call
// would turn "&lt;" into "&amp;lt;".
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The title is plain text and is escaped here for both the title element and the heading. The body
// goes in as it stands, so callers must pass finished HTML with its entities already written.
// inFolder says where the page will lie: a page inside Tavri320 reaches the contents as a
// neighbour, while one beside the folder needs the folder name in the link.
std::string Page(const std::string& title, const std::string& body, bool inFolder = true) {
    const std::string home = inFolder ? "index.html" : "Tavri320/index.html";
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Escape(title) +
           "</title></head>\n<body>\n<p><a href=\"" + home + "\">Contents</a></p>\n<h1>" + Escape(title) + "</h1>\n" +
           body + "</body></html>\n";
}

std::string ElementTable() {
    std::string t =
        "<table border=\"1\" cellpadding=\"3\">\n<tr><th>Letter</th><th>Element</th><th>Parameters in order</th>"
        "<th>Parameter labels</th></tr>\n";
    // One row per element, in the order of the engine's table. Names and labels are gathered in
    // the same inner loop, so the n-th name in a row belongs to the n-th label.
    for (const CircuitElement& e : CircuitElements()) {
        std::string names, labels;
        // paramCount, not the size of params, sets how many entries are read. An element with a
        // count of 0 would get a row with two empty cells.
        for (int k = 0; k < e.paramCount; ++k) {
            const ElementKind& kind = e.params[k];
            // A copy, because trailing blanks are cut from it before display. The test for empty
            // comes before back(), which must not be called on an empty string, so a name made
            // only of blanks ends up empty.
            std::string shortName = kind.ShortName;
            while (!shortName.empty() && shortName.back() == ' ') shortName.pop_back();
            // The separator is put in front of each parameter but the first (k is 0 there), so
            // three names give "a, b, c" with nothing trailing.
            names += (k ? ", " : "") + Escape(shortName);
            labels += (k ? "<br>" : "") + Escape(kind.LabelAbsolute);
        }
        // The letter is a single char, so it is made into a string first; adding a char straight
        // to a literal would move the pointer instead of joining text.
        t += "<tr><td><b>" + std::string(1, e.letter) + "</b></td><td>" + Escape(e.helpName) + "</td><td>" + names +
             "</td><td>" + labels + "</td></tr>\n";
    }
    return t + "</table>\n";
}

}  // namespace

std::map<std::string, std::string> HelpPages() {
    std::map<std::string, std::string> pages;
    // The links are bare file names, right for a page inside the folder, and must match the keys
    // used below. The number 23 is fixed text, unlike the generated table, so a change to the
    // element letters has to be made here too.
    const std::string contents =
        "<p>Lumarest reads impedance spectra, plots them, fits equivalent circuits, fits many files in "
        "batch and checks data with Kramers-Kronig transforms. Tamberic adds windows for electrode "
        "reaction mechanisms.</p>\n<ul>\n"
        "<li><a href=\"menus.html\">Menus and windows</a></li>\n"
        "<li><a href=\"circuits.html\">Circuit description codes and the 23 element letters</a></li>\n"
        "<li><a href=\"datafiles.html\">Data file layouts</a></li>\n"
        "<li><a href=\"fit.html\">The fit and its options</a></li>\n"
        "<li><a href=\"results.html\">Result files</a></li>\n"
        "<li><a href=\"topic2870.html\">Technical support</a></li>\n</ul>\n";
    pages["Tavri320/index.html"] = Page("Pellucor help: contents", contents);
    // The help file itself: the same contents, its links pointing into the folder.
    std::string fromFile = contents;
    // Puts the folder name after each href=" (6 characters), so href="menus.html" becomes
    // href="Tavri320/menus.html". Stepping on by 6 leaves the match just handled behind; without
    // it the same link would be found for ever.
    for (std::size_t at = 0; (at = fromFile.find("href=\"", at)) != std::string::npos; at += 6)
        fromFile.insert(at + 6, "Tavri320/");
    // This page lies beside the folder, hence false: its Contents link has to lead into Tavri320.
    pages[HelpFileName] = Page("Pellucor help: contents", fromFile, false);
    // Bodies reach the page unescaped, so ampersands and angle brackets in the wording are written
    // as entities here.
    pages["Tavri320/menus.html"] = Page(
        "Menus and windows",
        "<h2>File</h2><p>Open data, paste data from the clipboard, retrieve and save parameters, save "
        "impedance or dielectric data, delete the selected point (click a measured point of the chart "
        "first; its frequency and values appear in a yellow label), exit.</p>\n"
        "<h2>Run</h2><p>Select Model &amp; Run Mode (the model library window), the parameter list, "
        "View, Print &amp; Copy Results, Options, Run in Simulate Mode, and Convert CPEs to Capacitors: "
        "after a fit in iterate mode every Q that is in parallel with its own R becomes the capacitor "
        "C = (Yo&middot;R)^(1/n)/R; the new circuit is simulated and saved as "
        "&lt;data file&gt;, CPE removed.dat with its parameter file.</p>\n"
        "<h2>Plot</h2><p>Nyquist, Bode, admittance, error, capacitance, real and imaginary parts against "
        "frequency, Bode and real/imaginary plots of the admittance; log scales, grid lines, large fonts, "
        "fixed window size and frequency labels.</p>\n"
        "<h2>Output</h2><p>Print, copy results, copy and save the plot.</p>\n"
        "<h2>Tools</h2><p>Export Data (Impedance, Bode absolute and angle, real and imaginary, "
        "admittance, capacitance, Bode of the admittance: plain tables named after the data file), "
        "Append Header Lines, Get Pseudocapacitance, Enter Sample Area, Create New Folder, Change Chart "
        "Title, Edit Sample IDs, Specify Image Viewer and View Saved Plots.</p>\n"
        "<h2>Mechanistic</h2><p>Simulate-mode examples, equal impedance with different circuits, and in "
        "Tamberic the reaction-model windows.</p>\n"
        "<h2>Help</h2><p>Contents (this file), How to Run (quick guide), About.</p>\n");
    // The table is generated on each call, but the sentence on A, K and Z is fixed text and has to
    // follow the element list by hand.
    pages["Tavri320/circuits.html"] = Page(
        "Circuit description codes",
        "<p>A code is a sequence of element letters and parenthesised groups. The items at the top level "
        "are in series; the items directly inside a pair of parentheses are in parallel; inside a "
        "parenthesis within a parallel group they are in series again, and so on. \"R(CR)\" is a "
        "resistor in series with a capacitor and a resistor in parallel; \"R(Q(RW))\" is the Randles "
        "circuit with a constant-phase element. No blanks, digits or other characters; at most 15 "
        "parameters. The letters A, K and Z name no element.</p>\n"
        "<p>Parameters are numbered in the order their letters occur in the code, each element giving "
        "its parameters in the order of this table:</p>\n" +
            ElementTable());
    pages["Tavri320/datafiles.html"] = Page(
        "Data file layouts",
        "<p>A data file is plain text, one point per line: the frequency in Hz, the real part Z' and the "
        "imaginary part Z'' in ohm. Decimal commas are read as points. Three layouts are told apart by "
        "the first line:</p>\n<table border=\"1\" cellpadding=\"3\">\n"
        "<tr><th>Layout</th><th>First line</th><th>Data lines</th></tr>\n"
        "<tr><td>plain</td><td>anything else</td><td>every line holding three numbers: frequency, Z', "
        "Z''</td></tr>\n"
        "<tr><td>Z-marker</td><td>characters 2-4 \"Z60\", or 2-6 \"ZView\" or \"ZPlot\"</td><td>the "
        "lines after the \"Freq\" line, six comma-separated numbers: the 1st, 5th and 6th are used</td></tr>\n"
        "<tr><td>curve</td><td>begins with \"EISCURVE\" or \"EXPLAIN\"</td><td>the lines after the "
        "\"ZCURVE\" line: point, time, frequency, Z', Z'', signal, or the columns named Freq, Zreal and "
        "Zimag</td></tr>\n</table>\n"
        "<p>Lines that are not data (headers, comments, blank lines) are skipped, so header lines may be "
        "put in front of the data (Tools, Append Header Lines). A line of column names above the data is "
        "read by its names; a file whose names give other quantities (|Z| and phase, admittance, "
        "capacitance where impedance is read) is refused. A file needs at least 15 points. The "
        "points are sorted by falling frequency and the sign of Z'' is detected, unless the options say "
        "otherwise. With a sample area other than 1 the data are taken per unit area. With Read C Data "
        "(Dielectric menu) the two value columns hold C' and C''.</p>\n"
        "<p>The program writes saved and simulated data in the plain layout. Exported tables (Tools, "
        "Export Data) begin with the program name, date and time and the name of the table, then one row "
        "per point with the frequency and the plotted quantity, measured and calculated.</p>\n");
    // The limits and defaults quoted here are plain text, not taken from program constants. The
    // text never passes through a format function, so a percent sign stands single.
    pages["Tavri320/fit.html"] = Page(
        "The fit and its options",
        "<p>Choose a circuit code in the model library window (Run, Select Model &amp; Run Mode), enter "
        "start values in the parameter window or let the program estimate them, and run in iterate mode. "
        "The fit minimises the weighted chi-squared of the complex residuals with the downhill simplex; "
        "monitor mode shows the parameters, their uncertainties and chi-squared after each iteration, and "
        "Search looks for a new starting point when a local minimum was reached. A parameter can be "
        "fixed, or made negative with its Sign box. The uncertainties are shown as "
        "% error = 100 * std. error / est. value.</p>\n"
        "<p>Options (Run, Options): the sign of Z'' (auto detection assumes most points lie in the first "
        "and second quadrant of the Nyquist plot), the maximum iterations (default 10, at most 20), the "
        "weighting (modulus: std. dev. = f * |Z|; unity: std. dev. = f), the model library (user or "
        "system), the simulation frequency range and simulated errors, the print format, the format of "
        "saved plots (emf, wmf, bmp, jpg) and the decimal comma.</p>\n"
        "<p>Simulate mode computes the spectrum of a circuit at the values typed, without data "
        "(Run in Simulate Mode, or the examples of the Mechanistic menu).</p>\n");
    pages["Tavri320/results.html"] = Page(
        "Result files",
        "<p>A fit is saved as a parameter file (the code, each parameter with its value and error, the "
        "chi-squared) in the parameter folder and an iteration history (.hst) in the history folder. "
        "Simulated spectra are saved in the simulation data folder in the data-file layout, and their "
        "parameters in the simulation parameter folder. Exports go to the export folder.</p>\n");
    // The key comes from the constant, giving "Tavri320/topic2870.html", while the contents list
    // spells the number out; change both together or the link breaks.
    pages["Tavri320/topic" + std::to_string(TechSupportTopic) + ".html"] = Page(
        "Technical support",
        "<p>When a file will not read or a fit will not converge, keep the data file, the parameter "
        "file and the history file of the run, note the circuit code, the program version (Help, "
        "About) and the steps that led to the problem, and send them to the Pellucor developers.</p>\n");
    return pages;
}

// Goes on after a failure, so one file that cannot be written does not keep the others from being
// tried. Existing files of the same names are overwritten.
bool WriteHelpPages(const std::string& programFolder) {
    namespace fs = std::filesystem;
    bool ok = true;
    for (const auto& [name, text] : HelpPages()) {
        const fs::path path = fs::path(programFolder) / name;
        std::error_code ec;
        // For the help file the parent is the program folder itself, for the others its Tavri320
        // folder; missing levels are created and an existing folder is no error. The error_code
        // form reports failure without throwing, and ec is not read because opening a file in a
        // folder that is not there fails as well.
        fs::create_directories(path.parent_path(), ec);
        // Binary mode keeps each "\n" as one byte, so the pages come out the same on Windows as
        // elsewhere.
        std::ofstream out(path, std::ios::binary);
        out << text;
        // A stream that failed to open ignores the output and still tests false here. Once ok is
        // false, later successes do not set it back.
        ok = ok && static_cast<bool>(out);
    }
    return ok;
}

}  // namespace pellucor::helppages
