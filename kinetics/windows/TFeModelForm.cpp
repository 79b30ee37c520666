#include "kinetics/windows/TFeModelForm.h"

#include "dialogs/help/HelpWindows.h"
#include "platform/qt/ModalDialogs.h"

namespace pellucor::kinwin {

using namespace kinmodels;

TFeModelForm::TFeModelForm(QWidget* owner) : TReactionModelForm(owner, "FeModelForm") {
    ModelWindowSpec spec{" Iron Dissolution. Ref: iron in sulfate with ferricyanide, FeOH_ad, FeCl[-]_ad and FeCl_ad",
                         QSize(1010, 630),
                         {QRect(8, 8, 400, 420), 3, true},
                         {}};
    using C = ControlRow;
    std::vector<C> t = {{C::Group, "", "Kinetic parameters", QRect(416, 150, 300, 470)},
                        {C::Label, "", "Eo = 0 V", QRect(10, 20, 100, 20), 1},
                        {C::Label, "", "A = 4e-4 cm2", QRect(150, 20, 120, 20), 1},
                        {C::Label, "", "moles/cm2-s", QRect(50, 42, 100, 20), 1},
                        {C::Label, "", "1/ V", QRect(200, 42, 60, 20), 1}};
    const RateColumns columns{10, 36, 48, 100, 160, 36, 198, 80, 160};
    const std::vector<const char*> steps = {"1", "2", "3", "4", "5", "6"};
    AddRateRows(t, 1, columns, 64, 30, Captions("k0", steps), {1, 2, 3, 4, 5, 6}, Captions("b", steps),
                {7, 8, 9, 10, 11, 12});
    AddBetaCdlRows(t, 1, columns, 250, 30, 13, 14);
    AddCurrentRows(t, 1, 318, {"FeOH_ad", "FeCl[-]_ad", "FeCl_ad"});
    t.push_back({C::Label, "Image2", "", QRect(416, 8, 300, 136)});

    // Panels: 1 chloride, 2 E, 3 plot style, 4 circuit type.
    const auto chloride = [this](int c) { return [this, c] { SetCase(c); }; };
    const auto style = [this](int st) {
        return [this, st] {
            ReadParameters();
            plotStyle = st;
            ComputePolarizationCurve();
        };
    };
    const auto type = [this](bool cr) { return [this, cr] { SetCircuitType(cr); }; };
    std::vector<C> t2 = {{C::Group, "", "Chloride", QRect(724, 294, 135, 140)},
                   NumberedRadio(1, "None", 8, 20, 1, true, chloride(1)),
                   NumberedRadio(2, "0.1 M", 8, 44, 1, false, chloride(2)),
                   NumberedRadio(3, "1 M", 8, 68, 1, false, chloride(3)),
                   NumberedRadio(10, "OptimB", 8, 92, 1, false, chloride(4)),
                   NumberedRadio(11, "OptimC", 8, 116, 1, false, chloride(5)),
                   {C::Group, "", "E (V)", QRect(867, 294, 135, 92)},
                   NumberedRadio(4, "-0.45 V", 8, 20, 2, true, [this] { Edit[15]->setText("-0.45"); }),
                   NumberedRadio(5, "-0.40 V", 8, 44, 2, false, [this] { Edit[15]->setText("-0.4"); }),
                   NumberedRadio(6, "Other", 8, 68, 2, false, {}),
                   {C::Group, "", "Plot style", QRect(724, 440, 135, 92)},
                   NumberedRadio(7, "LOG(I) - E", 8, 20, 3, true, style(2)),
                   NumberedRadio(8, "Coverages", 8, 44, 3, false, style(1)),
                   NumberedRadio(9, "E - LOG(I)", 8, 68, 3, false, style(3)),
                   {C::Group, "", "Circuit type", QRect(867, 392, 135, 70)},
                   NumberedRadio(13, "(LR) based", 8, 20, 4, true, type(false)),
                   NumberedRadio(12, "(CR) based", 8, 44, 4, false, type(true)),
                   {C::Label, "", "E (V)", QRect(867, 468, 50, 22)},
                   {C::Edit, "Edit15", "", QRect(917, 468, 85, 22)},
                   {C::Check, "CheckBox1", "Reac. model", QRect(867, 496, 135, 20), 0, true},
                   {C::Check, "CheckBox2", "Use area", QRect(867, 518, 135, 20), 0, true},
                   {C::Button, "SimulateZBtn", "Plot Z", QRect(724, 545, 135, 28), 0, false, [this] { SimulateZBtnClick(); }},
                   {C::Button, "CopyBitBtn", "Copy", QRect(867, 545, 135, 28), 0, false, [this] { CopyBitBtnClick(); }},
                   {C::Button, "HelpBitBtn", "Help", QRect(724, 580, 135, 28), 0, false, [this] { HelpBitBtnClick(); }},
                   {C::Button, "CloseBtn", "Close", QRect(867, 580, 135, 28), 0, false, [this] { close(); }}};
    spec.parts = {YFPanelSpec{QRect(8, 435, 400, 185), {"A3", "B3", "G3", "D3", "T3", "V3"},
                              {"Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"}, "D3 > 0,  T3 > 0",
                              "Label5"},
                  std::move(t),
                  CircuitPanelSpec{QRect(724, 8, 278, 280), 3,
                                   {"Edit22", "Edit23", "Edit24", "Edit25", "Edit26", "Edit27", "Edit28", "Edit29"},
                                   {"Label6", "Label7", "Label8", "Label9"}},
                  std::move(t2)};
    for (const char* l : {"Label1", "Label2", "Label3", "Label4"}) spec.styles.push_back({l, "background-color: yellow;"});
    spec.scaledImages = {"Image2"};
    for (int i = 1; i <= 6; ++i) {
        spec.parameters.push_back({EditName(i), &params.k0[i]});
        spec.parameters.push_back({EditName(6 + i), &params.b[i]});
    }
    spec.parameters.insert(spec.parameters.end(),
                           {{"Edit13", &params.beta}, {"Edit14", &params.cdl}, {"Edit15", &E, false}});
    spec.rateFile = kinfit::RateConstantKind::FeDissolution;
    spec.pictures = {{"Image2", "FeModelAds.BMP"}};
    spec.members = Joined({Numbered("Edit", Edit), Numbered("RadioButton", RadioButton), Numbered("Label", Coverage, 2),
                           {{"Label1", Label1}, {"Label5", Label5}, {"Image2", Image2}, {"CheckBox1", CheckBox1},
                            {"CheckBox2", CheckBox2}, {"SimulateZBtn", SimulateZBtn}, {"CopyBitBtn", CopyBitBtn},
                            {"HelpBitBtn", HelpBitBtn}, {"CloseBtn", CloseBtn}}});
    spec.eEdit = "Edit15";
    spec.cdlEdit = "Edit14";
    spec.parameterLabels = spec.spectrumLabels = {{"Label1", 0}, {"Label2", 1}, {"Label3", 2}, {"Label4", 3}};
    spec.curvePoints = FeChlorideCurvePoints;
    spec.curvePotential = FeChlorideCurvePotential;
    spec.area = FeChlorideArea;
    spec.areaCheck = "CheckBox2";
    spec.roadShowsParameters = true;
    Build(spec);
    StartCase();
}

void TFeModelForm::StartCase() {
    E = -0.4;
    caseNumber = 1;
    plotStyle = 2;
}

bool TFeModelForm::ReadModelData() {
    if (!ReadRateFile(data)) return false;
    params = FeChlorideParamsOf(data, caseNumber);
    return true;
}

std::vector<double> TFeModelForm::CurvePoint(double e) {
    const FeChloridePoint p = FeChlorideSteadyState(params, caseNumber, e);
    return {p.current, p.theta[1], p.theta[2], p.theta[3]};
}

void TFeModelForm::PlotCurves(int style) {
    const std::vector<std::string> lines = {"Iron Dissolution", FeChlorideCaseOf(caseNumber)->chartLine};
    const std::vector<double> mA = Scaled(curves[0], 1000, true);
    if (style == 1)
        PlotStyle(lines, {false, "POTENTIAL (V)"}, {false, "COVERAGE"},
                  {{"FeOH_ad", curveE, curves[1]}, {"FeCl[-]_ad", curveE, curves[2]}, {"FeCl_ad", curveE, curves[3]}});
    else if (style == 2)
        PlotStyle(lines, {false, "POTENTIAL (V)"}, {true, "CURRENT DENSITY (MA/SQCM)"}, {{"Net", curveE, mA}});
    else
        PlotStyle(lines, {true, "CURRENT DENSITY (MA/SQCM)"}, {false, "POTENTIAL (V)"}, {{"Net", mA, curveE}});
}

KineticsAtE TFeModelForm::Linearise(double e) {
    const FeChloridePoint p = FeChlorideKinetics(params, caseNumber, e, CircuitTypeFromFlag(crBased));
    return KineticsOf(p, p.n, p.current, {p.theta[1], p.theta[2], p.theta[3]}, params.cdl);
}

std::string TFeModelForm::CaseTitle() const { return FeChlorideCaseOf(caseNumber)->modelTitle; }

void TFeModelForm::ShowCode() {
    circuit.n = caseNumber == 1 ? 1 : 3;
    TReactionModelForm::ShowCode();
}

void TFeModelForm::SetCase(int c) {
    caseNumber = c;
    ShowCode();
    E = ReadValue(Edit[15]);
    LoadCase();
}

void TFeModelForm::HelpBitBtnClick() {
    dialogs::TInstFeModelForm help(this);
    platform::qt::RunModal(help);
}

}  // namespace pellucor::kinwin
