#pragma once
// Printing of result texts and charts on the installed printer
// (platform/gfx/PrintServices.h): a job run with its dialog, and a page writer that puts a title and text lines on the page at the
// positions the result windows use, going on to further pages when the
// lines do not fit on one, so that no line of a long result is lost.
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/PrintServices.h"
#include "platform/gfx/Printer.h"

namespace pellucor::output {

// Installs a printer and its dialog for the lifetime of the object (tests),
// then puts back what was installed before.
class ScopedPrinting {
public:
    ScopedPrinting(platform::Printer& printer, platform::PrintDialogService& dialog)
        : before_(platform::Printing()) {
        platform::InstallPrintServices({&printer, &dialog});
    }
    ~ScopedPrinting() { platform::InstallPrintServices(before_); }
    ScopedPrinting(const ScopedPrinting&) = delete;
    ScopedPrinting& operator=(const ScopedPrinting&) = delete;

private:
    platform::PrintServices before_;
};

// The left edge of every printed text, in printer pixels.
inline constexpr int kTextLeft = 320;

// Writes text on an open job: the print font (Arial at `points`) realised at
// the printer's resolution, a line height of the height of "Hi there!" plus
// the point size as pixels, the title on line 4 and text lines from line 6.
class PageWriter {
public:
    PageWriter(platform::Printer& printer, int points);
    int LineHeight() const { return lineHeight_; }
    // The next free line on the current page.
    int NextLine() const { return line_; }
    int Pages() const { return pages_; }
    // The title line at (320, 4 x LH); text lines follow from line 6.
    void Title(const std::string& text);
    // One line at the next free line; a line that would reach below the
    // page's bottom margin (1/20 of the page) goes to a new page, where the
    // lines go on from line 4.
    void Line(const std::string& text);
    void Lines(const std::vector<std::string>& lines);
    // A new page when fewer than `height` pixels are left below the next
    // free line (beyond the bottom margin); the top of the free room.
    int RoomFor(int height);
    void SetFont();

private:
    platform::Printer& printer_;
    int points_;
    int lineHeight_ = 1;
    int line_ = 6;
    int pages_ = 1;
};

// Runs one job: the dialog (false when cancelled, nothing printed), then the
// orientation, BeginDoc, `body`, EndDoc. Anything raised inside aborts and
// ends the job and is raised again.
bool RunPrintJob(platform::PrinterOrientation orientation, const std::string& jobTitle,
                 const std::function<void(platform::Printer&)>& body);

// The title line of the result pages: title, " - ", program name, " ", version.
std::string PrintedTitle(const std::string& title);

// A page with the title line and every line of `lines` ("Arial" 10 point),
// after the print dialog; false when it was cancelled.
bool PrintTextPages(const std::string& title, const std::vector<std::string>& lines, int points = 10);

}  // namespace pellucor::output
