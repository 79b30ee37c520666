#pragma once
// "Select a data set": the small modal dialog in which the chromium
// passivation window picks one of its seven measured data sets. The captions
// name the overpotential of each set only as a reminder; the caller takes the
// potential itself from its data file.
//
// The dialog lives as long as the program and keeps the last choice, so it
// reopens with it; closing it with the close box gives Cancel and leaves
// DataSetIndex as it was.
#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace pellucor::dialogs {

class TSelectNdxForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectNdxForm(QWidget* owner = nullptr);

    // Takes the number of the checked radio, then closes with OK.
    void OkBitBtnClick();

    // Shows the dialog through the modal seam; the chosen data set (1..7)
    // when OK closed it, 0 when it was cancelled.
    int Choose();

    // 1..7 after the first OK; 0 before.
    int DataSetIndex = 0;

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButton4 = nullptr, *RadioButton5 = nullptr, *RadioButton6 = nullptr,
                 *RadioButton7 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* OkBitBtn = nullptr;

    // The radios in data-set order (index 0 is data set 1).
    std::array<QRadioButton*, 7> Radios() const;
};

// The program's one instance (created on first use, ended with the program).
TSelectNdxForm& SelectNdxForm();

}  // namespace pellucor::dialogs
