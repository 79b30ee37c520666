#pragma once
// TNiCrForm ("NiCrForm"): transpassive dissolution of Ni-Cr alloys (two
// adsorbed species, eleven built-in parameter sets; numbers in
// kinetics/models/NiCrDissolution). "Plot Z" with "Reac. Model" checked
// writes the kinetic spectrum at E; cleared, it sends the "(CR(LR)(LR))" or
// "(CR(CR)(CR))" elements to the simulator.
#include <array>

#include "kinetics/models/NiCrDissolution.h"
#include "kinetics/windows/ReactionModelForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace pellucor::kinwin {

class TNiCrForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TNiCrForm(QWidget* owner = nullptr);

    // ---- operations ----
    void FormActivate() override;
    void SelectParameterSet(int set);
    void ShowParameters(bool withCoverages);
    void ComputePolarizationCurve();
    void PlotCurves(int style);
    // The linearised kinetics at E into the displays and the window's own
    // rows; false (after a message when `report`) when there is no spectrum.
    bool ComputeKineticSpectrum(double potential, bool report);

    // ---- handlers ----
    void SimulateZBtnClick() { PlotZ(); }  // "Plot Z"
    void SetRadioClick(int set);  // RadioButton1/2/3/4/9Click: sets 1, 3, 6, 8, 11
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton7Click();
    void RadioButton8Click();

    // ---- controls ----
    std::array<QLineEdit*, 24> Edit{};  // Edit[1]..Edit[23]
    QLabel* Label2 = nullptr;   // Ni(II)_ad
    QLabel* Label3 = nullptr;   // Cr(III)_ad
    QLabel* Label6 = nullptr;   // I (mA/cm2)
    QLabel* Label18 = nullptr;  // the road
    QLabel* Label26 = nullptr;  // "L1" / "C1"
    QLabel* Label33 = nullptr;  // the circuit code
    QLabel* Label34 = nullptr;  // "L2" / "C2"
    QLabel* Label42 = nullptr;  // "Rt" / "Rp"
    QLabel* Image1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // "Ni-10Cr, pH=0"
    QRadioButton* RadioButton2 = nullptr;  // "Ni-20Cr, pH=0"
    QRadioButton* RadioButton3 = nullptr;  // "Ni-10Cr, pH=5"
    QRadioButton* RadioButton4 = nullptr;  // "Ni-20Cr, pH=5"
    QRadioButton* RadioButton9 = nullptr;  // "OptimA"
    QRadioButton* RadioButton5 = nullptr;  // "LOG (I) - E"
    QRadioButton* RadioButton6 = nullptr;  // "Coverages"
    QRadioButton* RadioButton7 = nullptr;  // "(CR) based"
    QRadioButton* RadioButton8 = nullptr;  // "(LR) based"
    QCheckBox* CheckBox1 = nullptr;  // "Use Area"
    QCheckBox* CheckBox2 = nullptr;  // "Reac. Model"
    QPushButton* SimulateZBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* CopyBitBtn = nullptr;

    // ---- model state (read by tests) ----
    kinmodels::NiCrParams params;
    kinmodels::NiCrPoint point;  // the last linearisation
    int setNumber = 1;
    int plotStyle = 1;
    bool caseLoaded = false;
    double E = 1.3;
    std::vector<double> curveE, curveI, curveNi, curveCr;

private:
    kinmodels::KineticAdmittance Admittance() const;

private:
    ModelWindowSpec Spec();
    // "Reac. Model" checked: the kinetic road; else the element values.
    bool KineticsRoadChosen() const override;
    bool KineticsRoad() override;
    void ElementsRoad() override;
};

}  // namespace pellucor::kinwin
