// The metafile devices read back with libUEMF: every record passes the
// library's own safety checks, and the records say what the drawing asked
// (objects, dash styles, the alternate-pixel pen, hatches, escapement,
// points, texts with their advances, clipping, pictures).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <uemf.h>
#include <uemf_safe.h>
#include <uemf_utf.h>
#include <uwmf.h>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/MetafileDevice.h"
#include "platform_gfx/GuiTestEnvironment.h"

namespace pellucor::platform {
namespace {

// Keeps the low 24 bits and writes them as six upper-case digits, so 0xFF comes out as "0000FF"
// and colours compare as plain text.
std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%06X", v & 0xFFFFFF);
    return b;
}

// As the drawing layer writes colours: 0xBBGGRR.
std::string ColorText(U_COLORREF c) { return Hex(c.Red | (c.Green << 8) | (c.Blue << 16)); }

// Calls visit(record start) for each record of an enhanced metafile, read
// from an aligned copy, up to the end-of-file record; fails the test on a
// record the library finds unsafe.
template <class Visit>
void ForEachEmfRecord(const std::string& data, Visit visit) {
    // The record structures hold 32-bit fields, so the bytes are copied into 32-bit words to align
    // them. The count rounds up: 10 bytes need (10 + 3) / 4 = 3 words. The end is still taken from
    // data.size(), so the padding is not read as a record.
    std::vector<uint32_t> words((data.size() + 3) / 4);
    std::memcpy(words.data(), data.data(), data.size());
    const char* p = reinterpret_cast<const char*>(words.data());
    const char* end = p + data.size();
    // A whole record header has to fit before its size field may be read.
    while (p + sizeof(U_EMR) <= end) {
        const auto* emr = reinterpret_cast<const U_EMR*>(p);
        // The order matters: a size below 8 could keep the walk from moving on, and a size past
        // the end would let the library's check read outside the copy. That check therefore runs
        // last, on a record known to lie inside the buffer.
        if (emr->nSize < 8 || p + emr->nSize > end || !U_emf_record_safe(p)) {
            ADD_FAILURE() << "unsafe record " << emr->iType << " at " << (p - reinterpret_cast<const char*>(words.data()));
            return;
        }
        visit(p);
        // The end record is visited before the walk stops, so it appears in the descriptions;
        // bytes behind it are not looked at.
        if (emr->iType == U_EMR_EOF) break;
        p += emr->nSize;
    }
}

// One line per EMF record.
std::vector<std::string> DescribeEmf(const std::string& data) {
    // Each line is the record's name, followed for some types by the fields the tests compare. The
    // other types stay bare names, which is why a test can look for exactly "SAVEDC".
    std::vector<std::string> out;
    ForEachEmfRecord(data, [&out](const char* p) {
        const auto* emr = reinterpret_cast<const U_EMR*>(p);
        std::string d = std::string(U_emr_names(emr->iType)).substr(6);  // without "U_EMR_"
        switch (emr->iType) {
            case U_EMR_CREATEPEN: {
                const auto* r = reinterpret_cast<const U_EMRCREATEPEN*>(p);
                // The pen's width is stored as a point, of which x is the width.
                d += " style=" + std::to_string(r->lopn.lopnStyle) + " width=" +
                     std::to_string(r->lopn.lopnWidth.x) + " " + ColorText(r->lopn.lopnColor);
                break;
            }
            case U_EMR_EXTCREATEPEN: {
                const auto* r = reinterpret_cast<const U_EMREXTCREATEPEN*>(p);
                d += " style=" + std::to_string(r->elp.elpPenStyle) + " " + ColorText(r->elp.elpColor);
                break;
            }
            case U_EMR_CREATEBRUSHINDIRECT: {
                const auto* r = reinterpret_cast<const U_EMRCREATEBRUSHINDIRECT*>(p);
                d += " style=" + std::to_string(r->lb.lbStyle) + " hatch=" + std::to_string(r->lb.lbHatch) +
                     " " + ColorText(r->lb.lbColor);
                break;
            }
            case U_EMR_EXTCREATEFONTINDIRECTW: {
                const auto* r = reinterpret_cast<const U_EMREXTCREATEFONTINDIRECTW*>(p);
                // The converted name is allocated by the library and has to be freed here. It may
                // be null, which is written as an empty name; freeing null does nothing.
                char* face = U_Utf16leToUtf8(r->elfw.elfLogFont.lfFaceName, U_LF_FACESIZE, nullptr);
                d += " height=" + std::to_string(r->elfw.elfLogFont.lfHeight) + " escapement=" +
                     std::to_string(r->elfw.elfLogFont.lfEscapement) + " " + (face ? face : "");
                std::free(face);
                break;
            }
            case U_EMR_POLYLINE:
            case U_EMR_POLYGON: {
                // Polyline and polygon records share one layout, a bounding box, a count and the
                // points, so the polyline structure reads both.
                const auto* r = reinterpret_cast<const U_EMRPOLYLINE*>(p);
                for (uint32_t i = 0; i < r->cptl; ++i)
                    d += " " + std::to_string(r->aptl[i].x) + "," + std::to_string(r->aptl[i].y);
                break;
            }
            case U_EMR_RECTANGLE:
            case U_EMR_ELLIPSE:
            case U_EMR_ARC:
            case U_EMR_PIE:
            case U_EMR_INTERSECTCLIPRECT: {
                // These five records begin with a box right after the record header, so the
                // rectangle structure reads them all. The start and end points that arcs and pies
                // carry behind the box are left out of the line.
                const auto* r = reinterpret_cast<const U_EMRRECTANGLE*>(p);
                d += " " + std::to_string(r->rclBox.left) + "," + std::to_string(r->rclBox.top) + "," +
                     std::to_string(r->rclBox.right) + "," + std::to_string(r->rclBox.bottom);
                break;
            }
            case U_EMR_EXTTEXTOUTW: {
                const auto* r = reinterpret_cast<const U_EMREXTTEXTOUTW*>(p);
                // The text's offset counts from the start of the record, not from the text
                // structure inside it.
                const auto* text = reinterpret_cast<const uint16_t*>(p + r->emrtext.offString);
                char* s = U_Utf16leToUtf8(text, r->emrtext.nChars, nullptr);
                // The advances follow the text's rectangle.
                const auto offDx = *reinterpret_cast<const uint32_t*>(
                    reinterpret_cast<const char*>(&r->emrtext) + sizeof(U_EMRTEXT) + sizeof(U_RECTL));
                // This offset, too, counts from the start of the record. There is one advance for
                // each UTF-16 unit, and their sum is the width the text takes up, which the tests
                // compare with the measured extent.
                const auto* dx = reinterpret_cast<const uint32_t*>(p + offDx);
                uint32_t sum = 0;
                for (uint32_t i = 0; i < r->emrtext.nChars; ++i) sum += dx[i];
                d += " " + std::to_string(r->emrtext.ptlReference.x) + "," +
                     std::to_string(r->emrtext.ptlReference.y) + " \"" + (s ? s : "") + "\" advance=" +
                     std::to_string(sum);
                std::free(s);
                break;
            }
            case U_EMR_STRETCHDIBITS: {
                // Written as corner, extent on the page and extent of the source, for example
                // "10,10 40x30 from 4x3".
                const auto* r = reinterpret_cast<const U_EMRSTRETCHDIBITS*>(p);
                d += " " + std::to_string(r->Dest.x) + "," + std::to_string(r->Dest.y) + " " +
                     std::to_string(r->cDest.x) + "x" + std::to_string(r->cDest.y) + " from " +
                     std::to_string(r->cSrc.x) + "x" + std::to_string(r->cSrc.y);
                break;
            }
            default: break;
        }
        out.push_back(d);
    });
    return out;
}

// Keeps the records that begin with the prefix, in file order. Searching backwards from position 0
// can match at the start alone, so "CREATEPEN" does not pick up "EXTCREATEPEN". It would pick up a
// longer name with the same beginning, so choose prefixes with care.
std::vector<std::string> Named(const std::vector<std::string>& records, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& r : records)
        if (r.rfind(prefix, 0) == 0) out.push_back(r);
    return out;
}

