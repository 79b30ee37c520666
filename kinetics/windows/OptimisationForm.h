#pragma once
// TOptimisationForm: what the three windows that determine kinetic
// parameters (optimisation examples A, B and C, and D) share on top of the
// reaction-model frame: parameter edits with "fixed" check boxes, element
// and coefficient edits, the model data file with its "Measured at"
// potentials, the roads "Kinetics + E", "Msd. data" and "Elements", and
// "Proceed", which reloads the case ("Init. guess") or runs the example's
// fit ("Optimize"; kinetics/models/OptimisationExamples) and asks before it
// repeats one. Each window gives its layout as an OptimWindowSpec and draws
// its own curves.
#include <QString>
#include <string>
#include <vector>

#include "kinetics/fitting/KineticFitData.h"
#include "kinetics/models/LinearisedKinetics.h"
#include "kinetics/models/OptimisationExamples.h"
#include "kinetics/windows/ReactionModelForm.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace pellucor::kinwin {

struct OptimParamSpec {
    const char* edit;   // "Edit1"
    const char* label;  // "k01"
    const char* check;  // "CheckBox2": checked = fixed
    int freeType;       // the type flag a free parameter gets (1 or 2)
};

struct OptimDataSet {
    const char* radio;      // "" when the window has one data set and no choice
    const char* caption;
    const char* file;       // in the kinetics folder
    bool crBased;
    const char* caseTitle;  // ModelTitle of the plot titles
};

struct OptimMeasuredAt {
    const char* radio;
    const char* caption;
    double potential;       // written into the E edit
};

struct OptimWindowSpec {
    const char* globalName;
    const char* caption;
    kinmodels::OptimExample example;
    int species;
    std::vector<OptimParamSpec> params;         // file order
    std::vector<const char*> elementEdits;      // element order: Cdl, Rt/Rp, branches
    std::vector<std::pair<int, const char*>> coefficientEdits;  // (a index, edit name)
    std::vector<const char*> coefficientLabels;
    std::vector<OptimDataSet> dataSets;
    int defaultDataSet;
    std::vector<OptimMeasuredAt> measuredAt;
    int defaultMeasuredAt;                      // index into measuredAt
    int measuredPrecision;                      // digits the radios write into the E edit
    const char* eEdit;
    double eDefault, eLow, eHigh;               // "Elements" clamps E to [eLow, eHigh]
    double curveStart, curveStep;
    int curvePoints;
    double eo, area;
    const char* eoLabel;
    const char* areaLabel;
    const char* misfitEdit;
    const char* zChiEdit;
    const char* statusLabel;
    const char* proceedName;
    const char* questionCaption;
    std::vector<const char*> thetaCaptions;     // empty: no coverage labels
    bool currentLabel;
    bool loadCaseShowsDataFile;                 // the file-name label
    bool formActivateSetsKineticData;
    int loadCaseStyle = 0;                      // the plot style every case load sets (0: keep the user's)
};

class TOptimisationForm : public TReactionModelForm {
    Q_OBJECT
public:
    ~TOptimisationForm() override;

    // ---- operations (names of the windows' family) ----
    void FormActivate() override;
    void ReadParameters();
    void ReadParametersAndFlags();
    void ShowParameters(const DVector& set);
    double SteadyState(bool store, int j, double potential);
    virtual void PlotCurves(int style) = 0;
    void SetPlotTitles();
    // `commit`: into the shared spectrum and replot (the roads and "Proceed");
    // else into the window's own rows only (the first showing).
    bool ComputeKineticSpectrum(double potential, bool commit);
    bool Recompute(bool commit = true);
    bool KineticsRoadChosen() const override;
    bool KineticsRoad() override { return Recompute(true); }
    void ElementsRoad() override;
    std::string SpectrumNote() const override;
    void SendElementsToSimulator();
    void ShowMeasuredElements();
    void LoadCircuitPicture();
    bool LoadCase(bool commit = true);
    bool ReadModelData(const std::string& path);
    void SelectDataSet(int index);

