#pragma once
#include "engine/assets/Texture2D.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// A rectangle of a texture, as a texture-packer frame list describes it.
// rect: in texture pixels (x, y from the top-left of the texture), size as stored on the sheet
//       (for a rotated frame the sheet holds it turned 90 degrees clockwise, so the sheet area
//       is rect.size.height wide and rect.size.width high).
// offset: centre of the trimmed rect relative to the centre of the original (y up).
// originalSize: untrimmed size; a sprite's content size.
class SpriteFrame : public Ref {
public:
    SpriteFrame(RefPtr<Texture2D> texture, Rect rect, bool rotated, Vec2 offset, Size originalSize)
        : m_texture(std::move(texture)), m_rect(rect), m_rotated(rotated), m_offset(offset),
          m_originalSize(originalSize) {}

    // A whole standalone picture as one frame.
    static RefPtr<SpriteFrame> fromTexture(const RefPtr<Texture2D>& texture) {
        Size s = texture->contentSize();
        return makeRef<SpriteFrame>(texture, Rect{0, 0, s.width, s.height}, false, Vec2{}, s);
    }

    const RefPtr<Texture2D>& texture() const { return m_texture; }
    const Rect& rect() const { return m_rect; }
    bool rotated() const { return m_rotated; }
    Vec2 offset() const { return m_offset; }
    Size originalSize() const { return m_originalSize; }

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated;
    Vec2 m_offset;
    Size m_originalSize;
};

} // namespace engine
