#include "platform/qt/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pellucor::platform::qt {

namespace {

// `window` with its frame at `frame`, whose margins are `margins`. The
// client area is placed, not the frame: move() places the frame only where
// the window system has told the frame's margins, and a window shown a
// moment ago has not told them yet, so move() would put its client area
// where its frame belongs and its title bar a title bar higher (off the
// screen at its top).
void PutFrameAt(QWidget& window, const QRect& frame, const QMargins& margins) {
    window.setGeometry(frame.marginsRemoved(margins));
}

// `at` moved the least distance that puts a window of `size` on `screen`.
QPoint OnScreen(QPoint at, const QSize& size, const QRect& screen) {
    const int x = std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width()));
    const int y = std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

long long Covered(const QRect& window, const QRect& keep) {
    const QRect c = window.intersected(keep);
    return c.isEmpty() ? 0 : 1LL * c.width() * c.height();
}

}  // namespace

QPoint PlaceClearOf(const QRect& keep, const QRect& holder, const QSize& size, const QRect& screen) {
    const int w = size.width(), h = size.height();
    const QPoint candidates[] = {
        {holder.right() + 1, keep.top()},   // right of the holder, level with what stays in view
        {holder.left() - w, keep.top()},    // left of it
        {keep.left(), holder.bottom() + 1},  // below it
        {keep.left(), holder.top() - h},     // above it
        {keep.right() + 1, keep.top()},      // inside the holder, beside what stays in view
        {keep.left() - w, keep.top()},
        {screen.right() + 1 - w, screen.top()},  // the corners of the screen
        {screen.right() + 1 - w, screen.bottom() + 1 - h},
        {screen.left(), screen.top()},
        {screen.left(), screen.bottom() + 1 - h},
    };
    QPoint best;
    long long bestCover = -1;
    for (const QPoint& wished : candidates) {
        const QPoint at = OnScreen(wished, size, screen);
        const long long cover = Covered(QRect(at, size), keep);
        if (bestCover < 0 || cover < bestCover) {
            best = at;
            bestCover = cover;
        }
        if (cover == 0) break;
    }
    return best;
}

QMargins FrameMargins(const QWidget& window, const QWidget& like) {
    const auto margins = [](const QWidget& w) {
        const QRect f = w.frameGeometry(), g = w.geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    const QMargins own = margins(window);
    return own.isNull() ? margins(like) : own;
}

void MoveClearOf(QWidget& window, const QWidget& keepInView) {
    const QWidget* holder = keepInView.window();
    if (!window.isVisible() || !keepInView.isVisible() || !holder) return;
    const QRect keep(keepInView.mapToGlobal(QPoint(0, 0)), keepInView.size());
    const QRect frame = window.geometry().marginsAdded(FrameMargins(window, *holder));
    if (!frame.intersects(keep)) return;
    const QScreen* screen = holder->screen() ? holder->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QPoint at = PlaceClearOf(keep, holder->frameGeometry(), frame.size(), screen->availableGeometry());
    PutFrameAt(window, QRect(at, frame.size()), FrameMargins(window, *holder));
}

QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& screen) {
    const QPoint candidates[] = {
        {owner.right() + 1, owner.top()},          // right of the owner
        {owner.left() - size.width(), owner.top()},  // left
        {owner.left(), owner.bottom() + 1},        // below
        {owner.left(), owner.top() - size.height()},  // above
        // the screen's corners, farthest from the owner's chart first
        {screen.right() + 1 - size.width(), screen.bottom() + 1 - size.height()},
        {screen.right() + 1 - size.width(), screen.top()},
        {screen.left(), screen.bottom() + 1 - size.height()},
        {screen.left(), screen.top()},
    };
    QPoint best = candidates[4];
    long long bestCover = -1;
    for (const QPoint& at : candidates) {
        const QRect r(at, size);
        if (!screen.contains(r)) continue;
        const QRect cover = r.intersected(owner);
        const long long area = cover.isEmpty() ? 0 : 1LL * cover.width() * cover.height();
        if (bestCover < 0 || area < bestCover) {
            best = at;
            bestCover = area;
        }
        if (area == 0) break;
    }
    if (bestCover < 0) {
        // Larger than the screen: its top left corner stays on the screen.
        best = QPoint(std::max(screen.left(), std::min(best.x(), screen.right() + 1 - size.width())),
                      std::max(screen.top(), std::min(best.y(), screen.bottom() + 1 - size.height())));
    }
    return best;
}