// Finishes the device first, so whatever a test draws on it after this call is ignored. Measure
// and draw before calling it.
std::vector<std::string> Record(MetafileDevice& d) {
    const Metafile& m = d.Finish();
    return DescribeEmf(m.data);
}

// Colours are 0xBBGGRR, so the default 0x0000FF is red, and it reads the same in the described
// records.
PenDesc Pen(PenStyle s, int width = 1, Color c = 0x0000FF) { return PenDesc{s, width, c, PenMode::Copy}; }

// The first five styles fit a plain pen record, numbered 0 to 4 in the order listed below. The
// alternate pen has no place there and needs the extended record.
TEST(EmfDevice, DashStylesAndTheAlternatePixelPen) {
    EmfDevice d(100, 100);
    const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot,
                               PenStyle::DashDotDot, PenStyle::Alternate};
    // Every style gets its own row, so each pen is really drawn with, and six line records are
    // expected at the end.
    int y = 0;
    for (PenStyle s : styles) {
        d.SelectPen(Pen(s));
        d.MoveTo(0, y);
        d.LineTo(50, y);
        y += 5;
    }
    const auto r = Record(d);
    EXPECT_EQ(Named(r, "CREATEPEN"), (std::vector<std::string>{
                                         "CREATEPEN style=0 width=1 0000FF",
                                         "CREATEPEN style=1 width=1 0000FF",
                                         "CREATEPEN style=2 width=1 0000FF",
                                         "CREATEPEN style=3 width=1 0000FF",
                                         "CREATEPEN style=4 width=1 0000FF",
                                     }));
    // Cosmetic alternate: style 8.
    EXPECT_EQ(Named(r, "EXTCREATEPEN"), (std::vector<std::string>{"EXTCREATEPEN style=8 0000FF"}));
    EXPECT_EQ(Named(r, "LINETO").size(), 6u);
}

// Two pens take turns for three rounds. Each line needs a change of pen, giving 3 x 2 = 6
// selections, while the pens themselves are created once, giving 2 creations. A device that made a
// new pen at every change would write six.
TEST(EmfDevice, ObjectsAreMadeOnceAndSelectedWhenNeeded) {
    EmfDevice d(100, 100);
    for (int i = 0; i < 3; ++i) {
        d.SelectPen(Pen(PenStyle::Solid, 1, 0));
        d.MoveTo(0, i);
        d.LineTo(10, i);
        d.SelectPen(Pen(PenStyle::Solid, 2, 0));
        // Goes on from (10, i), where the first pen stopped, so the change of pen comes in the
        // middle of a path without a new move.
        d.LineTo(20, i);
    }
    const auto r = Record(d);
    EXPECT_EQ(Named(r, "CREATEPEN").size(), 2u);
    EXPECT_EQ(Named(r, "SELECTOBJECT").size(), 6u);
}

