#pragma once
// " Equal impedance with different circuits": four circuits of four elements
// and four data sets of element values; with the values of one data set the
// first three circuits have the same impedance. Each choice simulates and
// plots the circuit at once. Opening the window goes back to the first
// circuit and data set.
#include <QDialog>

#include <array>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pellucor::dialogs {

// The code of circuit 1..4 and the values of (data set, circuit), both 1..4;
// 1e15 stands for an open branch.
const char* EqualImpedanceCode(int circuit);
const std::array<double, 4>& EqualImpedanceValues(int dataSet, int circuit);

class TOneAdsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOneAdsForm(QWidget* owner = nullptr);
    void FormActivate();
    void CircuitClick(int circuit);  // RadioButton1Click..RadioButton4Click
    void DataSetClick(int dataSet);  // RadioButton5Click..RadioButton8Click
    void PlotBitBtnClick();
    void CloseBitBtnClick() { hide(); }

    void ShowDataSet();
    void ReadElementValues();
    void ShowElementLabels();
    void ShowCircuitPicture();
    void SendElementsToSimulator();

    int CircuitChoice = 1;
    int DataSetChoice = 1;
    std::array<double, 4> ElementValues{};

    QLabel *Label6 = nullptr, *Label5 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr,
           *Label10 = nullptr;
    std::array<QLabel*, 4> Labels{};    // Label1..Label4
    std::array<QLineEdit*, 4> Edits{};  // Edit1..Edit4
    QLabel* Image1 = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr;
    std::array<QRadioButton*, 9> RadioButtons{};  // [1..8]
    QPushButton *PlotBitBtn = nullptr, *CloseBitBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace pellucor::dialogs
