#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/ProgressTimer.h"
#include "platform/desktop/OffscreenCanvas.h"
#include "platform/desktop/SdlLibraries.h"

using engine::Color4B;
using engine::RefPtr;
using engine::Vec2;
using platform::OffscreenCanvas;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// A picture whose rows from the top are `top` down to `split`, then `bottom`; columns from
// `splitX` on are `right` when given.
RefPtr<engine::Texture2D> picture(int w, int h, Color4B top, Color4B bottom = {}, int split = -1,
                                  std::optional<Color4B> right = {}, int splitX = -1) {
    engine::Image image{w, h, {}};
    image.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = (split < 0 || y < split) ? top : bottom;
            if (right && x >= splitX) c = *right;
            uint8_t* p = &image.rgba[(size_t(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return engine::makeRef<engine::Texture2D>("test", std::move(image));
}

RefPtr<engine::Sprite> spriteAt(const RefPtr<engine::Texture2D>& texture, Vec2 at) {
    auto s = engine::Sprite::createWithTexture(texture);
    s->setPosition(at);
    return s;
}

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 3) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) || off(actual.a, expected.a))
        return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                             << "," << int(actual.a) << ") want (" << int(expected.r) << ","
                                             << int(expected.g) << "," << int(expected.b) << "," << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

class RenderBackend : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sdl = new platform::SdlLibraries(false); }
    static void TearDownTestSuite() {
        delete sdl;
        sdl = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(sdl->ok()) << sdl->error(); }

    static platform::SdlLibraries* sdl;
    RefPtr<engine::Scene> scene = engine::Scene::create();
    OffscreenCanvas canvas{480, 800};
};
platform::SdlLibraries* RenderBackend::sdl = nullptr;

} // namespace

TEST_F(RenderBackend, TintedSpriteKeepsItsPlace) {
    auto s = spriteAt(picture(40, 40, kWhite), {100, 100});
    s->setColor({255, 0, 0});
    scene->addChild(s);
    canvas.drawScene(scene.get());
    EXPECT_TRUE(near(canvas.pixelAt({100, 100}), kRed));
    EXPECT_TRUE(near(canvas.pixelAt({85, 115}), kRed));
    EXPECT_TRUE(near(canvas.pixelAt({100, 125}), kBlack));
    EXPECT_TRUE(near(canvas.pixelAt({125, 100}), kBlack));
}

TEST_F(RenderBackend, PictureTopIsUpOnScreen) {
    scene->addChild(spriteAt(picture(20, 40, kRed, kBlue, 20), {300, 600}));
    canvas.drawScene(scene.get());
    EXPECT_TRUE(near(canvas.pixelAt({300, 610}), kRed));
    EXPECT_TRUE(near(canvas.pixelAt({300, 590}), kBlue));
}

TEST_F(RenderBackend, RotationIsClockwise) {
    // A bar with a red right end turned 90 degrees clockwise points its red end down.
    auto bar = spriteAt(picture(100, 10, kWhite, {}, -1, kRed, 50), {240, 400});
    bar->setRotation(90);
    scene->addChild(bar);
    canvas.drawScene(scene.get());
    EXPECT_TRUE(near(canvas.pixelAt({240, 370}), kRed));
    EXPECT_TRUE(near(canvas.pixelAt({240, 430}), kWhite));
    EXPECT_TRUE(near(canvas.pixelAt({280, 400}), kBlack));
    EXPECT_TRUE(near(canvas.pixelAt({200, 400}), kBlack));
}

TEST_F(RenderBackend, FrameStoredTurnedOnItsSheetShowsUpright) {
    // The sheet keeps a 100 x 10 bar turned a quarter clockwise: its red right end at the bottom.
    auto sheet = picture(10, 100, kWhite, kRed, 50);
    auto frame = engine::makeRef<engine::SpriteFrame>(sheet, engine::Rect{0, 0, 100, 10}, true, Vec2{},
                                                      engine::Size{100, 10});
    auto bar = engine::Sprite::createWithSpriteFrame(frame);
    bar->setPosition(240, 400);
    scene->addChild(bar);
    canvas.drawScene(scene.get());
    EXPECT_TRUE(near(canvas.pixelAt({270, 400}), kRed));
    EXPECT_TRUE(near(canvas.pixelAt({210, 400}), kWhite));
    EXPECT_TRUE(near(canvas.pixelAt({240, 420}), kBlack));
}

