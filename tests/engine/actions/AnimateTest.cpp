#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/actions/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/WorldFixture.h"

namespace engine {
namespace {

using testing::makeFrame;
using testing::stepFrames;

class AnimateTest : public testing::WorldFixture {
protected:
    // Registers "<prefix>_01.png" ... for the given numbers.
    void registerFrames(const std::string& prefix, std::initializer_list<int> numbers) {
        for (int n : numbers) makeFrame(8, 8, Animation::formatFrameName(prefix + "_%02d.png", n));
    }
    static RefPtr<SpriteFrame> frame(const std::string& name) {
        return SpriteFrameCache::shared().getSpriteFrameByName(name);
    }
};

TEST_F(AnimateTest, PatternStopsAtTheFirstMissingFrame) {
    registerFrames("Boom", {1, 2, 3, 5, 6});
    auto animation = Animation::fromPattern("Boom_%02d.png", 0.1f);
    ASSERT_EQ(animation->getFrameCount(), 3u);
    EXPECT_EQ(animation->getFrames()[2], frame("Boom_03.png"));
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
}

TEST_F(AnimateTest, PatternTakesAtMostThirtyTwoFrames) {
    for (int n = 1; n <= 40; ++n) makeFrame(4, 4, Animation::formatFrameName("NPC_Plane09_%04d.png", n));
    EXPECT_EQ(Animation::fromPattern("NPC_Plane09_%04d.png", 0.111f)->getFrameCount(), 32u);
    EXPECT_EQ(Animation::fromPattern("NPC_Plane09_%04d.png", 0.111f, 5)->getFrameCount(), 5u);
}

// A set whose animation starts at a later picture (a ground unit's cap, from 10 on).
TEST_F(AnimateTest, PatternNumberedFromALaterFrameStartsThereAndStopsAtTheFirstMissing) {
    registerFrames("Cap", {9, 10, 11, 12, 14});
    auto animation = Animation::fromPattern("Cap_%02d.png", 0.2f, 32, true, 10);
    ASSERT_EQ(animation->getFrameCount(), 3u);
    EXPECT_EQ(animation->getFrames()[0], frame("Cap_10.png"));
    EXPECT_EQ(animation->getFrames()[2], frame("Cap_12.png"));
    EXPECT_EQ(Animation::fromPattern("Cap_%02d.png", 0.2f, 2, true, 10)->getFrameCount(), 2u);
}

TEST_F(AnimateTest, PatternsThatAreNotOneIntegerAreEmpty) {
    registerFrames("Boom", {1});
    for (const char* bad : {"Boom_%s.png", "Boom_%02d_%02d.png", "Boom_01.png", "Boom_%", "%n", "%.2f"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Animation::formatFrameName(bad, 1), "");
        EXPECT_EQ(Animation::fromPattern(bad, 0.1f)->getFrameCount(), 0u);
    }
    EXPECT_EQ(Animation::formatFrameName("100%%_%d.png", 7), "100%_7.png");
}

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndRestoresTheOriginal) {
    registerFrames("Flash", {1, 2, 3});
    auto original = makeFrame(20, 30);
    auto sprite = Sprite::createWithSpriteFrame(original);
    scene->addChild(sprite);
    sprite->runAction(Animate::create(Animation::fromPattern("Flash_%02d.png", 0.1f, 32, true)));
    stepFrames(1);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("Flash_01.png").get()));
    EXPECT_EQ(sprite->getContentSize(), (Size{8, 8}));
    stepFrames(5);  // 0.1 s
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("Flash_02.png").get()));
    stepFrames(6);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("Flash_03.png").get()));
    stepFrames(5);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("Flash_03.png").get()));
    stepFrames(1);  // 0.3 s: done
    EXPECT_TRUE(sprite->isFrameDisplayed(original.get()));
    EXPECT_EQ(sprite->getContentSize(), (Size{20, 30}));
}

TEST_F(AnimateTest, WithoutRestoreItEndsOnTheLastFrame) {
    registerFrames("Flash", {1, 2});
    auto sprite = Sprite::create();
    scene->addChild(sprite);
    sprite->runAction(Animate::create(Animation::fromPattern("Flash_%02d.png", 0.05f)));
    stepFrames(10);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("Flash_02.png").get()));
}

