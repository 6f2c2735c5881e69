#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteQuad.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/WorldFixture.h"

namespace engine {
namespace {

// Draws a 1 x 1 solid square whose red channel names it.
class Mark : public Node {
public:
    explicit Mark(uint8_t id) : m_id(id) {}
    void draw(RenderContext& context, const AffineTransform& world) override {
        context.drawList.addSolidRect(world, {0, 0, 1, 1}, context.vertexColor({m_id, 0, 0, 255}));
    }

private:
    uint8_t m_id;
};

// Clips its subtree the way a clipping node does.
class Clip : public Node {
public:
    explicit Clip(Rect rect) : m_rect(rect) {}
    void visit(RenderContext& context, const AffineTransform& parentWorld) override {
        context.drawList.pushClip(m_rect);
        Node::visit(context, parentWorld);
        if (!leaveOpen) context.drawList.popClip();
    }
    bool leaveOpen = false;

private:
    Rect m_rect;
};

// The marks drawn, in order: one per quad, read from the red channel.
std::vector<int> drawnMarks(const DrawList& list) {
    std::vector<int> ids;
    for (size_t i = 0; i < list.vertices().size(); i += 4) ids.push_back(list.vertices()[i].color.r);
    return ids;
}

class RenderWalk : public testing::WorldFixture {
protected:
    const DrawList& frame() {
        Director::shared().drawScene(recorder);
        return recorder.lastFrame();
    }
    RecordingRenderer recorder;
};

TEST_F(RenderWalk, NegativeZChildrenThenTheNodeThenTheRest) {
    auto parent = makeRef<Mark>(10);
    scene->addChild(parent);
    parent->addChild(makeRef<Mark>(3), 1);
    parent->addChild(makeRef<Mark>(1), -1);
    parent->addChild(makeRef<Mark>(2), 0);
    auto deep = makeRef<Mark>(20);
    parent->getChildren().front()->addChild(deep, -5);
    parent->addChild(makeRef<Mark>(4), 1);
    EXPECT_EQ(drawnMarks(frame()), (std::vector<int>{20, 1, 10, 2, 3, 4}));
    EXPECT_EQ(frame().meshCount(), 1u);  // solid quads merge into one mesh
}

TEST_F(RenderWalk, InvisibleSubtreesDrawNothing) {
    auto parent = makeRef<Mark>(1);
    parent->addChild(makeRef<Mark>(2));
    scene->addChild(parent);
    scene->addChild(makeRef<Mark>(3));
    parent->setVisible(false);
    EXPECT_EQ(drawnMarks(frame()), (std::vector<int>{3}));
}

TEST_F(RenderWalk, VerticesAreInWorldCoordinates) {
    auto outer = makeRef<Mark>(1);
    outer->setPosition(100, 200);
    outer->setScale(10);
    scene->addChild(outer);
    const auto& v = frame().vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].position, (Vec2{100, 200}));
    EXPECT_EQ(v[2].position, (Vec2{110, 210}));
}

TEST_F(RenderWalk, OpacityCascadesIntoVertexColours) {
    auto parent = makeRef<Mark>(255);
    auto child = makeRef<Mark>(255);
    parent->addChild(child);
    scene->addChild(parent);
    parent->setOpacity(128);
    child->setColor({255, 0, 0});
    EXPECT_EQ(frame().vertices()[4].color.a, 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(frame().vertices()[0].color.a, 128);
    EXPECT_EQ(frame().vertices()[4].color.a, 128);
}

TEST_F(RenderWalk, ClipsNestByIntersectionAndPopToTheOuterClip) {
    auto outer = makeRef<Clip>(Rect{0, 0, 100, 100});
    auto inner = makeRef<Clip>(Rect{50, 50, 100, 100});
    scene->addChild(outer);
    outer->addChild(makeRef<Mark>(1));
    outer->addChild(inner);
    inner->addChild(makeRef<Mark>(2));
    scene->addChild(makeRef<Mark>(3));
    const auto& commands = frame().commands();
    ASSERT_EQ(commands.size(), 7u);
    EXPECT_EQ(std::get<PushClipCommand>(commands[0]).rect, (Rect{0, 0, 100, 100}));
    EXPECT_TRUE(std::holds_alternative<MeshCommand>(commands[1]));
    EXPECT_EQ(std::get<PushClipCommand>(commands[2]).rect, (Rect{50, 50, 50, 50}));
    EXPECT_TRUE(std::holds_alternative<MeshCommand>(commands[3]));
    const auto& popInner = std::get<PopClipCommand>(commands[4]);
    EXPECT_TRUE(popInner.clipped);
    EXPECT_EQ(popInner.rect, (Rect{0, 0, 100, 100}));
    EXPECT_FALSE(std::get<PopClipCommand>(commands[5]).clipped);
    EXPECT_EQ(drawnMarks(frame()), (std::vector<int>{1, 2, 3}));
}

TEST_F(RenderWalk, ClipsDoNotIntersectIntoNegativeSizes) {
    DrawList list;
    list.pushClip({0, 0, 10, 10});
    list.pushClip({20, 20, 5, 5});
    EXPECT_EQ(list.currentClip()->size, (Size{0, 0}));
    list.popClip();
    list.popClip();
    list.popClip();  // one pop too many is ignored
    EXPECT_FALSE(list.currentClip().has_value());
    EXPECT_EQ(list.commands().size(), 4u);
}

TEST_F(RenderWalk, AnUnclosedClipEndsWithTheFrame) {
    auto clip = makeRef<Clip>(Rect{0, 0, 10, 10});
    clip->leaveOpen = true;
    scene->addChild(clip);
    const auto& commands = frame().commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<PopClipCommand>(commands.back()));
}

