#pragma once
#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {

class DrawList;

// Handed to Node::draw: where to draw, and the colour and opacity the node shows (its own,
// times its ancestors' where they cascade).
class RenderContext {
public:
    explicit RenderContext(DrawList& list) : drawList(list) {}

    DrawList& drawList;
    uint8_t opacity = 255;
    Color3B color = Color3B::white();

    // Colour for the vertices of the node being drawn, `base` tinted by the displayed colour and
    // opacity.
    Color4B vertexColor(Color4B base = {255, 255, 255, 255}) const;
};

} // namespace engine