TEST_F(AnimateTest, AnEmptySpriteReturnsToEmptyThenTheSequenceGoesOn) {
    registerFrames("Explode03", {1, 2});
    auto sprite = Sprite::create();
    scene->addChild(sprite);
    bool removed = false;
    sprite->runAction(Sequence::create(Animate::create(Animation::fromPattern("Explode03_%02d.png", 0.08f, 32, true)),
                                       CallFunc::create([&] { removed = true; })));
    stepFrames(5);
    EXPECT_NE(sprite->getSpriteFrame(), nullptr);
    EXPECT_FALSE(removed);
    stepFrames(5);  // 0.16 s
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{0, 0}));
    EXPECT_TRUE(removed);
}

TEST_F(AnimateTest, AnEmptyAnimationEndsAtOnce) {
    auto sprite = Sprite::create();
    scene->addChild(sprite);
    int calls = 0;
    sprite->runAction(Sequence::create(Animate::create(Animation::fromPattern("Nothing_%02d.png", 0.1f)),
                                       CallFunc::create([&] { ++calls; })));
    stepFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimateTest, LoopedAnimationCycles) {
    registerFrames("Bullet05", {1, 2});
    auto sprite = Sprite::create();
    scene->addChild(sprite);
    sprite->runAction(RepeatForever::create(Animate::create(Animation::fromPattern("Bullet05_%02d.png", 0.1f))));
    const SpriteFrame* one = frame("Bullet05_01.png").get();
    const SpriteFrame* two = frame("Bullet05_02.png").get();
    std::string shown;
    for (int i = 0; i < 24; ++i) {
        stepFrames(1);
        shown += sprite->getSpriteFrame().get() == one ? '1' : sprite->getSpriteFrame().get() == two ? '2' : '?';
    }
    // A frame shows from its start time; a round's last step shows its last frame.
    EXPECT_EQ(shown, "111112222222111112222222");
}

TEST_F(AnimateTest, OnANodeThatIsNoSpriteItOnlyWaits) {
    registerFrames("Flash", {1});
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(Animate::create(Animation::fromPattern("Flash_%02d.png", 0.1f, 32, true)));
    stepFrames(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST(AnimationCacheTest, SharesOneAnimationPerPatternUntilTheFramesChange) {
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    frames.removeAll();
    testing::makeFrame(4, 4, "CacheFx_01.png");
    testing::makeFrame(4, 4, "CacheFx_02.png");
    AnimationCache& cache = AnimationCache::shared();
    auto first = cache.fromPattern("CacheFx_%02d.png", 0.1f);
    EXPECT_EQ(first->getFrameCount(), 2u);
    EXPECT_EQ(cache.fromPattern("CacheFx_%02d.png", 0.1f).get(), first.get());
    // Another delay or restore flag is another animation.
    EXPECT_NE(cache.fromPattern("CacheFx_%02d.png", 0.2f).get(), first.get());
    EXPECT_TRUE(cache.fromPattern("CacheFx_%02d.png", 0.1f, Animation::kMaxPatternFrames, true)->getRestoreOriginalFrame());
    // Another first frame is another animation.
    auto fromSecond = cache.fromPattern("CacheFx_%02d.png", 0.1f, Animation::kMaxPatternFrames, false, 2);
    ASSERT_EQ(fromSecond->getFrameCount(), 1u);
    EXPECT_EQ(fromSecond->getFrames()[0], frames.getSpriteFrameByName("CacheFx_02.png"));
    EXPECT_EQ(cache.fromPattern("CacheFx_%02d.png", 0.1f)->getFrameCount(), 2u);
    // A third frame arrives: the animation is made again and finds it.
    testing::makeFrame(4, 4, "CacheFx_03.png");
    auto later = cache.fromPattern("CacheFx_%02d.png", 0.1f);
    EXPECT_EQ(later->getFrameCount(), 3u);
    EXPECT_EQ(first->getFrameCount(), 2u) << "an animation already handed out is left as it was";
    frames.removeAll();
    EXPECT_EQ(cache.fromPattern("CacheFx_%02d.png", 0.1f)->getFrameCount(), 0u);
    cache.clear();
}

} // namespace
} // namespace engine
