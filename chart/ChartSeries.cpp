/*
 * Stores the points of one series and turns them into axis positions, draw calls, click events and
 * legend entries. AddXY lets the x list choose the index of a new point and then inserts y, colour
 * and label at that index, so the parallel lists describe the same point. Before a draw,
 * RecalcGetAxis must have resolved the axis objects; CalcFirstLastVisibleIndex then sets the index
 * range that DrawAllValues walks. Changes end in Repaint, which invalidates the parent chart if
 * there is one. The series list at the end holds plain pointers in order and frees none of them.
 */
#include "chart/ChartSeries.h"

#include <algorithm>
#include <cmath>

#include "chart/AxisPanel.h"
#include "chart/ChartAxis.h"
#include "chart/NumberFormat.h"
#include "chart/series/SeriesFunctions.h"
#include "chart/series/SeriesMarks.h"

namespace pellucor::chart {

// The x list is ascending, so new points are placed by x and the visible range can be found by
// scanning along x. The y list follows the index chosen there.
TChartSeries::TChartSeries() {
    XValues = std::make_unique<TChartValueList>(this, "X");
    XValues->Order = loAscending;
    YValues = std::make_unique<TChartValueList>(this, "Y");
    // ClearLists and Delete use Marks without testing it, so it has to exist before either can
    // run.
    CreateMarks();
}

// The series leaves its data links first and its chart second. A chart still set in ParentChart
// must be alive at this point.
TChartSeries::~TChartSeries() {
    DetachSources();
    if (ParentChart) {
        ParentChart->RemoveSeries(this);
        ParentChart = nullptr;
    }
}

// ----- parent chart and axes -----

void TChartSeries::SetParentChart(TCustomAxisPanel* value) {
    // Setting the same chart again must stop here, or the series would be removed and added anew.
    if (value == ParentChart) return;
    if (ParentChart) ParentChart->RemoveSeries(this);
    ParentChart = value;
    // The axis pointers are resolved before the chart receives the series, so they already refer
    // to the new chart inside InternalAddSeries. With a null chart this call clears them.
    RecalcGetAxis();
    if (ParentChart) ParentChart->InternalAddSeries(this);
}

// Translates the HorizAxis and VertAxis choices into axis objects of the current chart. The "both"
// choices have no branch of their own and resolve to the bottom and left axes, as does a custom
// choice without an axis object. It has to run again after any change to the chart, the choices or
// the custom axes.
void TChartSeries::RecalcGetAxis() {
    if (!ParentChart) {
        HorizAxisObject = VertAxisObject = nullptr;
        return;
    }
    if (HorizAxis == aTopAxis)
        HorizAxisObject = ParentChart->TopAxis;
    else if (HorizAxis == aCustomHorizAxis && CustomHorizAxis)
        HorizAxisObject = CustomHorizAxis;
    else
        HorizAxisObject = ParentChart->BottomAxis;
    if (VertAxis == aRightAxis)
        VertAxisObject = ParentChart->RightAxis;
    else if (VertAxis == aCustomVertAxis && CustomVertAxis)
        VertAxisObject = CustomVertAxis;
    else
        VertAxisObject = ParentChart->LeftAxis;
}

void TChartSeries::SetHorizAxis(THorizAxis value) {
    if (HorizAxis == value) return;
    HorizAxis = value;
    RecalcGetAxis();
    Repaint();
}

void TChartSeries::SetVertAxis(TVertAxis value) {
    if (VertAxis == value) return;
    VertAxis = value;
    RecalcGetAxis();
    Repaint();
}

// Giving an axis also switches the series to the custom choice, and giving null switches it back
// to the bottom axis. The comparison comes first: null passed to a series on the top axis that has
// no custom axis changes nothing.
void TChartSeries::SetCustomHorizAxis(TCustomChartAxis* axis) {
    if (CustomHorizAxis == axis) return;
    CustomHorizAxis = axis;
    HorizAxis = axis ? aCustomHorizAxis : aBottomAxis;
    RecalcGetAxis();
    Repaint();
}

void TChartSeries::SetCustomVertAxis(TCustomChartAxis* axis) {
    if (CustomVertAxis == axis) return;
    CustomVertAxis = axis;
    VertAxis = axis ? aCustomVertAxis : aLeftAxis;
    RecalcGetAxis();
    Repaint();
}

// A series bound to both horizontal axes belongs to any horizontal axis, although HorizAxisObject
// holds only the bottom one; the vertical side works alike. A series that uses no axes belongs to
// none.
bool TChartSeries::AssociatedToAxis(const TCustomChartAxis* axis) const {
    if (!UseAxis() || !axis) return false;
    if (axis->HorizontalAxis) return HorizAxis == aBothHorizAxis || axis == HorizAxisObject;
    return VertAxis == aBothVertAxis || axis == VertAxisObject;
}

// ----- points -----

int TChartSeries::AddXY(double x, double y, const std::string& label, TColor color) {
    // The coordinates are parked in PendingValue so that OnBeforeAdd, which receives only the
    // series, can read or replace them. The lines below therefore use PendingValue again and not x
    // and y. A refusal leaves the lists untouched.
    XValues->PendingValue = x;
    YValues->PendingValue = y;
    if (OnBeforeAdd && !OnBeforeAdd(this)) return -1;
    // With x values 1 and 3, adding 2 to an ascending list returns index 1, and y must go to that
    // same index to stay with its x.
    const int index = XValues->AddChartValue(XValues->PendingValue);
    YValues->InsertChartValue(index, YValues->PendingValue);
    // Colours and labels stay exactly as long as the values, whatever route
    // (copies, deletes) left them shorter before: a missing entry is filled
    // with "no colour of its own" or "no label".
    const auto n = static_cast<std::size_t>(Count());
    // Count() already includes the new point, so n - 1 entries are due before the insert. With 5
    // values and 2 colours, 2 + 1 < 5 pads the colours to 4 and the insert makes 5. Without the
    // padding, begin() + index could lie past the end.
    if (ValueColorList.size() + 1 < n) ValueColorList.resize(n - 1, UseSeriesColor);
    if (LabelList.size() + 1 < n) LabelList.resize(n - 1);
    ValueColorList.insert(ValueColorList.begin() + index, color);
    LabelList.insert(LabelList.begin() + index, label);
    if (OnAfterAdd) OnAfterAdd(this, index);
    NotifyNewValue(this, index);
    return index;
}

int TChartSeries::Add(double value, const std::string& label, TColor color) {
    // The value goes to the mandatory list: y for an ordinary series, x where a derived class
    // answers with another list.
    return YMandatory() ? AddY(value, label, color) : AddX(value, label, color);
}

int TChartSeries::AddX(double value, const std::string& label, TColor color) {
    return AddXY(value, XValues->Count(), label, color);
}

// The first point gets x 0, the second x 1. After deletions the count can repeat an x in use: x
// values 0, 1, 2 without the first leave 1, 2, and the next point gets 2 again, placed after the
// equal one.
int TChartSeries::AddY(double value, const std::string& label, TColor color) {
    return AddXY(XValues->Count(), value, label, color);
}

// The parameter high is the last index, not the length: 4 values need high 3, and -1 adds nothing
// and returns 0. The result does not reflect values refused by OnBeforeAdd.
int TChartSeries::AddArray(const double* values, int high) {
    for (int i = 0; i <= high; ++i) Add(values[i]);
    Repaint();
    return high + 1;
}

// Walks ValueLists instead of naming x and y, so further lists registered there are emptied too.
// It raises no event and does not notify, which lets AssignValues use it as a first step; Clear
// adds those parts.
void TChartSeries::ClearLists() {
    for (int i = 0; i < ValueLists.Count(); ++i) ValueLists.GetValueList(i)->ClearValues();
    ValueColorList.clear();
    // clear() alone keeps the capacity; this asks for the memory of a large series to be released.
    ValueColorList.shrink_to_fit();
    LabelList.clear();
    LabelList.shrink_to_fit();
    Marks->ClearPositions();
}

void TChartSeries::Clear() {
    ClearLists();
    if (OnClearValues) OnClearValues(this);
    // A chart that is being destroyed is not asked to repaint.
    if (Active && ParentChart && !ParentChart->Destroying) Repaint();
    NotifyValue(veClear, 0);
}

void TChartSeries::Delete(int valueIndex) {
    for (int i = 0; i < ValueLists.Count(); ++i) ValueLists.GetValueList(i)->Delete(valueIndex);
    // The colour and label lists may be shorter than the values, so each is tested on its own. A
    // negative index becomes a huge unsigned number and fails both tests.
    const auto at = static_cast<std::size_t>(valueIndex);
    if (at < ValueColorList.size()) ValueColorList.erase(ValueColorList.begin() + valueIndex);
    if (at < LabelList.size()) LabelList.erase(LabelList.begin() + valueIndex);
    // A mark the user placed stays with its point.
    Marks->Positions.Delete(valueIndex);
    if (Active) Repaint();
    // Sent after the removal, so valueIndex names the place the point had; that index now belongs
    // to the following point, if any.
    NotifyValue(veDelete, valueIndex);
}

void TChartSeries::SetXValue(int index, double value) {
    XValues->SetValue(index, value);
    Repaint();
}

void TChartSeries::SetYValue(int index, double value) {
    YValues->SetValue(index, value);
    Repaint();
}

void TChartSeries::SetXLabel(int index, const std::string& text) {
    // The limit is the length of LabelList, not Count(): a point without a label entry raises the
    // error and the list is not extended. SetValueColor treats the colours the same way.
    if (index < 0 || index >= static_cast<int>(LabelList.size())) ThrowListIndexError(index);
    LabelList[static_cast<std::size_t>(index)] = text;
    Repaint();
}

void TChartSeries::SetValueColor(int index, TColor color) {
    if (index < 0 || index >= static_cast<int>(ValueColorList.size())) ThrowListIndexError(index);
    ValueColorList[static_cast<std::size_t>(index)] = color;
    Repaint();
}

// Both bounds belong to the range, so 2 to 4 colours values 2, 3 and 4. A NaN fails both
// comparisons and keeps its colour, and a fromValue above toValue matches nothing.
void TChartSeries::ColorRange(TChartValueList& list, double fromValue, double toValue, TColor color) {
    for (int i = 0; i < list.Count(); ++i) {
        const double v = list.GetValue(i);
        if (v >= fromValue && v <= toValue) {
            if (i >= static_cast<int>(ValueColorList.size())) ThrowListIndexError(i);
            ValueColorList[static_cast<std::size_t>(i)] = color;
        }
    }
    Repaint();
}

// The test uses the resolved colour, so a point without a colour of its own is also null while
// SeriesColor is clNone.
bool TChartSeries::IsNull(int index) const {
    return GetValueColor(index) == clNone || !IsValidPoint(index);
}

std::string TChartSeries::GetXLabel(int index) const {
    if (index >= 0 && index < static_cast<int>(LabelList.size())) return LabelList[static_cast<std::size_t>(index)];
    return {};
}

// A point's own colour wins, then the palette if ColorEachPoint is set, then SeriesColor. With
// ColorEachPoint, index 17 takes palette entry 17 mod 16 = 1. An index without an entry in the
// list gets SeriesColor even then.
TColor TChartSeries::GetValueColor(int index) const {
    if (index >= 0 && index < static_cast<int>(ValueColorList.size())) {
        const TColor c = ValueColorList[static_cast<std::size_t>(index)];
        if (c != UseSeriesColor) return c;
        if (ColorEachPoint) return GetDefaultColor(index);
    }
    return SeriesColor;
}

bool TChartSeries::IsValidPoint(int index) const {
    return std::isfinite(GetxValue(index)) && std::isfinite(GetyValue(index));
}

// The first valid point seeds the result, not the initial 0: for -5 and -2 the maximum is -2. A
// point with one non-finite coordinate is skipped for both axes.
double TChartSeries::Extreme(bool isX, bool isMax) const {
    bool found = false;
    double result = 0;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        if (!IsValidPoint(i)) continue;
        const double v = isX ? GetxValue(i) : GetyValue(i);
        if (!found || (isMax ? v > result : v < result)) result = v;
        found = true;
    }
    return result;
}

