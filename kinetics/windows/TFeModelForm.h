#pragma once
// TFeModelForm ("FeModelForm"): iron dissolution inhibited by chlorides
// (numbers in kinetics/models/FeChloride, rate constants from
// "fedisolv.dat" with the five cases laid over them). Case 1 has one
// adsorbate and shows and sends a one-branch circuit; the others three.
#include <array>

#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/models/FeChloride.h"
#include "kinetics/windows/ReactionModelForm.h"

namespace pellucor::kinwin {

class TFeModelForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TFeModelForm(QWidget* owner = nullptr);

    // The chloride radios: the case's parameters at the E of the edit.
    void SetCase(int c);
    void HelpBitBtnClick();

    // Edit: Edit1..6 k0, 7..12 b, 13 beta, 14 Cdl, 15 E, 16..21 YF
    QLabel* Label1 = nullptr;           // I (ma/cm2)
    std::array<QLabel*, 4> Coverage{};  // Label2..Label4: FeOH_ad, FeCl[-]_ad, FeCl_ad
    QLabel* Label5 = nullptr;           // the road
    QLabel* Image2 = nullptr;           // mechanism picture
    std::array<QRadioButton*, 14> RadioButton{};
    QCheckBox* CheckBox1 = nullptr;  // "Reac. model"
    QCheckBox* CheckBox2 = nullptr;  // "Use area"
    QPushButton* HelpBitBtn = nullptr;

    kinmodels::FeChlorideParams params;
    int caseNumber = 1;

    // The file's values with the case's constants.
    void TakeRates(const kinfit::RateConstantData& d) override { params = kinmodels::FeChlorideParamsOf(d, caseNumber); }
    // Current and the three coverages.
    std::vector<double> CurvePoint(double e) override;
    void PlotCurves(int style) override;
    KineticsAtE Linearise(double e) override;
    std::string CaseTitle() const override { return kinmodels::FeChlorideCaseOf(caseNumber)->modelTitle; }
    // One branch without chloride.
    void ShowCode() override;
    // "None" at -0.4 V.
    void StartCase() override;

private:
    // "Reac. model" checked: the kinetic road; else the element values.
    bool KineticsRoadChosen() const override { return CheckBox1->isChecked(); }
};

}  // namespace pellucor::kinwin
