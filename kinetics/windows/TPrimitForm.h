#pragma once
// TPrimitForm ("PrimitForm"): the simple passivation window. One adsorbed
// species; its numbers are kinetics/models/Passivation. "Plot Z" with
// "Reac. model" checked writes the kinetic spectrum at E; cleared, it sends
// the "(CR(CR))" elements to the simulator.
#include <array>

#include "kinetics/models/Passivation.h"
#include "kinetics/windows/ReactionModelForm.h"

namespace pellucor::kinwin {

class TPrimitForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TPrimitForm(QWidget* owner = nullptr);

    // ---- operations ----
    // The default parameters, their steady state and curve (the window has
    // no file: created, it holds its case).
    void FormCreate();
    void SetDefaultParameters();
    void SteadyState(double E);

    // ---- handlers ----
    void CalculateClick() { PlotZ(); }  // "Plot Z"
    void InitBitBtnClick();  // "Reset"
    void CloseBtnClick();
    void BitBtn1Click();

    // ---- controls ----
    QLabel* Label13 = nullptr;  // the road
    QLabel* Label27 = nullptr;  // the circuit code
    QLabel* Label29 = nullptr;  // theta
    QLabel* Image1 = nullptr;   // circuit picture
    QLabel* Image2 = nullptr;   // mechanism picture
    // The plot styles "LOG (I) - E", "E - LOG (I)", "Coverage".
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QPushButton* InitBitBtn = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Reac. model"
    QPushButton* Calculate = nullptr;
    QPushButton* BitBtn1 = nullptr;  // help

    // ---- model state (read by tests) ----
    kinmodels::PassivationParams params;
    kinmodels::PassivationPoint point;  // the last steady state

    // The parameters and the elements, coefficients and coverage of the
    // last steady state.
    void ShowParameters(double shownE) override;
    // Current and coverage.
    std::vector<double> CurvePoint(double e) override;
    void PlotCurves(int style) override;

private:
    // "Reac. model" checked: the kinetic road (false when nothing was
    // written); else the element values.
    bool KineticsRoadChosen() const override { return CheckBox1->isChecked(); }
    bool KineticsRoad() override;
    void ElementsRoad() override;
};

}  // namespace pellucor::kinwin
