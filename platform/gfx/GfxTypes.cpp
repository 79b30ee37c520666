/*
 * Colour, rounding and clipping arithmetic shared by the drawing code, written as free functions
 * that keep no state beyond one constant colour table. The rounding helpers build on each other:
 * RoundHalfEven settles the fraction and leaves the range check to RoundToInt. Both clipping
 * functions work in double precision; ClipSegment narrows a parameter interval along one line,
 * while CutPolygon passes a whole outline through four sides in turn and returns to integers at
 * the end.
 */
#include "platform/gfx/GfxTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace pellucor::platform {

namespace {
// A classic desktop scheme; the programs only need plausible values for the
// button face, shadows, highlights and window colours.
constexpr Color kSystemColors[] = {
    RGBColor(212, 208, 200),  // scroll bar
    RGBColor(58, 110, 165),   // desktop
    RGBColor(10, 36, 106),    // active caption
    RGBColor(128, 128, 128),  // inactive caption
    RGBColor(212, 208, 200),  // menu
    RGBColor(255, 255, 255),  // window
    RGBColor(0, 0, 0),        // window frame
    RGBColor(0, 0, 0),        // menu text
    RGBColor(0, 0, 0),        // window text
    RGBColor(255, 255, 255),  // caption text
    RGBColor(212, 208, 200),  // active border
    RGBColor(212, 208, 200),  // inactive border
    RGBColor(128, 128, 128),  // application workspace
    RGBColor(10, 36, 106),    // highlight
    RGBColor(255, 255, 255),  // highlight text
    RGBColor(212, 208, 200),  // button face
    RGBColor(128, 128, 128),  // button shadow
    RGBColor(128, 128, 128),  // grey text
    RGBColor(0, 0, 0),        // button text
    RGBColor(212, 208, 200),  // inactive caption text
    RGBColor(255, 255, 255),  // button highlight
    RGBColor(64, 64, 64),     // 3-D dark shadow
    RGBColor(212, 208, 200),  // 3-D light
    RGBColor(0, 0, 0),        // tooltip text
    RGBColor(255, 255, 225),  // tooltip background
};
}  // namespace

Color ColorToRGB(Color c) {
    if ((c & kSystemColorFlag) == 0) return c;
    // Just the low byte counts as the index; bits 8 to 30 are ignored. 0x8000000F gives 15, the
    // button face, while 0x80000019 gives 25, one past the table, and so black.
    const unsigned index = c & 0xFF;
    if (index < sizeof(kSystemColors) / sizeof(kSystemColors[0])) return kSystemColors[index];
    return 0;
}

// The product of two ints fits in 64 bits. Rounding works on magnitudes and the sign is put back
// afterwards: for -7 * 1 / 2, (7 + 1) / 2 is 4, giving -4. A quotient outside the int range also
// returns -1.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long n = static_cast<long long>(a) * b;
    const long long an = std::llabs(n);
    const long long ac = std::llabs(static_cast<long long>(c));
    long long q = (an + ac / 2) / ac;
    if ((n < 0) != (c < 0)) q = -q;
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return -1;
    return static_cast<int>(q);
}

int RoundHalfEven(double v) {
    // In the default rounding mode nearbyint takes 2.5 to 2 and 3.5 to 4. The value is then whole,
    // so RoundToInt only applies the limits.
    return RoundToInt(std::nearbyint(v));
}

int RoundToInt(double v) {
    // The negated comparison also catches NaN, for which every ordering test is false. Both limits
    // come before lround, whose result is unspecified when it does not fit.
    if (!(v > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(std::lround(v));
}

bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double l, double t, double r, double b) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return false;
    const double dx = x1 - x0, dy = y1 - y0;
    // The part kept is x0 + u * dx for u from u0 to u1. Clipping (-10, 5)-(10, 5) to x from 0 to 4
    // gives u0 = 10/20 = 0.5 and u1 = 14/20 = 0.7, so the ends become x = 0 and x = 4.
    double u0 = 0, u1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - l, r - x0, y0 - t, b - y0};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this side, or is a single point, so the side either rejects
        // it whole or sets no limit. This also avoids the division by zero.
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double u = q[k] / p[k];
        if (p[k] < 0) {
            if (u > u1) return false;
            u0 = std::max(u0, u);
        } else {
            if (u < u0) return false;
            u1 = std::min(u1, u);
        }
    }
    // The new start is held in ax and ay because the new end is still computed from the old x0 and
    // y0.
    const double ax = x0 + u0 * dx, ay = y0 + u0 * dy;
    x1 = x0 + u1 * dx;
    y1 = y0 + u1 * dy;
    x0 = ax;
    y0 = ay;
    return true;
}

std::vector<Point> CutPolygon(const std::vector<Point>& pts, double l, double t, double r, double b) {
    struct P {
        double x, y;
    };
    std::vector<P> poly;
    for (const Point& p : pts) poly.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    // Cuts poly to one side and leaves the result in poly for the next call. The outline is
    // closed, so the point before the first is the last; a crossing goes out before the current
    // point to keep the order. An empty poly stays empty.
    auto side = [&poly](auto inside, auto cross) {
        std::vector<P> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const P& cur = poly[i];
            const P& prev = poly[(i + poly.size() - 1) % poly.size()];
            const bool ci = inside(cur), pi = inside(prev);
            if (ci != pi) out.push_back(cross(prev, cur));
            if (ci) out.push_back(cur);
        }
        poly.swap(out);
    };
    // The division cannot be by zero: cross is called only when one end is inside and the other is
    // not, so their coordinates differ on this axis.
    auto atX = [](double x) {
        return [x](const P& a, const P& c) { return P{x, a.y + (c.y - a.y) * (x - a.x) / (c.x - a.x)}; };
    };
    auto atY = [](double y) {
        return [y](const P& a, const P& c) { return P{a.x + (c.x - a.x) * (y - a.y) / (c.y - a.y), y}; };
    };
    side([l](const P& p) { return p.x >= l; }, atX(l));
    side([r](const P& p) { return p.x <= r; }, atX(r));
    side([t](const P& p) { return p.y >= t; }, atY(t));
    side([b](const P& p) { return p.y <= b; }, atY(b));
    // The limits are applied after rounding: with r = 9.5 a corner at 9.5 rounds to 10, is held to
    // 9.5 and is cut to 9.
    std::vector<Point> out;
    for (const P& p : poly)
        out.push_back({static_cast<int>(std::clamp(std::round(p.x), l, r)),
                       static_cast<int>(std::clamp(std::round(p.y), t, b))});
    return out;
}

}  // namespace pellucor::platform
