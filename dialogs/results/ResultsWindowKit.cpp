/*
 * Helpers shared by the result windows, which build their text boxes, captions and chart settings,
 * carry file text into a box and out again, and reach other windows by object name. Loading
 * decodes the file's bytes in the local 8-bit encoding; printing and copying take the text back
 * out of the box as UTF-8. Failures come back as false or null, or are told in a message box, so a
 * button handler can simply stop.
 */
#include "dialogs/results/ResultsWindowKit.h"

#include <QApplication>
#include <QDialog>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <exception>
#include <filesystem>

#include "chart/widget/ChartWidget.h"
#include "core/ProgramState.h"
#include "core/DataReader.h"
#include "core/SafeFile.h"
#include "dialogs/fit/FitWindowLinks.h"
#include "platform/Clipboard.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"
#include "platform/qt/ModalDialogs.h"

namespace pellucor::results {

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The style hint lets Qt pick another fixed-pitch font where Courier New is not installed;
    // together with the missing line wrap it keeps text set out in columns lined up.
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(9);
    m->setFont(f);
    return m;
}

bool FileExists(const std::string& path) {
    // The overload with an error code does not throw on a path that cannot be examined; such a
    // path counts as no file, and so does a folder.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool LoadFileInto(QPlainTextEdit& memo, const std::string& path, std::string* why) {
    memo.clear();
    std::string text;
    // The viewer also shows the text and data files a person picks in it.
    if (!ReadWholeFile(path, DataFileByteLimit, &text, why)) return false;
    // One line per line of the file, whatever its line ends.
    QStringList lines;
    for (const std::string& l : SplitTextLines(text)) lines << QString::fromLocal8Bit(l.c_str());
    memo.setPlainText(lines.join('\n'));
    memo.moveCursor(QTextCursor::Start);
    return true;
}

std::vector<std::string> MemoLines(const QPlainTextEdit& memo) {
    std::vector<std::string> out;
    const QString text = memo.toPlainText();
    // Splitting an empty string would give one empty line, so an empty memo is turned into no
    // lines at all here.
    if (text.isEmpty()) return out;
    for (const QString& l : text.split('\n')) out.push_back(l.toStdString());
    return out;
}

QWidget* FindProgramWindow(const char* name) {
    // Hidden windows are in this list too, so a window needs to have been constructed, not shown,
    // to be found.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

bool RunProgramWindowModal(const char* name) {
    // qobject_cast passes a null on, so a window that is missing and one that is not a dialog end
    // in the same message.
    auto* d = qobject_cast<QDialog*>(FindProgramWindow(name));
    if (!d) {
        platform::ShowMessage(std::string("The window \"") + name + "\" is not available.", "Cannot do...");
        return false;
    }
    platform::qt::RunModal(*d);
    return true;
}

void ShowFailures(const std::function<void()>& body, const char* caption) {
    try {
        body();
    } catch (const std::exception& e) {
        platform::ShowMessage(e.what(), caption, platform::MsgButtons::Ok, platform::MsgIcon::Error);
    }
}

QLabel* GroupCaption(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setUnderline(true);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet("color: blue;");
    return l;
}


void CopyMemo(QPlainTextEdit& memo, const char* done) {
    // The selection just shows the person what was copied; the text itself is read from the whole
    // memo.
    memo.selectAll();
    if (!platform::Clipboard().SetText(memo.toPlainText().toStdString())) {
        platform::ShowMessage("The clipboard cannot be opened.", "Cannot copy");
        return;
    }
    platform::ShowMessage(done, "Ready to paste!!!");
}

void SetUpResultChart(chart::TChartWidget& c) {
    c.SetView3D(false);
    c.BackWall->SetColor(chart::clWhite);
    c.Legend->SetLegendStyle(chart::lsSeries);
    for (chart::TChartAxis* a : {c.BottomAxis, c.LeftAxis}) {
        a->Grid->SetColor(chart::clSilver);
        a->Grid->SetStyle(chart::TPenStyle::Solid);
        a->Title->GetFont().SetName("Arial");
        a->Title->GetFont().SetColor(chart::clMaroon);
    }
}

std::string FileBase() {
    const ProgramState& s = State();
    return BaseNameOfPath(s.Files.DataFileName) + ", " + s.Circuit.Code;
}

void ShowHelp(const char* className) {
    // The help window is reached through a link that may be unset; the request then does nothing.
    if (fitwin::FitLinks().ShowHelpWindow) fitwin::FitLinks().ShowHelpWindow(className);
}

}  // namespace pellucor::results
