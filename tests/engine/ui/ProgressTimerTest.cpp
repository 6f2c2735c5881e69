/*
 * Checks how a ProgressTimer turns a percentage into the visible part of its sprite. The geometry
 * is tested first in unit coordinates, as the rectangle of a bar or the fan of points of a radial
 * timer, and then in the vertices and texture coordinates of the drawn mesh. The last test lets a
 * ProgressTo action drive the percentage over simulated frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/actions/ProgressTo.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressTimer.h"

namespace engine::uitest {
namespace {

class ProgressTimerTest : public UiFixture {
protected:
    // A 200 x 20 bar whose bottom-left corner sits at the origin.
    RefPtr<ProgressTimer> bar() {
        auto timer = ProgressTimer::create(Sprite::createWithSpriteFrame(makeFrame(200, 20)));
        timer->setType(ProgressTimer::Type::Bar);
        timer->setPosition(100, 10);
        return timer;
    }
};

TEST_F(ProgressTimerTest, PercentageIsClampedToZeroToHundred) {
    auto timer = bar();
    // NaN fails every comparison, so a plain clamp could let it through; it has to end as 0.
    const std::pair<float, float> cases[] = {{-5, 0}, {0, 0}, {37.5f, 37.5f}, {100, 100}, {150, 100}, {NAN, 0}};
    for (auto [in, out] : cases) {
        timer->setPercentage(in);
        EXPECT_EQ(timer->getPercentage(), out) << in;
    }
}

TEST_F(ProgressTimerTest, BarRegionGrowsFromTheMidpointAlongTheChangingAxes) {
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percentage;
        Rect region;
    };
    // An axis with rate 1 shrinks to the percentage and one with rate 0 stays full. The space left
    // over is shared out by the midpoint: 25 % from the right starts at 1 x (1 - 0.25) = 0.75, and
    // 50 % from the centre at 0.5 x 0.5 = 0.25. On a full axis nothing is left over, so the
    // midpoint has no effect there.
    const Case cases[] = {
        {"from the left", {0, 0}, {1, 0}, 25, {0, 0, 0.25f, 1}},
        {"from the left, midpoint y 1", {0, 1}, {1, 0}, 60, {0, 0, 0.6f, 1}},
        {"from the right", {1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},
        {"from the top", {0, 1}, {0, 1}, 40, {0, 0.6f, 1, 0.4f}},
        {"from the centre", {0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
        {"full", {0, 0}, {1, 0}, 100, {0, 0, 1, 1}},
    };
    auto timer = bar();
    for (const Case& c : cases) {
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        const Rect r = timer->barRegion();
        EXPECT_NEAR(r.origin.x, c.region.origin.x, 1e-5) << c.name;
        EXPECT_NEAR(r.origin.y, c.region.origin.y, 1e-5) << c.name;
        EXPECT_NEAR(r.size.width, c.region.size.width, 1e-5) << c.name;
        EXPECT_NEAR(r.size.height, c.region.size.height, 1e-5) << c.name;
    }
}

TEST_F(ProgressTimerTest, BarDrawsTheCroppedQuadWithMatchingTextureCoordinates) {
    auto timer = bar();
    timer->setMidpoint({0, 0});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(25);
    scene->addChild(timer);
    const DrawList& frame = drawFrame();
    const auto meshes = commandsOf<MeshCommand>(frame);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].texture.get(), timer->getSprite()->getTexture());
    const auto v = frame.vertices(meshes[0]);
    ASSERT_EQ(v.size(), 4u);
    // A quarter of 200 is 50, and u stops at 0.25 too: the picture is cut off, not squeezed into
    // the shorter bar.
    const Vec2 positions[4] = {{0, 0}, {50, 0}, {50, 20}, {0, 20}};
    const Vec2 uvs[4] = {{0, 1}, {0.25f, 1}, {0.25f, 0}, {0, 0}};  // v runs down from the top row
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].position.x, positions[i].x, 1e-4) << i;
        EXPECT_NEAR(v[i].position.y, positions[i].y, 1e-4) << i;
        EXPECT_NEAR(v[i].uv.x, uvs[i].x, 1e-6) << i;
        EXPECT_NEAR(v[i].uv.y, uvs[i].y, 1e-6) << i;
    }

    timer->setPercentage(0);
    // An empty bar adds no mesh at all, rather than a quad without area.
    EXPECT_EQ(drawFrame().meshCount(), 0u);
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
    // The type is not set, so this also relies on radial being the default.
    auto timer = ProgressTimer::create(Sprite::createWithSpriteFrame(makeFrame(40, 40)));
    struct Case {
        float percentage;
        std::vector<Vec2> fan;
    };
    // The fan starts at the centre, goes to the top middle, then takes in the corners passed and
    // ends where the sweep meets the edge. At 62.5 % the angle is 225 degrees, exactly on the
    // corner (0, 0), which must appear once, not twice. A full circle returns to the top middle to
    // close the fan.
    const Case cases[] = {
        {0, {}},
        {25, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
        {50, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
        {62.5f, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {100, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
    };
    for (const Case& c : cases) {
        timer->setPercentage(c.percentage);
        const auto fan = timer->radialFan();
        // Stops the test on a different size, since the loop below indexes both lists.
        ASSERT_EQ(fan.size(), c.fan.size()) << c.percentage;
        for (size_t i = 0; i < fan.size(); ++i) {
            EXPECT_NEAR(fan[i].x, c.fan[i].x, 1e-5) << c.percentage << " point " << i;
            EXPECT_NEAR(fan[i].y, c.fan[i].y, 1e-5) << c.percentage << " point " << i;
        }
    }
}

TEST_F(ProgressTimerTest, RadialDrawsATriangleFanWithUvFollowingThePosition) {
    auto timer = ProgressTimer::create(Sprite::createWithSpriteFrame(makeFrame(40, 40)));
    timer->setPosition(20, 20);  // covers (0, 0)-(40, 40)
    timer->setPercentage(50);
    scene->addChild(timer);
    const DrawList& frame = drawFrame();
    const auto meshes = commandsOf<MeshCommand>(frame);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].indexCount, 3u * 3);  // five fan points: three triangles
    for (const Vertex& v : frame.vertices(meshes[0])) {
        EXPECT_NEAR(v.uv.x, v.position.x / 40, 1e-5);
        // y grows upwards and v downwards, hence 1 - y / 40. Dividing by 40 is enough because the
        // sprite's corner lies at the origin.
        EXPECT_NEAR(v.uv.y, 1 - v.position.y / 40, 1e-5);
    }
}

TEST_F(ProgressTimerTest, ProgressToDrivesThePercentageToItsEnd) {
    auto timer = bar();
    scene->addChild(timer);
    timer->runAction(ProgressTo::create(1.0f, 0, 100));
    // Thirty frames of 1/60 s are half of the one-second action, so 50 is expected.
    stepFrames(30);
    EXPECT_NEAR(timer->getPercentage(), 50, 1e-3);
    stepFrames(30);
    // Compared exactly: the action has to land on its end value without leftover rounding error.
    EXPECT_EQ(timer->getPercentage(), 100);

    // From the current value; a target past 100 ends clamped.
    timer->setPercentage(20);
    // Without a start value the action begins at the current 20. It aims for 150, and the timer's
    // own clamp holds the result at 100.
    timer->runAction(ProgressTo::create(0.5f, 150));
    stepFrames(30);
    EXPECT_EQ(timer->getPercentage(), 100);
}

} // namespace
} // namespace engine::uitest
