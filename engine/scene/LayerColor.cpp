/*
 * Fills the layer's rectangle with one solid colour. initWithColor splits the given colour into
 * the node's own colour and opacity, and draw reads the result back from the context, where
 * cascading ancestors are already multiplied in.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"

namespace engine {

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    auto layer = makeRef<LayerColor>();
    layer->initWithColor(color);
    return layer;
}

RefPtr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = makeRef<LayerColor>();
    layer->initWithColor(color, width, height);
    return layer;
}

// No call to the virtual init(): subclasses call this from their own init().
bool LayerColor::initWithColor(Color4B color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    initWithColor(color);
    // Replaces the full-screen size set by the Layer constructor.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(RenderContext& context, const AffineTransform& world) {
    const Size size = getContentSize();
    // The default white base makes the result the displayed colour and opacity themselves.
    context.drawList.addSolidRect(world, Rect{0, 0, size.width, size.height}, context.vertexColor());
}

} // namespace engine