TEST_F(RenderWalk, SpritesEmitQuadsOnlyWithATexture) {
    auto texture = makeRef<Texture2D>("sheet.png", Image{64, 64, {}});
    auto other = makeRef<Texture2D>("other.png", Image{8, 8, {}});
    scene->addChild(Sprite::create("Missing.png"));
    scene->addChild(Sprite::createWithTexture(texture));
    scene->addChild(Sprite::createWithTexture(texture));
    scene->addChild(Sprite::createWithTexture(other));
    const DrawList& list = frame();
    ASSERT_EQ(list.meshCount(), 2u);
    const auto& first = std::get<MeshCommand>(list.commands()[0]);
    EXPECT_EQ(first.texture.get(), texture.get());
    EXPECT_EQ(first.vertexCount, 8u);
    EXPECT_EQ(first.indexCount, 12u);
    const auto indices = list.indices(first);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.end()),
              (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(std::get<MeshCommand>(list.commands()[1]).texture.get(), other.get());
}

TEST_F(RenderWalk, ACentredSpriteCoversItsBoundingBox) {
    auto texture = makeRef<Texture2D>("pic.png", Image{40, 20, {}});
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(240, 400);
    scene->addChild(sprite);
    const auto& v = frame().vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].position, (Vec2{220, 390}));
    EXPECT_EQ(v[2].position, (Vec2{260, 410}));
    EXPECT_EQ(v[0].uv, (Vec2{0, 1}));
    EXPECT_EQ(v[2].uv, (Vec2{1, 0}));
}

struct QuadCase {
    const char* name;
    bool rotated, flipX, flipY;
    Vec2 position[4];
    Vec2 uv[4];
};

// Sheet 100 x 50; frame rect (10, 20, 30 x 10), offset (2, -1), original 40 x 16.
TEST(SpriteQuadTest, TrimRotationAndFlips) {
    const std::vector<QuadCase> cases = {
        {"plain", false, false, false,
         {{7, 2}, {37, 2}, {37, 12}, {7, 12}},
         {{0.1f, 0.6f}, {0.4f, 0.6f}, {0.4f, 0.4f}, {0.1f, 0.4f}}},
        {"rotated", true, false, false,
         {{7, 2}, {37, 2}, {37, 12}, {7, 12}},
         {{0.1f, 0.4f}, {0.1f, 1.0f}, {0.2f, 1.0f}, {0.2f, 0.4f}}},
        {"flipped x", false, true, false,
         {{3, 2}, {33, 2}, {33, 12}, {3, 12}},
         {{0.4f, 0.6f}, {0.1f, 0.6f}, {0.1f, 0.4f}, {0.4f, 0.4f}}},
        {"flipped y", false, false, true,
         {{7, 4}, {37, 4}, {37, 14}, {7, 14}},
         {{0.1f, 0.4f}, {0.4f, 0.4f}, {0.4f, 0.6f}, {0.1f, 0.6f}}},
    };
    auto texture = makeRef<Texture2D>("sheet.png", Image{100, 50, {}});
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame frame(texture, Rect{10, 20, 30, 10}, c.rotated, Vec2{2, -1}, Size{40, 16});
        const SpriteQuad q = SpriteQuad::fromFrame(frame, c.flipX, c.flipY);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q.position[i].x, c.position[i].x, 1e-5) << "corner " << i;
            EXPECT_NEAR(q.position[i].y, c.position[i].y, 1e-5) << "corner " << i;
            EXPECT_NEAR(q.uv[i].x, c.uv[i].x, 1e-5) << "corner " << i;
            EXPECT_NEAR(q.uv[i].y, c.uv[i].y, 1e-5) << "corner " << i;
        }
    }
}

// A picture larger than its frame's source size is drawn centred on it, overhanging evenly,
// while the sprite's content size, and so its bounding box, stays the source size.
TEST(SpriteQuadTest, APictureLargerThanItsSourceOverhangsEvenly) {
    auto texture = makeRef<Texture2D>("sheet.png", Image{64, 64, {}});
    auto frame = makeRef<SpriteFrame>(texture, Rect{0, 0, 18, 24}, false, Vec2{}, Size{10, 16});
    const SpriteQuad q = SpriteQuad::fromFrame(*frame, false, false);
    EXPECT_NEAR(q.position[0].x, -4, 1e-5);
    EXPECT_NEAR(q.position[0].y, -4, 1e-5);
    EXPECT_NEAR(q.position[2].x, 14, 1e-5);
    EXPECT_NEAR(q.position[2].y, 20, 1e-5);

    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition({100, 200});
    const Rect box = sprite->getBoundingBox();
    EXPECT_EQ(box.size, (Size{10, 16}));
    EXPECT_NEAR(box.origin.x, 95, 1e-5);
    EXPECT_NEAR(box.origin.y, 192, 1e-5);
}

TEST(DrawListTest, BadIndicesDropTheCall) {
    DrawList list;
    const Vertex v[3] = {};
    const uint32_t good[3] = {0, 1, 2};
    const uint32_t bad[3] = {0, 1, 3};
    list.addTriangles(nullptr, v, bad);
    EXPECT_EQ(list.meshCount(), 0u);
    list.addTriangles(nullptr, v, good);
    EXPECT_EQ(list.meshCount(), 1u);
    list.addLine({0, 0}, {0, 0}, 2, {});
    list.addSolidPolygon(std::vector<Vec2>{{0, 0}, {1, 1}}, {});
    EXPECT_EQ(list.vertices().size(), 3u);
}

} // namespace
} // namespace engine
