/*
 * Records drawing as an ordered list of commands, with the geometry of all meshes in two shared
 * arrays. A mesh command names its range in both, and its indices count from its own first vertex.
 * Neighbouring shapes with the same texture and blend mode grow one mesh, while a text or clip
 * command between them starts a new one, so the drawing order holds. Clips form a stack of
 * rectangles already cut to their parents.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Ranges 0 to 10 and 6 to 20 give 6 to 10, width 4. Without overlap the size is clamped to zero
// instead of going negative.
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Vertex solid(Vec2 p, Color4B color) { return Vertex{p, {}, color}; }

} // namespace

void DrawList::clear() {
    m_commands.clear();
    m_vertices.clear();
    m_indices.clear();
    // A clip left pushed must not narrow the next list.
    m_clips.clear();
}

// Looks at the last command only, since joining an earlier mesh would change the drawing order.
// The reference points into m_commands and holds only until another command is added.
MeshCommand& DrawList::meshFor(Texture2D* texture, BlendMode blend) {
    if (!m_commands.empty()) {
        if (auto* last = std::get_if<MeshCommand>(&m_commands.back());
            last && last->texture.get() == texture && last->blend == blend)
            return *last;
    }
    MeshCommand mesh;
    mesh.texture = texture;
    mesh.blend = blend;
    mesh.firstVertex = static_cast<uint32_t>(m_vertices.size());
    mesh.firstIndex = static_cast<uint32_t>(m_indices.size());
    m_commands.emplace_back(std::move(mesh));
    return std::get<MeshCommand>(m_commands.back());
}

void DrawList::addQuad(Texture2D* texture, const Vertex (&corners)[4], BlendMode blend) {
    MeshCommand& mesh = meshFor(texture, blend);
    // Must be read before the count grows: the second quad of a mesh has base 4 and gets indices
    // 4, 5, 6 and 4, 6, 7.
    const uint32_t base = mesh.vertexCount;
    m_vertices.insert(m_vertices.end(), corners, corners + 4);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m_indices.push_back(base + i);
    mesh.vertexCount += 4;
    mesh.indexCount += 6;
}

void DrawList::addTriangles(Texture2D* texture, std::span<const Vertex> vertices,
                            std::span<const uint32_t> indices, BlendMode blend) {
    // Indices past the given vertices would read another mesh's corners: drop the whole call.
    if (vertices.empty() || indices.size() < 3 ||
        std::any_of(indices.begin(), indices.end(), [&](uint32_t i) { return i >= vertices.size(); }))
        return;
    MeshCommand& mesh = meshFor(texture, blend);
    const uint32_t base = mesh.vertexCount;
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    // Leftover indices that make no full triangle are dropped: of 8, the first 6 are used.
    const size_t whole = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < whole; ++i) m_indices.push_back(base + indices[i]);
    mesh.vertexCount += static_cast<uint32_t>(vertices.size());
    mesh.indexCount += static_cast<uint32_t>(whole);
}

void DrawList::addSolidRect(const AffineTransform& world, const Rect& rect, Color4B color) {
    const Vertex corners[4] = {
        solid(world.apply({rect.getMinX(), rect.getMinY()}), color),
        solid(world.apply({rect.getMaxX(), rect.getMinY()}), color),
        solid(world.apply({rect.getMaxX(), rect.getMaxY()}), color),
        solid(world.apply({rect.getMinX(), rect.getMaxY()}), color),
    };
    addQuad(nullptr, corners);
}

void DrawList::addSolidPolygon(std::span<const Vec2> points, Color4B color) {
    if (points.size() < 3) return;
    std::vector<Vertex> vertices;
    vertices.reserve(points.size());
    for (Vec2 p : points) vertices.push_back(solid(p, color));
    std::vector<uint32_t> indices;
    // A fan around the first point, which suits convex outlines: five points give (0, 1, 2), (0,
    // 2, 3) and (0, 3, 4).
    for (uint32_t i = 1; i + 1 < points.size(); ++i) indices.insert(indices.end(), {0u, i, i + 1});
    addTriangles(nullptr, vertices, indices);
}

void DrawList::addLine(Vec2 from, Vec2 to, float width, Color4B color) {
    const Vec2 along = to - from;
    const float length = along.length();
    // A zero length would be divided by below.
    if (length <= 0 || width <= 0) return;
    // Perpendicular to the line and half its width long: from (0, 0) to (10, 0) with width 4 it is
    // (0, 2), so the quad spans y from -2 to 2.
    const Vec2 side = Vec2{-along.y, along.x} * (width * 0.5f / length);
    const Vertex corners[4] = {solid(from - side, color), solid(to - side, color), solid(to + side, color),
                               solid(from + side, color)};
    addQuad(nullptr, corners);
}

void DrawList::addText(TextCommand text) { m_commands.emplace_back(std::move(text)); }

void DrawList::pushClip(const Rect& rect) {
    const Rect effective = m_clips.empty() ? rect : intersect(m_clips.back(), rect);
    m_clips.push_back(effective);
    m_commands.emplace_back(PushClipCommand{effective});
}

void DrawList::popClip() {
    // An unmatched pop adds no command, so pops in the list never outnumber pushes.
    if (m_clips.empty()) return;
    m_clips.pop_back();
    PopClipCommand pop;
    if (!m_clips.empty()) {
        pop.clipped = true;
        // The enclosing clip travels with the pop and is already intersected, so it can be applied
        // as it is.
        pop.rect = m_clips.back();
    }
    m_commands.emplace_back(pop);
}

std::optional<Rect> DrawList::currentClip() const {
    if (m_clips.empty()) return std::nullopt;
    return m_clips.back();
}

std::span<const Vertex> DrawList::vertices(const MeshCommand& mesh) const {
    // A mesh command kept past clear() may name a range that no longer fits; it gets an empty
    // span.
    if (mesh.firstVertex + mesh.vertexCount > m_vertices.size()) return {};
    return {m_vertices.data() + mesh.firstVertex, mesh.vertexCount};
}

std::span<const uint32_t> DrawList::indices(const MeshCommand& mesh) const {
    if (mesh.firstIndex + mesh.indexCount > m_indices.size()) return {};
    return {m_indices.data() + mesh.firstIndex, mesh.indexCount};
}

size_t DrawList::meshCount() const {
    return static_cast<size_t>(std::count_if(m_commands.begin(), m_commands.end(), [](const DrawCommand& c) {
        return std::holds_alternative<MeshCommand>(c);
    }));
}

} // namespace engine
