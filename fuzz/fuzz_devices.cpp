// Random primitives on every device context of the drawing layer (picture in
// memory, enhanced and placeable metafiles, PDF printer), with coordinates,
// extents, pen widths and font sizes drawn mostly from the ends of the int
// range: a chart axis lets positions run far past the plot, and a mapping or
// a scaled font can carry any value into the devices' arithmetic. The
// sanitizers stop the run at the first overflow; a device may refuse a
// picture with std::runtime_error, never crash.
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/gfx/MetafileDevice.h"
#include "platform/gfx/PainterDevice.h"

using namespace pellucor;
using namespace pellucor::fuzz;
using namespace pellucor::platform;

namespace {

// Values where int arithmetic breaks, and a few ordinary ones.
constexpr int kEdges[] = {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, INT_MIN / 2, INT_MAX / 2 + 1,
                          -32769,  -32768,      32767,   32768,       65535,       -65536,
                          0,       1,           -1,      2,           10,          100,
                          1000,    -1000,       1 << 24, -(1 << 24), 1 << 30,     -(1 << 30)};
// Derived from the table, so an entry added to kEdges becomes reachable without a second edit;
// with the present rows it is 24.
constexpr int kEdgeCount = static_cast<int>(sizeof kEdges / sizeof kEdges[0]);

// Turns the raw fuzz bytes into typed arguments. Each read consumes bytes in a fixed order, so the
// same input replays the same calls; reordering reads changes what stored inputs mean.
class Input {
public:
    Input(const uint8_t* data, size_t size) : in_(data, size) {}
    bool more() const { return in_.left() > 0; }
    uint8_t byte() { return in_.byte(); }
    // Mostly values at the edges, some small ones, some anywhere.
    int value() {
        // The low two bits choose the kind of value, and the upper six serve as a table index in
        // cases 0 and 3.
        const uint8_t tag = in_.byte();
        switch (tag & 3) {
            // The index runs from 0 to 63 before the modulo, so the first 16 entries come up three
            // times and the last 8 twice.
            case 0: return kEdges[(tag >> 2) % kEdgeCount];
            // One signed byte, from -128 to 127.
            case 1: return static_cast<int8_t>(in_.byte());
            case 2: {
                // Built high byte first in an unsigned, where shifting into the top bit is
                // defined: bytes 0, 0, 1, 0 give 256.
                uint32_t v = 0;
                for (int i = 0; i < 4; ++i) v = (v << 8) | in_.byte();
                return static_cast<int>(v);
            }
            default: {
                // Near an edge rather than on it. The sum is taken in long long because INT_MAX
                // plus up to 127 would overflow int here, in the harness itself, and stop the run.
                // Tag 11 picks entry 2, INT_MAX: an offset of -5 gives INT_MAX - 5, while +5 is
                // clamped back to INT_MAX.
                const long long v = static_cast<long long>(kEdges[(tag >> 2) % kEdgeCount]) +
                                    static_cast<int8_t>(in_.byte());
                return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
            }
        }
    }
    Point point() {
        const int x = value();
        return {x, value()};
    }
    // The four edges are drawn independently, so left may exceed right and top may exceed bottom:
    // inverted and empty rectangles reach the devices too.
    Rect rect() {
        const int l = value(), t = value(), r = value();
        return {l, t, r, value()};
    }
    std::vector<Point> points() {
        // Zero to eight points, so empty and single-point lists occur as well.
        std::vector<Point> pts(byte() % 9);
        for (Point& p : pts) p = point();
        return pts;
    }
    std::string text() {
        // The micro sign and the F are separate literals because a hex escape takes every hex
        // digit that follows it, and F is one.
        static const char* const kTexts[] = {"", "A", "Z''", "1E-5", "\xc2\xb5" "F", "Nyquist plot",
                                             "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"};
        return kTexts[byte() % (sizeof kTexts / sizeof kTexts[0])];
    }

private:
    Bytes in_;
};

// The fill is needed: QImage's size constructor leaves the pixels uninitialised.
QImage SmallPicture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// Runs up to 48 calls, each chosen by one byte. Pens, fonts, mappings and clips set in one step
// stay in force for later ones, so extreme mappings combine with extreme coordinates. Input is
// tested only between steps, so a step's own reads may pass the end of the data.
void Draw(DrawDevice& d, Input& in) {
    for (int step = 0; step < 48 && in.more(); ++step) {
        switch (in.byte() % 32) {
            case 0: d.SelectPen({static_cast<PenStyle>(in.byte() % 8), in.value(), 0x0000FF,
                                 static_cast<PenMode>(in.byte() % 16)});
                break;
            case 1: d.SelectBrush({static_cast<BrushStyle>(in.byte() % 8), 0x00FF00}); break;
            case 2: {
                FontDesc f;
                f.height = in.value();
                f.escapement = in.value();
                // Both angles get the same value, so text is never asked to turn its glyphs
                // separately from its baseline.
                f.orientation = f.escapement;
                f.bold = in.byte() & 1;
                d.SelectFont(f);
                break;
            }
            case 3: d.SetBkMode(in.byte() & 1 ? BackMode::Opaque : BackMode::Transparent); break;
            case 4: d.SetTextAlign(in.byte() & 31); break;
            case 5: { const Point p = in.point(); d.MoveTo(p.x, p.y); break; }
            case 6: d.SetMapMode(in.byte() & 1 ? MapMode::Anisotropic : MapMode::Text); break;
            case 7: { const Point p = in.point(); d.SetWindowOrg(p.x, p.y); break; }
            case 8: { const Point p = in.point(); d.SetWindowExt(p.x, p.y); break; }
            case 9: { const Point p = in.point(); d.SetViewportOrg(p.x, p.y); break; }
            case 10: { const Point p = in.point(); d.SetViewportExt(p.x, p.y); break; }
            case 11: d.SelectClipRect(in.rect()); break;
            case 12: d.SelectClipPolygon(in.points()); break;
            case 13: d.SelectNoClip(); break;
            case 14: { const Point p = in.point(); d.LineTo(p.x, p.y); break; }
            case 15: d.Polyline(in.points()); break;
            case 16: d.Polygon(in.points()); break;
            case 17: { const Rect r = in.rect(); d.Rectangle(r.Left, r.Top, r.Right, r.Bottom); break; }
            case 18: {
                const Rect r = in.rect();
                const Point c = in.point();
                d.RoundRect(r.Left, r.Top, r.Right, r.Bottom, c.x, c.y);
                break;
            }
            case 19: { const Rect r = in.rect(); d.Ellipse(r.Left, r.Top, r.Right, r.Bottom); break; }
            case 20: {
                const Rect r = in.rect();
                const Point a = in.point(), b = in.point();
                d.Arc(r.Left, r.Top, r.Right, r.Bottom, a.x, a.y, b.x, b.y);
                break;
            }
            case 21: {
                const Rect r = in.rect();
                const Point a = in.point(), b = in.point();
                d.Pie(r.Left, r.Top, r.Right, r.Bottom, a.x, a.y, b.x, b.y);
                break;
            }
            case 22: d.FillRect(in.rect()); break;
            case 23: { const Point p = in.point(); d.SetPixel(p.x, p.y, 0x123456); break; }
            case 24: {
                const Point p = in.point();
                d.TextOut(p.x, p.y, in.text());
                break;
            }
            // The measured size is dropped; the call is there for the arithmetic it runs.
            case 25: { Size s; d.GetTextExtent(in.text(), s); break; }
            case 26: d.GetTextMetrics(); break;
            case 27: { const Point p = in.point(); d.BitBlt(p.x, p.y, SmallPicture(3, 2)); break; }
            case 28: d.StretchBlt(in.rect(), SmallPicture(2, 3)); break;
            // Two separate points, not a round trip, so nothing is compared.
            case 29: { d.LPtoDP(in.point()); d.DPtoLP(in.point()); break; }
            case 30: d.SetTextColor(0xFF00FF); break;
            default: d.SetBkColor(0x00FFFF); break;
        }
    }
}

}  // namespace