// For the values -1, 0, 0.5 and 20 the answer is 0.5 and 20. When no value qualifies, minValue and
// maxValue stay as the caller passed them, so the result has to be checked before they are used.
bool TChartSeries::PositiveExtremes(bool isX, double& minValue, double& maxValue) const {
    bool found = false;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        if (!IsValidPoint(i)) continue;
        const double v = isX ? GetxValue(i) : GetyValue(i);
        if (!(v > 0)) continue;
        if (!found || v < minValue) minValue = v;
        if (!found || v > maxValue) maxValue = v;
        found = true;
    }
    return found;
}

double TChartSeries::MaxXValue() const { return Extreme(true, true); }
double TChartSeries::MaxYValue() const { return Extreme(false, true); }
double TChartSeries::MinXValue() const { return Extreme(true, false); }
double TChartSeries::MinYValue() const { return Extreme(false, false); }

// ----- setters -----

void TChartSeries::SetActive(bool value) {
    if (Active == value) return;
    Active = value;
    Repaint();
}

void TChartSeries::SetSeriesColor(TColor value) {
    if (SeriesColor == value) return;
    SeriesColor = value;
    Repaint();
}

void TChartSeries::SetColorEachPoint(bool value) {
    if (ColorEachPoint == value) return;
    ColorEachPoint = value;
    // Turning the option off also overwrites colours set for single points; turning it on leaves
    // them in place.
    if (!value) std::fill(ValueColorList.begin(), ValueColorList.end(), UseSeriesColor);
    Repaint();
}

