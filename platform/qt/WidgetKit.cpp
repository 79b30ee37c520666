#include "platform/qt/WidgetKit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>

namespace pellucor::platform::qt {

namespace {

template <class W>
W* Placed(W* w, const QRect& at) {
    w->setGeometry(at);
    return w;
}

template <class W>
W* AddedTo(W* w, QBoxLayout* layout) {
    if (layout) layout->addWidget(w);
    return w;
}

}  // namespace

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    return Named(new QPushButton(caption, parent), name);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& at) {
    return Placed(MakeButton(parent, name, caption), at);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QBoxLayout* layout) {
    return AddedTo(MakeButton(parent, name, caption), layout);
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption, const QRect& at) {
    return Placed(Named(new QRadioButton(caption, parent), name), at);
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption, QBoxLayout* layout) {
    return AddedTo(Named(new QRadioButton(caption, parent), name), layout);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& at) {
    return Placed(Named(new QLabel(text, parent), name), at);
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& at) {
    return Placed(Named(new QLineEdit(parent), name), at);
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption, const QRect& at, bool checked) {
    QCheckBox* c = Placed(Named(new QCheckBox(caption, parent), name), at);
    c->setChecked(checked);
    return c;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title, const QRect& at) {
    return Placed(Named(new QGroupBox(title, parent), name), at);
}

QListWidget* MakeList(QWidget* parent, const char* name) { return Named(new QListWidget(parent), name); }

QPushButton* NoAutoDefault(QPushButton* button) {
    button->setAutoDefault(false);
    return button;
}

int EditWidthFor(const QLineEdit& edit, const QString& text) {
    // As the edit lays its text out: the contents of its frame, less a margin
    // of 2 pixels either side and its text margins, must hold the text and
    // the cursor after it.
    QStyleOptionFrame opt;
    opt.initFrom(&edit);
    opt.rect = QRect(0, 0, 1000, edit.height());
    opt.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &edit);
    const QMargins tm = edit.textMargins();
    const int frame = opt.rect.width() - contents.width();
    const int shown = QFontMetrics(edit.font()).horizontalAdvance(text) + 2;
    return frame + 2 * 2 + tm.left() + tm.right() + shown;
}

void MakeRoomAt(QWidget& window, int x, int dx) {
    if (dx <= 0) return;
    for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->x() >= x) w->move(w->x() + dx, w->y());
    if (window.minimumWidth() == window.maximumWidth())
        window.setFixedWidth(window.width() + dx);
    else
        window.resize(window.width() + dx, window.height());
}

}  // namespace pellucor::platform::qt
