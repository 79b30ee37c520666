#pragma once
// " Pseudocapacitance Calculator": the capacitance that a constant-phase
// element Yo, n has together with a resistance R, C = (Yo*R)^(1/n) / R.
// Created by its command, shown modally and freed; the edits are emptied
// each time it is shown.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pellucor::dialogs {

class TCPEForm : public QDialog {
    Q_OBJECT
public:
    explicit TCPEForm(QWidget* owner = nullptr);
    void FormActivate();
    void GoBitBtnClick();

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QPushButton *GoBitBtn = nullptr, *OkBitBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace pellucor::dialogs
