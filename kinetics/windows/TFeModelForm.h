#pragma once
// TFeModelForm ("FeModelForm"): iron dissolution inhibited by chlorides
// (numbers in kinetics/models/FeChloride, rate constants from
// "fedisolv.dat" with the five cases laid over them). Case 1 has one
// adsorbate and sends a one-branch circuit; the others three.
#include <array>
#include <vector>

#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/models/FeChloride.h"
#include "kinetics/windows/ReactionModelForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace pellucor::kinwin {

class TFeModelForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TFeModelForm(QWidget* owner = nullptr);

    void FormActivate() override;
    bool ReadModelData();
    void ShowParameters();
    void ComputePolarizationCurve();
    void PlotCurves(int style);
    bool ComputeKineticSpectrum(bool ownRowsOnly);
    void SetCase(int c);
    // The circuit type's labels and the case's circuit code and picture.
    void ShowCode();
    void SimulateZBtnClick() { PlotZ(); }  // "Plot Z"
    void HelpBitBtnClick();

    std::array<QLineEdit*, 30> Edit{};  // Edit1..6 k0, 7..12 b, 13 beta, 14 Cdl, 15 E, 16..21 YF
    QLabel* Label1 = nullptr;           // I (ma/cm2)
    std::array<QLabel*, 4> Coverage{};  // Label2..Label4: FeOH_ad, FeCl[-]_ad, FeCl_ad
    QLabel* Label5 = nullptr;           // the road
    QLabel* Image2 = nullptr;           // mechanism picture
    std::array<QRadioButton*, 14> RadioButton{};
    QCheckBox* CheckBox1 = nullptr;  // "Reac. model"
    QCheckBox* CheckBox2 = nullptr;  // "Use area"
    QPushButton* SimulateZBtn = nullptr;
    QPushButton* CopyBitBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* HelpBitBtn = nullptr;

    kinfit::RateConstantData data;
    kinmodels::FeChlorideParams params;
    kinmodels::FeChloridePoint point;
    int caseNumber = 1, plotStyle = 2;
    bool caseLoaded = false;
    double E = -0.4;
    std::vector<double> curveE, curveI;
    std::array<std::vector<double>, 4> curveTheta;

    // The circuit code and element texts the Elements road sends: one
    // branch in case 1, three else.
    std::string SentCode() const;
    std::vector<QString> SentTexts() const;

private:
    ModelWindowSpec Spec();
    // "Reac. model" checked: the kinetic road; else the element values (one
    // branch in the chloride-free case, and its coefficients).
    bool KineticsRoadChosen() const override;
    bool KineticsRoad() override;
    void ElementsRoad() override;
    void ShowElementCoefficients() override;
};

}  // namespace pellucor::kinwin
