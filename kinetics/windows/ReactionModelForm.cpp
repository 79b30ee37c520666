#include "kinetics/windows/ReactionModelForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <algorithm>
#include <set>
#include <utility>

#include "core/CircuitCode.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "kinetics/algebra/KineticStatus.h"
#include "platform/Services.h"

namespace pellucor::kinwin {

namespace {
// The dynamic property of an element edit that shows "n.d.": the value computed.
constexpr const char* kComputedValue = "computedValue";
}  // namespace

using namespace chart;

QString ShowValue(double value) { return QString::fromStdString(FormatGeneral(value, 4)); }

double ReadValue(const QLineEdit* edit) { return ReadTypedNumber(edit->text().toStdString()); }

void SetValue(QLineEdit* edit, double value) { edit->setText(ShowValue(value)); }

std::string ModelPicturePath(const std::string& fileName) {
    const std::string folder = WithTrailingBackslash(State().Folders.BmpFolder);
    const std::string own = folder + fileName;
    std::error_code ec;
    if (!fileName.empty() && std::filesystem::is_regular_file(own, ec)) return own;
    return folder + "NONE.BMP";
}

TReactionModelForm::TReactionModelForm(QWidget* owner, const QString& globalName) : QDialog(owner) {
    setObjectName(globalName);
    // A dialog's border, but beside the main window: never modal.
    setModal(false);
}

TReactionModelForm::~TReactionModelForm() {
    for (auto& s : series_) s.reset();
}

QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& screen) {
    const QPoint candidates[] = {
        {owner.right() + 1, owner.top()},          // right of the owner
        {owner.left() - size.width(), owner.top()},  // left
        {owner.left(), owner.bottom() + 1},        // below
        {owner.left(), owner.top() - size.height()},  // above
        // the screen's corners, farthest from the owner's chart first
        {screen.right() + 1 - size.width(), screen.bottom() + 1 - size.height()},
        {screen.right() + 1 - size.width(), screen.top()},
        {screen.left(), screen.bottom() + 1 - size.height()},
        {screen.left(), screen.top()},
    };
    QPoint best = candidates[4];
    long long bestCover = -1;
    for (const QPoint& at : candidates) {
        const QRect r(at, size);
        if (!screen.contains(r)) continue;
        const QRect cover = r.intersected(owner);
        const long long area = cover.isEmpty() ? 0 : 1LL * cover.width() * cover.height();
        if (bestCover < 0 || area < bestCover) {
            best = at;
            bestCover = area;
        }
        if (area == 0) break;
    }
    if (bestCover < 0) {
        // Larger than the screen: its top left corner stays on the screen.
        best = QPoint(std::max(screen.left(), std::min(best.x(), screen.right() + 1 - size.width())),
                      std::max(screen.top(), std::min(best.y(), screen.bottom() + 1 - size.height())));
    }
    return best;
}

ModelPlacement PlaceModelWindow(const QRect& owner, const QSize& size, const QSize& smallest, const QRect& screen) {
    // Beside the owner where it is, whole and covering none of it.
    const QPoint beside = PlaceBeside(owner, size, screen);
    if (screen.contains(QRect(beside, size)) && !QRect(beside, size).intersects(owner))
        return {owner.topLeft(), QRect(beside, size)};
    // The owner in a corner, the window in the strip beside or below it.
    const QSize o = owner.size();
    const QPoint corners[] = {screen.topLeft(), {screen.right() + 1 - o.width(), screen.top()},
                              {screen.left(), screen.bottom() + 1 - o.height()},
                              {screen.right() + 1 - o.width(), screen.bottom() + 1 - o.height()}};
    ModelPlacement best{owner.topLeft(), QRect()};
    double bestShown = -1;
    for (const QPoint& at : corners) {
        const QRect moved(at, o);
        if (!screen.contains(moved)) continue;
        // The free strips: the columns right and left of it, the rows below
        // and above it; the window goes to the side that touches the owner,
        // level with it.
        const QRect strips[] = {QRect(QPoint(moved.right() + 1, screen.top()), screen.bottomRight()),
                                QRect(screen.topLeft(), QPoint(moved.left() - 1, screen.bottom())),
                                QRect(QPoint(screen.left(), moved.bottom() + 1), screen.bottomRight()),
                                QRect(screen.topLeft(), QPoint(screen.right(), moved.top() - 1))};
        for (int side = 0; side < 4; ++side) {
            const QRect& strip = strips[side];
            if (strip.width() < smallest.width() || strip.height() < smallest.height()) continue;
            const QSize fitted = size.boundedTo(strip.size());
            const double shown = double(fitted.width()) * fitted.height() / (double(size.width()) * size.height());
            if (shown <= bestShown) continue;
            const int levelX = std::clamp(moved.left(), strip.left(), strip.right() + 1 - fitted.width());
            const int levelY = std::clamp(moved.top(), strip.top(), strip.bottom() + 1 - fitted.height());
            const QPoint topLeft = side == 0   ? QPoint(strip.left(), levelY)
                                   : side == 1 ? QPoint(strip.right() + 1 - fitted.width(), levelY)
                                   : side == 2 ? QPoint(levelX, strip.top())
                                               : QPoint(levelX, strip.bottom() + 1 - fitted.height());
            best = {at, QRect(topLeft, fitted)};
            bestShown = shown;
        }
        if (bestShown >= 1) break;
    }
    if (bestShown > 0) return best;
    return {owner.topLeft(), QRect(PlaceBeside(owner, size, screen), size)};
}

