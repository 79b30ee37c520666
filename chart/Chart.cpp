/*
 * Implements the chart itself: walls, titles and legend, the layout they take part in, mouse
 * zooming and panning, export calls and the registry of series types. During a draw, titles and
 * legend cut their space out of the shared ChartRect, then CalcAxisRect fits the axes into what is
 * left and CalcSeriesRect adds room for the series. Mouse events are matched to a chart part by
 * CalcClickedPart, using rectangles stored by the last draw, and may start a zoom or a pan. Both
 * change axis ranges and share one saved set of scales that UndoZoom restores. The free functions
 * at the end create, clone and replace series through the registry.
 */
#include "chart/Chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace pellucor::chart {

using platform::MulDiv;
using platform::RoundHalfEven;

TMouseButton ChartZoomMouseButton = mbLeft;
TMouseButton ChartScrollMouseButton = mbRight;
// Zero means no modifier key is required, because masking the shift state with 0 gives 0 again.
TShiftState ChartZoomKeyShift = 0;
TShiftState ChartScrollKeyShift = 0;
// Each animation step covers 1/factor of the distance still left, so the factor must not be zero,
// and larger values move more slowly.
double AnimatedZoomFactor = 3.0;

// ---------------------------------------------------------------------------
// Walls

TChartWall::TChartWall(TCustomChart* chart) : ParentChart(chart) {
    // The callbacks keep the plain chart pointer, so the chart has to outlive its walls; it owns
    // them, which ensures that.
    Brush = std::make_unique<TChartBrush>([chart] { chart->CanvasChanged(); });
    Pen = std::make_unique<TChartPen>([chart] { chart->CanvasChanged(); });
}

void TChartWall::SetColor(TColor value) { ParentChart->SetColorProperty(Color, value); }
void TChartWall::SetDark3D(bool value) { ParentChart->SetBooleanProperty(Dark3D, value); }
void TChartWall::SetSize(int value) { ParentChart->SetIntegerProperty(Size, value); }

// Plain fields are written directly instead of through the setters. DefaultColor is not taken
// over, as it belongs to the wall's role in the chart.
void TChartWall::Assign(const TChartWall& source) {
    Brush->SetStyle(source.Brush->GetStyle());
    Brush->SetColor(source.Brush->GetColor());
    Color = source.Color;
    Dark3D = source.Dark3D;
    Pen->Assign(*source.Pen);
    Size = source.Size;
}

// ---------------------------------------------------------------------------
// Title and foot

TChartTitle::TChartTitle(TCustomChart* chart) : TChartFontObject(chart), Chart(chart) {
    Brush = std::make_unique<TChartBrush>([chart] { chart->CanvasChanged(); });
    Frame = std::make_unique<TChartHiddenPen>([chart] { chart->CanvasChanged(); });
    Font->SetColor(clBlue);
}

void TChartTitle::SetText(const std::vector<std::string>& lines) {
    Text = lines;
    Chart->Invalidate();
}

void TChartTitle::Clear() {
    Text.clear();
    Chart->Invalidate();
}

void TChartTitle::Add(const std::string& line) {
    Text.push_back(line);
    Chart->Invalidate();
}

void TChartTitle::SetAlignment(TAlignment value) {
    if (Alignment == value) return;
    Alignment = value;
    Chart->Invalidate();
}

void TChartTitle::SetVisible(bool value) { Chart->SetBooleanProperty(Visible, value); }
void TChartTitle::SetAdjustFrame(bool value) { Chart->SetBooleanProperty(AdjustFrame, value); }
void TChartTitle::SetColor(TColor value) { Chart->SetColorProperty(Color, value); }

// Tests the rectangle stored by the last Draw. Left and top edges count as inside, right and
// bottom do not, and a hidden title is not hit.
bool TChartTitle::Clicked(int x, int y) const {
    return Visible && x >= TitleRect.Left && x < TitleRect.Right && y >= TitleRect.Top && y < TitleRect.Bottom;
}

// Draws the title at the top or the foot at the bottom of the current ChartRect, then moves that
// edge inwards. Whatever draws next gets the remaining area, so the order of calls decides the
// layout.
void TChartTitle::Draw(bool onTop) {
    auto& c = *Chart->Canvas;
    TRect& cr = Chart->ChartRect;
    Chart->FontCanvas(*Font);
    const int h = c.FontHeight();
    // Background.
    if (Color == UseSeriesColor) {
        if (Brush->GetStyle() == TBrushStyle::Solid) {
            if (Brush->GetColor() == UseSeriesColor) {
                c.Brush->SetStyle(TBrushStyle::Clear);
            } else {
                SetColor(Brush->GetColor());
                c.Brush->SetStyle(TBrushStyle::Solid);
            }
        } else {
            c.Brush->SetStyle(Brush->GetStyle());
            c.Brush->SetColor(Brush->GetColor());
            c.SetBackMode(cbmTransparent);
        }
    } else if (Brush->GetStyle() == TBrushStyle::Solid) {
        c.Brush->SetStyle(TBrushStyle::Solid);
        c.Brush->SetColor(Color);
    } else {
        c.Brush->SetStyle(Brush->GetStyle());
        c.Brush->SetColor(Brush->GetColor());
        c.SetBackMode(cbmOpaque);
        c.SetBackColor(Color);
    }
    // A frame without a colour of its own counts as no frame, and then takes up no space either.
    const bool framed = Frame->GetVisible() && Frame->GetColor() != UseSeriesColor;
    const int fw = framed ? Frame->GetWidth() : 0;
    const int lines = static_cast<int>(Text.size());
    TRect r;
    r.Left = cr.Left + fw;
    r.Right = cr.Right - fw;
    if (onTop) {
        r.Top = cr.Top + fw;
        r.Bottom = r.Top + lines * h;
    } else {
        r.Bottom = cr.Bottom - fw;
        r.Top = r.Bottom - lines * h;
    }
    const int left = r.Left, right = r.Right, top = r.Top, bottom = r.Bottom;
    TitleRect = r;
    if (framed) {
        c.AssignVisiblePen(*Frame);
    } else {
        c.Pen->SetStyle(TPenStyle::Clear);
    }
    const int pw = framed ? Frame->GetWidth() : 0;
    // The text keeps to the inner rectangle saved above, while TitleRect grows by the pen width so
    // that the frame is part of the clickable area.
    TitleRect = TRect{TitleRect.Left - pw, TitleRect.Top - pw, TitleRect.Right + pw, TitleRect.Bottom + pw};
    const int wW = c.TextWidth("W");
    if (framed || c.Brush->GetStyle() != TBrushStyle::Clear) {
        if (AdjustFrame) {
            int widest = 0;
            for (const auto& line : Text) widest = std::max(widest, c.TextWidth(line));
            // Half a letter W is left free on both sides of the widest line. With a text of 100
            // and a W of 12 the box is 112 wide, and centred on 200 it runs from 144 to 256.
            const int w = widest + wW;
            if (Alignment == taLeftJustify) {
                TitleRect.Right = TitleRect.Left + w;
            } else if (Alignment == taRightJustify) {
                TitleRect.Left = TitleRect.Right - w;
            } else {
                const int mid = (TitleRect.Left + TitleRect.Right) / 2;
                TitleRect.Left = mid - w / 2;
                TitleRect.Right = mid + w / 2;
            }
        }
        c.DoRectangle(TitleRect);
    }
    c.SetBackMode(cbmTransparent);
    c.Brush->SetStyle(TBrushStyle::Clear);
    c.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    for (int k = 0; k < lines; ++k) {
        const std::string& line = Text[static_cast<std::size_t>(k)];
        // Foot lines are counted up from the bottom edge: with 3 lines of height 15, the first
        // starts 45 above it and the last 15 above it.
        const int y = onTop ? top + k * h : bottom - (lines - k) * h;
        const int tw = c.TextWidth(line);
        int x;
        if (Alignment == taLeftJustify)
            x = left + wW / 2;
        else if (Alignment == taRightJustify)
            x = right - tw - wW / 2;
        else
            x = (left + right) / 2 - tw / 2;
        c.TextOut(x, y, line);
    }
    // Two lines of 15 with a 1 pixel frame, starting at 5, give top 6 and bottom 36, so the chart
    // area begins at 37 plus ChartTitleFootDistance. An empty text adds no distance.
    if (onTop)
        cr.Top = bottom + (framed ? fw : 0) + (lines > 0 ? ChartTitleFootDistance : 0);
    else
        cr.Bottom = top - (framed ? fw : 0) - (lines > 0 ? ChartTitleFootDistance : 0);
    // ChartRect was edited in place, so the width, height and centre derived from it must be
    // refreshed before the legend or the axes read them.
    Chart->ReCalcWidthHeight();
}

void TChartTitle::Assign(const TChartTitle& source) {
    AdjustFrame = source.AdjustFrame;
    Alignment = source.Alignment;
    Brush->SetStyle(source.Brush->GetStyle());
    Brush->SetColor(source.Brush->GetColor());
    Color = source.Color;
    Frame->Assign(*source.Frame);
    Text = source.Text;
    Visible = source.Visible;
    TChartFontObject::Assign(source);
}