TEST(EmfDevice, HatchBrushesFontsWithEscapementPolygonsAndText) {
    EmfDevice d(200, 100);
    d.SelectPen(Pen(PenStyle::Solid, 1, 0));
    d.SelectBrush({BrushStyle::DiagCross, 0x00FF00});
    d.Polygon({{10, 10}, {50, 10}, {30, 40}});
    d.Polyline({{1, 2}, {3, 4}, {5, 2}});
    d.SelectBrush({BrushStyle::Horizontal, 0x00FF00});
    d.Rectangle(60, 10, 90, 40);
    FontDesc f;
    f.name = "Arial";
    // In GDI a negative height asks for the height of the characters without the internal leading,
    // and the sign has to survive into the record. The escapement is in tenths of a degree, so 900
    // is a quarter turn.
    f.height = -11;
    f.escapement = 900;
    d.SelectFont(f);
    d.TextOut(100, 80, "Z'");
    Size ext;
    // Measured while the same font is still selected; the sum of the recorded advances is compared
    // with this width below.
    ASSERT_TRUE(d.GetTextExtent("Z'", ext));
    const auto r = Record(d);
    // The brush kind is the same for both, and the hatch number tells them apart: 5 for the
    // diagonal cross, 0 for the horizontal lines. They appear in the order they were drawn with.
    EXPECT_EQ(Named(r, "CREATEBRUSHINDIRECT"),
              (std::vector<std::string>{"CREATEBRUSHINDIRECT style=2 hatch=5 00FF00",
                                        "CREATEBRUSHINDIRECT style=2 hatch=0 00FF00"}));
    EXPECT_EQ(Named(r, "POLYGON"), (std::vector<std::string>{"POLYGON 10,10 50,10 30,40"}));
    EXPECT_EQ(Named(r, "POLYLINE"), (std::vector<std::string>{"POLYLINE 1,2 3,4 5,2"}));
    // Filled shapes keep their far edges inside the box.
    EXPECT_EQ(Named(r, "RECTANGLE"), (std::vector<std::string>{"RECTANGLE 60,10,89,39"}));
    EXPECT_EQ(Named(r, "EXTCREATEFONTINDIRECTW"),
              (std::vector<std::string>{"EXTCREATEFONTINDIRECTW height=-11 escapement=900 Arial"}));
    // The advances add up to the width the reference device measures.
    EXPECT_EQ(Named(r, "EXTTEXTOUTW"),
              (std::vector<std::string>{"EXTTEXTOUTW 100,80 \"Z'\" advance=" + std::to_string(ext.cx)}));
}

TEST(EmfDevice, AClipIsRecordedInLogicalUnitsAndTheStateIsSelectedAgainAfterIt) {
    EmfDevice d(200, 200);
    // The mode comes before the extents because GDI takes window and viewport extents into account
    // only in the scalable modes. With 100 logical units on 200 device units, one logical unit is
    // two device units.
    d.SetMapMode(MapMode::Anisotropic);
    d.SetWindowExt(100, 100);
    d.SetViewportExt(200, 200);
    d.SelectPen(Pen(PenStyle::Solid, 1, 0));
    d.SelectClipRect({20, 20, 120, 120});  // device units: logical 10..60
    d.MoveTo(0, 0);
    d.LineTo(100, 100);
    d.SelectNoClip();
    d.LineTo(0, 100);
    const auto r = Record(d);
    // The device coordinates are halved: 20 * 100 / 200 = 10 and 120 * 100 / 200 = 60. Unlike the
    // far edges of a filled shape, those of a clip are not pulled in by one.
    EXPECT_EQ(Named(r, "INTERSECTCLIPRECT"), (std::vector<std::string>{"INTERSECTCLIPRECT 10,10,60,60"}));
    // Saved before the clip, restored when it goes, the pen selected again
    // before the next line.
    std::vector<std::string> order;
    // Keeps just the four kinds of record whose order matters and cuts each at its first blank. A
    // record without a blank is kept whole, since find then returns npos.
    for (const auto& x : r)
        if (x == "SAVEDC" || x == "RESTOREDC" || x.rfind("SELECTOBJECT", 0) == 0 || x.rfind("LINETO", 0) == 0)
            order.push_back(x.substr(0, x.find(' ')));
    // The pen is selected after the save, so the restore undoes that selection for whoever plays
    // the file. Without the second SELECTOBJECT the last line would be drawn with the pen that was
    // current before the clip.
    EXPECT_EQ(order, (std::vector<std::string>{"SAVEDC", "SELECTOBJECT", "LINETO", "RESTOREDC",
                                               "SELECTOBJECT", "LINETO"}));
}

TEST(EmfDevice, PicturesAreStretchedIntoTheirBox) {
    EmfDevice d(100, 100);
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    // A plain copy takes the picture's own size, 4 x 3. The stretch below is given edges, not a
    // size, so its box is 50 - 10 = 40 wide and 40 - 10 = 30 high.
    d.BitBlt(5, 6, img);
    d.StretchBlt({10, 10, 50, 40}, img);
    const auto r = Record(d);
    EXPECT_EQ(Named(r, "STRETCHDIBITS"), (std::vector<std::string>{"STRETCHDIBITS 5,6 4x3 from 4x3",
                                                                   "STRETCHDIBITS 10,10 40x30 from 4x3"}));
}

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// The bounds of each text record of an enhanced metafile.
std::vector<U_RECTL> TextBounds(const std::string& data) {
    // The bounds are copied out, because the aligned copy of the file that the records point into
    // is gone once the walk returns. They stand in drawing order.
    std::vector<U_RECTL> out;
    ForEachEmfRecord(data, [&out](const char* p) {
        if (reinterpret_cast<const U_EMR*>(p)->iType == U_EMR_EXTTEXTOUTW)
            out.push_back(reinterpret_cast<const U_EMREXTTEXTOUTW*>(p)->rclBounds);
    });
    return out;
}

