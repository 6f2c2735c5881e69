/*
 * Keeps window sizes in the 3:5 shape and converts between window points, design coordinates and
 * output pixels. Sizes are counted in units of 3 x 5 pixels, and conversions flip y, which runs up
 * in the design and down in the window.
 */
#include "platform/desktop/WindowGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {
// 120 / 3 = 40 units, which gives back 120 x 200.
constexpr int kMinimumUnits = WindowGeometry::kMinimumWindow.w / 3;

// Sizes are whole multiples of the 3 x 5 unit, so the shape is exact.
PixelSize fromUnits(int units) {
    units = std::max(units, kMinimumUnits);
    return {units * 3, units * 5};
}
} // namespace

PixelSize WindowGeometry::initialSize(PixelSize usable) {
    if (usable.w <= 0 || usable.h <= 0) return kDesignWindow;
    // The tighter side decides: 1920 x 1040 allows 640 and 208 units, giving 624 x 1040.
    return fromUnits(std::min(usable.w / 3, usable.h / 5));
}

PixelSize WindowGeometry::keepAspect(PixelSize requested, PixelSize previous) {
    const int dw = std::abs(requested.w - previous.w), dh = std::abs(requested.h - previous.h);
    // Rounds to the nearest unit. From 480 x 800 to 500 x 810 the width changed more, so 501 / 3 =
    // 167 units give 501 x 835.
    const int units = dw >= dh ? (requested.w + 1) / 3 : (requested.h + 2) / 5;
    return fromUnits(units);
}

engine::Vec2 WindowGeometry::windowToDesign(engine::Vec2 p, PixelSize window, engine::Size design) {
    if (window.w <= 0 || window.h <= 0) return {};
    const float fx = std::clamp(p.x / float(window.w), 0.0f, 1.0f);
    const float fy = std::clamp(p.y / float(window.h), 0.0f, 1.0f);
    return {fx * design.width, (1.0f - fy) * design.height};
}

PixelRect WindowGeometry::letterbox(PixelSize output) {
    if (output.w <= 0 || output.h <= 0) return {};
    // Wider than 3:5 (w/h > 3/5): full height, bars left and right; else full width.
    if (int64_t(output.w) * kDesignWindow.h > int64_t(output.h) * kDesignWindow.w) {
        const int w = int(std::lround(double(output.h) * kDesignWindow.w / kDesignWindow.h));
        return {(output.w - w) / 2, 0, w, output.h};
    }
    const int h = int(std::lround(double(output.w) * kDesignWindow.h / kDesignWindow.w));
    return {0, (output.h - h) / 2, output.w, h};
}

engine::Vec2 WindowGeometry::windowToLetterboxedDesign(engine::Vec2 p, PixelSize window, engine::Size design) {
    // A point on a bar falls outside the box and is brought to its edge.
    const PixelRect box = letterbox(window);
    return windowToDesign({p.x - float(box.x), p.y - float(box.y)}, {box.w, box.h}, design);
}

PixelRect WindowGeometry::designToPixels(const engine::Rect& r, PixelSize output, engine::Size design) {
    if (design.width <= 0 || design.height <= 0) return {};
    const float sx = float(output.w) / design.width, sy = float(output.h) / design.height;
    // Edges are rounded rather than sizes, so rectangles sharing an edge leave no gap.
    const int x0 = int(std::lround(r.getMinX() * sx)), x1 = int(std::lround(r.getMaxX() * sx));
    const int y0 = int(std::lround(output.h - r.getMaxY() * sy)), y1 = int(std::lround(output.h - r.getMinY() * sy));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

} // namespace platform
