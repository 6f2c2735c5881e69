/*
 * Checks the ground units of CArmySprite frame by frame: firing rhythm, caps, damage, death,
 * scrolling and pictures. A test spawns a unit on the layer, may place a target or a player
 * bullet, and advances the game at 60 frames a second with step or stepSeconds. Shots are read
 * from seenBullets, which gives the frame, start and data of each, and score and tallies from the
 * shared data object. A unit's state goes from kCapped, on kinds with a cap, to kActive, then
 * kDying and kFinished, and many checks hang on the frame at which it changes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/SpriteFrameCache.h"
#include "game/enemies/CArmySprite.h"
#include "game/enemies/HeliArmyTestSupport.h"
#include "game/projectiles/BulletMath.h"

using heliarmy::HeliArmyTest;

namespace {

constexpr float kTolerance = 1e-3f;

class ArmyTest : public HeliArmyTest {
protected:
    // The returned RefPtr keeps a reference of its own, so a test can go on asking about a unit
    // that has already left the layer.
    engine::RefPtr<CArmySprite> spawnArmy(ARMY_KINDS kind, engine::Vec2 at) {
        auto unit = CArmySprite::createArmy(kind, LAND_DATA{at.x, at.y, 0.0f, kind});
        layer->addChild(unit, 11);
        return unit;
    }
    // Sizes of the runs of shots with less than a second between them.
    std::vector<int> bursts() const {
        std::vector<int> sizes;
        // Far enough back that the first shot always opens a run, so sizes.back() never meets an
        // empty list. Shots on frames 121, 151, 181, 391 and 421 give the sizes 3 and 2.
        int last = -1000;
        for (const auto& seen : seenBullets) {
            if (seen.frame - last > 60) sizes.push_back(0);
            ++sizes.back();
            last = seen.frame;
        }
        return sizes;
    }
    static bool shows(const engine::Sprite* sprite, int picture, int number) {
        return sprite->getSpriteFrame() ==
               engine::SpriteFrameCache::shared().getSpriteFrameByName(CArmySprite::pictureName(picture, number));
    }
};

// ---------------------------------------------------------------- firing rhythm

struct RhythmCase {
    ARMY_KINDS kind;
    // False for bunkers, whose turret stays at rotation 0 while their shells still fly towards the
    // player.
    bool turretTurns;
};

class ArmyRhythmTest : public ArmyTest, public ::testing::WithParamInterface<RhythmCase> {};

TEST_P(ArmyRhythmTest, FirstBurstHasThreeShellsEveryLaterBurstTwo) {
    const RhythmCase& c = GetParam();
    const engine::Vec2 target{60.0f, 100.0f};
    placeTarget(target);
    auto unit = spawnArmy(c.kind, {300.0f, 650.0f});
    ASSERT_EQ(unit->getState(), CArmySprite::kActive);

    // Where the unit stood on the frame each shell left: it fires before it scrolls.
    std::vector<engine::Vec2> firedFrom;
    for (int i = 0; i < 12 * 60; ++i) {
        // Position and count are taken before the step, because afterwards the unit has already
        // scrolled on and its place no longer matches the shell's start.
        const engine::Vec2 before = unit->getPosition();
        const size_t count = seenBullets.size();
        step();
        if (seenBullets.size() > count) firedFrom.push_back(before);
    }

    const std::vector<int> sizes = bursts();
    ASSERT_GE(sizes.size(), 3u);
    EXPECT_EQ(sizes.front(), 3);
    // The last burst is left out, since the end of the run may cut it short; it only has to stay
    // within two.
    for (size_t i = 1; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 2) << "burst " << i;
    EXPECT_LE(sizes.back(), 2);
    EXPECT_GT(seenBullets.front().frame, 120) << "fired during the 2 s warm-up";
    EXPECT_NEAR(seenBullets[1].frame - seenBullets[0].frame, 30, 1);

    // One position was noted for each frame that brought a shot, so equal sizes also show that no
    // frame fired two. Only then does index i pair a shell with the place it was fired from.
    ASSERT_EQ(firedFrom.size(), seenBullets.size());
    for (size_t i = 0; i < seenBullets.size(); ++i) {
        const auto& seen = seenBullets[i];
        EXPECT_EQ(seen.data.mKind, BT_BULLET03);
        EXPECT_FLOAT_EQ(seen.data.mSpeed, 300.0f);
        EXPECT_EQ(seen.data.mAttack, unit->getData().mAttack) << "ground units are not scaled by level";
        // The flight direction is measured from the middle of the unit, not from the muzzle, which
        // lies off that line on a bunker.
        const engine::Vec2 aim = (target - firedFrom[i]).normalized();
        EXPECT_NEAR(seen.data.mDirection.x, aim.x, kTolerance);
        EXPECT_NEAR(seen.data.mDirection.y, aim.y, kTolerance);
        // The muzzle is 48 points out along the turret, which points at the player or, on a
        // bunker, straight down.
        const engine::Vec2 muzzle = seen.start - firedFrom[i];
        EXPECT_NEAR(muzzle.length(), 48.0f, 0.05f);
        const engine::Vec2 along = c.turretTurns ? aim : engine::Vec2{0.0f, -1.0f};
        EXPECT_NEAR(muzzle.normalized().x, along.x, 0.01f);
        EXPECT_NEAR(muzzle.normalized().y, along.y, 0.01f);
    }
    // The barrel points down at rotation 0, hence the half turn added to the heading. The fmod
    // drops whole turns, so that 540 and 180 degrees compare as equal.
    if (c.turretTurns)
        EXPECT_NEAR(std::fmod(unit->getTurret()->getRotation(), 360.0f),
                    std::fmod(BulletMath::heading(target - unit->getPosition()) + 180.0f, 360.0f), 0.05f);
    else
        EXPECT_FLOAT_EQ(unit->getTurret()->getRotation(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ArmyRhythmTest,
                         ::testing::Values(RhythmCase{AK_DEFAULT, true}, RhythmCase{AK_BATTERY01, true},
                                           RhythmCase{AK_BUNKER01, false}, RhythmCase{AK_BUNKER02, false}),
                         [](const ::testing::TestParamInfo<RhythmCase>& p) {
                             return std::string(armyKindName(p.param.kind));
                         });

TEST_F(ArmyTest, WithoutAPlayerTheTurretKeepsStillAndNothingIsFired) {
    auto unit = spawnArmy(AK_BATTERY01, {240.0f, 650.0f});
    // Three times the 2 s warm-up, so the silence comes from the missing target and not from a gun
    // that is still waiting.
    stepSeconds(6.0f);
    EXPECT_TRUE(seenBullets.empty());
    EXPECT_FLOAT_EQ(unit->getTurret()->getRotation(), 0.0f);
    EXPECT_NEAR(unit->getPositionY(), 650.0f - 60.0f, 0.05f) << "scrolls at its catalogue speed";
}

TEST_F(ArmyTest, TheMissileCarrierLaunchesARocketAfterEachWarmUpAndNoShells) {
    const engine::Vec2 target{100.0f, 100.0f};
    placeTarget(target);
    auto unit = spawnArmy(AK_MISSILEARMY, {300.0f, 650.0f});
    // Both waits together take 3.5 s, or about 211 frames. Two rounds end near frame 422, within
    // the 450 frames run here, and a third would need about 633.
    stepSeconds(7.5f);
    ASSERT_EQ(seenBullets.size(), 2u);
    // 2 s of warm-up, then 1.5 s on the rocket clock.
    EXPECT_NEAR(seenBullets[0].frame, 211, 2);
    EXPECT_NEAR(seenBullets[1].frame - seenBullets[0].frame, 211, 2);
    for (const auto& seen : seenBullets) {
        EXPECT_EQ(seen.data.mKind, BT_TRACKROCKET);
        EXPECT_FLOAT_EQ(seen.data.mSpeed, 200.0f);
        EXPECT_EQ(seen.data.mAttack, 24);
        EXPECT_NEAR(seen.data.mDirection.length(), 1.0f, kTolerance);
        // The target lies to the left of and below the carrier, so both parts of the direction are
        // negative.
        EXPECT_LT(seen.data.mDirection.x, 0.0f);
        EXPECT_LT(seen.data.mDirection.y, 0.0f);
    }
}

// ---------------------------------------------------------------- caps

TEST_F(ArmyTest, ACappedGunCannotBeHitOrFireBeforeItsCapOpens) {
    placeTarget({240.0f, 100.0f});
    auto unit = spawnArmy(AK_GREENGUN02, {240.0f, 600.0f});
    EXPECT_EQ(unit->getState(), CArmySprite::kCapped);
    EXPECT_FALSE(unit->isCheck());
    // Placed on the gun while the cap is shut and left there: it must pass unused now and hit once
    // the gun is open.
    auto bullet = placePlayerBullet(unit->getPosition(), 5);

    stepSeconds(1.3f);  // 7 cap pictures of 0.2 s
    EXPECT_EQ(unit->getState(), CArmySprite::kCapped);
    EXPECT_EQ(unit->getHealthPoint(), 70);
    EXPECT_EQ(bullet->getState(), CBullet::kFlying) << "the bullet was used up on the cap";

    // Starts at frame 78 and allows ten more, enough to reach the opening expected at frame 84
    // without looping for ever if the cap stays shut.
    for (int i = 0; i < 10 && unit->getState() == CArmySprite::kCapped; ++i) step();
    ASSERT_EQ(unit->getState(), CArmySprite::kActive);
    EXPECT_NEAR(frame, 84, 1) << "the cap should open after 1.4 s";
    EXPECT_TRUE(shows(unit->getCap(), 4, CArmySprite::kOpenCapPicture));
    step();
    EXPECT_EQ(unit->getHealthPoint(), 65) << "the open gun was not hit";
    EXPECT_EQ(bullet->getState(), CBullet::kRemoving);

    EXPECT_TRUE(seenBullets.empty());
    // The 2 s warm-up starts when the cap opens, not when the unit is spawned. Counted from the
    // spawn it would have ended about 1.4 s earlier, and shells would show up in this wait.
    stepSeconds(2.0f);
    EXPECT_TRUE(seenBullets.empty()) << "fired before the warm-up after the cap";
    stepSeconds(0.6f);
    EXPECT_FALSE(seenBullets.empty());
}

TEST_F(ArmyTest, ACappedGunDestroyedByTheSuperBombStaysDestroyed) {
    placeTarget({240.0f, 100.0f});
    auto unit = spawnArmy(AK_GREENGUN01, {240.0f, 600.0f});
    step();
    // A direct call gets past isCheck, which keeps bullets off a capped gun, so the cap gives no
    // shelter from the bomb.
    unit->underAttack(350);
    EXPECT_EQ(unit->getState(), CArmySprite::kDying);
    EXPECT_FALSE(unit->getCap()->isVisible());
    // This is the gun's own value and not the damage dealt: the same blow of 350 earns 500 on the
    // AK_BATTERY01 in the last test.
    EXPECT_EQ(data->m_nScore, 350);
    // Longer than the 1.4 s the cap takes to open, so an opening that ran on after death would
    // have put the gun back to kActive by now.
    stepSeconds(3.0f);
    EXPECT_EQ(unit->getState(), CArmySprite::kFinished);
    EXPECT_TRUE(seenBullets.empty());
    EXPECT_EQ(data->m_nScore, 350);
}

// ---------------------------------------------------------------- death and scrolling

TEST_F(ArmyTest, AWreckKeepsScrollingAndIsRemovedBelowTheScreen) {
    auto unit = spawnArmy(AK_BATTERY02, {240.0f, 300.0f});
    step();
    unit->underAttack(110);
    EXPECT_EQ(unit->getHealthPoint(), 0);
    EXPECT_EQ(unit->getState(), CArmySprite::kActive) << "exactly 0 hit points must not destroy";
    EXPECT_EQ(unit->getTurret()->getColor(), engine::Color3B::red());
    EXPECT_EQ(unit->getBase()->getColor(), engine::Color3B::white()) << "only the turret is tinted";

    // A unit dies only below zero: 110 hit points less 110 leave it alive at 0, and this single
    // point takes it to -1.
    unit->underAttack(1);
    EXPECT_EQ(unit->getState(), CArmySprite::kDying);
    EXPECT_FALSE(unit->isCheck());
    EXPECT_FALSE(unit->getBase()->isVisible());
    EXPECT_TRUE(unit->getWreck()->isVisible());
    EXPECT_EQ(data->m_nScore, 600);
    EXPECT_EQ(data->m_vDesArmyCount[AK_BATTERY02 / 2], 1);

    float y = unit->getPositionY();
    for (int i = 0; i < 30; ++i) {  // through the 0.3 s explosion and beyond
        step();
        EXPECT_NEAR(unit->getPositionY(), y - 2.0f, 0.01f) << "the wreck stopped on frame " << i;
        y = unit->getPositionY();
    }
    EXPECT_EQ(unit->getState(), CArmySprite::kFinished);
    EXPECT_TRUE(onLayer(unit.get()));
    // A finished wreck is still on the layer and can still be reached by underAttack, so it has to
    // refuse the blow itself or it would add to the score again.
    unit->underAttack(500);
    EXPECT_EQ(data->m_nScore, 600) << "a wreck paid twice";

    // The wreck is near y 238 by now. At 2 points a frame it needs about 163 frames to reach the
    // removal line at -88, and 3 s give it 180.
    stepSeconds(3.0f);
    EXPECT_FALSE(onLayer(unit.get()));
    EXPECT_EQ(data->m_vDesArmyCount[AK_BATTERY02 / 2], 1);
}

TEST_F(ArmyTest, AUnitThatScrollsOffTheBottomPaysNothing) {
    // 2 points a frame from y 40 reaches the removal line -88 itself.
    auto unit = spawnArmy(AK_BATTERY02, {240.0f, 40.0f});
    // After 60 frames the unit is at -80 and still there; it gets to -88 on frame 64, inside the
    // 12 frames of the second wait.
    stepSeconds(1.0f);
    EXPECT_TRUE(onLayer(unit.get()));
    stepSeconds(0.2f);
    EXPECT_FALSE(onLayer(unit.get()));
    EXPECT_EQ(data->m_nScore, 0);
    EXPECT_EQ(data->m_vDesArmyCount[AK_BATTERY02 / 2], 0);
}

TEST_F(ArmyTest, OnlyAnActiveUnitInsideTheScreenCanBeHit) {
    auto high = spawnArmy(AK_BATTERY01, {240.0f, 760.0f});
    auto low = spawnArmy(AK_BATTERY01, {240.0f, 400.0f});
    EXPECT_FALSE(high->isCheck()) << "under the top 70 points";
    EXPECT_TRUE(low->isCheck());
    // The bullet lies right on the high unit, so only the refused isCheck can keep it flying and
    // the hit points at 90.
    auto bullet = placePlayerBullet(high->getPosition(), 5);
    step();
    EXPECT_EQ(high->getHealthPoint(), 90);
    EXPECT_EQ(bullet->getState(), CBullet::kFlying);
}

// ---------------------------------------------------------------- pictures

TEST_F(ArmyTest, EachKindShowsItsOwnPicturesWithTheTurretOnTheBody) {
    for (int kind = 0; kind < 8; ++kind) {
        auto unit = spawnArmy(static_cast<ARMY_KINDS>(kind), {240.0f, 400.0f});
        const int set = kind + 1;
        // The missile carrier always has the second body, while a tank draws one at random and has
        // to be asked. The choice moves body and wreck together: pictures 1 and 4, or 2 and 5,
        // with 3 as the turret in both cases.
        const bool second = kind == AK_MISSILEARMY || (kind == AK_DEFAULT && unit->usesSecondPicture());
        EXPECT_EQ(unit->usesSecondPicture(), second) << "kind " << kind;
        EXPECT_TRUE(shows(unit->getBase(), set, second ? 2 : 1)) << "kind " << kind;
        EXPECT_TRUE(shows(unit->getWreck(), set, second ? 5 : 4)) << "kind " << kind;
        EXPECT_FALSE(unit->getWreck()->isVisible());
        EXPECT_TRUE(shows(unit->getTurret(), set, 3)) << "kind " << kind;
        EXPECT_EQ(unit->getTurret()->getParent(), unit->getBase());
        EXPECT_EQ(unit->getCap() != nullptr, heliarmy::isCapped(kind)) << "kind " << kind;
        EXPECT_EQ(unit->getContentSize(), (engine::Size{98.0f, 176.0f}));
        EXPECT_EQ(unit->getTag(), CArmySprite::kTag);
    }
}

TEST_F(ArmyTest, ATankTakesEitherBodyAtEvenOdds) {
    int second = 0;
    for (int i = 0; i < 40; ++i) second += CArmySprite::createArmy(AK_DEFAULT, LAND_DATA{})->usesSecondPicture();
    // About 20 of 40 are expected. The limits are wide enough that fair, independent draws miss
    // them only about once in 700,000 runs.
    EXPECT_GT(second, 5);
    EXPECT_LT(second, 35);
}

TEST_F(ArmyTest, AKindWithoutPicturesIsBuiltNoFurtherAndSurvivesTheSuperBomb) {
    // Emptied before the spawn, so that createArmy finds no picture and hands back a unit without
    // a body.
    engine::SpriteFrameCache::shared().removeAll();
    auto unit = spawnArmy(AK_BATTERY01, {240.0f, 400.0f});
    EXPECT_EQ(unit->getBase(), nullptr);
    EXPECT_EQ(unit->getPosition(), (engine::Vec2{0.0f, 0.0f})) << "took the spawn position";
    EXPECT_FALSE(unit->isCheck());
    // The bomb does not ask isCheck, so it reaches even this unit. The blow and the frames after
    // it must cope with a null base, and the unit still pays its score.
    unit->underAttack(350);
    step(3);
    EXPECT_EQ(data->m_nScore, 500);
}

} // namespace
