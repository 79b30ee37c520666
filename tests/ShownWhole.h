#pragma once
// Whether an edit shows its whole text, read from the edit as painted: the
// character at its left edge must be the first, and the one at its right
// edge past the last. A number cut at either end reads as another number.
#include <QLineEdit>
#include <QPoint>
#include <QRect>

namespace pellucor::testing_support {

inline bool ShowsWholeText(QLineEdit& edit) {
    edit.grab();  // paints, which scrolls the text as the person sees it
    const QRect r = edit.contentsRect();
    const int y = r.center().y();
    return edit.cursorPositionAt(QPoint(r.left() + 1, y)) == 0 &&
           edit.cursorPositionAt(QPoint(r.right() - 1, y)) == edit.text().size();
}

// Whether an edit shows its text from the first character on, as painted:
// the character at its left edge is the first, however long the text.
inline bool ShowsFromFirstCharacter(QLineEdit& edit) {
    edit.grab();
    const QRect r = edit.contentsRect();
    return edit.cursorPositionAt(QPoint(r.left() + 1, r.center().y())) == 0;
}

}  // namespace pellucor::testing_support
