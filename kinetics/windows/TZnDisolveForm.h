#pragma once
// TZnDisolveForm ("ZnDisolveForm"): zinc dissolution under four surface
// conditions (three adsorbed species; numbers in kinetics/models/
// ZnDissolution, rate constants from "zn_diss.dat"). A typed current
// density gives the potential on the chosen condition's curve; "Plot Z"
// writes the kinetic spectrum there, or sends the three-branch circuit.
#include <array>
#include <vector>

#include "kinetics/fitting/RateConstantFile.h"
#include "kinetics/models/ZnDissolution.h"
#include "kinetics/windows/ReactionModelForm.h"

namespace pellucor::kinwin {

class TZnDisolveForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TZnDisolveForm(QWidget* owner = nullptr);

    // The curves of the four conditions (at the first showing).
    void ComputeConditionCurves();
    double PotentialFromCurrentDensity();
    int Condition() const;  // 0..3 from the radios

    void Edit9Change();

    // Edit: the named edits Edit1..Edit34 (parameters, E, current density, YF)
    QLabel* Label2 = nullptr;  // Zn++_ad
    QLabel* Label3 = nullptr;  // ZnOH_ad
    QLabel* Label5 = nullptr;  // the road
    std::array<QRadioButton*, 10> RadioButton{};  // 1..4 conditions, 5..7 style, 8 (CR), 9 (LR)
    QCheckBox* CheckBox1 = nullptr;  // "Use Area"
    QCheckBox* CheckBox2 = nullptr;  // "Reac. model"
    QPushButton* HelpBitBtn = nullptr;

    kinfit::RateConstantData data;
    kinmodels::ZnParams params;
    bool dataRead = false;
    // Per condition: potentials, currents, coverages and partial percentages.
    std::array<std::array<std::vector<double>, 7>, 4> conditionCurves;

    // "zn_diss.dat" of the chosen condition (a file that cannot be read is
    // named in a message and the values stay).
    int RateSet() const override { return Condition(); }
    void TakeRates(const kinfit::RateConstantData& d) override;
    // The chosen condition's curves (computed at the first showing).
    void ComputePolarizationCurve() override;
    void PlotCurves(int style) override;
    // E from the typed current density first.
    void ShowParameters(double shownE) override;
    KineticsAtE Linearise(double e) override;
    std::string CaseTitle() const override;
    // The chosen condition at the typed current density.
    void StartCase() override {
        E = kinmodels::ZnEo;
        plotStyle = 1;
    }

private:
    // "Reac. model" checked: the kinetic road (the file read first when the
    // window has none yet), at the E of the edit; else the element values.
    bool KineticsRoadChosen() const override { return CheckBox2->isChecked(); }
    bool KineticsRoad() override;
};

}  // namespace pellucor::kinwin
