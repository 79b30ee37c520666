#pragma once
// TZnModelForm ("ZnModelForm"): zinc electrocrystallization with three
// adsorbed intermediates and up to three steady states at one potential.
// Its numbers are kinetics/models/ZnCrystallization; the rate constants
// come from "zndep.dat" at the first showing. The polarization curve shows
// every steady state (the extra ones appended after the curve); the
// "Current density" radios choose the one whose spectrum "Plot Z" computes.
#include <array>
#include <vector>

#include "kinetics/models/ZnCrystallization.h"
#include "kinetics/windows/ReactionModelForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace pellucor::kinwin {

class TZnModelForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TZnModelForm(QWidget* owner = nullptr);

    // ---- operations ----
    void FormActivate() override;
    bool ReadModelData();
    void ShowParameters(double potential);
    void ComputePolarizationCurve();
    void PlotCurves(int style);
    std::string CaseTitle() const;
    // The linearised kinetics of the chosen steady state at E, shown; false
    // (after a message) when they have no answer there.
    bool ComputeKineticSpectrum(double potential, kinmodels::KineticAdmittance& kin);
    void Recompute();
    void LoadCase();
    void SendElements();

    // ---- handlers ----
    void SimulateZBtnClick() { PlotZ(); }  // "Plot Z"
    void RadioButton1Click();  // "I - E"
    void RadioButton4Click();  // "Coverages"
    void RadioButton5Click();  // "Simul A"
    void RadioButton6Click();  // "Simul B"

    // ---- controls ----
    std::array<QLineEdit*, 39> Edit{};  // Edit[1]..Edit[38]
    QLabel* Label2 = nullptr;    // current density of the last spectrum
    QLabel* Label17 = nullptr;   // circuit code
    QLabel* Label28 = nullptr;   // the road
    QLabel* Image1 = nullptr;    // circuit picture
    QRadioButton* RadioButton1 = nullptr;  // "I - E"
    QRadioButton* RadioButton4 = nullptr;  // "Coverages"
    QRadioButton* RadioButton5 = nullptr;  // "Simul A"
    QRadioButton* RadioButton6 = nullptr;  // "Simul B"
    QRadioButton* First = nullptr;         // "Highest"
    QRadioButton* RadioButton3 = nullptr;  // "Medium"
    QRadioButton* RadioButton2 = nullptr;  // "Lowest"
    QCheckBox* CheckBox1 = nullptr;        // "Reac. model"
    QPushButton* SimulateZBtn = nullptr;
    QPushButton* CopyBitBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    // ---- model state (read by tests) ----
    kinmodels::ZnCrystParams params;
    kinmodels::ZnCrystKinetics kinetics;  // of the last spectrum
    kinmodels::ZnCrystCurve curve;
    double E = 0.04;
    int plotStyle = 1;
    bool simulB = false;
    bool caseLoaded = false;

    kinmodels::ZnCrystRootChoice RootChoice() const;

private:
    ModelWindowSpec Spec();
    // "Reac. model" checked: the kinetic road; else the element values. Both
    // show the window's E in its edit afterwards.
    bool KineticsRoadChosen() const override;
    bool KineticsRoad() override;
    void ElementsRoad() override;
};

}  // namespace pellucor::kinwin
