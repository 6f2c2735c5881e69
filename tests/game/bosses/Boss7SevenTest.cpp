/*
 * Takes the boss of level 7 and its five drones through entry, both stages, rage and death. Hit
 * points are kept in two places: 10000 in the core gun, which the boss holds, and 11000 in each
 * drone. The bar and rage go by the sum of 65000, while the stages go by who is left: an empty
 * core gun ends stage 1, and stage 2 lasts until no drone is alive. The tests start with enter()
 * and step to the stage they need before they hit anything.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Boss3FamilySupport.h"
#include "game/bosses/CBossSeven.h"
#include "game/bosses/CDrone.h"
#include "game/projectiles/TargetIndex.h"

namespace {

// Helpers for reaching the drones through their boss and for hitting the whole group at once.
class BossSevenTest : public Boss3To7Test {
protected:
    // The level is set before the boss is created. The boss then starts below the screen and is
    // not ready to be hit yet.
    engine::RefPtr<CBossSeven> enter() {
        setLevel(7);
        return addBoss(CBossSeven::createBoss());
    }
    // Plain pointers that keep nothing alive: the boss holds the drones, so use the list only
    // while the boss exists.
    std::vector<CDrone*> drones(const CBossSeven& boss) const {
        std::vector<CDrone*> all;
        for (int i = 0; i < CBossSeven::kDroneCount; ++i) all.push_back(boss.getDrone(i));
        return all;
    }
    // One hit of full strength for each drone, which leaves them as wrecks. The boss notices on
    // its next frame, so step before asking for its state.
    void destroyDrones(const CBossSeven& boss) {
        for (CDrone* drone : drones(boss)) drone->underAttack(CDrone::kHitPoints);
    }
    // What the super bomb does to the boss of level 7 and its drones.
    void explodeSuperBomb() {
        // Goes through a copy of the child list, so a hit that adds or removes children can't
        // upset the loop.
        for (const auto& child : layer->childrenSnapshot()) {
            if (child->getTag() == 12000) {
                auto* boss = dynamic_cast<CBossSeven*>(child.get());
                // isCheck() decides whether a hit counts, so before the core gun is ready the bomb
                // passes the boss by. The drones are asked separately because they become ready
                // two seconds earlier.
                if (boss && boss->isCheck()) boss->underAttack(CBossSeven::kSuperBombDamage);
            } else if (child->getTag() == 14000) {
                auto* drone = dynamic_cast<CDrone*>(child.get());
                if (drone && drone->isCheck()) drone->underAttack(CDrone::kSuperBombDamage);
            }
        }
    }
};

TEST_F(BossSevenTest, RisesWithItsDronesInFormation) {
    auto boss = enter();
    // Half the height is 176, so with its centre at -176 the upper edge is at 0.
    EXPECT_EQ(boss->getPosition(), engine::Vec2(240.0f, -176.0f)) << "upper edge on the lower screen edge";
    EXPECT_EQ(boss->getContentSize(), CBossSeven::kContentSize);
    ASSERT_EQ(countTagged(14000), 5u);
    // Distances from the boss's centre: two mirrored pairs at the same height and the fifth drone
    // on the centre line, a little higher.
    const engine::Vec2 offsets[] = {{-154.0f, 52.8f}, {-66.0f, 52.8f}, {66.0f, 52.8f}, {154.0f, 52.8f}, {0.0f, 58.08f}};
    const auto& children = layer->getChildren();
    size_t bossIndex = 0;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == boss.get()) bossIndex = i;
    for (int i = 0; i < CBossSeven::kDroneCount; ++i) {
        CDrone* drone = boss->getDrone(i);
        ASSERT_TRUE(onLayer(drone));
        EXPECT_EQ(drone->getLocalZOrder(), 34);
        EXPECT_NEAR(drone->getPositionX(), 240.0f + offsets[i].x, 0.01f);
        EXPECT_NEAR(drone->getPositionY(), -176.0f + offsets[i].y, 0.01f);
        size_t droneIndex = 0;
        for (size_t k = 0; k < children.size(); ++k)
            if (children[k] == drone) droneIndex = k;
        // The place in the child list stands for the drawing order here: what comes later covers
        // what comes earlier.
        EXPECT_GT(droneIndex, bossIndex) << "drawn above the boss";
    }

    stepSeconds(6.0f);
    EXPECT_EQ(boss->getPosition(), engine::Vec2(240.0f, 570.0f));
    for (int i = 0; i < CBossSeven::kDroneCount; ++i) {
        // The same offsets as at the start: the drones have travelled the whole way with the boss.
        EXPECT_NEAR(boss->getDrone(i)->getPositionX(), 240.0f + offsets[i].x, 0.01f);
        EXPECT_NEAR(boss->getDrone(i)->getPositionY(), 570.0f + offsets[i].y, 0.01f);
    }
    EXPECT_FLOAT_EQ(boss->getScale(), 1.0f);
}

TEST_F(BossSevenTest, DronesCanBeHitFromSixAndAHalfSecondsTheCoreGunFromEightAndAHalf) {
    auto boss = enter();
    // The readings at 6.4, 6.6 and 8.6 s lie just around the limits of 6.5 and 8.5 s.
    stepSeconds(6.4f);
    // A bomb that comes too early must cost neither a drone nor the core gun anything.
    explodeSuperBomb();
    for (CDrone* drone : drones(*boss)) {
        EXPECT_FALSE(drone->isCheck());
        EXPECT_EQ(drone->getHealthPoint(), CDrone::kHitPoints);
    }
    stepSeconds(0.2f);
    for (CDrone* drone : drones(*boss)) EXPECT_TRUE(drone->isCheck());
    EXPECT_FALSE(boss->isCheck());
    explodeSuperBomb();
    for (CDrone* drone : drones(*boss)) EXPECT_EQ(drone->getHealthPoint(), CDrone::kHitPoints - 70);
    EXPECT_EQ(boss->getHitPoints(), CBossSeven::kHitPoints) << "the core gun is not ready yet";

    stepSeconds(2.0f);
    ASSERT_EQ(boss->getStageState(), BossBase::kStage1);
    EXPECT_EQ(boss->getPhase(), BossBase::kPhaseFighting);
    EXPECT_EQ(boss->getTargetPart(), boss->getCoreGun());
    explodeSuperBomb();
    EXPECT_EQ(boss->getHitPoints(), CBossSeven::kHitPoints - 116);
    // Two of the three bombs counted for the drones, but just the last one for the core gun.
    for (CDrone* drone : drones(*boss)) EXPECT_EQ(drone->getHealthPoint(), CDrone::kHitPoints - 2 * 70);
    step();  // the bar follows on the next frame
    // 65000 - 116 - 700 = 64184 points, or about 98.74 %.
    EXPECT_NEAR(barPercent(), 100.0f * (65000 - 116 - 5 * 140) / 65000, 1e-3) << "the bar counts all six";
}

TEST_F(BossSevenTest, ABulletCountsOnTheCoreGunOnlyAndTheBodyIsImmuneInStageTwo) {
    auto boss = enter();
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 9.0f));
    // An escort in the way could take the bullet, so they are removed first.
    clearEscorts();
    auto hit = shootAt(centreOf(boss->getCurBoundbox()), 300);
    // One frame is enough, as the bullet already lies on the core gun's box when the collisions
    // are checked.
    step();
    EXPECT_EQ(boss->getHitPoints(), CBossSeven::kHitPoints - 300);
    EXPECT_EQ(hit->getState(), CBullet::kRemoving);
    EXPECT_EQ(boss->getCoreGun()->getColor(), engine::Color3B::red());

    // A fan of 8 every 2 s from the middle of the lower edge.
    forgetShots();
    stepSeconds(4.1f);
    const auto fans = shotsWhere([](const Shot& s) { return s.data.mAttack == 20 && s.data.mSpeed == 150.0f; });
    // Two fans of 8; shot 8 opens the second one, so its distance to shot 0 is the interval.
    ASSERT_EQ(fans.size(), 16u);
    EXPECT_NEAR(fans[8].frame - fans[0].frame, 120, 1);
    EXPECT_EQ(fans[0].start, engine::Vec2(240.0f, 570.0f - 176.0f));
    EXPECT_NEAR(fans[7].data.mDirection.x, engine::Vec2(0.8f, -1.0f).normalized().x, 1e-5);

    boss->underAttack(boss->getHitPoints());
    // The change comes at once inside underAttack, without a frame in between.
    EXPECT_EQ(boss->getStageState(), BossBase::kChanging1);
    EXPECT_EQ(boss->getHitPoints(), 0);
    EXPECT_FALSE(boss->getCoreGun()->isVisible());
    EXPECT_FALSE(boss->isCheck());
    forgetShots();
    // Longer than the 2 s between fans, so one more would have been recorded.
    stepSeconds(2.1f);
    EXPECT_TRUE(shotsWhere([](const Shot& s) { return s.data.mAttack == 20; }).empty()) << "the fans stop";
    // The core gun's 10000 points are gone, which leaves 55000 of 65000, about 84.6 %.
    EXPECT_NEAR(barPercent(), 100.0f * 55000 / 65000, 1e-3) << "only the drones' share is left";

    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage2, 10.0f));
    EXPECT_TRUE(boss->isCheck());
    EXPECT_EQ(boss->getTargetPart(), nullptr);
    const engine::Rect box = boss->getCurBoundbox();
    EXPECT_EQ(box.size, engine::Size());
    // A box without size is still a point, and an overlap test could count a bullet lying over it
    // as a hit; this probes the corner at the origin.
    EXPECT_FALSE(bulletWouldMeet({0.0f, 0.0f}, box)) << "not even a bullet in the screen's corner";
    clearEscorts();
    auto passes = shootAt(boss->getPosition() - engine::Vec2{0.0f, 60.0f}, 300);
    step();
    EXPECT_EQ(passes->getState(), CBullet::kFlying) << "the body takes no hits";
    // isCheck() is true in stage 2, so bomb damage does get to the boss. It must be ignored there,
    // or the boss would leave the stage with its drones alive.
    boss->underAttack(116);
    EXPECT_EQ(boss->getStageState(), BossBase::kStage2) << "nor bomb damage";

    // Stage 2: one tracking rocket a second.
    forgetShots();
    stepSeconds(3.1f);
    const auto rockets = shotsWhere([](const Shot& s) { return s.data.mAttack == 30; });
    ASSERT_EQ(rockets.size(), 3u);
    EXPECT_EQ(rockets[0].data.mKind, BT_TRACKROCKET);
    EXPECT_EQ(rockets[0].z, 31);
    EXPECT_EQ(rockets[1].frame - rockets[0].frame, 61);
}

TEST_F(BossSevenTest, RageBelowThirteenThousandBringsFiveRocketsEveryHalfSecond) {
    auto boss = enter();
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 9.0f));
    // Each drone loses 10400 and keeps 600. 5 * 600 and the core gun's 10000 make 13000, which is
    // 20 % of 65000 and not yet below it.
    for (CDrone* drone : drones(*boss)) drone->underAttack(CDrone::kHitPoints - 600);  // 3000 left in all
    step();
    EXPECT_FALSE(boss->isRage()) << "13000 left is exactly 20 %";
    // One more point makes 12999. Rage is looked at after a frame, hence the step.
    boss->underAttack(1);
    step();
    EXPECT_TRUE(boss->isRage()) << "rage in whatever stage";
    boss->underAttack(boss->getHitPoints());
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage2, 10.0f));
    forgetShots();
    // Long enough for four volleys 30 frames apart, and too short for a fifth.
    stepSeconds(2.05f);
    std::vector<int> frames;
    for (const Shot& s : shotsWhere([](const Shot& s) { return s.data.mAttack == 30; })) frames.push_back(s.frame);
    ASSERT_EQ(frames.size(), 20u) << "five at a time, every 0.5 s";
    // Shots 0 to 4 share a frame, and shot 5 opens the next volley.
    EXPECT_EQ(frames[4], frames[0]);
    EXPECT_EQ(frames[5] - frames[0], 30);
}

TEST_F(BossSevenTest, DiesWhenTheLastDroneFallsAndKeepsItsDronesAliveUntilItGoes) {
    auto boss = enter();
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 9.0f));
    boss->underAttack(boss->getHitPoints());
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage2, 10.0f));
    destroyDrones(*boss);
    for (CDrone* drone : drones(*boss)) {
        EXPECT_TRUE(drone->isDead());
        EXPECT_TRUE(shows(drone->getGun(), "Boss07_Gun01_02.png")) << "a wreck";
        EXPECT_TRUE(onLayer(drone)) << "the wreck stays in the formation";
    }
    // The boss finds out on its next frame that no drone is left, and starts to die.
    step();
    EXPECT_EQ(boss->getStageState(), BossBase::kDestroyed);
    EXPECT_EQ(boss->getPhase(), BossBase::kPhaseDying);
    // With the core gun gone, the base picture is the target part while the boss dies.
    EXPECT_EQ(boss->getTargetPart(), boss->getBaseSprite());
    EXPECT_FLOAT_EQ(barPercent(), 0.0f);

    ASSERT_TRUE(stepUntil([&] { return !boss->isVisible(); }, 10.0f));
    EXPECT_FLOAT_EQ(boss->getScale(), 1.0f) << "this boss does not shrink";
    for (CDrone* drone : drones(*boss)) {
        EXPECT_FALSE(onLayer(drone)) << "the drones leave with the death";
        // Off the layer, the drones live on through the boss, so they can still be asked for their
        // state.
        EXPECT_EQ(drone->getState(), CDrone::kDestroyed) << "and are still there to ask";
    }
    EXPECT_TRUE(onLayer(boss.get()));
    // An invisible boss has not passed the level yet; that happens when it leaves the layer, about
    // a second later.
    EXPECT_FALSE(data->m_bLevelPassed);
    ASSERT_TRUE(stepUntil([&] { return !onLayer(boss.get()); }, 1.1f));
    EXPECT_TRUE(data->m_bLevelPassed);
    EXPECT_EQ(boss->getPhase(), BossBase::kPhaseRemoved);

    // The drones go with the boss itself. (The bullets' index of the layer lets go of what left
    // the layer once the layer's children change.)
    layer->addChild(engine::Node::create());
    TargetIndex::of(layer.get())->all();
    // Counted after the index has let go, so that what is freed next is down to the boss reference
    // alone.
    const long alive = engine::Ref::liveCount();
    boss.reset();
    // The boss and its five drones make six objects at the least. Their own parts may go with
    // them, hence "at most" and not "equal".
    EXPECT_LE(engine::Ref::liveCount(), alive - 1 - CBossSeven::kDroneCount);
}

TEST_F(BossSevenTest, WithItsDronesGoneFirstItDiesOnTheFirstFrameOfStageTwo) {
    auto boss = enter();
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 9.0f));
    // The other order of events: the drones fall while the core gun is still whole, and that must
    // not end the fight.
    destroyDrones(*boss);
    step(30);
    EXPECT_EQ(boss->getStageState(), BossBase::kStage1) << "the core gun still stands";
    boss->underAttack(boss->getHitPoints());
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage2, 10.0f));
    // Stage 2 begins with no drone alive, so its first frame already finds the boss beaten.
    step();
    EXPECT_EQ(boss->getStageState(), BossBase::kDestroyed);
}

} // namespace