void TChartSeries::SetTitle(const std::string& value) { SetStringProperty(Title, value); }
void TChartSeries::SetValueFormat(const std::string& value) { SetStringProperty(ValueFormat, value); }
void TChartSeries::SetPercentFormat(const std::string& value) { SetStringProperty(PercentFormat, value); }

void TChartSeries::SetZOrder(int value) {
    SetIntegerProperty(ZOrder, value);
    // A ZOrder of -1 means automatic depth: the calculated value stays 0 until CalcZOrder assigns
    // a slot.
    CalculatedZOrder = ZOrder == -1 ? 0 : ZOrder;
}

void TChartSeries::SetIntegerProperty(int& variable, int value) {
    if (variable == value) return;
    variable = value;
    Repaint();
}

void TChartSeries::SetColorProperty(TColor& variable, TColor value) {
    if (variable == value) return;
    variable = value;
    Repaint();
}

void TChartSeries::SetStringProperty(std::string& variable, const std::string& value) {
    if (variable == value) return;
    variable = value;
    Repaint();
}

// The pen's callback captures this series, so the pen must not outlive it. Going through the
// virtual CanvasChanged lets a derived series react to pen changes in its own way.
std::unique_ptr<TChartPen> TChartSeries::CreateChartPen() {
    return std::make_unique<TChartPen>([this] { CanvasChanged(); });
}

