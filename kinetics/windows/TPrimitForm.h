#pragma once
// TPrimitForm ("PrimitForm"): the simple passivation window. One adsorbed
// species; its numbers are kinetics/models/Passivation. "Plot Z" with
// "Reac. model" checked writes the kinetic spectrum at E; cleared, it sends
// the "(CR(CR))" elements to the simulator.
#include <array>

#include "kinetics/models/Passivation.h"
#include "kinetics/windows/ReactionModelForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace pellucor::kinwin {

class TPrimitForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TPrimitForm(QWidget* owner = nullptr);

    // ---- operations ----
    void FormCreate();
    void FormActivate() override;
    void SetDefaultParameters();
    void ShowParameters();
    void SteadyState(double E);
    void ComputePolarizationCurve(int style);
    void PlotCurves(int style);

    // ---- handlers ----
    void CalculateClick() { PlotZ(); }  // "Plot Z"
    void InitBitBtnClick();  // "Reset"
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void CloseBtnClick();
    void BitBtn1Click();

    // ---- controls ----
    std::array<QLineEdit*, 16> Edit{};  // Edit[1]..Edit[15]
    QLabel* Label13 = nullptr;  // the road
    QLabel* Label27 = nullptr;  // the circuit code
    QLabel* Label29 = nullptr;  // theta
    QLabel* Image1 = nullptr;   // circuit picture
    QLabel* Image2 = nullptr;   // mechanism picture
    QRadioButton* RadioButton1 = nullptr;  // "LOG (I) - E"
    QRadioButton* RadioButton2 = nullptr;  // "E - LOG (I)"
    QRadioButton* RadioButton3 = nullptr;  // "Coverage"
    QPushButton* InitBitBtn = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Reac. model"
    QPushButton* Calculate = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* CopyBitBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;  // help

    // ---- model state (read by tests) ----
    kinmodels::PassivationParams params;
    kinmodels::PassivationPoint point;  // the last steady state
    double E = 0.1;                     // the window's potential
    int plotStyle = 2;
    std::vector<double> curveE, curveI, curveTheta;

private:
    ModelWindowSpec Spec();
    // "Reac. model" checked: the kinetic road (false when nothing was
    // written); else the element values.
    bool KineticsRoadChosen() const override;
    bool KineticsRoad() override;
    void ElementsRoad() override;
};

}  // namespace pellucor::kinwin
