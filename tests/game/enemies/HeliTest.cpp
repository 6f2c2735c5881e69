#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/CAssess.h"
#include "game/enemies/CHelicopterSprite.h"
#include "game/enemies/HeliArmyTestSupport.h"
#include "game/projectiles/BulletMath.h"

using heliarmy::HeliArmyTest;

namespace {

constexpr float kTolerance = 1e-3f;

float cross(engine::Vec2 a, engine::Vec2 b) { return a.x * b.y - a.y * b.x; }
float degreesBetween(engine::Vec2 a, engine::Vec2 b) {
    return std::acos(std::clamp(a.dot(b), -1.0f, 1.0f)) * 57.29578f;
}
// Rotations that differ by whole turns point the same way.
float sameTurn(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

class HeliTest : public HeliArmyTest {
protected:
    engine::RefPtr<CHelicopterSprite> spawnHeli(ENEMY_KINDS kind, engine::Vec2 at) {
        auto heli = CHelicopterSprite::createHeli(kind, FLY_DATA{FA_HELICOPTER, at.x, at.y, 0.0f, kind});
        layer->addChild(heli, 31);
        return heli;
    }
    // Steps until the helicopter has left the layer (or 20 s), checking every frame that the
    // shadow mirrors it.
    void flyUntilGone(CHelicopterSprite* heli) {
        for (int i = 0; i < 20 * 60 && onLayer(heli); ++i) {
            // The shadow follows in the frame update, before the actions move the helicopter.
            const engine::Rect box = heli->getBoundingBox();
            const float rotation = heli->getRotation();
            step();
            if (!onLayer(heli) || heli->getState() > CHelicopterSprite::kLeaving) continue;
            const engine::Sprite* shadow = heli->getShadow();
            ASSERT_NE(shadow, nullptr);
            EXPECT_FLOAT_EQ(shadow->getRotation(), rotation);
            EXPECT_FLOAT_EQ(shadow->getPositionX(), box.origin.x + heli->getContentSize().width);
            EXPECT_FLOAT_EQ(shadow->getPositionY(), box.origin.y);
        }
    }
};

// ---------------------------------------------------------------- the attack cycles

struct CycleCase {
    ENEMY_KINDS kind;
    std::vector<int> volleys;  // bullets per volley, in order
    BULLET_KINDS motion;
    float speed;
    int attack;
};

class HeliCycleTest : public HeliTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(HeliCycleTest, FiresItsCyclesThenLeavesWithItsShadowAndPaysNothing) {
    const CycleCase& c = GetParam();
    const engine::Vec2 target{400.0f, 120.0f};
    placeTarget(target);
    auto heli = spawnHeli(c.kind, {200.0f, 760.0f});
    auto shadow = engine::RefPtr<engine::Sprite>(heli->getShadow());
    ASSERT_TRUE(shadow);
    EXPECT_TRUE(onLayer(shadow.get()));
    EXPECT_EQ(shadow->getLocalZOrder(), CHelicopterSprite::kShadowZ);

    flyUntilGone(heli.get());

    EXPECT_FALSE(onLayer(heli.get())) << "the helicopter never left";
    EXPECT_EQ(shadow->getParent(), nullptr) << "the shadow stayed behind";
    EXPECT_EQ(volleys(), c.volleys);
    for (const auto& seen : seenBullets) {
        EXPECT_EQ(seen.data.mKind, c.motion);
        EXPECT_FLOAT_EQ(seen.data.mSpeed, c.speed);
        EXPECT_EQ(seen.data.mAttack, c.attack);
        EXPECT_EQ(seen.bullet->getLocalZOrder(), CHelicopterSprite::kBulletZ);
    }
    EXPECT_EQ(data->m_nScore, 0);
    EXPECT_EQ(data->m_vDesAirCount[c.kind], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HeliCycleTest,
    ::testing::Values(CycleCase{EK_HELI01, std::vector<int>(8, 3), BT_BULLET03, 300.0f, 4},
                      CycleCase{EK_HELI02, std::vector<int>(3, 1), BT_TRACKROCKET, 200.0f, 6}),
    [](const ::testing::TestParamInfo<CycleCase>& p) { return p.param.kind == EK_HELI01 ? std::string("Guns") : std::string("Rockets"); });

TEST_F(HeliTest, AGunVolleyLeavesAlongTheNoseAndTwentyFiveDegreesEitherSide) {
    const engine::Vec2 target{420.0f, 100.0f};
    placeTarget(target);
    auto heli = spawnHeli(EK_HELI01, {200.0f, 700.0f});
    stepSeconds(2.0f);  // descent, the first turn and its volley
    ASSERT_GE(seenBullets.size(), 3u);

    const engine::Vec2 from = seenBullets[0].start;
    EXPECT_NEAR(from.x, heli->getPositionX(), kTolerance);
    EXPECT_NEAR(from.y, heli->getPositionY(), kTolerance);
    const engine::Vec2 aim = (target - from).normalized();
    const engine::Vec2 nose = seenBullets[0].data.mDirection;
    EXPECT_NEAR(nose.x, aim.x, kTolerance);
    EXPECT_NEAR(nose.y, aim.y, kTolerance);

    const engine::Vec2 left = seenBullets[1].data.mDirection;
    const engine::Vec2 right = seenBullets[2].data.mDirection;
    EXPECT_NEAR(degreesBetween(nose, left), 25.0f, 0.01f);
    EXPECT_NEAR(degreesBetween(nose, right), 25.0f, 0.01f);
    EXPECT_GT(cross(nose, left), 0.0f) << "the second bullet should turn counter-clockwise";
    EXPECT_LT(cross(nose, right), 0.0f) << "the third bullet should turn clockwise";
}

TEST_F(HeliTest, ItDropsIntoTheScreenThenTurnsItsNoseToThePlayer) {
    const engine::Vec2 target{60.0f, 200.0f};
    placeTarget(target);
    auto heli = spawnHeli(EK_HELI02, {300.0f, 780.0f});
    EXPECT_EQ(heli->getState(), CHelicopterSprite::kAiming);
    EXPECT_EQ(heli->getCycles(), 1) << "a rocket helicopter starts one cycle on";
    EXPECT_FALSE(heli->isCheck()) << "hidden under the top edge, it cannot be hit";

    stepSeconds(1.0f);
    EXPECT_NEAR(heli->getPositionY(), 780.0f - 0.3f * 800.0f, kTolerance);
    EXPECT_FLOAT_EQ(heli->getPositionX(), 300.0f);
    EXPECT_TRUE(heli->isCheck());

    stepSeconds(0.5f);
    const float expected = BulletMath::heading(target - heli->getPosition()) + 180.0f;
    EXPECT_NEAR(sameTurn(heli->getRotation(), expected), 0.0f, 0.01f);
}

TEST_F(HeliTest, WithoutAPlayerItWaitsWhereItIs) {
    auto heli = spawnHeli(EK_HELI01, {240.0f, 700.0f});
    stepSeconds(5.0f);
    EXPECT_EQ(heli->getState(), CHelicopterSprite::kAiming);
    EXPECT_NEAR(heli->getPositionY(), 460.0f, kTolerance);
    EXPECT_TRUE(seenBullets.empty());
    EXPECT_TRUE(onLayer(heli.get()));
}

// ---------------------------------------------------------------- contact

TEST_F(HeliTest, TouchingThePlayerHurtsThePlayerEveryFrameAndNeverTheHelicopter) {
    auto heli = spawnHeli(EK_HELI01, {240.0f, 500.0f});
    auto player = placePlayer({240.0f, 500.0f});
    int hp = player->m_curData.mHealthPoint;
    for (int i = 0; i < 10; ++i) {
        step();
        ASSERT_TRUE(heli->getBoundingBox().intersectsRect(player->getBoundingBox()));
        EXPECT_LT(player->m_curData.mHealthPoint, hp) << "no damage on contact frame " << i;
        hp = player->m_curData.mHealthPoint;
        EXPECT_EQ(heli->getHealthPoint(), 20);
        EXPECT_LE(heli->getState(), CHelicopterSprite::kLeaving);
    }
    // Apart, nothing happens.
    player->setPosition({40.0f, 60.0f});
    step(5);
    EXPECT_EQ(player->m_curData.mHealthPoint, hp);
}

// ---------------------------------------------------------------- hits and death

TEST_F(HeliTest, ShotWhileTurningItStopsWhereItIsExplodesAndPays) {
    placeTarget({420.0f, 100.0f});
    auto heli = spawnHeli(EK_HELI01, {200.0f, 700.0f});
    for (int i = 0; i < 120 && heli->getState() != CHelicopterSprite::kFiring; ++i) step();
    step(10);  // part of the way round
    ASSERT_EQ(heli->getState(), CHelicopterSprite::kFiring);
    auto shadow = engine::RefPtr<engine::Sprite>(heli->getShadow());

    heli->underAttack(20);
    EXPECT_EQ(heli->getHealthPoint(), 0);
    EXPECT_EQ(heli->getState(), CHelicopterSprite::kFiring) << "exactly 0 hit points must not kill";
    EXPECT_EQ(heli->getBody()->getColor(), engine::Color3B::red());

    heli->underAttack(1);
    EXPECT_EQ(heli->getState(), CHelicopterSprite::kDying);
    EXPECT_EQ(heli->getHealthPoint(), 0);
    EXPECT_FALSE(heli->isCheck());
    EXPECT_FALSE(heli->getBody()->isVisible());
    EXPECT_FALSE(heli->getPropeller()->isVisible());
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_EQ(data->m_nScore, 200);
    EXPECT_EQ(data->m_vDesAirCount[EK_HELI01], 1);
    size_t praise = 0;
    for (const auto& child : layer->getChildren())
        if (dynamic_cast<CAssess*>(child.get())) {
            ++praise;
            EXPECT_EQ(child->getLocalZOrder(), 58);
        }
    EXPECT_EQ(praise, 2u);

    const engine::Vec2 at = heli->getPosition();
    const float rotation = heli->getRotation();
    const size_t bullets = seenBullets.size();
    heli->underAttack(50);  // a dying helicopter ignores hits
    EXPECT_EQ(data->m_nScore, 200);
    step(12);  // the 0.3 s explosion
    EXPECT_EQ(data->m_nScore, 200);
    EXPECT_EQ(seenBullets.size(), bullets) << "a dying helicopter fired";
    ASSERT_TRUE(onLayer(heli.get()));
    EXPECT_EQ(heli->getPosition(), at);
    EXPECT_FLOAT_EQ(heli->getRotation(), rotation);
    step(12);
    EXPECT_FALSE(onLayer(heli.get()));
    EXPECT_EQ(shadow->getParent(), nullptr);
}

TEST_F(HeliTest, APlayerBulletHitsTheHelicopterThroughTheBattleWalk) {
    placeTarget({240.0f, 100.0f});
    auto heli = spawnHeli(EK_HELI01, {240.0f, 700.0f});
    stepSeconds(1.0f);
    auto bullet = placePlayerBullet(heli->getPosition(), 5);
    step();
    EXPECT_EQ(heli->getHealthPoint(), 15);
    EXPECT_EQ(bullet->getState(), CBullet::kRemoving) << "the bullet was not used up";
}

TEST_F(HeliTest, TheShadowGoesWhenTheHelicopterIsTakenOffTheLayer) {
    auto heli = spawnHeli(EK_HELI01, {240.0f, 700.0f});
    auto shadow = engine::RefPtr<engine::Sprite>(heli->getShadow());
    ASSERT_TRUE(onLayer(shadow.get()));
    heli->removeFromParent();
    EXPECT_EQ(shadow->getParent(), nullptr);
}

} // namespace
