/*
 * Checks the player plane from its entry flight to landing or explosion: steering, banking,
 * armour, repair, timed items and the held-item slot. The plane moves through the states
 * kEntering, kActive, then either kDestroyed and kExplosionOver or kAutoFlight and kAtApproach,
 * and which calls have an effect depends on that state. Most cases start from activePlane(), which
 * plays the entry flight to its end first, because hits and touches are ignored before that.
 * Timings are given in frames of 1/60 s and are probed just before and just after the moment
 * something is due.
 */
#include <string>
#include <vector>

#include "../projectiles/BattleFixture.h"
#include "game/player/CPlayerSprite.h"

using namespace battletest;
using engine::Vec2;

namespace {

class PlayerTest : public BattleTest {
protected:
    // A battle plane that has finished its entry flight, its gun silenced so it leaves no
    // bullets behind.
    CPlayerSprite* activePlane(Vec2 at = {240, 160}) {
        auto plane = CPlayerSprite::createPlayer(PK_DEFAULT);
        add(plane, 42);
        // 66 frames are the 1.1 s of the entry flight; with fewer the plane would still be in
        // kEntering and ignore hits and steering.
        step(66);
        plane->setPosition(at);
        // The target moves along with the position, since a plane that is short of its target
        // starts to bank.
        plane->m_targetPoint = at;
        // No firing pattern exists for level 9, so no bullets appear. Cases that need the real gun
        // or the power-up rules set their own level afterwards.
        plane->m_nPowerLevel = 9;
        plane->m_fAttitudeTime = 0;
        return plane.get();
    }
    // Gives the index of the one visible picture, or -2 when none or several are visible. The
    // starting value of -1 never gets out, because a count of zero also ends in -2.
    static int visiblePicture(const CPlayerSprite* plane) {
        int shown = -1, count = 0;
        for (size_t i = 0; i < plane->m_vFrames.size(); ++i)
            if (plane->m_vFrames[i]->isVisible()) {
                shown = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? shown : -2;
    }
};

TEST_F(PlayerTest, BuildsItsPicturesHitBoxAndMembers) {
    auto plane = CPlayerSprite::createPlayer(PK_DEFAULT);
    EXPECT_EQ(plane->getTag(), 20000);
    EXPECT_EQ(plane->getContentSize(), engine::Size(25, 27.5f));
    EXPECT_EQ(plane->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_EQ(plane->m_vFrames.size(), 5u);
    EXPECT_EQ(plane->m_nFrameIndex, 2);
    EXPECT_EQ(visiblePicture(plane.get()), 2);  // the middle picture is level flight
    // The pictures are centred in the hit box: half of 25 by 27.5.
    EXPECT_EQ(plane->m_vFrames[0]->getPosition(), Vec2(12.5f, 13.75f));
    ASSERT_NE(plane->m_pShield, nullptr);
    EXPECT_FALSE(plane->m_pShield->isVisible());
    EXPECT_NE(plane->m_pExplodeNode, nullptr);
    EXPECT_EQ(plane->m_curData.mHealthPoint, plane->m_maxData.mHealthPoint);
    EXPECT_FLOAT_EQ(plane->getHPPercentage(), 1.0f);

    auto ghost = CPlayerSprite::createShowPlayer(PK_GHOST, {100, 200});
    EXPECT_EQ(ghost->getTag(), 0);
    EXPECT_EQ(ghost->m_nState, CPlayerSprite::kActive);
    EXPECT_EQ(ghost->getPosition(), Vec2(100, 200));
    EXPECT_EQ(ghost->m_vFrames.size(), 5u);  // "Ghost_Plane07_%04d.png"

    // With the cache emptied, the next plane finds no pictures. The two calls at the end carry no
    // expectation; they pass if they cope with an empty m_vFrames.
    engine::SpriteFrameCache::shared().removeAll();
    auto bare = CPlayerSprite::createPlayer(PK_TITAN);  // no pictures at all still works
    EXPECT_TRUE(bare->m_vFrames.empty());
    bare->setFlyingAttitude(30);
    bare->underAttack(5);
}

TEST_F(PlayerTest, EntryFlightLastsOnePointOneSecondsAndIgnoresTouches) {
    auto plane = CPlayerSprite::createPlayer(PK_DEFAULT);
    add(plane, 42);
    EXPECT_EQ(plane->getPosition(), Vec2(240, -80));
    EXPECT_EQ(plane->m_nState, CPlayerSprite::kEntering);
    step(30);
    const Vec2 midway = plane->getPosition();
    // A touch during the entry flight must neither move the plane nor change where it ends, which
    // the target check at the end confirms.
    plane->setTargetPoint({50, 50});
    EXPECT_EQ(plane->getPosition(), midway);
    step(35);  // 65 frames
    EXPECT_EQ(plane->m_nState, CPlayerSprite::kEntering);
    EXPECT_FALSE(plane->isDead());
    step();    // 66 frames = 1.1 s
    EXPECT_EQ(plane->m_nState, CPlayerSprite::kActive);
    EXPECT_EQ(plane->getPosition(), Vec2(240, 160));
    EXPECT_EQ(plane->m_targetPoint, Vec2(240, 160));
    EXPECT_TRUE(plane->isVisible());
}

// Half the hit box is kept free at each border, so x runs from 12.5 to 480 - 12.5 = 467.5 and y
// from 13.75 to 800 - 13.75 = 786.25. The plane is on its target as soon as setTargetPoint()
// returns, without a frame in between.
TEST_F(PlayerTest, SteeringLandsOnTheTargetClampedIntoTheWindow) {
    CPlayerSprite* plane = activePlane();
    struct Case {
        Vec2 touch, expected;
    };
    const Case cases[] = {{{0, 0}, {12.5f, 13.75f}},
                          {{1000, 1000}, {467.5f, 786.25f}},
                          {{-5, 400}, {12.5f, 400}},
                          {{300, 500}, {300, 500}}};
    for (const auto& c : cases) {
        plane->setTargetPoint(c.touch);
        EXPECT_EQ(plane->getPosition(), c.expected) << c.touch.x << "," << c.touch.y;
        EXPECT_EQ(plane->m_targetPoint, c.expected);
    }
    // While the director is paused a touch does nothing, so the plane keeps the position of the
    // last row. The director is shared, so it has to be resumed before the test ends.
    engine::Director::shared().pause();
    plane->setTargetPoint({100, 100});
    EXPECT_EQ(plane->getPosition(), Vec2(300, 500));
    engine::Director::shared().resume();
}

TEST_F(PlayerTest, BankingWalksOnePictureAtATimeAndRollsBackToTheMiddle) {
    auto plane = CPlayerSprite::createShowPlayer(PK_DEFAULT, {240, 400});
    struct Step {
        float dx;
        int shown;
    };
    // A sideways move of less than one point, in either direction, rolls one picture back towards
    // the middle: 0.5 takes 4 to 3, and -0.9 takes 1 to 2. A move of -1 already banks. Pictures 0
    // and 4 are the ends, where further moves change nothing.
    const Step steps[] = {{30, 3}, {30, 4}, {30, 4}, {0.5f, 3}, {0, 2}, {0, 2},
                          {-1, 1}, {-30, 0}, {-30, 0}, {0.9f, 1}, {-0.9f, 2}};
    for (const auto& s : steps) {
        plane->setFlyingAttitude(s.dx);
        EXPECT_EQ(plane->m_nFrameIndex, s.shown) << s.dx;
        EXPECT_EQ(visiblePicture(plane.get()), s.shown) << s.dx;
    }
}

TEST_F(PlayerTest, BanksWhileShortOfItsTargetEveryTenthOfASecond) {
    CPlayerSprite* plane = activePlane();
    plane->m_fAttitudeTime = 0;
    // The target is written directly because setTargetPoint() would put the plane on it at once
    // and leave no distance to bank for.
    plane->m_targetPoint = plane->getPosition() + Vec2{80, 0};
    step(9);  // one attitude step
    EXPECT_EQ(visiblePicture(plane), 3);
    step(30);
    EXPECT_EQ(visiblePicture(plane), 4);
    plane->m_targetPoint = plane->getPosition();
    // Only changes are recorded, starting with the current picture, so a skipped picture would
    // show up as a gap in the list.
    std::vector<int> shown{visiblePicture(plane)};
    for (int frame = 0; frame < 30; ++frame) {
        step();
        if (visiblePicture(plane) != shown.back()) shown.push_back(visiblePicture(plane));
    }
    EXPECT_EQ(shown, (std::vector<int>{4, 3, 2}));  // one picture at a time, back to level flight
}

TEST_F(PlayerTest, ArmourLetsAtLeastThirtyPercentThrough) {
    struct Case {
        int armour, damage, taken;
    };
    // The hit takes damage minus armour, but no less than 30 percent of the damage in whole
    // points. 10 against 8 would leave 2 and is raised to 3; 1 against 1 leaves 0, since 0.3
    // rounds down to nothing. A negative damage of -10 takes 0 and does not heal.
    const Case cases[] = {{5, 10, 5}, {8, 10, 3}, {1, 1, 0}, {0, 7, 7}, {7, 10, 3}, {20, 100, 80}, {3, -10, 0}};
    CPlayerSprite* plane = activePlane();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.armour) + " vs " + std::to_string(c.damage));
        plane->m_curData.mArmor = c.armour;
        plane->m_curData.mHealthPoint = 100;
        plane->underAttack(c.damage);
        EXPECT_EQ(plane->m_curData.mHealthPoint, 100 - c.taken);
        EXPECT_FALSE(plane->isNormalColor());  // every hit tints, even one that takes nothing
        EXPECT_EQ(plane->m_vFrames[2]->getColor(), engine::Color3B::red());
        // Seven frames are about 0.117 s. They also clear the tint, so the next row can show that
        // its own hit brings it back.
        step(7);  // the tint shows for just over 0.1 s
        EXPECT_TRUE(plane->isNormalColor());
        EXPECT_EQ(plane->m_vFrames[2]->getColor(), engine::Color3B::white());
    }
}

