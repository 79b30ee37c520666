#pragma once
// Seams for what the programs hand to the desktop and wait on: the help
// viewer and other programs (the image viewer, the reaction-mechanism
// program). Kept apart from Services so each can grow on its own; the programs
// install the Qt ones at start, tests install the doubles of
// platform/testing/DesktopDoubles.h.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pellucor::platform {

// Whether help was shown; when not, what is missing and where the pages are,
// in words for the person ("" when there is nothing to add).
struct HelpShown {
    HelpShown(bool ok, std::string reason = {}) : shown(ok), whyNot(std::move(reason)) {}
    explicit operator bool() const { return shown; }
    bool shown;
    std::string whyNot;
};

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the contents page of a help file.
    virtual HelpShown ShowContents(const std::string& helpFile) = 0;
    // Shows one numbered topic of a help file.
    virtual HelpShown ShowContext(const std::string& helpFile, int context) = 0;
};

// How starting another program went.
struct ProgramRun {
    enum class End {
        NotStarted,  // it could not be started (`code` -1)
        Started,     // started and left running (Start)
        Exited,      // it ended by itself with the exit code `code`
        Crashed,     // it was ended by the signal `code` (a crash, a kill)
    };
    End end = End::Exited;
    int code = 0;
    // For NotStarted and Crashed, what happened, in words ("does not exist",
    // "Segmentation fault").
    std::string what;
    // For a program that was started and left running and then ended at once
    // with a failure: the last lines it wrote to its error stream.
    std::string said = {};
};

// How long a program started and left running is watched: one that ends with
// a failure within this time showed the person nothing, and is reported.
inline constexpr int kQuickFailureMs = 3000;

class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Starts the program at `path` with no arguments of its own and waits
    // until it ends. The caller's windows get no messages in that time.
    virtual ProgramRun RunAndWait(const std::string& path) = 0;
    using QuickFailure = std::function<void(const ProgramRun&)>;
    // Starts the program at `path` with `arguments` and returns at once
    // (Started, or NotStarted); it runs on by itself, also after the caller
    // ends. When it ends with an exit code other than 0, or by a signal,
    // within kQuickFailureMs, `onQuickFailure` gets how it ended (Exited or
    // Crashed, with what it said), later, on the caller's thread.
    virtual ProgramRun Start(const std::string& path, const std::vector<std::string>& arguments,
                             QuickFailure onQuickFailure) = 0;
};

struct DesktopServices {
    HelpViewer* help = nullptr;
    ProgramRunner* programs = nullptr;
};

// Never returns null members: without an installed viewer or runner the
// defaults report to the error sink and show or start nothing.
DesktopServices& desktop();
void InstallDesktopServices(const DesktopServices& d);
void ResetDesktopServices();

}  // namespace pellucor::platform
