#pragma once
// TZnModelForm ("ZnModelForm"): zinc electrocrystallization with three
// adsorbed intermediates and up to three steady states at one potential.
// Its numbers are kinetics/models/ZnCrystallization; the rate constants
// come from "zndep.dat" at the first showing. The polarization curve shows
// every steady state (the extra ones appended after the curve); the
// "Current density" radios choose the one whose spectrum "Plot Z" computes.
#include <array>

#include "kinetics/models/ZnCrystallization.h"
#include "kinetics/windows/ReactionModelForm.h"

namespace pellucor::kinwin {

class TZnModelForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TZnModelForm(QWidget* owner = nullptr);


    // ---- controls ----
    QLabel* Label2 = nullptr;    // current density of the last spectrum
    QLabel* Label17 = nullptr;   // circuit code
    QLabel* Label28 = nullptr;   // the road
    QLabel* Image1 = nullptr;    // circuit picture
    // The plot styles "I - E", "Coverages"; the simulations "Simul A", "Simul B"; the current densities
    // "Highest", "Medium", "Lowest".
    QRadioButton *RadioButton1 = nullptr, *RadioButton4 = nullptr;
    QRadioButton *RadioButton5 = nullptr, *RadioButton6 = nullptr;
    QRadioButton *First = nullptr, *RadioButton3 = nullptr, *RadioButton2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;        // "Reac. model"

    // ---- model state (read by tests) ----
    kinmodels::ZnCrystParams params;
    kinmodels::ZnCrystKinetics kinetics;  // of the last spectrum
    kinmodels::ZnCrystCurve curve;
    bool simulB = false;

    kinmodels::ZnCrystRootChoice RootChoice() const;

    // The rate constants of "zndep.dat" for the chosen simulation.
    void TakeRates(const kinfit::RateConstantData& d) override { params = kinmodels::ZnCrystFromFile(d, simulB); }
    // The curve again and the parameters shown with the E of the edit (the
    // simulation and plot-style radios; the file is not read again).
    bool LoadCase() override;
    // Every steady state of the curve.
    void ComputePolarizationCurve() override;
    void PlotCurves(int style) override;
    // a0-7 as every computation uses it: a07/ratio.
    void ShowParameters(double shownE) override;
    // The chosen steady state's.
    KineticsAtE Linearise(double e) override;
    std::string CaseTitle() const override;
    // "Simul A" at 0.04 V.
    void StartCase() override;

private:
    // "Reac. model" checked: the kinetic road; else the element values. Both
    // show the window's E in its edit afterwards.
    bool KineticsRoadChosen() const override { return CheckBox1->isChecked(); }
    void ElementsRoad() override;
};

}  // namespace pellucor::kinwin
