#pragma once
#include "engine/assets/SpriteFrame.h"
#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

// The quad of a sprite frame: trimmed rect placed in the original size by the frame offset,
// texture coordinates of the (possibly rotated) sheet area, optional flips.
struct SpriteQuad {
    // Corners bottom-left, bottom-right, top-right, top-left, in node space.
    Vec2 position[4];
    Vec2 uv[4];

    static SpriteQuad fromFrame(const SpriteFrame& frame, bool flipX, bool flipY);
    // The corners in world space with a colour.
    void toVertices(const AffineTransform& world, Color4B color, Vertex (&out)[4]) const;
};

} // namespace engine
