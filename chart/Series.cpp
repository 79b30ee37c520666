/*
 * Draws line, area and point series on a chart's canvas and finds the point under a press.
 * DrawValue handles one point per call and carries the one before it in the Prev fields, so the
 * visible points must come in ascending order; DrawSegment then paints the stretch between the two
 * and the earlier point's marker. Positions exist as pixels and as real numbers, so that far-off
 * ends can be clipped without turning the line. Clicked walks the same points with the same
 * positions and gaps. The line and point classes mostly fix options of the shared base.
 */
#include "chart/Series.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/AxisPanel.h"
#include "chart/Chart.h"
#include "chart/series/SeriesMarks.h"

namespace pellucor::chart {

namespace {

// Positions within this many pixels of the origin are drawn as they are;
// a segment with an end beyond is first clipped to the plot area.
constexpr double kSafePixels = 32767.0;

// The limit itself is out: 32766.9 passes, while 32767, infinity and NaN do not.
bool Safe(double v) { return std::isfinite(v) && std::fabs(v) < kSafePixels; }

}  // namespace

// Tests the real numbers, because an integer pixel cannot express infinity or NaN. The call is
// qualified since the member's name hides the free function.
bool TCustomSeries::PixelPos::Safe() const { return pellucor::chart::Safe(xd) && pellucor::chart::Safe(yd); }

namespace {

using platform::ClipSegment;

// In the default rounding mode halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. It is used
// on clipped coordinates, which lie near the plot and fit an int.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// ---------------------------------------------------------------------------
// Pointer

TSeriesPointer::TSeriesPointer(TChartSeries* owner) : ParentSeries(owner) {
    // The callback holds owner as a raw pointer, so the series must outlive this brush.
    Brush = std::make_unique<TChartBrush>([owner] { owner->CanvasChanged(); });
    Pen = owner->CreateChartPen();
}

void TSeriesPointer::SetHorizSize(int value) {
    // Thrown before anything is stored, so the old size stays in force.
    if (value <= 0) throw ChartException("Pointer size must be greater than zero");
    ParentSeries->SetIntegerProperty(HorizSize, value);
}

void TSeriesPointer::SetVertSize(int value) {
    if (value <= 0) throw ChartException("Pointer size must be greater than zero");
    ParentSeries->SetIntegerProperty(VertSize, value);
}

void TSeriesPointer::SetStyle(TSeriesPointerStyle value) {
    if (Style == value) return;
    Style = value;
    ParentSeries->Repaint();
}

// Sets up pen and brush for one marker. UseSeriesColor in either of them stands for the colour
// passed in, and any other colour wins over it. It has to run before each marker, since drawing a
// segment leaves its own pen and brush on the canvas.
void TSeriesPointer::PrepareCanvas(TColor color) {
    auto& c = *ParentSeries->ParentChart->Canvas;
    c.AssignVisiblePen(*Pen);
    if (Pen->GetVisible() && Pen->GetColor() == UseSeriesColor) c.Pen->SetColor(color);
    c.Brush->SetStyle(Brush->GetStyle());
    c.Brush->SetColor(Brush->GetColor() == UseSeriesColor ? color : Brush->GetColor());
    // Hatched fills keep their gaps see-through.
    c.SetBackMode(cbmTransparent);
}

void TSeriesPointer::Draw(int px, int py, TColor color, TSeriesPointerStyle style) {
    DrawPointer(ParentSeries->ParentChart->View3D, px, py, HorizSize, VertSize, color, style);
}

// Expects a canvas set up by PrepareCanvas. In 3-D, rectangles and triangles become solids from
// front to back when Draw3D is set and lie flat at the front otherwise; crosses and diamonds are
// flat at the front in either case. A style without a case below draws nothing.
void TSeriesPointer::DrawPointer(bool is3D, int px, int py, int h, int v, TColor color,
                                 TSeriesPointerStyle style) {
    auto& c = *ParentSeries->ParentChart->Canvas;
    // h and v are measured from the centre to either side: px 100 with h 4 spans 96 to 104, 9
    // pixels.
    const int L = px - h, R = px + h, T = py - v, B = py + v;
    const int front = ParentSeries->FrontZ, back = ParentSeries->BackZ, mid = ParentSeries->MidZ;
    auto cross = [&] {
        // A cross has no fill to show the marker's colour, so the pen takes it even when it has a
        // colour of its own.
        c.Pen->SetColor(color);
        if (is3D) {
            c.VertLine3D(px, T, B + 1, front);
            c.HorizLine3D(L, R + 1, py, front);
        } else {
            c.DoVertLine(px, T, B + 1);
            c.DoHorizLine(L, R + 1, py);
        }
    };
    auto diagCross = [&] {
        c.Pen->SetColor(color);
        if (is3D) {
            c.LineWithZ(L, T, R + 1, B + 1, front);
            c.LineWithZ(R, T, L - 1, B + 1, front);
        } else {
            c.Line(L, T, R + 1, B + 1);
            c.Line(R, T, L - 1, B + 1);
        }
    };
    switch (style) {
        case psRectangle:
            if (!is3D)
                c.Rectangle(L, T, R + 1, B + 1);
            else if (Draw3D)
                c.Cube(L, R, T, B, front, back, Dark3D);
            else
                c.RectangleWithZ(TRect{L, T, R + 1, B + 1}, front);
            break;
        case psCircle:
            // The sphere is sized by h alone, so v has no effect on it. A canvas without full
            // rotation gets a flat ellipse at the front instead.
            if (!is3D)
                c.Ellipse(L, T, R, B);
            else if (Draw3D && c.GetSupportsFullRotation())
                c.Sphere(px, py, mid, h);
            else
                c.EllipseWithZ(L, T, R, B, front);
            break;
        case psTriangle: {
            if (!is3D) {
                const TPoint pts[3] = {{L, B}, {R, B}, {px, T}};
                // The second argument is the highest index of pts, 2 for three corners, and not
                // their number.
                c.Polygon(pts, 2);
            } else if (Draw3D) {
                c.Pyramid(true, L, T, R, B, front, back, Dark3D);
            } else {
                c.TriangleWithZ({L, B}, {R, B}, {px, T}, front);
            }
            break;
        }
        case psDownTriangle: {
            if (!is3D) {
                const TPoint pts[3] = {{L, T}, {R, T}, {px, B}};
                c.Polygon(pts, 2);
            } else if (Draw3D) {
                // B and T change places against psTriangle, which turns the pyramid upside down.
                c.Pyramid(true, L, B, R, T, front, back, Dark3D);
            } else {
                c.TriangleWithZ({L, T}, {R, T}, {px, B}, front);
            }
            break;
        }
        case psCross: cross(); break;
        case psDiagCross: diagCross(); break;
        case psStar:
            cross();
            diagCross();
            break;
        case psDiamond:
            if (!is3D) {
                const TPoint pts[4] = {{L, py}, {px, T}, {R, py}, {px, B}};
                c.Polygon(pts, 3);
            } else {
                c.PlaneWithZ({L, py}, {px, T}, {R, py}, {px, B}, front);
            }
            break;
        case psSmallDot:
            if (is3D)
                c.SetPixel3D(px, py, mid, color);
            else
                c.SetPixel(px, py, color);
            break;
    }
}

void TSeriesPointer::DrawLegendShape(TColor color, const TRect& rect, bool withLine) {
    PrepareCanvas(color);
    const int w = rect.Right - rect.Left, hgt = rect.Bottom - rect.Top;
    // Limits the marker to its legend box: at a width of 30 it may reach 10 pixels to either side
    // next to a line and 16 without one. A smaller marker keeps the size it has in the plot, and
    // it is drawn flat even for a 3-D chart.
    const int h = withLine ? w / 3 : w / 2 + 1;
    const int v = withLine ? hgt / 3 : hgt / 2 + 1;
    DrawPointer(false, (rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2, std::min(HorizSize, h),
                std::min(VertSize, v), color, Style);
}

// Only ever raises what is passed in: with HorizSize 4 a margin of 2 becomes 5 and one of 9 stays.
// A hidden pointer asks for no room.
void TSeriesPointer::CalcHorizMargins(int& left, int& right) const {
    if (!Visible || !InflateMargins) return;
    left = std::max(left, HorizSize + 1);
    right = std::max(right, HorizSize + 1);
}

void TSeriesPointer::CalcVerticalMargins(int& top, int& bottom) const {
    if (!Visible || !InflateMargins) return;
    top = std::max(top, VertSize + 1);
    bottom = std::max(bottom, VertSize + 1);
}

// Writes the plain fields past their setters, so sizes are not checked again and no repaint is
// asked for each; TCustomSeries::Assign repaints once at its end. ParentSeries is left alone,
// since this pointer goes on serving its own series.
void TSeriesPointer::Assign(const TSeriesPointer& source) {
    Brush->SetStyle(source.Brush->GetStyle());
    Brush->SetColor(source.Brush->GetColor());
    Pen->Assign(*source.Pen);
    Dark3D = source.Dark3D;
    Draw3D = source.Draw3D;
    HorizSize = source.HorizSize;
    InflateMargins = source.InflateMargins;
    Style = source.Style;
    VertSize = source.VertSize;
    Visible = source.Visible;
}

// ---------------------------------------------------------------------------
// Custom series

TCustomSeries::TCustomSeries() {
    KeepOverhangPoint = true;
    Pointer = std::make_unique<TSeriesPointer>(this);
    AreaLinesPen = CreateChartPen();
    LinePen = CreateChartPen();
}

// Releases the parts in reverse order of their creation and while the series is still whole,
// because the pointer and its brush refer back to it.
TCustomSeries::~TCustomSeries() {
    LinePen.reset();
    AreaLinesPen.reset();
    Pointer.reset();
}

void TCustomSeries::SetLineBrush(TBrushStyle v) {
    if (LineBrush == v) return;
    LineBrush = v;
    Repaint();
}

void TCustomSeries::SetAreaBrush(TBrushStyle v) {
    if (AreaBrush == v) return;
    AreaBrush = v;
    Repaint();
}

// The base line an area is filled down to. The index is not used here, yet callers pass each
// point's own and keep the previous point's base apart, so a base that changes from point to point
// fits in.
int TCustomSeries::GetOriginPos(int) {
    return VertAxisObject ? VertAxisObject->PixelEnd : (ParentChart ? ParentChart->ChartRect.Bottom : 0);
}

void TCustomSeries::LinePrepareCanvas(TColor color) {
    auto& c = *ParentChart->Canvas;
    c.AssignVisiblePen(*LinePen);
    ParentChart->CheckPenWidth(*c.Pen);
    // In 3-D the line is a filled band and the pen its outline, so the point's colour goes to the
    // brush; in a flat chart it goes to the pen.
    if (ParentChart->View3D) {
        c.Brush->SetStyle(LineBrush);
        c.Brush->SetColor(color);
    } else {
        c.Brush->SetStyle(TBrushStyle::Clear);
        if (LinePen->GetVisible()) c.Pen->SetColor(color);
    }
    // Dashed and dotted lines show the plot through their gaps.
    c.SetBackMode(cbmTransparent);
}

// A straight piece of the polyline. Ends near the plot are drawn at the
// axes' pixel positions; when an end lies far outside, the piece is clipped
// to the plot area in real numbers first, so it keeps its direction.
void TCustomSeries::DrawLine(const PixelPos& a, const PixelPos& b) {
    auto& c = *ParentChart->Canvas;
    int x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    if (!(a.Safe() && b.Safe())) {
        double fx0 = a.xd, fy0 = a.yd, fx1 = b.xd, fy1 = b.yd;
        const TRect& r = ParentChart->ChartRect;
        // The clip box exceeds the plot by more than the pen's width, which keeps the cut end of a
        // thick line outside the plot: 6 pixels for a width of 5, and never less than 2.
        const double m = std::max(2, LinePen->GetWidth() + 1);
        if (!ClipSegment(fx0, fy0, fx1, fy1, r.Left - m, r.Top - m, r.Right + m, r.Bottom + m)) return;
        x0 = Round(fx0);
        y0 = Round(fy0);
        x1 = Round(fx1);
        y1 = Round(fy1);
    }
    if (ParentChart->View3D)
        c.LineWithZ(x0, y0, x1, y1, MidZ);
    else
        c.Line(x0, y0, x1, y1);
}

// Gives pixel and exact position of point i, for drawing and for hit tests alike. StackedYPos is
// asked first; when it returns false, the point's own value is placed on the vertical axis. Both
// axis objects must be set.
TCustomSeries::PixelPos TCustomSeries::Position(int i) {
    PixelPos p{0, 0, 0.0, 0.0};
    HorizAxisObject->CalcPosValues(GetxValue(i), true, p.x, p.xd);
    if (!StackedYPos(i, p.y, p.yd)) VertAxisObject->CalcPosValues(GetyValue(i), false, p.y, p.yd);
    return p;
}

// Value at which the line from point i - 1 to point i crosses the edge at PrevX, so PrevX must be
// set and i be at least 1. With points (0, 10) and (10, 30) and the edge at x = 4 it is 10 + 20 *
// 4 / 10 = 18.
double TCustomSeries::LeftEdgeValue(int i) {
    const double x = XScreenToValue(PrevX);
    const double x0 = GetxValue(i - 1), x1 = GetxValue(i);
    const double y0 = GetyValue(i - 1), y1 = GetyValue(i);
    // Two points at one x would make the division below one by zero.
    if (x1 == x0) return y0;
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

// Paints the stretch from the Prev point to p: the 3-D band first, then the area or line, then
// markers. The marker of point i - 1 waits until the segment leaving it is drawn, so it lies over
// both of its segments; the last point has no successor and gets its marker at once.
void TCustomSeries::DrawSegment(const PixelPos& p, TColor color, bool withPointers, int i, bool isLast) {
    auto& c = *ParentChart->Canvas;
    const PixelPos prev{PrevX, PrevY, PrevXd, PrevYd};
    // Two ends in one pixel leave nothing to connect, but the markers below are still drawn. Equal
    // integers are trusted only when both positions are in the safe range.
    const bool samePixel = p.x == PrevX && p.y == PrevY && p.Safe() && prev.Safe();
    if (!samePixel && color != clNone) {
        if (ParentChart->View3D && (DrawArea || (ConnectPoints && LineBrush != TBrushStyle::Clear)) &&
            p.Safe() && prev.Safe())
            DrawBand3D(p, color, isLast);
        if (DrawArea) {
            const TColor fill = ColorEachPoint || AreaColor == UseSeriesColor ? color : AreaColor;
            c.AssignVisiblePen(*AreaLinesPen);
            if (c.Pen->GetColor() == UseSeriesColor || !AreaLinesPen->GetVisible()) c.Pen->SetColor(color);
            ParentChart->SetBrushCanvas(fill, AreaBrush, SeriesColor);
            // The right face closes the area's solid at its last point.
            if (ParentChart->View3D && isLast) c.RectangleZ(p.x, p.y, BaseLineY, FrontZ, BackZ);
            if (Stairs) {
                // A step keeps one height between two points, the previous one's or, if inverted,
                // the new one's. min and max below keep the rectangle upright when that height
                // lies under the base line.
                const int level = InvertedStairs ? p.y : PrevY;
                c.RectangleWithZ(TRect{PrevX, std::min(BaseLineY, level), p.x + 1, std::max(BaseLineY, level)},
                                 FrontZ);
            } else {
                // The corners run from the previous base over both points to the current base, so
                // each side ends on its own base line.
                c.PlaneWithZ({PrevX, PrevBaseLineY}, {PrevX, PrevY}, {p.x, p.y}, {p.x, BaseLineY}, FrontZ);
            }
        } else if (ConnectPoints && !ParentChart->View3D) {
            // This branch is for flat charts; in 3-D the line is the band painted by DrawBand3D
            // above.
            LinePrepareCanvas(color);
            if (Stairs) {
                // The corner takes the x of one end and the y of the other.
                const PixelPos corner = InvertedStairs ? PixelPos{PrevX, p.y, PrevXd, p.yd}
                                                       : PixelPos{p.x, PrevY, p.xd, PrevYd};
                DrawLine(prev, corner);
                DrawLine(corner, p);
            } else {
                DrawLine(prev, p);
            }
        }
    }
    if (withPointers && Pointer->Visible) {
        // clNone means point i - 1 was a gap and has no marker to draw.
        if (PrevColor != clNone && i > 0 && prev.Safe()) DrawPointer(PrevX, PrevY, PrevColor, i - 1);
        if (isLast && color != clNone && p.Safe()) DrawPointer(p.x, p.y, color, i);
    }
}

// The band of a line (or the top of an area) between the previous point and
// p in a 3-D chart, from the front to the back of the series' depth slot.
void TCustomSeries::DrawBand3D(const PixelPos& p, TColor color, bool isLast) {
    auto& c = *ParentChart->Canvas;
    const TColor brush = ColorEachPoint || AreaColor == UseSeriesColor ? color : AreaColor;
    c.AssignVisiblePen(*LinePen);
    if (LinePen->GetVisible()) ParentChart->CheckPenWidth(*c.Pen);
    c.Brush->SetStyle(LineBrush);
    c.Brush->SetColor(brush);
    c.SetBackMode(cbmTransparent);
    auto darken = [&] { c.Brush->SetColor(ApplyDark(brush, 64)); };
    auto restore = [&] { c.Brush->SetColor(brush); };
    int x = p.x, y = p.y, px = PrevX, py = PrevY;
    if (Stairs) {
        // Inverted stairs rise at the old x and then run at the new height; plain ones run at the
        // old height and rise at the new x. Dark3D darkens only the upright faces.
        if (InvertedStairs) {
            if (Dark3D) darken();
            c.RectangleZ(px, py, y, FrontZ, BackZ);
            if (Dark3D) restore();
            c.RectangleY(x, y, px, FrontZ, BackZ);
        } else {
            c.RectangleY(px, py, x, FrontZ, BackZ);
            if (Dark3D) darken();
            c.RectangleZ(x, y, py, FrontZ, BackZ);
            if (Dark3D) restore();
        }
        return;
    }
    // LineHeight gives a line a front face hanging down from it. An area already fills that space.
    const bool band = LineHeight > 0 && !DrawArea;
    if (band) {
        TPoint face[4] = {{x, y}, {px, py}, {px, py + LineHeight}, {x, y + LineHeight}};
        c.PlaneFour3D(face, FrontZ, FrontZ);
        if (isLast) c.RectangleZ(x, y, y + LineHeight, FrontZ, BackZ);
    }
    bool darkened = false;
    // Screen y grows downwards, so py - y is positive on a rising line. With DarkSlope 0.5 a rise
    // of 30 pixels over 40 gives 0.75 and is darkened, a rise of 10 over 40 is not. The test x !=
    // px keeps the division from zero.
    if (Dark3D && !c.GetSupportsFullRotation() && x != px && DarkSlope != 0 &&
        static_cast<double>(py - y) / (x - px) > DarkSlope) {
        darken();
        darkened = true;
        // On so steep a band the face from front to back is painted along its lower edge instead
        // of its upper one.
        if (band) {
            y += LineHeight;
            py += LineHeight;
        }
    }
    c.Plane3D(TPoint{x, y}, TPoint{px, py}, FrontZ, BackZ);
    if (darkened) restore();
}

// Handles one visible point. A color of clNone makes it a gap, and PrevColor passes that on to the
// next call.
void TCustomSeries::DrawValue(int i) {
    // A value that is not a finite number is a null point: no marker, no
    // segment into or out of it.
    TColor color = IsNull(i) ? clNone : GetValueColor(i);
    PixelPos p{0, 0, 0.0, 0.0};
    if (color != clNone) {
        p = Position(i);
        // No position at all (zero or less on a logarithmic axis): a gap like
        // a null, which still draws the marker of the point before it.
        if (!std::isfinite(p.xd) || !std::isfinite(p.yd)) color = clNone;
    }
    auto& c = *ParentChart->Canvas;
    c.Pen->SetColor(clBlack);
    if (color != clNone) c.Brush->SetColor(color);
    // After a gap the point becomes its own predecessor, so the segment has no length and nothing
    // is drawn across the gap.
    if (PrevColor == clNone) {
        PrevX = p.x;
        PrevY = p.y;
        PrevXd = p.xd;
        PrevYd = p.yd;
    }
    const bool isLast = i == LastVisibleIndex;
    BaseLineY = GetOriginPos(i);
    if (i == FirstVisibleIndex) {
        // Set once for the pass, at its first point. The value 1.0 applies when Dark3D is off or
        // the slot has no depth to divide by.
        DarkSlope = 1.0;
        if (Dark3D && ParentChart->SlotDepth3D != 0)
            DarkSlope = std::fabs(static_cast<double>(ParentChart->SlotHeight3D) / ParentChart->SlotDepth3D);
        if (i > 0) {
            const bool prevNull = IsNull(i - 1);
            // The first stretch comes from a point before the visible range. An area starts at
            // that point's true position and base, a line at the edge of the plot.
            if (DrawArea) {
                if (!prevNull) {
                    PrevX = CalcXPos(i - 1);
                    PrevY = CalcYPos(i - 1);
                    PrevXd = CalcXPosExact(i - 1);
                    PrevYd = CalcYPosExact(i - 1);
                }
                PrevBaseLineY = GetOriginPos(i - 1);
            } else {
                const TRect& r = ParentChart->ChartRect;
                // Must come before the call of LeftEdgeValue, which reads PrevX. On an inverted
                // axis the points enter from the right.
                PrevX = HorizAxisObject->Inverted() ? r.Right : r.Left;
                PrevXd = PrevX;
                if (!prevNull) {
                    // Stairs enter at the previous point's height, lines where
                    // the line between the two points crosses the edge.
                    const double v = Stairs ? GetyValue(i - 1) : LeftEdgeValue(i);
                    PrevY = CalcYPosValue(v);
                    PrevYd = VertAxisObject->CalcYPosExact(v);
                }
            }
            // Drawn without markers, since point i - 1 is not in the visible range. Point i gets
            // its own in the next call.
            if (!prevNull && color != clNone) DrawSegment(p, color, false, i, isLast);
        }
        // A single visible point has no next call that would draw its marker.
        if (isLast && Pointer->Visible && color != clNone && p.Safe()) DrawPointer(p.x, p.y, color, i);
    } else {
        DrawSegment(p, color, true, i, isLast);
    }
    // A gap leaves the Prev position as it is; PrevColor, set to clNone below, makes the next
    // point start afresh.
    if (color != clNone) {
        PrevX = p.x;
        PrevY = p.y;
        PrevXd = p.xd;
        PrevYd = p.yd;
        PrevBaseLineY = BaseLineY;
    }
    PrevColor = color;
}

void TCustomSeries::DrawPointer(int px, int py, TColor color, int valueIndex) {
    Pointer->PrepareCanvas(color);
    // A handler chooses the style point by point; without one the pointer's own Style applies.
    const TSeriesPointerStyle style = OnGetPointerStyle ? OnGetPointerStyle(this, valueIndex) : Pointer->Style;
    Pointer->Draw(px, py, color, style);
}

bool TCustomSeries::ClickedPointer(int, int px, int py, int x, int y) {
    // Both limits are strict: with HorizSize 4 a press 3 pixels to the side hits and one 4 pixels
    // away misses. The whole box counts, whatever shape the style draws.
    return std::abs(px - x) < Pointer->HorizSize && std::abs(py - y) < Pointer->VertSize;
}

// Clips far-off ends as DrawLine does, so that the test follows the piece on the screen, though
// with a fixed margin of 2 pixels. A piece that misses the plot cannot be hit.
bool TCustomSeries::SegmentHit(const PixelPos& a, const PixelPos& b, int x, int y) {
    int x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    if (!(a.Safe() && b.Safe())) {
        double fx0 = a.xd, fy0 = a.yd, fx1 = b.xd, fy1 = b.yd;
        const TRect& r = ParentChart->ChartRect;
        if (!ClipSegment(fx0, fy0, fx1, fy1, r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2)) return false;
        x0 = Round(fx0);
        y0 = Round(fy0);
        x1 = Round(fx1);
        y1 = Round(fy1);
    }
    return PointInLine(TPoint{x, y}, x0, y0, x1, y1);
}

// Returns the index of the point hit, or -1. The base class goes first, then the visible points in
// ascending order, and the first match wins. Each point's marker is tested before the segment
// leading to it. A hit on a segment or on the area under it counts for its starting point: between
// points 3 and 4 the answer is 3.
int TCustomSeries::Clicked(int x, int y) {
    // Points are clipped to the plot area: nothing of them shows outside it,
    // so a press there (on an axis, a title or the legend) finds no point.
    // Its edges count as inside: a point at an axis end (a Bode plot's
    // highest frequency) sits on them, with part of its marker showing.
    if (ParentChart && ParentChart->ClipPoints && !ParentChart->View3D) {
        const TRect& r = ParentChart->ChartRect;
        if (x < r.Left || x > r.Right || y < r.Top || y > r.Bottom) return -1;
    }
    if (ParentChart) ParentChart->Canvas->Calculate2DPosition(x, y, FrontZ);
    int result = TChartSeries::Clicked(x, y);
    if (result != -1 || FirstVisibleIndex < 0 || LastVisibleIndex < 0) return result;
    if (!HorizAxisObject || !VertAxisObject) return -1;
    PixelPos prev{0, 0, 0.0, 0.0};
    // True only while the point before t has a position, so no segment is tested across a gap.
    bool prevDrawn = false;
    for (int t = FirstVisibleIndex; t <= LastVisibleIndex && t < Count(); ++t) {
        // A null point is drawn nowhere, so nothing of it can be hit.
        if (IsNull(t)) {
            prevDrawn = false;
            continue;
        }
        const PixelPos p = Position(t);
        if (!std::isfinite(p.xd) || !std::isfinite(p.yd)) {
            prevDrawn = false;
            continue;
        }
        if (p.Safe() && Pointer->Visible && ClickedPointer(t, p.x, p.y, x, y)) {
            if (OnClickPointer) OnClickPointer(this, t, x, y);
            return t;
        }
        if (p.Safe() && p.x == x && p.y == y) return t;
        if (t > FirstVisibleIndex && SegmentsClickable && prevDrawn) {
            bool hit = false;
            if (!Stairs) {
                hit = SegmentHit(prev, p, x, y);
            } else {
                const PixelPos corner = InvertedStairs ? PixelPos{prev.x, p.y, prev.xd, p.yd}
                                                       : PixelPos{p.x, prev.y, p.xd, prev.yd};
                hit = SegmentHit(prev, corner, x, y) || SegmentHit(corner, p, x, y);
            }
            if (hit) return t - 1;
            if (DrawArea) {
                // Runs along the two points and back along their base lines. The 3 passed below is
                // the last index of poly, not the number of corners.
                const TPoint poly[4] = {{prev.x, prev.y}, {p.x, p.y}, {p.x, GetOriginPos(t)}, {prev.x, GetOriginPos(t - 1)}};
                if (PointInPolygon(TPoint{x, y}, poly, 3)) return t - 1;
            }
        }
        prev = p;
        prevDrawn = true;
    }
    return -1;
}

void TCustomSeries::DrawLegendShape(int valueIndex, const TRect& rect) {
    const TColor color = valueIndex == -1 ? SeriesColor : GetValueColor(valueIndex);
    auto& c = *ParentChart->Canvas;
    auto legendLine = [&] {
        LinePrepareCanvas(color);
        // LinePrepareCanvas gives the colour to the brush in a 3-D chart, but this line is flat,
        // so the pen needs it in either case.
        c.Brush->SetStyle(TBrushStyle::Clear);
        if (LinePen->GetVisible()) c.Pen->SetColor(color);
        c.DoHorizLine(rect.Left, rect.Right, (rect.Top + rect.Bottom) / 2);
    };
    if (Pointer->Visible) {
        if (ConnectPoints) legendLine();
        // Comes after the line so that the marker lies on top; a visible line pen makes the marker
        // smaller to leave some of the line showing.
        Pointer->DrawLegendShape(color, rect, LinePen->GetVisible());
    } else if (!ConnectPoints || DrawArea) {
        TChartSeries::DrawLegendShape(valueIndex, rect);
    } else if (ParentChart->View3D) {
        // In a 3-D plot the line is a band, so its legend entry is a filled box.
        LinePrepareCanvas(color);
        c.DoRectangle(rect);
    } else {
        legendLine();
    }
}

void TCustomSeries::CalcHorizMargins(int& left, int& right) {
    TChartSeries::CalcHorizMargins(left, right);
    Pointer->CalcHorizMargins(left, right);
    // Steps run parallel to the edges of the plot, so one at an extreme value lies along the edge
    // with its full pen width and needs that much room.
    if (Stairs && ConnectPoints) {
        left = std::max(left, LinePen->GetWidth());
        right = std::max(right, LinePen->GetWidth());
    }
}

void TCustomSeries::CalcVerticalMargins(int& top, int& bottom) {
    TChartSeries::CalcVerticalMargins(top, bottom);
    Pointer->CalcVerticalMargins(top, bottom);
    if (Stairs && ConnectPoints) {
        top = std::max(top, LinePen->GetWidth());
        bottom = std::max(bottom, LinePen->GetWidth() + 1);
    }
    // The band hangs LineHeight pixels below its line, so the lowest point needs this much room
    // beneath it.
    if (LineHeight > 0 && !DrawArea) bottom = std::max(bottom, LineHeight);
}

void TCustomSeries::Assign(const TChartSeries& base) {
    TChartSeries::Assign(base);
    const auto* source = dynamic_cast<const TCustomSeries*>(&base);
    // A source of another kind has only the base fields to give, which are copied by now; a series
    // assigned to itself has nothing more to copy.
    if (!source || source == this) return;
    // ConnectPoints is not among these fields: the line and point classes set it themselves after
    // this call.
    AreaBrush = source->AreaBrush;
    AreaColor = source->AreaColor;
    AreaLinesPen->Assign(*source->AreaLinesPen);
    Dark3D = source->Dark3D;
    DrawArea = source->DrawArea;
    InvertedStairs = source->InvertedStairs;
    LineBrush = source->LineBrush;
    LineHeight = source->LineHeight;
    LinePen->Assign(*source->LinePen);
    Pointer->Assign(*source->Pointer);
    Stairs = source->Stairs;
    Repaint();
}

// ---------------------------------------------------------------------------

TLineSeries::TLineSeries() {
    ConnectPoints = true;
    Pointer->Visible = false;
    SingleFunctionPoint = false;
}

// Leaves the colour as the caller passed it and hands back the line's brush style through style.
void TLineSeries::PrepareLegendCanvas(int, TColor&, TBrushStyle& style) {
    ParentChart->Canvas->AssignVisiblePen(*LinePen);
    style = LineBrush;
}

void TLineSeries::Assign(const TChartSeries& source) {
    TCustomSeries::Assign(source);
    // Any other source, such as a point series, may bring a visible pointer along; only another
    // line series passes its own setting on.
    if (!dynamic_cast<const TLineSeries*>(&source)) Pointer->Visible = false;
    DrawArea = false;
    ConnectPoints = true;
}

TPointSeries::TPointSeries() {
    ConnectPoints = false;
    SegmentsClickable = false;
    // Point marks sit right on their point, without an arrow.
    Marks->ArrowLength = 0;
}

void TCustomSeries::DrawMark(int valueIndex, const std::string& text, TSeriesMarkPosition& position) {
    Marks->ZPosition = FrontZ;
    // Moves ArrowTo and LeftTop up together, up being the smaller y, and changes the caller's
    // position in doing so. With the length 0 that TPointSeries sets, nothing moves.
    position.ArrowTo.y -= Marks->ArrowLength;
    position.LeftTop.y -= Marks->ArrowLength;
    TChartSeries::DrawMark(valueIndex, text, position);
}

void TPointSeries::SetColorEachPoint(bool value) {
    TCustomSeries::SetColorEachPoint(value);
    // A fixed brush colour would win over each point's colour in PrepareCanvas. Switching the
    // option off again leaves UseSeriesColor in place.
    if (value) Pointer->Brush->SetColor(UseSeriesColor);
}

// The base copy may bring a hidden pointer or a filled area from a line or area source, so the
// settings of a pure point series are put back afterwards.
void TPointSeries::Assign(const TChartSeries& source) {
    TCustomSeries::Assign(source);
    Pointer->Visible = true;
    DrawArea = false;
    ConnectPoints = false;
    SegmentsClickable = false;
}

void RegisterStandardSeries() {
    // Registering again is ignored by the registry.
    RegisterChartSeries("TLineSeries", [] { return new TLineSeries; }, "Line", "Standard", 2);
    RegisterChartSeries("TPointSeries", [] { return new TPointSeries; }, "Point", "Standard", 2);
}

}  // namespace pellucor::chart
