#pragma once
// The three windows that determine kinetic parameters by the simplex:
// TOptB2Form ("OptB2Form", examples B and C, three intermediates),
// TOptimA2Form ("OptimA2Form", example A, two) and TOptimDForm
// ("OptimDForm", example D, four). Everything but their curves is
// TOptimisationForm's, driven by each window's OptimWindowSpec.
#include "kinetics/windows/OptimisationForm.h"

namespace pellucor::kinwin {

const OptimWindowSpec& OptB2Spec();
const OptimWindowSpec& OptimA2Spec();
const OptimWindowSpec& OptimDSpec();

class TOptB2Form : public TOptimisationForm {
    Q_OBJECT
public:
    explicit TOptB2Form(QWidget* owner = nullptr);
    void PlotCurves(int style) override;
    QRadioButton* RadioButton7 = nullptr;  // "LOG(I) - E", style 2
    QRadioButton* RadioButton8 = nullptr;  // "Coverage", style 1
    QRadioButton* RadioButton9 = nullptr;  // "E - LOG(I)", style 3
};

class TOptimA2Form : public TOptimisationForm {
    Q_OBJECT
public:
    explicit TOptimA2Form(QWidget* owner = nullptr);
    void PlotCurves(int style) override;
    QRadioButton* IVButton = nullptr;        // "E - LOG (I)", style 2
    QRadioButton* CoverageButton = nullptr;  // "Coverages", style 1
};

class TOptimDForm : public TOptimisationForm {
    Q_OBJECT
public:
    explicit TOptimDForm(QWidget* owner = nullptr);
    void PlotCurves(int style) override;
    QRadioButton* CurrentBtn = nullptr;   // "I - E", style 2
    QRadioButton* CoverageBtn = nullptr;  // "Coverages", style 1
};

}  // namespace pellucor::kinwin