TEST_F(RenderBackend, OpacityAndAdditiveBlending) {
    auto half = spriteAt(picture(40, 40, kWhite), {100, 300});
    half->setOpacity(128);
    scene->addChild(half);
    scene->addChild(spriteAt(picture(40, 40, kBlue), {300, 300}));
    auto glow = spriteAt(picture(40, 40, kRed), {300, 300});
    glow->setBlendAdditive(true);
    scene->addChild(glow);
    canvas.drawScene(scene.get());
    EXPECT_TRUE(near(canvas.pixelAt({100, 300}), {128, 128, 128, 255}));
    EXPECT_TRUE(near(canvas.pixelAt({300, 300}), {255, 0, 255, 255}));
}

TEST_F(RenderBackend, TranslucentColourLayer) {
    scene->addChild(engine::LayerColor::create({0, 255, 0, 255}, 480, 400));
    auto veil = engine::LayerColor::create({255, 0, 0, 128}, 480, 800);
    scene->addChild(veil);
    canvas.drawScene(scene.get());
    EXPECT_TRUE(near(canvas.pixelAt({240, 200}), {128, 127, 0, 255}));
    EXPECT_TRUE(near(canvas.pixelAt({240, 600}), {128, 0, 0, 255}));
}

TEST_F(RenderBackend, HalfFullBarFillsFromTheLeft) {
    auto timer = engine::ProgressTimer::create(engine::Sprite::createWithTexture(picture(100, 20, kWhite)));
    timer->setType(engine::ProgressTimer::Type::Bar);
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(50);
    timer->setPosition(240, 200);
    scene->addChild(timer);
    canvas.drawScene(scene.get());
    EXPECT_TRUE(near(canvas.pixelAt({200, 200}), kWhite));
    EXPECT_TRUE(near(canvas.pixelAt({235, 205}), kWhite));
    EXPECT_TRUE(near(canvas.pixelAt({245, 200}), kBlack));
    EXPECT_TRUE(near(canvas.pixelAt({280, 200}), kBlack));
}

TEST_F(RenderBackend, QuarterRadialSweepsClockwiseFromTwelve) {
    auto timer = engine::ProgressTimer::create(engine::Sprite::createWithTexture(picture(100, 100, kWhite)));
    timer->setType(engine::ProgressTimer::Type::Radial);
    timer->setPercentage(25);
    timer->setPosition(240, 600);
    scene->addChild(timer);
    canvas.drawScene(scene.get());
    EXPECT_TRUE(near(canvas.pixelAt({265, 625}), kWhite));  // top right
    EXPECT_TRUE(near(canvas.pixelAt({215, 625}), kBlack));  // top left
    EXPECT_TRUE(near(canvas.pixelAt({265, 575}), kBlack));  // bottom right
}

TEST_F(RenderBackend, ClippedChildShowsOnlyInsideTheClip) {
    auto clip = engine::ClippingNode::create();
    clip->setClipRect({200, 200, 80, 80});
    clip->addChild(spriteAt(picture(200, 200, kWhite), {240, 240}));
    scene->addChild(clip);
    canvas.drawScene(scene.get());
    EXPECT_TRUE(near(canvas.pixelAt({210, 210}), kWhite));
    EXPECT_TRUE(near(canvas.pixelAt({270, 270}), kWhite));
    EXPECT_TRUE(near(canvas.pixelAt({190, 240}), kBlack));
    EXPECT_TRUE(near(canvas.pixelAt({240, 290}), kBlack));
}

TEST_F(RenderBackend, EmptyClipHidesEverythingAndPopRestores) {
    // Two disjoint nested clips leave nothing visible: SDL would read an empty rect as "no clip".
    auto outer = engine::ClippingNode::create();
    outer->setClipRect({0, 0, 100, 100});
    auto inner = engine::ClippingNode::create();
    inner->setClipRect({300, 300, 100, 100});
    inner->addChild(spriteAt(picture(480, 800, kRed), {240, 400}));
    outer->addChild(inner);
    scene->addChild(outer);
    scene->addChild(spriteAt(picture(20, 20, kWhite), {400, 700}), 1);
    canvas.drawScene(scene.get());
    EXPECT_TRUE(near(canvas.pixelAt({50, 50}), kBlack));
    EXPECT_TRUE(near(canvas.pixelAt({350, 350}), kBlack));
    EXPECT_TRUE(near(canvas.pixelAt({400, 700}), kWhite));
}

