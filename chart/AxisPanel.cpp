/*
 * Holds the series and axes of a chart, turns their values into axis ranges and pages, and runs
 * one complete draw. InternalDraw is the main path: it lays out titles, depth slots and axes, then
 * paints walls, axes, series and marks. These steps share ChartRect and the depth fields, and
 * later steps read what earlier ones left there, so their order matters. The axes belong to
 * PanelAxes and the named axis pointers refer into it, while the series list holds plain pointers.
 * Range queries end in InternalMinMax, which uses either one page of points or the extremes of the
 * series bound to the axis.
 */
#include "chart/AxisPanel.h"

#include <algorithm>

#include "chart/series/SeriesMarks.h"

namespace pellucor::chart {

bool AxisBehindSeries = true;

TCustomAxisPanel::TCustomAxisPanel() {
    const bool was = RepaintEnabled;
    RepaintEnabled = false;
    auto make = [this](bool horizontal, bool farSide) {
        auto a = std::make_unique<TChartAxis>(this);
        a->HorizontalAxis = horizontal;
        a->FarSide = farSide;
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // PanelAxes owns the axis; the named member just points at it.
        auto* raw = a.get();
        AddAxis(std::move(a));
        return raw;
    };
    BottomAxis = make(true, false);
    TopAxis = make(true, true);
    LeftAxis = make(false, false);
    LeftAxis->Title->Angle = 90;
    LeftAxis->TitleAngleDefault = 90;
    RightAxis = make(false, true);
    RightAxis->Title->Angle = 270;
    RightAxis->TitleAngleDefault = 270;
    auto depth = std::make_unique<TChartDepthAxis>(this);
    depth->DepthAxisFlag = true;
    depth->FarSide = true;
    DepthAxis = depth.get();
    AddAxis(std::move(depth));
    RepaintEnabled = was;
}

TCustomAxisPanel::~TCustomAxisPanel() {
    Destroying = true;
    // The programs own their series; detach them so none refers back here.
    while (SeriesList.Count() > 0) {
        auto* s = SeriesList.GetSeries(0);
        SeriesList.Remove(s);
        s->ParentChart = nullptr;
        s->RecalcGetAxis();
    }
}

// Axes are matched by role, not by position in PanelAxes. Page and MaxPointsPerPage are written
// directly, so OnPageChange does not fire here.
void TCustomAxisPanel::Assign(const TCustomAxisPanel& source) {
    AxisVisible = source.AxisVisible;
    BottomAxis->Assign(*source.BottomAxis);
    LeftAxis->Assign(*source.LeftAxis);
    DepthAxis->Assign(*source.DepthAxis);
    RightAxis->Assign(*source.RightAxis);
    TopAxis->Assign(*source.TopAxis);
    ClipPoints = source.ClipPoints;
    MaxPointsPerPage = source.MaxPointsPerPage;
    Page = source.Page;
    ScaleLastPage = source.ScaleLastPage;
    View3DWalls = source.View3DWalls;
    TCustomChartPanelExtended::Assign(source);
}

// ----- series -----

void TCustomAxisPanel::FreeAllSeries() {
    // The loop relies on SetParentChart(nullptr) taking the series out of SeriesList; otherwise
    // the next turn would fetch a deleted object. Unlike RemoveSeries this destroys the series, so
    // it must not be used on series that something else owns.
    while (SeriesList.Count() > 0) {
        auto* s = SeriesList.GetSeries(0);
        s->SetParentChart(nullptr);
        delete s;
    }
}

void TCustomAxisPanel::AddSeries(TChartSeries* series) { series->SetParentChart(this); }

void TCustomAxisPanel::InternalAddSeries(TChartSeries* series) {
    if (SeriesList.IndexOf(series) >= 0) return;
    // Through the setter: a series whose pen carries its colour (the fast
    // line) takes it too.
    if (series->SeriesColor == UseSeriesColor) series->SetSeriesColor(GetFreeSeriesColor(true));
    series->ParentChart = this;
    series->RecalcGetAxis();
    SeriesList.Add(series);
    Invalidate();
}

void TCustomAxisPanel::RemoveSeries(TChartSeries* series) {
    if (SeriesList.IndexOf(series) < 0) return;
    series->ParentChart = nullptr;
    series->RecalcGetAxis();
    SeriesList.Remove(series);
    Invalidate();
}

TChartSeries* TCustomAxisPanel::GetSeries(int index) const { return SeriesList.GetSeries(index); }

// Prefers the first active series on the axis and falls back to the first inactive one; null when
// no series is associated with it.
TChartSeries* TCustomAxisPanel::GetAxisSeries(const TCustomChartAxis* axis) const {
    TChartSeries* any = nullptr;
    for (auto* s : SeriesList) {
        if (!s->AssociatedToAxis(axis)) continue;
        if (s->Active) return s;
        if (!any) any = s;
    }
    return any;
}

bool TCustomAxisPanel::NoActiveSeries(const TCustomChartAxis* axis) const {
    for (auto* s : SeriesList)
        if (s->Active && s->AssociatedToAxis(axis)) return false;
    return true;
}

bool TCustomAxisPanel::IsAxisVisible(const TCustomChartAxis* axis) const {
    if (!AxisVisible || !axis->Visible()) return false;
    // The depth axis depends on the 3-D view alone; the series are not asked.
    if (axis->DepthAxisFlag) return View3D;
    bool anyUsesAxes = false;
    for (auto* s : SeriesList) {
        if (!s->Active || !s->UseAxis()) continue;
        anyUsesAxes = true;
        if (s->AssociatedToAxis(axis)) return true;
    }
    // An empty chart still shows its axes. As soon as one active series uses axes, an axis without
    // an active series of its own is hidden.
    return !anyUsesAxes;
}

double TCustomAxisPanel::InternalMinMax(const TCustomChartAxis* axis, bool isMin, bool isX) const {
    if (axis->DepthAxisFlag) {
        auto* self = const_cast<TCustomAxisPanel*>(this);
        // With labels that are not values, the depth range covers the slots with half a slot to
        // spare at both ends: LastDepthSlot 2 gives -0.5 to 2.5.
        if (self->DepthAxis->CalcLabelStyle() != talValue) return isMin ? -0.5 : LastDepthSlot + 0.5;
        for (auto* s : SeriesList)
            if (s->Active) return isMin ? s->MinZValue() : s->MaxZValue();
        return 0;
    }
    TChartSeries* pageSeries = GetAxisSeries(axis);
    // Paging applies along the direction in which the points follow one another: X for a series
    // whose values are in Y, and Y for the reverse. The other direction uses the full extremes
    // below.
    const bool alongPoints = pageSeries ? (pageSeries->YMandatory() ? isX : !isX) : isX;
    if (MaxPointsPerPage > 0 && alongPoints) {
        if (!pageSeries) return 0;
        const int c = pageSeries->Count();
        if (c == 0) return 0;
        const int m = MaxPointsPerPage;
        int first = (Page - 1) * m;
        // A page beyond the end of this series is pulled back. With 5 points, 10 per page and Page
        // 2, first goes from 10 to 0, and last is then cut from 9 to 4.
        if (first >= c) first = std::max(0, c / m - 1) * m;
        int last = first + m - 1;
        if (last >= c) last = first + (c % m) - 1;
        auto v = [&](int i) { return isX ? pageSeries->GetxValue(i) : pageSeries->GetyValue(i); };
        if (isMin) return v(first);
        const int n = last - first + 1;
        // A short last page keeps the point spacing of a full one by stretching the range. For 5
        // of 10 points with values 0 to 4, the maximum becomes 0 + 4 * 10 / 5 = 8.
        if (!ScaleLastPage && n < m) return v(first) + (v(last) - v(first)) * m / n;
        return v(last);
    }
    // When the axis has no active series, the inactive ones supply the range instead.
    const bool none = NoActiveSeries(axis);
    bool found = false;
    double result = 0;
    for (auto* s : SeriesList) {
        if (!(s->Active || none) || s->Count() == 0) continue;
        const bool bound = isX ? (s->HorizAxis == aBothHorizAxis || s->HorizAxisObject == axis)
                               : (s->VertAxis == aBothVertAxis || s->VertAxisObject == axis);
        if (!bound) continue;
        double v = 0;
        if (axis->Logarithmic()) {
            // Zero and negative values cannot be shown on a logarithmic axis;
            // they must not pull the range down and hide the values that can.
            double mn = 0, mx = 0;
            if (!s->PositiveExtremes(isX, mn, mx)) continue;
            v = isMin ? mn : mx;
        } else {
            bool anyValid = false;
            for (int i = 0; i < s->Count() && !anyValid; ++i) anyValid = s->IsValidPoint(i);
            if (!anyValid) continue;  // only values that are not numbers: nothing to range over
            v = isX ? (isMin ? s->MinXValue() : s->MaxXValue()) : (isMin ? s->MinYValue() : s->MaxYValue());
        }
        // The found flag, not the value of result, marks the first hit, so a range entirely above
        // or below zero is not pulled to 0.
        if (!found || (isMin ? v < result : v > result)) result = v;
        found = true;
    }
    return result;
}

int TCustomAxisPanel::GetMaxValuesCount() const {
    int result = 0;
    for (auto* s : SeriesList)
        if (s->Active) result = std::max(result, s->Count());
    return result;
}

// itemIndex counts just the active series shown in the legend, so it differs from the SeriesList
// index once a series is hidden.
TChartSeries* TCustomAxisPanel::ActiveSeriesLegend(int itemIndex) const {
    int k = 0;
    for (auto* s : SeriesList)
        if (s->Active && s->ShowInLegend) {
            if (k == itemIndex) return s;
            ++k;
        }
    return nullptr;
}

// Takes an index into the full SeriesList, not a legend position.
std::string TCustomAxisPanel::SeriesTitleLegend(int seriesIndex) const {
    if (seriesIndex < 0 || seriesIndex >= SeriesList.Count()) return {};
    auto* s = SeriesList.GetSeries(seriesIndex);
    if (!s->Title.empty()) return s->Title;
    if (!s->Name.empty()) return s->Name;
    return "Series " + std::to_string(seriesIndex);
}

int TCustomAxisPanel::MaxTextWidth() {
    int result = 0;
    for (auto* s : SeriesList)
        for (const auto& label : s->LabelList)
            if (!label.empty()) {
                int lines = 0;
                result = std::max(result, MultiLineTextWidth(label, lines));
            }
    return result;
}

TColor TCustomAxisPanel::GetFreeSeriesColor(bool checkBackground) {
    for (TColor c : DefaultColorPalette)
        if (IsFreeSeriesColor(c, checkBackground)) return c;
    // With the whole palette in use, colours start to repeat from the first one.
    return DefaultColorPalette[0];
}

// ----- pages -----

int TCustomAxisPanel::PageCountOfAxis(const TCustomChartAxis* axis) const {
    int most = 0;
    for (auto* s : SeriesList)
        if (s->Active && s->AssociatedToAxis(axis)) most = std::max(most, s->Count());
    if (most == 0) return 1;
    // Rounds up: 25 points at 10 per page make 3 pages. MaxPointsPerPage must be above zero, which
    // NumPages checks before calling.
    return (most + MaxPointsPerPage - 1) / MaxPointsPerPage;
}

int TCustomAxisPanel::NumPages() const {
    if (MaxPointsPerPage < 1 || SeriesList.Count() == 0) return 1;
    if (SeriesList.GetSeries(0)->YMandatory())
        return std::max(PageCountOfAxis(BottomAxis), PageCountOfAxis(TopAxis));
    return std::max(PageCountOfAxis(RightAxis), PageCountOfAxis(LeftAxis));
}

void TCustomAxisPanel::SetPage(int value) {
    // The lower bound is applied last, so the page is at least 1.
    value = std::max(1, std::min(value, NumPages()));
    if (value == Page) return;
    Page = value;
    Invalidate();
    if (OnPageChange) OnPageChange(this);
}

void TCustomAxisPanel::SetMaxPointsPerPage(int value) {
    if (value < 0) throw ChartException("MaxPointsPerPage must be >= 0");
    // The new size must be stored before NumPages is asked, since the page count is derived from
    // it.
    SetIntegerProperty(MaxPointsPerPage, value);
    if (NumPages() < Page) SetPage(NumPages());
}

// ----- drawing -----

void TCustomAxisPanel::CalcSize3DWalls() {
    if (!View3D) {
        SlotDepth3D = SlotHeight3D = 0;
        Depth3D = VertDepth3D = 0;
        return;
    }
    double f = Chart3DPercent * 0.001;
    // At 15 percent and a chart width of 400 a slot is 6 pixels deep in the orthogonal view and 12
    // otherwise.
    if (!View3DOptions->GetOrthogonal()) f *= 2;
    SlotDepth3D = SlotHeight3D = platform::RoundHalfEven(ChartRectWidth * f);
    // LastDepthSlot is -1 when no active series took a slot, so at least one slot is kept.
    const int n = SeparateSeriesDepth ? std::max(1, LastDepthSlot + 1) : 1;
    Depth3D = SlotDepth3D * n;
    VertDepth3D = SlotHeight3D * n;
}

void TCustomAxisPanel::DrawAxes() {
    if (OnBeforeDrawAxes) OnBeforeDrawAxes(this);
    for (auto& a : PanelAxes)
        if (IsAxisVisible(a.get())) a->Draw(true);
}

void TCustomAxisPanel::DrawOneSeries(TChartSeries* series) {
    // The programs draw in two dimensions, where every series has its own
    // turn; a shared depth slot in 3-D is drawn the same way for now.
    series->CalcFirstLastVisibleIndex();
    // Nothing visible means no drawing and no before or after events; InternalDraw later skips the
    // marks by the same index.
    if (series->FirstVisibleIndex == -1) return;
    series->DoBeforeDrawValues();
    const bool clip = ClipPoints && CanClip();
    if (clip) Canvas->ClipCube(ChartRect, 0, Depth3D);
    series->DrawAllValues();
    if (clip) Canvas->UnClipRectangle();
    series->DoAfterDrawValues();
}

int TCustomAxisPanel::MaxMarkWidth() {
    int widest = 0;
    for (auto* s : SeriesList)
        if (s->Active && s->MarksShown()) widest = std::max(widest, s->MaxMarkWidth());
    return widest;
}

void TCustomAxisPanel::DrawSeriesMarks(TChartSeries* series) {
    const bool clip = series->Marks->Clip && CanClip();
    if (clip) Canvas->ClipCube(ChartRect, 0, Depth3D);
    series->Marks->ZPosition = series->MidZ;
    series->DrawMarks();
    if (clip) Canvas->UnClipRectangle();
}

void TCustomAxisPanel::InternalDraw(const TRect& userRect) {
    PanelPaint(userRect);
    for (auto* s : SeriesList)
        if (s->Active) s->DoBeforeDrawChart();
    DrawTitlesAndLegend();

    LastDepthSlot = 0;
    const bool separate = SeparateSeriesDepth && View3D;
    if (separate) {
        // Starts below the first slot, before the active series work out their order. GetZOrder is
        // subtracted from the final value further down.
        LastDepthSlot = -1;
        for (auto* s : SeriesList)
            if (s->Active) s->CalcZOrder();
    }
    CalcAxisRect();
    for (auto* s : SeriesList) {
        if (!s->Active) continue;
        // The highest order lands in front. With LastDepthSlot 2 and slots 10 deep, order 0 gets
        // 20 to 30 with its middle at 25, and order 2 gets 0 to 10. SlotDepth3D is current here
        // because CalcAxisRect has just run.
        const int depthIndex = separate ? LastDepthSlot - s->GetZOrder() : 0;
        s->FrontZ = SlotDepth3D * depthIndex;
        s->BackZ = s->FrontZ + SlotDepth3D;
        s->MidZ = (s->FrontZ + s->BackZ) / 2;
    }
    CalcSeriesRect();
    Canvas->Projection(Depth3D, PanelRect, ChartRect);
    if (Canvas->GetSupportsFullRotation()) {
        const TRect saved = ChartRect;
        // Titles and legend shrink ChartRect as they draw. The second pass therefore starts from
        // the whole panel, and the finished layout is put back afterwards.
        ChartRect = PanelRect;
        DrawTitlesAndLegend();
        ChartRect = saved;
    }
    DrawWalls();
    if (AxisVisible && AxisBehindSeries) DrawAxes();
    if (OnBeforeDrawSeries) OnBeforeDrawSeries(this);
    for (auto* s : SeriesList)
        if (s->Active) DrawOneSeries(s);
    // Marks get a pass of their own after the last series, so a later series cannot cover the
    // marks of an earlier one.
    for (auto* s : SeriesList)
        if (s->Active && s->MarksShown() && s->FirstVisibleIndex >= 0) DrawSeriesMarks(s);
    if (AxisVisible && !AxisBehindSeries) DrawAxes();
    if (ZoomRecord.IsActive) DrawZoomRectangle();
    Canvas->ResetState();
    if (OnAfterDraw) OnAfterDraw(this);
}

}  // namespace pellucor::chart
