/*
 * Records drawing calls as metafile records instead of painting them. State setters pass values to
 * the DrawDevice base and, while Live() holds, write a record through the Rec functions; pens,
 * brushes and fonts wait until a primitive needs them. Their handles share one map, objects_, and
 * sel fields remember what the recorded context has selected. Clipping is wrapped in a saved
 * context, so changing it means restoring and then replaying state. Text is measured on a small
 * ImageDevice kept in step with the current font and mapping. Finish closes the recording and
 * keeps its result.
 */
#include "platform/gfx/MetafileDevice.h"

#include <QString>

#include <algorithm>
#include <stdexcept>

#include "platform/gfx/PainterDevice.h"

namespace pellucor::platform {
namespace {

// The leading letter keeps pens, brushes and fonts apart in the shared objects_ map; a solid black
// pen of width 1 is "P0/1/0". The mode is left out because NeedPen records it separately, so pens
// differing only in mode share a handle.
std::string PenKey(const PenDesc& p) {
    return "P" + std::to_string(static_cast<int>(p.style)) + "/" + std::to_string(p.width) + "/" +
           std::to_string(p.color);
}

std::string BrushKey(const BrushDesc& b) {
    return "B" + std::to_string(static_cast<int>(b.style)) + "/" + std::to_string(b.color);
}

// Has to cover every field of FontDesc, or two different fonts would share one handle. The default
// font gives "FArial/-11/0000/0/0/1/0", the four digits being the style switches.
std::string FontKey(const FontDesc& f) {
    return "F" + f.name + "/" + std::to_string(f.height) + "/" + std::to_string(f.bold) +
           std::to_string(f.italic) + std::to_string(f.underline) + std::to_string(f.strikeOut) +
           "/" + std::to_string(f.escapement) + "/" + std::to_string(f.orientation) + "/" +
           std::to_string(f.charSet) + "/" + std::to_string(f.outPrecision);
}

// The raster operation of a pen mode (the system's R2 values).
int Rop2Of(PenMode m) {
    switch (m) {
        case PenMode::Black: return 1;
        case PenMode::White: return 16;
        case PenMode::Nop: return 11;
        case PenMode::Not: return 6;
        case PenMode::Copy: return 13;
        case PenMode::NotCopy: return 4;
        case PenMode::MergePenNot: return 14;
        case PenMode::MaskPenNot: return 5;
        case PenMode::MergeNotPen: return 12;
        case PenMode::MaskNotPen: return 3;
        case PenMode::Merge: return 15;
        case PenMode::NotMerge: return 2;
        case PenMode::Mask: return 9;
        case PenMode::NotMask: return 8;
        case PenMode::Xor: return 7;
        case PenMode::NotXor: return 10;
    }
    // Reached only by a value outside the enumeration, which is treated as Copy.
    return 13;
}

// Logical box of two corners, whichever way round.
Rect Box(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

// Sizes below 1 are raised to 1. One pixel is enough for ref_, which is used here for measuring
// text and not for drawing.
MetafileDevice::MetafileDevice(bool enhanced, int width, int height)
    : enhanced_(enhanced),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      ref_(std::make_unique<ImageDevice>(1, 1)) {}

MetafileDevice::~MetafileDevice() = default;

// The first call ends the recording; later calls return the same stored result.
const Metafile& MetafileDevice::Finish() {
    if (!finished_) {
        // An open clip still has a saved context, which must be restored before RecFinish so that
        // saves and restores balance.
        if (clipSaved_) {
            RecRestoreDC();
            clipSaved_ = false;
        }
        finished_ = true;
        result_ = RecFinish();
    }
    return result_;
}

// The setters of this class do not forward to ref_, so font and mapping are copied at each use.
// Measure through the returned reference before changing state again.
ImageDevice& MetafileDevice::Ref() {
    ref_->SelectFont(font_);
    ref_->SetMapMode(mapMode_);
    ref_->SetWindowOrg(winOrg_.x, winOrg_.y);
    ref_->SetWindowExt(winExt_.cx, winExt_.cy);
    ref_->SetViewportOrg(vpOrg_.x, vpOrg_.y);
    ref_->SetViewportExt(vpExt_.cx, vpExt_.cy);
    return *ref_;
}

// --- state ---

void MetafileDevice::SelectPen(const PenDesc& pen) { DrawDevice::SelectPen(pen); }
// Selecting records nothing. NeedBrush writes the object when a figure first uses it, so a brush
// that is selected but never used leaves no record.
void MetafileDevice::SelectBrush(const BrushDesc& brush) { DrawDevice::SelectBrush(brush); }
void MetafileDevice::SelectFont(const FontDesc& font) { DrawDevice::SelectFont(font); }

void MetafileDevice::SetBkColor(Color c) {
    // Unchanged values are not recorded. The comparison must precede the base call, which takes
    // over the new value.
    if (Live() && c != bkColor_) RecBkColor(c);
    DrawDevice::SetBkColor(c);
}

void MetafileDevice::SetBkMode(BackMode m) {
    if (Live() && m != bkMode_) RecBkMode(m);
    DrawDevice::SetBkMode(m);
}

void MetafileDevice::SetTextColor(Color c) {
    if (Live() && c != textColor_) RecTextColor(c);
    DrawDevice::SetTextColor(c);
}

void MetafileDevice::SetTextAlign(int flags) {
    if (Live() && flags != textAlign_) RecTextAlign(flags);
    DrawDevice::SetTextAlign(flags);
}

void MetafileDevice::MoveTo(int x, int y) {
    DrawDevice::MoveTo(x, y);
    if (Live()) RecMoveTo({x, y});
}

void MetafileDevice::SetMapMode(MapMode m) {
    // Tells ReapplyState that the mapping has to be replayed after a restore. Mapping calls are
    // recorded even when the value is unchanged.
    mappingTouched_ = true;
    DrawDevice::SetMapMode(m);
    if (Live()) RecMapMode(m);
}

void MetafileDevice::SetWindowOrg(int x, int y) {
    mappingTouched_ = true;
    DrawDevice::SetWindowOrg(x, y);
    if (Live()) RecWindowOrg({x, y});
}

void MetafileDevice::SetWindowExt(int cx, int cy) {
    mappingTouched_ = true;
    DrawDevice::SetWindowExt(cx, cy);
    if (Live()) RecWindowExt({cx, cy});
}

void MetafileDevice::SetViewportOrg(int x, int y) {
    mappingTouched_ = true;
    DrawDevice::SetViewportOrg(x, y);
    if (Live()) RecViewportOrg({x, y});
}

void MetafileDevice::SetViewportExt(int cx, int cy) {
    mappingTouched_ = true;
    DrawDevice::SetViewportExt(cx, cy);
    if (Live()) RecViewportExt({cx, cy});
}

void MetafileDevice::SelectClipRect(const Rect& deviceRect) {
    // The base call comes first because RecordClip reads the new clip from the device's own
    // fields.
    DrawDevice::SelectClipRect(deviceRect);
    RecordClip();
}

void MetafileDevice::SelectClipPolygon(const std::vector<Point>& devicePoints) {
    DrawDevice::SelectClipPolygon(devicePoints);
    RecordClip();
}

void MetafileDevice::SelectNoClip() {
    DrawDevice::SelectNoClip();
    RecordClip();
}

// Each clip lives inside its own saved context, since intersecting could only narrow an earlier
// one. Going from clip A to clip B records restore, state, save, B; at most one save is open at a
// time.
void MetafileDevice::RecordClip() {
    if (!Live()) return;
    if (clipSaved_) {
        RecRestoreDC();
        clipSaved_ = false;
        // The restore also undid colours, selections and mapping recorded since the save, so the
        // current values are written again, before the next save and before DPtoLP points are
        // recorded.
        ReapplyState();
    }
    if (!HasClip()) return;
    RecSaveDC();
    clipSaved_ = true;
    if (ClipIsPolygon()) {
        std::vector<Point> logical;
        logical.reserve(clipPolygon_.size());
        for (const Point& p : clipPolygon_) logical.push_back(DPtoLP(p));
        RecClipPolygon(logical);
    } else {
        // The clip is kept in device units but recorded in logical ones. A mapping that flips an
        // axis swaps the corners, so Box puts them back in order.
        const Point a = DPtoLP({clipRect_.Left, clipRect_.Top});
        const Point b = DPtoLP({clipRect_.Right, clipRect_.Bottom});
        RecIntersectClip(Box(a.x, a.y, b.x, b.y));
    }
}

// Calls the Rec functions directly, because the setters would skip values that have not changed.
// Clearing the sel fields makes the next primitive select its objects again; objects_ is kept, so
// known handles are reused and not created twice.
void MetafileDevice::ReapplyState() {
    // The restored context holds what was selected when it was saved.
    selPen_ = selBrush_ = selFont_ = kNone;
    // Rop2Of returns 1 to 16, so 0 matches no mode and the next NeedPen records it again.
    rop2_ = 0;
    RecBkColor(bkColor_);
    RecBkMode(bkMode_);
    RecTextColor(textColor_);
    RecTextAlign(textAlign_);
    if (mappingTouched_) {
        RecMapMode(mapMode_);
        RecWindowOrg(winOrg_);
        RecWindowExt(winExt_);
        RecViewportOrg(vpOrg_);
        RecViewportExt(vpExt_);
    }
    // Comes after the mapping because the position is in logical units.
    RecMoveTo(pos_);
}

// Call before recording any outline. The first use of a pen creates and selects it, a repeat
// records nothing, and returning to an earlier pen records just a selection.
void MetafileDevice::NeedPen() {
    const std::string key = PenKey(pen_);
    auto it = objects_.find(key);
    std::uint32_t h = 0;
    if (it == objects_.end()) {
        h = RecCreatePen(pen_);
        objects_.emplace(key, h);
    } else {
        h = it->second;
    }
    if (h != selPen_) {
        RecSelect(h);
        selPen_ = h;
    }
    // Compared apart from the handle: switching the same pen from Copy to Xor records only a
    // change from 13 to 7.
    const int rop = Rop2Of(pen_.mode);
    if (rop != rop2_) {
        RecRop2(rop);
        rop2_ = rop;
    }
}

void MetafileDevice::NeedBrush() {
    const std::string key = BrushKey(brush_);
    auto it = objects_.find(key);
    std::uint32_t h = 0;
    if (it == objects_.end()) {
        h = RecCreateBrush(brush_);
        objects_.emplace(key, h);
    } else {
        h = it->second;
    }
    if (h != selBrush_) {
        RecSelect(h);
        selBrush_ = h;
    }
}

void MetafileDevice::NeedFont() {
    const std::string key = FontKey(font_);
    auto it = objects_.find(key);
    std::uint32_t h = 0;
    if (it == objects_.end()) {
        h = RecCreateFont(font_);
        objects_.emplace(key, h);
    } else {
        h = it->second;
    }
    if (h != selFont_) {
        RecSelect(h);
        selFont_ = h;
    }
}

// --- primitives ---

void MetafileDevice::LineTo(int x, int y) {
    // The position is kept up to date even when nothing is recorded.
    pos_ = {x, y};
    if (!Live()) return;
    NeedPen();
    RecLineTo({x, y});
}

void MetafileDevice::Polyline(const std::vector<Point>& points) {
    if (!Live() || points.size() < 2) return;
    NeedPen();
    RecPolyline(points);
}

void MetafileDevice::Polygon(const std::vector<Point>& points) {
    if (!Live() || points.size() < 2) return;
    NeedPen();
    NeedBrush();
    RecPolygon(points);
}

void MetafileDevice::Rectangle(int x1, int y1, int x2, int y2) {
    if (!Live()) return;
    NeedPen();
    NeedBrush();
    RecRectangle(Box(x1, y1, x2, y2));
}

void MetafileDevice::RoundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH) {
    if (!Live()) return;
    NeedPen();
    NeedBrush();
    RecRoundRect(Box(x1, y1, x2, y2), {cornerW, cornerH});
}

void MetafileDevice::Ellipse(int x1, int y1, int x2, int y2) {
    if (!Live()) return;
    NeedPen();
    NeedBrush();
    RecEllipse(Box(x1, y1, x2, y2));
}

void MetafileDevice::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!Live()) return;
    NeedPen();
    // An open curve has no interior, so no brush is needed; the last argument is what tells it
    // from Pie. Only the box corners are sorted, the two end points go on as given.
    RecArc(Box(x1, y1, x2, y2), {x3, y3}, {x4, y4}, false);
}

