/*
 * Builds small node trees, draws a frame through the fixture and reads back the recorded DrawList.
 * The clipping tests first reduce the list to a string of letters to check the order of pushes,
 * pops and meshes, then look inside the clip commands for the rectangles in world space. The
 * DrawNode tests check vertices and colours in the recorded mesh, and count triangles on the shape
 * itself, which needs no frame.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/DrawNode.h"

namespace engine::uitest {
namespace {

// What the frame does, in order: 'P'ush, 'p'op, 'M'esh.
std::string sequenceOf(const DrawList& list) {
    std::string out;
    for (const DrawCommand& c : list.commands()) {
        // A command of any other kind adds no letter, so the string compares only how clips and
        // meshes are ordered.
        if (std::holds_alternative<PushClipCommand>(c)) out += 'P';
        if (std::holds_alternative<PopClipCommand>(c)) out += 'p';
        if (std::holds_alternative<MeshCommand>(c)) out += 'M';
    }
    return out;
}

class ClippingNodeTest : public UiFixture {
protected:
    RefPtr<Sprite> sprite(float x, float y) {
        // The frame name comes from x alone: x = 400 gives "clip-400.png", and two sprites with
        // the same x ask for the same name.
        auto s = Sprite::createWithSpriteFrame(makeFrame(10, 10, "clip-" + std::to_string(int(x)) + ".png"));
        s->setPosition(x, y);
        return s;
    }
};

TEST_F(ClippingNodeTest, ClipsOnlyItsChildrenToTheRectInWorldSpace) {
    scene->addChild(sprite(5, 5));
    auto clip = ClippingNode::create();
    clip->setPosition(100, 200);
    clip->setClipRect({0, 0, 50, 30});
    clip->addChild(sprite(0, 0));
    scene->addChild(clip);
    scene->addChild(sprite(400, 5));

    const DrawList& frame = drawFrame();
    // The sprites before and after the clipping node must fall outside the push and pop; only its
    // own child lies between them.
    EXPECT_EQ(sequenceOf(frame), "MPMpM");
    const auto pushes = commandsOf<PushClipCommand>(frame);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].rect, Rect(100, 200, 50, 30));
    // No outer clip is left after this pop, so the command has to say that clipping is off rather
    // than carry a rectangle.
    EXPECT_FALSE(commandsOf<PopClipCommand>(frame)[0].clipped);
}

TEST_F(ClippingNodeTest, StencilBoundingBoxGivesTheRectAndNestedClipsIntersect) {
    auto stencil = Sprite::createWithSpriteFrame(makeFrame(40, 40));
    stencil->setPosition(20, 20);  // box (0, 0)-(40, 40) in the clipping node
    auto outer = ClippingNode::create(stencil);
    outer->setPosition(10, 10);
    auto inner = ClippingNode::create();
    // In world space this is (30, 30)-(130, 130), moved by the outer node's (10, 10). The outer
    // clip is (10, 10)-(50, 50), so the overlap is (30, 30)-(50, 50), 20 x 20.
    inner->setClipRect({20, 20, 100, 100});
    inner->addChild(sprite(0, 0));
    outer->addChild(inner);
    scene->addChild(outer);

    const DrawList& frame = drawFrame();
    EXPECT_EQ(sequenceOf(frame), "PPMpp");  // the stencil itself is not drawn
    const auto pushes = commandsOf<PushClipCommand>(frame);
    EXPECT_EQ(pushes[0].rect, Rect(10, 10, 40, 40));
    EXPECT_EQ(pushes[1].rect, Rect(30, 30, 20, 20));
    const auto pops = commandsOf<PopClipCommand>(frame);
    // The first pop ends the inner clip and must bring back the outer rectangle, not switch
    // clipping off.
    EXPECT_TRUE(pops[0].clipped);
    EXPECT_EQ(pops[0].rect, Rect(10, 10, 40, 40));
}

TEST_F(ClippingNodeTest, WithoutRectOrStencilOrWhenHiddenThereIsNoClip) {
    auto clip = ClippingNode::create();
    clip->addChild(sprite(0, 0));
    scene->addChild(clip);
    EXPECT_EQ(sequenceOf(drawFrame()), "M");
    clip->setClipRect({0, 0, 5, 5});
    clip->setVisible(false);
    // Hiding the node drops its child's mesh as well as the clip pair, so the frame is empty.
    EXPECT_EQ(sequenceOf(drawFrame()), "");
}

class DrawNodeTest : public UiFixture {};

TEST_F(DrawNodeTest, SolidRectIsOneQuadInWorldSpaceTintedByOpacity) {
    auto shape = DrawNode::create();
    shape->setPosition(100, 100);
    shape->setOpacity(128);
    shape->drawSolidRect({0, 0}, {20, 10}, {1, 0, 0, 1});
    scene->addChild(shape);
    const DrawList& frame = drawFrame();
    const auto meshes = commandsOf<MeshCommand>(frame);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].texture, nullptr);
    EXPECT_EQ(meshes[0].indexCount, 6u);
    const auto v = frame.vertices(meshes[0]);
    EXPECT_EQ(v[0].position, Vec2(100, 100));
    // Vertex 2 is the corner opposite vertex 0: (100 + 20, 100 + 10).
    EXPECT_EQ(v[2].position, Vec2(120, 110));
    EXPECT_EQ(v[0].color, (Color4B{255, 0, 0, 128}));
}

TEST_F(DrawNodeTest, ShapesAddTrianglesAndClearRemovesThem) {
    auto shape = DrawNode::create();
    const Vec2 triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    // A border width of 0 leaves just the fill, and three corners make one triangle.
    shape->drawPolygon(triangle, {0, 1, 0, 1}, 0, {});
    EXPECT_EQ(shape->getTriangleCount(), 1u);
    // The fully transparent fill adds no triangle, so the increase is 3 edges x 2 triangles = 6.
    shape->drawPolygon(triangle, {0, 0, 0, 0}, 2, {1, 1, 1, 1});  // border only: a quad per edge
    EXPECT_EQ(shape->getTriangleCount(), 1u + 6);
    shape->drawLine({0, 0}, {10, 0}, {1, 1, 1, 1});
    EXPECT_EQ(shape->getTriangleCount(), 9u);
    const size_t before = shape->getTriangleCount();
    shape->drawSegment({0, 0}, {10, 0}, 3, {1, 1, 1, 1});
    shape->drawDot({5, 5}, 4, {1, 1, 1, 1});
    // Only a lower bound is checked, so the number of triangles used for the round parts can
    // change without breaking the test.
    EXPECT_GT(shape->getTriangleCount(), before + 2);

    // Degenerate input adds nothing.
    const size_t kept = shape->getTriangleCount();
    shape->drawLine({1, 1}, {1, 1}, {1, 1, 1, 1});
    shape->drawDot({0, 0}, 0, {1, 1, 1, 1});
    // Two points enclose no area, and the polygon is dropped whole: not even its border is added.
    shape->drawPolygon(std::span<const Vec2>(triangle, 2), {1, 1, 1, 1}, 1, {1, 1, 1, 1});
    EXPECT_EQ(shape->getTriangleCount(), kept);

    shape->clear();
    EXPECT_EQ(shape->getTriangleCount(), 0u);
    scene->addChild(shape);
    EXPECT_EQ(drawFrame().meshCount(), 0u);
}

TEST_F(DrawNodeTest, DotAndSegmentStayWithinTheirRadius) {
    auto shape = DrawNode::create();
    shape->drawDot({50, 50}, 5, {1, 1, 1, 1});
    shape->drawSegment({0, 0}, {30, 0}, 2, {1, 1, 1, 1});
    scene->addChild(shape);
    const DrawList& frame = drawFrame();
    for (const Vertex& v : frame.vertices()) {
        const bool onDot = v.position.distance({50, 50}) <= 5.001f;
        // The segment runs from x = 0 to 30 with radius 2, so its round ends may reach -2 and 32.
        // The extra 0.001 absorbs float rounding.
        const bool onSegment = v.position.x >= -2.001f && v.position.x <= 32.001f && std::abs(v.position.y) <= 2.001f;
        EXPECT_TRUE(onDot || onSegment) << v.position.x << "," << v.position.y;
    }
}

} // namespace
} // namespace engine::uitest
