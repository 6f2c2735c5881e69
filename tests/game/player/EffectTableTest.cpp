#include <cmath>

#include "ItemFixture.h"

using namespace itemtest;
using engine::Vec2;

namespace {

class EffectTableTest : public ItemTest {};

// Bonus attack 4: every duration and damage of the item table, and how often each weapon fires
// in its first second at 60 frames per second.
TEST_F(EffectTableTest, BonusAttackFourLengthensEffectsAndStrengthensItemWeapons) {
    struct Case {
        ITEM_KINDS kind;
        float seconds;  // 0: no time limit
        int damage;     // 0: no weapon of its own
        BULLET_KINDS motion;
        float speed;
        int shotsInFirstSecond;
    };
    const Case cases[] = {
        {IK_FIREDEFAULT, 10, 0, BT_DEFAULT, 0, 0},
        {IK_FIREBALL, 10, 24, BT_FIREBALL, 600, 3},         // every 0.4 s
        {IK_IRONCURTAIN, 11, 0, BT_DEFAULT, 0, 0},          // 0.25 x 4 + 10
        {IK_SHIELDTAKEN, 11, 0, BT_DEFAULT, 0, 0},
        {IK_TRACKROCKET, 0, 240, BT_TRACKROCKET, 700, 1},   // at most one a second
        {IK_SUPERGUN, 10, 12, BT_SUPERGUN, 1000, 20},       // every 0.05 s
        {IK_WINGMAN, 13, 36, BT_DEFAULT, 700, 10},          // a pair every 0.2 s
        {IK_SIDEBULLET, 10, 120, BT_DEFAULT, 700, 10},      // a pair every 0.2 s
    };
    add(TestEnemy::make(10000, {240, 700}), 31);  // something for the rockets
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        data->m_nMissileCount = 0;
        CPlayerSprite* plane = battlePlane(4);
        if (c.kind == IK_FIREDEFAULT) plane->m_nPowerLevel = 1;
        plane->addItemKind(c.kind, 10);
        ASSERT_TRUE(plane->isExistItem(c.kind));

        int shots = 0;
        for (int frame = 1; frame <= 60; ++frame) {
            for (const BULLET_DATA& shot : shotsOfOneFrame()) {
                if (c.kind == IK_FIREDEFAULT) continue;  // the raised main gun is not this table's
                ++shots;
                EXPECT_EQ(shot.mAttack, c.damage);
                EXPECT_EQ(shot.mKind, c.motion);
                EXPECT_FLOAT_EQ(shot.mSpeed, c.speed);
            }
        }
        EXPECT_EQ(shots, c.shotsInFirstSecond);

        if (c.seconds > 0) {
            const int lastFrame = static_cast<int>(c.seconds * 60);
            step(lastFrame - 60 - 2);
            EXPECT_TRUE(plane->isExistItem(c.kind));
            step(4);
            EXPECT_FALSE(plane->isExistItem(c.kind));
            EXPECT_TRUE(plane->m_vItems.empty());
        }
        clearShots();
        plane->removeFromParent();
    }
}

TEST_F(EffectTableTest, TheIronCurtainBlinksEightTimesASecondInOrangeAndThenRestores) {
    CPlayerSprite* plane = battlePlane(4);
    const engine::Color3B normal = plane->m_vFrames[0]->getColor();
    plane->addItemKind(IK_IRONCURTAIN, 10);
    for (const auto& picture : plane->m_vFrames) EXPECT_EQ(picture->getColor(), (engine::Color3B{250, 150, 35}));
    int blinks = 0;
    bool wasVisible = plane->isVisible();
    for (int frame = 0; frame < 11 * 60 + 10; ++frame) {
        step();
        blinks += wasVisible && !plane->isVisible();
        wasVisible = plane->isVisible();
    }
    EXPECT_EQ(blinks, 88);  // trunc(8 x 11)
    EXPECT_FALSE(plane->isExistItem(IK_IRONCURTAIN));
    EXPECT_TRUE(plane->isVisible());
    EXPECT_EQ(plane->m_vFrames[0]->getColor(), normal);
}

