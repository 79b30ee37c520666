/*
 * Lays out and paints a chart panel through a replaceable 3D canvas, and decides when it has to be
 * painted again. Draw obtains the working rectangle from the canvas, derives PanelRect and
 * ChartRect from it, runs the virtual InternalDraw and finally shows the picture. Property setters
 * lead to Invalidate, which does nothing while RepaintEnabled is false. Printing and the canvas's
 * DrawingToMetafile flag steer clipping, background and pens during a drawing, so they must be set
 * before it starts.
 */
#include "chart/ChartPanel.h"

#include <algorithm>
#include <cstdio>

namespace pellucor::chart {

// These switches are global and apply to every panel; CanClip reads this one while printing and
// the next one while drawing to a metafile.
bool ClipOnPrinter = true;
bool ClipOnMetafile = true;
bool EraseOnPaint = false;
// When false, printing leaves out the solid background and the bevels; a visible gradient is still
// printed, because FillPanelRect handles it first.
bool PanelBackOnPrinter = false;

using platform::MulDiv;

void TZoomPanningRecord::Activate(int x, int y) {
    // Both corners start on the same point, so the rectangle is empty until the end corner moves.
    StartX = EndX = x;
    StartY = EndY = y;
    IsActive = true;
}

// Puts the corners in order whichever way the drag went: (80, 60) to (20, 90) becomes (20, 60) to
// (80, 90).
void TZoomPanningRecord::Check() {
    if (StartX > EndX) std::swap(StartX, EndX);
    if (StartY > EndY) std::swap(StartY, EndY);
}

// ---------------------------------------------------------------------------

TCustomChartPanel::TCustomChartPanel() {
    View3DOptions = std::make_unique<TView3DOptions>(this);
    Canvas = std::make_unique<TChartCanvas3D>();
    SavedCursor = Cursor;
    // Nothing may invalidate a half-built panel.
    RepaintEnabled = true;
}

TCustomChartPanel::~TCustomChartPanel() = default;

void TCustomChartPanel::Loaded() {
    Loading = false;
    // Taken again because loading may have changed Cursor since the constructor copied it.
    SavedCursor = Cursor;
}

void TCustomChartPanel::Invalidate() {
    if (!RepaintEnabled) return;
    // The canvas is told before the window, so a callback that paints at once does not start from
    // a canvas that still takes its picture as current.
    if (Canvas) Canvas->Invalidate();
    if (OnInvalidateWindow) OnInvalidateWindow();
}

void TCustomChartPanel::Draw(TCanvas* userCanvas, const TRect& userRect) {
    // InitWindow may answer with another rectangle than userRect; all layout below uses its
    // answer, while ShowImage gets the original as destination.
    const TRect r = Canvas->InitWindow(userCanvas, View3DOptions.get(), Color, View3D, userRect);
    PanelRect = r;
    const int w = r.Width();
    const int h = r.Height();
    // Margins are percentages of the panel, the border is in pixels. A 400 wide panel at 0 with
    // border 2 and margins of 3 percent gives 2 + 12 = 14 on the left and 386 on the right.
    ChartRect = TRect{r.Left + BorderWidth + MulDiv(MarginLeft, w, 100),
                      r.Top + BorderWidth + MulDiv(MarginTop, h, 100),
                      r.Right - BorderWidth - MulDiv(MarginRight, w, 100),
                      r.Bottom - BorderWidth - MulDiv(MarginBottom, h, 100)};
    ReCalcWidthHeight();
    InternalDraw(PanelRect);
    // Reached only when the drawing has finished without an exception.
    drawnOnce_ = true;
    Canvas->ShowImage(userCanvas, WindowCanvas, userRect);
}

void TCustomChartPanel::Paint() {
    // While printing, the canvas belongs to the print drawing, so window paints are ignored.
    if (Printing) return;
    // True ends the paint here: the drawing cycle and its events do not run.
    if (Canvas->ReDrawBitmap()) return;
    // Without a window and without a buffer there is nothing to paint on
    // (an animated zoom repaints every step, window or not).
    if (!WindowCanvas && !Canvas->GetUseBuffer()) return;
    Draw(WindowCanvas, GetRectangle());
}

// The canvas holding the current picture: the buffer bitmap's when there is one, otherwise the
// window's, which may be null. A canvas of another class than TChartCanvas3D also falls back to
// the window's.
TCanvas* TCustomChartPanel::PictureCanvas() const {
    auto* canvas = dynamic_cast<TChartCanvas3D*>(Canvas.get());
    return canvas && canvas->UseBuffer && canvas->BufferBitmap ? &canvas->BufferBitmap->GetCanvas() : WindowCanvas;
}

void TCustomChartPanel::ReCalcWidthHeight() {
    if (ChartRect.Left < PanelRect.Left) ChartRect.Left = PanelRect.Left;
    if (ChartRect.Top < PanelRect.Top) ChartRect.Top = PanelRect.Top;
    // Margins that cross over leave one pixel: left 50 and right 30 gives right 51. Margins that
    // exactly meet take the panel's full Width instead.
    if (ChartRect.Right < ChartRect.Left)
        ChartRect.Right = ChartRect.Left + 1;
    else if (ChartRect.Right == ChartRect.Left)
        ChartRect.Right = ChartRect.Left + Width;
    if (ChartRect.Bottom < ChartRect.Top)
        ChartRect.Bottom = ChartRect.Top + 1;
    else if (ChartRect.Bottom == ChartRect.Top)
        ChartRect.Bottom = ChartRect.Top + Height;
    // Sizes and centres are copies derived from ChartRect, so this method has to run again after
    // any change to it.
    ChartRectWidth = ChartRect.Right - ChartRect.Left;
    ChartRectHeight = ChartRect.Bottom - ChartRect.Top;
    ChartRectXCenter = (ChartRect.Left + ChartRect.Right) / 2;
    ChartRectYCenter = (ChartRect.Top + ChartRect.Bottom) / 2;
}

// rect is a copy that shrinks as each ring is drawn. With bevel width 1 and border 2, the outer
// bevel starts at 0, the border at 1 and the inner bevel at 3.
void TCustomChartPanel::DrawPanelBevels(TRect rect) {
    if (Printing && !PanelBackOnPrinter) return;
    Canvas->Pen->SetStyle(TPenStyle::Solid);
    Canvas->Pen->SetWidth(1);
    Canvas->Pen->SetMode(TPenMode::Copy);
    Canvas->Brush->SetStyle(TBrushStyle::Clear);
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        // Lowered puts the shadow at top left, raised at bottom right; any other cut is
        // highlighted on all sides.
        const TColor topLeft = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        const TColor bottomRight = cut == bvRaised ? clBtnShadow : clBtnHighlight;
        Canvas->Frame3D(rect, topLeft, bottomRight, BevelWidth);
        rect = TRect{rect.Left + BevelWidth, rect.Top + BevelWidth, rect.Right - BevelWidth,
                     rect.Bottom - BevelWidth};
    };
    bevel(BevelOuter);
    if (BorderWidth > 0) {
        // The border is painted in the panel's colour, over any gradient or image beneath it.
        Canvas->Frame3D(rect, Color, Color, BorderWidth);
        rect = TRect{rect.Left + BorderWidth, rect.Top + BorderWidth, rect.Right - BorderWidth,
                     rect.Bottom - BorderWidth};
    }
    bevel(BevelInner);
}

