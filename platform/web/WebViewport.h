#pragma once
#include "engine/base/Geometry.h"

namespace platform {

// Where the 3:5 frame goes on the page: as large as the viewport allows (its height or its
// width), centred with bars beside or above it, and drawn at the screen's own pixel density up
// to kMaxDensity.
class WebViewport {
public:
    struct Frame {
        int cssWidth = 0;
        int cssHeight = 0;
        int pixelWidth = 0;   // the canvas's backing store
        int pixelHeight = 0;
        bool operator==(const Frame&) const = default;
    };

    // Largest pixel side the canvas is given; a huge zoomed-out desktop would otherwise ask the
    // GPU for more than it has.
    static constexpr int kMaxPixelSide = 4096;
    // Device pixels per CSS pixel at most: a 3x phone fills three times the pixels of 2x for
    // sprites drawn at design size, and its GPU cannot keep 60 frames a second doing so.
    static constexpr double kMaxDensity = 2.0;

    // `viewWidth` x `viewHeight` CSS pixels at `devicePixelRatio` device pixels each.
    static Frame fit(double viewWidth, double viewHeight, double devicePixelRatio, engine::Size design);
    // A point in CSS pixels from the frame's top-left corner, in design coordinates (y up).
    // Points outside the frame land outside the design frame: a finger in the bands beside the
    // game steers (steering follows the finger's motion) and presses no button.
    static engine::Vec2 toDesign(engine::Vec2 cssPoint, const Frame& frame, engine::Size design);
};

} // namespace platform
