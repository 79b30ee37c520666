#pragma once
// Where a window goes so that it leaves another window's contents in view:
// a tool window that works on a chart (the quick simulator) opened over the
// middle of that chart hides what it draws.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace pellucor::platform::qt {

// The top left corner of the frame of a window of `size` (its frame) that
// lies wholly on `screen` (the available area) and covers as little as it
// can of `keepInView` (what must stay visible, in screen coordinates):
// beside `holder` (the frame of the window that holds it) on its right, else
// on its left, below or above it; else beside `keepInView` inside the holder;
// else in a corner of the screen. Of places that cover the same amount, the
// first in that order. A window larger than the screen keeps its top left
// corner on it.
QPoint PlaceClearOf(const QRect& keepInView, const QRect& holder, const QSize& size, const QRect& screen);

// Moves `window` (shown) by PlaceClearOf when its frame covers part of
// `keepInView` (a widget of another window, shown), on the screen of that
// widget's window; a window that covers none of it stays where it is, so a
// place the person chose is kept. A frame the window system has not drawn
// yet is taken to be as wide as the holder's.
void MoveClearOf(QWidget& window, const QWidget& keepInView);

}  // namespace pellucor::platform::qt
