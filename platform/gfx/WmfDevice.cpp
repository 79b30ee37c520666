// The placeable Windows metafile back end: each call becomes the WMF record
// libUEMF builds; coordinates are 16 bits wide and texts 8-bit (Latin-1).
#include <QByteArray>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <uwmf.h>

#include "platform/gfx/MetafileDevice.h"
#include "platform/gfx/UemfShared.h"

namespace pellucor::platform {
namespace {

using uemf_shared::ColorRef;
using uemf_shared::HatchOf;

// Values outside 16 bits stop at the nearest end instead of wrapping: 40000 becomes 32767, where a
// bare cast would give -25536 and throw the point to the other side of the picture.
int16_t C16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

U_POINT16 Pt(Point p) { return point16_set(C16(p.x), C16(p.y)); }

U_RECT16 R16(const Rect& r) {
    U_RECT16 b;
    b.left = C16(r.Left);
    b.top = C16(r.Top);
    b.right = C16(r.Right);
    b.bottom = C16(r.Bottom);
    return b;
}

// The coordinates the format can hold.
constexpr double kLow = -32768.0;
constexpr double kHigh = 32767.0;

// Tells whether C16 would leave the point unchanged. The line and polygon methods cut their shapes
// first when it would not.
bool InRange(Point p) { return p.x >= kLow && p.x <= kHigh && p.y >= kLow && p.y <= kHigh; }

// True for an empty list too, so an empty shape never takes the cutting path.
bool AllInRange(const std::vector<Point>& pts) {
    return std::all_of(pts.begin(), pts.end(), InRange);
}

// The clamp comes after the rounding and before the cast, so a cut point lands on a whole number
// that C16 passes through unchanged.
Point Rounded(double x, double y) {
    return {static_cast<int>(std::clamp(std::round(x), kLow, kHigh)),
            static_cast<int>(std::clamp(std::round(y), kLow, kHigh))};
}

// The part of the segment a-b inside the format's range; false when none of
// it is. Cutting keeps the segment's course, where pulling each end into the
// range would turn it.
bool CutSegment(Point a, Point b, Point& ca, Point& cb) {
    // Worked in doubles, which hold each int exactly. When the segment misses the range, ca and cb
    // are left as they were.
    double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    if (!ClipSegment(x0, y0, x1, y1, kLow, kLow, kHigh, kHigh)) return false;
    // Ends inside the range come back as the same whole numbers.
    ca = Rounded(x0, y0);
    cb = Rounded(x1, y1);
    return true;
}

// The polygon cut to the format's range. The cut runs along the range's
// border, far outside any picture, so the picture shows the same fill as the
// whole polygon would.
std::vector<Point> CutPolygon(const std::vector<Point>& pts) { return platform::CutPolygon(pts, kLow, kLow, kHigh, kHigh); }

// Meant for points already in range: Pt pulls each outlying point in on its own, which would bend
// the shape.
std::vector<U_POINT16> Points(const std::vector<Point>& pts) {
    std::vector<U_POINT16> out;
    out.reserve(pts.size());
    for (const Point& p : pts) out.push_back(Pt(p));
    return out;
}

uint16_t PenStyleOf(PenStyle s) {
    switch (s) {
        case PenStyle::Dash: return U_PS_DASH;
        case PenStyle::Dot: return U_PS_DOT;
        // The format has no alternate-pixel pen; dots are the nearest.
        case PenStyle::Alternate: return U_PS_DOT;
        case PenStyle::DashDot: return U_PS_DASHDOT;
        case PenStyle::DashDotDot: return U_PS_DASHDOTDOT;
        case PenStyle::Clear: return U_PS_NULL;
        case PenStyle::InsideFrame: return U_PS_INSIDEFRAME;
        default: return U_PS_SOLID;
    }
}

}  // namespace

// Owns libUEMF's writing state and its handle table. As a member it is destroyed even when the
// WmfDevice constructor throws half way, so either pointer may still be null here, and fp is null
// once RecFinish has closed it.
struct WmfDevice::Track {
    WMFTRACK* wt = nullptr;
    WMFHANDLES* wht = nullptr;
    ~Track() {
        if (wt) {
            if (wt->fp) std::fclose(wt->fp);
            wt->fp = nullptr;
            wmf_free(&wt);
        }
        if (wht) wmf_htable_free(&wht);
    }
};

WmfDevice::WmfDevice(int width, int height)
    : MetafileDevice(false, width, height), t_(std::make_unique<Track>()) {
    // The library wants a file to write to, but the records gather in memory until wmf_finish, so
    // /dev/null stands in until RecFinish puts a memory stream in its place.
    if (wmf_start("/dev/null", 1 << 16, 1 << 16, &t_->wt) != 0 ||
        wmf_htable_create(128, 128, &t_->wht) != 0)
        throw std::runtime_error("cannot start a metafile");
    // The placeable header: the picture's box at 96 units per inch.
    U_PAIRF* size = U_PAIRF_set(static_cast<float>(width_) / kMetafileDpi,
                                static_cast<float>(height_) / kMetafileDpi);
    char* header = U_WMRHEADER_set(size, kMetafileDpi);
    std::free(size);
    // The header has to go in before the first Append. The last argument hands the header's memory
    // to the library, so it is not freed here.
    if (!header || wmf_header_append(reinterpret_cast<U_METARECORD*>(header), t_->wt, 1) != 0)
        throw std::runtime_error("cannot write the metafile header");
    // Logical units are pixels of the box, whatever size a player shows it at.
    Append(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    Append(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
    // The window extent equals the box, so one logical unit is one pixel: in a box 640 wide, x =
    // 320 is the middle at whatever size it is played.
    Append(U_WMRSETWINDOWEXT_set(point16_set(C16(width_), C16(height_))));
    // With alternate filling, an area that a polygon's outline encloses twice stays unfilled.
    Append(U_WMRSETPOLYFILLMODE_set(U_ALTERNATE));
}

WmfDevice::~WmfDevice() = default;

// Takes over the record: the last argument makes wmf_append free it. The libUEMF builders return
// null when they fail, so callers pass their result straight in and the failure surfaces here as
// an exception.
void WmfDevice::Append(char* record) {
    if (!record) throw std::runtime_error("cannot build a metafile record");
    if (wmf_append(reinterpret_cast<U_METARECORD*>(record), t_->wt, 1) != 0)
        throw std::runtime_error("cannot add a metafile record");
}

// The builder takes a free slot in the handle table and puts its number in ih, and that number is
// what RecSelect later needs. A negative width becomes 0.
std::uint32_t WmfDevice::RecCreatePen(const PenDesc& pen) {
    uint32_t ih = 0;
    const uint16_t width = static_cast<uint16_t>(std::clamp(pen.width, 0, 32767));
    Append(wcreatepenindirect_set(&ih, t_->wht, U_PEN_set(PenStyleOf(pen.style), width, ColorRef(pen.color))));
    return ih;
}

std::uint32_t WmfDevice::RecCreateBrush(const BrushDesc& brush) {
    uint16_t style = U_BS_SOLID;
    // Three cases: Clear gives a null brush, Solid a solid one, and the rest are hatched. HatchOf
    // returns 0 for the first two, where the hatch field has no meaning.
    if (brush.style == BrushStyle::Clear) style = U_BS_NULL;
    else if (brush.style != BrushStyle::Solid) style = U_BS_HATCHED;
    uint32_t ih = 0;
    Append(wcreatebrushindirect_set(&ih, t_->wht,
                                    U_WLOGBRUSH_set(style, ColorRef(brush.color), HatchOf(brush.style))));
    return ih;
}

std::uint32_t WmfDevice::RecCreateFont(const FontDesc& font) {
    // Kept in a local because U_FONT_set reads the name through a pointer into it. Characters
    // outside Latin-1 do not survive the conversion.
    QByteArray face = QString::fromStdString(font.name).toLatin1();
    U_FONT* f = U_FONT_set(C16(font.height), 0, C16(font.escapement), C16(font.orientation),
                           font.bold ? U_FW_BOLD : U_FW_NORMAL, font.italic ? 1 : 0,
                           font.underline ? 1 : 0, font.strikeOut ? 1 : 0,
                           static_cast<uint8_t>(font.charSet), static_cast<uint8_t>(font.outPrecision),
                           0, 0, 0, face.data());
    if (!f) throw std::runtime_error("cannot build a metafile font");
    uint32_t ih = 0;
    // Building the record copies the font into it, so f is freed before Append, which may throw.
    char* rec = wcreatefontindirect_set(&ih, t_->wht, f);
    std::free(f);
    Append(rec);
    return ih;
}

void WmfDevice::RecSelect(std::uint32_t handle) { Append(wselectobject_set(handle, t_->wht)); }
void WmfDevice::RecRop2(int rop2) { Append(U_WMRSETROP2_set(static_cast<uint16_t>(rop2))); }
void WmfDevice::RecBkColor(Color c) { Append(U_WMRSETBKCOLOR_set(ColorRef(c))); }
void WmfDevice::RecBkMode(BackMode m) {
    Append(U_WMRSETBKMODE_set(m == BackMode::Opaque ? U_OPAQUE : U_TRANSPARENT));
}
void WmfDevice::RecTextColor(Color c) { Append(U_WMRSETTEXTCOLOR_set(ColorRef(c))); }
void WmfDevice::RecTextAlign(int flags) { Append(U_WMRSETTEXTALIGN_set(static_cast<uint16_t>(flags))); }
void WmfDevice::RecMapMode(MapMode m) { Append(U_WMRSETMAPMODE_set(static_cast<uint16_t>(m))); }
void WmfDevice::RecWindowOrg(Point p) { Append(U_WMRSETWINDOWORG_set(Pt(p))); }
void WmfDevice::RecWindowExt(Size s) { Append(U_WMRSETWINDOWEXT_set(point16_set(C16(s.cx), C16(s.cy)))); }
void WmfDevice::RecViewportOrg(Point p) { Append(U_WMRSETVIEWPORTORG_set(Pt(p))); }
void WmfDevice::RecViewportExt(Size s) {
    Append(U_WMRSETVIEWPORTEXT_set(point16_set(C16(s.cx), C16(s.cy))));
}
void WmfDevice::RecSaveDC() { Append(U_WMRSAVEDC_set()); }
// -1 means the state saved last, so saves and restores must come in matching pairs.
void WmfDevice::RecRestoreDC() { Append(U_WMRRESTOREDC_set(-1)); }
void WmfDevice::RecIntersectClip(const Rect& r) { Append(U_WMRINTERSECTCLIPRECT_set(R16(r))); }

void WmfDevice::RecClipPolygon(const std::vector<Point>& logicalPts) {
    // No path clipping in this format: the polygon's box is the nearest.
    if (logicalPts.empty()) return;
    // The box starts at the first point, not at zero, or it would always take in the origin. The
    // triangle (10,10), (50,10), (30,40) gives the box 10, 10, 50, 40.
    Rect b{logicalPts[0].x, logicalPts[0].y, logicalPts[0].x, logicalPts[0].y};
    for (const Point& p : logicalPts) {
        b.Left = std::min(b.Left, p.x);
        b.Top = std::min(b.Top, p.y);
        b.Right = std::max(b.Right, p.x);
        b.Bottom = std::max(b.Bottom, p.y);
    }
    RecIntersectClip(b);
}

// Two positions are kept: cur_ is where the caller is, unclamped, and player_ is where a player of
// the file will be. After a move to (40000, 0) they are (40000, 0) and (32767, 0).
void WmfDevice::RecMoveTo(Point p) {
    cur_ = p;
    const U_POINT16 q = Pt(p);
    player_ = {q.x, q.y};
    Append(U_WMRMOVETO_set(q));
}

void WmfDevice::RecLineTo(Point p) {
    LineRecord(cur_, p);
    // Kept uncut, so that the next line starts on its true course even when this one ended outside
    // the range.
    cur_ = p;
}

void WmfDevice::LineRecord(Point from, Point to) {
    Point a, b;
    if (!CutSegment(from, to, a, b)) return;
    // A move is written only when the player is not already at the cut start. After a line from
    // (0, 0) to (40000, 0) the player is at (32767, 0). A line on to (40000, 100) writes nothing,
    // and one from there to (0, 100) first needs a move to (32767, 100).
    if (!(a == player_)) Append(U_WMRMOVETO_set(Pt(a)));
    Append(U_WMRLINETO_set(Pt(b)));
    player_ = b;
}

void WmfDevice::RecPolyline(const std::vector<Point>& pts) {
    if (!AllInRange(pts)) {
        // Runs of the cut segments that join up, each one polyline.
        std::vector<Point> run;
        auto flush = [&] {
            // The points of a run are all in range, so this call goes straight to writing records
            // and does not come back here.
            if (run.size() >= 2) RecPolyline(run);
            run.clear();
        };
        for (size_t i = 1; i < pts.size(); ++i) {
            Point a, b;
            if (!CutSegment(pts[i - 1], pts[i], a, b)) {
                flush();
                continue;
            }
            // A start that differs from the last end means the line left the range and came back
            // elsewhere. The points (0,0), (40000,0), (40000,100), (0,100) give two runs, one
            // ending at (32767,0) and one starting at (32767,100), with no false line between
            // them.
            if (run.empty() || !(run.back() == a)) {
                flush();
                run.push_back(a);
            }
            run.push_back(b);
        }
        flush();
        return;
    }
    // A record holds at most 32767 points; longer lines go on in further
    // records from the last point of the one before.
    constexpr size_t kMaxPoints = 0x7FFF;
    const std::vector<U_POINT16> p = Points(pts);
    // Stepping one point less than a full record repeats the joint. 40000 points give a record of
    // 32767 and one of 7234 that starts at index 32766. The condition also stops a lone last point
    // from becoming a record, so lists of fewer than two points write nothing.
    for (size_t start = 0; start + 1 < p.size(); start += kMaxPoints - 1) {
        const size_t count = std::min(p.size() - start, kMaxPoints);
        Append(U_WMRPOLYLINE_set(static_cast<uint16_t>(count), p.data() + start));
    }
}

void WmfDevice::RecPolygon(const std::vector<Point>& pts) {
    if (!AllInRange(pts)) {
        const std::vector<Point> cut = CutPolygon(pts);
        // The method calls itself with the cut points, so these must lie in range for the
        // recursion to end. Fewer than two points left means nothing to draw.
        if (cut.size() >= 2) RecPolygon(cut);
        return;
    }
    const std::vector<U_POINT16> p = Points(pts);
    Append(U_WMRPOLYGON_set(static_cast<uint16_t>(std::min<size_t>(p.size(), 0x7FFF)), p.data()));
}

void WmfDevice::RecRectangle(const Rect& r) { Append(U_WMRRECTANGLE_set(R16(r))); }

void WmfDevice::RecRoundRect(const Rect& r, Size corner) {
    Append(U_WMRROUNDRECT_set(C16(corner.cx), C16(corner.cy), R16(r)));
}

void WmfDevice::RecEllipse(const Rect& r) { Append(U_WMRELLIPSE_set(R16(r))); }

// Start and end need not lie on the ellipse: they give the directions from its centre at which the
// curve begins and ends.
void WmfDevice::RecArc(const Rect& r, Point start, Point end, bool pie) {
    Append(pie ? U_WMRPIE_set(Pt(start), Pt(end), R16(r)) : U_WMRARC_set(Pt(start), Pt(end), R16(r)));
}

void WmfDevice::RecSetPixel(Point p, Color c) { Append(U_WMRSETPIXEL_set(ColorRef(c), Pt(p))); }

void WmfDevice::RecText(Point p, const std::string& utf8, const std::vector<int>& advances) {
    const QByteArray text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toLatin1();
    if (text.isEmpty()) return;
    // One advance per Latin-1 byte, counted after the conversion because a letter such as é is two
    // bytes in UTF-8 and one here. Advances that are missing count as 0 and negative ones are
    // raised to 0: "abc" with 7 and -2 gives 7, 0, 0.
    std::vector<int16_t> dx(static_cast<size_t>(text.size()), 0);
    for (size_t i = 0; i < dx.size() && i < advances.size(); ++i) dx[i] = C16(std::max(0, advances[i]));
    // The options argument below is 0, so the record neither clips to a rectangle nor fills one,
    // and this one is only a placeholder.
    const U_RECT16 none{0, 0, 0, 0};
    Append(U_WMREXTTEXTOUT_set(Pt(p), static_cast<int16_t>(std::min<qsizetype>(text.size(), 0x7FFF)), 0,
                               text.constData(), dx.data(), none));
}

void WmfDevice::RecStretchDib(const Rect& dest, const QImage& image) {
    // RGBA_to_DIB reads bytes in the order red, green, blue, alpha, so any other layout is
    // converted first. The row length is passed as well, since it belongs to the image and not to
    // its width alone.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    char* px = nullptr;
    uint32_t cbPx = 0;
    PU_RGBQUAD ct = nullptr;
    int numCt = 0;
    if (RGBA_to_DIB(&px, &cbPx, &ct, &numCt, reinterpret_cast<const char*>(rgba.constBits()),
                    rgba.width(), rgba.height(), static_cast<int>(rgba.bytesPerLine()),
                    U_BCBM_COLOR24, 0, 1) != 0)
        throw std::runtime_error("cannot convert a picture for a metafile");
    const U_BITMAPINFOHEADER bmih = bitmapinfoheader_set(rgba.width(), rgba.height(), 1, 24,
                                                         U_BI_RGB, cbPx, 3780, 3780, 0, 0);
    // Pictures of 24 bits a pixel carry their colours directly, so there is no colour table to
    // pass.
    PU_BITMAPINFO bmi = bitmapinfo_set(bmih, nullptr);
    char* rec = U_WMRSTRETCHDIB_set(Pt({dest.Left, dest.Top}), Pt({dest.Width(), dest.Height()}),
                                    point16_set(0, 0), Pt({rgba.width(), rgba.height()}),
                                    U_DIB_RGB_COLORS, U_SRCCOPY, bmi, cbPx, px);
    // The record holds its own copy of the header and pixels. They are freed before Append because
    // it may throw.
    std::free(bmi);
    std::free(px);
    std::free(ct);
    Append(rec);
}

// Ends the recording and can run only once, since it leaves fp null. The end record must be the
// last one, so nothing may be appended after it.
Metafile WmfDevice::RecFinish() {
    Append(U_WMREOF_set());
    std::fclose(t_->wt->fp);
    char* buf = nullptr;
    size_t len = 0;
    t_->wt->fp = open_memstream(&buf, &len);
    if (!t_->wt->fp) throw std::runtime_error("cannot collect the metafile");
    const int rc = wmf_finish(t_->wt);
    // wmf_finish may have closed the stream itself, hence the test. The stream must be closed
    // before buf and len are read, as only then are they sure to be up to date.
    if (t_->wt->fp) {
        std::fclose(t_->wt->fp);
        t_->wt->fp = nullptr;
    }
    Metafile m;
    m.enhanced = false;
    m.width = width_;
    m.height = height_;
    // Assigned by length, because the data contains zero bytes.
    if (buf) m.data.assign(buf, len);
    std::free(buf);
    // Checked only after buf is freed, so a failure does not leak it.
    if (rc != 0 || m.data.empty()) throw std::runtime_error("cannot finish the metafile");
    return m;
}

// Gets the picture's box and its units per inch from the placeable header. When it returns false,
// the three results are left untouched.
bool ReadWmfFrame(const std::string& data, int& width, int& height, int& dpi) {
    if (data.size() < 40) return false;
    U_WMRPLACEABLE placeable{};
    U_WMRHEADER header{};
    const char* begin = data.data();
    const int size = wmfheader_get(begin, begin + data.size(), &placeable, &header);
    // A metafile without the placeable key has no box to report, so it is refused even if its
    // ordinary header could be read.
    if (size <= 0 || placeable.Key != 0x9AC6CDD7u) return false;
    // The box need not start at 0: left 10 and right 650 give a width of 640, which at 96 units
    // per inch is about 6.67 inches.
    width = placeable.Dst.right - placeable.Dst.left;
    height = placeable.Dst.bottom - placeable.Dst.top;
    dpi = placeable.Inch;
    return true;
}

}  // namespace pellucor::platform