// ---------------------------------------------------------------------------
// Legend

TCustomChartLegend::TCustomChartLegend(TCustomChart* chart) : TChartFontObject(chart), Chart(chart) {
    Brush = std::make_unique<TChartBrush>([chart] { chart->CanvasChanged(); });
    // A solid brush makes the legend fill with its Color; other styles draw their pattern over
    // that colour.
    Brush->SetStyle(TBrushStyle::Solid);
    DividingLines = std::make_unique<TChartHiddenPen>([chart] { chart->CanvasChanged(); });
    Frame = std::make_unique<TChartPen>([chart] { chart->CanvasChanged(); });
}

void TCustomChartLegend::Set(int& field, int value) { Chart->SetIntegerProperty(field, value); }
void TCustomChartLegend::Set(bool& field, bool value) { Chart->SetBooleanProperty(field, value); }

// The percentage has two uses: the vertical start of a legend at the left or right, and the
// sideways shift of one at the top or bottom. A value out of range throws before anything is
// changed.
void TCustomChartLegend::SetTopLeftPos(int value) {
    if (value < 0 || value > 100) throw LegendException("Top Legend Position must be between 0 and 100 %");
    Set(TopPos, value);
}

void TCustomChartLegend::SetFirstValue(int value) {
    if (value < 0) throw LegendException("First Legend Value must be > 0");
    Set(FirstValue, value);
}

void TCustomChartLegend::SetColorWidth(int value) {
    // The percentage sets the symbol's width relative to the text width, not to the whole legend.
    if (value < 0 || value > 100) throw LegendException("Legend Color Width must be between 0 and 100 %");
    Set(ColorWidth, value);
}

void TCustomChartLegend::SetVisible(bool value) { Set(Visible, value); }
void TCustomChartLegend::SetInverted(bool value) { Set(Inverted, value); }
void TCustomChartLegend::SetMaxNumRows(int value) { Set(MaxNumRows, value); }
void TCustomChartLegend::SetHorizMargin(int value) { Set(HorizMargin, value); }
void TCustomChartLegend::SetVertMargin(int value) { Set(VertMargin, value); }
void TCustomChartLegend::SetResizeChart(bool value) { Set(ResizeChart, value); }
void TCustomChartLegend::SetColor(TColor value) { Chart->SetColorProperty(Color, value); }
void TCustomChartLegend::SetShadowColor(TColor value) { Chart->SetColorProperty(ShadowColor, value); }
void TCustomChartLegend::SetShadowSize(int value) { Set(ShadowSize, value); }

void TCustomChartLegend::SetAlignment(TLegendAlignment value) {
    if (Alignment == value) return;
    Alignment = value;
    Chart->Invalidate();
}

void TCustomChartLegend::SetTextStyle(TLegendTextStyle value) {
    if (TextStyle == value) return;
    TextStyle = value;
    Chart->Invalidate();
}

void TCustomChartLegend::SetLegendStyle(TLegendStyle value) {
    if (LegendStyle == value) return;
    LegendStyle = value;
    // Resolved at once, so item counts and texts asked for before the next draw already follow the
    // new style.
    CalcLegendStyle();
    Chart->Invalidate();
}

// LegendStyle keeps the user's choice and EffectiveStyle the resolved one. With lsAuto the answer
// depends on the number of active series, so Draw works it out again each time.
void TCustomChartLegend::CalcLegendStyle() {
    EffectiveStyle = LegendStyle;
    if (LegendStyle == lsAuto) EffectiveStyle = Chart->SeriesList.CountActive() > 1 ? lsSeries : lsValues;
}

// Counts what is left after skipping FirstValue items: 10 items with FirstValue 3 give 7. Values
// styles take their items from the first active series; with none the result is 0.
int TCustomChartLegend::TotalLegendItems() {
    int result = 0;
    if (EffectiveStyle == lsSeries || EffectiveStyle == lsLastValues) {
        for (auto* s : Chart->SeriesList)
            if (s->Active && s->ShowInLegend) ++result;
    } else {
        TChartSeries* first = Chart->GetASeries();
        if (first && first->ShowInLegend) result = first->CountLegendItems();
    }
    return std::max(0, result - FirstValue);
}

std::string TCustomChartLegend::FormattedValue(TChartSeries* series, int valueIndex) {
    // An index of -1 stands for no point, as arises for the last value of an empty series.
    if (valueIndex == -1) return {};
    std::string text = series->LegendString(valueIndex, TextStyle);
    // A legend entry occupies a single row, so line breaks in the text become spaces.
    std::replace(text.begin(), text.end(), TeeLineSeparator, ' ');
    return text;
}

std::string TCustomChartLegend::FormattedLegend(int index) {
    switch (EffectiveStyle) {
        case lsSeries: {
            // The index-th series that is active and shown in the legend.
            TChartSeries* s = Chart->ActiveSeriesLegend(index);
            if (!s) return {};
            return Chart->SeriesTitleLegend(Chart->SeriesList.IndexOf(s));
        }
        case lsValues: return Chart->FormattedValueLegend(Chart->GetASeries(), index);
        case lsLastValues: {
            if (index < 0 || index >= Chart->SeriesCount()) return {};
            TChartSeries* s = Chart->GetSeries(index);
            // An empty series yields index -1 here, which FormattedValue turns into an empty text.
            return Chart->FormattedValueLegend(s, s->Count() - 1);
        }
        default: return {};
    }
}

// A count of -1 measures all items. The canvas must already carry the legend font. Texts come from
// the chart's FormattedLegend, so changes made by OnGetLegendText are measured too, and that event
// fires more than once per draw.
int TCustomChartLegend::MaxLegendWidth(int count) {
    const int total = TotalLegendItems();
    const int n = count == -1 ? total : std::min(count, total);
    int result = 0;
    auto& c = *Chart->Canvas;
    for (int i = FirstValue; i < FirstValue + n; ++i) result = std::max(result, c.TextWidth(Chart->FormattedLegend(i)));
    return result;
}

// Tells how many items of itemSize fit from start on, counting rows for a vertical legend and
// columns otherwise. A ChartRect bottom of 300, a start of 50, a pen of 1 and rows of 15 give (300
// - 50 - 2) / 15 = 16, limited to the items there are.
int TCustomChartLegend::MaxLegendValues(int start, int itemSize) {
    // Room for the frame's pen at both ends, drawn or not.
    const int fw = Frame->GetWidth();
    if (GetVertical()) {
        if (start >= Chart->ChartRect.Bottom || itemSize <= 0) return 0;
        return std::min(TotalLegendItems(), (Chart->ChartRect.Bottom - start - 2 * fw) / itemSize);
    }
    if (start >= Chart->ChartRect.Right || itemSize <= 0) return 0;
    return std::min(TotalLegendItems(), (Chart->ChartRectWidth - 2 * fw - start) / itemSize);
}