TEST_F(PlayerTest, HitsAreIgnoredOutsideTheActiveStateUnderIronCurtainOrAfterTheBoss) {
    CPlayerSprite* plane = activePlane();
    // Without armour a hit that got through would take the full 50, so 100 proves that it was
    // ignored. Each protection is lifted again before the next one is tried, so that none hides
    // behind another.
    plane->m_curData.mArmor = 0;
    plane->addItem(IK_IRONCURTAIN);
    plane->underAttack(50);
    EXPECT_EQ(plane->m_curData.mHealthPoint, 100);
    EXPECT_TRUE(plane->isNormalColor());
    plane->removeAllItem();

    data->m_bLevelPassed = true;
    plane->underAttack(50);
    EXPECT_EQ(plane->m_curData.mHealthPoint, 100);
    data->m_bLevelPassed = false;

    auto entering = CPlayerSprite::createPlayer(PK_DEFAULT);
    add(entering, 42);
    // This plane keeps its own armour, but the 30 percent share would still cost it at least 15
    // points.
    entering->underAttack(50);
    EXPECT_EQ(entering->m_curData.mHealthPoint, 100);
    EXPECT_TRUE(entering->isNormalColor());
}

TEST_F(PlayerTest, ExactlyZeroHitPointsLiveAndBelowZeroExplodes) {
    CPlayerSprite* plane = activePlane();
    plane->m_curData.mArmor = 0;
    plane->m_curData.mHealthPoint = 10;
    plane->addItem(IK_SHIELDTAKEN);
    plane->addItem(IK_SUPERGUN);
    plane->underAttack(10);
    EXPECT_EQ(plane->m_curData.mHealthPoint, 0);
    EXPECT_FALSE(plane->isDead());
    EXPECT_FLOAT_EQ(plane->getHPPercentage(), 0.0f);

    // The drops are read while the plane is still alive, with its items in place.
    EXPECT_EQ(plane->getDropKinds(), (std::vector<ITEM_KINDS>{IK_SHIELDTAKEN, IK_SUPERGUN, IK_FIREDEFAULT}));
    plane->underAttack(1);
    // 0 - 1 would be -1; the stored value is held at 0 while the state records the loss.
    EXPECT_EQ(plane->m_curData.mHealthPoint, 0);
    EXPECT_EQ(plane->m_nState, CPlayerSprite::kDestroyed);
    EXPECT_TRUE(plane->isDead());
    EXPECT_EQ(visiblePicture(plane), -2);  // every picture hidden
    // Ten frames of 0.08 s make 0.8 s. After 47 steps 0.783 s have passed, and after 50 steps
    // 0.833 s.
    step(47);                              // ten explosion frames at 0.08 s
    EXPECT_EQ(plane->m_nState, CPlayerSprite::kDestroyed);
    step(3);
    EXPECT_EQ(plane->m_nState, CPlayerSprite::kExplosionOver);
    plane->underAttack(5);  // nothing happens to a wreck
    EXPECT_EQ(plane->m_nState, CPlayerSprite::kExplosionOver);
}

