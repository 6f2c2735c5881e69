#pragma once
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour; the colour's alpha is the node's opacity.
class LayerColor : public Layer {
public:
    // Full screen.
    static RefPtr<LayerColor> create(Color4B color);
    static RefPtr<LayerColor> create(Color4B color, float width, float height);

    LayerColor() = default;
    bool initWithColor(Color4B color);
    bool initWithColor(Color4B color, float width, float height);

    void draw(RenderContext& context, const AffineTransform& world) override;
};

} // namespace engine
