#pragma once
// TNickelForm ("NickelForm"): nickel electrocrystallization through one
// adsorbed intermediate; the start values and the measured R(CR(LR))
// elements come from "ni_dep.dat", and "Proceed" with "Optimize" determines
// the kinetic parameters by the pattern search. Its numbers are
// kinetics/models/NickelDeposition.
#include <array>

#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/fitting/PatternSearch.h"
#include "kinetics/models/NickelDeposition.h"
#include "kinetics/windows/ReactionModelForm.h"

namespace pellucor::kinwin {

class TNickelForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TNickelForm(QWidget* owner = nullptr);

    // ---- operations ----
    // Its own first showing: the file's case, curve and parameters, and the
    // spectrum into the window's own rows; the road label stays.
    void FormActivate() override;
    // The start values of "ni_dep.dat" (the built-in ones without it),
    // Cdl, Re and E of the case.
    bool LoadCase() override;
    bool ReadModelData() override;
    void ReadParameters();
    void ShowParameters(double shownE) override;
    void SteadyState(double potential);
    // Current and coverage.
    std::vector<double> CurvePoint(double e) override;
    void PlotCurves(int style) override;
    // The spectrum of the steady state at `potential` with Cdl and Re, its
    // "R(CR(LR))" and element values.
    bool ComputeKineticSpectrum(double potential);
    // The curve, the steady state at E and the parameters shown; then
    // (Recompute) the spectrum.
    void ShowCase();
    bool Recompute();
    void ShowMeasuredElements();
    void SendElements();

    // ---- handlers ----
    void CurrentBitBtnClick() { PlotZ(); }  // "Plot Z"
    void ProceedBtnClick();     // "Proceed"
    void MeasuredAtClick(int index);
    void CloseBtnClick();

    // ---- controls ----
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

    // ---- model state (read by tests) ----
    kinfit::KineticFitData data;
    DVector values;  // current values of the records [1..nPar]
    double cdl = 9e-6, re = 9.5;
    kinmodels::NickelPoint point;
    // The search's limits (tests shorten them).
    kinfit::PatternRule searchRule = kinfit::NickelRule();
    kinmodels::NickelSearchResult lastSearch;

    kinmodels::NickelParams Params() const { return kinmodels::NickelFromValues(values); }

private:
    // "Kinetics + E", else the element values ("Msd. data" first copies the
    // measured ones into the element edits).
    bool KineticsRoadChosen() const override { return RadioButton4->isChecked(); }
    bool KineticsRoad() override;
    void ElementsRoad() override;
    // The admittance of the last steady state with Cdl and Re.
    kinmodels::KineticAdmittance Admittance() const;
};

}  // namespace pellucor::kinwin
