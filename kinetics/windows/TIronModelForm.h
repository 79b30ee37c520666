#pragma once
// TIronModelForm ("IronModelForm"): iron dissolution in acidic sulfate
// through four adsorbates (numbers in kinetics/models/IronAcid, rate
// constants from "FeinAcid.dat" with the pH table laid over them); 4 x 4
// Jacobians, a series resistance of 10 ohm.
#include <array>
#include <vector>

#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/models/IronAcid.h"
#include "kinetics/windows/ReactionModelForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace pellucor::kinwin {

class TIronModelForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TIronModelForm(QWidget* owner = nullptr);

    void FormActivate() override;
    bool ReadModelData();
    void ShowParameters();
    void ComputePolarizationCurve();
    void PlotCurves(int style);
    bool ComputeKineticSpectrum(bool ownRowsOnly);
    int PH() const;
    void LoadCase();
    void SimulateZBtnClick() { PlotZ(); }  // "Plot Z"

    std::array<QLineEdit*, 32> Edit{};  // Edit1..10 k0, 11..20 b, 21 beta, 22 Cdl, 23 E, 24..31 YF
    QLabel* Label1 = nullptr;           // I (ma/cm2)
    std::array<QLabel*, 5> Coverage{};  // Label2..Label5: Fe(I), Fe*(I), Fe*(II), Fe(II)
    QLabel* Label6 = nullptr;           // the road
    std::array<QRadioButton*, 13> RadioButton{};  // 1..6 pH, 7, 8 style, 9 (CR), 10 (LR), 11, 12 road
    QCheckBox* CheckBox1 = nullptr;               // "Use Area"
    QPushButton* SimulateZBtn = nullptr;
    QPushButton* CopyBitBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    kinfit::RateConstantData data;
    kinmodels::IronParams params;
    kinmodels::IronPoint point;
    int plotStyle = 2;
    bool caseLoaded = false;
    double E = -0.9;
    std::vector<double> curveE;
    std::array<std::vector<double>, 5> curveTheta, curveCurrent;  // currents: i1, i2, i3, I at 1..4

private:
    ModelWindowSpec Spec();
    // "Kinetics + E" or "Elements" (the radios set the road label).
    bool KineticsRoadChosen() const override;
    bool KineticsRoad() override;
    void ElementsRoad() override;
};

}  // namespace pellucor::kinwin
