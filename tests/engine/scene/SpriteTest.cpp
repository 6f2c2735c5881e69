#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/scene/WorldFixture.h"

namespace engine {
namespace {

using testing::makeFrame;

class SpriteTest : public testing::WorldFixture {};

TEST_F(SpriteTest, MissingFrameGivesAnEmptySpriteThatKeepsWorking) {
    auto sprite = Sprite::create("NoSuchFrame.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{0, 0}));
    EXPECT_EQ(sprite->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    sprite->setPosition(10, 10);
    scene->addChild(sprite);
    EXPECT_EQ(sprite->getBoundingBox(), (Rect{10, 10, 0, 0}));
    auto picture = Sprite::createWithPicture("no/such/picture.jpg");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTexture(), nullptr);
}

TEST_F(SpriteTest, ContentSizeIsTheFramesOriginalSize) {
    auto texture = makeRef<Texture2D>("sheet.png", Image{256, 256, {}});
    auto trimmed = makeRef<SpriteFrame>(texture, Rect{10, 10, 30, 20}, false, Vec2{2, -1}, Size{40, 26});
    SpriteFrameCache::shared().addSpriteFrame(trimmed, "Plane_01.png");
    auto sprite = Sprite::create("Plane_01.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{40, 26}));
    EXPECT_TRUE(sprite->isFrameDisplayed(trimmed.get()));
}

TEST_F(SpriteTest, SettingAMissingFrameByNameKeepsTheCurrentOne) {
    auto frame = makeFrame(12, 14, "Item_01.png");
    auto sprite = Sprite::create("Item_01.png");
    sprite->setSpriteFrame("Item_99.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(frame.get()));
    sprite->setSpriteFrame(RefPtr<SpriteFrame>());
    EXPECT_EQ(sprite->getContentSize(), (Size{0, 0}));
}

// The usual subclass shape: its own init() builds the picture through the base's initialiser.
TEST_F(SpriteTest, SubclassInitMayCallTheFrameInitialiser) {
    struct Plane : Sprite {
        bool init() override {
            ++inits;
            return initWithSpriteFrameName("Plane_01.png");
        }
        int inits = 0;
    };
    makeFrame(25, 27, "Plane_01.png");
    auto plane = makeRef<Plane>();
    EXPECT_TRUE(plane->init());
    EXPECT_EQ(plane->inits, 1);
    EXPECT_EQ(plane->getContentSize(), (Size{25, 27}));
}

} // namespace
} // namespace engine