void MetafileDevice::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!Live()) return;
    NeedPen();
    NeedBrush();
    RecArc(Box(x1, y1, x2, y2), {x3, y3}, {x4, y4}, true);
}

void MetafileDevice::FillRect(const Rect& r) {
    if (!Live() || brush_.style == BrushStyle::Clear) return;
    // A rectangle without a pen fills one unit less to the right and below.
    const PenDesc saved = pen_;
    // The clear pen is set only for NeedPen and pen_ is put back at once. selPen_ still names the
    // clear pen, so the next outline selects its own again. Copy mode keeps an Xor pen from
    // affecting the fill.
    pen_ = PenDesc{PenStyle::Clear, 1, 0, PenMode::Copy};
    NeedPen();
    pen_ = saved;
    NeedBrush();
    const Rect b = Box(r.Left, r.Top, r.Right, r.Bottom);
    // (0, 0, 10, 5) is recorded as (0, 0, 11, 6). The sum is taken in 64 bits so that an edge at
    // the greatest int stays there instead of wrapping.
    RecRectangle({b.Left, b.Top, ClampToInt(b.Right + 1LL), ClampToInt(b.Bottom + 1LL)});
}

void MetafileDevice::SetPixel(int x, int y, Color rgb) {
    // 0x8000000F is resolved to 0xC8D0D4 here, so no system colour index reaches the record.
    if (Live()) RecSetPixel({x, y}, ColorToRGB(rgb) & 0xFFFFFF);
}