TEST_F(PlayerTest, RepairAddsTheBonusShareUpToTheMaximum) {
    CPlayerSprite* plane = activePlane();
    plane->m_curData.mBonusAttack = 4;
    plane->m_curData.mHealthPoint = 50;
    plane->addHealthPoint(10);
    // A bonus attack of 4 turns the ten points into twelve, hence 50 + 12 = 62. From 95 the same
    // repair would overshoot, so it stops at the maximum.
    EXPECT_EQ(plane->m_curData.mHealthPoint, 62);
    plane->m_curData.mHealthPoint = 95;
    plane->addHealthPoint(10);
    EXPECT_EQ(plane->m_curData.mHealthPoint, plane->m_maxData.mHealthPoint);
}

TEST_F(PlayerTest, PowerLevelTwoIsTimedAndFallsBackToOne) {
    CPlayerSprite* plane = activePlane();
    plane->m_nPowerLevel = 0;
    plane->addItem(IK_FIREDEFAULT);
    EXPECT_EQ(plane->m_nPowerLevel, 1);
    EXPECT_FALSE(plane->isExistItem(IK_FIREDEFAULT));  // level 1 is for good
    plane->addItem(IK_FIREDEFAULT);
    EXPECT_EQ(plane->m_nPowerLevel, 2);
    EXPECT_TRUE(plane->isExistItem(IK_FIREDEFAULT));
    step(540);
    plane->addItem(IK_FIREDEFAULT);  // a pick-up at second 9 restarts the ten seconds
    EXPECT_EQ(plane->m_nPowerLevel, 2);
    // 18 s have now passed since level 2 began but only 9 s since the last pick-up, so the level
    // holds. The 80 frames that follow bring it to 10.3 s and end it.
    step(540);
    EXPECT_EQ(plane->m_nPowerLevel, 2);
    step(80);
    EXPECT_EQ(plane->m_nPowerLevel, 1);
    EXPECT_FALSE(plane->isExistItem(IK_FIREDEFAULT));
}

