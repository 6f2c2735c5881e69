/*
 * Fires still player bullets at a boss on a plain layer and checks when they count: in a fighting
 * stage, inside the hit box and on a level that lets the boss be hit. A test brings the boss to
 * the wanted stage, clears the escorts, places a bullet and steps one frame, in which the
 * collision is worked out. It then reads the bullet's state and the boss's hit points. The last
 * test skips the bullets and hands extreme damage straight to the boss.
 */
#include <gtest/gtest.h>

#include <climits>

#include "BossFixture.h"
#include "game/bosses/BossBat.h"
#include "game/bosses/CBoss.h"
#include "game/bosses/CBossTwo.h"

namespace {

class BossHitContract : public BossTest {
protected:
    // A still player bullet of `damage` at `at`.
    engine::RefPtr<CBullet> shoot(engine::Vec2 at, int damage) {
        // Speed 0 keeps the bullet where it is put, so its place alone decides whether it hits.
        auto bullet = CBullet::createBullet(40000, BULLET_DATA{BT_DEFAULT, 0.0f, {0, 1}, damage, 0.0f}, BT_DEFAULT);
        bullet->setPosition(at);
        layer->addChild(bullet, 40);
        return bullet;
    }
    // Escorts fly anywhere; a bullet that meets one first would prove nothing about the boss.
    void removeEscorts() {
        // Walks a snapshot because removing a child changes the layer's own list during the loop.
        for (const auto& child : layer->childrenSnapshot())
            if (child->getTag() == 10000) child->removeFromParent();
    }
    // A spent bullet may still be on the layer in its removing state or may already have left it,
    // so either counts.
    bool consumed(const CBullet* bullet) const { return bullet->getState() == CBullet::kRemoving || !onLayer(bullet); }
};

TEST_F(BossHitContract, BulletsHitOnlyWhenTheBossCanBeHitAndInsideItsHitBox) {
    auto boss = addBoss(CBossTwo::createBoss());
    // Below 600 the boss is well on the screen but still entering, so a bullet at its centre tests
    // the stage and not the distance.
    ASSERT_TRUE(stepUntil([&] { return boss->getPositionY() < 600.0f; }, 7.0f));
    removeEscorts();
    auto early = shoot(boss->getPosition(), 12);
    step();
    EXPECT_FALSE(consumed(early.get())) << "entering: the bullet passes";
    EXPECT_EQ(boss->getHitPoints(), CBossTwo::kStageHitPoints);
    // Left in place, this bullet could still meet the boss once it can be hit and spoil the count
    // below.
    early->removeFromParent();

    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 13.0f));
    removeEscorts();
    const engine::Rect box = boss->getCurBoundbox();
    EXPECT_EQ(box, boss->getBoundingBox());
    auto wide = shoot({box.getMaxX() + 30.0f, box.getMidY()}, 12);
    auto hit = shoot({box.getMidX(), box.getMidY()}, 12);
    step();
    EXPECT_FALSE(consumed(wide.get()));
    EXPECT_TRUE(consumed(hit.get()));
    EXPECT_EQ(boss->getHitPoints(), CBossTwo::kStageHitPoints - 12);
    engine::Node* flash = boss->getChildByTag(BossBase::kHitFlashTag);
    ASSERT_NE(flash, nullptr);
    // The body is 70 by 253, so its centre is (35, 126.5) in its own space; the overlay sits 15
    // lower, at (35, 111.5).
    EXPECT_NEAR(flash->getPositionX(), 35.0f, 0.01f) << "the bullet's point in the boss's space";
    EXPECT_NEAR(flash->getPositionY(), 126.5f - 15.0f, 0.01f);
    EXPECT_EQ(boss->getBaseSprite()->getColor(), engine::Color3B::red());
}

struct EndlessCase {
    int endlessLevel;
    bool hit;
};

class EndlessBossHits : public BossHitContract, public ::testing::WithParamInterface<EndlessCase> {};

TEST_P(EndlessBossHits, OnTheEndlessLevelTheRecordedBossLevelDecides) {
    setLevel(8);
    auto boss = addBoss(CBossTwo::createBoss());
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 13.0f));
    // Set just before the shot, so the recorded level is what the hit test sees: 2 lets CBossTwo
    // be hit, while 1 and 0 let the bullet pass.
    data->m_nEndlessLevel = GetParam().endlessLevel;
    removeEscorts();
    auto bullet = shoot(boss->getPosition(), 20);
    step();
    EXPECT_EQ(consumed(bullet.get()), GetParam().hit);
    EXPECT_EQ(boss->getHitPoints(), CBossTwo::kStageHitPoints - (GetParam().hit ? 20 : 0));
}

INSTANTIATE_TEST_SUITE_P(Levels, EndlessBossHits,
                         ::testing::Values(EndlessCase{2, true}, EndlessCase{1, false}, EndlessCase{0, false}));

TEST_F(BossHitContract, TheLevelOneBossIsNeverHit) {
    setLevel(1);
    auto boss = CBoss::createBoss(BK_BOSS01);
    layer->addChild(boss, 34);
    EXPECT_FALSE(boss->isCheck());
    // An empty box leaves a bullet nothing to meet, even one placed right on the boss.
    EXPECT_EQ(boss->getCurBoundbox(), engine::Rect());
    auto bullet = shoot(boss->getPosition(), 20);
    step();
    EXPECT_FALSE(consumed(bullet.get()));
    EXPECT_EQ(boss->getChildByTag(BossBase::kHitFlashTag), nullptr);
    EXPECT_FALSE(barFill->isVisible()) << "the commandos show no bar";
}

TEST_F(BossHitContract, BossBatIsHitOnLevelNine) {
    setLevel(9);
    auto boss = addBoss(BossBat::createBoss());
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 13.0f));
    auto bullet = shoot(boss->getPosition(), 30);
    step();
    EXPECT_TRUE(consumed(bullet.get()));
    EXPECT_EQ(boss->getHitPoints(), BossBat::kStageHitPoints - 30);
}

} // namespace

namespace {

// A reflected enemy bullet carries whatever attack the tuning gave its enemy, down to the
// lowest int: the stage's hit points saturate instead of wrapping round past zero.
TEST_F(BossHitContract, AHitAtTheEndsOfTheIntRangeSaturates) {
    auto boss = addBoss(CBossTwo::createBoss());
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 20.0f));
    // Plain subtraction, 5250 - INT_MIN, would be above INT_MAX and overflow.
    boss->underAttack(INT_MIN);
    EXPECT_EQ(boss->getHitPoints(), INT_MAX);
    step();
    EXPECT_EQ(boss->getStageState(), BossBase::kStage1) << "a negative hit does not end the stage";
    // INT_MAX - INT_MAX is exactly 0, and 0 already ends a stage.
    boss->underAttack(INT_MAX);
    EXPECT_NE(boss->getStageState(), BossBase::kStage1) << "the strongest hit ends it";
}

} // namespace
