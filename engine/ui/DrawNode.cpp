/*
 * Turns shapes into triangles as they are requested and submits them in a single call when the
 * node is drawn. The shape methods reduce to quads and fans, which append to one shared vertex
 * list and one index list, so later shapes come later in the index order. Stored positions stay in
 * node space: moving or tinting the node needs no rebuild, since draw() works out world positions
 * and colours afresh.
 */
#include "engine/ui/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/RenderContext.h"

namespace engine {

namespace {

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
Color4B toBytes(Color4F c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

Vec2 perpendicular(Vec2 v) { return {-v.y, v.x}; }

// Radius 10 has a circumference of about 62.8, which gives 16 segments; radius 5 would give 8 and
// is raised to 12.
int circleSegments(float radius) {
    // About one segment per 4 points of circumference, within sensible bounds.
    const float circumference = 2.0f * std::numbers::pi_v<float> * radius;
    return std::clamp(static_cast<int>(std::ceil(circumference / 4.0f)), 12, 64);
}

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

RefPtr<DrawNode> DrawNode::create() {
    auto node = makeRef<DrawNode>();
    node->init();
    return node;
}

// Corners must follow each other round the outline, because the two triangles, a-b-c and a-c-d,
// share the diagonal a-c. The base index is read before the vertices are appended.
void DrawNode::addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4B color) {
    const auto base = static_cast<uint32_t>(m_vertices.size());
    for (Vec2 p : {a, b, c, d}) m_vertices.push_back({p, {}, color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m_indices.push_back(base + i);
}

// Every triangle starts at the first point, so n points give n - 2 triangles: 5 points at base 8
// give 8-9-10, 8-10-11 and 8-11-12.
void DrawNode::addFan(std::span<const Vec2> points, Color4B color) {
    if (points.size() < 3) return;
    const auto base = static_cast<uint32_t>(m_vertices.size());
    for (Vec2 p : points) m_vertices.push_back({p, {}, color});
    for (uint32_t i = 1; i + 1 < points.size(); ++i) m_indices.insert(m_indices.end(), {base, base + i, base + i + 1});
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4F color) {
    const Vec2 along = to - from;
    // A line without length has no direction to take a perpendicular from.
    if (along.length() <= 0 || !finite(from) || !finite(to)) return;
    const Vec2 side = perpendicular(along.normalized()) * 0.5f;
    addQuad(from - side, to - side, to + side, from + side, toBytes(color));
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    // Written as a negation so that a NaN radius is rejected too.
    if (!(radius > 0) || !finite(from) || !finite(to)) return;
    const Vec2 along = to - from;
    // With equal end points only the round ends are drawn.
    if (along.length() > 0) {
        const Vec2 side = perpendicular(along.normalized()) * radius;
        addQuad(from - side, to - side, to + side, from + side, toBytes(color));
    }
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawDot(Vec2 position, float radius, Color4F color) {
    if (!(radius > 0) || !finite(position)) return;
    const int segments = circleSegments(radius);
    std::vector<Vec2> ring;
    ring.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(segments);
        ring.push_back(position + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    addFan(ring, toBytes(color));
}

void DrawNode::addBorder(std::span<const Vec2> points, float width, Color4B color) {
    const size_t n = points.size();
    const float half = width * 0.5f;
    // Mitred corners, limited so sharp angles do not throw long spikes.
    std::vector<Vec2> inner(n), outer(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = points[(i + n - 1) % n], cur = points[i], next = points[(i + 1) % n];
        const Vec2 n0 = perpendicular((cur - prev).normalized()), n1 = perpendicular((next - cur).normalized());
        Vec2 miter = (n0 + n1).normalized();
        // Opposite normals cancel where the outline turns straight back, so the next edge's normal
        // stands in.
        if (miter.length() == 0) miter = n1;
        // Dividing by the cosine keeps the border's width along the edges: at a square corner it
        // is about 0.707, so a half width of 1 moves the corner 1.414. The floor of 0.25 limits
        // that move to 4 half widths.
        const float cosine = std::max(miter.dot(n1), 0.25f);
        const Vec2 offset = miter * (half / cosine);
        inner[i] = cur - offset;
        outer[i] = cur + offset;
    }
    // Neighbouring quads share their corner points, so the border closes without gaps at the
    // joins.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        addQuad(inner[i], inner[j], outer[j], outer[i], color);
    }
}

void DrawNode::drawPolygon(std::span<const Vec2> points, Color4F fill, float borderWidth, Color4F border) {
    if (points.size() < 3 || !std::all_of(points.begin(), points.end(), finite)) return;
    // The fill goes in first so that the border's inner half lies over it.
    if (fill.a > 0) addFan(points, toBytes(fill));
    if (borderWidth > 0 && border.a > 0) addBorder(points, borderWidth, toBytes(border));
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F color) {
    const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPolygon(corners, color, 0, {});
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4F color) {
    const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    for (int i = 0; i < 4; ++i) drawLine(corners[i], corners[(i + 1) % 4], color);
}

void DrawNode::clear() {
    m_vertices.clear();
    m_indices.clear();
}

void DrawNode::draw(RenderContext& context, const AffineTransform& world) {
    if (m_indices.empty()) return;
    // Same length and order as m_vertices, so the stored indices fit the copy unchanged.
    m_scratch.resize(m_vertices.size());
    for (size_t i = 0; i < m_vertices.size(); ++i)
        m_scratch[i] = Vertex{world.apply(m_vertices[i].position), {}, context.vertexColor(m_vertices[i].color)};
    context.drawList.addTriangles(nullptr, m_scratch, m_indices);
}

} // namespace engine