// Boxes, texts and pictures at the ends of the int range are recorded with
// their edges held at the range's ends: a box from the lowest int inward
// keeps its far edge there instead of wrapping to the other end, a text's
// bounds and a picture's extent stop at the highest int.
TEST(EmfDevice, BoxesAtTheEndsOfTheIntRangeKeepTheirFarEdgesThere) {
    EmfDevice d(100, 100);
    // The far edge is recorded one less than given: 10 becomes 9. One less than the lowest int
    // would wrap to the highest, so that edge has to stay at -2147483648.
    d.Rectangle(kIntMin, 0, kIntMin, 10);
    d.Ellipse(kIntMin, kIntMin, kIntMin, kIntMin);
    d.Arc(kIntMin, 0, kIntMin, 10, 0, 0, 1, 1);
    d.Pie(kIntMin, 0, kIntMin, 10, 0, 0, 1, 1);
    d.SelectBrush({BrushStyle::Solid, 0});
    d.FillRect({0, 0, kIntMax, kIntMax});
    const auto r = Record(d);
    // The second rectangle is the one FillRect writes; its far edges are 2147483647 - 1 =
    // 2147483646, so there the usual step inward still applies.
    EXPECT_EQ(Named(r, "RECTANGLE"), (std::vector<std::string>{"RECTANGLE -2147483648,0,-2147483648,9",
                                                               "RECTANGLE 0,0,2147483646,2147483646"}));
    EXPECT_EQ(Named(r, "ELLIPSE"), std::vector<std::string>{"ELLIPSE -2147483648,-2147483648,-2147483648,-2147483648"});
    EXPECT_EQ(Named(r, "ARC"), std::vector<std::string>{"ARC -2147483648,0,-2147483648,9"});
    EXPECT_EQ(Named(r, "PIE"), std::vector<std::string>{"PIE -2147483648,0,-2147483648,9"});
}

// Four pixels wide and three high; the tests below rely on this size in their "from 4x3".
QImage RedPicture() {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    return img;
}

TEST(EmfDevice, APictureCopiedAtTheEndOfTheIntRangeIsCutThere) {
    EmfDevice d(100, 100);
    // Four columns starting at 2147483646 would end past the highest int. The room left is
    // 2147483647 - 2147483646 = 1, so the picture is recorded one column wide, while its source
    // extent stays 4 x 3.
    d.BitBlt(kIntMax - 1, 6, RedPicture());
    EXPECT_EQ(Named(Record(d), "STRETCHDIBITS"),
              std::vector<std::string>{"STRETCHDIBITS 2147483646,6 1x3 from 4x3"});
}

TEST(EmfDevice, APictureStretchedAcrossTheIntRangeIsTheGreatestIntWide) {
    EmfDevice d(100, 100);
    // The distance between the edges is 4294967295, which does not fit an int, so the width is
    // held at 2147483647. The height of 10 is unaffected.
    d.StretchBlt({kIntMin, 0, kIntMax, 10}, RedPicture());
    EXPECT_EQ(Named(Record(d), "STRETCHDIBITS"),
              std::vector<std::string>{"STRETCHDIBITS -2147483648,0 2147483647x10 from 4x3"});
}

TEST(EmfDevice, TextBoundsAtTheEndOfTheIntRangeEndThere) {
    EmfDevice d(100, 100);
    FontDesc f;
    f.height = -20;
    d.SelectFont(f);
    // Only two units are left to the right and below, less than the text needs, so its right and
    // bottom bounds have to stop at the highest int.
    d.TextOut(kIntMax - 2, kIntMax - 2, "WW");
    // The positive counterpart of this height, 2147483648, is one more than an int can hold, so
    // both taking its size and adding it to the top have to be done without overflow.
    f.height = kIntMin;  // the greatest height there is
    d.SelectFont(f);
    d.TextOut(0, 0, "W");
    const std::vector<U_RECTL> bounds = TextBounds(d.Finish().data);
    ASSERT_EQ(bounds.size(), 2u);
    EXPECT_EQ(bounds[0].left, kIntMax - 2);
    EXPECT_EQ(bounds[0].top, kIntMax - 2);
    EXPECT_EQ(bounds[0].right, kIntMax);
    EXPECT_EQ(bounds[0].bottom, kIntMax);
    EXPECT_EQ(bounds[1].bottom, kIntMax);
}

// --- WMF ---

struct WmfRecords {
    // Kept apart from the list because it stands in front of the metafile and is not one of its
    // records. The list uses the same kind of lines as the enhanced format, so Named works on
    // both.
    U_WMRPLACEABLE placeable{};
    std::vector<std::string> records;
};

