#pragma once
#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

// A textured quad showing one sprite frame. A missing frame or picture never fails: the sprite
// is then empty (no frame, content size 0, draws nothing), so callers that do not check keep
// working. Setting a frame by a name the cache lacks leaves the current frame in place.
class Sprite : public Node {
public:
    // An empty sprite (no frame yet).
    static RefPtr<Sprite> create();
    // From a frame of the sprite-frame cache.
    static RefPtr<Sprite> create(const std::string& frameName);
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName) {
        return create(frameName);
    }
    // From a standalone picture through the texture cache ("MainBG.jpg").
    static RefPtr<Sprite> createWithPicture(const std::string& file);
    static RefPtr<Sprite> createWithSpriteFrame(const RefPtr<SpriteFrame>& frame);
    static RefPtr<Sprite> createWithTexture(const RefPtr<Texture2D>& texture);

    Sprite();

    void resetAsNew() override;

    // For subclasses built with makeRef<T>(): each returns true, also when the sprite stays empty.
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithPicture(const std::string& file);
    bool initWithSpriteFrame(const RefPtr<SpriteFrame>& frame);

    // Null makes the sprite empty. The content size becomes the frame's original size.
    virtual void setSpriteFrame(const RefPtr<SpriteFrame>& frame);
    void setSpriteFrame(const std::string& frameName);
    const RefPtr<SpriteFrame>& getSpriteFrame() const { return m_frame; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return m_frame.get() == frame; }
    Texture2D* getTexture() const { return m_frame ? m_frame->texture().get() : nullptr; }

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    void setBlendAdditive(bool additive) { m_additive = additive; }
    bool isBlendAdditive() const { return m_additive; }

    void draw(RenderContext& context, const AffineTransform& world) override;

private:
    RefPtr<SpriteFrame> m_frame;
    bool m_flippedX = false;
    bool m_flippedY = false;
    bool m_additive = false;
};

} // namespace engine
