#pragma once
// The controls every window makes, made one way: a control with its given
// name as objectName (Named.h), and the widths a number needs to be read
// whole.
#include <QString>

class QLineEdit;
class QWidget;

namespace pellucor::platform::qt {

// The width `edit` needs to show `text` whole, from its first character to
// its last, in its font and style. An edit narrower than that scrolls the
// text, and a number cut at either end reads as another number
// ("-0.0001667" as ".0001667").
int EditWidthFor(const QLineEdit& edit, const QString& text);

// Makes room in a window laid out by fixed geometry: every control of the
// window (its direct children) whose left edge lies at `x` or right of it
// moves `dx` to the right, and the window grows by `dx`.
void MakeRoomAt(QWidget& window, int x, int dx);

}  // namespace pellucor::platform::qt
