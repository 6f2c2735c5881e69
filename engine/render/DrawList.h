#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One corner of a mesh: world position in design coordinates, texture coordinates in 0..1
// (v down from the top row of the picture), colour not premultiplied.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color4B color;
};

enum class BlendMode : uint8_t { Alpha, Additive };

// Triangles over one texture (null: solid colour). The vertices and indices live in the draw
// list's shared arrays; indices count from the mesh's first vertex.
struct MeshCommand {
    RefPtr<Texture2D> texture;
    BlendMode blend = BlendMode::Alpha;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Starts clipping to `rect` (design coordinates), already intersected with the enclosing clip.
struct PushClipCommand {
    Rect rect;
};

// Ends the innermost clip; `rect` is the clip in force again, when `clipped`.
struct PopClipCommand {
    bool clipped = false;
    Rect rect;
};

enum class TextHAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Center, Bottom };

// A system-font string for the backend to rasterise: laid out in a box of `box` size whose
// bottom-left corner is the origin of `transform` (node space to world).
struct TextCommand {
    std::string text;
    std::string fontName;
    float fontSize = 12;
    Color4B color;
    AffineTransform transform;
    Size box;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
};

using DrawCommand = std::variant<MeshCommand, PushClipCommand, PopClipCommand, TextCommand>;

// What one frame draws, in order. Consecutive meshes over the same texture and blend mode are
// merged into one command, so the order of what is drawn is the order of the vertices.
class DrawList {
public:
    void clear();

    // Textured (or, with a null texture, solid) quad: corners bottom-left, bottom-right,
    // top-right, top-left.
    void addQuad(Texture2D* texture, const Vertex (&corners)[4], BlendMode blend = BlendMode::Alpha);
    void addTriangles(Texture2D* texture, std::span<const Vertex> vertices,
                      std::span<const uint32_t> indices, BlendMode blend = BlendMode::Alpha);
    // Solid shapes, points in world coordinates.
    void addSolidRect(const AffineTransform& world, const Rect& rect, Color4B color);
    void addSolidPolygon(std::span<const Vec2> convexPoints, Color4B color);
    void addLine(Vec2 from, Vec2 to, float width, Color4B color);
    void addText(TextCommand text);

    void pushClip(const Rect& rect);
    void popClip();
    // The clip in force now.
    std::optional<Rect> currentClip() const;
    size_t clipDepth() const { return m_clips.size(); }

    const std::vector<DrawCommand>& commands() const { return m_commands; }
    const std::vector<Vertex>& vertices() const { return m_vertices; }
    const std::vector<uint32_t>& indices() const { return m_indices; }
    std::span<const Vertex> vertices(const MeshCommand& mesh) const;
    std::span<const uint32_t> indices(const MeshCommand& mesh) const;
    size_t meshCount() const;

private:
    MeshCommand& meshFor(Texture2D* texture, BlendMode blend);

    std::vector<DrawCommand> m_commands;
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<Rect> m_clips;
};

} // namespace engine