// Does for the older format what DescribeEmf does for the enhanced one. Records here are aligned
// to 16 bits, so fields are fetched with the library's getters and structures are copied out with
// memcpy instead of being read in place. On a bad header or record it fails the test and returns
// what it has read so far.
WmfRecords DescribeWmf(const std::string& data) {
    WmfRecords out;
    const char* begin = data.data();
    const char* end = begin + data.size();
    U_WMRHEADER header{};
    // Returns the combined length of the headers, which is where the first record starts; zero or
    // less means they could not be read.
    const int hsize = wmfheader_get(begin, end, &out.placeable, &header);
    if (hsize <= 0) {
        ADD_FAILURE() << "no metafile header";
        return out;
    }
    const char* p = begin + hsize;
    while (p < end) {
        // Gives the record's length in bytes, or zero for one that is not safe to read. Zero has
        // to end the walk in any case, as the position would not move on.
        const size_t size = U_WMRRECSAFE_get(p, end);
        if (size == 0) {
            ADD_FAILURE() << "unsafe record at " << (p - begin);
            return out;
        }
        const auto* rec = reinterpret_cast<const U_METARECORD*>(p);
        std::string d = std::string(U_wmr_names(rec->iType)).substr(6);
        switch (rec->iType) {
            case U_WMR_CREATEPENINDIRECT: {
                U_PEN pen{};
                U_WMRCREATEPENINDIRECT_get(p, &pen);
                d += " style=" + std::to_string(pen.Style);
                break;
            }
            case U_WMR_CREATEBRUSHINDIRECT: {
                const char* b = nullptr;
                U_WMRCREATEBRUSHINDIRECT_get(p, &b);
                U_WLOGBRUSH lb;
                std::memcpy(&lb, b, sizeof lb);
                d += " style=" + std::to_string(lb.Style) + " hatch=" + std::to_string(lb.Hatch);
                break;
            }
            case U_WMR_CREATEFONTINDIRECT: {
                const char* f = nullptr;
                U_WMRCREATEFONTINDIRECT_get(p, &f);
                U_FONT font;
                // The face name is read from the record itself up to its terminator, not from this
                // copy, which is no longer than the structure.
                std::memcpy(&font, f, sizeof font);
                d += " height=" + std::to_string(font.Height) + " escapement=" + std::to_string(font.Escapement) +
                     " " + std::string(f + offsetof(U_FONT, FaceName));
                break;
            }
            case U_WMR_EXTTEXTOUT: {
                U_POINT16 dst{};
                int16_t len = 0;
                uint16_t opts = 0;
                const char* s = nullptr;
                const int16_t* dx = nullptr;
                U_RECT16 rect{};
                // The text and the advances come back as pointers into the record. The text is not
                // terminated, so its length has to be used when making a string of it.
                U_WMREXTTEXTOUT_get(p, &dst, &len, &opts, &s, &dx, &rect);
                int sum = 0;
                for (int i = 0; i < len; ++i) {
                    int16_t v;
                    // The advances are signed 16-bit values that may lie at an odd address for
                    // their type, so each is copied from its byte offset, 2 * i.
                    std::memcpy(&v, reinterpret_cast<const char*>(dx) + 2 * i, 2);
                    sum += v;
                }
                d += " " + std::to_string(dst.x) + "," + std::to_string(dst.y) + " \"" + std::string(s, len) +
                     "\" advance=" + std::to_string(sum);
                break;
            }
            case U_WMR_MOVETO:
            case U_WMR_LINETO: {
                U_POINT16 pt{};
                if (rec->iType == U_WMR_MOVETO) U_WMRMOVETO_get(p, &pt);
                else U_WMRLINETO_get(p, &pt);
                d += " " + std::to_string(pt.x) + "," + std::to_string(pt.y);
                break;
            }
            case U_WMR_POLYLINE:
            case U_WMR_POLYGON: {
                uint16_t n = 0;
                const char* data = nullptr;
                if (rec->iType == U_WMR_POLYLINE) U_WMRPOLYLINE_get(p, &n, &data);
                else U_WMRPOLYGON_get(p, &n, &data);
                for (uint16_t i = 0; i < n; ++i) {
                    U_POINT16 pt;
                    // The getter hands out raw bytes; copying point by point avoids relying on
                    // their alignment.
                    std::memcpy(&pt, data + i * sizeof pt, sizeof pt);
                    d += " " + std::to_string(pt.x) + "," + std::to_string(pt.y);
                }
                break;
            }
            case U_WMR_INTERSECTCLIPRECT: {
                U_RECT16 rc{};
                U_WMRINTERSECTCLIPRECT_get(p, &rc);
                d += " " + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," +
                     std::to_string(rc.right) + "," + std::to_string(rc.bottom);
                break;
            }
            default: break;
        }
        out.records.push_back(d);
        // Tested after the line is added, so that a complete file ends with "EOF" in the list.
        if (rec->iType == U_WMR_EOF) break;
        p += size;
    }
    return out;
}

TEST(WmfDevice, PlaceableHeaderObjectsTextAndClip) {
    WmfDevice d(655, 356);
    d.SelectPen(Pen(PenStyle::Dash));
    d.MoveTo(0, 0);
    d.LineTo(100, 0);
    // This format has no extended pen record, so the alternate pen falls back to style 2, the
    // number that the dotted pen has in the enhanced format.
    d.SelectPen(Pen(PenStyle::Alternate));
    d.LineTo(100, 100);
    d.SelectBrush({BrushStyle::BDiagonal, 0});
    d.SelectClipRect({10, 10, 300, 200});
    d.Polygon({{10, 10}, {50, 10}, {30, 40}});
    d.SelectNoClip();
    FontDesc f;
    f.height = -11;
    f.escapement = 900;
    d.SelectFont(f);
    d.TextOut(20, 300, "Z\xC2\xB0");  // "Z°": Latin-1 in this format
    Size ext;
    // Measured from the same UTF-8 text. The file holds two single-byte characters for its three
    // bytes, so two advances have to add up to this width.
    ASSERT_TRUE(d.GetTextExtent("Z\xC2\xB0", ext));
    const Metafile& m = d.Finish();
    EXPECT_FALSE(m.enhanced);
    const WmfRecords w = DescribeWmf(m.data);
    // The header's box carries the size given to the constructor, and 96 units to the inch let a
    // reader turn it into a physical size.
    EXPECT_EQ(w.placeable.Dst.right - w.placeable.Dst.left, 655);
    EXPECT_EQ(w.placeable.Dst.bottom - w.placeable.Dst.top, 356);
    EXPECT_EQ(w.placeable.Inch, 96);
    // Logical units are the box's pixels.
    ASSERT_GE(w.records.size(), 3u);
    EXPECT_EQ(w.records[0], "SETMAPMODE");
    EXPECT_EQ(Named(w.records, "CREATEPENINDIRECT"),
              (std::vector<std::string>{"CREATEPENINDIRECT style=1", "CREATEPENINDIRECT style=2"}));
    EXPECT_EQ(Named(w.records, "CREATEBRUSHINDIRECT"),
              (std::vector<std::string>{"CREATEBRUSHINDIRECT style=2 hatch=3"}));
    EXPECT_EQ(Named(w.records, "INTERSECTCLIPRECT"), (std::vector<std::string>{"INTERSECTCLIPRECT 10,10,300,200"}));
    // The test sets no font name, so the name seen here is the one a fresh FontDesc brings.
    EXPECT_EQ(Named(w.records, "CREATEFONTINDIRECT"),
              (std::vector<std::string>{"CREATEFONTINDIRECT height=-11 escapement=900 Arial"}));
    EXPECT_EQ(Named(w.records, "EXTTEXTOUT"),
              (std::vector<std::string>{"EXTTEXTOUT 20,300 \"Z\xB0\" advance=" + std::to_string(ext.cx)}));
    EXPECT_EQ(w.records.back(), "EOF");
}

