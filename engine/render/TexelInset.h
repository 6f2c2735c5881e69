#pragma once
#include <cstdint>
#include <span>

#include "engine/render/DrawList.h"

namespace engine {

// Linear filtering blends the texels around each sample, so a quad drawn up to the edge of its
// frame also takes in whatever lies next to the frame on the sheet (transparent padding, another
// frame): a faint line where two map tiles meet. Pulling each picture quad's texture
// coordinates half a texel in keeps every sample's footprint inside the frame.
class TexelInset {
public:
    // Insets, in place, every quad of `vertices` whose texture coordinates span an upright
    // rectangle: the draw list's quads (corners b, b+1, b+2, b+3 as triangles b,b+1,b+2 and
    // b,b+2,b+3). Other triangles keep their coordinates. A quad narrower than one texel is
    // sampled at its middle.
    static void apply(std::span<Vertex> vertices, std::span<const uint32_t> indices, int texturePixelsWide,
                      int texturePixelsHigh);
};

} // namespace engine
