#pragma once
// TZnWinForm ("ZnWinForm"): zinc deposition from acidic sulfate with four
// adsorbed intermediates, for three additions to the electrolyte whose rate
// constants come from "znwin.dat". Its numbers are kinetics/models/ZnWinning.
#include <array>
#include <vector>

#include "kinetics/models/ZnWinning.h"
#include "kinetics/windows/ReactionModelForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace pellucor::kinwin {

class TZnWinForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TZnWinForm(QWidget* owner = nullptr);

    // ---- operations ----
    void FormActivate() override;
    bool ReadModelData();
    void ShowParameters(double potential);
    void ComputePolarizationCurve();
    void PlotCurves(int style);
    std::string CaseTitle() const;
    bool ComputeKineticSpectrum(double potential, kinmodels::KineticAdmittance& kin);
    void Recompute();
    void LoadCase();
    void SendElements();

    // ---- handlers ----
    void SimulateZBtnClick() { PlotZ(); }  // "Plot Z"
    void FirstClick();         // "None (OptimD)"
    void RadioButton2Click();  // "0.4M H2O2"
    void RadioButton3Click();  // "NiSO4"
    void RadioButton1Click();  // "I - E"
    void RadioButton4Click();  // "Coverages"
    void RadioButton5Click();  // "(CR) based"
    void RadioButton6Click();  // "(LR) based"
    void RadioButton7Click();  // "Kinetics + E"
    void RadioButton8Click();  // "Elements"

    // ---- controls ----
    // Edit[1..12] k0, Edit[13..24] b, Edit[25] beta, Edit[26] Cdl, Edit[27] E,
    // Edit[28..35] a1..a8, Edit[36..45] Cdl, Rt/Rp, then C/L and R of four branches.
    std::array<QLineEdit*, 46> Edit{};
    QLabel* CircuitLabel = nullptr;
    QLabel* SourceLabel = nullptr;
    std::array<QLabel*, 11> ElementLabel{};  // [2..10]: "Rt"/"Rp", "L1"/"C1", "R1", ...
    QLabel* Image1 = nullptr;
    QRadioButton* First = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QRadioButton* RadioButton7 = nullptr;
    QRadioButton* RadioButton8 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Use Area"
    QPushButton* SimulateZBtn = nullptr;
    QPushButton* CopyBitBtn = nullptr;
    QPushButton* BitBtn3 = nullptr;  // close

    // ---- model state (read by tests) ----
    kinmodels::ZnWinParams params;
    kinmodels::ZnWinPoint point;  // of the last spectrum
    std::vector<double> curveE;
    std::array<std::vector<double>, 5> curveI;      // i_Zn, -i_c, i_H, i_HO, I
    std::array<std::vector<double>, 4> curveTheta;  // ZnOH, ZnH, Zn+, Zn*
    double E = -1.5;
    int addition = 1;
    int plotStyle = 2;
    bool sourceElements = false;
    bool caseLoaded = false;

    CircuitType Type() const { return CircuitTypeFromFlag(crBased); }
    std::string Code() const { return crBased ? "(CR(CR)(CR)(CR)(CR))" : "(CR(LR)(LR)(LR)(LR))"; }

private:
    ModelWindowSpec Spec();
    size_t firstElementLabel_ = 0;  // the place of the "Cdl" label in the table
    // "Kinetics + E" or "Elements"; the note of the steps the linearisation
    // takes as chemical.
    bool KineticsRoadChosen() const override;
    bool KineticsRoad() override;
    void ElementsRoad() override;
    std::string SpectrumNote() const override;
};

}  // namespace pellucor::kinwin