TEST_F(PlayerTest, AutoFlightStopsFiringAndReachesTheApproachPoint) {
    CPlayerSprite* plane = activePlane({100, 600});
    // The gun is switched back on just before auto flight, with no frame in between; otherwise the
    // final check for bullets would prove nothing.
    plane->m_nPowerLevel = 0;
    plane->addItem(IK_SHIELDTAKEN);
    plane->setAutoFly();
    EXPECT_EQ(plane->m_nState, CPlayerSprite::kAutoFlight);
    EXPECT_TRUE(plane->m_vItems.empty());
    EXPECT_FALSE(plane->m_pShield->isVisible());
    plane->setTargetPoint({400, 400});  // touches no longer steer
    EXPECT_EQ(plane->m_targetPoint, Vec2(240, 160));
    // 461.7 points at 750 points per second: within 10 points after 37 frames.
    step(36);
    EXPECT_EQ(plane->m_nState, CPlayerSprite::kAutoFlight);
    step(2);
    EXPECT_EQ(plane->m_nState, CPlayerSprite::kAtApproach);
    EXPECT_EQ(plane->getPosition(), Vec2(240, 160));
    step(30);
    EXPECT_TRUE(bullets(40000).empty());  // no volleys once the flight has begun
}

TEST_F(PlayerTest, LandsOnLevelsOneFiveAndNineAndLeavesUpwardOtherwise) {
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE(level);
        data->m_curLevelData.mLevelId = level;
        CPlayerSprite* plane = activePlane({240, 160});
        plane->setAutoFly();
        // The plane already stands at the approach point, so two frames are enough before
        // runLand() is called.
        step(2);
        plane->runLand({240, 300});
        step(90);  // 1.5 s
        const bool lands = level == 1 || level == 5 || level == 9;
        if (lands) {
            EXPECT_EQ(plane->getPosition(), Vec2(240, 300));
            EXPECT_FLOAT_EQ(plane->getScale(), 0.5f);
        } else {
            // One full plane height above the 800-point window, so nothing of the plane remains in
            // view.
            EXPECT_EQ(plane->getPosition(), Vec2(240, 800 + 27.5f));
            EXPECT_FLOAT_EQ(plane->getScale(), 1.0f);
        }
        plane->removeFromParent();
    }
}

