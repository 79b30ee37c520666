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
    Build(Spec());
    BindEdits(Edit);
    for (auto [label, name] : {std::pair{&Label30, "Label30"}, {&Image2, "Image2"}, {&Label25, "Label25"},
                               {&Label10, "Label10"}, {&Image1, "Image1"}, {&Label29, "Label29"}, {&Label5, "Label5"}})
        Bind(*label, name);
    for (auto [radio, name] : {std::pair{&RadioButton1, "RadioButton1"}, {&RadioButton2, "RadioButton2"},
                               {&RadioButton3, "RadioButton3"}, {&RadioButton4, "RadioButton4"},
                               {&RadioButton5, "RadioButton5"}, {&RadioButton6, "RadioButton6"},
                               {&RadioButton7, "RadioButton7"}, {&RadioButton8, "RadioButton8"}})
        Bind(*radio, name);
    for (int i = 1; i <= 4; ++i) Bind(MeasuredAt[static_cast<size_t>(i)], "RadioButton" + std::to_string(8 + i));
    for (auto [button, name] : {std::pair{&ProceedBtn, "ProceedBtn"}, {&CurrentBitBtn, "CurrentBitBtn"},
                                {&CopyBitBtn, "CopyBitBtn"}, {&CloseBtn, "CloseBtn"}})
        Bind(*button, name);
    kineticsLabel = KineticsLabel::AfterRoad;

    values = AllocVector(1, NickelParamCount);
}

