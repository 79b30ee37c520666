#pragma once
// The infinite-frequency value window: data file, selected spectrum and
// Z'(inf) plus correction, shown modally by the extrapolation commands.
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace pellucor::output {

class TZrvalueForm : public QDialog {
    Q_OBJECT
public:
    explicit TZrvalueForm(QWidget* owner = nullptr);
    void FormActivate();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// General notation with at most four significant digits, trailing zeros
// dropped, E notation beyond four integer digits or below 0.0001, with the
// given decimal separator: 12.3456 -> "12.35", 123456 -> "1.235E5".
std::string FourDigitGeneral(double value, char decimalSeparator);

}  // namespace pellucor::output
