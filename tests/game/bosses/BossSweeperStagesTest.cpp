/*
 * Takes the two sweeping bosses through the same sequence: fly in, stage 1, stage change, stage 2,
 * explosion, removal. The shared tests run once per boss from a table of hit points and sweep
 * heights, and two tests at the end cover how the bosses differ during the stage change. Damage is
 * given directly with underAttack, so no bullets or collisions are involved. Each test must wait
 * for a fighting stage before its damage counts, and one bar covers the hit points of both stages.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BossFixture.h"
#include "engine/assets/SpriteFrameCache.h"
#include "game/bosses/BossBat.h"
#include "game/bosses/CBossTwo.h"

namespace {

struct SweeperCase {
    const char* name;
    // Returns the common base type, so one test body can drive either boss.
    std::function<engine::RefPtr<SweeperBoss>()> create;
    int stageHitPoints;
    // For example, 0.76 gives a height of 538 and 0.85 gives 610.
    float sweepY;  // the sweep height, fraction x 800 - 70
};

const SweeperCase kSweepers[] = {
    {"CBossTwo", [] { return engine::RefPtr<SweeperBoss>(CBossTwo::createBoss()); }, 5250, 0.76f},
    {"BossBat", [] { return engine::RefPtr<SweeperBoss>(BossBat::createBoss()); }, 7500, 0.85f},
};

class SweeperStages : public BossTest, public ::testing::WithParamInterface<SweeperCase> {};

TEST_P(SweeperStages, FliesInThenChangesStageAtItsThresholds) {
    const SweeperCase& c = GetParam();
    auto boss = addBoss(c.create());
    EXPECT_EQ(boss->getTag(), 12000);
    EXPECT_EQ(boss->getStageState(), BossBase::kEntering);
    EXPECT_EQ(boss->getPhase(), BossBase::kPhaseCreated);
    EXPECT_FLOAT_EQ(boss->getScale(), 0.2f);
    EXPECT_GT(boss->getPositionY(), 800.0f) << "starts above the screen";
    EXPECT_FALSE(boss->isCheck());

    // Nothing counts while it flies in.
    boss->underAttack(100000);
    EXPECT_EQ(boss->getHitPoints(), c.stageHitPoints);
    EXPECT_FLOAT_EQ(barPercent(), 100.0f);

    // The steps of the entry add up to 12.5 seconds, so 13 leaves half a second to spare.
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 13.0f));
    EXPECT_GE(frame, 12 * 60) << "3 s wait, 3 s descent, 3 s climb, 3 s unfolding, 0.5 s to the sweep";
    EXPECT_EQ(boss->getPhase(), BossBase::kPhaseFighting);
    EXPECT_FLOAT_EQ(boss->getScale(), 1.0f);
    EXPECT_NEAR(boss->getPositionX(), 144.0f, 0.01f);
    EXPECT_NEAR(boss->getPositionY(), c.sweepY * 800 - 70, 0.01f);
    EXPECT_TRUE(boss->isCheck());

    boss->underAttack(c.stageHitPoints - 1);
    EXPECT_EQ(boss->getStageState(), BossBase::kStage1);
    // The bar adds the untouched second stage to what is left of this one. With 5250 a stage and 1
    // left it shows 5251 of 10500, just over 50 %.
    EXPECT_NEAR(barPercent(), 100.0f * (c.stageHitPoints + 1) / (2 * c.stageHitPoints), 1e-3);
    boss->underAttack(1);  // exactly 0 ends the stage
    EXPECT_EQ(boss->getStageState(), BossBase::kChanging1);
    EXPECT_FLOAT_EQ(barPercent(), 50.0f);
    // The points are refilled for stage 2 at once, before the change has played.
    EXPECT_EQ(boss->getHitPoints(), c.stageHitPoints);
    EXPECT_FALSE(boss->isCheck());
    boss->underAttack(100000);
    EXPECT_EQ(boss->getHitPoints(), c.stageHitPoints) << "no damage during the stage change";

    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage2, 10.0f));
    EXPECT_TRUE(boss->isCheck());
    EXPECT_FALSE(boss->isRage());
    boss->underAttack(c.stageHitPoints - 1);
    // One point is left of both stages together, 1 of 10500 or about 0.01 % for CBossTwo.
    EXPECT_NEAR(barPercent(), 100.0f / (2 * c.stageHitPoints), 1e-3);
    EXPECT_TRUE(boss->isRage()) << "below 20 % in the last stage";
    // Five damage against one remaining point: the bar has to stop at 0 and not go negative.
    boss->underAttack(5);  // overkill
    EXPECT_EQ(boss->getStageState(), BossBase::kDestroyed);
    EXPECT_EQ(boss->getPhase(), BossBase::kPhaseDying);
    EXPECT_FALSE(boss->isCheck());
    EXPECT_FLOAT_EQ(barPercent(), 0.0f);

    step(60);
    EXPECT_LT(boss->getScale(), 1.0f) << "shrinks while it explodes";
    // A second into the explosion the boss must be partly shrunk, neither full size nor below
    // half.
    EXPECT_GT(boss->getScale(), 0.5f);
    ASSERT_TRUE(stepUntil([&] { return !onLayer(boss.get()); }, 10.0f));
    EXPECT_EQ(boss->getPhase(), BossBase::kPhaseRemoved);
    EXPECT_TRUE(data->m_bLevelPassed);
    EXPECT_FALSE(barFrame->isVisible());
    EXPECT_FALSE(barFill->isVisible());
}

TEST_P(SweeperStages, RageNeedsTheBarBelowTwentyPercent) {
    const SweeperCase& c = GetParam();
    auto boss = addBoss(c.create());
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 13.0f));
    boss->underAttack(c.stageHitPoints);
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage2, 10.0f));
    // A fifth of both stages together. For CBossTwo that is 2100 of 10500, so 3150 damage in stage
    // 2 leaves the bar at exactly 20 %.
    const int atTwentyPercent = 2 * c.stageHitPoints / 5;
    boss->underAttack(c.stageHitPoints - atTwentyPercent);
    EXPECT_FLOAT_EQ(barPercent(), 20.0f);
    EXPECT_FALSE(boss->isRage());
    // The limit itself is not rage; one point less, 2099 for CBossTwo, is.
    boss->underAttack(1);
    EXPECT_TRUE(boss->isRage());
}

TEST_P(SweeperStages, AHitTintsTheBodyRedForATenthOfASecond) {
    const SweeperCase& c = GetParam();
    auto boss = addBoss(c.create());
    engine::Sprite* base = boss->getBaseSprite();
    ASSERT_NE(base, nullptr);
    boss->underAttack(10);
    EXPECT_EQ(base->getColor(), engine::Color3B::white()) << "no tint while it flies in";

    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 13.0f));
    boss->underAttack(10);
    EXPECT_EQ(base->getColor(), engine::Color3B::red());
    EXPECT_FALSE(boss->isFlashRestored());
    // The tint lasts about 6 frames. It is still red at frame 5 and white by frame 8, whereas a
    // tint restarted by the second hit at frame 3 would last until about frame 9.
    step(3);
    boss->underAttack(10);  // a hit during the tint does not restart it
    step(2);
    EXPECT_EQ(base->getColor(), engine::Color3B::red());
    step(3);
    EXPECT_EQ(base->getColor(), engine::Color3B::white());
    EXPECT_TRUE(boss->isFlashRestored());
}

TEST_P(SweeperStages, HitOverlayPlaysFifteenPointsBelowTheHit) {
    const SweeperCase& c = GetParam();
    auto boss = addBoss(c.create());
    // Called directly while the boss is still flying in, so the overlay is tested apart from any
    // damage.
    boss->runHitffect({20, 50});
    engine::Node* flash = boss->getChildByTag(BossBase::kHitFlashTag);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getPosition(), engine::Vec2(20, 35));
    EXPECT_EQ(flash->getLocalZOrder(), 10);
    step(60);
    EXPECT_EQ(boss->getChildByTag(BossBase::kHitFlashTag), nullptr) << "gone after its frames";
}

// Names each case after its boss, so a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(Bosses, SweeperStages, ::testing::ValuesIn(kSweepers),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BossTest, BossTwoBreaksItsWingsOffAtTheStageChange) {
    auto boss = addBoss(CBossTwo::createBoss());
    ASSERT_NE(boss->getPropeller(), nullptr);
    EXPECT_EQ(boss->getPropeller()->getParent(), boss->getBaseSprite());
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 13.0f));
    // Wing places are in the boss's own space, 43 to each side of its centre at 35, so the left
    // one is at -8 and the right one at 78.
    EXPECT_NEAR(boss->getLeftWing()->getPositionX(), 35.0f - 43.0f, 0.01f);
    EXPECT_NEAR(boss->getRightWing()->getPositionX(), 35.0f + 43.0f, 0.01f);
    EXPECT_EQ(boss->getLeftWing()->getLocalZOrder(), 33);

    boss->underAttack(CBossTwo::kStageHitPoints);
    auto& cache = engine::SpriteFrameCache::shared();
    EXPECT_TRUE(boss->getLeftWing()->isFrameDisplayed(cache.getSpriteFrameByName("Boss02_WL02_02.png").get()));
    EXPECT_TRUE(boss->getRightWing()->isFrameDisplayed(cache.getSpriteFrameByName("Boss02_WR02_02.png").get()));
    EXPECT_EQ(boss->getLeftWing()->getLocalZOrder(), -1);
    EXPECT_EQ(boss->getRightWing()->getLocalZOrder(), -1);
    // At first the damaged wings are still children of the boss; the free ones appear on the layer
    // later in the change.
    EXPECT_EQ(boss->getFreeLeftWing(), nullptr);
    const engine::Vec2 stoppedAt = boss->getPosition();
    step(60);
    EXPECT_EQ(boss->getPosition(), stoppedAt) << "the sweep stops with stage 1";

    ASSERT_TRUE(stepUntil([&] { return boss->getFreeLeftWing() != nullptr; }, 5.0f));
    engine::Sprite* left = boss->getFreeLeftWing();
    engine::Sprite* right = boss->getFreeRightWing();
    EXPECT_TRUE(onLayer(left));
    EXPECT_TRUE(onLayer(right));
    EXPECT_EQ(left->getLocalZOrder(), 31);
    // The free wing starts exactly where the boss is and drifts to its own place by stage 2.
    EXPECT_EQ(left->getPosition(), boss->getPosition());
    EXPECT_EQ(boss->getStageState(), BossBase::kChanging1);

    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage2, 5.0f));
    EXPECT_NEAR(left->getPositionX(), 96.0f, 0.01f);
    EXPECT_NEAR(right->getPositionX(), 384.0f, 0.01f);
    EXPECT_NEAR(left->getPositionY(), 570.0f, 0.01f);
    const float turnedBy = left->getRotation();
    // Half a second at one turn a second is 180 degrees. Only the difference is checked, because
    // the wing was already turning before this point.
    step(30);
    EXPECT_NEAR(left->getRotation() - turnedBy, 180.0f, 0.5f) << "one turn a second, clockwise";
    EXPECT_LT(right->getRotation(), 0.0f) << "the right one turns the other way";

    // The free wings are not targets, and they leave with the boss.
    EXPECT_EQ(left->getTag(), engine::Node::kInvalidTag);
    // Unlike a plain removeFromParent, this is the boss's own way out, and it takes the free wings
    // off the layer too.
    boss->removeSelf();
    EXPECT_FALSE(onLayer(left));
    EXPECT_FALSE(onLayer(right));
    EXPECT_FALSE(onLayer(boss.get()));
}

TEST_F(BossTest, BossBatKeepsSweepingThroughItsStageChange) {
    auto boss = addBoss(BossBat::createBoss());
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 13.0f));
    boss->underAttack(BossBat::kStageHitPoints);
    const engine::Vec2 at = boss->getPosition();
    step(60);  // past the 0.8 s of its (silent) first volley
    // Here the place must change, the opposite of CBossTwo, which stands still during its stage
    // change.
    EXPECT_NE(boss->getPosition(), at);
    EXPECT_EQ(boss->getStageState(), BossBase::kChanging1);
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage2, 3.0f));
}

} // namespace