TEST(MetafileDevice, DrawingAfterFinishIsIgnoredAndFinishGivesTheSameBytes) {
    EmfDevice d(10, 10);
    d.MoveTo(0, 0);
    d.LineTo(5, 5);
    // A copy, so that the comparison below is with the bytes as they were before the further line
    // and the second Finish.
    const std::string first = d.Finish().data;
    d.LineTo(9, 9);
    EXPECT_EQ(d.Finish().data, first);
    int w = 0, h = 0;
    EXPECT_TRUE(ReadEmfFrame(first, w, h));
    // Forty bytes are fewer than an enhanced metafile's header takes, so the frame must be
    // refused. The 200 bytes below are long enough but do not form a header.
    EXPECT_FALSE(ReadEmfFrame(first.substr(0, 40), w, h));
    EXPECT_FALSE(ReadEmfFrame(std::string(200, 'x'), w, h));
}

// --- the primitives drawn by independent renderers ---

std::string OutputPath(const std::string& name) {
    // Creates missing parent directories too, and does no harm when the directory is already
    // there.
    QDir().mkpath(PELLUCOR_TEST_OUTPUT_DIR);
    return std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/" + name;
}

// A missing program gives false just as a failed run does, so the tests that need it fail and are
// not skipped. The run may take up to a minute, and the exit code is looked at only after a normal
// exit, as it means nothing after a crash.
bool RunTool(const QString& program, const QStringList& args) {
    if (QStandardPaths::findExecutable(program).isEmpty()) return false;
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A sheet of 300 x 200: a dashed row at y = 20, a cross-hatched box
// (20, 60)-(120, 160), and a text turned upright at x = 200.
// The white ground spans the sheet: libwmf crops its rendering to what is drawn.
void DrawSheet(MetafileDevice& d) {
    d.SelectBrush({BrushStyle::Solid, 0xFFFFFF});
    d.FillRect({0, 0, 300, 200});
    // With an opaque background the gaps of the dashes and of the hatch would be painted as well.
    d.SetBkMode(BackMode::Transparent);
    d.SelectPen(Pen(PenStyle::Dash, 1, 0));
    d.MoveTo(10, 20);
    d.LineTo(290, 20);
    // No outline, so the ink found in the box comes from the hatch alone. The far edges given
    // below, 121 and 161, are recorded as 120 and 160.
    d.SelectPen(Pen(PenStyle::Clear));
    d.SelectBrush({BrushStyle::Cross, 0});
    d.Rectangle(20, 60, 121, 161);
    FontDesc f;
    f.name = "Arial";
    f.height = -24;
    f.escapement = 900;
    f.orientation = 900;
    d.SelectFont(f);
    // The reference point is the text's lower left corner. Turned a quarter, the text climbs from
    // (220, 190) and its letters lie to the left of x = 220, inside the area ExpectSheet searches.
    d.SetTextAlign(TA_LEFT | TA_BOTTOM);
    d.TextOut(220, 190, "Impedance");
}

struct InkBox {
    // Starts out inverted, with the minimum above any sheet coordinate, so the first inked pixel
    // sets all four sides. A maximum still at -1 means no ink was found.
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
};

// Renderers soften edges, so dark greys count as ink as well as black; white is far above the
// limit.
bool Ink(QRgb c) { return qGray(c) < 160; }

// The right and lower limits are exclusive, and the area must lie inside the image.
InkBox InkIn(const QImage& img, int x0, int y0, int x1, int y1) {
    InkBox b;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Ink(img.pixel(x, y))) {
                b.minX = std::min(b.minX, x);
                b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y);
                b.maxY = std::max(b.maxY, y);
            }
    return b;
}

// The rendering, scaled to the sheet's 300 x 200, shows dashes, a hatch
// (neither empty nor solid; emf2svg paints hatch brushes solid, so its
// rendering is not asked for one) and a text standing upright.
void ExpectSheet(QImage img, const char* what, bool hatch = true) {
    // Null when the file is missing or cannot be read. A failed ASSERT leaves this helper, not the
    // test that called it.
    ASSERT_FALSE(img.isNull()) << what;
    // Scaling ignores the aspect ratio by default, so whatever size the renderer chose, the fixed
    // coordinates below fit the sheet.
    img = img.convertToFormat(QImage::Format_RGB32).scaled(300, 200);
    // The dashed row: several separate runs of ink.
    int runs = 0;
    // A column counts as inked if any pixel from y = 17 to 23 is, which allows for a line that
    // lands slightly off y = 20. A run is counted where an inked column follows an empty one, so a
    // solid line would give one run and fail.
    bool inRun = false;
    for (int x = 0; x < 300; ++x) {
        bool any = false;
        for (int y = 17; y <= 23; ++y) any = any || Ink(img.pixel(x, y));
        if (any && !inRun) ++runs;
        inRun = any;
    }
    EXPECT_GE(runs, 5) << what << ": dashes";
    // The searched square lies five pixels inside the box, so its edges do not count. It has 90 x
    // 90 = 8100 pixels: more than 405 must be inked and, for a real hatch, fewer than 4860. A
    // one-pixel grid every 8 pixels would ink 15 of 64, about 0.23.
    int inked = 0;
    for (int y = 65; y < 155; ++y)
        for (int x = 25; x < 115; ++x) inked += Ink(img.pixel(x, y)) ? 1 : 0;
    const double share = inked / (90.0 * 90.0);
    EXPECT_GT(share, 0.05) << what << ": hatch";
    if (hatch) {
        EXPECT_LT(share, 0.6) << what << ": hatch";
    }
    // This area lies below the dashed row and to the right of the hatched box, so the ink in it
    // belongs to the text.
    const InkBox text = InkIn(img, 160, 40, 300, 200);
    // Has to stop here when there is no ink, as the untouched box would make the comparison below
    // meaningless.
    ASSERT_GE(text.maxX, 0) << what << ": text";
    EXPECT_GT(text.maxY - text.minY, 2 * (text.maxX - text.minX)) << what << ": upright text";
}