void TCustomChartPanel::FontCanvas(const TFont& font) {
    if (Canvas->Font) Canvas->Font->AssignFont(font);
}

// A canvas with full rotation is never clipped, and plain screen drawing otherwise always is. When
// a print also has the metafile flag set, either global switch is enough to allow clipping.
bool TCustomChartPanel::CanClip() {
    if (Canvas->GetSupportsFullRotation()) return false;
    if (!Printing && !Canvas->DrawingToMetafile) return true;
    if (Printing && ClipOnPrinter) return true;
    if (Canvas->DrawingToMetafile && ClipOnMetafile) return true;
    return false;
}

void TCustomChartPanel::CheckPenWidth(TPen& pen) {
    // Print mapping would widen a one unit pen to several device pixels, and GDI draws wide dashed
    // pens solid. Width 0 means one device pixel at any scale, so dashes survive. The caller's pen
    // itself is changed.
    if (Printing && pen.GetWidth() == 1 && pen.GetStyle() != TPenStyle::Solid) pen.SetWidth(0);
}

void TCustomChartPanel::SetBrushCanvas(TColor color, TBrushStyle style, TColor backColor) {
    // A pattern in its own background colour would be invisible, so it turns black, or white on
    // black.
    if (style != TBrushStyle::Solid && color == backColor)
        color = backColor == clBlack ? clWhite : clBlack;
    Canvas->Brush->SetColor(color);
    Canvas->Brush->SetStyle(style);
    Canvas->GetHandle();  // realise the brush before choosing the background mode
    if (style == TBrushStyle::Solid) {
        Canvas->SetBackMode(cbmTransparent);
    } else {
        // Opaque mode fills the gaps between the pattern's lines with backColor.
        Canvas->SetBackMode(cbmOpaque);
        Canvas->SetBackColor(platform::ColorToRGB(backColor));
    }
}