// ----- drawing -----

void TChartSeries::DoBeforeDrawValues() {
    if (BeforeDrawValues) BeforeDrawValues(this);
}

void TChartSeries::DoAfterDrawValues() {
    if (AfterDrawValues) AfterDrawValues(this);
}

// Finds the index range inside the axis by scanning the list that is not mandatory, x for an
// ordinary series. For x values 0, 10, 20, 30 and an axis from 5 to 25, first becomes 1; the
// second scan stops at index 3 and steps back to 2, or keeps 3 with KeepOverhangPoint. Points that
// all lie above the axis can give first 0 and last -1, an empty range for the draw loops.
void TChartSeries::CalcFirstLastVisibleIndex() {
    FirstVisibleIndex = -1;
    LastVisibleIndex = -1;
    const int n = Count();
    if (n == 0) return;
    const int last = n - 1;
    const bool yMandatory = YMandatory();
    const TChartValueList& list = yMandatory ? *XValues : *YValues;
    TCustomChartAxis* axis = yMandatory ? HorizAxisObject : VertAxisObject;
    // The scans below rely on sorted values and on an axis to compare with; where either is
    // lacking, the whole series counts as visible.
    if (!LimitToAxisRange || list.Order == loNone || !ParentChart || !axis) {
        FirstVisibleIndex = 0;
        LastVisibleIndex = last;
        return;
    }
    const TRect& r = ParentChart->ChartRect;
    // Pixel rows grow downwards, so the bottom edge gives the low value of a vertical axis. An
    // inverted axis has its ends the other way round, and the swap restores low <= high for the
    // scans.
    double low = yMandatory ? axis->CalcPosPoint(r.Left) : axis->CalcPosPoint(r.Bottom);
    double high = yMandatory ? axis->CalcPosPoint(r.Right) : axis->CalcPosPoint(r.Top);
    if (axis->Inverted()) std::swap(low, high);
    int first = 0;
    while (list.GetValue(first) < low) {
        if (++first > last) return;  // every point lies below the range
    }
    FirstVisibleIndex = first;
    if (!(list.GetValue(last) > high)) {
        LastVisibleIndex = last;
        return;
    }
    int lastVisible = first;
    while (list.GetValue(lastVisible) < high) {
        if (++lastVisible > last) {
            LastVisibleIndex = last;
            return;
        }
    }
    if (!KeepOverhangPoint && list.GetValue(lastVisible) > high) --lastVisible;
    LastVisibleIndex = lastVisible;
}