TEST(MetafileRenderings, EmfSheetDrawnByEmf2svg) {
    EmfDevice d(300, 200);
    DrawSheet(d);
    const std::string emf = OutputPath("metafile_sheet.emf");
    const std::string svg = OutputPath("metafile_sheet_emf.svg");
    const std::string png = OutputPath("metafile_sheet_emf2svg.png");
    {
        // The block ends before the converter runs, which closes the file and so writes out
        // buffered data.
        QFile f(QString::fromStdString(emf));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string& data = d.Finish().data;
        f.write(data.data(), static_cast<qint64>(data.size()));
    }
    ASSERT_TRUE(RunTool("emf2svg-conv", {"-i", QString::fromStdString(emf), "-o", QString::fromStdString(svg)}));
    // Drawn on white because parts left transparent would turn black in the conversion to RGB32
    // and count as ink.
    ASSERT_TRUE(RunTool("rsvg-convert", {"-w", "300", "-h", "200", "-b", "white", "-o",
                                         QString::fromStdString(png), QString::fromStdString(svg)}));
    ExpectSheet(QImage(QString::fromStdString(png)), "emf2svg", false);
}

TEST(MetafileRenderings, WmfSheetDrawnByLibwmf) {
    WmfDevice d(300, 200);
    DrawSheet(d);
    const std::string wmf = OutputPath("metafile_sheet.wmf");
    const std::string png = OutputPath("metafile_sheet_wmf2gd.png");
    {
        QFile f(QString::fromStdString(wmf));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string& data = d.Finish().data;
        f.write(data.data(), static_cast<qint64>(data.size()));
    }
    // This tool writes the picture directly, with no step in between. The limits cap its size, and
    // ExpectSheet brings it to exactly 300 x 200.
    ASSERT_TRUE(RunTool("wmf2gd", {"-t", "png", "--maxwidth=300", "--maxheight=200", "-o",
                                   QString::fromStdString(png), QString::fromStdString(wmf)}));
    ExpectSheet(QImage(QString::fromStdString(png)), "wmf2gd");
}

// The points of one record described by DescribeWmf ("LINETO 3,4" -> (3, 4)).
std::vector<Point> RecordPoints(const std::string& record) {
    // Steps from blank to blank. In "POLYLINE 1,2 3,4" the first blank is at 8 and the comma at
    // 10, giving x = 1; stoi stops at the next blank, giving y = 2, and the search goes on from
    // the comma. Suits records that hold nothing but pairs.
    std::vector<Point> out;
    size_t at = record.find(' ');
    while (at != std::string::npos) {
        const size_t comma = record.find(',', at);
        out.push_back({std::stoi(record.substr(at + 1, comma - at - 1)), std::stoi(record.substr(comma + 1))});
        at = record.find(' ', comma);
    }
    return out;
}

// The segments a player draws from the line records, following its current position.
std::vector<std::pair<Point, Point>> PlayedSegments(const std::vector<std::string>& records) {
    // A move sets the position without drawing, a line draws from it and moves it. A polyline
    // brings its own start, so it neither uses nor changes the position; n points give n - 1
    // segments.
    std::vector<std::pair<Point, Point>> out;
    Point pos;
    for (const auto& r : records) {
        const bool line = r.rfind("MOVETO", 0) == 0 || r.rfind("LINETO", 0) == 0 || r.rfind("POLYLINE", 0) == 0;
        if (!line) continue;
        const std::vector<Point> pts = RecordPoints(r);
        if (r.rfind("MOVETO", 0) == 0) pos = pts[0];
        if (r.rfind("LINETO", 0) == 0) {
            out.push_back({pos, pts[0]});
            pos = pts[0];
        }
        if (r.rfind("POLYLINE", 0) == 0)
            for (size_t i = 1; i < pts.size(); ++i) out.push_back({pts[i - 1], pts[i]});
    }
    return out;
}