ModelPlacement PlaceModelWindow(const QRect& owner, const QSize& size, const QSize& smallest, const QRect& screen) {
    // Beside the owner where it is, whole and covering none of it.
    const QPoint beside = PlaceBeside(owner, size, screen);
    if (screen.contains(QRect(beside, size)) && !QRect(beside, size).intersects(owner))
        return {owner.topLeft(), QRect(beside, size)};
    // The owner in a corner, the window in the strip beside or below it.
    const QSize o = owner.size();
    const QPoint corners[] = {screen.topLeft(), {screen.right() + 1 - o.width(), screen.top()},
                              {screen.left(), screen.bottom() + 1 - o.height()},
                              {screen.right() + 1 - o.width(), screen.bottom() + 1 - o.height()}};
    ModelPlacement best{owner.topLeft(), QRect()};
    double bestShown = -1;
    for (const QPoint& at : corners) {
        const QRect moved(at, o);
        if (!screen.contains(moved)) continue;
        // The free strips: the columns right and left of it, the rows below
        // and above it; the window goes to the side that touches the owner,
        // level with it.
        const QRect strips[] = {QRect(QPoint(moved.right() + 1, screen.top()), screen.bottomRight()),
                                QRect(screen.topLeft(), QPoint(moved.left() - 1, screen.bottom())),
                                QRect(QPoint(screen.left(), moved.bottom() + 1), screen.bottomRight()),
                                QRect(screen.topLeft(), QPoint(screen.right(), moved.top() - 1))};
        for (int side = 0; side < 4; ++side) {
            const QRect& strip = strips[side];
            if (strip.width() < smallest.width() || strip.height() < smallest.height()) continue;
            const QSize fitted = size.boundedTo(strip.size());
            const double shown = double(fitted.width()) * fitted.height() / (double(size.width()) * size.height());
            if (shown <= bestShown) continue;
            const int levelX = std::clamp(moved.left(), strip.left(), strip.right() + 1 - fitted.width());
            const int levelY = std::clamp(moved.top(), strip.top(), strip.bottom() + 1 - fitted.height());
            const QPoint topLeft = side == 0   ? QPoint(strip.left(), levelY)
                                   : side == 1 ? QPoint(strip.right() + 1 - fitted.width(), levelY)
                                   : side == 2 ? QPoint(levelX, strip.top())
                                               : QPoint(levelX, strip.bottom() + 1 - fitted.height());
            best = {at, QRect(topLeft, fitted)};
            bestShown = shown;
        }
        if (bestShown >= 1) break;
    }
    if (bestShown > 0) return best;
    return {owner.topLeft(), QRect(PlaceBeside(owner, size, screen), size)};
}

FirstPlace PlaceAtFirstShowing(const QWidget& window, QWidget& owner, const QSize& full, const QSize& smallest) {
    const QScreen* screen = owner.screen() ? owner.screen() : QGuiApplication::primaryScreen();
    if (!owner.isVisible() || !screen) return {};
    const QMargins margins = FrameMargins(window, owner);
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QRect ownerFrame = owner.frameGeometry();
    const ModelPlacement p = PlaceModelWindow(ownerFrame, full + frame, smallest + frame, screen->availableGeometry());
    if (p.ownerAt != ownerFrame.topLeft()) owner.move(p.ownerAt);
    return {p.frame, margins};
}

void ShowAt(QWidget& window, const FirstPlace& place) {
    if (!place.frame.isNull()) PutFrameAt(window, place.frame, place.margins);
}

void PlaceOnFirstShowing(QWidget& window, bool& placed, const QSize& smallest) {
    QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (placed || !owner || !owner->isVisible()) return;
    placed = true;
    ShowAt(window, PlaceAtFirstShowing(window, *owner, window.size(), smallest));
}

}  // namespace pellucor::platform::qt
