#pragma once
// What the result windows share: a memo of file text, loading a file into it
// (held fit files are written first), a sibling window found by its name,
// their printing and copying with failures shown rather than lost, and the
// blue underlined group captions.
#include <QPlainTextEdit>
#include <QString>

#include "platform/qt/WidgetKit.h"

#include <functional>
#include <string>
#include <vector>

class QBoxLayout;
class QLabel;
class QDialog;
class QPushButton;
class QRadioButton;
class QWidget;

namespace pellucor::chart {
class TChartWidget;
}

namespace pellucor::results {

// A read-only-looking text box with both scroll bars and no wrapping.
QPlainTextEdit* MakeMemo(QWidget* parent, const char* name);

// The whole file into the memo (which is cleared first); false when it
// cannot be read (the memo stays empty), with the reason in `why` when given.
// A folder, a pipe, a device or a file larger than a data file may be is
// refused at once (ReadWholeFile).
bool LoadFileInto(QPlainTextEdit& memo, const std::string& path, std::string* why = nullptr);
bool FileExists(const std::string& path);

// The memo's lines as printed: every line, empty ones too.
std::vector<std::string> MemoLines(const QPlainTextEdit& memo);

// A window of the program by the name of its global ("GraphForm").
QWidget* FindProgramWindow(const char* name);
// Runs it modally when it is a dialog; false when there is none.
bool RunProgramWindowModal(const char* name);

// Runs a print or copy; a failure raised inside is shown in a box.
void ShowFailures(const std::function<void()>& body, const char* caption);

// A caption in blue, underlined.
QLabel* GroupCaption(QWidget* parent, const char* name, const QString& text);

// Buttons and radio buttons named after their globals: the widget kit's.
using platform::qt::MakeButton;
using platform::qt::MakeRadio;

// The whole memo on the clipboard as text, then `done` in a box
// ("Ready to paste!!!"); a clipboard that cannot be opened is said instead.
void CopyMemo(QPlainTextEdit& memo, const char* done);

// The charts of the result windows: flat, white walls, legend by series,
// silver solid grid lines, axis titles in maroon Arial.
void SetUpResultChart(chart::TChartWidget& chart);

// The data file's base name, ", " and the circuit code: the stem of the
// fit's iteration files and of the graphs' picture names.
std::string FileBase();

// Shows a window of help by its class name, without waiting.
void ShowHelp(const char* className);

}  // namespace pellucor::results
