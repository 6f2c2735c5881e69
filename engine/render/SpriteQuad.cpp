/*
 * Turns a sprite frame into four corners with texture coordinates, then into coloured world-space
 * vertices. fromFrame places the trimmed rect, picks the sheet coordinates by rotation and applies
 * flips last, as swaps between corners. toVertices transforms only the positions and leaves the
 * quad unchanged, so one quad can be reused under other transforms.
 */
#include "engine/render/SpriteQuad.h"

#include <utility>

namespace engine {

enum Corner { BL = 0, BR = 1, TR = 2, TL = 3 };

SpriteQuad SpriteQuad::fromFrame(const SpriteFrame& frame, bool flipX, bool flipY) {
    SpriteQuad q;
    const Rect& r = frame.rect();
    const Size original = frame.originalSize();
    const float w = r.size.width, h = r.size.height;

    // The trimmed rect sits at the frame offset from the centre of the original; flips mirror it.
    const Vec2 offset{flipX ? -frame.offset().x : frame.offset().x, flipY ? -frame.offset().y : frame.offset().y};
    // With a 100-wide original, a 60-wide rect and offset 5, x0 is 20 + 5 = 25; flipped it is 15,
    // so the uneven margins trade sides.
    const float x0 = (original.width - w) * 0.5f + offset.x, y0 = (original.height - h) * 0.5f + offset.y;
    q.position[BL] = {x0, y0};
    q.position[BR] = {x0 + w, y0};
    q.position[TR] = {x0 + w, y0 + h};
    q.position[TL] = {x0, y0 + h};

    const Texture2D* texture = frame.texture().get();
    // A missing or empty texture divides by 1 instead of by zero.
    const float texW = texture && texture->pixelsWide() > 0 ? float(texture->pixelsWide()) : 1.0f;
    const float texH = texture && texture->pixelsHigh() > 0 ? float(texture->pixelsHigh()) : 1.0f;
    if (frame.rotated()) {
        // The sheet holds the picture turned 90 degrees clockwise in an h-wide, w-high area.
        const float left = r.origin.x / texW, right = (r.origin.x + h) / texW;
        const float top = r.origin.y / texH, bottom = (r.origin.y + w) / texH;
        // Turned clockwise, the picture's left edge lies along the top of the area and its bottom
        // edge along the left side.
        q.uv[BL] = {left, top};
        q.uv[BR] = {left, bottom};
        q.uv[TR] = {right, bottom};
        q.uv[TL] = {right, top};
    } else {
        const float left = r.origin.x / texW, right = (r.origin.x + w) / texW;
        const float top = r.origin.y / texH, bottom = (r.origin.y + h) / texH;
        q.uv[BL] = {left, bottom};
        q.uv[BR] = {right, bottom};
        q.uv[TR] = {right, top};
        q.uv[TL] = {left, top};
    }
    if (flipX) {
        std::swap(q.uv[BL], q.uv[BR]);
        std::swap(q.uv[TL], q.uv[TR]);
    }
    if (flipY) {
        std::swap(q.uv[BL], q.uv[TL]);
        std::swap(q.uv[BR], q.uv[TR]);
    }
    return q;
}

void SpriteQuad::toVertices(const AffineTransform& world, Color4B color, Vertex (&out)[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = Vertex{world.apply(position[i]), uv[i], color};
}

} // namespace engine
