#include "dialogs/input/TCPEForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <cmath>

#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"
#include "platform/qt/Named.h"
#include "platform/qt/WidgetKit.h"

namespace pellucor::dialogs {
namespace {

using platform::qt::Named;

double Typed(const QLineEdit* edit) { return ReadTypedNumber(CommaToPoint(edit->text().toStdString())); }

}  // namespace

TCPEForm::TCPEForm(QWidget* owner) : QDialog(owner) {
    setObjectName("CPEForm");
    setWindowTitle(" Pseudocapacitance Calculator");
    setFixedSize(306, 139);
    const char* captions[4] = {"CPE, Yo   [S-sec^n/cm2]", "Freq power, n      (0<n<1)", "Resistance, R [ohm-cm2]",
                               "Capacitance, C   [F/cm2]"};
    QLabel** labels[4] = {&Label1, &Label2, &Label3, &Label4};
    QLineEdit** edits[4] = {&Edit1, &Edit2, &Edit3, &Edit4};
    const char* labelNames[4] = {"Label1", "Label2", "Label3", "Label4"};
    const char* editNames[4] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    for (int i = 0; i < 4; ++i) {
        const int top = i < 3 ? 6 + 24 * i : 102;
        *labels[i] = Named(new QLabel(captions[i], this), labelNames[i]);
        (*labels[i])->setGeometry(6, top + 2, 166, 18);
        *edits[i] = platform::qt::MakeEdit(this, editNames[i], QRect(172, top, 62, 22));
    }
    Edit4->setReadOnly(true);
    Label5 = Named(new QLabel("C = (Yo*R)^(1/n) /R", this), "Label5");
    Label5->setStyleSheet("color: blue;");
    Label5->setGeometry(6, 80, 150, 16);
    Label6 = Named(new QLabel("(Tech Note 24)", this), "Label6");
    Label6->setStyleSheet("color: blue;");
    Label6->setGeometry(158, 80, 100, 16);
    GoBitBtn = Named(new QPushButton("Calculate", this), "GoBitBtn");
    GoBitBtn->setGeometry(238, 5, 64, 25);
    GoBitBtn->setDefault(true);
    OkBitBtn = Named(new QPushButton("OK", this), "OkBitBtn");
    OkBitBtn->setAutoDefault(false);
    OkBitBtn->setGeometry(238, 108, 64, 25);
    // The capacitance is shown with a sign, four digits and an exponent of up
    // to three: the edits are made wide enough to show such a number whole
    // ("2.625E-16" cut to ".625E-16" reads as another number).
    const int grow = platform::qt::EditWidthFor(*Edit4, QString::fromStdString(FormatGeneral(-8.888e-308, 4))) -
                     Edit4->width();
    if (grow > 0) {
        for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->resize(e->width() + grow, e->height());
        platform::qt::MakeRoomAt(*this, GoBitBtn->x(), grow);
    }
    connect(GoBitBtn, &QPushButton::clicked, this, [this] { GoBitBtnClick(); });
    connect(OkBitBtn, &QPushButton::clicked, this, [this] { accept(); });
}

void TCPEForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only when the window opens, not when a person comes back to it from
    // another window: what was typed stays.
    if (!event->spontaneous()) FormActivate();
}

void TCPEForm::FormActivate() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->clear();
}

void TCPEForm::GoBitBtnClick() {
    const double yo = Typed(Edit1), n = Typed(Edit2), r = Typed(Edit3);
    // The formula turns a constant-phase element into a capacitance: n = 1 is
    // a capacitor already (C = Yo); n above 1 or at 0 and below is no
    // constant-phase element of a capacitive kind, and would give a number
    // that looks like a capacitance and is none.
    if (!(n > 0 && n <= 1)) {
        Edit4->clear();
        platform::ShowMessage("The frequency power n must lie above 0 and not above 1 (0 < n <= 1).",
                              "Cannot calculate", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    // A negative Yo or R is no element: two of them would multiply to a
    // positive product and give a capacitance of the wrong sign.
    if (!(yo > 0 && r > 0)) {
        Edit4->clear();
        platform::ShowMessage("Yo and R must both be positive.", "Cannot calculate", platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
        return;
    }
    const double c = yo * std::pow(yo * r, 1.0 / n - 1.0);
    if (!std::isfinite(c)) {
        Edit4->clear();
        platform::ShowMessage("The capacitance is too large to show.", "Cannot calculate",
                              platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    Edit4->setText(QString::fromStdString(FormatGeneral(c, 4)));
}

}  // namespace pellucor::dialogs