// Works in stages: measure the texts, fix the vertical extent and the row count, fix the
// horizontal extent, paint box and items, then take the space from ChartRect. LegendRect, RowCount
// and ColumnCount stay behind for Clicked.
void TCustomChartLegend::Draw() {
    auto& c = *Chart->Canvas;
    TRect& cr = Chart->ChartRect;
    CalcLegendStyle();
    Chart->LegendBackColor = Color;
    Chart->FontCanvas(*Font);
    const int h = c.FontHeight();
    const bool frameVisible = Frame->GetVisible();
    const int fw = Frame->GetWidth();
    int w = MaxLegendWidth(-1) + 4;
    SymbolWidth = RoundHalfEven(ColorWidth * w / 100.0);
    const int total = TotalLegendItems();
    TRect R{};
    auto columnsAndRows = [&] {
        // The width used here comes from the longest of all items, since which of them will be
        // shown is not known yet.
        ColumnCount = MaxLegendValues(8, w + SymbolWidth + 8);
        if (ColumnCount > 0) {
            // Rounds up, so 7 items in 3 columns need 3 rows. If MaxNumRows is 2, 6 items are
            // shown and the seventh is dropped.
            RowCount = total / ColumnCount + (total % ColumnCount ? 1 : 0);
            RowCount = std::min(RowCount, MaxNumRows);
        } else {
            RowCount = 0;
        }
    };
    switch (Alignment) {
        case laTop:
            R.Top = cr.Top + (frameVisible ? fw + 1 : 0);
            columnsAndRows();
            R.Bottom = R.Top + RowCount * h + 2;
            break;
        case laBottom:
            R.Bottom = cr.Bottom - ShadowSize - (frameVisible ? fw + 1 : 0);
            columnsAndRows();
            R.Top = R.Bottom - RowCount * h - 2;
            break;
        default: {
            const TRect& pr = Chart->PanelRect;
            // Placed relative to the whole panel rather than the shrinking ChartRect, so a title
            // drawn earlier does not move a side legend.
            R.Top = pr.Top + RoundHalfEven(TopPos * (pr.Bottom - pr.Top) / 100.0);
            ColumnCount = 1;
            RowCount = MaxLegendValues(R.Top, h);
            R.Bottom = R.Top + RowCount * h + 2;
            break;
        }
    }
    int tx = 0, sx = 0, shown = 0;
    switch (Alignment) {
        case laLeft:
            // Measured again for just the rows that fit, so a long text further down does not
            // widen the box.
            w = MaxLegendWidth(RowCount);
            // With ChartRect.Left 10, a visible pen of 1, text width 50 and ColorWidth 20, the box
            // starts at 12, the symbol at 16 with width 12, the text at 32, and the box ends at
            // 84.
            R.Left = cr.Left + (frameVisible ? fw + 1 : 0);
            sx = R.Left + 4;
            SymbolWidth = RoundHalfEven((w + 10) * ColorWidth / 100.0);
            tx = sx + SymbolWidth + 4;
            R.Right = tx + w + 2;
            shown = RowCount;
            break;
        case laRight:
            w = MaxLegendWidth(RowCount);
            // The right side is built from the outer edge inwards, leaving room for the shadow
            // first.
            R.Right = cr.Right - (frameVisible ? fw + 1 : 0) - ShadowSize;
            tx = R.Right - w - 2;
            SymbolWidth = RoundHalfEven((w + 10) * ColorWidth / 100.0);
            sx = tx - SymbolWidth - 4;
            R.Left = sx - 4;
            shown = RowCount;
            break;
        default: {
            int bw = (SymbolWidth + w + 4) * ColumnCount + 8;
            bw = std::min(Chart->ChartRectWidth, bw + 2 * ShadowSize);
            const TRect& pr = Chart->PanelRect;
            // TopPos 0 leaves the legend centred on the chart area. A value of 10 with 200 free
            // pixels in the panel shifts it 20 to the right.
            const int shift = RoundHalfEven(TopPos * ((pr.Right - pr.Left) - bw) / 100.0);
            R.Left = Chart->ChartRectXCenter - bw / 2 + shift;
            R.Right = Chart->ChartRectXCenter + bw / 2 + shift;
            sx = R.Left + 4;
            tx = sx + SymbolWidth + 4;
            shown = ColumnCount * RowCount;
            break;
        }
    }
    // A handler may change the rectangle here. The result is what gets painted, tested for clicks
    // and taken from the chart area.
    if (Chart->OnGetLegendRect) Chart->OnGetLegendRect(Chart, R);
    LegendRect = R;
    // With no item to show, the method ends before ChartRect is touched, so the chart keeps the
    // full area and gets no legend margin.
    if (shown < 1) return;

    // Box and shadow.
    TRect box = R;
    if (frameVisible) box = TRect{R.Left - fw, R.Top - fw, R.Right + fw, R.Bottom + fw};
    const int o = frameVisible ? ShadowSize + fw + (fw - 1) / 2 : ShadowSize - 1;
    // The shadow is painted before the box, which then covers everything but the offset strip.
    if (ShadowSize > 0) {
        c.Pen->SetStyle(TPenStyle::Clear);
        c.Brush->SetStyle(TBrushStyle::Solid);
        c.Brush->SetColor(ShadowColor);
        c.FillRect(TRect{R.Left + ShadowSize, R.Top + ShadowSize, R.Right + o, R.Bottom + o});
    }
    c.AssignVisiblePen(*Frame);
    // A visible frame with no colour of its own is drawn in black.
    if (frameVisible && Frame->GetColor() == UseSeriesColor) c.Pen->SetColor(clBlack);
    if (Brush->GetStyle() == TBrushStyle::Solid) {
        c.Brush->SetStyle(TBrushStyle::Solid);
        c.Brush->SetColor(Color);
        c.SetBackMode(cbmTransparent);
    } else {
        c.Brush->SetStyle(Brush->GetStyle());
        c.Brush->SetColor(Brush->GetColor() == UseSeriesColor ? clBlack : Brush->GetColor());
        c.SetBackMode(cbmOpaque);
        c.SetBackColor(Color);
    }
    c.DoRectangle(TRect{box.Left, box.Top, box.Right + (frameVisible ? 0 : 1), box.Bottom + (frameVisible ? 0 : 1)});
    c.SetBackMode(cbmTransparent);

    c.Pen->SetColor(Color == clBlack ? clWhite : clBlack);
    c.Pen->SetStyle(TPenStyle::Solid);
    c.Pen->SetWidth(1);
    TChartSeries* first = Chart->GetASeries();
    // total already excludes the skipped items, so FirstValue is added back to get real indexes.
    // FirstValue 2, total 5 and room for 3 give items 2 to 4.
    const int last = std::min(total, shown) + FirstValue - 1;
    c.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    for (int k = 0; FirstValue + k <= last; ++k) {
        // Inverting mirrors the same window of items, here 4, 3, 2 instead of 2, 3, 4; it does not
        // bring in items from the end of the list.
        const int i = Inverted ? last - k : FirstValue + k;
        const int p = k;
        if (p >= total) break;
        c.Brush->SetStyle(TBrushStyle::Solid);
        c.Brush->SetColor(Color);
        int x = tx;
        int y = R.Top + 1;
        if (GetVertical()) {
            y += p * h;
        } else {
            // Items fill row by row. With 3 columns, position 4 goes to row 1, column 1, both
            // counted from 0.
            y += (p / ColumnCount) * h;
            x += (p % ColumnCount) * (w + SymbolWidth + 4);
        }
        int sxCopy = sx;
        if (Chart->OnGetLegendPos) Chart->OnGetLegendPos(Chart, i, x, y, sxCopy);
        c.Brush->SetStyle(TBrushStyle::Clear);
        const std::string text = Chart->FormattedLegend(i);
        // Derived from x and y after the event, so a handler that moves the text moves the symbol
        // along with it.
        TRect symbol = GetColorRect(x - 4, y, y + h);
        if (!text.empty()) {
            Chart->FontCanvas(*Font);
            c.TextOut(x, y, text);
            if (EffectiveStyle == lsSeries || EffectiveStyle == lsLastValues) {
                // The index goes through ActiveSeriesLegend because hidden series take up no
                // legend position. The -1 says that the symbol stands for the series and not for
                // one of its points.
                if (TChartSeries* s = Chart->ActiveSeriesLegend(i)) s->DrawLegend(-1, symbol);
            } else if (first) {
                first->DrawLegend(first->LegendToValueIndex(i), symbol);
            } else {
                c.Brush->SetStyle(TBrushStyle::Solid);
                c.Brush->SetColor(clWhite);
                c.DoRectangle(symbol);
            }
            // Drawing a symbol may leave another pen on the canvas, so the legend's contrasting
            // pen is set again before the next item.
            c.Pen->SetColor(Color == clBlack ? clWhite : clBlack);
            c.Pen->SetStyle(TPenStyle::Solid);
            c.Pen->SetWidth(1);
        }
        // No line before the first item; dividers stand between items.
        if (p > 0 && DividingLines->GetVisible()) {
            c.AssignVisiblePen(*DividingLines);
            c.SetBackMode(cbmTransparent);
            if (GetVertical())
                c.DoHorizLine(R.Left, R.Right, y);
            else
                c.DoVertLine(symbol.Left - 4, R.Top, R.Bottom);
            c.Pen->SetColor(Color == clBlack ? clWhite : clBlack);
            c.Pen->SetStyle(TPenStyle::Solid);
            c.Pen->SetWidth(1);
        }
    }
    c.SetBackMode(cbmTransparent);
    // A margin of 0 selects the default: 3 percent of the width, or 4 percent of the height. A
    // width of 400 gives 12. ChartRectWidth still has its value from before the legend here, as it
    // is refreshed at the end.
    const int hm = HorizMargin ? HorizMargin : MulDiv(3, Chart->ChartRectWidth, 100);
    const int vm = VertMargin ? VertMargin : MulDiv(4, Chart->ChartRectHeight, 100);
    // Without ResizeChart the legend may lie over the chart area, yet the margin below is still
    // taken off.
    if (ResizeChart) {
        switch (Alignment) {
            case laLeft: cr.Left = R.Right; break;
            case laRight: cr.Right = R.Left; break;
            case laTop: cr.Top = R.Bottom + ShadowSize; break;
            case laBottom: cr.Bottom = R.Top; break;
        }
    }
    switch (Alignment) {
        case laLeft: cr.Left += hm; break;
        case laRight: cr.Right -= hm; break;
        case laTop: cr.Top += vm; break;
        case laBottom: cr.Bottom -= vm; break;
    }
    Chart->ReCalcWidthHeight();
}

