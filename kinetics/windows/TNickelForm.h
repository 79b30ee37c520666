#pragma once
// TNickelForm ("NickelForm"): nickel electrocrystallization through one
// adsorbed intermediate; the start values and the measured R(CR(LR))
// elements come from "ni_dep.dat", and "Proceed" with "Optimize" determines
// the kinetic parameters by the pattern search. Its numbers are
// kinetics/models/NickelDeposition.
#include <array>
#include <vector>

#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/fitting/PatternSearch.h"
#include "kinetics/models/NickelDeposition.h"
#include "kinetics/windows/ReactionModelForm.h"

class QPushButton;
class QRadioButton;

namespace pellucor::kinwin {

class TNickelForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TNickelForm(QWidget* owner = nullptr);

    // ---- operations ----
    void FormActivate() override;
    bool ReadModelData();
    void LoadCase();
    void ReadParameters();
    void ShowParameters();
    void SteadyState(double potential);
    void ComputePolarizationCurve(int style);
    void PlotCurves(int style);
    bool ComputeKineticSpectrum(double potential);
    void Recompute();
    void ShowMeasuredElements();
    void SendElements();

    // ---- handlers ----
    void CurrentBitBtnClick() { PlotZ(); }  // "Plot Z"
    void ProceedBtnClick();     // "Proceed"
    void RadioButton1Click();   // "LOG (I) - E"
    void RadioButton2Click();   // "E - LOG (I)"
    void RadioButton3Click();   // "Coverage"
    void MeasuredAtClick(int index);
    void CloseBtnClick();

    // ---- controls ----
    std::array<QLineEdit*, 17> Edit{};  // Edit[1]..Edit[16]
    QLabel* Label5 = nullptr;   // status
    QLabel* Label10 = nullptr;  // circuit code
    QLabel* Label25 = nullptr;  // theta
    QLabel* Label29 = nullptr;  // file name
    QLabel* Label30 = nullptr;  // road
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QRadioButton *RadioButton4 = nullptr, *RadioButton5 = nullptr, *RadioButton6 = nullptr;
    QRadioButton *RadioButton7 = nullptr, *RadioButton8 = nullptr;
    std::array<QRadioButton*, 5> MeasuredAt{};  // [1..4]: RadioButton9..12
    QPushButton* ProceedBtn = nullptr;
    QPushButton* CurrentBitBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* CopyBitBtn = nullptr;

    // ---- model state (read by tests) ----
    kinfit::KineticFitData data;
    DVector values;  // current values of the records [1..nPar]
    double cdl = 9e-6, re = 9.5;
    double E = -0.95;
    kinmodels::NickelPoint point;
    std::vector<double> curveE, curveI, curveTheta;
    int plotStyle = 2;
    bool firstActivationDone = false;
    // The search's limits (tests shorten them).
    kinfit::PatternRule searchRule = kinfit::NickelRule();
    kinmodels::NickelSearchResult lastSearch;

    kinmodels::NickelParams Params() const { return kinmodels::NickelFromValues(values); }

private:
    ModelWindowSpec Spec();
    // "Kinetics + E", else the element values ("Msd. data" first copies the
    // measured ones into the element edits).
    bool KineticsRoadChosen() const override;
    bool KineticsRoad() override;
    void ElementsRoad() override;
    // The admittance of the last steady state with Cdl and Re.
    kinmodels::KineticAdmittance Admittance() const;
};

}  // namespace pellucor::kinwin
