#pragma once
// The arithmetic of equal scales on two linear axes, which the main chart
// and the confidence-region chart share: how much one axis' range must grow
// so that one unit takes as many pixels on both, and when axis labels need
// the exponent format. Where the grown range goes (above the maximum, or
// half at each end) is the caller's.

namespace pellucor::chart {

struct EqualScales {
    enum class Change {
        None,        // the figures give no ratio (an empty plot area, a range of 0 or not finite)
        Equal,       // the scales agree within 0.001 relative already
        Vertical,    // the left axis' range grows by `growth`
        Horizontal,  // the bottom axis' range grows by `growth`
    };
    Change change = Change::None;
    double growth = 0;
};

// For a plot area of W x H pixels showing the ranges dx (bottom) and dy
// (left): with ux = dx / W and uy = dy / H the units per pixel and
// r = (ux - uy) / (ux + uy), the scales agree when |r| is at most 0.001;
// else the coarser axis keeps its range and the other one grows, the left
// one by H * dx / W - dy or the bottom one by W * dy / H - dx.
EqualScales EqualScalesFor(double W, double H, double dx, double dy);

// |x| > 200000 or |x| < 0.02, both strict: 0 needs the exponent format,
// 0.02 and 200000 do not.
bool NeedsExponentFormat(double x);

}  // namespace pellucor::chart
