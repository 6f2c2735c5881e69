/*
 * Tests what the bosses share: the stage model that turns hit points into the health bar's
 * percentage, the damage and rage handling of the boss base, and the helpers that aim and fire
 * shots. Stage arithmetic and directions are checked without a scene. The bar, rage and bullet
 * checks run on the fixture's layer, where a minimal boss gets its hit points from the test before
 * each stage.
 */
#include <gtest/gtest.h>

#include "BossFixture.h"
#include "game/bosses/BossShot.h"
#include "game/bosses/BossStages.h"
#include "game/projectiles/CBullet.h"

namespace {

TEST(BossStagesTest, BarCountsThisStagesRestAndEveryLaterStage) {
    constexpr BossStages two{5250, 5250};
    constexpr BossStages three{5600, 5600, 6300};
    struct Case {
        const BossStages* stages;
        int stage;
        int hitPoints;
        float percent;
    };
    // The percentage is this stage's hit points plus the full points of later stages, over the
    // total: stage 0 of three at 0 gives (5600 + 6300) / 17500 = 68 %. An emptied stage and the
    // next one at full give the same value, so the bar does not jump between them. Hit points
    // below zero are not clamped: -1050 / 10500 is -10 %.
    const Case cases[] = {
        {&two, 0, 5250, 100.0f}, {&two, 0, 0, 50.0f},       {&two, 1, 5250, 50.0f},
        {&two, 1, 2100, 20.0f},  {&two, 1, -1050, -10.0f},  {&three, 0, 0, 68.0f},
        {&three, 1, 0, 36.0f},   {&three, 2, 6300, 36.0f},  {&three, 2, 1750, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stage << " " << c.hitPoints);
        EXPECT_NEAR(c.stages->barPercentage(c.stage, c.hitPoints), c.percent, 1e-4);
    }
    EXPECT_EQ(two.total(), 10500);
    EXPECT_EQ(three.total(), 17500);
    EXPECT_TRUE(three.isLast(2));
    EXPECT_FALSE(three.isLast(1));
    EXPECT_EQ(BossStages::stageOf(2), 0);
    EXPECT_EQ(BossStages::stageOf(4), 1);
    EXPECT_EQ(BossStages::stageOf(6), 2);
    // States that are not a stage's fight give -1, so callers must not use the result as an index
    // unchecked.
    for (int state : {0, 1, 3, 5, 11}) EXPECT_EQ(BossStages::stageOf(state), -1);
}

// A bare boss over the shared stage model, to drive it stage by stage.
class StagedBoss : public BossBase {
public:
    static engine::RefPtr<StagedBoss> make() { return createBossOf<StagedBoss>(); }
    // True when the damage brings the stage's hit points down to 0.
    bool hit(int damage, int stage) { return damageStage(damage, m_stages, stage); }
    void setHitPoints(int hitPoints) { m_nHitPoints = hitPoints; }

private:
    // The last stage holds only 100 of 1100 points, about 9 %, so the bar is below the rage limit
    // from its very start.
    BossStages m_stages{1000, 100};
};

TEST_F(BossTest, RageComesOnlyBelowTwentyPercentInTheLastStage) {
    auto boss = addBoss(StagedBoss::make());
    EXPECT_TRUE(barFill->isVisible());
    EXPECT_TRUE(barFrame->isVisible());
    EXPECT_TRUE(barTitle->isVisible());
    EXPECT_FLOAT_EQ(barPercent(), 100.0f);

    boss->setHitPoints(1000);
    EXPECT_FALSE(boss->hit(950, 0));  // 150 of 1100 left: far below 20 %, but not the last stage
    EXPECT_NEAR(barPercent(), 100.0f * 150 / 1100, 1e-3);
    EXPECT_FALSE(boss->isRage());
    EXPECT_TRUE(boss->hit(50, 0)) << "exactly 0 hit points ends a stage";

    boss->setHitPoints(100);
    EXPECT_FALSE(boss->hit(78, 1));  // 22 of 1100: 2 %, rage
    EXPECT_TRUE(boss->isRage());
    // Leaves one hit point of the 22, so the next hit lands exactly on 0.
    EXPECT_FALSE(boss->hit(21, 1));
    EXPECT_TRUE(boss->hit(1, 1));
    EXPECT_FLOAT_EQ(barPercent(), 0.0f);
}

TEST_F(BossTest, EndingTheBossHidesFrameAndFillButLeavesTheTitle) {
    auto boss = addBoss(StagedBoss::make());
    boss->removeSelf();
    EXPECT_FALSE(barFrame->isVisible());
    EXPECT_FALSE(barFill->isVisible());
    EXPECT_TRUE(barTitle->isVisible());
}

TEST(BossShotTest, RingsFansAndAimsPointWhereThePatternsSay) {
    const engine::Vec2 quarter = BossShot::ringDirection(1, 4);
    EXPECT_NEAR(quarter.x, 1.0f, 1e-5);  // clockwise from up is right
    EXPECT_NEAR(quarter.y, 0.0f, 1e-5);
    const engine::Vec2 fan = BossShot::spreadDirection(-1.0f);
    // The same as (-1, -1) brought to unit length: down and to the left, 1 / sqrt(2) on each axis.
    EXPECT_NEAR(fan.x, -0.70710677f, 1e-5);
    EXPECT_NEAR(fan.y, -0.70710677f, 1e-5);
    EXPECT_EQ(BossShot::aimDirection({0, 0}, {0, -5}), engine::Vec2(0, -1));
    // With both points equal there is no direction; the result is the zero vector, not a division
    // by zero.
    EXPECT_EQ(BossShot::aimDirection({3, 3}, {3, 3}), engine::Vec2(0, 0));
    // Turrets face the player at lockAngle + 180.
    EXPECT_FLOAT_EQ(BossShot::lockAngle({0, 0}, {0, -10}), 180.0f);
    EXPECT_FLOAT_EQ(BossShot::lockAngle({0, 0}, {0, 10}), 0.0f);
    EXPECT_FLOAT_EQ(BossShot::lockAngle({0, 0}, {10, 0}), 90.0f);
    EXPECT_FLOAT_EQ(BossShot::lockAngle({0, 0}, {0, 0}), 0.0f);
}

TEST(BossShotTest, UnsetMotionIsTheLooksOwnStraightMotion) {
    for (BULLET_KINDS look : {BT_BULLET03, BT_BULLET04, BT_LASER, BT_BULLET10, BT_BULLET15})
        EXPECT_EQ(BossShot::unsetMotion(look), look);
    for (BULLET_KINDS look : {BT_TRACKROCKET, BT_THUNDERBALL, BT_SINBALL01, BT_CRESCENT02})
        EXPECT_EQ(BossShot::unsetMotion(look), BT_DEFAULT);
}

TEST_F(BossTest, RingsLeaveAsEnemyBulletsOnTheLayer) {
    // The data goes in with an empty direction; the ring gives each bullet its own unit vector, 45
    // degrees apart for eight.
    BossShot::fireRing(layer.get(), 8, BossShot::unsetData(BT_BULLET03, 100, {}, 7), BT_BULLET03, {240, 400}, 30);
    ASSERT_EQ(countTagged(30000), 8u);
    float sumX = 0, sumY = 0;
    for (const auto& child : layer->getChildren()) {
        auto* bullet = dynamic_cast<CBullet*>(child.get());
        if (!bullet) continue;
        EXPECT_EQ(bullet->getLocalZOrder(), 30);
        EXPECT_EQ(bullet->getData().mAttack, 7);
        EXPECT_EQ(bullet->getData().mKind, BT_BULLET03);
        EXPECT_NEAR(bullet->getData().mDirection.length(), 1.0f, 1e-5);
        // Opposite directions cancel, so a single gap in the ring would leave a remainder in the
        // sums.
        sumX += bullet->getData().mDirection.x;
        sumY += bullet->getData().mDirection.y;
    }
    EXPECT_NEAR(sumX, 0.0f, 1e-5);  // evenly round the circle
    EXPECT_NEAR(sumY, 0.0f, 1e-5);
    // Without a layer there is nothing to add the bullet to, and the call returns null.
    EXPECT_EQ(BossShot::fire(nullptr, {}, BT_BULLET03, {}, 30), nullptr);
}

} // namespace
