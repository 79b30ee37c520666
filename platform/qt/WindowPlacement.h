#pragma once
// Where a window goes so that it leaves another window's contents in view:
// a tool window that works on a chart (the quick simulator) opened over the
// middle of that chart hides what it draws; a model window beside the main
// window whose chart plots the spectrum it computes.
#include <QMargins>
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
// yet is taken to be as wide as the holder's; the window is placed by its
// client area, as ShowAt does.
void MoveClearOf(QWidget& window, const QWidget& keepInView);

// Where a window of `size` (its frame) goes beside `owner` (the owner's
// frame) on `screen` (the screen's available area): to the right of the
// owner, else to its left, below or above it; when none of these fits, the
// place on the screen that covers the least of the owner.
QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& screen);

// Where a model window goes at its first showing so that the owner's plot
// stays in view. `owner` and `size` are frames (the window's frame size at
// its full size), `smallest` the least frame size it may take (it then
// scrolls). In turn: beside the owner where it is, at its full size
// (PlaceBeside's four sides); else the owner moves to a corner of the
// screen and the window takes the strip beside or below it that shows the
// most of it (the first corner, top left, where it fits whole), no smaller
// than `smallest`; else, as PlaceBeside, the place that covers the least of
// the owner where it is.
struct ModelPlacement {
    QPoint ownerAt;  // the owner's frame
    QRect frame;     // the window's frame
};
ModelPlacement PlaceModelWindow(const QRect& owner, const QSize& size, const QSize& smallest, const QRect& screen);

// The margins of `window`'s frame; until the window system has framed it
// (its frame is then its client area), those of `like`, a framed window it
// will get the like of.
QMargins FrameMargins(const QWidget& window, const QWidget& like);

// A window's place at its first showing beside its owner, as the model
// windows are placed: PlaceModelWindow over the frames of `window` (at the
// client sizes `full`, no smaller than `smallest`) and of `owner` (shown) on
// the owner's screen. The owner is moved at once where PlaceModelWindow
// moves it; the window is placed by the caller (ShowAt), which may first
// lay it out for the size it gets. Empty (`frame` null) when the owner is
// not shown.
struct FirstPlace {
    QRect frame;
    QMargins margins;  // the frame's, around the client area
    QSize Client() const { return frame.size().shrunkBy(margins); }
};
FirstPlace PlaceAtFirstShowing(const QWidget& window, QWidget& owner, const QSize& full, const QSize& smallest);

// `window` with its frame at `frame` (the client area inside `margins`),
// placed by its client area, which the window system frames where the
// frame belongs even before it has told the frame's margins.
void ShowAt(QWidget& window, const FirstPlace& place);

// For a window's show event: at its first showing beside its owner (the
// window of its parent, shown), `window` goes where PlaceAtFirstShowing puts
// it, at its size, no smaller than `smallest`, and `placed` is set; later
// showings keep the place the person left it at. Placed before the window
// system maps it, the window appears there at once.
void PlaceOnFirstShowing(QWidget& window, bool& placed, const QSize& smallest);

}  // namespace pellucor::platform::qt