void MetafileDevice::TextOut(int x, int y, const std::string& text) {
    if (!Live() || text.empty()) return;
    NeedFont();
    // Advances of each UTF-16 unit, as the reference device measures them.
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    std::vector<int> advances;
    advances.reserve(static_cast<size_t>(s.size()));
    ImageDevice& ref = Ref();
    int previous = 0;
    // Measures ever longer prefixes and records the differences: widths 7, 12 and 20 give advances
    // 7, 5 and 8. Measuring prefixes rather than single characters lets the advances add up to the
    // width of the whole text.
    for (qsizetype i = 1; i <= s.size(); ++i) {
        Size ext;
        const QByteArray prefix = s.left(i).toUtf8();
        // A prefix that cannot be measured gets advance 0, which keeps one entry for each UTF-16
        // unit.
        if (!ref.GetTextExtent(prefix.toStdString(), ext)) ext.cx = previous;
        advances.push_back(ext.cx - previous);
        previous = ext.cx;
    }
    RecText({x, y}, text, advances);
}

// Does not ask Live(), so measuring does not depend on whether recording is still going on.
bool MetafileDevice::GetTextExtent(const std::string& text, Size& extent) {
    return Ref().GetTextExtent(text, extent);
}

TextMetrics MetafileDevice::GetTextMetrics() { return Ref().GetTextMetrics(); }

// One logical unit for each image pixel: a picture 100 wide at x = 5 spans 5 to 105.
void MetafileDevice::BitBlt(int x, int y, const QImage& image) {
    if (image.isNull()) return;
    // A picture reaching past the end of the int range is cut there.
    StretchBlt({x, y, ClampToInt(static_cast<long long>(x) + image.width()),
                ClampToInt(static_cast<long long>(y) + image.height())},
               image);
}

void MetafileDevice::StretchBlt(const Rect& dest, const QImage& image) {
    if (!Live() || image.isNull()) return;
    // The rectangle is passed on as given, without Box, so reversed edges stay reversed.
    RecStretchDib(dest, image);
}

// Describes a fixed reference device; the size given to the constructor plays no part.
DeviceCaps MetafileDevice::GetDeviceCaps() const {
    DeviceCaps c;
    c.horzRes = kMetafileRefWidth;
    c.vertRes = kMetafileRefHeight;
    c.horzSizeMm = kMetafileRefWidthMm;
    c.vertSizeMm = kMetafileRefHeightMm;
    c.logPixelsX = kMetafileDpi;
    c.logPixelsY = kMetafileDpi;
    c.bitsPixel = 32;
    c.planes = 1;
    return c;
}

}  // namespace pellucor::platform
