/*
 * Converts points between logical and device units and keeps the clip. A point is taken relative
 * to one origin, scaled by the ratio of the extents and moved to the other origin; in Text mode
 * the scale is 1 but the origins still count. Each clip selection replaces the one before.
 */
#include "platform/gfx/DrawDevice.h"

namespace pellucor::platform {

double DrawDevice::ScaleX() const {
    if (mapMode_ == MapMode::Text || winExt_.cx == 0) return 1.0;
    return static_cast<double>(vpExt_.cx) / winExt_.cx;
}

double DrawDevice::ScaleY() const {
    if (mapMode_ == MapMode::Text || winExt_.cy == 0) return 1.0;
    return static_cast<double>(vpExt_.cy) / winExt_.cy;
}

Point DrawDevice::LPtoDP(Point p) const {
    const double sx = mapMode_ == MapMode::Text ? 1.0 : ScaleX();
    const double sy = mapMode_ == MapMode::Text ? 1.0 : ScaleY();
    // With window origin 10, scale 2 and viewport origin 5, x = 60 gives (60 - 10) * 2 + 5 = 105.
    const double x = (static_cast<double>(p.x) - winOrg_.x) * sx + vpOrg_.x;
    const double y = (static_cast<double>(p.y) - winOrg_.y) * sy + vpOrg_.y;
    return {RoundToInt(x), RoundToInt(y)};
}

Point DrawDevice::DPtoLP(Point p) const {
    const double sx = mapMode_ == MapMode::Text ? 1.0 : ScaleX();
    const double sy = mapMode_ == MapMode::Text ? 1.0 : ScaleY();
    // A viewport extent of 0 makes the scale 0; the window origin is then returned instead of
    // dividing.
    const double x = sx != 0 ? (static_cast<double>(p.x) - vpOrg_.x) / sx + winOrg_.x : winOrg_.x;
    const double y = sy != 0 ? (static_cast<double>(p.y) - vpOrg_.y) / sy + winOrg_.y : winOrg_.y;
    return {RoundToInt(x), RoundToInt(y)};
}

void DrawDevice::SelectClipRect(const Rect& deviceRect) {
    clipKind_ = ClipKind::Rect;
    clipRect_ = deviceRect;
    clipPolygon_.clear();
}

void DrawDevice::SelectClipPolygon(const std::vector<Point>& devicePoints) {
    clipKind_ = ClipKind::Polygon;
    clipPolygon_ = devicePoints;
    clipRect_ = {};
}

void DrawDevice::SelectNoClip() {
    clipKind_ = ClipKind::None;
    clipPolygon_.clear();
    clipRect_ = {};
}

}  // namespace pellucor::platform
