#pragma once
// TIronModelForm ("IronModelForm"): iron dissolution in acidic sulfate
// through four adsorbates (numbers in kinetics/models/IronAcid, rate
// constants from "FeinAcid.dat" with the pH table laid over them); 4 x 4
// Jacobians, a series resistance of 10 ohm.
#include <array>

#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/models/IronAcid.h"
#include "kinetics/windows/ReactionModelForm.h"

namespace pellucor::kinwin {

class TIronModelForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TIronModelForm(QWidget* owner = nullptr);

    int PH() const;

    // Edit: Edit1..10 k0, 11..20 b, 21 beta, 22 Cdl, 23 E, 24..31 YF
    QLabel* Label1 = nullptr;           // I (ma/cm2)
    std::array<QLabel*, 5> Coverage{};  // Label2..Label5: Fe(I), Fe*(I), Fe*(II), Fe(II)
    QLabel* Label6 = nullptr;           // the road
    std::array<QRadioButton*, 13> RadioButton{};  // 1..6 pH, 7, 8 style, 9 (CR), 10 (LR), 11, 12 road
    QCheckBox* CheckBox1 = nullptr;               // "Use Area"

    kinmodels::IronParams params;

    // The file's values of the chosen pH.
    void TakeRates(const kinfit::RateConstantData& d) override { params = kinmodels::IronParamsOf(d, PH()); }
    // The currents i1, i2, i3, I and the four coverages.
    std::vector<double> CurvePoint(double e) override;
    void PlotCurves(int style) override;
    KineticsAtE Linearise(double e) override;
    std::string CaseTitle() const override { return kinmodels::IronCaseTitle(PH()); }
    // The chosen pH at -0.9 V.
    void StartCase() override;

private:
    // "Kinetics + E" or "Elements" (the radios set the road label); the
    // elements go with E held to the model's range.
    bool KineticsRoadChosen() const override { return !RadioButton[12]->isChecked(); }
    void ElementsRoad() override;
};

}  // namespace pellucor::kinwin