void TChartSeries::DrawAllValues() {
    // The first index is -1 for an empty series and for one lying wholly below the axis range.
    if (FirstVisibleIndex < 0) return;
    // Points that are not finite numbers are not drawn; series that join
    // their points see every index (DrawEveryValue) and break the line there.
    const bool all = DrawEveryValue();
    // The direction decides which point is painted last and so covers its neighbours.
    if (DrawValuesForward()) {
        for (int i = FirstVisibleIndex; i <= LastVisibleIndex; ++i)
            if (all || IsValidPoint(i)) DrawValue(i);
    } else {
        for (int i = LastVisibleIndex; i >= FirstVisibleIndex; --i)
            if (all || IsValidPoint(i)) DrawValue(i);
    }
}

// Tells whether another active series shares this one's depth. Series with depth values of their
// own are left out on both sides of the comparison.
bool TChartSeries::MoreSameZOrder() const {
    if (!ParentChart || HasDepthValues) return false;
    for (auto* s : ParentChart->SeriesList)
        if (s != this && s->Active && !s->HasDepthValues && s->GetZOrder() == GetZOrder()) return true;
    return false;
}

// Automatic series take the next free slot and fixed ones push the mark up. With LastDepthSlot at
// 2 an automatic series gets 3; a fixed ZOrder of 5 then raises the mark to 5, and the next
// automatic one gets 6. The result thus depends on the order in which the series are asked.
void TChartSeries::CalcZOrder() {
    if (!ParentChart) return;
    if (ZOrder == -1) {
        ++ParentChart->LastDepthSlot;
        CalculatedZOrder = ParentChart->LastDepthSlot;
    } else {
        ParentChart->LastDepthSlot = std::max(ParentChart->LastDepthSlot, ZOrder);
    }
}

// These conversions use the axis objects without a test, so the series must have a chart and
// resolved axes when they are called.
double TChartSeries::CalcXPosExact(int index) { return HorizAxisObject->CalcXPosExact(GetxValue(index)); }
double TChartSeries::CalcYPosExact(int index) { return VertAxisObject->CalcYPosExact(GetyValue(index)); }
int TChartSeries::CalcXSizeValue(double v) { return HorizAxisObject->CalcSizeValue(v); }
int TChartSeries::CalcYSizeValue(double v) { return VertAxisObject->CalcSizeValue(v); }
double TChartSeries::XScreenToValue(int px) { return HorizAxisObject->CalcPosPoint(px); }
double TChartSeries::YScreenToValue(int py) { return VertAxisObject->CalcPosPoint(py); }
std::string TChartSeries::XValueToText(double v) { return HorizAxisObject->LabelValue(v); }
std::string TChartSeries::YValueToText(double v) { return VertAxisObject->LabelValue(v); }

// ----- mouse -----

bool TChartSeries::DoSeriesClick(TChartSeries* sender, int valueIndex, TMouseButton button,
                                 TShiftState shift, int x, int y) {
    if (!ParentChart) return false;
    // Reset first, so that an earlier click's answer is not returned when no handler is set.
    ParentChart->CancelMouseAction = false;
    // A double click without an OnDblClick handler falls through to OnClick.
    if ((shift & ssDouble) && OnDblClick) {
        // Set before the handler runs, so the handler can put it back to false and let the chart
        // go on with the press.
        ParentChart->CancelMouseAction = true;
        OnDblClick(sender, valueIndex, button, shift, x, y);
    } else if (OnClick) {
        ParentChart->CancelMouseAction = true;
        OnClick(sender, valueIndex, button, shift, x, y);
    }
    return ParentChart->CancelMouseAction;
}

