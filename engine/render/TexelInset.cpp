/*
 * Moves the texture coordinates of picture quads half a texel inward, in place. apply walks the
 * index list, isQuad recognises six indices that form one quad, and insetQuad measures the quad's
 * u and v extents, checks that each corner lies on them and then clamps it inward. Applying it
 * again to the same vertices pulls them in further.
 */
#include "engine/render/TexelInset.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kSlack = 1e-6f;

struct Span {
    float low, high;
};

bool atEnd(float value, Span s) { return std::fabs(value - s.low) <= kSlack || std::fabs(value - s.high) <= kSlack; }

// Half a texel in from each end, or the middle when the span is narrower than one texel.
float inset(float value, Span s, float halfTexel) {
    // On a 64-texel-wide texture halfTexel is 0.0078125, so a span of 0.25..0.5 becomes
    // 0.2578125..0.4921875.
    const float pull = std::min(halfTexel, (s.high - s.low) * 0.5f);
    return std::clamp(value, s.low + pull, s.high - pull);
}

bool isQuad(const uint32_t* q, size_t vertexCount) {
    const uint32_t b = q[0];
    return b + 3 < vertexCount && q[1] == b + 1 && q[2] == b + 2 && q[3] == b && q[4] == b + 2 && q[5] == b + 3;
}

void insetQuad(Vertex* corner, float halfU, float halfV) {
    Span u{corner[0].uv.x, corner[0].uv.x}, v{corner[0].uv.y, corner[0].uv.y};
    for (int k = 1; k < 4; ++k) {
        // Taking the minimum and maximum makes flipped quads, whose u or v runs backwards, work
        // too.
        u = {std::min(u.low, corner[k].uv.x), std::max(u.high, corner[k].uv.x)};
        v = {std::min(v.low, corner[k].uv.y), std::max(v.high, corner[k].uv.y)};
    }
    // Only a picture rectangle: a fan's centre or a skewed mapping keeps its coordinates.
    for (int k = 0; k < 4; ++k)
        if (!atEnd(corner[k].uv.x, u) || !atEnd(corner[k].uv.y, v)) return;
    for (int k = 0; k < 4; ++k) corner[k].uv = {inset(corner[k].uv.x, u, halfU), inset(corner[k].uv.y, v, halfV)};
}

} // namespace

void TexelInset::apply(std::span<Vertex> vertices, std::span<const uint32_t> indices, int texturePixelsWide,
                       int texturePixelsHigh) {
    if (texturePixelsWide <= 0 || texturePixelsHigh <= 0) return;
    const float halfU = 0.5f / float(texturePixelsWide), halfV = 0.5f / float(texturePixelsHigh);
    size_t i = 0;
    while (i + 6 <= indices.size()) {
        if (isQuad(&indices[i], vertices.size())) {
            insetQuad(&vertices[indices[i]], halfU, halfV);
            i += 6;
        } else {
            // Advancing by a single triangle still finds a quad that follows a lone one.
            i += 3;
        }
    }
}

} // namespace engine