// Returns the width of the widest line and sets numLines. Empty lines between separators count,
// but a separator at the very end opens no further line: two words each followed by one give 2.
// Text without a separator, even empty, is 1 line.
int TCustomChartPanel::MultiLineTextWidth(const std::string& text, int& numLines) {
    if (text.find(TeeLineSeparator) == std::string::npos) {
        numLines = 1;
        return Canvas->TextWidth(text);
    }
    numLines = 0;
    int result = 0;
    std::size_t start = 0;
    for (;;) {
        const auto sep = text.find(TeeLineSeparator, start);
        if (sep == std::string::npos) break;
        result = std::max(result, Canvas->TextWidth(text.substr(start, sep - start)));
        ++numLines;
        start = sep + 1;
    }
    if (start < text.size()) {
        result = std::max(result, Canvas->TextWidth(text.substr(start)));
        ++numLines;
    }
    return result;
}

void TCustomChartPanel::SetInternalCanvas(std::unique_ptr<TCanvas3D> canvas) {
    if (!canvas) return;
    canvas->SetCanvas(WindowCanvas);
    if (Canvas) {
        // Copying settings may call back into Invalidate; repainting is held off until the new
        // canvas is in place, and asked for once at the end.
        RepaintEnabled = false;
        canvas->Assign(*Canvas);
        RepaintEnabled = true;
    }
    // The previous canvas is destroyed here, so pointers to it or its buffer's canvas, as returned
    // by PictureCanvas, must not be kept across this call.
    Canvas = std::move(canvas);
    Invalidate();
}

bool TCustomChartPanel::IsScreenHighColor() {
    if (Canvas->GetSupportsFullRotation()) return true;
    auto* dc = Canvas->GetHandle();
    if (!dc) return true;
    const auto caps = dc->GetDeviceCaps();
    // Fifteen bits is 32768 colours: 16 bits in one plane passes, 1 bit in 4 planes does not.
    // Without a device the answer is yes.
    return caps.bitsPixel * caps.planes >= 15;
}

void TCustomChartPanel::DrawZoomRectangle() {
    const TColor rgb = platform::ColorToRGB(Color);
    // In NotXor mode a white pen leaves every pixel unchanged, so black is used, which inverts
    // them. Drawing the same rectangle twice restores the picture. The pen is left in this mode,
    // and InternalDraw resets the canvas afterwards.
    Canvas->Pen->SetColor(rgb == clWhite ? clBlack : rgb);
    Canvas->Pen->SetMode(TPenMode::NotXor);
    Canvas->Pen->SetStyle(TPenStyle::Solid);
    Canvas->Pen->SetWidth(1);
    Canvas->Brush->SetStyle(TBrushStyle::Clear);
    Canvas->Rectangle(ZoomRecord.StartX, ZoomRecord.StartY, ZoomRecord.EndX, ZoomRecord.EndY);
}

void TCustomChartPanel::SetView3DOptions(const TView3DOptions& o) {
    // The values are copied into the existing object, and a repaint is requested even if none of
    // them differ.
    View3DOptions->Assign(o);
    Invalidate();
}

void TCustomChartPanel::Set3DPercent(int value) {
    // Checked before anything is stored: 0 or 101 throws and keeps the old value.
    if (value < 1 || value > 100) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "3D effect percent must be between %d and %d", 1, 100);
        throw ChartException(buf);
    }
    SetIntegerProperty(Chart3DPercent, value);
}