TEST_F(PlayerTest, HeldItemsWaitInTheSlotWhenItemsDoNotRunAtOnce) {
    CPlayerSprite* plane = activePlane();
    // With m_bRun off, a picked item goes into the single slot, where 0 means empty and a later
    // item replaces the earlier one. The side bullet bypasses the slot and leaves its content
    // alone, so usingHoldItem() still yields the shield.
    data->m_bRun = false;
    data->m_nHoldItemKind = 0;
    plane->addItemKind(IK_FIREBALL, 10);
    EXPECT_EQ(data->m_nHoldItemKind, IK_FIREBALL);
    EXPECT_FALSE(plane->isExistItem(IK_FIREBALL));
    plane->addItemKind(IK_SHIELDTAKEN, 10);
    EXPECT_EQ(data->m_nHoldItemKind, IK_SHIELDTAKEN);
    plane->addItemKind(IK_SIDEBULLET, 10);  // applied at once even so
    EXPECT_TRUE(plane->isExistItem(IK_SIDEBULLET));
    plane->usingHoldItem();
    EXPECT_TRUE(plane->isShieldTaken());
    EXPECT_TRUE(plane->m_pShield->isVisible());
    EXPECT_EQ(data->m_nHoldItemKind, 0);

    data->m_bRun = true;
    plane->m_curData.mBonusAttack = 0;
    plane->addItemKind(IK_IRONCURTAIN, 5);
    EXPECT_FLOAT_EQ(plane->m_fIronCurtainBase, 5);
    EXPECT_TRUE(plane->isExistItem(IK_IRONCURTAIN));
    EXPECT_EQ(plane->m_vFrames[0]->getColor(), (engine::Color3B{250, 150, 35}));
    // Two frames past the five seconds, to be clear of rounding in the summed frame times.
    step(5 * 60 + 2);
    EXPECT_FALSE(plane->isExistItem(IK_IRONCURTAIN));
    EXPECT_EQ(plane->m_vFrames[0]->getColor(), engine::Color3B::white());
    EXPECT_TRUE(plane->isVisible());
}

} // namespace
