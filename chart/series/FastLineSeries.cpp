/*
 * Draws the points as one polyline in a single pen and finds the point or segment under the mouse.
 * A full draw sets up the canvas in DrawAllValues and then goes point by point through DrawValue,
 * which continues from the position the call before it left. LastX, LastY and gap_ carry that
 * state, so DrawValue relies on being called in index order. With AutoRepaint off, NotifyNewValue
 * sets the same state by hand and draws just the newest segment.
 */
#include "chart/series/FastLineSeries.h"

#include <cmath>

#include "chart/AxisPanel.h"
#include "chart/ChartProcs.h"
#include "chart/series/SeriesMarks.h"

namespace pellucor::chart {

TFastLineSeries::TFastLineSeries() {
    LinePen = CreateChartPen();
    SingleFunctionPoint = false;
    KeepOverhangPoint = true;
}

// The series colour is taken from the new pen, so pen and series keep one colour; assigning
// LinePen directly would leave SeriesColor behind.
void TFastLineSeries::SetLinePen(const TChartPen& pen) {
    LinePen->Assign(pen);
    SetSeriesColor(LinePen->GetColor());
}

void TFastLineSeries::SetSeriesColor(TColor value) {
    TChartSeries::SetSeriesColor(value);
    LinePen->SetColor(value);
}

void TFastLineSeries::PrepareCanvas() {
    auto& c = *ParentChart->Canvas;
    c.AssignVisiblePen(*LinePen);
    ParentChart->CheckPenWidth(*c.Pen);
    c.Brush->SetStyle(TBrushStyle::Clear);
}

bool TFastLineSeries::IsFinitePoint(int valueIndex) const {
    return std::isfinite(GetxValue(valueIndex)) && std::isfinite(GetyValue(valueIndex));
}

void TFastLineSeries::NotifyNewValue(TChartSeries* sender, int valueIndex) {
    // The new segment alone goes straight onto the picture the chart shows;
    // without one (never drawn, or drawn only onto a canvas lent for the
    // draw) the chart is repainted instead: between draws the chart's
    // canvas has nothing to draw on.
    TCanvas* target = ParentChart && ParentChart->Canvas ? ParentChart->PictureCanvas() : nullptr;
    if (AutoRepaint || !target || !HorizAxisObject || !VertAxisObject || !ParentChart->DrawnOnce()) {
        TChartSeries::NotifyNewValue(sender, valueIndex);
        return;
    }
    auto& c = *ParentChart->Canvas;
    TCanvas* saved = c.ReferenceCanvas;
    c.SetCanvas(target);
    PrepareCanvas();
    // Point 5 gets its segment from point 4. Point 0 starts from itself, so DrawValue finds the
    // same pixel and draws nothing.
    const int from = valueIndex > 0 ? valueIndex - 1 : 0;
    // After a point without a finite value there is nothing to join to: with gap_ set, DrawValue
    // just moves to the new point.
    gap_ = !IsFinitePoint(from);
    if (!gap_) {
        LastX = CalcXPos(from);
        LastY = CalcYPos(from);
        if (ParentChart->View3D) c.MoveTo3D(LastX, LastY, MidZ);
        else c.MoveTo(LastX, LastY);
    }
    const int first = FirstVisibleIndex;
    FirstVisibleIndex = -1;  // not the first point: a line from the last position
    DrawValue(valueIndex);
    // Clicked and the next draw read this index, so the -1 must not outlast the call.
    FirstVisibleIndex = first;
    c.SetCanvas(saved);
    // The window shows the picture again (its buffer holds the segment now).
    if (ParentChart->OnInvalidateWindow) ParentChart->OnInvalidateWindow();
    // This path bypasses the base handler, so the add event is sent from here.
    NotifyValue(veAdd, valueIndex);
}

void TFastLineSeries::AssignSeries(TChartSeries& source) {
    if (auto* f = dynamic_cast<TFastLineSeries*>(&source); f && f != this) {
        AutoRepaint = f->AutoRepaint;
        LinePen->Assign(*f->LinePen);
    }
    TChartSeries::AssignSeries(source);
}

void TFastLineSeries::Assign(const TChartSeries& source) {
    if (auto* f = dynamic_cast<const TFastLineSeries*>(&source); f && f != this) {
        AutoRepaint = f->AutoRepaint;
        LinePen->Assign(*f->LinePen);
    }
    TChartSeries::Assign(source);
}

void TFastLineSeries::DrawAllValues() {
    PrepareCanvas();
    gap_ = false;
    TChartSeries::DrawAllValues();
}

void TFastLineSeries::DrawValue(int valueIndex) {
    auto& c = *ParentChart->Canvas;
    const bool is3D = ParentChart->View3D;
    // A point without a finite value has no position: the line breaks there
    // and goes on from the next point.
    if (!IsFinitePoint(valueIndex)) {
        gap_ = true;
        return;
    }
    const int x = CalcXPos(valueIndex);
    const int y = CalcYPos(valueIndex);
    // The first visible point also starts afresh when its hidden left neighbour has no finite
    // value.
    if (gap_ || (valueIndex == FirstVisibleIndex && valueIndex > 0 && !IsFinitePoint(valueIndex - 1))) {
        gap_ = false;
        if (is3D) c.MoveTo3D(x, y, MidZ);
        else c.MoveTo(x, y);
    } else if (valueIndex != FirstVisibleIndex) {
        // Neighbouring points often fall on one pixel; a line of no length would add nothing.
        if (x == LastX && y == LastY) return;
        if (is3D) c.LineTo3D(x, y, MidZ);
        else c.LineTo(x, y);
    } else if (valueIndex <= 0) {
        if (is3D) c.MoveTo3D(x, y, MidZ);
        else c.MoveTo(x, y);
    } else {
        // The first visible point is not the series' first: with FirstVisibleIndex 10 the segment
        // from point 9 is drawn, so the line enters from the edge instead of starting at point 10.
        const int px = CalcXPos(valueIndex - 1);
        const int py = CalcYPos(valueIndex - 1);
        if (is3D) c.LineWithZ(px, py, x, y, MidZ);
        else c.Line(px, py, x, y);
    }
    LastX = x;
    LastY = y;
}

void TFastLineSeries::DrawMark(int valueIndex, const std::string& text, TSeriesMarkPosition& position) {
    // Arrow end and text box rise together, while ArrowFrom stays at the point, which leaves room
    // for the arrow.
    position.ArrowTo.y -= Marks->ArrowLength;
    position.LeftTop.y -= Marks->ArrowLength;
    TChartSeries::DrawMark(valueIndex, text, position);
}

int TFastLineSeries::Clicked(int x, int y) {
    if (FirstVisibleIndex < 0 || LastVisibleIndex < 0) return -1;
    if (ParentChart && ParentChart->Canvas) ParentChart->Canvas->Calculate2DPosition(x, y, MidZ);
    const TPoint p{x, y};
    int px = 0, py = 0;
    for (int t = FirstVisibleIndex; t <= LastVisibleIndex; ++t) {
        const int tx = CalcXPos(t);
        const int ty = CalcYPos(t);
        if (tx == x && ty == y) return t;
        // A hit on a segment gives the point it starts from: between points 3 and 4 the answer is
        // 3. The first visible point has no px, py yet.
        if (t > FirstVisibleIndex && PointInLine(p, tx, ty, px, py)) return t - 1;
        px = tx;
        py = ty;
    }
    return -1;
}

void TFastLineSeries::DrawLegendShape(int, const TRect& rect) {
    PrepareCanvas();
    ParentChart->Canvas->DoHorizLine(rect.Left, rect.Right, (rect.Top + rect.Bottom) / 2);
}

}  // namespace pellucor::chart
