#pragma once
// The print-layout window ("Print item selection"): which plot goes into each
// quadrant of the printed page and which page layout is used. It shows the
// stored layout (PrintLayout) each time it is shown and stores the choice only
// on OK or on Save, which asks first and writes "printopt.cfg".
#include <QDialog>

#include <array>
#include <string>

#include "core/WindowHooks.h"

class QGroupBox;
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

}  // namespace pellucor::output
