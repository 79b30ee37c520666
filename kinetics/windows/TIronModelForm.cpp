#include "kinetics/windows/TIronModelForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"

namespace pellucor::kinwin {

using namespace kinmodels;

TIronModelForm::TIronModelForm(QWidget* owner) : TReactionModelForm(owner, "IronModelForm") {
    Build(Spec());
    Bind(Label6, "Label6");
    Bind(Label1, "Label1");
    for (int i = 1; i <= 4; ++i) Bind(Coverage[static_cast<size_t>(i)], "Label" + std::to_string(1 + i));
    BindEdits(Edit);
    for (int n = 1; n <= 12; ++n) Bind(RadioButton[static_cast<size_t>(n)], "RadioButton" + std::to_string(n));
    Bind(CheckBox1, "CheckBox1");
    for (auto [button, name] : {std::pair{&SimulateZBtn, "SimulateZBtn"}, {&CopyBitBtn, "CopyBitBtn"},
                                {&CloseBtn, "CloseBtn"}})
        Bind(*button, name);
}

ModelWindowSpec TIronModelForm::Spec() {
    ModelWindowSpec spec{
        " Iron Dissolution, Ref: iron in acidic sulfate through Fe(I), Fe*(I), Fe*(II) and Fe(II) adsorbates",
        QSize(1060, 660),
        {QRect(8, 8, 400, 400), 4, true},
        {}};
    using C = ControlRow;
    std::vector<C> t = {{C::Group, "", "Kinetic parameters", QRect(416, 8, 330, 642)},
                        {C::Label, "", "Eo = 0 V", QRect(10, 20, 100, 20), 1},
                        {C::Label, "", "A = 1.44e-4 cm2", QRect(150, 20, 150, 20), 1},
                        {C::Label, "", "mole/cm2-s", QRect(50, 42, 100, 20), 1},
                        {C::Label, "", "1/ V", QRect(220, 42, 60, 20), 1}};
    const char* names[10] = {"1", "2", "3", "-3", "4", "5", "-5", "6", "7", "-7"};
    const RateColumns columns{10, 40, 52, 100, 170, 36, 210, 80, 170};
    std::vector<QString> k0Captions, bCaptions;
    std::vector<int> k0Edits, bEdits;
    for (int i = 1; i <= 10; ++i) {
        k0Captions.push_back(QString("k0") + names[i - 1]);
        bCaptions.push_back(QString("b") + names[i - 1]);
        k0Edits.push_back(i);
        bEdits.push_back(10 + i);
    }
    AddRateRows(t, 1, columns, 64, 30, k0Captions, k0Edits, bCaptions, bEdits);
    AddBetaCdlRows(t, 1, columns, 370, 30, 21, 22);
    AddCurrentRows(t, 1, 440, {"Fe(I)", "Fe*(I)", "Fe*(II)", "Fe(II)"});

    // Panels: 1 pH, 2 plot style, 3 circuit type, 4 road.
    const auto style = [this](int st) {
        return [this, st] {
            ReadParameters();
            plotStyle = st;
            ComputePolarizationCurve();
        };
    };
    const auto type = [this](bool cr) {
        return [this, cr] {
            SetCircuitType(cr);
            // The elements of the new type, into the window's own rows.
            ReadParameters();
            ComputeKineticSpectrum(true);
        };
    };
    std::vector<C> r = {{C::Group, "", "pH", QRect(754, 324, 145, 92)}};
    for (int p = 0; p <= 5; ++p)
        r.push_back(NumberedRadio(p + 1, QString::number(p), 8 + (p / 3) * 65, 20 + (p % 3) * 24, 1, p == 3, [this] { LoadCase(); }));
    r.insert(r.end(),
             {{C::Group, "", "Plot style", QRect(907, 324, 145, 70)},
              NumberedRadio(7, "LOG(I) - E", 8, 20, 2, true, style(2)),
              NumberedRadio(8, "Coverages", 8, 44, 2, false, style(1)),
              {C::Group, "", "Circuit type", QRect(754, 422, 145, 70)},
              NumberedRadio(10, "(LR) based", 8, 20, 3, true, type(false)),
              NumberedRadio(9, "(CR) based", 8, 44, 3, false, type(true)),
              {C::Group, "", "Get Z from:", QRect(907, 400, 145, 70)},
              NumberedRadio(11, "Kinetics + E", 8, 20, 4, true, [this] { Label6->setText("Kinetics + E"); }),
              NumberedRadio(12, "Elements", 8, 44, 4, false, [this] { Label6->setText("Elements"); }),
              {C::Label, "", "E (V)", QRect(907, 478, 50, 22)},
              {C::Edit, "Edit23", "", QRect(960, 478, 92, 22)},
              {C::Check, "CheckBox1", "Use Area", QRect(754, 500, 135, 20), 0, true},
              {C::Button, "SimulateZBtn", "Plot Z", QRect(754, 530, 145, 28), 0, false, [this] { SimulateZBtnClick(); }},
              {C::Button, "CopyBitBtn", "Copy", QRect(907, 530, 145, 28), 0, false, [this] { CopyBitBtnClick(); }},
              {C::Button, "CloseBtn", "Close", QRect(907, 566, 145, 28), 0, false, [this] { close(); }}});
    // The road radios set the road label themselves.
    spec.parts = {YFPanelSpec{QRect(8, 415, 400, 235), {"A4", "B4", "G4", "H4", "D4", "T4", "V4", "U4"},
                              {"Edit24", "Edit25", "Edit26", "Edit27", "Edit28", "Edit29", "Edit30", "Edit31"}, "",
                              "Label6", false},
                  std::move(t),
                  CircuitPanelSpec{QRect(754, 8, 298, 310), 4,
                                   {"Edit32", "Edit33", "Edit34", "Edit35", "Edit36", "Edit37", "Edit38", "Edit39",
                                    "Edit40", "Edit41"},
                                   {"Label7", "Label8", "Label9", "Label10", "Label11"}},
                  std::move(r)};
    for (const char* l : {"Label1", "Label2", "Label3", "Label4", "Label5"})
        spec.styles.push_back({l, "background-color: yellow;"});
    for (int i = 1; i <= 10; ++i) {
        spec.parameters.push_back({EditName(i), &params.k0[i]});
        spec.parameters.push_back({EditName(10 + i), &params.b[i]});
    }
    spec.parameters.insert(spec.parameters.end(),
                           {{"Edit21", &params.beta}, {"Edit22", &params.cdl}, {"Edit23", &E, false}});
    spec.rateFile = kinfit::RateConstantKind::FeInAcid;
    return spec;
}

int TIronModelForm::PH() const {
    for (int p = 1; p <= 6; ++p)
        if (RadioButton[p]->isChecked()) return p - 1;
    return 3;
}

void TIronModelForm::FormActivate() {
    Label6->setText("Kinetics + E");
    ShowCircuitType(circuit, crBased);
    if (caseLoaded) return;
    plotStyle = 2;
    E = -0.9;
    SetValue(Edit[23], E);
    if (!ReadModelData()) return;
    ComputePolarizationCurve();
    ShowParameters();
    ComputeKineticSpectrum(true);
    caseLoaded = true;
}

bool TIronModelForm::ReadModelData() {
    if (!ReadRateFile(data)) return false;
    params = IronParamsOf(data, PH());
    return true;
}

void TIronModelForm::ShowParameters() {
    ShowParameterTable();
    circuit.edits[0]->setText(Edit[22]->text());
    const IronPoint p = IronSteadyState(params, E);
    for (int i = 1; i <= 4; ++i) Coverage[i]->setText(ShowValue(p.theta[i]));
    Label1->setText(ShowValue(1000 * p.current));
}

void TIronModelForm::ComputePolarizationCurve() {
    curveE.clear();
    for (int i = 1; i <= 4; ++i) {
        curveTheta[i].clear();
        curveCurrent[i].clear();
    }
    for (int j = 1; j <= IronCurvePoints; ++j) {
        const double e = IronCurvePotential(j);
        const IronPoint p = IronSteadyState(params, e);
        curveE.push_back(e);
        for (int i = 1; i <= 4; ++i) curveTheta[i].push_back(p.theta[i]);
        curveCurrent[1].push_back(p.i1);
        curveCurrent[2].push_back(p.i2);
        curveCurrent[3].push_back(p.i3);
        curveCurrent[4].push_back(p.current);
    }
    PlotCurves(plotStyle);
}

void TIronModelForm::PlotCurves(int style) {
    if (style == 1) {
        StartCurves({"Fe in acidic sulfate", "Surface Coverage"});
        SetAxis(Chart1->BottomAxis, false, "POTENTIAL (V)");
        SetAxis(Chart1->LeftAxis, true, "COVERAGE");
        const char* titles[4] = {"Fe(I)", "Fe*(I)", "Fe*(II)", "Fe(II)"};
        for (int i = 1; i <= 4; ++i) AddCurve(i, titles[i - 1], curveE, curveTheta[i]);
        return;
    }
    StartCurves({"Fe in acidic solution", "Current density"});
    SetAxis(Chart1->BottomAxis, false, "POTENTIAL (V)");
    SetAxis(Chart1->LeftAxis, true, "CURRENT DENSITY (A/SQCM)");
    const char* titles[4] = {"Fe(I)", "Fe*(I)", "Fe**(II)", "Net"};
    for (int i = 1; i <= 4; ++i) AddCurve(i, titles[i - 1], curveE, curveCurrent[i]);
}

bool TIronModelForm::ComputeKineticSpectrum(bool ownRowsOnly) {
    point = IronKinetics(params, E, CircuitTypeFromFlag(crBased));
    if (!CoefficientsUsable(point.status)) {
        if (!ownRowsOnly) ReportKinetics(point.status, "The kinetics have no finite steady state at E = " + ShowValue(E));
        return false;
    }
    ShowCoefficients(yfEdits, 4, point.a);
    ShowElements(point.invRt, point.e, point.J, point.u, point.w);
    // Rs in ohm on the electrode: Rs A in ohm cm2.
    const KineticAdmittance kin = Admittance(4, point.a, point.invRt, params.cdl, IronSeriesResistance * IronArea);
    if (!ownRowsOnly && point.status != KineticStatus::Ok)
        ReportKinetics(point.status, "The relaxations cannot be drawn as branches; the spectrum is computed all the same");
    return PutKineticSpectrum(kin, !ownRowsOnly, IronCaseTitle(PH()), E, IronArea, CheckBox1->isChecked());
}

void TIronModelForm::LoadCase() {
    RadioButton[11]->setChecked(true);
    Label6->setText("Kinetics + E");
    E = ReadValue(Edit[23]);
    if (!ReadModelData()) return;
    ComputePolarizationCurve();
    ShowParameters();
}

bool TIronModelForm::KineticsRoadChosen() const { return !RadioButton[12]->isChecked(); }

bool TIronModelForm::KineticsRoad() {
    ReadParameters();
    ComputePolarizationCurve();
    ShowParameters();
    return ComputeKineticSpectrum(false);
}

void TIronModelForm::ElementsRoad() {
    SendCircuitElements([this] { State().Model.Potential = std::clamp(ReadValue(Edit[23]), IronEMin, IronEMax); });
}

}  // namespace pellucor::kinwin