    // ---- handlers ----
    void ProceedBtnClick();
    void MeasuredAtClick(int index);

    // ---- controls ----
    std::vector<QLineEdit*> ParamEdits;    // [0..nPar-1]
    std::vector<QCheckBox*> FixedBoxes;    // [0..nPar-1]
    std::vector<QLineEdit*> ElementEdits;  // element order
    std::vector<QLabel*> ElementLabels;
    std::vector<QLineEdit*> CoefficientEdits;
    std::vector<QRadioButton*> DataSetRadios;
    std::vector<QRadioButton*> MeasuredRadios;
    std::vector<QLabel*> ThetaLabels;
    QLineEdit* EEdit = nullptr;
    QLineEdit* MisfitEdit = nullptr;
    QLineEdit* ZChiEdit = nullptr;
    QLabel* StatusLabel = nullptr;   // beside "Proceed"
    QLabel* SourceLabel = nullptr;   // "Kinetics + E" / "Elements"
    QLabel* CircuitLabel = nullptr;
    QLabel* FileLabel = nullptr;
    QLabel* CurrentLabel = nullptr;
    QLabel* Image1 = nullptr;
    QRadioButton* GetZKinetics = nullptr;
    QRadioButton* GetZMsd = nullptr;
    QRadioButton* GetZElements = nullptr;
    QRadioButton* InitGuess = nullptr;
    QRadioButton* Optimize = nullptr;
    QCheckBox* UseArea = nullptr;
    QPushButton* ProceedBtn = nullptr;
    QGroupBox* PlotStyleBox = nullptr;  // the window puts its style radios here

    // ---- window state (read by tests) ----
    const OptimWindowSpec& spec;
    kinfit::KineticFitData data;
    std::string dataPath;
    int dataSet = 0;
    bool fitDone = false;
    // Whether the last fit's model follows the data to their digits
    // (ExampleFitResult::followsData), and what the window says when not.
    bool followsData = true;
    std::string localMinimumMessage;
    bool lastProceedOptimized = false;
    DVector current;    // the case's values: where a fit starts
    DVector optimised;  // the last fit's result
    DVector model;      // the parameters the mechanism runs with (the edits)
    std::vector<bool> freeFlags;
    kinmodels::LinearisedKinetics point;  // the state at E
    double misfit = 0, impedanceChiSquare = 0;
    int lastEvaluations = 0;
    std::string determinacyWarning;  // of the last fit: free parameters the data do not determine
    std::vector<double> curveI;
    std::vector<std::vector<double>> curveTheta;  // [species][j]
    // Above 0: replaces the examples' evaluation limits (tests bound their runs).
    int evaluationLimitOverride = 0;

protected:
    TOptimisationForm(QWidget* owner, const OptimWindowSpec& spec);
    // The window's plot-style radios, top to bottom, into PlotStyleBox; a
    // click sets the style and redraws. `style` is checked at the start.
    struct StyleRadio {
        const char* name;
        const char* caption;
        int style;
    };
    std::vector<QRadioButton*> AddStyleRadios(const std::vector<StyleRadio>& radios, int style);
    // The coverage curves against the curve potentials, one series each.
    void PlotCoverages(const std::vector<std::string>& titleLines, const char* bottomTitle, const char* leftTitle,
                       const std::vector<std::string>& seriesTitles);
    std::string CircuitCode() const;

private:
    // The frame's life-cycle steps of these names; the window has its own
    // (above), with the arguments its family takes.
    using TReactionModelForm::LoadCase;
    using TReactionModelForm::ReadModelData;
    using TReactionModelForm::ShowParameters;
    std::vector<std::pair<QRadioButton*, int>> styleRadios_;
    void SetCircuitLabels();
    bool RunFit();
};

}  // namespace pellucor::kinwin