// Returns the position of the hit cell within the legend as last drawn, or -1. The position starts
// at 0 for the first visible cell; FirstValue and Inverted are not applied.
int TCustomChartLegend::Clicked(int x, int y) {
    const TRect& r = LegendRect;
    if (!(x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)) return -1;
    auto rowOf = [&](int rh) {
        for (int row = 0; row < RowCount; ++row) {
            const int ry = r.Top + 1 + row * rh;
            // Both ends of a row count as inside, and on a shared edge the upper row wins because
            // the loop stops at the first match.
            if (ry <= y && y <= ry + rh) return row;
        }
        return -1;
    };
    if (GetVertical()) {
        if (RowCount <= 0) return -1;
        return rowOf((r.Bottom - r.Top) / RowCount);
    }
    if (ColumnCount <= 0) return -1;
    const int cw = (r.Right - r.Left) / ColumnCount;
    const int rh = Chart->Canvas->FontHeight();
    int result = -1;
    for (int col = 0; col < ColumnCount; ++col) {
        const int cx = r.Left + 1 + col * cw;
        if (cx <= x && x <= cx + cw) {
            const int row = rowOf(rh);
            // Cells are numbered as Draw fills them: with 3 columns, row 1 and column 2 make 5.
            result = row == -1 ? -1 : ColumnCount * row + col;
        }
    }
    return result;
}

void TCustomChartLegend::Assign(const TCustomChartLegend& source) {
    // The fields are set without the setters, so EffectiveStyle keeps its old value until Draw
    // calls CalcLegendStyle.
    Visible = source.Visible;
    LegendStyle = source.LegendStyle;
    FirstValue = source.FirstValue;
    Alignment = source.Alignment;
    TextStyle = source.TextStyle;
    ColorWidth = source.ColorWidth;
    HorizMargin = source.HorizMargin;
    VertMargin = source.VertMargin;
    ResizeChart = source.ResizeChart;
    Inverted = source.Inverted;
    TopPos = source.TopPos;
    Color = source.Color;
    Frame->Assign(*source.Frame);
    MaxNumRows = source.MaxNumRows;
    Brush->SetStyle(source.Brush->GetStyle());
    Brush->SetColor(source.Brush->GetColor());
    TChartFontObject::Assign(source);
}

// ---------------------------------------------------------------------------
// Chart

TCustomChart::TCustomChart() {
    // Repainting is held off while the parts are created, and the earlier setting is then restored
    // instead of a fixed true.
    const bool was = RepaintEnabled;
    RepaintEnabled = false;
    Title = std::make_unique<TChartTitle>(this);
    Foot = std::make_unique<TChartTitle>(this);
    BackWall = std::make_unique<TChartWall>(this);
    // The back wall starts without a fill; SetBackColor turns the brush solid when a colour is
    // set.
    BackWall->Brush->SetStyle(TBrushStyle::Clear);
    LeftWall = std::make_unique<TChartWall>(this);
    LeftWall->Color = LeftWall->DefaultColor = 0x80FFFF;
    Legend = std::make_unique<TChartLegend>(this);
    BottomWall = std::make_unique<TChartWall>(this);
    BottomWall->Color = BottomWall->DefaultColor = clWhite;
    CancelMouseAction = false;
    UndoScalesEmpty = true;
    RepaintEnabled = was;
}

TCustomChart::~TCustomChart() {
    // The parts and the base class are torn down after this body has run, so repainting is
    // switched off first and their changes do not lead to a draw.
    Destroying = true;
    RepaintEnabled = false;
}

void TCustomChart::SetBackColor(TColor value) {
    BackWall->SetColor(value);
    // Outside loading, setting a colour is meant to show, so the clear brush becomes solid. During
    // loading the brush style is left as it is.
    if (!Loading) BackWall->Brush->SetStyle(TBrushStyle::Solid);
}

void TCustomChart::Assign(const TCustomChart& source) {
    BackImageInside = source.BackImageInside;
    BackWall->Assign(*source.BackWall);
    BottomWall->Assign(*source.BottomWall);
    LeftWall->Assign(*source.LeftWall);
    Legend->Assign(*source.Legend);
    Foot->Assign(*source.Foot);
    Title->Assign(*source.Title);
    TCustomAxisPanel::Assign(source);
}

void TCustomChart::CalcAxisRect() {
    // Ranges come first, as the labels and so the space for the axes depend on them.
    for (auto& a : PanelAxes) a->AdjustMaxMin();
    CalcSize3DWalls();
    if (View3D && View3DOptions->GetOrthogonal()) {
        const int w = View3DWalls ? BackWall->Size : 0;
        // In the orthogonal view the depth is drawn up and to the right, so that much room plus
        // the back wall's thickness is reserved before the axes are placed.
        ChartRect.Right -= std::abs(Depth3D) + w;
        ChartRect.Top += std::abs(VertDepth3D) + w;
    }
    ReCalcWidthHeight();
    // The width of an axis's labels depends on its label step, and the step
    // on the axis's length, known only once the axes are laid out: a layout
    // measures with the lengths of the one before. So the layout is repeated
    // until the lengths stand (one pass when nothing changed since the last
    // draw, two or three on the first draw of a chart): the same input gives
    // the same picture, whether it is the first draw or a later one.
    const TRect start = ChartRect;
    std::vector<int> lengths;
    for (int pass = 0; pass < 4; ++pass) {
        lengths.clear();
        for (auto& a : PanelAxes) lengths.push_back(a->PixelSize);
        // Each pass starts again from the same rectangle; otherwise the space for the axes would
        // be taken off once per pass.
        ChartRect = start;
        ReCalcWidthHeight();
        TRect r = ChartRect;
        for (std::size_t i = 0; i < PanelAxes.size(); ++i) {
            auto* axis = PanelAxes[i].get();
            if (!IsAxisVisible(axis)) continue;
            // Each axis works on its own copy, and the result is intersected with the area so far.
            // An axis can therefore shrink the area but not enlarge it, and a result that would
            // leave nothing is ignored.
            TRect t = r;
            axis->CalcRect(t, i < 5);
            const TRect both{std::max(t.Left, r.Left), std::max(t.Top, r.Top), std::min(t.Right, r.Right),
                             std::min(t.Bottom, r.Bottom)};
            if (both.Left < both.Right && both.Top < both.Bottom) r = both;
        }
        ChartRect = r;
        ReCalcWidthHeight();
        for (auto& a : PanelAxes) a->InternalCalcPositions();
        bool settled = true;
        // Compares the lengths from before the pass with those after it. Four passes are the
        // limit, so a layout that keeps swinging between two states still ends.
        for (std::size_t i = 0; i < PanelAxes.size(); ++i) settled = settled && PanelAxes[i]->PixelSize == lengths[i];
        if (settled) break;
    }
}

// Collects for each of the four main axes the widest margin its active series ask for, so margins
// of 5 and 12 give 12 and not 17. Runs after CalcAxisRect, which sets up the ranges being widened.
void TCustomChart::CalcSeriesRect() {
    for (TCustomChartAxis* axis : {static_cast<TCustomChartAxis*>(TopAxis), static_cast<TCustomChartAxis*>(LeftAxis),
                                   static_cast<TCustomChartAxis*>(RightAxis),
                                   static_cast<TCustomChartAxis*>(BottomAxis)}) {
        TRect m{0, 0, 0, 0};
        for (auto* s : SeriesList) {
            if (!s->Active || !s->AssociatedToAxis(axis)) continue;
            int a = 0, b = 0;
            if (axis->HorizontalAxis) {
                s->CalcHorizMargins(a, b);
                // Just an automatic end makes room; an end fixed by the user stays exactly where
                // it was set.
                if (axis->AutomaticMinimum()) m.Left = std::max(m.Left, a);
                if (axis->AutomaticMaximum()) m.Right = std::max(m.Right, b);
            } else {
                s->CalcVerticalMargins(a, b);
                // On a vertical axis the top margin belongs to the maximum and the bottom one to
                // the minimum.
                if (axis->AutomaticMaximum()) m.Top = std::max(m.Top, a);
                if (axis->AutomaticMinimum()) m.Bottom = std::max(m.Bottom, b);
            }
        }
        axis->AdjustMaxMinRect(m);
    }
}

// Axes without a wall of their own, and charts without 3-D walls, get 0, so callers can add the
// result without testing first.
int TCustomChart::CalcWallSize(const TCustomChartAxis* axis) {
    if (!View3D || !View3DWalls) return 0;
    if (axis == LeftAxis) return LeftWall->Size;
    if (axis == BottomAxis) return BottomWall->Size;
    return 0;
}

void TCustomChart::DrawTitlesAndLegend() {
    Canvas->FrontPlaneBegin();
    auto titles = [this] {
        if (Title->Visible) Title->Draw(true);
        if (Foot->Visible) Foot->Draw(false);
    };
    // The order follows from each part shrinking ChartRect. A legend at the side goes first, so
    // the titles are laid out in the width beside it; a legend at the top or bottom goes after the
    // titles and sits between them and the plot.
    if (Legend->Visible && SeriesList.CountActive() > 0) {
        if (Legend->GetVertical()) {
            Legend->Draw();
            titles();
        } else {
            titles();
            Legend->Draw();
        }
    } else {
        titles();
    }
    Canvas->FrontPlaneEnd();
    // The next step draws with its own pen and brush on a see-through background.
    Canvas->SetBackMode(cbmTransparent);
}