std::vector<QWidget*> TReactionModelForm::Build(const ModelWindowSpec& spec) {
    setWindowTitle(spec.caption);
    setFixedSize(spec.size);
    const ChartSpec& c = spec.chart;
    MakeChart(c.at, c.series, c.legend);
    for (const auto& [number, style] : c.pointers) Series(number).Pointer->SetStyle(style);
    if (!c.title.empty()) Chart1->Title->SetText(c.title);
    if (!c.bottomTitle.empty()) Chart1->BottomAxis->Title->SetCaption(c.bottomTitle);
    if (!c.leftTitle.empty()) Chart1->LeftAxis->Title->SetCaption(c.leftTitle);

    std::vector<QWidget*> made;
    for (const ControlPart& part : spec.parts) {
        if (const auto* table = std::get_if<std::vector<ControlRow>>(&part)) {
            const std::vector<QWidget*> controls = BuildControls(*table);
            made.insert(made.end(), controls.begin(), controls.end());
        } else if (const auto* yf = std::get_if<YFPanelSpec>(&part)) {
            QLabel* road = nullptr;
            yfEdits = MakeYFPanel(yf->at, yf->captions, yf->editNames, yf->hint, yf->roadLabelName, road);
            if (yf->plotZSetsRoad) roadLabel = road;
        } else if (const auto* panel = std::get_if<CircuitPanelSpec>(&part)) {
            circuit = MakeCircuitPanel(this, panel->at, panel->n, panel->editNames, panel->labelNames);
            if (!panel->codeName.empty()) circuit.code->setObjectName(QString::fromStdString(panel->codeName));
        }
    }
    for (const auto& [name, sheet] : spec.styles) Control<QWidget>(name)->setStyleSheet(sheet);
    for (const std::string& name : spec.scaledImages) Control<QLabel>(name)->setScaledContents(true);

    crBased = spec.crBased;
    if (!spec.circuitCode.empty()) {
        circuit.n = spec.branches;
        Bind(circuit.code, spec.circuitCode);
        if (!spec.circuitImage.empty()) Bind(circuit.image, spec.circuitImage);
        circuit.edits.clear();
        for (const std::string& name : spec.circuitEdits) circuit.edits.push_back(Control<QLineEdit>(name));
        circuit.branchLabels.clear();
        for (size_t i = 0; i < spec.circuitLabels.size(); ++i) {
            QLabel* label = Control<QLabel>(spec.circuitLabels[i]);
            if (i == 0)
                circuit.element2Label = label;
            else
                circuit.branchLabels.push_back(label);
        }
    }
    if (!spec.yfEdits.empty()) {
        yfEdits.clear();
        for (const std::string& name : spec.yfEdits) yfEdits.push_back(Control<QLineEdit>(name));
    }
    if (!spec.roadLabel.empty()) Bind(roadLabel, spec.roadLabel);
    for (const ModelWindowSpec::Parameter& p : spec.parameters)
        parameterTable.push_back({Control<QLineEdit>(p.edit), p.value, p.shown});
    rateFile_ = spec.rateFile;
    pictures_ = spec.pictures;
    return made;
}

