#include "engine/scene/Sprite.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteQuad.h"

namespace engine {

RefPtr<Sprite> Sprite::create() { return makeRef<Sprite>(); }

RefPtr<Sprite> Sprite::create(const std::string& frameName) {
    auto sprite = makeRef<Sprite>();
    sprite->initWithSpriteFrameName(frameName);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithPicture(const std::string& file) {
    auto sprite = makeRef<Sprite>();
    sprite->initWithPicture(file);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    auto sprite = makeRef<Sprite>();
    sprite->initWithSpriteFrame(frame);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(const RefPtr<Texture2D>& texture) {
    return createWithSpriteFrame(texture ? SpriteFrame::fromTexture(texture) : nullptr);
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

void Sprite::resetAsNew() {
    Node::resetAsNew();
    m_frame = nullptr;
    m_flippedX = m_flippedY = false;
    m_additive = false;
    setAnchorPoint({0.5f, 0.5f});
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    return initWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(frameName));
}

bool Sprite::initWithPicture(const std::string& file) {
    RefPtr<Texture2D> texture = TextureCache::shared().addImage(file);
    return initWithSpriteFrame(texture ? SpriteFrame::fromTexture(texture) : nullptr);
}

// No call to the virtual init(): subclasses call these from their own init().
bool Sprite::initWithSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    m_frame = frame;
    setContentSize(frame ? frame->originalSize() : Size{});
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (RefPtr<SpriteFrame> frame = SpriteFrameCache::shared().getSpriteFrameByName(frameName))
        setSpriteFrame(frame);
}

void Sprite::draw(RenderContext& context, const AffineTransform& world) {
    if (!m_frame || !m_frame->texture()) return;
    Vertex corners[4];
    SpriteQuad::fromFrame(*m_frame, m_flippedX, m_flippedY).toVertices(world, context.vertexColor(), corners);
    context.drawList.addQuad(m_frame->texture().get(), corners,
                             m_additive ? BlendMode::Additive : BlendMode::Alpha);
}

} // namespace engine
