#include "platform/qt/QtDesktop.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

struct QtProgramRunner::Watched {
    pid_t pid;
    // The unlinked file its error stream goes to, read when it fails at once;
    // -1 once the watch is over (the program keeps writing to the file,
    // which goes with it).
    int errors;
    QDeadlineTimer watch;
    QuickFailure onQuickFailure;
};

namespace {

// The last lines of what a program wrote to its error stream (at most
// about 600 characters, cut at a line start, without a trailing newline).
std::string LastLines(int fd) {
    std::string text;
    char buffer[4096];
    off_t at = 0;
    for (ssize_t n; (n = ::pread(fd, buffer, sizeof buffer, at)) > 0; at += n) {
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > 65536) text.erase(0, text.size() - 4096);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (text.size() > 600) {
        const size_t cut = text.find('\n', text.size() - 600);
        text.erase(0, cut == std::string::npos ? text.size() - 600 : cut + 1);
    }
    return text;
}

// A file for the error stream of a program left running: unlinked at once,
// so nothing is left behind however the program or this one ends.
int UnlinkedFile() {
    QByteArray name = QFile::encodeName(QDir::tempPath() + "/pellucor-program-XXXXXX");
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.constData());
    return fd;
}

}  // namespace

QtProgramRunner::QtProgramRunner() : timer_(new QTimer) {
    QObject::connect(timer_, &QTimer::timeout, [this] { Look(); });
}

QtProgramRunner::~QtProgramRunner() {
    // The programs run on; only the watch ends (the system reaps them).
    delete timer_;
    for (const Watched& w : watched_)
        if (w.errors >= 0) ::close(w.errors);
}

ProgramRun QtProgramRunner::Start(const std::string& path, const std::vector<std::string>& arguments,
                                  QuickFailure onQuickFailure) {
    const QString program = QString::fromStdString(path);
    if (const std::string why = WhyNotStartable(program); !why.empty())
        return {ProgramRun::End::NotStarted, -1, why, ""};
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    // A session of its own (it outlives this program and is not stopped by a
    // signal meant for it), default signal handling, nothing blocked.
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attr, &none);
    ::posix_spawnattr_setsigdefault(&attr, &all);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t files;
    ::posix_spawn_file_actions_init(&files);
    const int errors = UnlinkedFile();
    if (errors >= 0) ::posix_spawn_file_actions_adddup2(&files, errors, STDERR_FILENO);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, path.c_str(), &files, &attr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&files);
    ::posix_spawnattr_destroy(&attr);
    if (failed != 0) {
        if (errors >= 0) ::close(errors);
        return {ProgramRun::End::NotStarted, -1, std::string("cannot be started: ") + std::strerror(failed), ""};
    }
    watched_.push_back({pid, errors, QDeadlineTimer(kQuickFailureMs), std::move(onQuickFailure)});
    timer_->start(50);
    return {ProgramRun::End::Started, 0, "", ""};
}

void QtProgramRunner::Look() {
    std::vector<std::pair<QuickFailure, ProgramRun>> failures;
    bool watching = false;
    for (size_t i = 0; i < watched_.size();) {
        Watched& w = watched_[i];
        int status = 0;
        const pid_t r = ::waitpid(w.pid, &status, WNOHANG);
        if (r == 0) {
            if (w.errors >= 0 && w.watch.hasExpired()) {
                ::close(w.errors);
                w.errors = -1;
                w.onQuickFailure = nullptr;
            }
            watching = watching || w.errors >= 0;
            ++i;
            continue;
        }
        // Ended (or reaped elsewhere): a failure within the watch is told.
        if (r == w.pid && w.errors >= 0 && w.onQuickFailure) {
            ProgramRun run{ProgramRun::End::Exited, 0, "", LastLines(w.errors)};
            if (WIFSIGNALED(status)) {
                const char* name = ::strsignal(WTERMSIG(status));
                run = {ProgramRun::End::Crashed, WTERMSIG(status), name ? name : "it ended abnormally", run.said};
            } else {
                run.code = WEXITSTATUS(status);
            }
            if (run.end == ProgramRun::End::Crashed || run.code != 0)
                failures.emplace_back(std::move(w.onQuickFailure), std::move(run));
        }
        if (w.errors >= 0) ::close(w.errors);
        watched_.erase(watched_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Looked at often while a watch runs; then only to reap the programs.
    if (watched_.empty())
        timer_->stop();
    else
        timer_->setInterval(watching ? 50 : 1000);
    // Told last: a message box runs the event loop, which looks again.
    for (auto& [tell, run] : failures) tell(run);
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
