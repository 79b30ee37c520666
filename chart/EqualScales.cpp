/*
 * Finds how much one range must grow for dx / W and dy / H to match.
 */
#include "chart/EqualScales.h"

#include <cmath>

namespace pellucor::chart {

// With W 200, H 100, dx 100 and dy 25, r is 1/3 and dy must grow by 25.
EqualScales EqualScalesFor(double W, double H, double dx, double dy) {
    if (W <= 0 || H <= 0) return {};
    const double ux = dx / W, uy = dy / H;
    const double r = (ux - uy) / (ux + uy);
    if (!std::isfinite(r)) return {};
    if (std::fabs(r) <= 0.001) return {EqualScales::Change::Equal, 0};
    if (r > 0) return {EqualScales::Change::Vertical, H * dx / W - dy};
    return {EqualScales::Change::Horizontal, W * dy / H - dx};
}

bool NeedsExponentFormat(double x) { return std::fabs(x) > 200000 || std::fabs(x) < 0.02; }

}  // namespace pellucor::chart
