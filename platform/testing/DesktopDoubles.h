#pragma once
// Doubles of the help viewer and the program runner: they record each request
// and answer from a script, so no test shows a viewer or starts a program.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Desktop.h"

namespace pellucor::platform::testing {

class RecordingHelpViewer final : public HelpViewer {
public:
    struct Request {
        std::string file;
        int context;  // 0 for the contents
    };
    HelpShown ShowContents(const std::string& helpFile) override {
        requests.push_back({helpFile, 0});
        return {answer, answer ? std::string() : whyNot};
    }
    HelpShown ShowContext(const std::string& helpFile, int context) override {
        requests.push_back({helpFile, context});
        return {answer, answer ? std::string() : whyNot};
    }
    std::vector<Request> requests;
    bool answer = true;
    std::string whyNot;  // the reason given when `answer` is false
};

// Answers from a queue (an exit code of 0 when none is queued) and keeps the
// paths started.
class ScriptedProgramRunner final : public ProgramRunner {
public:
    ProgramRun RunAndWait(const std::string& path) override {
        started.push_back(path);
        waited.push_back(true);
        if (whileRunning) whileRunning(path);
        return Next(ProgramRun::End::Exited);
    }
    ProgramRun Start(const std::string& path, const std::vector<std::string>& args,
                     QuickFailure onQuickFailure) override {
        started.push_back(path);
        waited.push_back(false);
        arguments.push_back(args);
        const ProgramRun r = Next(ProgramRun::End::Started);
        // A program that ends at once with a failure is told as the real
        // runner tells it: after the start, through the callback.
        if (!quickFailures.empty()) {
            const ProgramRun failed = quickFailures.front();
            quickFailures.pop_front();
            if (r.end == ProgramRun::End::Started && onQuickFailure) onQuickFailure(failed);
        }
        return r;
    }
    std::vector<std::string> started;
    // Per start left running: the arguments it was given.
    std::vector<std::vector<std::string>> arguments;
    // How the next programs left running end at once (Exited with a code
    // other than 0, or Crashed).
    std::deque<ProgramRun> quickFailures;
    std::vector<bool> waited;  // per start: whether the caller waited for the end
    // -1: the program could not be started ("does not exist"); any other
    // number: its exit code (ignored by Start).
    std::deque<int> results;
    // Taken before `results`: how each run ends, in full (a crash).
    std::deque<ProgramRun> runs;
    // Called while the program "runs" (a test looks at its windows then).
    std::function<void(const std::string&)> whileRunning;

private:
    ProgramRun Next(ProgramRun::End ok) {
        if (!runs.empty()) {
            const ProgramRun r = runs.front();
            runs.pop_front();
            return r;
        }
        if (results.empty()) return {ok, 0, ""};
        const int r = results.front();
        results.pop_front();
        if (r == -1) return {ProgramRun::End::NotStarted, -1, "does not exist"};
        return {ok, ok == ProgramRun::End::Started ? 0 : r, ""};
    }
};

// Installs both doubles for the lifetime of the object.
class ScopedDesktopServices {
public:
    ScopedDesktopServices() { InstallDesktopServices(DesktopServices{&help, &programs}); }
    ~ScopedDesktopServices() { ResetDesktopServices(); }
    ScopedDesktopServices(const ScopedDesktopServices&) = delete;
    ScopedDesktopServices& operator=(const ScopedDesktopServices&) = delete;

    RecordingHelpViewer help;
    ScriptedProgramRunner programs;
};

}  // namespace pellucor::platform::testing
