#pragma once
// "Simulate Mode Run Examples": 34 ready-made circuits with element values.
// Choosing one shows its code, values and picture and simulates and plots it
// at once; "Plot Z" runs the code again with the values as edited.
//
// The window acts when it is shown, not whenever it gets the focus back: the
// first showing runs the first example, later ones only show the current
// values.
#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pellucor::dialogs {

struct SimulatePreset {
    int button;                  // RadioButton<button>
    const char* code;            // the circuit code, also the button's caption
    std::vector<double> values;  // in parameter order
};

// The 34 examples in the order of their buttons.
const std::vector<SimulatePreset>& SimulatePresets();

class TSimulatorForm : public QDialog {
    Q_OBJECT
public:
    explicit TSimulatorForm(QWidget* owner = nullptr);
    void FormActivate();
    // The example of RadioButton<button> (what a click on it does).
    void RadioButtonClick(int button);
    void PlotBitBtnClick();
    void BitBtn2Click() { hide(); }

    void ShowCircuitPicture();
    void ShowElementLabels();
    void ShowParameterValues();
    void ReadElementValues();
    void ClearElementValues();
    void SendElementsToSimulator();

    // Set after the first showing has run the first example.
    static bool ExamplesShown;

    QLabel* Label15 = nullptr;
    std::array<QLabel*, 8> Labels{};    // Label1..Label8
    std::array<QLineEdit*, 8> Edits{};  // Edit1..Edit8
    QLabel* Image1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    std::array<QRadioButton*, 37> RadioButtons{};  // [1..36]; 30 and 33 stay null
    QPushButton *PlotBitBtn = nullptr, *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<QString> EditTexts() const;
};

}  // namespace pellucor::dialogs
