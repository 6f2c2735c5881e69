/*
 * Follows a drone through its life on level 7: it waits, turns to the player and fires paired
 * shots, takes damage only while fighting, and stays on the layer as a wreck. Each test places a
 * drone, with or without a player plane, steps simulated time and reads the drone's state. Its
 * shots are picked out by droneShots and compared with directions and muzzle points worked out
 * from the drone's position and rotation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Boss3FamilySupport.h"
#include "game/bosses/BossShot.h"
#include "game/bosses/CBossSeven.h"
#include "game/bosses/CDrone.h"
#include "game/projectiles/BulletMath.h"

namespace {

// Degrees in one radian, 180 / pi.
constexpr float kDegrees = 57.29578f;

// Signed angle from a to b, positive counter-clockwise, from the cross and dot products. Lengths
// cancel out, so neither vector has to be a unit vector. From (0, -1) to (1, 0) the cross product
// is 1 and the dot product 0, which gives +90.
float angleOf(engine::Vec2 a, engine::Vec2 b) { return std::atan2(a.x * b.y - a.y * b.x, a.dot(b)) * kDegrees; }

class DroneTest : public Boss3To7Test {
protected:
    void SetUp() override {
        Boss3To7Test::SetUp();
        setLevel(7);
    }
    engine::RefPtr<CDrone> addDrone(engine::Vec2 at) {
        auto drone = CDrone::createDrone();
        drone->setPosition(at);
        layer->addChild(drone, CDrone::kZ);
        return drone;
    }
    std::vector<Shot> droneShots() const {
        // Attack and z-order together tell the drone's shots from others that may be on the layer.
        return shotsWhere([](const Shot& s) { return s.data.mAttack == 22 && s.z == 35; });
    }
};

TEST_F(DroneTest, WaitsThenAimsAndFiresPairsEightDegreesOutwards) {
    auto player = placePlayer({100.0f, 100.0f});
    const engine::Vec2 at{240.0f, 600.0f};
    auto drone = addDrone(at);
    EXPECT_EQ(drone->getTag(), 14000);
    EXPECT_EQ(drone->getState(), CDrone::kWaiting);
    EXPECT_EQ(drone->getContentSize(), engine::Size(27.0f, 50.0f));
    EXPECT_EQ(drone->getAnchorPoint(), engine::Vec2(0.5f, 0.76f));
    // 6.4 s and then 0.2 s more bracket the end of the wait, which falls between 6.4 and 6.6 s.
    stepSeconds(6.4f);
    EXPECT_EQ(drone->getState(), CDrone::kWaiting);
    EXPECT_TRUE(droneShots().empty());
    stepSeconds(0.2f);
    EXPECT_EQ(drone->getState(), CDrone::kFighting);
    EXPECT_EQ(drone->getPhase(), CDrone::kPhaseFiring);

    stepSeconds(2.0f);
    const auto shots = droneShots();
    ASSERT_EQ(shots.size(), 4u) << "a pair every second";
    EXPECT_NEAR(shots[2].frame - shots[0].frame, 60, 1);
    const engine::Vec2 toPlayer = BossShot::aimDirection(at, player->getPosition());
    const float faces = BulletMath::heading(toPlayer);
    EXPECT_NEAR(drone->getRotation(), faces + 180.0f, 0.01f) << "its lower side faces the player";
    // The second pair: the drone has settled on the player.
    const Shot& left = shots[2];
    const Shot& right = shots[3];
    EXPECT_EQ(left.frame, right.frame);
    EXPECT_EQ(left.data.mSpeed, right.data.mSpeed) << "one speed for both";
    EXPECT_GE(left.data.mSpeed, 150.0f);
    EXPECT_LT(left.data.mSpeed, 250.0f);
    EXPECT_EQ(left.data.mKind, BT_BULLET03);
    // Counter-clockwise angles: the left muzzle's shot is turned 8 degrees clockwise, outwards.
    EXPECT_NEAR(angleOf(toPlayer, left.data.mDirection), -8.0f, 0.05f);
    EXPECT_NEAR(angleOf(toPlayer, right.data.mDirection), 8.0f, 0.05f);
    const float rotation = drone->getRotation();
    // The muzzle offsets belong to an unrotated drone, so they are turned with it before being
    // added to its position. The rotation read now still fits the second pair because the player
    // has not moved.
    const engine::Vec2 leftMuzzle = at + BulletMath::turnClockwise({-5.0f, -38.0f}, rotation);
    const engine::Vec2 rightMuzzle = at + BulletMath::turnClockwise({5.0f, -38.0f}, rotation);
    EXPECT_NEAR(left.start.x, leftMuzzle.x, 0.01f);
    EXPECT_NEAR(left.start.y, leftMuzzle.y, 0.01f);
    EXPECT_NEAR(right.start.x, rightMuzzle.x, 0.01f);
    EXPECT_NEAR(right.start.y, rightMuzzle.y, 0.01f);
}

TEST_F(DroneTest, WithNoPlayerItKeepsItsHeadingAndFiresOn) {
    auto drone = addDrone({240.0f, 600.0f});
    stepSeconds(9.0f);
    EXPECT_EQ(drone->getState(), CDrone::kFighting);
    EXPECT_FLOAT_EQ(drone->getRotation(), 0.0f);
    const auto shots = droneShots();
    ASSERT_FALSE(shots.empty());
    // The heading is still 0, so only the 8 degree outward turn tilts the shot: y is -cos 8°,
    // about -0.990.
    EXPECT_NEAR(shots[0].data.mDirection.y, -std::cos(8.0f / kDegrees), 1e-5) << "straight down, as it faces";

    // A plane that comes back is aimed at again; one that goes away leaves the heading as it was.
    auto player = placePlayer({400.0f, 600.0f});
    stepSeconds(1.6f);  // the next aim comes within a second and turns for 0.5 s
    const float aimed = drone->getRotation();
    // The player is level with the drone and to its right, a heading of 90, and the lower side
    // faces it at 90 + 180 = 270.
    EXPECT_NEAR(aimed, 270.0f, 0.01f);
    player->removeFromParent();
    stepSeconds(2.0f);
    EXPECT_FLOAT_EQ(drone->getRotation(), aimed);

    // Even a drone off any layer only waits.
    auto loose = CDrone::createDrone();
    loose->fireTarget();
    loose->lockTarget();
    EXPECT_FLOAT_EQ(loose->getRotation(), 0.0f);
}

TEST_F(DroneTest, TakesHitsOnlyWhileFightingAndStaysAWreck) {
    placePlayer({100.0f, 100.0f});
    auto drone = addDrone({240.0f, 600.0f});
    drone->underAttack(5000);
    EXPECT_EQ(drone->getHealthPoint(), CDrone::kHitPoints);
    EXPECT_EQ(drone->getGun()->getColor(), engine::Color3B::white()) << "no tint while it waits";
    // The wait ends at about 6.5 s, so a limit of 7 s is enough to reach the fight.
    ASSERT_TRUE(stepUntil([&] { return drone->isCheck(); }, 7.0f));

    // A player bullet on it counts, without a hit overlay.
    clearEscorts();
    auto bullet = shootAt(drone->getPosition(), 400);
    step();
    EXPECT_EQ(drone->getHealthPoint(), CDrone::kHitPoints - 400);
    EXPECT_EQ(bullet->getState(), CBullet::kRemoving);
    EXPECT_EQ(drone->getGun()->getColor(), engine::Color3B::red());
    // Seven frames at 60 a second are about 0.117 s, just past the 0.1 s tint.
    step(7);
    EXPECT_EQ(drone->getGun()->getColor(), engine::Color3B::white()) << "red for 0.1 s";
    EXPECT_TRUE(drone->isFlashRestored());

    // Leaves exactly one hit point, so the two sides of the destruction limit are tested one point
    // apart.
    drone->underAttack(drone->getHealthPoint() - 1);
    EXPECT_FALSE(drone->isDead());
    drone->underAttack(1);  // exactly 0 destroys it
    EXPECT_TRUE(drone->isDead());
    EXPECT_EQ(drone->getState(), CDrone::kDestroyed);
    EXPECT_FALSE(drone->isCheck());
    EXPECT_TRUE(shows(drone->getGun(), "Boss07_Gun01_02.png"));
    EXPECT_GT(drone->getExplosionSprite()->getNumberOfRunningActions(), 0u) << "it explodes";

    const float rotation = drone->getRotation();
    // Shots fired before the destruction must not count in the check that follows.
    forgetShots();
    stepSeconds(3.0f);
    EXPECT_TRUE(droneShots().empty()) << "a wreck does not fire";
    EXPECT_FLOAT_EQ(drone->getRotation(), rotation) << "nor turn";
    drone->underAttack(100);
    EXPECT_EQ(drone->getHealthPoint(), 0) << "nor take damage";
    EXPECT_TRUE(onLayer(drone.get()));
}

} // namespace