// ----- legend -----

// The legend passes the index of the point (LegendToValueIndex of its
// item) already: mapped again, a pie with merged points took the colour of
// a point further on.
TColor TChartSeries::LegendItemColor(int valueIndex) {
    // The range test keeps IsNull from reading coordinates outside the lists. What IsNull adds to
    // the colour lookup is the point with a non-finite coordinate, which may well have a normal
    // colour.
    if (valueIndex >= 0 && valueIndex < Count() && IsNull(valueIndex)) return clNone;
    return GetValueColor(valueIndex);
}

std::string TChartSeries::LegendString(int legendIndex, TLegendTextStyle style) {
    const int i = LegendToValueIndex(legendIndex);
    const std::string text = GetXLabel(i);
    if (style == ltsPlain) return text;
    const double v = GetMarkValue(i);
    if (style == ltsXValue) {
        // The x text comes from the horizontal axis, so the legend matches the axis labels;
        // ValueFormat serves only while no axis is resolved.
        const double x = GetxValue(i);
        if (!std::isfinite(x)) return {};
        return HorizAxisObject ? HorizAxisObject->LabelValue(x) : FormatFloat(ValueFormat, x);
    }
    // A value that is not a number has no text, as a null point has none.
    const std::string valueText = std::isfinite(v) ? FormatFloat(ValueFormat, v) : std::string();
    if (style == ltsLeftPercent || style == ltsRightPercent) {
        const double total = MandatoryValueList().GetTotalABS();
        // With a total of 4, a value of 3 gives 75 and a value of -1 gives -25. A total of 0 gives
        // 100, which avoids the division by zero.
        const double percent = total == 0 ? 100 : 100 * v / total;
        const std::string percentText = std::isfinite(percent) ? FormatFloat(PercentFormat, percent) : std::string();
        return style == ltsLeftPercent ? percentText + " " + text : text + " " + percentText;
    }
    return style == ltsLeftValue ? valueText + " " + text : text + " " + valueText;
}

void TChartSeries::DrawLegend(int valueIndex, const TRect& rect) {
    if (!ParentChart) return;
    // With a colour for each point there is no single colour to stand for the whole series, so
    // that entry gets no symbol.
    if (valueIndex == -1 && ColorEachPoint) return;
    const TColor color = valueIndex == -1 ? SeriesColor : LegendItemColor(valueIndex);
    if (color == clNone) return;
    TColor back = ParentChart->LegendBackColor;
    TBrushStyle style = TBrushStyle::Solid;
    PrepareLegendCanvas(valueIndex, back, style);
    // PrepareLegendCanvas may have changed back and style through its references. UseSeriesColor
    // is a marker and not a paintable colour, so it is replaced by the legend's background and, if
    // that is the marker too, by the chart's colour.
    if (back == UseSeriesColor) {
        back = ParentChart->LegendBackColor;
        if (back == UseSeriesColor) back = ParentChart->Color;
    }
    ParentChart->SetBrushCanvas(color, style, back);
    DrawLegendShape(valueIndex, rect);
}

void TChartSeries::DrawLegendShape(int, const TRect& rect) {
    auto& c = *ParentChart->Canvas;
    c.DoRectangle(rect);
    const TColor back = ParentChart->LegendBackColor;
    // A symbol in the legend's own background colour would vanish. The rectangle is then drawn
    // again as an outline, with a white pen on black because the usual pen would not show there.
    if (c.Brush->GetColor() == back) {
        if (back == clBlack) c.Pen->SetColor(clWhite);
        c.Brush->SetStyle(TBrushStyle::Clear);
        c.DoRectangle(rect);
    }
    c.Pen->SetColor(clBlack);
}

int TChartSeries::CalcXPos(int index) { return HorizAxisObject->CalcXPosValue(GetxValue(index)); }
int TChartSeries::CalcYPos(int index) { return VertAxisObject->CalcYPosValue(GetyValue(index)); }
int TChartSeries::CalcXPosValue(double v) { return HorizAxisObject->CalcXPosValue(v); }
int TChartSeries::CalcYPosValue(double v) { return VertAxisObject->CalcYPosValue(v); }

// ----- copies -----