// Even-odd test of (x, y) against a polygon.
bool InsidePolygon(const std::vector<Point>& poly, double x, double y) {
    // Counts the edges that a ray from the point to the right crosses; an odd count means inside.
    // Starting j at the last point closes the polygon. An edge counts only if its ends lie on
    // different sides of y, which also keeps horizontal edges, and with them a division by zero,
    // out of the formula.
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// Points beyond the format's 16-bit coordinates (a zoomed plot's neighbours)
// keep the course of their lines and fills: pulling each point into the
// range turned a line of slope 1/2 toward (32767, 32767).
TEST(WmfDevice, LinesAndFillsToFarPointsKeepTheirCourse) {
    // Lines on y = x / 2 + 5 (LineTo) and y = x / 2 + 25 (a polyline).
    WmfDevice lines(300, 200);
    lines.SelectPen(Pen(PenStyle::Solid, 1, 0));
    lines.MoveTo(10, 10);
    // On the line: 100010 / 2 + 5 = 50010. The cut falls at x = 32767, the format's greatest
    // coordinate.
    lines.LineTo(100010, 50010);
    lines.LineTo(100010, 90000);  // wholly outside: nothing to draw
    lines.LineTo(100010, 50010);
    lines.LineTo(210, 110);  // back in from far away
    // Three pieces: one coming in from the left, one going out to the right, and one wholly
    // outside that must leave no segment.
    lines.Polyline({{-99990, -49970}, {10, 30}, {100010, 50030}, {100010, 90000}});
    const std::vector<std::pair<Point, Point>> segs = PlayedSegments(DescribeWmf(lines.Finish().data).records);
    struct Expected {
        double offset;  // y - x / 2
        int fromX, toX;
    };
    const Expected expected[] = {{5, 10, 32767}, {5, 210, 32767}, {25, -32768, 10}, {25, 10, 32767}};
    // Two of the four LineTo calls and two of the three polyline pieces touch the range, which
    // makes four segments.
    ASSERT_EQ(segs.size(), std::size(expected));
    for (size_t i = 0; i < segs.size(); ++i) {
        // Cut points are rounded to whole units, hence the tolerance. At x = 32767 the first line
        // is at 16388.5, so either neighbour is half a unit off.
        for (const Point& p : {segs[i].first, segs[i].second})
            EXPECT_NEAR(p.y - p.x / 2.0, expected[i].offset, 1.0) << "segment " << i << " point " << p.x << "," << p.y;
        // Smallest and greatest x are compared, so it does not matter from which end a segment is
        // drawn.
        EXPECT_EQ(std::min(segs[i].first.x, segs[i].second.x), expected[i].fromX) << "segment " << i;
        EXPECT_EQ(std::max(segs[i].first.x, segs[i].second.x), expected[i].toX) << "segment " << i;
    }
    // The filled area below y = x / 2 + 60.
    WmfDevice fill(300, 200);
    fill.SelectBrush({BrushStyle::Solid, 0});
    // The slanted side runs from (0, 60) to (200000, 100060), as 200000 / 2 + 60 = 100060. Y grows
    // downward, so the filled side has the greater y.
    fill.Polygon({{0, 60}, {200000, 100060}, {0, 100060}});
    const std::vector<std::string> polys = Named(DescribeWmf(fill.Finish().data).records, "POLYGON");
    ASSERT_EQ(polys.size(), 1u);
    const std::vector<Point> poly = RecordPoints(polys[0]);
    for (const Point& p : poly) {
        EXPECT_GE(p.y, -32768);
        EXPECT_LE(p.x, 32767);
    }
    // At x + 0.5 the side is at x / 2 + 60.25, so the first probe is 1.25 inside and the second
    // 1.75 outside. That leaves room for rounded cut points but not for a changed slope.
    for (int x = 0; x <= 300; x += 20) {
        EXPECT_TRUE(InsidePolygon(poly, x + 0.5, x / 2.0 + 61.5)) << "x = " << x;
        EXPECT_FALSE(InsidePolygon(poly, x + 0.5, x / 2.0 + 58.5)) << "x = " << x;
    }
}

// A picture stretched across the whole int range is as wide as the format
// can say, not a wrapped-round width of -1.
TEST(WmfDevice, APictureAcrossTheIntRangeIsStretchedToTheFormatsEnds) {
    WmfDevice d(100, 100);
    d.StretchBlt({kIntMin, kIntMin, kIntMax, kIntMax}, RedPicture());
    const std::string data = d.Finish().data;
    // The destination's corner and extent, 16-bit values, read back with the library.
    const char* p = data.data();
    const char* end = p + data.size();
    U_WMRPLACEABLE placeable{};
    U_WMRHEADER header{};
    // The records are walked here directly because DescribeWmf gives just the name of a picture
    // record, not its corner and extent.
    p += wmfheader_get(p, end, &placeable, &header);
    // Without this flag a file that holds no picture record would pass, as none of the checks in
    // the loop would run.
    bool seen = false;
    while (p < end) {
        const int size = static_cast<int>(U_WMRRECSAFE_get(p, end));
        if (size <= 0) break;
        if (reinterpret_cast<const U_METARECORD*>(p)->iType == U_WMR_STRETCHDIB) {
            U_POINT16 dst{}, cDst{}, src{}, cSrc{};
            uint32_t rop = 0;
            uint16_t usage = 0;
            const char* dib = nullptr;
            ASSERT_GT(U_WMRSTRETCHDIB_get(p, &dst, &cDst, &src, &cSrc, &usage, &rop, &dib), 0);
            EXPECT_EQ(dst.x, -32768);
            EXPECT_EQ(dst.y, -32768);
            // The extent is a signed 16-bit value, so 32767 is the widest it can say, even though
            // the corner is held at -32768.
            EXPECT_EQ(cDst.x, 32767);
            EXPECT_EQ(cDst.y, 32767);
            seen = true;
        }
        p += size;
    }
    EXPECT_TRUE(seen);
}

// A record holds at most 32767 points: a longer polyline (a fast line of
// many points) goes on in further records instead of losing its tail.
TEST(WmfDevice, LongPolylinesGoOnInFurtherRecords) {
    WmfDevice d(300, 200);
    d.SelectPen(Pen(PenStyle::Solid, 1, 0));
    std::vector<Point> zigzag;
    // Rows of 300 points, with y running up in one row and down in the next. X changes at every
    // step, so no two neighbours coincide and no segment has zero length.
    for (int i = 0; i < 70000; ++i) zigzag.push_back({i % 300, (i / 300) % 2 == 0 ? i % 200 : 199 - i % 200});
    d.Polyline(zigzag);
    const auto segs = PlayedSegments(DescribeWmf(d.Finish().data).records);
    // 70000 points make 69999 segments and need at least three records, since two hold 65534
    // points. Each further record has to begin with the last point of the one before; otherwise
    // the segment across the join would be missing here. Equal counts also keep the index i + 1
    // below in range.
    ASSERT_EQ(segs.size(), zigzag.size() - 1);
    for (size_t i = 0; i < segs.size(); ++i) {
        // Stops at the first difference, so a shift early in the line is reported once and not for
        // every segment after it.
        ASSERT_EQ(segs[i].first, zigzag[i]) << i;
        ASSERT_EQ(segs[i].second, zigzag[i + 1]) << i;
    }
}

}  // namespace
}  // namespace pellucor::platform
