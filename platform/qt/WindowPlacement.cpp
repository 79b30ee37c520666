#include "platform/qt/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pellucor::platform::qt {

namespace {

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

void MoveClearOf(QWidget& window, const QWidget& keepInView) {
    const QWidget* holder = keepInView.window();
    if (!window.isVisible() || !keepInView.isVisible() || !holder) return;
    const QRect keep(keepInView.mapToGlobal(QPoint(0, 0)), keepInView.size());
    // Before the window system has framed a window its frame is its client
    // area; the holder's frame margins stand in for those it will get.
    QRect frame = window.frameGeometry();
    if (frame == window.geometry()) {
        const QRect hf = holder->frameGeometry(), hg = holder->geometry();
        frame.adjust(hf.left() - hg.left(), hf.top() - hg.top(), hf.right() - hg.right(), hf.bottom() - hg.bottom());
    }
    if (!frame.intersects(keep)) return;
    const QScreen* screen = holder->screen() ? holder->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QPoint at = PlaceClearOf(keep, holder->frameGeometry(), frame.size(), screen->availableGeometry());
    // move() places the frame's top left corner.
    window.move(at);
}

}  // namespace pellucor::platform::qt