void TChartSeries::Assign(const TChartSeries& source) {
    if (&source == this) return;
    // The fields are written directly, so overridden setters do not run and the single Repaint at
    // the end covers the whole copy.
    SeriesColor = source.SeriesColor;
    ColorEachPoint = source.ColorEachPoint;
    Title = source.Title;
    ShowInLegend = source.ShowInLegend;
    ValueFormat = source.ValueFormat;
    PercentFormat = source.PercentFormat;
    Cursor = source.Cursor;
    HorizAxis = source.HorizAxis;
    VertAxis = source.VertAxis;
    CustomHorizAxis = source.CustomHorizAxis;
    CustomVertAxis = source.CustomVertAxis;
    ZOrder = source.ZOrder;
    XValues->Assign(*source.XValues);
    YValues->Assign(*source.YValues);
    Active = source.Active;
    // The axis objects are not copied, since the source may sit in another chart; they are
    // resolved again from the copied choices and this series' own chart.
    RecalcGetAxis();
    Repaint();
}

void TChartSeries::AssignValues(const TChartSeries& source) {
    // Without this test ClearLists would empty the source before the copy. The loop bypasses
    // AddXY, so OnBeforeAdd and OnAfterAdd are not raised for the copied points.
    if (&source == this) return;
    ClearLists();
    const TChartListOrder order = XValues->Order;
    XValues->Order = loNone;  // the copy keeps the source's point order
    for (int i = 0; i < source.Count(); ++i) {
        XValues->InsertChartValue(i, source.XValues->RawValue(i));
        YValues->InsertChartValue(i, source.YValues->RawValue(i));
        // A missing colour is copied as UseSeriesColor, so the point takes on the colour of this
        // series and not that of the source.
        ValueColorList.push_back(i < static_cast<int>(source.ValueColorList.size())
                                     ? source.ValueColorList[static_cast<std::size_t>(i)]
                                     : UseSeriesColor);
        LabelList.push_back(source.GetXLabel(i));
    }
    XValues->Order = order;
    Repaint();
}

// ----- value list owner -----


void TChartSeries::SwapValueIndex(int a, int b) {
    // Both raw values are read before either is written. The swap runs through the registered
    // lists, colours and labels, so that a point moves as a whole.
    for (int i = 0; i < ValueLists.Count(); ++i) {
        auto* list = ValueLists.GetValueList(i);
        const double va = list->RawValue(a);
        const double vb = list->RawValue(b);
        list->SetValue(a, vb);
        list->SetValue(b, va);
    }
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    if (ua < ValueColorList.size() && ub < ValueColorList.size()) std::swap(ValueColorList[ua], ValueColorList[ub]);
    if (ua < LabelList.size() && ub < LabelList.size()) std::swap(LabelList[ua], LabelList[ub]);
}

void TChartSeries::Repaint() {
    // Without a chart this does nothing, so a series can be filled and set up before it is
    // attached.
    if (ParentChart) ParentChart->Invalidate();
}

void TChartSeries::SetBooleanProperty(bool& variable, bool value) {
    if (variable != value) {
        variable = value;
        Repaint();
    }
}

// ----- series list -----

TChartSeries* TChartSeriesList::GetSeries(int i) const {
    if (i < 0 || i >= Count()) ThrowListIndexError(i);
    return items_[static_cast<std::size_t>(i)];
}

void TChartSeriesList::SetSeries(int i, TChartSeries* s) {
    // Called only for its range check; the returned pointer is ignored. The replaced series is
    // dropped from the list but not deleted.
    GetSeries(i);
    items_[static_cast<std::size_t>(i)] = s;
}

int TChartSeriesList::CountActive() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](auto* s) { return s->Active; }));
}

int TChartSeriesList::IndexOf(const TChartSeries* s) const {
    const auto it = std::find(items_.begin(), items_.end(), s);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Takes the pointer out and moves later series down by one. A series that is not in the list is
// ignored, and the object itself is not freed.
void TChartSeriesList::Remove(TChartSeries* s) {
    const auto it = std::find(items_.begin(), items_.end(), s);
    if (it != items_.end()) items_.erase(it);
}

// Both indexes must be valid positions; equal ones leave the order as it is.
void TChartSeriesList::Exchange(int a, int b) {
    std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
}

}  // namespace pellucor::chart
