#pragma once
// TNiCrForm ("NiCrForm"): transpassive dissolution of Ni-Cr alloys (two
// adsorbed species, eleven built-in parameter sets; numbers in
// kinetics/models/NiCrDissolution). "Plot Z" with "Reac. Model" checked
// writes the kinetic spectrum at E; cleared, it sends the "(CR(LR)(LR))" or
// "(CR(CR)(CR))" elements to the simulator.
#include <array>

#include "kinetics/models/NiCrDissolution.h"
#include "kinetics/windows/ReactionModelForm.h"

namespace pellucor::kinwin {

class TNiCrForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TNiCrForm(QWidget* owner = nullptr);

    // ---- operations ----
    void SelectParameterSet(int set);

    // ---- handlers ----
    void SetRadioClick(int set);  // RadioButton1/2/3/4/9Click: sets 1, 3, 6, 8, 11

    // ---- controls ----
    QLabel* Label2 = nullptr;   // Ni(II)_ad
    QLabel* Label3 = nullptr;   // Cr(III)_ad
    QLabel* Label6 = nullptr;   // I (mA/cm2)
    QLabel* Label18 = nullptr;  // the road
    QLabel* Label26 = nullptr;  // "L1" / "C1"
    QLabel* Label33 = nullptr;  // the circuit code
    QLabel* Label34 = nullptr;  // "L2" / "C2"
    QLabel* Label42 = nullptr;  // "Rt" / "Rp"
    QLabel* Image1 = nullptr;
    // The alloys "Ni-10Cr, pH=0", "Ni-20Cr, pH=0", "Ni-10Cr, pH=5", "Ni-20Cr, pH=5", "OptimA"; the plot styles
    // "LOG (I) - E", "Coverages"; the circuit types "(CR) based", "(LR) based".
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr, *RadioButton4 = nullptr;
    QRadioButton *RadioButton9 = nullptr, *RadioButton5 = nullptr, *RadioButton6 = nullptr, *RadioButton7 = nullptr;
    QRadioButton* RadioButton8 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Use Area"
    QCheckBox* CheckBox2 = nullptr;  // "Reac. Model"

    // ---- model state (read by tests) ----
    kinmodels::NiCrParams params;
    int setNumber = 1;
    // The curve's current and coverages.
    const std::vector<double>& curveI = curves[0];
    const std::vector<double>& curveNi = curves[1];
    const std::vector<double>& curveCr = curves[2];

    // The chosen built-in set.
    bool ReadModelData() override;
    std::vector<double> CurvePoint(double e) override;
    void PlotCurves(int style) override;
    KineticsAtE Linearise(double e) override;
    std::string CaseTitle() const override { return kinmodels::NiCrParameterSet(setNumber)->modelTitle; }
    // The first set at 1.3 V.
    void StartCase() override;

private:
    // "Reac. Model" checked: the kinetic road; else the element values.
    bool KineticsRoadChosen() const override { return CheckBox2->isChecked(); }
    void ElementsRoad() override;
};

}  // namespace pellucor::kinwin
