/*
 * Checks the weapons of CBossTwo by the bullets that appear: aimed pairs from the wings and rings
 * in stage 1, lasers and mirrored spirals in stage 2. SetUp places a still player, brings the boss
 * to stage 1 and clears the shots noted on the way, so frame counts start from the stage. The
 * tests then step for a while, sort the noted shots by speed and kind, and compare their start,
 * direction and timing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BossFixture.h"
#include "game/bosses/CBossTwo.h"

namespace {

class BossTwoWeapons : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        player = placePlayer({240, 100});
        boss = addBoss(CBossTwo::createBoss());
        ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 13.0f));
        stage1Frame = frame;
        // Clears only the list. Bullets already seen stay marked, so those still flying are not
        // noted again.
        forgetShots();
    }
    static bool isAimed(const Shot& s) { return s.data.mSpeed == 150.0f; }
    // Speed alone is not enough, since lasers also fly at 200; the kind tells them apart.
    static bool isRing(const Shot& s) { return s.data.mSpeed == 200.0f && s.data.mKind == BT_BULLET03; }

    engine::RefPtr<engine::Node> player;
    engine::RefPtr<CBossTwo> boss;
    int stage1Frame = 0;
};

TEST_F(BossTwoWeapons, StageOneWingsFireEightAimedPairsOnEachSideOfTheSweep) {
    // The first volley leaves as stage 1 begins, from the wing muzzles, at the player.
    const engine::Vec2 bossAt = boss->getPosition();
    // Goes from the boss's centre to its lower left corner, then to the wing, then to the muzzle.
    // Across, that is -35 - 8 - 10, or 53 left of the centre. It is worked out before the step,
    // while the boss is still where it fires from.
    const engine::Vec2 leftMuzzle = bossAt - engine::Vec2{35, 126.5f} + boss->getLeftWing()->getPosition() +
                                    engine::Vec2{-10, -28};
    step(1);
    std::vector<Shot> aimed = shotsWhere(isAimed);
    ASSERT_EQ(aimed.size(), 2u);
    EXPECT_NEAR(aimed[0].start.x, leftMuzzle.x, 0.01f);
    EXPECT_NEAR(aimed[0].start.y, leftMuzzle.y, 0.01f);
    // The wings are 86 apart and each muzzle lies 10 further out, 106 in all.
    EXPECT_NEAR(aimed[1].start.x - aimed[0].start.x, 86.0f + 20.0f, 0.01f);
    for (const Shot& s : aimed) {
        const engine::Vec2 toPlayer = (player->getPosition() - s.start).normalized();
        EXPECT_NEAR(s.data.mDirection.x, toPlayer.x, 1e-5);
        EXPECT_NEAR(s.data.mDirection.y, toPlayer.y, 1e-5);
        EXPECT_EQ(s.data.mAttack, 10);
        EXPECT_EQ(s.data.mKind, BT_BULLET04);
        EXPECT_EQ(s.z, 30);
    }
    step(60);
    // Eight volleys of two bullets take about 0.7 seconds, so all 16 are out within these 61
    // frames.
    EXPECT_EQ(shotsWhere(isAimed).size(), 16u) << "8 volleys 0.1 s apart";
    step(60);
    EXPECT_EQ(shotsWhere(isAimed).size(), 16u) << "none while it crosses";
    step(60);
    EXPECT_GT(shotsWhere(isAimed).size(), 16u) << "the other side";
}

TEST_F(BossTwoWeapons, WithoutAPlayerTheWingsAimAtTheOrigin) {
    // Stage 1 has begun but its first volley has not left yet, so the very first shots already
    // find no player.
    player->removeFromParent();
    step(1);
    std::vector<Shot> aimed = shotsWhere(isAimed);
    ASSERT_EQ(aimed.size(), 2u);
    const engine::Vec2 toOrigin = (engine::Vec2{} - aimed[0].start).normalized();
    EXPECT_NEAR(aimed[0].data.mDirection.x, toOrigin.x, 1e-5);
    EXPECT_NEAR(aimed[0].data.mDirection.y, toOrigin.y, 1e-5);
}

TEST_F(BossTwoWeapons, StageOneRingsComeInThreesAfterFiveQuietSeconds) {
    // In 16.5 seconds rings are due at about 5, 5.5, 6, 11, 11.5 and 12 seconds. The next would
    // come at 17, so exactly six are seen.
    step(60 * 16 + 30);
    std::vector<Shot> rings = shotsWhere(isRing);
    ASSERT_EQ(rings.size(), 6u * 30u);
    for (size_t ring = 0; ring < 6; ++ring) {
        const Shot& first = rings[ring * 30];
        // The 30 bullets of a ring appear in a single frame, which lets the flat list be cut into
        // blocks of 30.
        for (size_t i = 1; i < 30; ++i) EXPECT_EQ(rings[ring * 30 + i].frame, first.frame);
    }
    const float firstAt = static_cast<float>(rings[0].frame - stage1Frame) / 60.0f;
    EXPECT_NEAR(firstAt, 5.0f, 0.05f);
    EXPECT_NEAR(static_cast<float>(rings[30].frame - rings[0].frame) / 60.0f, 0.5f, 0.05f);
    EXPECT_NEAR(static_cast<float>(rings[60].frame - rings[30].frame) / 60.0f, 0.5f, 0.05f);
    EXPECT_NEAR(static_cast<float>(rings[90].frame - rings[60].frame) / 60.0f, 5.0f, 0.05f);
    // Bullet i of a ring flies along (0, 1) turned 12 i degrees clockwise.
    const engine::Vec2 third = rings[3].data.mDirection;
    EXPECT_NEAR(third.x, std::sin(36.0f * 3.14159265f / 180.0f), 1e-5);
    EXPECT_NEAR(third.y, std::cos(36.0f * 3.14159265f / 180.0f), 1e-5);
    EXPECT_EQ(rings[0].data.mAttack, 10);
}

TEST_F(BossTwoWeapons, StageTwoFiresLasersAndMirroredSpiralsFromTheFreeWings) {
    boss->underAttack(CBossTwo::kStageHitPoints);
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage2, 10.0f));
    forgetShots();
    step(60 * 4);
    std::vector<Shot> lasers = shotsWhere([](const Shot& s) { return s.data.mKind == BT_LASER; });
    ASSERT_GE(lasers.size(), 3u);
    for (const Shot& s : lasers) {
        EXPECT_EQ(s.data.mDirection, engine::Vec2(0, -1));
        EXPECT_EQ(s.data.mSpeed, 200.0f);
    }
    // The centre hovers at 0.9 x 800 - 70 = 650, and half the body's height below it is 523.5.
    EXPECT_NEAR(lasers[0].start.y, 0.9f * 800 - 70 - 126.5f, 0.01f) << "from the lower edge of the body";
    EXPECT_NEAR(static_cast<float>(lasers[1].frame - lasers[0].frame) / 60.0f, 0.32f, 0.02f);

    std::vector<Shot> spiral = shotsWhere([](const Shot& s) { return s.data.mSpeed == 140.0f; });
    ASSERT_GE(spiral.size(), 20u);
    const engine::Vec2 leftWing = boss->getFreeLeftWing()->getPosition();
    const engine::Vec2 rightWing = boss->getFreeRightWing()->getPosition();
    // Relies on the left bullet being noted just before the right one; a last bullet without a
    // partner is skipped.
    for (size_t i = 0; i + 1 < spiral.size(); i += 2) {
        const Shot& l = spiral[i];
        const Shot& r = spiral[i + 1];
        EXPECT_EQ(l.frame, r.frame);
        EXPECT_EQ(l.start, leftWing);
        EXPECT_EQ(r.start, rightWing);
        EXPECT_NEAR(l.data.mDirection.x, -r.data.mDirection.x, 1e-5) << "mirrored";
        EXPECT_NEAR(l.data.mDirection.y, r.data.mDirection.y, 1e-5);
    }
    // Consecutive steps turn by 12 degrees.
    const float cosStep = spiral[0].data.mDirection.dot(spiral[2].data.mDirection);
    EXPECT_NEAR(cosStep, std::cos(12.0f * 3.14159265f / 180.0f), 1e-5);
    EXPECT_NEAR(static_cast<float>(spiral[2].frame - spiral[0].frame) / 60.0f, 0.1f, 0.02f);
}

} // namespace
