// The help viewer shows the pages beside a help file "X.hlp" (folder "X"):
// the contents as index.html, a topic as topic<number>.html, and the file
// itself when its folder is missing. The desktop's browser is replaced by a
// URL handler that records what it was asked to open.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QObject>
#include <QUrl>

#include <filesystem>
#include <fstream>

#include "platform/qt/QtDesktop.h"
#include "platform_gfx/GuiTestEnvironment.h"

namespace {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace

TEST(QtHelpViewer, OpensTheContentsPageAndTopicPages) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "help_viewer";
    fs::remove_all(dir);
    fs::create_directories(dir / "Tavri320");
    const std::string file = (dir / "Tavri320.hlp").string();
    pellucor::platform::qt::QtHelpViewer viewer;
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");

    // No help file: nothing is opened.
    EXPECT_FALSE(viewer.ShowContents(file));
    EXPECT_FALSE(viewer.ShowContext(file, 2870));
    EXPECT_TRUE(recorder.opened.empty());

    std::ofstream(file) << "<html>contents</html>";
    // Without its pages the help file itself is shown, for a topic too.
    EXPECT_TRUE(viewer.ShowContents(file));
    EXPECT_TRUE(viewer.ShowContext(file, 2870));
    std::ofstream(dir / "Tavri320" / "index.html") << "index";
    std::ofstream(dir / "Tavri320" / "topic2870.html") << "support";
    EXPECT_TRUE(viewer.ShowContents(file));
    EXPECT_TRUE(viewer.ShowContext(file, 2870));
    EXPECT_TRUE(viewer.ShowContext(file, 7));  // no such topic: the contents
    QDesktopServices::unsetUrlHandler("file");

    ASSERT_EQ(recorder.opened.size(), 5);
    auto local = [](const QUrl& u) { return fs::path(u.toLocalFile().toStdString()).lexically_normal(); };
    EXPECT_EQ(local(recorder.opened[0]), fs::path(file).lexically_normal());
    EXPECT_EQ(local(recorder.opened[1]), fs::path(file).lexically_normal());
    EXPECT_EQ(local(recorder.opened[2]), (dir / "Tavri320" / "index.html").lexically_normal());
    EXPECT_EQ(local(recorder.opened[3]), (dir / "Tavri320" / "topic2870.html").lexically_normal());
    EXPECT_EQ(local(recorder.opened[4]), (dir / "Tavri320" / "index.html").lexically_normal());
}

#include "test_qt_help_viewer.moc"