TEST_F(EffectTableTest, TheShieldSpinsWhileItLasts) {
    CPlayerSprite* plane = battlePlane(0);
    plane->addItem(IK_SHIELDTAKEN);
    step(10);
    EXPECT_NEAR(plane->m_pShield->getRotation(), 1080.0f * 10 * kDt, 1e-2);
    step(10 * 60);
    EXPECT_FALSE(plane->m_pShield->isVisible());
    const float stopped = plane->m_pShield->getRotation();
    step(5);
    EXPECT_FLOAT_EQ(plane->m_pShield->getRotation(), stopped);
}

TEST_F(EffectTableTest, TheSuperGunSweepsAcrossThePlaneInTenShots) {
    CPlayerSprite* plane = battlePlane(0);
    plane->addItem(IK_SUPERGUN);
    std::vector<float> xs;
    while (xs.size() < 11) {
        step();
        for (CBullet* b : bullets(40000)) {
            xs.push_back(b->getPositionX());
            EXPECT_FLOAT_EQ(b->getData().mDirection.y, 1.0f);
            b->removeFromParent();
        }
    }
    // Straight up: a shot's x stays where the gun put it.
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], 240 + std::sin(0.628 * double(i + 1)) * 12.5, 1e-3) << i;
    EXPECT_NEAR(xs[9], 240, 0.05);  // ten shots: one sweep
}

TEST_F(EffectTableTest, ASecondSuperGunAtSecondNineKeepsOneEntryAndRunsTenSecondsFromThere) {
    CPlayerSprite* plane = battlePlane(0);
    dropItem(IK_SUPERGUN, {240, 300});
    step();
    ASSERT_TRUE(plane->isExistItem(IK_SUPERGUN));
    step(9 * 60 - 1);
    dropItem(IK_SUPERGUN, {240, 300});
    step();
    EXPECT_EQ(std::count(plane->m_vItems.begin(), plane->m_vItems.end(), IK_SUPERGUN), 1);
    step(10 * 60 - 3);  // 18.95 s: 9.95 s after the second pick-up
    EXPECT_TRUE(plane->isExistItem(IK_SUPERGUN));
    EXPECT_EQ(plane->m_vItems.size(), 1u);
    step(4);
    EXPECT_FALSE(plane->isExistItem(IK_SUPERGUN));
}

TEST_F(EffectTableTest, TwoEffectsEndingTogetherLeaveOneZeroEntryForOneSilentFrame) {
    CPlayerSprite* plane = battlePlane(0);
    plane->addItem(IK_FIREBALL);
    plane->addItem(IK_SIDEBULLET);
    int frame = 0;
    while (plane->isExistItem(IK_FIREBALL) && frame < 700) {
        shotsOfOneFrame();
        ++frame;
    }
    ASSERT_FALSE(plane->isExistItem(IK_SIDEBULLET));  // both ended in that frame
    EXPECT_EQ(plane->m_vItems, (std::vector<ITEM_KINDS>{IK_DEFAULT}));
    EXPECT_TRUE(shotsOfOneFrame().empty());
    EXPECT_TRUE(plane->m_vItems.empty());
    EXPECT_TRUE(shotsOfOneFrame().empty());

    // The shot timers were set back to their intervals: a new pick-up fires at once.
    plane->addItem(IK_FIREBALL);
    EXPECT_EQ(shotsOfOneFrame().size(), 1u);
}

TEST_F(EffectTableTest, AFinishedEntryIsNeitherDroppedNorCountedAsActive) {
    CPlayerSprite* plane = battlePlane(0);
    plane->addItem(IK_FIREBALL);
    plane->addItem(IK_SIDEBULLET);
    while (plane->isExistItem(IK_FIREBALL)) step();
    ASSERT_EQ(plane->m_vItems, (std::vector<ITEM_KINDS>{IK_DEFAULT}));
    EXPECT_EQ(plane->getDropKinds(), (std::vector<ITEM_KINDS>{IK_FIREDEFAULT}));
    plane->addItem(IK_SIDEBULLET);  // a new entry, not the finished one revived
    EXPECT_EQ(plane->m_vItems, (std::vector<ITEM_KINDS>{IK_DEFAULT, IK_SIDEBULLET}));
    step();
    EXPECT_EQ(plane->m_vItems, (std::vector<ITEM_KINDS>{IK_SIDEBULLET}));
}

} // namespace
