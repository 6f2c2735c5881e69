#include <gtest/gtest.h>

#include <vector>

#include "engine/render/TexelInset.h"

using engine::TexelInset;
using engine::Vec2;
using engine::Vertex;

namespace {

constexpr int kTexture = 64;
constexpr float kTexel = 1.0f / kTexture;

std::vector<Vertex> corners(std::initializer_list<Vec2> uvs) {
    std::vector<Vertex> out;
    for (Vec2 uv : uvs) out.push_back(Vertex{{0, 0}, uv, {255, 255, 255, 255}});
    return out;
}

Vec2 texel(float x, float y) { return {x * kTexel, y * kTexel}; }

} // namespace

TEST(TexelInset, PictureQuadsSampleHalfATexelInsideTheirFrame) {
    struct Case {
        const char* what;
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<Vec2> expected;
    };
    const std::vector<uint32_t> quad = {0, 1, 2, 0, 2, 3};
    const Case cases[] = {
        {"upright frame",
         corners({texel(10, 36), texel(42, 36), texel(42, 20), texel(10, 20)}),
         quad,
         {texel(10.5f, 35.5f), texel(41.5f, 35.5f), texel(41.5f, 20.5f), texel(10.5f, 20.5f)}},
        {"frame turned on its sheet, mirrored",
         corners({texel(8, 4), texel(8, 30), texel(20, 30), texel(20, 4)}),
         quad,
         {texel(8.5f, 4.5f), texel(8.5f, 29.5f), texel(19.5f, 29.5f), texel(19.5f, 4.5f)}},
        {"frame under one texel wide is sampled at its middle",
         corners({texel(5, 9), texel(5.5f, 9), texel(5.5f, 1), texel(5, 1)}),
         quad,
         {texel(5.25f, 8.5f), texel(5.25f, 8.5f), texel(5.25f, 1.5f), texel(5.25f, 1.5f)}},
        {"second quad of a mesh",
         corners({texel(0, 4), texel(4, 4), texel(4, 0), texel(0, 0), texel(0, 8), texel(8, 8), texel(8, 0),
                  texel(0, 0)}),
         {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7},
         {texel(0.5f, 3.5f), texel(3.5f, 3.5f), texel(3.5f, 0.5f), texel(0.5f, 0.5f), texel(0.5f, 7.5f),
          texel(7.5f, 7.5f), texel(7.5f, 0.5f), texel(0.5f, 0.5f)}},
        {"fan around a centre keeps its coordinates",
         corners({texel(16, 16), texel(16, 0), texel(32, 0), texel(32, 32)}),
         quad,
         {texel(16, 16), texel(16, 0), texel(32, 0), texel(32, 32)}},
        {"triangles that are no quad keep their coordinates",
         corners({texel(0, 0), texel(8, 0), texel(8, 8), texel(0, 8)}),
         {0, 1, 2, 2, 3, 0},
         {texel(0, 0), texel(8, 0), texel(8, 8), texel(0, 8)}},
    };
    for (const Case& c : cases) {
        std::vector<Vertex> vertices = c.vertices;
        TexelInset::apply(vertices, c.indices, kTexture, kTexture);
        ASSERT_EQ(vertices.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < vertices.size(); ++i) {
            EXPECT_NEAR(vertices[i].uv.x, c.expected[i].x, 1e-6f) << c.what << ", corner " << i;
            EXPECT_NEAR(vertices[i].uv.y, c.expected[i].y, 1e-6f) << c.what << ", corner " << i;
            EXPECT_EQ(vertices[i].position.x, c.vertices[i].position.x) << c.what << ", corner " << i;
        }
    }
}

TEST(TexelInset, IndicesPastTheVerticesOrAnEmptyTextureChangeNothing) {
    const auto original = corners({texel(0, 4), texel(4, 4), texel(4, 0), texel(0, 0)});
    struct Case {
        const char* what;
        std::vector<uint32_t> indices;
        int texture;
    };
    const Case cases[] = {{"indices past the end", {2, 3, 4, 2, 4, 5}, kTexture}, {"texture without pixels", {0, 1, 2, 0, 2, 3}, 0}};
    for (const Case& c : cases) {
        std::vector<Vertex> vertices = original;
        TexelInset::apply(vertices, c.indices, c.texture, c.texture);
        for (size_t i = 0; i < vertices.size(); ++i) {
            EXPECT_EQ(vertices[i].uv.x, original[i].uv.x) << c.what;
            EXPECT_EQ(vertices[i].uv.y, original[i].uv.y) << c.what;
        }
    }
}