void TReactionModelForm::ShowSpecPictures() {
    for (const ModelWindowSpec::Picture& p : pictures_)
        LoadPicture(Control<QLabel>(p.image),
                    p.codeLabel.empty() ? p.file : Control<QLabel>(p.codeLabel)->text().toStdString() + ".BMP");
}

void TReactionModelForm::PlaceBesideOwner() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!owner || !owner->isVisible() || !screen) return;
    // The owner's frame margins stand for this window's, not drawn yet.
    const QRect ownerFrame = owner->frameGeometry(), ownerInside = owner->geometry();
    const QMargins frame(ownerInside.left() - ownerFrame.left(), ownerInside.top() - ownerFrame.top(),
                         ownerFrame.right() - ownerInside.right(), ownerFrame.bottom() - ownerInside.bottom());
    const QSize full = maximumSize().boundedTo(QSize(100000, 100000)).expandedTo(size());
    const QSize margin(frame.left() + frame.right(), frame.top() + frame.bottom());
    // It may scroll down to half its width and two thirds of its height.
    const QSize smallest(full.width() / 2, full.height() * 2 / 3);
    const QRect available = screen->availableGeometry();
    const ModelPlacement p = PlaceModelWindow(ownerFrame, full + margin, smallest + margin, available);
    if (p.ownerAt != ownerFrame.topLeft()) owner->move(p.ownerAt);
    QRect placed = p.frame;
    const QSize inside = placed.size() - margin;
    if (inside.width() < full.width() || inside.height() < full.height()) {
        ScrollWithin(smallest);
        // A scroll bar on one side takes room from the other: given where
        // there is, the window does not need a second one.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QRect owned(p.ownerAt, ownerFrame.size());
        QRect wider = placed;
        if (inside.width() >= full.width()) wider.setWidth(placed.width() + bar);
        if (inside.height() >= full.height()) wider.setHeight(placed.height() + bar);
        if (available.contains(wider) && !wider.intersects(owned)) placed = wider;
    }
    resize(placed.size() - margin);
    // move places the frame.
    move(placed.topLeft());
}

void TReactionModelForm::ScrollWithin(const QSize& smallest) {
    if (scroll_) return;
    const QSize full = size();
    auto* page = new QWidget;
    page->setObjectName("ScrolledPage");
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow()) w->setParent(page);
    }
    page->setFixedSize(full);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    setMinimumSize(smallest);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setMaximumSize(full + QSize(bar, bar));
}

void TReactionModelForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (!placed_) {
        placed_ = true;
        PlaceBesideOwner();
    }
    ShowSpecPictures();
    FormActivate();
}

bool TReactionModelForm::RefusedWhileRunning(const QString& command) const {
    return Windows().Main->RefusedWhileRunning(command.toStdString());
}

