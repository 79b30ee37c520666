#include "kinetics/windows/TNickelForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"

namespace pellucor::kinwin {

using namespace kinmodels;

namespace {
constexpr const char* kCode = "R(CR(LR))";
constexpr const char* kTitle = "Electrocrystallization of nickel";
// Record i (1..6) is shown in this edit.
constexpr int kParamEdit[7] = {0, 1, 3, 4, 6, 7, 8};
const double kBuiltIn[7] = {0, 1.0, 1e5, 20, 10, 0.001, 1e-6};
const char* const kMeasuredAt[5] = {"", "-0.95", "-0.98", "-1.03", "-1.10"};
}  // namespace

TNickelForm::TNickelForm(QWidget* owner) : TReactionModelForm(owner, "NickelForm") {
    setWindowTitle(" Electrocrystallization of Nickel. Ref: nickel deposition through NiOH(ad)");
    setFixedSize(1000, 600);
    MakeChart(QRect(8, 8, 420, 400), 1, false);

    auto* yf = new QGroupBox("Electrochemical pars in YF", this);
    yf->setGeometry(8, 416, 420, 90);
    MakeLabel(yf, "", "A1", QRect(8, 24, 26, 22));
    Edit[15] = MakeEdit(yf, "Edit15", QRect(36, 24, 110, 22));
    MakeLabel(yf, "", "D1", QRect(160, 24, 26, 22));
    Edit[16] = MakeEdit(yf, "Edit16", QRect(188, 24, 110, 22));
    Label30 = MakeLabel(yf, "Label30", "Kinetics + E", QRect(8, 56, 200, 22));

    Image2 = MakeLabel(this, "Image2", "", QRect(436, 8, 260, 120));
    Image2->setScaledContents(true);
    auto* kin = new QGroupBox("Kinetic parameters", this);
    kin->setGeometry(436, 134, 260, 250);
    const std::pair<int, const char*> ps[] = {{1, "k10"}, {4, "b1"}, {3, "k30"}, {6, "b3"}, {7, "[NiOH+]"}, {8, "beta"}};
    for (int i = 0; i < 6; ++i) {
        MakeLabel(kin, "", ps[i].second, QRect(8, 22 + i * 27, 60, 22));
        Edit[ps[i].first] = MakeEdit(kin, ("Edit" + std::to_string(ps[i].first)).c_str(), QRect(70, 22 + i * 27, 110, 22));
    }
    MakeLabel(kin, "", "Eo = 0 V", QRect(190, 22, 66, 22));
    MakeLabel(kin, "", "NiOH(ad)", QRect(8, 190, 70, 22));
    Label25 = MakeLabel(kin, "Label25", "", QRect(80, 190, 100, 22));
    Label25->setStyleSheet("background-color: yellow;");
    auto* chi = new QGroupBox("Chi-squared", this);
    chi->setGeometry(436, 390, 260, 90);
    MakeLabel(chi, "", "Pars in YF", QRect(8, 22, 80, 22));
    Edit[5] = MakeEdit(chi, "Edit5", QRect(92, 22, 120, 22));
    MakeLabel(chi, "", "Z value", QRect(8, 52, 80, 22));
    Edit[14] = MakeEdit(chi, "Edit14", QRect(92, 52, 120, 22));

    auto* circ = new QGroupBox("Equivalent circuit", this);
    circ->setGeometry(704, 8, 140, 150);
    Label10 = MakeLabel(circ, "Label10", kCode, QRect(8, 20, 120, 22));
    Label10->setStyleSheet("background-color: yellow;");
    Image1 = MakeLabel(circ, "Image1", "", QRect(8, 46, 124, 96));
    Image1->setScaledContents(true);
    auto* el = new QGroupBox("Element values", this);
    el->setGeometry(704, 164, 140, 200);
    const std::pair<int, const char*> els[] = {{2, "Re"}, {9, "Cdl"}, {11, "Rt"}, {12, "L"}, {13, "R"}};
    for (int i = 0; i < 5; ++i) {
        MakeLabel(el, "", els[i].second, QRect(8, 22 + i * 28, 30, 22));
        Edit[els[i].first] = MakeEdit(el, ("Edit" + std::to_string(els[i].first)).c_str(), QRect(40, 22 + i * 28, 92, 22));
    }
    MakeLabel(el, "", "ohms-cm2", QRect(40, 166, 90, 22));

    MakeLabel(this, "", "File name :", QRect(852, 8, 140, 20));
    Label29 = MakeLabel(this, "Label29", "", QRect(852, 28, 140, 20));
    auto* style = new QGroupBox("Plot style", this);
    style->setGeometry(852, 52, 140, 100);
    RadioButton2 = MakeRadio(style, "RadioButton2", "E - LOG (I)", QRect(8, 20, 126, 22));
    RadioButton1 = MakeRadio(style, "RadioButton1", "LOG (I) - E", QRect(8, 45, 126, 22));
    RadioButton1->setChecked(true);
    RadioButton3 = MakeRadio(style, "RadioButton3", "Coverage", QRect(8, 70, 126, 22));
    auto* pars = new QGroupBox("Kinetic pars", this);
    pars->setGeometry(852, 156, 140, 78);
    RadioButton7 = MakeRadio(pars, "RadioButton7", "Init. guess", QRect(8, 20, 126, 22));
    RadioButton7->setChecked(true);
    RadioButton8 = MakeRadio(pars, "RadioButton8", "Optimize", QRect(8, 46, 126, 22));
    Label5 = MakeLabel(this, "Label5", "Not computed ...", QRect(852, 238, 140, 20));
    ProceedBtn = MakeButton(this, "ProceedBtn", "Proceed", QRect(852, 260, 100, 28));
    MakeLabel(this, "", "E (V)", QRect(852, 296, 40, 22));
    Edit[10] = MakeEdit(this, "Edit10", QRect(894, 296, 98, 22));
    auto* meas = new QGroupBox("Measured at", this);
    meas->setGeometry(852, 324, 140, 130);
    for (int i = 1; i <= 4; ++i)
        MeasuredAt[static_cast<size_t>(i)] = MakeRadio(meas, ("RadioButton" + std::to_string(8 + i)).c_str(), kMeasuredAt[i],
                                                   QRect(8, 20 + (i - 1) * 26, 120, 22));
    MeasuredAt[1]->setChecked(true);
    auto* src = new QGroupBox("Get Z from:", this);
    src->setGeometry(704, 370, 140, 104);
    RadioButton4 = MakeRadio(src, "RadioButton4", "Kinetics + E", QRect(8, 20, 126, 22));
    RadioButton4->setChecked(true);
    RadioButton5 = MakeRadio(src, "RadioButton5", "Msd. data", QRect(8, 46, 126, 22));
    RadioButton6 = MakeRadio(src, "RadioButton6", "Elements", QRect(8, 72, 126, 22));
    CurrentBitBtn = MakeButton(this, "CurrentBitBtn", "Plot Z", QRect(704, 484, 100, 28));
    CopyBitBtn = MakeButton(this, "CopyBitBtn", "Copy", QRect(812, 484, 100, 28));
    CloseBtn = MakeButton(this, "CloseBtn", "Close", QRect(704, 520, 100, 28));

    // "R(CR(LR))": the series resistance Re before the one-branch circuit.
    circuit.n = 1;
    circuit.code = Label10;
    circuit.image = Image1;
    circuit.edits = {Edit[9], Edit[11], Edit[12], Edit[13]};
    yfEdits = {Edit[15], Edit[16]};
    roadLabel = Label30;
    kineticsLabel = KineticsLabel::AfterRoad;

    connect(CurrentBitBtn, &QPushButton::clicked, this, [this] { CurrentBitBtnClick(); });
    connect(ProceedBtn, &QPushButton::clicked, this, [this] { ProceedBtnClick(); });
    connect(CopyBitBtn, &QPushButton::clicked, this, [this] { CopyBitBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton3Click(); });
    for (int i = 1; i <= 4; ++i)
        connect(MeasuredAt[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { MeasuredAtClick(i); });
    values = AllocVector(1, NickelParamCount);
}

void TNickelForm::FormActivate() {
    LoadPicture(Image1, Label10->text().toStdString() + ".BMP");
    LoadPicture(Image2, "NiDepModel.BMP");
    if (firstActivationDone) return;
    const std::string path = WithTrailingBackslash(State().Folders.KineticsFolder) + "ni_dep.dat";
    // A long path keeps its end (the file name) in view; the whole path is
    // the tooltip.
    const QString shown = QString::fromStdString(ShortDisplayPath(State().Folders.AppFolder, path));
    Label29->setText(Label29->fontMetrics().elidedText(shown, Qt::ElideLeft, Label29->width()));
    Label29->setToolTip(shown);
    E = -0.95;
    LoadCase();
    plotStyle = 2;
    ComputePolarizationCurve(plotStyle);
    SteadyState(E);
    ShowParameters();
    if (point.status == KineticStatus::Ok) ComputeOwnSpectrum(Admittance(), 1.0, false);
    firstActivationDone = true;
}

bool TNickelForm::ReadModelData() {
    const std::string path = WithTrailingBackslash(State().Folders.KineticsFolder) + "ni_dep.dat";
    kinfit::KineticFitData d;
    std::string error;
    if (!kinfit::ReadKineticFitData(path, kinfit::FitDataLayout::Basic, d, error)) {
        ShowWarning(error);
        return false;
    }
    data = d;
    values = AllocVector(1, std::max(NickelParamCount, data.paramCount()));
    for (int i = 1; i <= data.paramCount(); ++i) values[i] = data.params[static_cast<size_t>(i - 1)].value;
    return true;
}

void TNickelForm::LoadCase() {
    cdl = 9e-6;
    re = 9.5;
    if (!ReadModelData()) {
        // Without the file the built-in values stand.
        values = AllocVector(1, NickelParamCount);
        for (int i = 1; i <= NickelParamCount; ++i) values[i] = kBuiltIn[i];
    }
    E = -0.95;
    Edit[10]->setText("-0.95");
}

void TNickelForm::ReadParameters() {
    for (int i = 1; i <= NickelParamCount; ++i) values[i] = ReadValue(Edit[kParamEdit[i]]);
    cdl = ReadValue(Edit[9]);
    E = ReadValue(Edit[10]);
    re = ReadValue(Edit[2]);
}

void TNickelForm::ShowParameters() {
    for (int i = 1; i <= NickelParamCount; ++i) SetValue(Edit[kParamEdit[i]], values[i]);
    SetValue(Edit[9], cdl);
    SetValue(Edit[10], E);
    SetValue(Edit[2], re);
    SetValue(Edit[11], point.Rt);
    SetValue(Edit[12], point.L);
    SetValue(Edit[13], point.R);
    SetValue(Edit[15], point.a1);
    SetValue(Edit[16], point.a5);
    Label25->setText(ShowValue(point.theta));
    Label30->setText(RadioButton4->isChecked() ? "Kinetics + E" : "Elements");
}

void TNickelForm::SteadyState(double potential) { point = NickelSteadyState(Params(), potential); }

void TNickelForm::ComputePolarizationCurve(int style) {
    curveE.clear();
    curveI.clear();
    curveTheta.clear();
    for (int n = 1; n <= NickelCurvePoints; ++n) {
        const double e = NickelCurvePotential(n);
        const NickelPoint p = NickelSteadyState(Params(), e);
        curveE.push_back(e);
        curveI.push_back(p.current);
        curveTheta.push_back(p.theta);
    }
    PlotCurves(style);
}

void TNickelForm::PlotCurves(int style) {
    std::vector<double> mA;
    for (double i : curveI) mA.push_back(1000 * i);
    PlotPolarization(style, {2, 1, "CURRENT, MA", "Surface coverage with NiOH(ads)", "POTENTIAL, V"}, curveE, mA,
                     curveTheta);
}

bool TNickelForm::ComputeKineticSpectrum(double potential) {
    SteadyState(potential);
    if (ReportKinetics(point.status, "The kinetics have no finite steady state at E = " + ShowValue(potential)))
        return false;
    const KineticAdmittance kin = Admittance();
    KineticCommit commit;
    commit.modelTitle = kTitle;
    commit.potential = potential;
    commit.area = 1.0;
    commit.useArea = false;
    return WriteKineticSpectrum(kin, commit, kCode,
                                {ShowValue(re), ShowValue(cdl), ShowValue(point.Rt), ShowValue(point.L), ShowValue(point.R)});
}

void TNickelForm::Recompute() {
    ComputePolarizationCurve(plotStyle);
    SteadyState(E);
    ShowParameters();
    ComputeKineticSpectrum(E);
}

void TNickelForm::ShowMeasuredElements() {
    int index = 1;
    for (int i = 1; i <= 4; ++i)
        if (MeasuredAt[static_cast<size_t>(i)]->isChecked()) index = i;
    if (index > data.potentialCount()) {
        platform::ShowMessage("The data file has no fit potential " + std::to_string(index) + ".",
                              windowTitle().trimmed().toStdString(), platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
        return;
    }
    const auto& row = data.measured[static_cast<size_t>(index - 1)];
    const std::pair<int, double> cols[5] = {{2, 9.99e-10}, {9, 9.99e19}, {11, 9.99e-10}, {12, 9.99e19}, {13, 9.99e-10}};
    for (size_t c = 0; c < 5; ++c) {
        const double v = c < row.size() ? row[c] : 0.0;
        SetValue(Edit[cols[c].first], std::fabs(v) < 1e-32 ? cols[c].second : v);
    }
    E = data.potentials[static_cast<size_t>(index - 1)];
    SetValue(Edit[10], E);
}

void TNickelForm::SendElements() {
    SendElementsToSimulator(kCode, {Edit[2]->text(), Edit[9]->text(), Edit[11]->text(), Edit[12]->text(), Edit[13]->text()},
                            1, [this] { State().Model.Potential = ClampNickelPotential(ReadValue(Edit[10])); });
}

KineticAdmittance TNickelForm::Admittance() const {
    TransferCoefficients a{};
    a[1] = point.a1;
    a[5] = point.a5;
    return TReactionModelForm::Admittance(1, a, 1 / point.Rt, cdl, re);
}

bool TNickelForm::KineticsRoadChosen() const { return RadioButton4->isChecked(); }

bool TNickelForm::KineticsRoad() {
    ReadParameters();
    ComputePolarizationCurve(plotStyle);
    SteadyState(E);
    ShowParameters();
    return ComputeKineticSpectrum(E);
}

void TNickelForm::ElementsRoad() {
    if (RadioButton5->isChecked()) ShowMeasuredElements();
    SendElements();
}

void TNickelForm::ProceedBtnClick() {
    if (RefusedWhileRunning("Proceed")) return;
    if (RadioButton7->isChecked()) {
        LoadCase();
        E = -0.95;
        ComputePolarizationCurve(plotStyle);
        SteadyState(E);
        ShowParameters();
    } else {
        ReadParameters();
        Label5->setText("Computing ...");
        const auto& o = State().Options;
        lastSearch = RunNickelSearch(searchRule, values, data, cdl, re, o.MinFreqExponent, o.MaxFreqExponent);
        if (!lastSearch.search.ran) {
            ShowWarning(lastSearch.search.message);
            Label5->setText("Not computed ...");
            return;
        }
        values = lastSearch.search.values;
        SteadyState(E);
        ShowParameters();
        SetValue(Edit[5], lastSearch.parsInYF);
        SetValue(Edit[14], lastSearch.zValue);
        E = ReadValue(Edit[10]);
        ComputePolarizationCurve(plotStyle);
        SteadyState(E);
        ShowParameters();
        // "Done!" only where the search ended at a fit.
        const std::string why = kinfit::SearchEndMessage(lastSearch.search, lastSearch.oppositeSigns);
        Label5->setText(QString::fromStdString(kinfit::SearchEndLabel(lastSearch.search, lastSearch.oppositeSigns)));
        if (lastSearch.search.stoppedAtLimit) ShowWarning(why + " Proceed again with \"Optimize\" to continue from them.");
        else if (!why.empty()) ShowWarning(why);
    }
    Recompute();
}

void TNickelForm::RadioButton1Click() {
    plotStyle = 2;
    ComputePolarizationCurve(2);
}
void TNickelForm::RadioButton2Click() {
    plotStyle = 1;
    ComputePolarizationCurve(1);
}
void TNickelForm::RadioButton3Click() {
    plotStyle = 3;
    ComputePolarizationCurve(3);
}

void TNickelForm::MeasuredAtClick(int index) {
    Edit[10]->setText(QString::fromStdString(FormatGeneral(std::stod(kMeasuredAt[index]), 5)));
}

void TNickelForm::CloseBtnClick() {
    E = ClampNickelPotential(ReadValue(Edit[10]));
    SetValue(Edit[10], E);
    close();
}

}  // namespace pellucor::kinwin
