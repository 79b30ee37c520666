#pragma once
// The help viewer, the program runner and the clipboard on Qt.
#include <vector>

#include "platform/Desktop.h"
#include "platform/qt/QtClipboard.h"

class QTimer;

namespace pellucor::platform::qt {

// Hands the help file to the desktop's viewer for its file type. Numbered
// topics are not addressable that way: the contents are shown instead.
class QtHelpViewer final : public HelpViewer {
public:
    HelpShown ShowContents(const std::string& helpFile) override;
    HelpShown ShowContext(const std::string& helpFile, int context) override;
};

// Runs a program: with QProcess when it blocks until the program ends; as a
// child in a session of its own when it is left running, watched for its
// first kQuickFailureMs (and reaped when it ends, however late).
class QtProgramRunner final : public ProgramRunner {
public:
    QtProgramRunner();
    ~QtProgramRunner() override;
    ProgramRun RunAndWait(const std::string& path) override;
    ProgramRun Start(const std::string& path, const std::vector<std::string>& arguments,
                     QuickFailure onQuickFailure) override;

private:
    struct Watched;
    void Look();
    std::vector<Watched> watched_;
    QTimer* timer_;
};

// Owns one of each and installs them for the life of the program. The
// desktop clipboard goes in with them: without it the windows would read and
// write the memory clipboard, which no other program sees.
class QtDesktopServices {
public:
    QtDesktopServices();
    ~QtDesktopServices();
    QtHelpViewer help;
    QtProgramRunner programs;
    QtClipboard clipboard;
};

}  // namespace pellucor::platform::qt
