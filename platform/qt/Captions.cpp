#include "platform/qt/Captions.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QWidget>

namespace pellucor::platform::qt {

int CaptionWidth(const QString& caption) {
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 1.1);
    // The icon at the left, three buttons at the right and their spacing.
    return QFontMetrics(font).horizontalAdvance(caption) + 100;
}

namespace {

// A window laid out by a layout gets its minimum size from the layout, but
// only while no minimum width of its own is set: once one is, the layout
// squeezes its controls into it and lays them over each other. So such a
// window keeps a minimum width of its own that is the wider of its caption
// and its layout's minimum, renewed whenever the layout is asked to lay out
// again (captions and names it shows change its minimum).
class KeepsLayoutAndCaption final : public QObject {
public:
    // Found again by this name: the class has no meta-object of its own, so
    // a search by type would take any child for it.
    static constexpr const char* Name = "KeepsLayoutAndCaption";
    explicit KeepsLayoutAndCaption(QObject* parent) : QObject(parent) { setObjectName(Name); }
    static void Apply(QWidget& window) {
        QLayout* layout = window.layout();
        if (!layout) return;
        layout->activate();
        const int wanted = std::max(CaptionWidth(window.windowTitle()), layout->totalMinimumSize().width());
        if (window.minimumWidth() != wanted) window.setMinimumWidth(wanted);
        if (window.width() < wanted) window.resize(wanted, window.height());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show ||
            event->type() == QEvent::WindowTitleChange)
            if (auto* w = qobject_cast<QWidget*>(watched)) Apply(*w);
        return false;
    }
};

}  // namespace

void WidenToCaption(QWidget& window) {
    if (window.layout() && window.minimumWidth() != window.maximumWidth()) {
        if (!window.findChild<QObject*>(KeepsLayoutAndCaption::Name, Qt::FindDirectChildrenOnly))
            window.installEventFilter(new KeepsLayoutAndCaption(&window));
        KeepsLayoutAndCaption::Apply(window);
        return;
    }
    const int needed = CaptionWidth(window.windowTitle());
    if (window.width() >= needed && window.minimumWidth() >= needed) return;
    if (window.minimumWidth() == window.maximumWidth())
        window.setFixedWidth(std::max(needed, window.width()));
    else
        window.setMinimumWidth(needed);
    if (window.width() < needed) window.resize(needed, window.height());
}

}  // namespace pellucor::platform::qt
