/*
 * Runs a print job around a callback and lays text on its pages by counting lines. The callback
 * makes a PageWriter on the open printer; Line and RoomFor both work from line_, the next free
 * line, and turn the page at the bottom margin. Text has to be written before a chart, since
 * RoomFor hands out space without moving line_ past it.
 */
#include "dialogs/output/PrintPages.h"

#include "core/ProgramState.h"

namespace pellucor::output {

PageWriter::PageWriter(platform::Printer& printer, int points) : printer_(printer), points_(points) {
    // Has to come first: the line height is measured in the font that is then printed.
    SetFont();
    lineHeight_ = printer_.GetCanvas().TextHeight("Hi there!") + points_;
    if (lineHeight_ < 1) lineHeight_ = 1;
}

void PageWriter::SetFont() {
    platform::Canvas& c = printer_.GetCanvas();
    c.SetFontResolution(printer_.LogPixelsY());
    platform::Font& f = c.GetFont();
    f.SetName("Arial");
    f.SetSize(points_);
    f.SetStyle(0);
    f.SetColor(0);
    c.GetBrush().SetStyle(platform::BrushStyle::Clear);
}

void PageWriter::Title(const std::string& text) {
    SetFont();
    printer_.GetCanvas().TextOut(kTextLeft, 4 * lineHeight_, text);
    line_ = 6;
}

void PageWriter::Line(const std::string& text) {
    const int bottom = printer_.PageHeight() - printer_.PageHeight() / 20;
    if ((line_ + 1) * lineHeight_ > bottom && line_ > 4) {
        printer_.NewPage();
        ++pages_;
        line_ = 4;
    }
    SetFont();
    printer_.GetCanvas().TextOut(kTextLeft, line_ * lineHeight_, text);
    ++line_;
}

void PageWriter::Lines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) Line(l);
}

int PageWriter::RoomFor(int height) {
    const int bottom = printer_.PageHeight() - printer_.PageHeight() / 20;
    int top = (line_ + 1) * lineHeight_;
    if (top + height > bottom && line_ > 6) {
        printer_.NewPage();
        ++pages_;
        line_ = 3;
        top = 4 * lineHeight_;
    }
    return top;
}

bool RunPrintJob(platform::PrinterOrientation orientation, const std::string& jobTitle,
                 const std::function<void(platform::Printer&)>& body) {
    platform::Printer& printer = *platform::Printing().printer;
    if (!platform::Printing().dialog->Execute(printer)) return false;
    // Set after the dialog, so the orientation the page layout counts on holds whatever was set
    // there.
    printer.SetOrientation(orientation);
    if (!jobTitle.empty()) printer.SetTitle(jobTitle);
    printer.BeginDoc();
    try {
        body(printer);
    } catch (...) {
        printer.Abort();
        // A further error from EndDoc is dropped, so the caller gets the one that stopped the job.
        try {
            printer.EndDoc();
        } catch (...) {
        }
        throw;
    }
    printer.EndDoc();
    return true;
}

std::string PrintedTitle(const std::string& title) {
    const AppFolders& f = State().Folders;
    return title + " - " + f.ProgramName + " " + f.VersionText;
}

bool PrintTextPages(const std::string& title, const std::vector<std::string>& lines, int points) {
    return RunPrintJob(platform::PrinterOrientation::Portrait, title, [&](platform::Printer& p) {
        PageWriter w(p, points);
        w.Title(PrintedTitle(title));
        w.Lines(lines);
    });
}

}  // namespace pellucor::output
