#pragma once
// TCrModelForm ("CrModelForm"): passivation of chromium. The 26 kinetic
// parameters and the measured elements come from "cr_passn2.dat"; the
// kinetics give the thirteen elements of "(QR(RO)(RC)(RL)(RQ))" at E in
// closed form, the current is the integral of the conductance, and
// "Proceed" with "Optimize" runs the pattern search once per program run
// and writes "crkbs.dat" at its optimum. Its numbers are
// kinetics/models/ChromiumPassivation.
#include <array>
#include <vector>

#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/fitting/PatternSearch.h"
#include "kinetics/models/ChromiumPassivation.h"
#include "kinetics/windows/ReactionModelForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace pellucor::dialogs {
class TSelectNdxForm;
}

namespace pellucor::kinwin {

class TCrModelForm : public TReactionModelForm {
    Q_OBJECT
public:
    explicit TCrModelForm(QWidget* owner = nullptr);

    // ---- operations ----
    void FormActivate() override;
    bool ReadModelData();
    // The element values at E, shown; returns the conductance (0 after a
    // message when the kinetics have no answer there).
    double ComputeElementValues(double potential);
    void RunPatternSearch(bool withCurve);
    void PlotCurves(int style);
    void ShowInitialParameters();
    void ShowOptimumParameters();
    // The data-set dialog, then the measured elements of the chosen set;
    // false (nothing changed) when it was cancelled.
    bool ShowMeasuredElements();
    void SendElements();

    // ---- handlers ----
    void IvsEplotClick();      // "Proceed"
    void SimulateZBtnClick() { PlotZ(); }  // "Plot Z"

    // ---- controls ----
    std::array<QLineEdit*, 41> Edit{};     // Edit[1..13] elements, Edit[14] E, Edit[15..40] parameters
    std::array<QCheckBox*, 27> CheckBox{};  // [1..26] fixed flags (display only)
    QLabel* Label2 = nullptr;  // status
    QLabel* Label4 = nullptr;  // circuit code
    QLabel* Image1 = nullptr;
    QRadioButton* InputBtn = nullptr;     // "Init. guess"
    QRadioButton* OptimizeBtn = nullptr;  // "Optimize"
    QRadioButton* RadioButton1 = nullptr;  // "Exp. data"
    QRadioButton* RadioButton2 = nullptr;  // "Kinetics + E"
    QRadioButton* RadioButton3 = nullptr;  // "Elements"
    QPushButton* IvsEplot = nullptr;
    QPushButton* SimulateZBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* CopyBitBtn = nullptr;

    // ---- model state (read by tests) ----
    kinfit::KineticFitData data;
    kinmodels::CrParams initial{}, optimum{};
    bool optimize = false;
    bool searchDone = false;
    bool firstActivationDone = false;
    bool fileFaultReported = false;  // this command has told that the data file cannot be read
    kinmodels::CrCurve curve;
    kinmodels::CrSearchResult lastSearch;
    kinfit::SearchEnd lastEnd;  // how the last search ended, as the status label says it
    // The search's limits (tests shorten them).
    kinfit::PatternRule searchRule = kinfit::ChromiumRule();
    // The data-set dialog (the program's one unless a test gives its own).
    dialogs::TSelectNdxForm* selectForm = nullptr;

private:
    ModelWindowSpec Spec();
    // Every choice ends on the road of the element values: "Kinetics + E"
    // computes them at E first, "Exp. data" takes the measured ones; the
    // window has no road label and no YF edits.
    bool KineticsRoadChosen() const override { return false; }
    bool KineticsRoad() override { return false; }
    void ElementsRoad() override;
    void ShowElementCoefficients() override {}
};

}  // namespace pellucor::kinwin
