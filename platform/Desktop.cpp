#include "platform/Desktop.h"

#include "platform/Services.h"

namespace pellucor::platform {
namespace {

class NoHelpViewer final : public HelpViewer {
public:
    HelpShown ShowContents(const std::string& helpFile) override {
        ReportError("no help viewer: " + helpFile + "\n");
        return false;
    }
    HelpShown ShowContext(const std::string& helpFile, int context) override {
        ReportError("no help viewer: " + helpFile + " #" + std::to_string(context) + "\n");
        return false;
    }
};

class NoProgramRunner final : public ProgramRunner {
public:
    ProgramRun RunAndWait(const std::string& path) override { return NotStarted(path); }
    // The callback is dropped: it is for a program that started, and here none does.
    ProgramRun Start(const std::string& path, const std::vector<std::string>&, QuickFailure) override {
        return NotStarted(path);
    }

private:
    static ProgramRun NotStarted(const std::string& path) {
        ReportError("no program runner: " + path + "\n");
        return {ProgramRun::End::NotStarted, -1, "cannot be started", ""};
    }
};

struct Defaults {
    NoHelpViewer help;
    NoProgramRunner programs;
};

Defaults& defaults() {
    static Defaults d;
    return d;
}

DesktopServices MakeDefaults() { return DesktopServices{&defaults().help, &defaults().programs}; }

DesktopServices& current() {
    static DesktopServices d = MakeDefaults();
    return d;
}

}  // namespace

DesktopServices& desktop() { return current(); }

void InstallDesktopServices(const DesktopServices& d) {
    const DesktopServices fallback = MakeDefaults();
    current().help = d.help ? d.help : fallback.help;
    current().programs = d.programs ? d.programs : fallback.programs;
}

void ResetDesktopServices() { current() = MakeDefaults(); }

}  // namespace pellucor::platform
