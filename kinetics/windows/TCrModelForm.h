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
    bool ReadModelData() override;
    // The element values at E, shown; returns the conductance (0 after a
    // message when the kinetics have no answer there).
    double ComputeElementValues(double potential);
    void RunPatternSearch(bool withCurve);
    void PlotCurves(int style) override;
    void ShowInitialParameters();
    void ShowOptimumParameters();
    // The 26 values into their edits, the fixed flags of the file into the
    // boxes.
    void ShowParameterValues(const kinmodels::CrParams& values);
    // The data-set dialog, then the measured elements of the chosen set;
    // false (nothing changed) when it was cancelled.
    bool ShowMeasuredElements();
    void SendElements();

    // ---- handlers ----
    void IvsEplotClick();      // "Proceed"

    // ---- controls ----
    // Edit: Edit[1..13] elements, Edit[14] E, Edit[15..40] parameters
    std::array<QCheckBox*, 27> CheckBox{};  // [1..26] fixed flags (display only)
    QLabel* Label2 = nullptr;  // status
    QLabel* Label4 = nullptr;  // circuit code
    QLabel* Image1 = nullptr;
    // The kinetic pars "Init. guess", "Optimize"; the roads "Exp. data", "Kinetics + E", "Elements".
    QRadioButton *InputBtn = nullptr, *OptimizeBtn = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QPushButton* IvsEplot = nullptr;

    // ---- model state (read by tests) ----
    kinfit::KineticFitData data;
    kinmodels::CrParams initial{}, optimum{};
    bool optimize = false;
    bool searchDone = false;
    bool fileFaultReported = false;  // this command has told that the data file cannot be read
    kinmodels::CrCurve curve;
    kinmodels::CrSearchResult lastSearch;
    kinfit::SearchEnd lastEnd;  // how the last search ended, as the status label says it
    // The search's limits (tests shorten them).
    kinfit::PatternRule searchRule = kinfit::ChromiumRule();
    // The data-set dialog (the program's one unless a test gives its own).
    dialogs::TSelectNdxForm* selectForm = nullptr;

private:
    // Every choice ends on the road of the element values: "Kinetics + E"
    // computes them at E first, "Exp. data" takes the measured ones; the
    // window has no road label and no YF edits.
    bool KineticsRoadChosen() const override { return false; }
    void ElementsRoad() override;
    void ShowElementCoefficients() override {}
};

}  // namespace pellucor::kinwin