// libFuzzer calls this once before the first input. The platform variable must be set before the
// application object is built, since Qt picks its platform plugin then; offscreen needs no
// display.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QGuiApplication holds argc by reference and uses argv for its whole life, hence the static
    // storage.
    static int argc = 1;
    static char arg0[] = "fuzz_devices";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

// The first byte picks the device and the rest drives Draw. Construction, drawing and finishing
// all sit inside the try, so a refusal at any of these stages counts as one; an exception of
// another type escapes and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const uint8_t which = in.byte() % 4;
    try {
        switch (which) {
            case 0: {
                ImageDevice d(64, 48);
                Draw(d, in);
                d.Image();
                break;
            }
            case 1: {
                // Each of the two arguments is 0 to 255, zero included.
                EmfDevice d(in.byte(), in.byte());
                Draw(d, in);
                d.Finish();
                break;
            }
            case 2: {
                WmfDevice d(in.byte(), in.byte());
                Draw(d, in);
                d.Finish();
                break;
            }
            default: {
                // Initialised on the first PDF input only; later ones reuse the same path. The
                // dummy byte supplies a non-null pointer for a write of length zero.
                static const std::string path = [] {
                    const uint8_t none = 0;
                    return WriteScratchFile("devices.pdf", &none, 0);
                }();
                PdfDevice d(path, 72);
                Draw(d, in);
                d.EndDoc();
                break;
            }
        }
    } catch (const std::runtime_error&) {
        // A picture the library cannot build is refused; nothing more to check.
    }
    return 0;
}
