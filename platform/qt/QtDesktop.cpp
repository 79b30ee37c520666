#include "platform/qt/QtDesktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <cstring>

namespace pellucor::platform::qt {

namespace {

// The pages of a help file "X.hlp" lie in the folder "X" beside it: the
// contents as index.html, each topic as topic<number>.html. A browser shows
// them; the .hlp file itself is the contents page, shown when the folder is
// missing.
QString PageOf(const QString& helpFile, const QString& page) {
    const QFileInfo info(helpFile);
    return info.absolutePath() + "/" + info.completeBaseName() + "/" + page;
}

// What opening a page needs that this machine lacks: the desktop's opener
// (xdg-open, of xdg-utils) and a web browser for it to hand the page to.
QString MissingForPages() {
    QStringList missing;
    if (QStandardPaths::findExecutable("xdg-open").isEmpty())
        missing << "the program xdg-open (Debian package xdg-utils)";
    bool browser = !qEnvironmentVariableIsEmpty("BROWSER");
    for (const char* name : {"x-www-browser", "firefox", "firefox-esr", "chromium", "epiphany-browser",
                             "konqueror", "falkon", "netsurf-gtk", "dillo"})
        browser = browser || !QStandardPaths::findExecutable(name).isEmpty();
    if (!browser) missing << "a web browser (for example the Debian package dillo or firefox-esr)";
    return missing.join(" and ");
}

// Opens a page in the desktop's browser; when that cannot be done, says what
// is missing and where the page is, so the person can open it by hand.
HelpShown OpenPage(const QString& path) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return true;
    const QString missing = MissingForPages();
    QString why = missing.isEmpty() ? QString("The desktop could not open the help pages.")
                                    : "To show the help pages this computer needs " + missing + ".";
    why += "\nThe pages are in " + QFileInfo(path).absolutePath() + "; open " + QFileInfo(path).fileName() +
           " there in a web browser.";
    return {false, why.toStdString()};
}

}  // namespace

HelpShown QtHelpViewer::ShowContents(const std::string& helpFile) {
    const QString file = QString::fromStdString(helpFile);
    if (!QFileInfo::exists(file)) return false;
    const QString index = PageOf(file, "index.html");
    return OpenPage(QFileInfo::exists(index) ? index : file);
}

HelpShown QtHelpViewer::ShowContext(const std::string& helpFile, int context) {
    const QString file = QString::fromStdString(helpFile);
    if (!QFileInfo::exists(file)) return false;
    const QString topic = PageOf(file, QString("topic%1.html").arg(context));
    return QFileInfo::exists(topic) ? OpenPage(topic) : ShowContents(helpFile);
}

namespace {

// Why a path cannot be started, or "" when it names a program file.
std::string WhyNotStartable(const QString& program) {
    const QFileInfo info(program);
    if (!info.exists()) return "does not exist";
    if (!info.isFile() || !info.isExecutable()) return "is not a program that can be started";
    return {};
}

}  // namespace

ProgramRun QtProgramRunner::RunAndWait(const std::string& path) {
    const QString program = QString::fromStdString(path);
    // A path that names no executable file is "cannot be started", not a
    // program that ran and failed.
    if (const std::string why = WhyNotStartable(program); !why.empty())
        return {ProgramRun::End::NotStarted, -1, why};
    QProcess process;
    process.setProgram(program);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1))
        return {ProgramRun::End::NotStarted, -1, process.errorString().toStdString()};
    process.waitForFinished(-1);
    // A program that was started and then crashed or was killed did exist:
    // it is told as what happened to it.
    if (process.exitStatus() != QProcess::NormalExit) {
        const int signal = process.exitCode();
        const char* name = signal > 0 ? ::strsignal(signal) : nullptr;
        return {ProgramRun::End::Crashed, signal, name ? name : "it ended abnormally"};
    }
    return {ProgramRun::End::Exited, process.exitCode(), ""};
}

ProgramRun QtProgramRunner::Start(const std::string& path) {
    const QString program = QString::fromStdString(path);
    if (const std::string why = WhyNotStartable(program); !why.empty())
        return {ProgramRun::End::NotStarted, -1, why};
    if (!QProcess::startDetached(program, {}))
        return {ProgramRun::End::NotStarted, -1, "cannot be started"};
    return {ProgramRun::End::Started, 0, ""};
}

QtDesktopServices::QtDesktopServices() {
    InstallDesktopServices(DesktopServices{&help, &programs});
    InstallClipboard(&clipboard);
}

QtDesktopServices::~QtDesktopServices() {
    InstallClipboard(nullptr);
    ResetDesktopServices();
}

}  // namespace pellucor::platform::qt
