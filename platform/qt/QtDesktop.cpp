#include "platform/qt/QtDesktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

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

bool OpenPage(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

}  // namespace

bool QtHelpViewer::ShowContents(const std::string& helpFile) {
    const QString file = QString::fromStdString(helpFile);
    if (!QFileInfo::exists(file)) return false;
    const QString index = PageOf(file, "index.html");
    return OpenPage(QFileInfo::exists(index) ? index : file);
}

bool QtHelpViewer::ShowContext(const std::string& helpFile, int context) {
    const QString file = QString::fromStdString(helpFile);
    if (!QFileInfo::exists(file)) return false;
    const QString topic = PageOf(file, QString("topic%1.html").arg(context));
    return QFileInfo::exists(topic) ? OpenPage(topic) : ShowContents(helpFile);
}

int QtProgramRunner::RunAndWait(const std::string& path) {
    const QString program = QString::fromStdString(path);
    // A path that names no executable file is "cannot be started", not a
    // program that ran and failed.
    const QFileInfo info(program);
    if (!info.exists() || !info.isFile() || !info.isExecutable()) return -1;
    QProcess process;
    process.setProgram(program);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) return -1;
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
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
