#pragma once
// TZnWinForm ("ZnWinForm"): zinc deposition from acidic sulfate with four
// adsorbed intermediates, for three additions to the electrolyte whose rate
// constants come from "znwin.dat". Its numbers are kinetics/models/ZnWinning.
#include <array>

#include "kinetics/models/ZnWinning.h"
#include "kinetics/windows/ReactionModelForm.h"

namespace pellucor::kinwin {

class TZnWinForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TZnWinForm(QWidget* owner = nullptr);


    // ---- controls ----
    // Edit[1..12] k0, Edit[13..24] b, Edit[25] beta, Edit[26] Cdl, Edit[27] E,
    // Edit[28..35] a1..a8, Edit[36..45] Cdl, Rt/Rp, then C/L and R of four branches.
    QLabel* CircuitLabel = nullptr;
    QLabel* SourceLabel = nullptr;
    std::array<QLabel*, 11> ElementLabel{};  // [2..10]: "Rt"/"Rp", "L1"/"C1", "R1", ...
    QLabel* Image1 = nullptr;
    // The additions "None (OptimD)", "0.4M H2O2", "NiSO4"; the plot styles "I - E", "Coverages"; the circuit
    // types "(CR) based", "(LR) based"; the roads "Kinetics + E", "Elements".
    QRadioButton *First = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton4 = nullptr;
    QRadioButton *RadioButton5 = nullptr, *RadioButton6 = nullptr;
    QRadioButton *RadioButton7 = nullptr, *RadioButton8 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Use Area"
    QPushButton* BitBtn3 = nullptr;  // close

    // ---- model state (read by tests) ----
    kinmodels::ZnWinParams params;
    kinmodels::ZnWinPoint point;  // of the last spectrum
    int addition = 1;
    bool sourceElements = false;

    // The addition's rate constants.
    int RateSet() const override { return addition - 1; }
    void TakeRates(const kinfit::RateConstantData& d) override { params = kinmodels::ZnWinFromFile(d, addition); }
    // The currents i_Zn, -i_c, i_H, i_HO, I, the coverages of ZnOH, ZnH,
    // Zn+ and Zn*.
    std::vector<double> CurvePoint(double e) override;
    void PlotCurves(int style) override;
    KineticsAtE Linearise(double e) override;
    std::string CaseTitle() const override;
    // No addition, "(LR) based", at -1.5 V.
    void StartCase() override;

private:
    // "Kinetics + E" or "Elements"; the note of the steps the linearisation
    // takes as chemical.
    bool KineticsRoadChosen() const override { return !sourceElements; }
    void ElementsRoad() override;
    std::string SpectrumNote() const override;
};

}  // namespace pellucor::kinwin