bool TReactionModelForm::ComputeOwnSpectrum(const kinmodels::KineticAdmittance& kin, double area, bool perArea) {
    const ProgramOptions& o = State().Options;
    const std::string why = kinmodels::BuildKineticSpectrum(kin, o.MinFreqExponent, o.MaxFreqExponent, area, perArea, rows_);
    if (why.empty()) return true;
    platform::ShowMessage(why + " Nothing was plotted.", "Cannot compute the kinetic spectrum",
                          platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    return false;
}

bool TReactionModelForm::WriteKineticSpectrum(const kinmodels::KineticAdmittance& kin,
                                              const kinmodels::KineticCommit& commit, const std::string& code,
                                              const std::vector<QString>& elementTexts) {
    kinmodels::KineticCommit c = commit;
    const ProgramOptions& o = State().Options;
    c.minExponent = o.MinFreqExponent;
    c.maxExponent = o.MaxFreqExponent;
    if (!ComputeOwnSpectrum(kin, c.area, c.useArea)) return false;
    std::string why;
    if (!kinmodels::CommitKineticSpectrum(rows_, c, why)) {
        platform::ShowMessage(why + " Nothing was plotted.", "Cannot compute the kinetic spectrum",
                              platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    ModelContext& m = State().Model;
    m.KineticCode = code;
    m.KineticElements.clear();
    for (size_t i = 0; i < elementTexts.size(); ++i) {
        const QString& t = elementTexts[i];
        // A value not determined keeps its sign: the one computed.
        if (t == kinmodels::NotDeterminedText && i < circuit.edits.size() && circuit.edits[i]->text() == t)
            m.KineticElements.push_back(circuit.edits[i]->property(kComputedValue).toDouble());
        else
            m.KineticElements.push_back(ReadTypedNumber(t.toStdString()));
    }
    const SpectrumBlock& sp = State().Spectrum;
    m.KineticRows.clear();
    for (int i = 1; i <= sp.PointCount; ++i)
        m.KineticRows.insert(m.KineticRows.end(), {sp.Frequency[i], sp.ZReal[i], sp.ZImag[i]});
    State().Run.PlotKind = 1;
    Windows().Main->Replot();
    return true;
}

bool TReactionModelForm::PutKineticSpectrum(const kinmodels::KineticAdmittance& kin, bool commit,
                                            const std::string& title, double potential, double area, bool useArea) {
    if (!commit) return ComputeOwnSpectrum(kin, area, useArea);
    kinmodels::KineticCommit c;
    c.modelTitle = title;
    c.potential = potential;
    c.area = area;
    c.useArea = useArea;
    return WriteKineticSpectrum(kin, c, circuit.code->text().toStdString(), ElementTexts(circuit));
}

kinmodels::KineticAdmittance TReactionModelForm::Admittance(int n, const TransferCoefficients& a, double invRt,
                                                            double cdl, double rs) {
    kinmodels::KineticAdmittance kin;
    kin.n = n;
    kin.a = a;
    kin.invRt = invRt;
    kin.cdl = cdl;
    kin.rs = rs;
    return kin;
}

void TReactionModelForm::ReadParameters() {
    for (const ParamEdit& p : parameterTable) *p.value = ReadValue(p.edit);
}

void TReactionModelForm::ShowParameterTable() {
    for (const ParamEdit& p : parameterTable)
        if (p.shown) SetValue(p.edit, *p.value);
}

void TReactionModelForm::PlotZ() {
    if (RefusedWhileRunning("Plot Z")) return;
    if (KineticsRoadChosen()) {
        const auto label = [this] {
            if (roadLabel) roadLabel->setText("Kinetics + E");
        };
        if (kineticsLabel == KineticsLabel::BeforeRoad) label();
        const bool written = KineticsRoad();
        if (kineticsLabel == KineticsLabel::AfterRoad || (written && kineticsLabel == KineticsLabel::WhenWritten))
            label();
        if (written)
            if (const std::string note = SpectrumNote(); !note.empty()) ShowWarning(note);
        return;
    }
    ElementsRoad();
    if (roadLabel) roadLabel->setText("Elements");
    ShowElementCoefficients();
}

bool TReactionModelForm::ShowYFParameters() { return ShowYFFromElements(circuit, crBased, yfEdits); }

void TReactionModelForm::SendCircuitElements(const std::function<void()>& beforeSimulate) {
    SendElementsToSimulator(circuit.code->text().toStdString(), ElementTexts(circuit), 2, beforeSimulate);
}

void TReactionModelForm::SetCircuitType(bool cr) {
    crBased = cr;
    ShowCircuitType(circuit, cr);
}

void TReactionModelForm::ShowElements(double invRt, const BranchElements& e, const DMatrix& J, const DVector& u,
                                      const DVector& w) {
    // The kinetics' own species count (the chloride window's first case has
    // one relaxation in its three-branch panel).
    const int n = std::min(u.hi(), circuit.n);
    ShowElements(circuit, n, invRt, e, BranchElementErrors(CircuitTypeFromFlag(crBased), n, J, u, w, e), crBased);
}

void TReactionModelForm::SendElementsToSimulator(const std::string& code, const std::vector<QString>& elementTexts,
                                                 int passes, const std::function<void()>& beforeSimulate) {
    std::vector<double> values;
    std::vector<std::string> texts;
    for (const QString& t : elementTexts) {
        texts.push_back(t.toStdString());
        values.push_back(ReadTypedNumber(texts.back()));
    }
    elementsRefused_ = false;
    std::string why = kinmodels::NotDeterminedRefusal(texts);
    if (why.empty()) why = kinmodels::ElementsRefusal(values);
    if (!why.empty()) {
        ShowWarning(why);
        elementsRefused_ = true;
        return;
    }
    Windows().Main->UndoneWhenSimulationRefused([&] {
        for (int pass = 0; pass < passes; ++pass) {
            ProgramState& s = State();
            RunState& r = s.Run;
            r.SimulateMode = true;
            r.KineticData = false;
            r.ModelValid = r.ParamsValid = true;
            Windows().Main->SetModelComboText(code);
            s.Circuit.Code = code;
            Windows().Main->ShowSimulatorCode(code);
            s.Params.ParamCount = ParseCircuitCode(s.Circuit.Code);
            s.Model.ModelFormFlag = true;
            r.DataLoaded = false;
            ParamWindow& par = *Windows().Par;
            par.ShowSignBoxes();
            for (int i = 0; i < static_cast<int>(elementTexts.size()) && i < MaxParams; ++i)
                par.SetStartText(i + 1, elementTexts[i].toStdString());
            if (beforeSimulate) beforeSimulate();
            r.ModelValid = r.ParamsValid = true;
            Windows().Main->SimulateCurrentModel(true);
        }
    });
}

bool TReactionModelForm::ReportKinetics(KineticStatus status, const QString& what) const {
    if (status == KineticStatus::Ok) return false;
    // Zero elements the "Elements" road has just refused: said once.
    if (status == KineticStatus::ZeroElement && elementsRefused_) return true;
    platform::ShowMessage(what.toStdString() + " (" + KineticStatusName(status) + ").",
                          windowTitle().trimmed().toStdString(), platform::MsgButtons::Ok,
                          platform::MsgIcon::Warning);
    return true;
}

void TReactionModelForm::LoadPicture(QLabel* image, const std::string& fileName) {
    const std::string path = ModelPicturePath(fileName);
    QPixmap pic;
    if (!pic.load(QString::fromStdString(path))) {
        static std::set<std::string> reported;
        if (reported.insert(path).second) platform::ReportError("Picture not found: " + path);
    }
    image->setPixmap(pic);
}

void TReactionModelForm::CopyBitBtnClick() {
    Chart1->SetColor(clWhite);
    Chart1->CopyToClipboardMetafile(true);
    platform::ShowMessage("Copied plot to clipboard.", "Ready to paste!!!");
    Chart1->SetColor(clBtnFace);
    Chart1->Invalidate();
}

void TReactionModelForm::MakeChart(const QRect& geometry, int seriesCount, bool legend) {
    Chart1 = new TChartWidget(this);
    Chart1->setObjectName("Chart1");
    Chart1->setGeometry(geometry);
    Chart1->SetView3D(false);
    Chart1->BackWall->SetColor(clWhite);
    Chart1->SetColor(clBtnFace);
    Chart1->Legend->SetVisible(legend);
    Chart1->Legend->SetLegendStyle(lsSeries);
    for (TChartAxis* axis : {Chart1->BottomAxis, Chart1->LeftAxis}) {
        axis->Grid->SetColor(clSilver);
        axis->Grid->SetStyle(TPenStyle::Solid);
        axis->Title->GetFont().SetStyle(platform::fsBold);
    }
    struct Look {
        TColor color;
        TSeriesPointerStyle style;
    };
    static const Look looks[] = {{clRed, psCircle},  {clGreen, psRectangle}, {clYellow, psTriangle},
                                 {clBlue, psDiamond}, {clBlack, psCross}};
    for (int i = 0; i < seriesCount && i < 5; ++i) {
        auto s = std::make_unique<TPointSeries>();
        s->Name = "Series" + std::to_string(i + 1);
        s->SetParentChart(Chart1);
        s->SetSeriesColor(looks[i].color);
        s->Pointer->SetStyle(looks[i].style);
        s->Pointer->SetHorizSize(3);
        s->Pointer->SetVertSize(3);
        s->Pointer->SetVisible(true);
        s->MarksVisible = false;
        s->SetActive(false);
        series_.push_back(std::move(s));
    }
}

TPointSeries& TReactionModelForm::Series(int number) { return *series_.at(number - 1); }

void TReactionModelForm::StartCurves(const std::vector<std::string>& titleLines) {
    Chart1->Title->Clear();
    for (auto& s : series_) {
        s->Clear();
        s->SetActive(false);
    }
    Chart1->Title->SetText(titleLines);
}

void TReactionModelForm::SetAxis(TChartAxis* axis, bool logarithmic, const std::string& title) {
    axis->SetAutomatic(true);
    axis->SetLogarithmic(logarithmic);
    axis->SetValuesFormat(logarithmic ? "0E+00" : "#,##0.###");
    axis->Title->SetCaption(title);
}

void TReactionModelForm::PlotPolarization(int style, const PolarizationLook& look, const std::vector<double>& e,
                                          const std::vector<double>& current, const std::vector<double>& theta) {
    if (style == look.logIvsE) {
        StartCurves({"log(I) vs E"});
        SetAxis(Chart1->BottomAxis, false, "POTENTIAL, V");
        SetAxis(Chart1->LeftAxis, true, look.currentAxis);
        AddCurve(1, "", e, current);
    } else if (style == look.eVsLogI) {
        StartCurves({"E vs log(I)"});
        SetAxis(Chart1->BottomAxis, true, look.currentAxis);
        SetAxis(Chart1->LeftAxis, false, "POTENTIAL, V");
        AddCurve(1, "", current, e);
    } else {
        StartCurves({look.coverageTitle});
        SetAxis(Chart1->BottomAxis, false, look.coverageBottom);
        SetAxis(Chart1->LeftAxis, false, "SURFACE COVERAGE");
        AddCurve(1, "THETA", e, theta);
    }
}

void TReactionModelForm::AddCurve(int number, const std::string& title, const std::vector<double>& x,
                                  const std::vector<double>& y) {
    TPointSeries& s = Series(number);
    s.SetTitle(title);
    s.SetActive(true);
    const bool logX = Chart1->BottomAxis->Logarithmic(), logY = Chart1->LeftAxis->Logarithmic();
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
        if ((logX && !(x[i] > 0)) || (logY && !(y[i] > 0))) continue;
        s.AddXY(x[i], y[i], "", UseSeriesColor);
    }
    Chart1->Invalidate();
}

CircuitPanel TReactionModelForm::MakeCircuitPanel(QWidget* parent, const QRect& geometry, int n,
                                                 const std::vector<std::string>& editNames,
                                                 const std::vector<std::string>& labelNames) {
    CircuitPanel p;
    p.n = n;
    auto* box = new QGroupBox("Equivalent circuit", parent);
    box->setGeometry(geometry);
    p.code = MakeLabel(box, "", "", QRect(10, 20, 200, 20));
    p.code->setStyleSheet("background-color: yellow;");
    p.image = MakeLabel(box, "Image1", "", QRect(10, 44, geometry.width() - 20, 96));
    p.image->setScaledContents(true);
    MakeLabel(box, "", "Element values  (ohms-cm2)", QRect(10, 144, 200, 18));
    auto edit = [&](int i, int x, int y) {
        p.edits.push_back(MakeEdit(box, i < static_cast<int>(editNames.size()) ? editNames[i].c_str() : "",
                                   QRect(x, y, 88, 22)));
    };
    MakeLabel(box, "", "Cdl", QRect(10, 166, 34, 22));
    edit(0, 44, 166);
    p.element2Label = MakeLabel(box, labelNames.empty() ? "" : labelNames[0].c_str(), "Rt", QRect(138, 166, 30, 22));
    edit(1, 170, 166);
    for (int k = 1; k <= n; ++k) {
        const int y = 166 + 28 * k;
        p.branchLabels.push_back(MakeLabel(box, k < static_cast<int>(labelNames.size()) ? labelNames[k].c_str() : "",
                                           "L" + QString::number(k), QRect(10, y, 34, 22)));
        edit(2 * k, 44, y);
        MakeLabel(box, "", "R" + QString::number(k), QRect(138, y, 30, 22));
        edit(2 * k + 1, 170, y);
    }
    return p;
}

void TReactionModelForm::ShowCircuitType(CircuitPanel& panel, bool crBased) {
    panel.code->setText(QString::fromStdString(kinmodels::BranchCircuitCode(panel.n, crBased)));
    if (panel.element2Label) panel.element2Label->setText(crBased ? "Rp" : "Rt");
    for (size_t k = 1; k <= panel.branchLabels.size(); ++k)
        panel.branchLabels[k - 1]->setText((crBased ? "C" : "L") + QString::number(k));
    LoadPicture(panel.image, panel.code->text().toStdString() + ".BMP");
}

void TReactionModelForm::ShowElements(CircuitPanel& panel, int n, double invRt, const BranchElements& e,
                                      const BranchElements& errors, bool crBased) {
    auto show = [](QLineEdit* edit, double value, double error) {
        if (kinmodels::ShownDigitsHold(value, error)) {
            SetValue(edit, value);
            edit->setToolTip(QString());
            return;
        }
        edit->setText(kinmodels::NotDeterminedText);
        // Kept for the signs an Auto Setup of the kinetic spectrum starts
        // from (WriteKineticSpectrum); never shown nor simulated.
        edit->setProperty(kComputedValue, value);
        edit->setToolTip(QString::fromStdString(
            "Not determined: computed as " + FormatGeneral(value, 4) + ", but its relaxation carries so little of "
            "the admittance that the value may be off by " + FormatGeneral(100 * std::min(error, 1.0), 2) +
            " % or more, beyond its last digit shown."));
    };
    show(panel.edits[1], kinmodels::ChargeTransferElement(invRt, e, n, crBased),
         kinmodels::ChargeTransferElementError(invRt, e, errors, n, crBased));
    for (int i = 1; i <= 2 * panel.n; ++i)
        show(panel.edits[1 + static_cast<size_t>(i)], i <= 2 * n ? e[i] : 0.0, i <= 2 * n ? errors[i] : 0.0);
}

std::vector<QString> TReactionModelForm::ElementTexts(const CircuitPanel& panel) {
    std::vector<QString> texts;
    for (QLineEdit* e : panel.edits) texts.push_back(e->text());
    return texts;
}

void TReactionModelForm::ShowCoefficients(const std::vector<QLineEdit*>& edits, int n, const TransferCoefficients& a) {
    std::vector<int> order;
    for (int i = 1; i <= n; ++i) order.push_back(i);
    for (int i = 5; i < 5 + n; ++i) order.push_back(i);
    if (n == 1) order = {1, 5};
    for (size_t i = 0; i < edits.size() && i < order.size(); ++i) SetValue(edits[i], a[order[i]]);
}

bool TReactionModelForm::ShowYFFromElements(const CircuitPanel& panel, bool crBased,
                                            const std::vector<QLineEdit*>& coefficientEdits) {
    CircuitElements e{};
    for (int i = 0; i < static_cast<int>(panel.edits.size()) && i < 10; ++i) e[i + 1] = ReadValue(panel.edits[i]);
    TransferCoefficients a{};
    if (ReportKinetics(TransferFunctionFromElements(CircuitTypeFromFlag(crBased), panel.n, e, a),
                       "The element values give no admittance coefficients"))
        return false;
    ShowCoefficients(coefficientEdits, panel.n, a);
    return true;
}

bool TReactionModelForm::ReadRateFile(kinfit::RateConstantData& data, int set) const {
    if (!rateFile_) {
        ShowWarning("This window has no rate-constant file to read.");
        return false;
    }
    const kinfit::RateConstantKind kind = *rateFile_;
    kinfit::RateConstantData read;
    const std::string path = WithTrailingBackslash(State().Folders.KineticsFolder) + kinfit::LayoutOf(kind).fileName;
    if (const ReadResult result = kinfit::ReadRateConstantFile(path, kind, read); !result) {
        platform::ShowMessage(result.reason, result.caption, platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    // The readers of the files with several parameter sets report the set
    // they took on standard output (not shown by the windowed program).
    if (kinfit::LayoutOf(kind).setCount > 1) std::cout << kinfit::EchoText(kind, read, set) << std::flush;
    data = std::move(read);
    return true;
}

std::vector<QLineEdit*> TReactionModelForm::MakeYFPanel(const QRect& geometry, const std::vector<const char*>& captions,
                                                        const std::vector<std::string>& editNames, const char* hint,
                                                        const char* roadLabelName, QLabel*& road) {
    auto* yf = new QGroupBox("Electrochemical pars in YF", this);
    yf->setGeometry(geometry);
    std::vector<QLineEdit*> edits;
    const int rows = (static_cast<int>(captions.size()) + 1) / 2;
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        const int x = 10 + (i / rows) * 190, y = 25 + (i % rows) * 30;
        MakeLabel(yf, "", captions[i], QRect(x, y, 30, 22));
        edits.push_back(MakeEdit(yf, editNames[i].c_str(), QRect(x + 35, y, 120, 22)));
    }
    const int y = 30 + rows * 30;
    if (hint && *hint) MakeLabel(yf, "", hint, QRect(10, y, 150, 22))->setStyleSheet("color: red;");
    road = MakeLabel(yf, roadLabelName, "Kinetics + E", QRect(200, y, 180, 22));
    return edits;
}

void TReactionModelForm::AddRateRows(std::vector<ControlRow>& table, int panel, const RateColumns& c, int y0,
                                     int pitch, const std::vector<QString>& k0Captions,
                                     const std::vector<int>& k0Edits, const std::vector<QString>& bCaptions,
                                     const std::vector<int>& bEdits) {
    for (size_t i = 0; i < k0Edits.size(); ++i) {
        const int y = y0 + static_cast<int>(i) * pitch;
        table.insert(table.end(), {{ControlRow::Label, "", k0Captions[i], QRect(c.kx, y, c.kw, 22), panel},
                                   {ControlRow::Edit, EditName(k0Edits[i]), "", QRect(c.ex, y, c.ew, 22), panel},
                                   {ControlRow::Label, "", bCaptions[i], QRect(c.bx, y, c.bw, 22), panel},
                                   {ControlRow::Edit, EditName(bEdits[i]), "", QRect(c.fx, y, c.fw, 22), panel}});
    }
}

void TReactionModelForm::AddBetaCdlRows(std::vector<ControlRow>& table, int panel, const RateColumns& c, int y,
                                        int pitch, int betaEdit, int cdlEdit) {
    const std::pair<const char*, const char*> rows[2] = {{"beta", "moles/cm2"}, {"Cdl", "F/cm2"}};
    const int edits[2] = {betaEdit, cdlEdit};
    for (int r = 0; r < 2; ++r) {
        const int at = y + r * pitch;
        table.insert(table.end(), {{ControlRow::Label, "", rows[r].first, QRect(c.kx, at, c.kw, 22), panel},
                                   {ControlRow::Edit, EditName(edits[r]), "", QRect(c.ex, at, c.ew, 22), panel},
                                   {ControlRow::Label, "", rows[r].second, QRect(c.unitX, at, 100, 22), panel}});
    }
}

void TReactionModelForm::AddCurrentRows(std::vector<ControlRow>& table, int panel, int y,
                                        const std::vector<const char*>& coverages) {
    table.insert(table.end(), {{ControlRow::Label, "", "I (ma/cm2)", QRect(10, y, 90, 22), panel},
                               {ControlRow::Label, "Label1", "", QRect(110, y, 100, 22), panel}});
    for (size_t i = 0; i < coverages.size(); ++i) {
        const int at = y + 28 * static_cast<int>(i + 1);
        table.insert(table.end(), {{ControlRow::Label, "", coverages[i], QRect(10, at, 90, 22), panel},
                                   {ControlRow::Label, "Label" + std::to_string(i + 2), "", QRect(110, at, 100, 22), panel}});
    }
}

ControlRow TReactionModelForm::NumberedRadio(int number, const QString& caption, int x, int y, int panel,
                                             bool checked, std::function<void()> clicked) {
    return {ControlRow::Radio, "RadioButton" + std::to_string(number), caption, QRect(x, y, 120, 20), panel, checked,
            std::move(clicked)};
}

std::vector<QWidget*> TReactionModelForm::BuildControls(const std::vector<ControlRow>& table) {
    std::vector<QWidget*> made;
    std::vector<QWidget*> panels{this};
    for (const ControlRow& row : table) {
        QWidget* parent = panels.at(static_cast<size_t>(row.panel));
        QWidget* w = nullptr;
        QAbstractButton* button = nullptr;
        switch (row.kind) {
            case ControlRow::Group:
                w = platform::qt::MakeGroup(parent, row.name.c_str(), row.caption, row.at);
                panels.push_back(w);
                break;
            case ControlRow::Label: w = MakeLabel(parent, row.name.c_str(), row.caption, row.at); break;
            case ControlRow::Edit: w = MakeEdit(parent, row.name.c_str(), row.at); break;
            case ControlRow::Button: w = button = MakeButton(parent, row.name.c_str(), row.caption, row.at); break;
            case ControlRow::Radio:
                w = button = MakeRadio(parent, row.name.c_str(), row.caption, row.at);
                button->setChecked(row.checked);
                break;
            case ControlRow::Check: w = button = MakeCheck(parent, row.name.c_str(), row.caption, row.at, row.checked); break;
        }
        if (button && row.clicked) connect(button, &QAbstractButton::clicked, this, [f = row.clicked] { f(); });
        made.push_back(w);
    }
    return made;
}

void TReactionModelForm::ShowWarning(const std::string& text) const {
    platform::ShowMessage(text, windowTitle().trimmed().toStdString(), platform::MsgButtons::Ok,
                          platform::MsgIcon::Warning);
}

}  // namespace pellucor::kinwin
