/*
 * Checks the shooting of the level 9 boss in its two stages, that it brings no escorts, and the
 * chip it may leave behind. SetUp puts the boss on the layer, and toStage1 steps through its entry
 * and empties the shot record. Fans and rings are then told apart by speed alone, 300 and 200, and
 * matched by the frame they left on. The chip test adds bats of its own and foretells the draw
 * with a second generator of the same seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "BossFixture.h"
#include "engine/base/Random.h"
#include "game/bosses/BossBat.h"

namespace {

class BossBatTest : public BossTest {
protected:
    // The base set-up comes first because it makes the layer that the boss is added to.
    void SetUp() override {
        BossTest::SetUp();
        setLevel(9);
        boss = addBoss(BossBat::createBoss());
    }
    void toStage1() {
        ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 13.0f));
        forgetShots();
    }
    // Shots of one kind grouped by the frame they left on.
    std::map<int, std::vector<Shot>> volleys(float speed) const {
        std::map<int, std::vector<Shot>> byFrame;
        // Shots keep the order they were recorded in, so fan[0] is the first one fired. The tests
        // rely on that order.
        for (const Shot& s : shots)
            if (s.data.mSpeed == speed) byFrame[s.frame].push_back(s);
        return byFrame;
    }
    static float degreesBetween(engine::Vec2 a, engine::Vec2 b) {
        // Takes unit vectors. Rounding can lift their dot product slightly above 1, where acos
        // gives NaN, so it is capped. The result has no sign, so the side needs a check of its
        // own.
        return std::acos(std::min(1.0f, a.dot(b))) * 180.0f / 3.14159265f;
    }

    engine::RefPtr<BossBat> boss;
};

TEST_F(BossBatTest, StageOneFansEveryHalfSecondWithARingAfterEveryFifth) {
    toStage1();
    // 330 frames are 5.5 s: time for ten fans and the two rings that go with them.
    step(60 * 5 + 30);
    const auto fans = volleys(300.0f);
    const auto rings = volleys(200.0f);
    ASSERT_GE(fans.size(), 10u);
    for (const auto& [at, fan] : fans) {
        ASSERT_EQ(fan.size(), 3u);
        EXPECT_EQ(fan[0].data.mDirection, engine::Vec2(0, -1));
        // The middle shot comes first, then one to either side, so both angles are measured from
        // fan[0].
        EXPECT_NEAR(degreesBetween(fan[0].data.mDirection, fan[1].data.mDirection), 25.0f, 0.01f);
        EXPECT_NEAR(degreesBetween(fan[0].data.mDirection, fan[2].data.mDirection), 25.0f, 0.01f);
        EXPECT_GT(fan[1].data.mDirection.x, 0.0f) << "counter-clockwise from straight down";
        EXPECT_LT(fan[2].data.mDirection.x, 0.0f);
        EXPECT_EQ(fan[0].data.mKind, BT_BULLET15);
        EXPECT_EQ(fan[0].data.mAttack, 15);
    }
    ASSERT_EQ(rings.size(), 2u) << "with the 5th and the 10th fan";
    auto fan = fans.begin();
    // Four steps on from the first fan is the fifth; five more lead to the tenth.
    std::advance(fan, 4);
    EXPECT_EQ(rings.begin()->first, fan->first);
    std::advance(fan, 5);
    EXPECT_EQ(std::next(rings.begin())->first, fan->first);
    for (const auto& [at, ring] : rings) {
        ASSERT_EQ(ring.size(), 20u);
        EXPECT_EQ(ring[0].data.mAttack, 10);
        // 20 shots over the full circle are 360 / 20 = 18 degrees apart.
        EXPECT_NEAR(degreesBetween(ring[0].data.mDirection, ring[1].data.mDirection), 18.0f, 0.01f);
    }
    const int gap = std::next(fans.begin())->first - fans.begin()->first;
    EXPECT_NEAR(static_cast<float>(gap) / 60.0f, 0.5f, 0.02f);
}

TEST_F(BossBatTest, StageTwoWidensTheFansAndFollowsTheFifthWithThreeRings) {
    toStage1();
    // Takes the full hit points of a stage, which ends stage 1.
    boss->underAttack(BossBat::kStageHitPoints);
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage2, 3.0f));
    forgetShots();
    step(60 * 6);
    const auto fans = volleys(300.0f);
    const auto rings = volleys(200.0f);
    ASSERT_GE(fans.size(), 10u);
    for (const auto& [at, fan] : fans) {
        ASSERT_EQ(fan.size(), 5u);
        // Shots 3 and 4 are the outer pair, twice 25 degrees from the middle.
        EXPECT_NEAR(degreesBetween(fan[0].data.mDirection, fan[3].data.mDirection), 50.0f, 0.01f);
        EXPECT_NEAR(degreesBetween(fan[0].data.mDirection, fan[4].data.mDirection), 50.0f, 0.01f);
    }
    // The iterator moves on three times below, so there must be a fourth ring.
    ASSERT_GE(rings.size(), 4u);
    auto fifth = fans.begin();
    std::advance(fifth, 4);
    auto ring = rings.begin();
    EXPECT_EQ(ring->first, fifth->first) << "the first ring comes with the fifth fan";
    const int first = ring->first;
    const int second = (++ring)->first;
    const int third = (++ring)->first;
    // The rings follow each other by 0.35 s, about 21 frames, while the fans go on in their own
    // rhythm.
    EXPECT_NEAR(static_cast<float>(second - first) / 60.0f, 0.35f, 0.02f);
    EXPECT_NEAR(static_cast<float>(third - second) / 60.0f, 0.35f, 0.02f);
    auto tenth = fans.begin();
    std::advance(tenth, 9);
    EXPECT_GE((++ring)->first, tenth->first) << "then the counts restart";
    for (const auto& [at, r] : rings) EXPECT_EQ(r.size(), 20u);
}

TEST_F(BossBatTest, SendsNoEscorts) {
    // 10 s from the very start, so the entry is covered too.
    step(60 * 10);
    EXPECT_EQ(airSent(), 0);
}

// Seeds 1 to 100 are fixed, so the outcome is the same on each run.
TEST_F(BossBatTest, DropsTheGhostChipWhenTheDrawIsAtLeastThreeTenths) {
    int drops = 0;
    const int wins = 100;
    for (int seed = 1; seed <= wins; ++seed) {
        SCOPED_TRACE(seed);
        // This counter is static and would carry over from the last round. The chips in the data
        // add up instead, so they are compared with the count before.
        CGlobalData::diaoLuoChip = 0;
        data->m_bLevelPassed = false;
        const int chipsBefore = data->getChip(BossBat::kChipKey);
        auto bat = addBoss(BossBat::createBoss());
        // Seeded after the bat is created, so that draws made during creation can't shift the one
        // that decides the chip.
        engine::Random::shared().setSeed(seed);
        // A separate generator with the same seed gives the same first number without using up the
        // shared one. This holds as long as the chip is the first draw in removeSelf.
        const bool expected = engine::Random(seed).uniform() >= 0.3f;
        bat->removeSelf();
        EXPECT_EQ(CGlobalData::diaoLuoChip, expected ? 1 : 0);
        EXPECT_EQ(data->getChip(BossBat::kChipKey), chipsBefore + (expected ? 1 : 0));
        EXPECT_TRUE(data->m_bLevelPassed);
        EXPECT_FALSE(onLayer(bat.get()));
        drops += expected;
    }
    // A chance of 0.7 means about 70 drops in 100 rounds; 61 to 79 are accepted.
    EXPECT_GT(drops, wins * 6 / 10);
    EXPECT_LT(drops, wins * 8 / 10);
}

} // namespace