void TCustomChart::DrawWalls() {
    auto& c = *Canvas;
    // Sets pen and brush from a wall. With a solid brush and no colour the wall is left unfilled;
    // in the other cases a missing pattern colour becomes white.
    auto prepare = [&](const TChartWall& wall) {
        c.AssignVisiblePen(*wall.Pen);
        if (wall.Color == UseSeriesColor && wall.Brush->GetStyle() == TBrushStyle::Solid)
            c.Brush->SetStyle(TBrushStyle::Clear);
        else
            SetBrushCanvas(wall.Color == UseSeriesColor ? wall.Brush->GetColor() : wall.Color,
                           wall.Brush->GetStyle(), wall.Brush->GetColor() == UseSeriesColor ? clWhite
                                                                                              : wall.Brush->GetColor());
    };
    const TRect& R = ChartRect;
    const int d = Depth3D;
    prepare(*BackWall);
    if (!View3D) {
        c.Rectangle(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
    } else if (View3DWalls) {
        if (BackWall->Size > 0) {
            // The back wall is widened by the left and bottom walls so that the corners close. Its
            // thickness is added in the direction of the depth, which is why the sign of d is
            // checked.
            c.Cube(R.Left - CalcWallSize(LeftAxis), R.Right, R.Top, R.Bottom + CalcWallSize(BottomAxis), d,
                   d + (d < 0 ? -BackWall->Size : BackWall->Size), BackWall->ApplyDark3D());
        } else {
            c.RectangleWithZ(TRect{R.Left + 1, R.Top - 1, R.Right, R.Bottom}, d);
        }
    }
    // Painted after the back wall and before the side walls, so the picture lies on the back wall
    // and the others can cover its edges.
    if (!BackImage.isNull() && BackImageInside) {
        TRect r = R;
        // Leaves the wall's top and bottom border lines visible.
        if (BackWall->Pen->GetVisible()) {
            r.Top += 1;
            r.Bottom -= 1;
        }
        DrawBitmap(r, d);
    }
    if (View3D && View3DWalls) {
        prepare(*LeftWall);
        if (LeftWall->Size > 0)
            c.Cube(R.Left - LeftWall->Size, R.Left, R.Top, R.Bottom + CalcWallSize(BottomAxis), 0, d,
                   LeftWall->ApplyDark3D());
        else
            c.RectangleZ(R.Left, R.Top, R.Bottom + CalcWallSize(BottomAxis), 0, d + 1);
        prepare(*BottomWall);
        const int y = R.Bottom + (c.GetSupportsFullRotation() ? 1 : 0);
        if (BottomWall->Size > 0)
            c.Cube(R.Left, R.Right, y, y + BottomWall->Size, 0, d, BottomWall->ApplyDark3D());
        else
            c.RectangleY(R.Left, y, R.Right, 0, d);
    }
    // Leave the canvas as the axes expect it: no fill, see-through background.
    c.Brush->SetStyle(TBrushStyle::Clear);
    c.SetBackMode(cbmTransparent);
}

void TCustomChart::DrawImage(const TRect& rect) {
    if (!BackImage.isNull() && !BackImageInside) DrawBitmap(rect, 0);
}

bool TCustomChart::IsFreeSeriesColor(TColor color, bool checkBackground) {
    // Inactive series count as well, so a colour is not handed out twice when a hidden series is
    // shown again.
    for (auto* s : SeriesList)
        if (s->SeriesColor == color) return false;
    if (checkBackground && (color == Color || color == GetBackColor())) return false;
    return true;
}

// Both the measuring and the drawing of the legend go through here, so the handler's text is used
// for the layout too. It should give the same answer for the same index during a draw.
std::string TCustomChart::FormattedLegend(int index) {
    std::string text = Legend->FormattedLegend(index);
    if (OnGetLegendText) OnGetLegendText(this, Legend->EffectiveStyle, index, text);
    return text;
}

std::string TCustomChart::FormattedValueLegend(TChartSeries* series, int valueIndex) {
    // Covers a values legend in a chart with no active series, where GetASeries returns null.
    if (!series) return {};
    return Legend->FormattedValue(series, valueIndex);
}

TChartSeries* TCustomChart::GetASeries() const {
    for (auto* s : SeriesList)
        if (s->Active) return s;
    return nullptr;
}

void TCustomChart::SeriesUp(TChartSeries* series) {
    const int i = SeriesList.IndexOf(series);
    // A series not in the list has index -1 and is left alone, as is the first one. List order is
    // also drawing order, so moving up means being drawn earlier.
    if (i > 0) {
        SeriesList.Exchange(i, i - 1);
        Invalidate();
    }
}

void TCustomChart::SeriesDown(TChartSeries* series) {
    const int i = SeriesList.IndexOf(series);
    if (i >= 0 && i < SeriesList.Count() - 1) {
        SeriesList.Exchange(i, i + 1);
        Invalidate();
    }
}

void TCustomChart::ExchangeSeries(int a, int b) {
    SeriesList.GetSeries(a);
    SeriesList.GetSeries(b);
    SeriesList.Exchange(a, b);
    Invalidate();
}

void TCustomChart::RemoveAllSeries() {
    while (SeriesList.Count() > 0) RemoveSeries(SeriesList.GetSeries(0));
}

void TCustomChart::NextPage() {
    if (MaxPointsPerPage > 0 && Page < NumPages()) SetPage(Page + 1);
}

void TCustomChart::PreviousPage() {
    if (MaxPointsPerPage > 0 && Page > 1) SetPage(Page - 1);
}

TBrushStyle TCustomChart::GetDefaultPattern(int index) {
    static const TBrushStyle table[6] = {TBrushStyle::Horizontal, TBrushStyle::Vertical, TBrushStyle::FDiagonal,
                                         TBrushStyle::BDiagonal, TBrushStyle::Cross, TBrushStyle::DiagCross};
    // The remainder of a negative number is negative in C++, so 6 is added before the second one:
    // -1 gives 5, DiagCross, and 7 gives 1, Vertical.
    return table[((index % 6) + 6) % 6];
}

// The tests run from most to least specific and the first hit wins: series, axes, title, foot,
// plot area, legend. HitIndex is a point for a series and a cell for the legend.
TChartClickedPart TCustomChart::CalcClickedPart(TPoint pos) {
    TChartClickedPart part;
    // Runs backwards because the series drawn last lies on top and should get the click.
    for (int i = SeriesList.Count() - 1; i >= 0; --i) {
        TChartSeries* s = SeriesList.GetSeries(i);
        if (!s->Active) continue;
        part.HitIndex = s->Clicked(pos.x, pos.y);
        if (part.HitIndex != -1) {
            part.HitKind = cpSeries;
            part.HitSeries = s;
            return part;
        }
    }
    for (auto& a : PanelAxes)
        if (a->Clicked(pos.x, pos.y)) {
            part.HitKind = cpAxis;
            part.HitAxis = a.get();
            return part;
        }
    if (Title->Clicked(pos.x, pos.y)) {
        part.HitKind = cpTitle;
        return part;
    }
    if (Foot->Clicked(pos.x, pos.y)) {
        part.HitKind = cpFoot;
        return part;
    }
    if (pos.x >= ChartRect.Left && pos.x < ChartRect.Right && pos.y >= ChartRect.Top && pos.y < ChartRect.Bottom &&
        SeriesList.CountActive() > 0) {
        part.HitKind = cpChartRect;
        return part;
    }
    if (Legend->Visible) {
        part.HitIndex = Legend->Clicked(pos.x, pos.y);
        if (part.HitIndex != -1) part.HitKind = cpLegend;
    }
    return part;
}

// Lets event handlers act first, then starts zooming or panning if none of them claimed the click.
// CancelMouseAction carries the answer: it is set to true before a click event, and a handler that
// wants zooming to go on sets it to false.
void TCustomChart::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
    if (ZoomRecord.IsActive || PanningRecord.IsActive) return;
    // A handler of OnMouseDown can set the flag to suppress the rest of this click; the flag is
    // used up at once so the next click is normal.
    if (CancelMouseAction) {
        CancelMouseAction = false;
        return;
    }
    const TChartClickedPart part = CalcClickedPart(TPoint{x, y});
    bool handled = false;
    auto startZoomOrPanning = [&] {
        // Modifier keys beyond the required ones do not matter, as just the bits of the mask are
        // compared.
        if (AllowZoom && button == ChartZoomMouseButton && (shift & ChartZoomKeyShift) == ChartZoomKeyShift) {
            Cursor = 0;
            ZoomRecord.Activate(x, y);
            DrawZoomRectangleOnScreen();
            handled = true;
        }
        if (AllowPanning != pmNone && button == ChartScrollMouseButton &&
            (shift & ChartScrollKeyShift) == ChartScrollKeyShift) {
            Cursor = 0;
            PanningRecord.Activate(x, y);
            handled = true;
        }
    };
    auto backgroundClick = [&] {
        if (!OnClickBackground) return;
        CancelMouseAction = true;
        OnClickBackground(this, button, shift, x, y);
        handled = CancelMouseAction;
    };
    switch (part.HitKind) {
        case cpLegend:
            if (OnClickLegend) {
                CancelMouseAction = true;
                OnClickLegend(this, button, shift, x, y);
                handled = CancelMouseAction;
            }
            break;
        case cpAxis:
            if (OnClickAxis) {
                CancelMouseAction = true;
                OnClickAxis(this, static_cast<TChartAxis*>(part.HitAxis), button, shift, x, y);
                handled = CancelMouseAction;
            }
            if (!handled) startZoomOrPanning();
            break;
        case cpSeries:
            // The series' own answer stands unless the chart has a handler too, whose answer then
            // replaces it.
            handled = part.HitSeries->DoSeriesClick(part.HitSeries, part.HitIndex, button, shift, x, y);
            if (OnClickSeries) {
                CancelMouseAction = true;
                OnClickSeries(this, part.HitSeries, part.HitIndex, button, shift, x, y);
                handled = CancelMouseAction;
            }
            if (!handled) startZoomOrPanning();
            break;
        case cpChartRect:
            backgroundClick();
            if (!handled) startZoomOrPanning();
            break;
        default: break;
    }
    if (!handled) backgroundClick();
    CancelMouseAction = false;
}

