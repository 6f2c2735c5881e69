#include "platform/web/WebViewport.h"

#include <algorithm>
#include <cmath>

namespace platform {

WebViewport::Frame WebViewport::fit(double viewWidth, double viewHeight, double devicePixelRatio,
                                    engine::Size design) {
    Frame frame;
    if (!(viewWidth >= 1) || !(viewHeight >= 1) || !(design.width > 0) || !(design.height > 0)) return frame;
    const double shape = double(design.width) / double(design.height);
    double height = std::floor(viewHeight);
    double width = std::floor(height * shape);
    if (width > viewWidth) {
        width = std::floor(viewWidth);
        height = std::floor(width / shape);
    }
    frame.cssWidth = std::max(1, int(width));
    frame.cssHeight = std::max(1, int(height));
    const double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const double scale = std::min({ratio, kMaxDensity, double(kMaxPixelSide) / std::max(width, height)});
    frame.pixelWidth = std::max(1, int(std::lround(width * scale)));
    frame.pixelHeight = std::max(1, int(std::lround(height * scale)));
    return frame;
}

engine::Vec2 WebViewport::toDesign(engine::Vec2 cssPoint, const Frame& frame, engine::Size design) {
    if (frame.cssWidth <= 0 || frame.cssHeight <= 0) return {};
    const float fx = cssPoint.x / float(frame.cssWidth);
    const float fy = cssPoint.y / float(frame.cssHeight);
    return {fx * design.width, (1.0f - fy) * design.height};
}

} // namespace platform