TEST_F(RenderBackend, DesignFrameStretchesToTheOutput) {
    OffscreenCanvas small(240, 400);
    scene->addChild(spriteAt(picture(40, 40, kWhite), {100, 100}));
    small.drawScene(scene.get());
    EXPECT_TRUE(near(small.pixel(50, 350), kWhite));
    EXPECT_TRUE(near(small.pixel(50, 335), kBlack));
}

TEST_F(RenderBackend, PicturesMoveToANewBackendSafely) {
    auto texture = picture(40, 40, kWhite);
    scene->addChild(spriteAt(texture, {100, 100}));
    {
        OffscreenCanvas first(480, 800);
        first.drawScene(scene.get());
        EXPECT_EQ(first.backend().uploadedTextureCount(), 1u);
    }
    // The first backend and its renderer are gone; the picture uploads again for the next one.
    canvas.drawScene(scene.get());
    EXPECT_TRUE(near(canvas.pixelAt({100, 100}), kWhite));
    EXPECT_EQ(canvas.backend().uploadedTextureCount(), 1u);
}

TEST_F(RenderBackend, PictureWithoutPixelsDrawsNothing) {
    auto sizeOnly = engine::makeRef<engine::Texture2D>("sized", engine::Image{40, 40, {}});
    scene->addChild(spriteAt(sizeOnly, {100, 100}));
    canvas.drawScene(scene.get());
    EXPECT_TRUE(near(canvas.pixelAt({100, 100}), kBlack));
    EXPECT_EQ(canvas.backend().uploadedTextureCount(), 0u);
}

TEST_F(RenderBackend, TextFillsItsMeasuredBoxOnly) {
    for (const char* text : {"HELLO", "\xe4\xb8\xad\xe6\x96\x87"}) {  // and two Chinese characters
        SCOPED_TRACE(text);
        auto s = engine::Scene::create();
        auto label = engine::LabelTTF::create(text, "Arial", 40);
        label->setPosition(240, 400);
        s->addChild(label);
        canvas.drawScene(s.get());
        const engine::Rect box = label->getBoundingBox();
        int inside = 0, outside = 0;
        for (int y = 300; y < 500; ++y) {
            for (int x = 60; x < 420; ++x) {
                const Vec2 p{x + 0.5f, 800 - y - 0.5f};
                const bool lit = canvas.pixel(x, y).r > 128;
                const engine::Rect grown{box.origin.x - 1, box.origin.y - 1, box.size.width + 2, box.size.height + 2};
                if (lit) (grown.containsPoint(p) ? inside : outside)++;
            }
        }
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(RenderBackend, PicturesLandPixelForPixel) {
    // Every row of a picture shows once, in order, at the place its position gives.
    engine::Image image{64, 64, {}};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) image.rgba.insert(image.rgba.end(), {uint8_t(y * 4), uint8_t(x * 4), 200, 255});
    scene->addChild(spriteAt(engine::makeRef<engine::Texture2D>("ramp", std::move(image)), {240, 400}));
    canvas.drawScene(scene.get());
    for (int row = 0; row < 64; ++row) {
        EXPECT_EQ(canvas.pixel(240, 368 + row).r, row * 4) << "row " << row;
        EXPECT_EQ(canvas.pixel(208 + row, 400).g, row * 4) << "column " << row;
    }
}

TEST_F(RenderBackend, TilesMeetingBetweenPixelsLeaveNoSeam) {
    scene->addChild(spriteAt(picture(480, 400, kRed), {240, 200.4f}));
    scene->addChild(spriteAt(picture(480, 400, kBlue), {240, 600.4f}));
    canvas.drawScene(scene.get());
    for (int y = 0; y < 799; ++y) {
        const Color4B c = canvas.pixel(240, y);
        ASSERT_TRUE(near(c, kRed) || near(c, kBlue)) << "row " << y;
    }
}

TEST_F(RenderBackend, LinesAndPolygonsAreSolidGeometry) {
    engine::DrawList list;
    list.addLine({40, 100}, {440, 100}, 6, kRed);
    const Vec2 triangle[3] = {{200, 500}, {280, 500}, {240, 580}};
    list.addSolidPolygon(triangle, {0, 255, 0, 128});
    canvas.draw(list);
    EXPECT_TRUE(near(canvas.pixelAt({240, 100}), kRed));
    EXPECT_TRUE(near(canvas.pixelAt({240, 106}), kBlack));
    EXPECT_TRUE(near(canvas.pixelAt({240, 520}), {0, 128, 0, 255}));
    EXPECT_TRUE(near(canvas.pixelAt({205, 570}), kBlack));
}