void TCustomChartPanel::SetMargin(int index, int value) {
    // Indexes run left, top, right, bottom from 0; any other index means the bottom, the same as
    // in GetMargin.
    switch (index) {
        case 0: SetIntegerProperty(MarginLeft, value); break;
        case 1: SetIntegerProperty(MarginTop, value); break;
        case 2: SetIntegerProperty(MarginRight, value); break;
        default: SetIntegerProperty(MarginBottom, value); break;
    }
}

int TCustomChartPanel::GetMargin(int index) const {
    switch (index) {
        case 0: return MarginLeft;
        case 1: return MarginTop;
        case 2: return MarginRight;
        default: return MarginBottom;
    }
}

void TCustomChartPanel::SetBufferedDisplay(bool v) {
    // Asks for no repaint of its own, so output routines can switch buffering off and on around a
    // drawing.
    Canvas->SetUseBuffer(v);
}

bool TCustomChartPanel::GetBufferedDisplay() const { return Canvas->GetUseBuffer(); }

void TCustomChartPanel::SetMonochrome(bool v) {
    if (Canvas->GetMonochrome() != v) {
        Canvas->SetMonochrome(v);
        Invalidate();
    }
}

bool TCustomChartPanel::GetMonochrome() const { return Canvas->GetMonochrome(); }

// Takes the field by reference and repaints only on a real change, so setting the same value again
// costs nothing. The setters for the other types below work alike.
void TCustomChartPanel::SetBooleanProperty(bool& variable, bool value) {
    if (variable != value) {
        variable = value;
        Invalidate();
    }
}

void TCustomChartPanel::SetIntegerProperty(int& variable, int value) {
    if (variable != value) {
        variable = value;
        Invalidate();
    }
}

void TCustomChartPanel::SetColorProperty(TColor& variable, TColor value) {
    if (variable != value) {
        variable = value;
        Invalidate();
    }
}

void TCustomChartPanel::SetStringProperty(std::string& variable, const std::string& value) {
    if (variable != value) {
        variable = value;
        Invalidate();
    }
}

void TCustomChartPanel::SetDoubleProperty(double& variable, double value) {
    // NaN compares unequal to itself, so setting it repaints each time.
    if (variable != value) {
        variable = value;
        Invalidate();
    }
}

void TCustomChartPanel::Assign(const TCustomChartPanel& source) {
    SetBufferedDisplay(source.GetBufferedDisplay());
    PrintProportional = source.PrintProportional;
    PrintResolution = source.PrintResolution;
    // Fields are written directly, not through their setters, so that the many changes share the
    // one Invalidate at the end.
    MarginLeft = source.MarginLeft;
    MarginTop = source.MarginTop;
    MarginRight = source.MarginRight;
    MarginBottom = source.MarginBottom;
    SetMonochrome(source.GetMonochrome());
    View3D = source.View3D;
    View3DOptions->Assign(*source.View3DOptions);
    Chart3DPercent = source.Chart3DPercent;
    Color = source.Color;
    Invalidate();
}

// ---------------------------------------------------------------------------

TCustomChartPanelExtended::TCustomChartPanelExtended() {
    const bool was = RepaintEnabled;
    // The gradient receives the panel while the Gradient member is still null, so repainting is
    // held off and then set back to what it was.
    RepaintEnabled = false;
    Gradient = std::make_unique<TChartGradient>(this);
    RepaintEnabled = was;
}

TCustomChartPanelExtended::~TCustomChartPanelExtended() = default;

void TCustomChartPanelExtended::FillPanelRect(const TRect& rect) {
    if (Gradient->GetVisible()) {
        const auto dir = Gradient->GetDirection();
        // The other directions run with their end colours exchanged.
        if (dir == gdTopBottom || dir == gdLeftRight)
            Canvas->GradientFill(rect, Gradient->GetStartColor(), Gradient->GetEndColor(), dir);
        else
            Canvas->GradientFill(rect, Gradient->GetEndColor(), Gradient->GetStartColor(), dir);
        // Returns before the printing test below, so a gradient also goes to paper.
        return;
    }
    if (Printing && !PanelBackOnPrinter) return;
    Canvas->Brush->SetColor(Color);
    Canvas->Brush->SetStyle(TBrushStyle::Solid);
    Canvas->EraseBackground(rect);
}