namespace {
bool InsideRect(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// The low end a log axis moves from: its minimum, or, when that is 0 or
// less, the positive end it was drawn from (0.1 for a minimum of 0); 0 when
// it has none.
double LogLowEnd(const TCustomChartAxis& axis) {
    if (axis.Minimum() > 0) return axis.Minimum();
    return axis.RangeMin > 0 && axis.RangeMin < axis.Maximum() ? axis.RangeMin : 0;
}
}  // namespace

// Shifts an axis so that the value under the mouse at pixel a ends up at pixel b. On a range of 0
// to 100, dragging from value 30 to value 50 gives -20 to 80. OnAllowScroll can veto the move.
void TCustomChart::PanAxis(TCustomChartAxis* axis, int a, int b) {
    const double va = axis->CalcPosPoint(a), vb = axis->CalcPosPoint(b);
    double newMin = axis->Minimum() + (va - vb);
    double newMax = axis->Maximum() + (va - vb);
    const double low = axis->Logarithmic() ? LogLowEnd(*axis) : 0;
    if (low > 0 && va > 0 && vb > 0) {
        // A log axis moves by a ratio, so the decades follow the mouse; a
        // difference would soon take the minimum to zero or below, which
        // such an axis cannot show.
        newMin = low * (va / vb);
        newMax = axis->Maximum() * (va / vb);
    }
    bool allow = true;
    if (OnAllowScroll) OnAllowScroll(static_cast<TChartAxis*>(axis), newMin, newMax, allow);
    if (allow) axis->SetMinMax(newMin, newMax);
}

void TCustomChart::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
    if (ZoomRecord.IsActive) {
        if (x == ZoomRecord.EndX && y == ZoomRecord.EndY) return;
        // Drawing the rectangle a second time in the same place erases it. It must therefore be
        // drawn with the old end point before EndX and EndY change, and again after.
        DrawZoomRectangleOnScreen();
        ZoomRecord.EndX = x;
        ZoomRecord.EndY = y;
        DrawZoomRectangleOnScreen();
        return;
    }
    if (PanningRecord.IsActive) {
        // Leaving the plot area ends the pan for good; coming back with the button still down does
        // not resume it.
        if (!InsideRect(ChartRect, x, y)) {
            PanningRecord.IsActive = false;
            return;
        }
        if (x == PanningRecord.EndX && y == PanningRecord.EndY) return;
        bool scrolled = false;
        // Scales are saved before the first change and then kept, so undoing leads back to the
        // view before the first pan or zoom.
        if (UndoScalesEmpty) {
            UndoScales = SaveScales();
            UndoScalesEmpty = false;
        }
        // Each step goes from the previous mouse position, so panning back
        // to where it started gives the start range again.
        if (x != PanningRecord.EndX && (AllowPanning == pmHorizontal || AllowPanning == pmBoth)) {
            for (auto& a : PanelAxes)
                if (a->HorizontalAxis && !a->DepthAxisFlag) PanAxis(a.get(), PanningRecord.EndX, x);
            scrolled = true;
        }
        if (y != PanningRecord.EndY && (AllowPanning == pmVertical || AllowPanning == pmBoth)) {
            for (auto& a : PanelAxes)
                if (!a->HorizontalAxis && !a->DepthAxisFlag) PanAxis(a.get(), PanningRecord.EndY, y);
            scrolled = true;
        }
        PanningRecord.EndX = x;
        PanningRecord.EndY = y;
        if (scrolled) {
            if (OnScroll) OnScroll(this);
            Invalidate();
        }
        return;
    }
    bool cursorSet = false;
    for (TChartSeries* s : SeriesList)
        if (s->Active && s->Cursor != 0 && s->Clicked(x, y) != -1) {
            Cursor = s->Cursor;
            cursorSet = true;
            break;
        }
    // Each series is told of the move, inactive ones included, but not while a zoom or a pan is in
    // progress.
    for (TChartSeries* s : SeriesList) s->DoSeriesMouseMove(shift, x, y);
    if (!cursorSet) Cursor = SavedCursor;
}

void TCustomChart::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
    for (TChartSeries* s : SeriesList) s->DoSeriesMouseUp(button, shift, x, y);
    if (ZoomRecord.IsActive && button == ChartZoomMouseButton) {
        ZoomRecord.IsActive = false;
        // Erase the rectangle; the pen goes back to plain copying.
        DrawZoomRectangleOnScreen();
        ZoomRecord.EndX = x;
        ZoomRecord.EndY = y;
        // Both sides must exceed 16 pixels, so a plain click or a drag of 40 by 10 changes
        // nothing. A drag down and to the right zooms in; a large enough drag in another direction
        // undoes the zoom.
        if (std::abs(ZoomRecord.EndX - ZoomRecord.StartX) > 16 && std::abs(ZoomRecord.EndY - ZoomRecord.StartY) > 16) {
            if (ZoomRecord.EndX > ZoomRecord.StartX && ZoomRecord.EndY > ZoomRecord.StartY) CalcZoomPoints();
            else UndoZoom();
            Invalidate();
        }
    }
    PanningRecord.IsActive = false;
}

// Collects wheel movement until a whole notch is reached and keeps the rest for the next call. A
// delta of -300 from zero gives two steps down and leaves -60, which suits wheels that report
// small amounts.
bool TCustomChart::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    constexpr int kNotch = 120;
    wheelAccumulator_ += wheelDelta;
    bool handled = false;
    while (wheelAccumulator_ <= -kNotch || wheelAccumulator_ >= kNotch) {
        if (wheelAccumulator_ < 0) {
            wheelAccumulator_ += kNotch;
            // The call stands before the || so that it runs even when an earlier notch was already
            // handled.
            handled = DoMouseWheelDown(shift, mousePos) || handled;
        } else {
            wheelAccumulator_ -= kNotch;
            handled = DoMouseWheelUp(shift, mousePos) || handled;
        }
    }
    return handled;
}

bool TCustomChart::DoMouseWheelDown(TShiftState, TPoint) {
    ScrollVerticalAxes(true);
    return false;
}

bool TCustomChart::DoMouseWheelUp(TShiftState, TPoint) {
    ScrollVerticalAxes(false);
    return false;
}

// Moves the vertical axes by 3 percent of what they show; down raises the range and up lowers it.
// On a range of 0 to 200 the step is 6.
void TCustomChart::ScrollVerticalAxes(bool down) {
    for (auto& a : PanelAxes) {
        if (a->HorizontalAxis) continue;
        const double low = a->Logarithmic() ? LogLowEnd(*a) : 0;
        if (low > 0) {
            // 3 % of the decades shown: a step of 3 % of the values would take
            // the minimum of a wide log axis to zero or below at once.
            double f = std::pow(a->Maximum() / low, 3.0 / 100);
            if (!down) f = 1 / f;
            a->SetMinMax(low * f, a->Maximum() * f);
            continue;
        }
        double d = (a->Maximum() - a->Minimum()) * 3 / 100;
        if (!down) d = -d;
        a->Scroll(d, false);
    }
}

std::string TCustomChart::AxisTitleOrName(const TCustomChartAxis* axis) const {
    if (!axis->Title->Caption.empty()) return axis->Title->Caption;
    if (axis->DepthAxisFlag) return "Depth Axis";
    if (axis->HorizontalAxis) return axis->FarSide ? "Top Axis" : "Bottom Axis";
    return axis->FarSide ? "Right Axis" : "Left Axis";
}

// Zooms to a rectangle in pixels from code. The 16 pixel minimum and the direction rule of MouseUp
// do not apply here.
void TCustomChart::ZoomRect(const TRect& rect) {
    ZoomRecord.StartX = rect.Left;
    ZoomRecord.StartY = rect.Top;
    ZoomRecord.EndX = rect.Right;
    ZoomRecord.EndY = rect.Bottom;
    CalcZoomPoints();
}

