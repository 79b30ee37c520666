#include "platform/qt/WidgetKit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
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

// Moves an edit's cursor to its first character when the edit loses the
// focus; owned by the edit.
class StartInView final : public QObject {
public:
    explicit StartInView(QLineEdit* edit) : QObject(edit) { edit->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            static_cast<QLineEdit*>(watched)->setCursorPosition(0);
        return false;
    }
};

}  // namespace

QLineEdit* ShowFromStartWhenLeft(QLineEdit* edit) {
    // Once per edit: the keeper is found by its name.
    if (!edit || edit->findChild<QObject*>("StartInView", Qt::FindDirectChildrenOnly)) return edit;
    auto* keeper = new StartInView(edit);
    keeper->setObjectName("StartInView");
    // A text the program writes puts the cursor after its end, and the edit
    // scrolls to show the cursor, focus or not. Writing clears the modified
    // flag that typing sets: keys sent to an edit without the focus still
    // type in order.
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, keeper, [edit](int, int now) {
        if (now != 0 && !edit->hasFocus() && !edit->isModified()) edit->setCursorPosition(0);
    });
    return edit;
}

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

void ShowPathIn(QLabel& label, const QString& path) {
    label.setText(label.fontMetrics().elidedText(path, Qt::ElideLeft, label.width()));
    label.setToolTip(path);
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& at) {
    return ShowFromStartWhenLeft(Placed(Named(new QLineEdit(parent), name), at));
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
