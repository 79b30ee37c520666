#include "platform/qt/Captions.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace pellucor::platform::qt {

int CaptionWidth(const QString& caption) {
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 1.1);
    // The icon at the left, three buttons at the right and their spacing.
    return QFontMetrics(font).horizontalAdvance(caption) + 100;
}

void WidenToCaption(QWidget& window) {
    const int needed = CaptionWidth(window.windowTitle());
    if (window.width() >= needed && window.minimumWidth() >= needed) return;
    if (window.minimumWidth() == window.maximumWidth())
        window.setFixedWidth(std::max(needed, window.width()));
    else
        window.setMinimumWidth(needed);
    if (window.width() < needed) window.resize(needed, window.height());
}

}  // namespace pellucor::platform::qt