void TCustomChart::CalcZoomPoints() {
    ZoomRecord.Check();
    const auto& z = ZoomRecord;
    // The lower edge gives the smaller value on a vertical axis.
    DoZoom(TopAxis->CalcPosPoint(z.StartX), TopAxis->CalcPosPoint(z.EndX), BottomAxis->CalcPosPoint(z.StartX),
           BottomAxis->CalcPosPoint(z.EndX), LeftAxis->CalcPosPoint(z.EndY), LeftAxis->CalcPosPoint(z.StartY),
           RightAxis->CalcPosPoint(z.EndY), RightAxis->CalcPosPoint(z.StartY));
}

void TCustomChart::DoZoom(double topMin, double topMax, double bottomMin, double bottomMax, double leftMin,
                          double leftMax, double rightMin, double rightMax) {
    // Saved for the first of several zooms, so UndoZoom goes back to the original view in one step
    // and not zoom by zoom.
    if (UndoScalesEmpty) {
        UndoScales = SaveScales();
        UndoScalesEmpty = false;
    }
    struct Target {
        TChartAxis* axis;
        double lo, hi;
    };
    const Target targets[] = {{LeftAxis, leftMin, leftMax},
                              {RightAxis, rightMin, rightMax},
                              {TopAxis, topMin, topMax},
                              {BottomAxis, bottomMin, bottomMax}};
    if (AnimatedZoom) {
        // With a factor of 3, going from 0..100 to 40..60 passes through about 13.3..86.7 and
        // 22.2..77.8. These steps approach the target without reaching it; the loop after them
        // sets the exact ends.
        for (int step = 1; step < AnimatedZoomSteps; ++step) {
            for (const Target& t : targets) {
                const double lo = t.axis->Minimum() + (t.lo - t.axis->Minimum()) / AnimatedZoomFactor;
                const double hi = t.axis->Maximum() - (t.axis->Maximum() - t.hi) / AnimatedZoomFactor;
                t.axis->SetMinMax(lo, hi);
            }
            // Paints at once, since the next step would otherwise replace this one before it was
            // seen.
            Refresh();
        }
    }
    for (const Target& t : targets) t.axis->SetMinMax(t.lo, t.hi);
    Zoomed = true;
    if (OnZoom) OnZoom(this);
}

// Takes the same share off both ends: 110 turns 0..100 into 10..90, and 90 widens it to -10..110.
// At 150 the two ends meet in the middle, so the percentage has to stay below that.
void TCustomChart::ZoomPercent(double percent) {
    double r[4][2];
    TChartAxis* axes[4] = {LeftAxis, RightAxis, TopAxis, BottomAxis};
    for (int i = 0; i < 4; ++i) {
        // Fixed ends stay as set; automatic ones come from the series.
        double lo = axes[i]->Minimum(), hi = axes[i]->Maximum();
        axes[i]->CalcMinMax(lo, hi);
        const double d = (hi - lo) * (percent - 100) / 100;
        r[i][0] = lo + d;
        r[i][1] = hi - d;
    }
    // The rows of r are left, right, top, bottom, while DoZoom expects top, bottom, left, right;
    // hence the order 2, 3, 0, 1.
    DoZoom(r[2][0], r[2][1], r[3][0], r[3][1], r[0][0], r[0][1], r[1][0], r[1][1]);
    Invalidate();
}

void TCustomChart::UndoZoom() {
    if (!UndoScalesEmpty) RestoreScales(UndoScales);
    // Marks the saved scales as used, so the next zoom or pan saves a new starting view. Without
    // saved scales the ranges are not restored here.
    UndoScalesEmpty = true;
    TCustomAxisPanel::UndoZoom();
}

TAllAxisSavedScales TCustomChart::SaveScales() const {
    TAllAxisSavedScales scales;
    // The axis order has to match the one in RestoreScales, as the saved entries carry no axis
    // name. The depth axis and additional axes are not saved.
    const TChartAxis* axes[4] = {TopAxis, LeftAxis, RightAxis, BottomAxis};
    for (int i = 0; i < 4; ++i) {
        auto& s = scales[static_cast<std::size_t>(i)];
        s.Automatic = axes[i]->Automatic();
        s.AutomaticMinimum = axes[i]->AutomaticMinimum();
        s.AutomaticMaximum = axes[i]->AutomaticMaximum();
        s.Minimum = axes[i]->Minimum();
        s.Maximum = axes[i]->Maximum();
    }
    return scales;
}

void TCustomChart::RestoreScales(const TAllAxisSavedScales& scales) {
    TChartAxis* axes[4] = {TopAxis, LeftAxis, RightAxis, BottomAxis};
    for (int i = 0; i < 4; ++i) {
        const auto& s = scales[static_cast<std::size_t>(i)];
        // The overall switch goes first and the two single ends after it, so their own settings
        // have the last word.
        axes[i]->SetAutomatic(s.Automatic);
        axes[i]->SetAutomaticMinimum(s.AutomaticMinimum);
        axes[i]->SetAutomaticMaximum(s.AutomaticMaximum);
        // A fully automatic axis takes its ends from the series, so the saved numbers are not
        // needed.
        if (axes[i]->Automatic()) continue;
        // The saved ends go back as they were: SetMinMax would switch off an
        // end that is automatic on its own, leaving it frozen at the value
        // it had, and would reorder or widen ends the axis had accepted.
        axes[i]->InternalSetMinimum(s.Minimum);
        axes[i]->InternalSetMaximum(s.Maximum);
    }
}

// Points the chart's canvas at the picture on display for the length of one rectangle, then back
// at its former target. The pen mode is reset because drawing the rectangle leaves it in the mode
// that allows erasing. With no picture canvas nothing happens.
void TCustomChart::DrawZoomRectangleOnScreen() {
    TCanvas* target = PictureCanvas();
    if (!target) return;
    TCanvas* saved = Canvas->ReferenceCanvas;
    Canvas->SetCanvas(target);
    DrawZoomRectangle();
    Canvas->Pen->SetMode(TPenMode::Copy);
    Canvas->SetCanvas(saved);
}

void TCustomChart::Refresh() {
    Invalidate();
    Paint();
}

// ---------------------------------------------------------------------------
// Pictures, clipboard and printing

TRect TChartOutputOf::GetRectangle() const { return chart_.GetRectangle(); }
// These methods forward to the chart, so the output functions can read and switch its state
// without knowing the chart class.
void TChartOutputOf::Draw(TCanvas* canvas, const TRect& rect) { chart_.Draw(canvas, rect); }
bool TChartOutputOf::GetBufferedDisplay() const { return chart_.GetBufferedDisplay(); }
void TChartOutputOf::SetBufferedDisplay(bool buffered) { chart_.SetBufferedDisplay(buffered); }
void TChartOutputOf::SetDrawingToMetafile(bool value) { chart_.Canvas->DrawingToMetafile = value; }
void TChartOutputOf::SetPrinting(bool value) { chart_.Printing = value; }
bool TChartOutputOf::CanClip() { return chart_.CanClip(); }
int TChartOutputOf::GetPrintResolution() const { return chart_.PrintResolution; }
bool TChartOutputOf::GetPrintProportional() const { return chart_.PrintProportional; }
TRect& TChartOutputOf::PageMargins() { return chart_.PageMargins; }
std::string TChartOutputOf::GetName() const { return chart_.GetName(); }

void TCustomChart::DrawToMetaCanvas(TCanvas* canvas, const TRect& rect) {
    // The namespace is spelled out because the member of the same name hides the free function
    // inside the class. The same holds for the calls below.
    chart::DrawToMetaCanvas(output_, canvas, rect);
}
void TCustomChart::SaveToMetafileRect(bool enhanced, const std::string& fileName, const TRect& rect) {
    chart::SaveToMetafileRect(output_, enhanced, fileName, rect);
}
void TCustomChart::SaveToMetafile(const std::string& fileName) { chart::SaveToMetafile(output_, fileName); }
void TCustomChart::SaveToMetafileEnh(const std::string& fileName) { chart::SaveToMetafileEnh(output_, fileName); }
void TCustomChart::SaveToBitmapFile(const std::string& fileName) { chart::SaveToBitmapFile(output_, fileName); }
void TCustomChart::CopyToClipboardBitmap() { chart::CopyToClipboardBitmap(output_); }
void TCustomChart::CopyToClipboardMetafile(bool enhanced) { chart::CopyToClipboardMetafile(output_, enhanced); }
void TCustomChart::PrintPartialCanvas(TCanvas* canvas, const TRect& rect) {
    chart::PrintPartialCanvas(output_, canvas, rect);
}
void TCustomChart::PrintPartial(platform::Printer& printer, const TRect& rect) {
    chart::PrintPartial(output_, printer, rect);
}
TRect TCustomChart::CalcProportionalMargins(platform::Printer& printer) {
    return chart::CalcProportionalMargins(output_, printer);
}
TRect TCustomChart::ChartPrintRect(platform::Printer& printer) { return chart::ChartPrintRect(output_, printer); }
void TCustomChart::PrintRect(platform::Printer& printer, const TRect& rect) {
    chart::PrintRect(output_, printer, rect);
}
void TCustomChart::Print(platform::Printer& printer) { chart::Print(output_, printer); }
void TCustomChart::PrintOrientation(platform::Printer& printer, platform::PrinterOrientation orientation) {
    chart::PrintOrientation(output_, printer, orientation);
}
void TCustomChart::PrintPortrait(platform::Printer& printer) { chart::PrintPortrait(output_, printer); }
void TCustomChart::PrintLandscape(platform::Printer& printer) { chart::PrintLandscape(output_, printer); }

