#pragma once
// The print-layout window ("Print item selection"): which plot goes into each
// quadrant of the printed page and which page layout is used. It shows the
// stored layout (PrintLayout) each time it is shown and stores the choice only
// on OK or on Save, which asks first and writes "printopt.cfg".
#include <QDialog>

#include <array>

#include "core/WindowHooks.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace pellucor::output {

class TPlotOptForm : public QDialog, public PrintLayoutWindow {
    Q_OBJECT
public:
    explicit TPlotOptForm(QWidget* owner = nullptr);

    void ShowPrintItems() override;
    void ReadPrintItems() override;
    void FormActivate();
    void OkBitBtnClick();
    void SaveBitBtnClick();

    QGroupBox* GroupBox1 = nullptr;  // Left-Top
    QGroupBox* GroupBox3 = nullptr;  // Left-Bottom
    QGroupBox* GroupBox4 = nullptr;  // Right-Top
    QGroupBox* GroupBox5 = nullptr;  // Right-Bottom
    QGroupBox* GroupBox6 = nullptr;  // Page layout
    // RadioButton1..35 at [1..35].
    std::array<QRadioButton*, 36> RadioButton{};
    QPushButton* OkBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;
    QPushButton* SaveBitBtn = nullptr;

    // The plot kind (or 0) each quadrant button stands for, in the order of a group.
    static constexpr std::array<int, 8> kQuadrantValues{0, 1, 2, 6, 3, 5, 7, 8};

protected:
    void showEvent(QShowEvent* event) override;
};

// The infinite-frequency value window: data file, selected spectrum and
// Z'(inf) plus correction, shown modally by the extrapolation commands.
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