void TCustomChartPanelExtended::PanelPaint(const TRect& rect) {
    // Painted from back to front: the bevels come last so that the image cannot cover them.
    FillPanelRect(rect);
    DrawImage(rect);
    if (!Canvas->GetSupportsFullRotation()) DrawPanelBevels(rect);
}

void TCustomChartPanelExtended::DrawBitmap(TRect r, int z) {
    // Off the front plane, an image can only be drawn as an upright rectangle, which needs flat or
    // orthogonal view.
    if (z != 0 && View3D && !View3DOptions->GetOrthogonal()) return;
    if (BackImage.isNull()) return;
    // Replaces r by the screen positions of its two corners at depth z.
    auto project = [&] {
        const TPoint a = Canvas->Calculate3DPosition(r.Left, r.Top, z);
        const TPoint b = Canvas->Calculate3DPosition(r.Right, r.Bottom, z);
        r = TRect{a.x, a.y, b.x, b.y};
        if (!View3D) ++r.Top;
    };
    if (BackImageMode == pbmStretch) {
        if (z > 0) project();
        Canvas->StretchDraw(r, &BackImage);
        return;
    }
    // The clip region is set from r before it is projected; off the front plane the cube covers
    // the full depth, so the shifted image stays inside.
    const bool clip = CanClip();
    if (clip) {
        if (z != 0)
            Canvas->ClipCube(r, 0, Depth3D);
        else
            Canvas->ClipRectangle(r);
    }
    if (z > 0) project();
    const int w = r.Width();
    const int h = r.Height();
    const int gw = BackImage.width();
    const int gh = BackImage.height();
    if (BackImageMode == pbmTile) {
        // A zero image size would keep the loops running forever. Tiles may overhang: width 100
        // with a 30 wide image takes 4 columns, the last starting at 90, and clipping cuts the
        // rest.
        if (gw > 0 && gh > 0)
            for (int j = 0; j * gh < h; ++j)
                for (int i = 0; i * gw < w; ++i) Canvas->Draw(r.Left + i * gw, r.Top + j * gh, &BackImage);
    } else {
        // The background is filled first, as a centred image may not cover r. A larger image gets
        // a negative offset, such as -20 for 140 in 100, and overhangs both sides equally.
        FillPanelRect(r);
        Canvas->Draw(r.Left + (w - gw) / 2, r.Top + (h - gh) / 2, &BackImage);
    }
    if (clip) Canvas->UnClipRectangle();
}

void TCustomChartPanelExtended::UndoZoom() {
    // The handler runs first, while Zoomed still has its old value.
    if (OnUndoZoom) OnUndoZoom(this);
    Invalidate();
    Zoomed = false;
}

void TCustomChartPanelExtended::Assign(const TCustomChartPanelExtended& source) {
    BackImage = source.BackImage;
    BackImageMode = source.BackImageMode;
    Gradient->Assign(*source.Gradient);
    AllowPanning = source.AllowPanning;
    AllowZoom = source.AllowZoom;
    AnimatedZoom = source.AnimatedZoom;
    AnimatedZoomSteps = source.AnimatedZoomSteps;
    // The class name is needed: a plain Assign here would call this method again without end. It
    // comes last, so its Invalidate follows the copies above.
    TCustomChartPanel::Assign(source);
}

// ---------------------------------------------------------------------------

void TDraw3D::InternalDraw(const TRect& rect) {
    PanelPaint(rect);
    ReCalcWidthHeight();
    // Must match the depth passed to Projection on the next line.
    Depth3D = 100;
    Canvas->Projection(100, PanelRect, ChartRect);
    // Gives the paint handler a known drawing state after the background has changed pen and
    // brush.
    Canvas->ResetState();
    if (OnPaint) OnPaint(this, rect);
    // After the handler's drawing, so that the rectangle inverts the finished picture.
    if (ZoomRecord.IsActive) DrawZoomRectangle();
    Canvas->ResetState();
    if (OnAfterDraw) OnAfterDraw(this);
}

}  // namespace pellucor::chart