// ---------------------------------------------------------------------------
// Registry

const TChartSeriesType& TChartSeriesTypes::GetSeriesType(int i) const {
    // The returned reference points into items_, so it should not be kept across a registration or
    // removal.
    if (i < 0 || i >= Count()) ThrowListIndexError(i);
    return items_[static_cast<std::size_t>(i)];
}

// Entries that pair a series with a function are skipped, so the plain series type is found. The
// pointer refers into the registry, and null means the class is not registered.
const TChartSeriesType* TChartSeriesTypes::FindSeriesClass(const std::string& seriesClass) const {
    for (const auto& t : items_)
        if (t.SeriesType == seriesClass && t.FunctionType.empty()) return &t;
    return nullptr;
}

void TChartSeriesTypes::RemoveIf(const std::function<bool(const TChartSeriesType&)>& pred) {
    items_.erase(std::remove_if(items_.begin(), items_.end(), pred), items_.end());
}

// Created on first use, so registrations that run during static initialisation find it ready
// whatever the order of the source files.
TChartSeriesTypes& ChartSeriesTypes() {
    static TChartSeriesTypes types;
    return types;
}

void RegisterChartSeriesFunction(const std::string& seriesClass, TSeriesFactory create,
                                 const std::string& functionClass, const std::string& description,
                                 const std::string& pageName, int gallerySeriesCount) {
    // The pair of series and function class is the key. Registering a pair again is ignored and
    // the first entry stays, factory included.
    auto& types = ChartSeriesTypes();
    for (int i = 0; i < types.Count(); ++i) {
        const auto& t = types.GetSeriesType(i);
        if (t.SeriesType == seriesClass && t.FunctionType == functionClass) return;
    }
    // Description and page name are cut to 20 characters, so longer texts come back shortened.
    types.Add(TChartSeriesType{seriesClass, std::move(create), functionClass, description.substr(0, 20),
                               pageName.substr(0, 20), gallerySeriesCount});
}

void RegisterChartSeries(const std::string& seriesClass, TSeriesFactory create, const std::string& description,
                         const std::string& pageName, int gallerySeriesCount) {
    RegisterChartSeriesFunction(seriesClass, std::move(create), {}, description, pageName, gallerySeriesCount);
}

void RegisterChartFunction(const std::string& functionClass, const std::string& description,
                           const std::string& pageName, int gallerySeriesCount) {
    // A function alone has no series class and no factory, and CreateNewSeries cannot create
    // anything from such an entry.
    RegisterChartSeriesFunction({}, {}, functionClass, description, pageName, gallerySeriesCount);
}

void RegisterChartBasicFunction(const std::string& functionClass, const std::string& description) {
    RegisterChartFunction(functionClass, description, "Functions", 2);
}

void UnRegisterChartSeries(const std::vector<std::string>& seriesClasses) {
    ChartSeriesTypes().RemoveIf([&](const TChartSeriesType& t) {
        // Functions registered on their own have an empty series class and are kept, even if the
        // list holds an empty string. Entries pairing a listed series with a function go too.
        return !t.SeriesType.empty() &&
               std::find(seriesClasses.begin(), seriesClasses.end(), t.SeriesType) != seriesClasses.end();
    });
}

void UnRegisterChartFunctions(const std::vector<std::string>& functionClasses) {
    ChartSeriesTypes().RemoveIf([&](const TChartSeriesType& t) {
        return !t.FunctionType.empty() &&
               std::find(functionClasses.begin(), functionClasses.end(), t.FunctionType) != functionClasses.end();
    });
}

std::string GetChartFunctionDescription(const std::string& functionClass) {
    const auto& types = ChartSeriesTypes();
    for (int i = 0; i < types.Count(); ++i)
        if (types.GetSeriesType(i).FunctionType == functionClass) return types.GetSeriesType(i).TypeDescription;
    return {};
}

// Creates a registered series under a free name and attaches it to the chart. The caller owns the
// result; the chart keeps a plain pointer, so the object must stay alive while it is attached.
std::unique_ptr<TChartSeries> CreateNewSeries(TCustomChart* chart, const std::string& seriesClass) {
    const TChartSeriesType* t = ChartSeriesTypes().FindSeriesClass(seriesClass);
    if (!t || !t->Create) throw ChartException("Series class not registered: " + seriesClass);
    std::unique_ptr<TChartSeries> s(t->Create());
    int n = 1;
    // Finds the lowest free number: with Series1 and Series3 in the chart the new one is Series2.
    // Names in other charts are not considered.
    for (;; ++n) {
        const std::string name = "Series" + std::to_string(n);
        bool used = false;
        for (auto* other : chart->SeriesList) used = used || other->Name == name;
        if (!used) break;
    }
    s->Name = "Series" + std::to_string(n);
    s->SetParentChart(chart);
    return s;
}

std::unique_ptr<TChartSeries> CloneChartSeries(const TChartSeries& series) {
    auto* chart = dynamic_cast<TCustomChart*>(series.ParentChart);
    // The cast also gives null for a series without a parent, so both cases end here before a copy
    // is made.
    if (!chart) throw ChartException("Series has no chart");
    auto copy = CreateNewSeries(chart, series.ClassName());
    copy->Assign(series);
    copy->AssignValues(series);
    return copy;
}

// Puts newSeries in the place of oldSeries and destroys the old one, leaving oldSeries empty.
// Links and name have to be taken over before that, and plain pointers to the old object are
// invalid afterwards.
void AssignSeries(std::unique_ptr<TChartSeries>& oldSeries, std::unique_ptr<TChartSeries>& newSeries) {
    // The settings both kinds share (pens, pointer), then what the series is
    // fed from: its data sources, its function (moved over), its marks, and
    // its points when it has no source.
    newSeries->Assign(*oldSeries);
    newSeries->AssignSeries(*oldSeries);
    newSeries->AfterDrawValues = oldSeries->AfterDrawValues;
    newSeries->BeforeDrawValues = oldSeries->BeforeDrawValues;
    newSeries->OnAfterAdd = oldSeries->OnAfterAdd;
    newSeries->OnBeforeAdd = oldSeries->OnBeforeAdd;
    newSeries->OnClearValues = oldSeries->OnClearValues;
    newSeries->OnClick = oldSeries->OnClick;
    newSeries->OnDblClick = oldSeries->OnDblClick;
    newSeries->OnGetMarkText = oldSeries->OnGetMarkText;
    // Series fed from the old one are fed from the new one; left alone, the
    // old one's end would leave them without their source.
    for (TChartSeries* follower : std::vector<TChartSeries*>(oldSeries->LinkedSeries)) {
        auto& sources = follower->DataSourceList;
        const bool hasNew = std::find(sources.begin(), sources.end(), newSeries.get()) != sources.end();
        // Keeps the new series from being listed twice: sources {old, new} become {new}, while
        // {old, other} become {new, other} with the position kept.
        if (hasNew)
            sources.erase(std::remove(sources.begin(), sources.end(), oldSeries.get()), sources.end());
        else
            std::replace(sources.begin(), sources.end(), oldSeries.get(), newSeries.get());
        newSeries->AddLinkedSeries(follower);
    }
    oldSeries->LinkedSeries.clear();
    // Copied now because the old object is gone by the time the name is set; assigning it later
    // also means the two do not share a name while both exist.
    const std::string name = oldSeries->Name;
    if (auto* chart = oldSeries->ParentChart) {
        const int a = chart->SeriesList.IndexOf(oldSeries.get());
        const int b = chart->SeriesList.IndexOf(newSeries.get());
        // The replacement was added at a different position; swapping gives it the old one's place
        // in the drawing order and in the legend.
        if (a >= 0 && b >= 0) chart->SeriesList.Exchange(a, b);
    }
    oldSeries.reset();
    newSeries->Name = name;
    newSeries->RefreshSeries();
    newSeries->Repaint();
}

// Replaces a series by one of another class with the same settings, data and name. An unknown
// class or a series without a chart throws and leaves the original untouched.
void ChangeSeriesType(std::unique_ptr<TChartSeries>& series, const std::string& newClass) {
    if (series->ClassName() == newClass) return;
    auto* chart = dynamic_cast<TCustomChart*>(series->ParentChart);
    if (!chart) throw ChartException("Series has no chart");
    auto replacement = CreateNewSeries(chart, newClass);  // throws before anything changes
    AssignSeries(series, replacement);
    // AssignSeries has already emptied this pointer, so the move just hands the new object to the
    // caller's variable.
    series = std::move(replacement);
}

}  // namespace pellucor::chart
