/*
 * Builds the dialog and turns the marked radio into a data-set number from 1 to 7. OkBitBtnClick
 * stores the number in DataSetIndex before it accepts, so Choose can read it once the modal run
 * has returned. The order of the radios, the same in the constructor and in Radios, is what gives
 * each its number.
 */
#include "dialogs/input/TSelectNdxForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/ModalDialogs.h"

namespace pellucor::dialogs {

TSelectNdxForm::TSelectNdxForm(QWidget* owner) : QDialog(owner) {
    setObjectName("SelectNdxForm");
    setWindowTitle("Select a data set");
    setFixedSize(179, 151);

    GroupBox1 = new QGroupBox("Overpotential", this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(8, 4, 104, 140);

    // Two columns inside the group so seven radios fit its height.
    const char* captions[7] = {"-0.05", "0", "0.05", "0.15", "0.20", "0.25", "0.30"};
    QRadioButton** fields[7] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
                               &RadioButton5, &RadioButton6, &RadioButton7};
    for (int i = 0; i < 7; ++i) {
        auto* r = new QRadioButton(captions[i], GroupBox1);
        r->setObjectName(QString("RadioButton%1").arg(i + 1));
        // One column, 17 pixels a row: the last radio starts at 20 + 17 * 6 = 122 and ends at 139,
        // just inside the group's height of 140.
        r->setGeometry(10, 20 + 17 * i, 86, 17);
        *fields[i] = r;
    }
    // The radios share a parent and so exclude each other; with one marked from the start, OK
    // finds a number, 5 if nothing is changed.
    RadioButton5->setChecked(true);

    Label1 = new QLabel("Ecorr = -1.15 V", this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setGeometry(118, 12, 56, 44);

    OkBitBtn = new QPushButton("OK", this);
    OkBitBtn->setObjectName("OkBitBtn");
    OkBitBtn->setDefault(true);
    OkBitBtn->setGeometry(118, 116, 54, 25);
    connect(OkBitBtn, &QPushButton::clicked, this, [this] { OkBitBtnClick(); });
}

std::array<QRadioButton*, 7> TSelectNdxForm::Radios() const {
    return {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6, RadioButton7};
}

void TSelectNdxForm::OkBitBtnClick() {
    const auto radios = Radios();
    for (int i = 0; i < 7; ++i)
        if (radios[i]->isChecked()) DataSetIndex = i + 1;
    accept();
}

int TSelectNdxForm::Choose() { return platform::qt::RunModal(*this) ? DataSetIndex : 0; }

TSelectNdxForm& SelectNdxForm() {
    // Not deleted at exit, so no widget is destroyed after the QApplication has gone.
    static TSelectNdxForm* form = new TSelectNdxForm;  // lives until exit, as the program's dialogs do
    return *form;
}

}  // namespace pellucor::dialogs
