#pragma once
#include <span>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

// Solid shapes kept in the node's space and drawn as untextured triangles, tinted by the node's
// displayed colour and opacity. Filled polygons must be convex (they are drawn as a fan).
class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create();

    DrawNode() = default;

    // A 1-point wide line.
    void drawLine(Vec2 from, Vec2 to, Color4F color);
    // A line `radius` thick on each side with round ends.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void drawDot(Vec2 position, float radius, Color4F color);
    // Filled with `fill`, then a border of `borderWidth` (0: none) centred on the edges.
    void drawPolygon(std::span<const Vec2> points, Color4F fill, float borderWidth, Color4F border);
    // Corners `origin` and `destination`, in any order.
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
    void drawRect(Vec2 origin, Vec2 destination, Color4F color);
    void clear();

    size_t getVertexCount() const { return m_vertices.size(); }
    size_t getTriangleCount() const { return m_indices.size() / 3; }

    void draw(RenderContext& context, const AffineTransform& world) override;

private:
    void addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4B color);
    void addFan(std::span<const Vec2> points, Color4B color);
    void addBorder(std::span<const Vec2> points, float width, Color4B color);

    std::vector<Vertex> m_vertices;  // node space
    std::vector<uint32_t> m_indices;
    std::vector<Vertex> m_scratch;   // world-space copy made per draw
};

} // namespace engine
