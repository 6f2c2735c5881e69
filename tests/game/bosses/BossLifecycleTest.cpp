/*
 * Follows a boss from its creation to its removal: the escorts it sends, its death explosion, its
 * music, and what it leaves in the level data. The fixture adds a shortcut that defeats a CBossTwo
 * and a list of the escorts seen so far. Escorts are counted through the shared air counts in the
 * level data, which still hold after an escort has left the layer. The removal tests tell a boss
 * that was beaten from one that was merely taken off the layer.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BossFixture.h"
#include "game/bosses/BossBat.h"
#include "game/bosses/CBossTwo.h"
#include "game/enemies/CEnemySprite.h"

namespace {

class BossLifecycle : public BossTest {
protected:
    bool stepUntilStageFor(const BossBase* boss, int stageState) { return stepUntilStage(boss, stageState, 15.0f); }
    // Drives a CBossTwo through both stages to its death explosion.
    void defeat(CBossTwo* boss) {
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
        ASSERT_TRUE(stepUntilStageFor(boss, BossBase::kStage1));
        // Damage equal to the stage's hit points ends it; waiting for stage 2 matters because
        // damage during the change is ignored.
        boss->underAttack(CBossTwo::kStageHitPoints);
        ASSERT_TRUE(stepUntilStageFor(boss, BossBase::kStage2));
        boss->underAttack(CBossTwo::kStageHitPoints);
    }

    // Every escort seen on the layer, in order.
    void noteEscorts() {
        for (const auto& child : layer->getChildren())
            if (child->getTag() == 10000 && std::find(escorts.begin(), escorts.end(), child) == escorts.end())
                escorts.push_back(child);
    }
    void stepNotingEscorts(int frames) {
        for (int i = 0; i < frames; ++i) {
            step();
            noteEscorts();
        }
    }
    // The references keep escorts alive after they leave the layer, so they can still be inspected
    // and a new one cannot reuse an old address and be missed.
    std::vector<engine::RefPtr<engine::Node>> escorts;
};

TEST_F(BossLifecycle, BossTwoSendsAnEscortEveryThreeSecondsFromItsCreation) {
    auto boss = addBoss(CBossTwo::createBoss());
    // One frame short of 3 seconds, so nothing may have been sent yet.
    stepNotingEscorts(179);
    EXPECT_EQ(airSent(), 0);
    stepNotingEscorts(5);
    EXPECT_EQ(airSent(), 1);
    // Brings the total to 727 frames. Four intervals of 3 seconds end near frame 720 and the fifth
    // near 900, so four escorts are due with room for a frame of delay in each.
    stepNotingEscorts(181 * 3);
    EXPECT_EQ(airSent(), 4);
    ASSERT_EQ(escorts.size(), 4u);
    for (const auto& node : escorts) {
        auto* escort = dynamic_cast<CEnemySprite*>(node.get());
        ASSERT_NE(escort, nullptr);
        EXPECT_EQ(escort->getWeapon(), EW_DEFAULT);
        EXPECT_LE(escort->getSpawn().mKind, EK_PLANE04);
        EXPECT_LT(escort->getSpawn().mAttitude, 15);
        EXPECT_FLOAT_EQ(escort->getSpawn().m_fTime, 4.0f);
        EXPECT_EQ(escort->getLocalZOrder(), 31);
    }
}

TEST_F(BossLifecycle, EscortsKeepComingThroughTheStageChangeAndTheDeath) {
    auto boss = addBoss(CBossTwo::createBoss());
    ASSERT_TRUE(stepUntilStageFor(boss.get(), BossBase::kStage1));
    boss->underAttack(CBossTwo::kStageHitPoints);
    const int before = airSent();
    // 372 frames hold two full intervals wherever the escort timer stood at the hit, and the stage
    // change must still be running after them.
    stepSeconds(6.2f);
    ASSERT_EQ(boss->getStageState(), BossBase::kChanging1);
    EXPECT_GE(airSent(), before + 2);

    ASSERT_TRUE(stepUntilStageFor(boss.get(), BossBase::kStage2));
    boss->underAttack(CBossTwo::kStageHitPoints);
    const int dying = airSent();
    // 186 frames, one interval and a little more, while the explosion is still playing.
    stepSeconds(3.1f);
    ASSERT_EQ(boss->getStageState(), BossBase::kDestroyed);
    EXPECT_GE(airSent(), dying + 1);
}

struct EndCase {
    int level;
    bool passed;
    bool reload;
};

class BossRemoval : public BossLifecycle, public ::testing::WithParamInterface<EndCase> {};

TEST_P(BossRemoval, EndsTheLevelOrRestartsTheEndlessSchedules) {
    const EndCase c = GetParam();
    setLevel(c.level);
    // Both cases record an endless level, so only the level ID separates passing the level from
    // reloading the schedules.
    data->m_nEndlessLevel = 2;
    auto boss = addBoss(CBossTwo::createBoss());
    defeat(boss.get());
    EXPECT_FALSE(data->m_bLevelPassed) << "not before the explosion is over";
    ASSERT_TRUE(stepUntil([&] { return !onLayer(boss.get()); }, 10.0f));
    EXPECT_EQ(data->m_bLevelPassed, c.passed);
    EXPECT_EQ(data->m_bReloadSchedule, c.reload);
    EXPECT_EQ(boss->getChildrenCount(), 0u) << "its children went with it";
    EXPECT_FALSE(barFill->isVisible());
    EXPECT_TRUE(barTitle->isVisible()) << "the battle layer hides the title with the results";
    // Removed means no more updates: no escort after it is gone.
    const int sent = airSent();
    // Longer than the 3 second escort interval, so a timer that was still running would show up in
    // the count.
    stepSeconds(4.0f);
    EXPECT_EQ(airSent(), sent);
}

INSTANTIATE_TEST_SUITE_P(Levels, BossRemoval,
                         ::testing::Values(EndCase{2, true, false}, EndCase{8, false, true}));

TEST_F(BossLifecycle, TheDeathExplosionPlaysSixTimesHoppingOverTheBody) {
    auto boss = addBoss(CBossTwo::createBoss());
    defeat(boss.get());
    engine::Sprite* explosion = boss->getExplosionSprite();
    ASSERT_NE(explosion, nullptr);
    const engine::Vec2 centre{35, 126.5f};
    EXPECT_EQ(explosion->getPosition(), centre);
    // Where the sprite rests while it plays: the centre, then five random points of the body's
    // lower half.
    std::vector<engine::Vec2> rests;
    engine::Vec2 last = explosion->getPosition();
    for (int i = 0; i < 600 && onLayer(boss.get()); ++i) {
        step();
        const engine::Vec2 now = explosion->getPosition();
        // A place counts as a rest when the sprite has not moved for a frame, and a long rest is
        // noted once. Frames in the middle of a hop differ from the one before and are skipped.
        if (now == last && (rests.empty() || !(rests.back() == now))) rests.push_back(now);
        last = now;
    }
    EXPECT_FALSE(onLayer(boss.get()));
    ASSERT_EQ(rests.size(), 6u);
    EXPECT_EQ(rests[0], centre);
    for (size_t i = 1; i < rests.size(); ++i) {
        EXPECT_GE(rests[i].x, 0.0f);
        EXPECT_LE(rests[i].x, 70.0f);
        EXPECT_GE(rests[i].y, 0.0f);
        // The body is 253 high, so its lower half ends at 126.5.
        EXPECT_LE(rests[i].y, 253.0f / 2);
    }
}

TEST_F(BossLifecycle, BuildingASpriteBossStopsTheMusicAndItsEntryStartsTheBossMusic) {
    // Drops earlier calls, so the last one recorded comes from building the boss.
    audio->calls.clear();
    auto boss = CBossTwo::createBoss();
    ASSERT_FALSE(audio->calls.empty());
    EXPECT_EQ(audio->calls.back().op, "stopMusic");
    addBoss(boss);
    EXPECT_EQ(audio->currentMusic, "sounds/Boss01.ogg");
    EXPECT_TRUE(audio->musicLooping);

    audio->calls.clear();
    auto bat = BossBat::createBoss();
    ASSERT_FALSE(audio->calls.empty());
    EXPECT_EQ(audio->calls.back().op, "stopMusic");
}

TEST_F(BossLifecycle, LeavingTheSceneTakesTheFreeWingsAlong) {
    auto boss = addBoss(CBossTwo::createBoss());
    ASSERT_TRUE(stepUntilStageFor(boss.get(), BossBase::kStage1));
    boss->underAttack(CBossTwo::kStageHitPoints);
    ASSERT_TRUE(stepUntil([&] { return boss->getFreeRightWing() != nullptr; }, 5.0f));
    // Holding the wing keeps it valid for the check after the boss has gone.
    engine::RefPtr<engine::Sprite> wing(boss->getFreeRightWing());
    boss->removeFromParent();  // not through removeSelf: the wing's call-back must not outlive it
    EXPECT_FALSE(onLayer(wing.get()));
    boss = nullptr;
    // Five seconds with the boss released, long enough for a call-back left behind to run. The
    // level stays unpassed because the boss was not beaten.
    step(300);
    EXPECT_FALSE(data->m_bLevelPassed);
}

} // namespace
