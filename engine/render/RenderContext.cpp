/*
 * Multiplies colours channel by channel in 0..255, rounding down: 128 by 128 gives 64, and 255
 * leaves the other factor unchanged.
 */
#include "engine/render/RenderContext.h"

namespace engine {

Color4B RenderContext::vertexColor(Color4B base) const {
    auto mul = [](int a, int b) { return static_cast<uint8_t>(a * b / 255); };
    return {mul(base.r, color.r), mul(base.g, color.g), mul(base.b, color.b), mul(base.a, opacity)};
}

} // namespace engine
