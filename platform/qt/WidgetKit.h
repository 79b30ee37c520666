#pragma once
// The controls every window makes, made one way: a control with its given
// name as objectName (Named.h), so tests and a search find it by that name,
// made in one of three ways: in its parent only, placed at a rectangle of a
// window laid out by fixed geometry, or added to a layout; and the widths a
// number needs to be read whole.
#include <QRect>
#include <QString>

#include "platform/qt/Named.h"

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace pellucor::platform::qt {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& at);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QBoxLayout* layout);
QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption, const QRect& at);
QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption, QBoxLayout* layout);
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& at);
// A file's path in a label of fixed width: cut at the front where it is too
// long, so its end (the file name) stays in view, and whole in the tooltip.
void ShowPathIn(QLabel& label, const QString& path);
// An edit that shows its text from the first character while the person is
// not in it (ShowFromStartWhenLeft).
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& at);
QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption, const QRect& at, bool checked);
QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title, const QRect& at);
QListWidget* MakeList(QWidget* parent, const char* name);

// A button that Enter does not press unless it is the dialog's default one.
QPushButton* NoAutoDefault(QPushButton* button);

// The width `edit` needs to show `text` whole, from its first character to
// its last, in its font and style. An edit narrower than that scrolls the
// text, and a number cut at either end reads as another number
// ("-0.0001667" as ".0001667").
int EditWidthFor(const QLineEdit& edit, const QString& text);

// Has `edit` show its text from the first character whenever the person is
// not in it: once it loses the focus (to anything but its own context menu),
// and when the program writes a text into it meanwhile. A text longer than
// the edit otherwise keeps showing its end, where the cursor was left:
// "2.00123456E-5" as "00123456E-5", which reads as another number.
QLineEdit* ShowFromStartWhenLeft(QLineEdit* edit);

// Makes room in a window laid out by fixed geometry: every control of the
// window (its direct children) whose left edge lies at `x` or right of it
// moves `dx` to the right, and the window grows by `dx`.
void MakeRoomAt(QWidget& window, int x, int dx);

}  // namespace pellucor::platform::qt