ModelWindowSpec TNickelForm::Spec() {
    ModelWindowSpec spec{" Electrocrystallization of Nickel. Ref: nickel deposition through NiOH(ad)",
                         QSize(1000, 600),
                         {QRect(8, 8, 420, 400), 1, false},
                         {}};
    using C = ControlRow;
    // Panels: 1 YF, 2 kinetic parameters, 3 chi-squared, 4 equivalent
    // circuit, 5 element values, 6 plot style, 7 kinetic pars, 8 measured
    // at, 9 road.
    std::vector<C> t = {{C::Group, "", "Electrochemical pars in YF", QRect(8, 416, 420, 90)},
                        {C::Label, "", "A1", QRect(8, 24, 26, 22), 1},
                        {C::Edit, "Edit15", "", QRect(36, 24, 110, 22), 1},
                        {C::Label, "", "D1", QRect(160, 24, 26, 22), 1},
                        {C::Edit, "Edit16", "", QRect(188, 24, 110, 22), 1},
                        {C::Label, "Label30", "Kinetics + E", QRect(8, 56, 200, 22), 1},
                        {C::Label, "Image2", "", QRect(436, 8, 260, 120)},
                        {C::Group, "", "Kinetic parameters", QRect(436, 134, 260, 250)}};
    const std::pair<int, const char*> ps[] = {{1, "k10"}, {4, "b1"}, {3, "k30"}, {6, "b3"}, {7, "[NiOH+]"}, {8, "beta"}};
    for (int i = 0; i < 6; ++i)
        t.insert(t.end(), {{C::Label, "", ps[i].second, QRect(8, 22 + i * 27, 60, 22), 2},
                           {C::Edit, EditName(ps[i].first), "", QRect(70, 22 + i * 27, 110, 22), 2}});
    t.insert(t.end(), {{C::Label, "", "Eo = 0 V", QRect(190, 22, 66, 22), 2},
                       {C::Label, "", "NiOH(ad)", QRect(8, 190, 70, 22), 2},
                       {C::Label, "Label25", "", QRect(80, 190, 100, 22), 2},
                       {C::Group, "", "Chi-squared", QRect(436, 390, 260, 90)},
                       {C::Label, "", "Pars in YF", QRect(8, 22, 80, 22), 3},
                       {C::Edit, "Edit5", "", QRect(92, 22, 120, 22), 3},
                       {C::Label, "", "Z value", QRect(8, 52, 80, 22), 3},
                       {C::Edit, "Edit14", "", QRect(92, 52, 120, 22), 3},
                       {C::Group, "", "Equivalent circuit", QRect(704, 8, 140, 150)},
                       {C::Label, "Label10", kCode, QRect(8, 20, 120, 22), 4},
                       {C::Label, "Image1", "", QRect(8, 46, 124, 96), 4},
                       {C::Group, "", "Element values", QRect(704, 164, 140, 200)}});
    const std::pair<int, const char*> els[] = {{2, "Re"}, {9, "Cdl"}, {11, "Rt"}, {12, "L"}, {13, "R"}};
    for (int i = 0; i < 5; ++i)
        t.insert(t.end(), {{C::Label, "", els[i].second, QRect(8, 22 + i * 28, 30, 22), 5},
                           {C::Edit, EditName(els[i].first), "", QRect(40, 22 + i * 28, 92, 22), 5}});
    t.insert(
        t.end(),
        {{C::Label, "", "ohms-cm2", QRect(40, 166, 90, 22), 5},
         {C::Label, "", "File name :", QRect(852, 8, 140, 20)},
         {C::Label, "Label29", "", QRect(852, 28, 140, 20)},
         {C::Group, "", "Plot style", QRect(852, 52, 140, 100)},
         {C::Radio, "RadioButton2", "E - LOG (I)", QRect(8, 20, 126, 22), 6, false, [this] { RadioButton2Click(); }},
         {C::Radio, "RadioButton1", "LOG (I) - E", QRect(8, 45, 126, 22), 6, true, [this] { RadioButton1Click(); }},
         {C::Radio, "RadioButton3", "Coverage", QRect(8, 70, 126, 22), 6, false, [this] { RadioButton3Click(); }},
         {C::Group, "", "Kinetic pars", QRect(852, 156, 140, 78)},
         {C::Radio, "RadioButton7", "Init. guess", QRect(8, 20, 126, 22), 7, true},
         {C::Radio, "RadioButton8", "Optimize", QRect(8, 46, 126, 22), 7},
         {C::Label, "Label5", "Not computed ...", QRect(852, 238, 140, 20)},
         {C::Button, "ProceedBtn", "Proceed", QRect(852, 260, 100, 28), 0, false, [this] { ProceedBtnClick(); }},
         {C::Label, "", "E (V)", QRect(852, 296, 40, 22)},
         {C::Edit, "Edit10", "", QRect(894, 296, 98, 22)},
         {C::Group, "", "Measured at", QRect(852, 324, 140, 130)}});
    for (int i = 1; i <= 4; ++i)
        t.push_back({C::Radio, "RadioButton" + std::to_string(8 + i), kMeasuredAt[i],
                     QRect(8, 20 + (i - 1) * 26, 120, 22), 8, i == 1, [this, i] { MeasuredAtClick(i); }});
    t.insert(
        t.end(),
        {{C::Group, "", "Get Z from:", QRect(704, 370, 140, 104)},
         {C::Radio, "RadioButton4", "Kinetics + E", QRect(8, 20, 126, 22), 9, true},
         {C::Radio, "RadioButton5", "Msd. data", QRect(8, 46, 126, 22), 9},
         {C::Radio, "RadioButton6", "Elements", QRect(8, 72, 126, 22), 9},
         {C::Button, "CurrentBitBtn", "Plot Z", QRect(704, 484, 100, 28), 0, false, [this] { CurrentBitBtnClick(); }},
         {C::Button, "CopyBitBtn", "Copy", QRect(812, 484, 100, 28), 0, false, [this] { CopyBitBtnClick(); }},
         {C::Button, "CloseBtn", "Close", QRect(704, 520, 100, 28), 0, false, [this] { CloseBtnClick(); }}});
    spec.parts = {std::move(t)};
    spec.scaledImages = {"Image1", "Image2"};
    spec.styles = {{"Label25", "background-color: yellow;"}, {"Label10", "background-color: yellow;"}};

    // "R(CR(LR))": the series resistance Re before the one-branch circuit.
    spec.circuitCode = "Label10";
    spec.circuitImage = "Image1";
    spec.circuitEdits = {"Edit9", "Edit11", "Edit12", "Edit13"};
    spec.branches = 1;
    spec.yfEdits = {"Edit15", "Edit16"};
    spec.roadLabel = "Label30";
    spec.pictures = {{"Image1", "", "Label10"}, {"Image2", "NiDepModel.BMP"}};
    return spec;
}

void TNickelForm::FormActivate() {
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
    if (const ReadResult read = kinfit::ReadKineticFitData(path, kinfit::FitDataLayout::Basic, d); !read) {
        ShowWarning(read.reason);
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
        const kinfit::SearchEnd end =
            kinfit::JudgeSearchEnd(lastSearch.search, lastSearch.resolutionMisfit, lastSearch.oppositeSigns);
        Label5->setText(QString::fromStdString(end.label));
        if (end.kind == kinfit::SearchEnd::Kind::NotAtMinimum)
            ShowWarning(end.message + " Proceed again with \"Optimize\" to continue from them.");
        else if (end.kind == kinfit::SearchEnd::Kind::LocalMinimum)
            ShowWarning(end.message + " Type other start values (rate constants a factor of 3 or so, potential "
                                      "factors 20 % away) and Proceed again with \"Optimize\".");
        else if (lastSearch.mirrorFits)
            ShowWarning(NickelMirrorMessage(values, lastSearch.mirror));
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
