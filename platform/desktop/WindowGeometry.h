#pragma once
#include "engine/base/Geometry.h"

namespace platform {

// Whole pixels, y down from the top-left (SDL's convention).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

struct PixelSize {
    int w = 0, h = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// Design coordinates (y up) to output pixels (y down), for one frame's output size.
struct DesignToPixels {
    float sx = 1, sy = 1, outputHeight = 0;
    DesignToPixels() = default;
    DesignToPixels(PixelSize output, engine::Size design)
        : sx(design.width > 0 ? float(output.w) / design.width : 1.0f),
          sy(design.height > 0 ? float(output.h) / design.height : 1.0f), outputHeight(float(output.h)) {}
    engine::Vec2 apply(engine::Vec2 p) const { return {p.x * sx, outputHeight - p.y * sy}; }
};

// The window keeps the design frame's 3:5 shape, so the stretch to the window is uniform.
class WindowGeometry {
public:
    static constexpr PixelSize kDesignWindow{480, 800};
    static constexpr PixelSize kMinimumWindow{120, 200};
    // Room left for the window's title bar and frame when sizing it to a display.
    static constexpr int kFrameAllowance = 64;

    // What a display's usable area leaves for the window's inside.
    static PixelSize room(const PixelRect& usable) { return {usable.w, usable.h - kFrameAllowance}; }

    // The largest 3:5 size inside `usable` (the display's usable area less the window frame);
    // the design size when nothing is known about the display.
    static PixelSize initialSize(PixelSize usable);
    // A size of the same shape close to `requested`, following the side the user dragged
    // (the one that changed more against `previous`).
    static PixelSize keepAspect(PixelSize requested, PixelSize previous);

    // A window point (pixels, y down) in design coordinates (y up). Points outside the window
    // are brought to its edge, so a drag that leaves the window stays on the screen.
    static engine::Vec2 windowToDesign(engine::Vec2 windowPoint, PixelSize window, engine::Size design);
    // The largest 3:5 rectangle centred in `output`: where the design frame is drawn, with bars
    // beside or above it when the output has another shape (full screen).
    static PixelRect letterbox(PixelSize output);
    // A window point through the letterbox into design coordinates.
    static engine::Vec2 windowToLetterboxedDesign(engine::Vec2 windowPoint, PixelSize window, engine::Size design);
    // A design rectangle (y up) as output pixels (y down); edges rounded to the nearest pixel.
    static PixelRect designToPixels(const engine::Rect& rect, PixelSize output, engine::Size design);
};

} // namespace platform
