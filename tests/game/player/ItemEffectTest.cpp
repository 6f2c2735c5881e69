#include <string>
#include <vector>

#include "../projectiles/BattleFixture.h"
#include "game/player/CPlayerSprite.h"

using namespace battletest;
using engine::Vec2;

namespace {

class ItemEffectTest : public BattleTest {
protected:
    CPlayerSprite* activePlane(int bonus) {
        auto plane = CPlayerSprite::createShowPlayer(PK_DEFAULT, {240, 300});
        plane->m_nPowerLevel = 9;  // main gun silent: only item weapons fire
        plane->m_curData.mBonusAttack = bonus;
        data->m_bRun = true;
        return add(plane, 42);
    }
};

TEST_F(ItemEffectTest, ItemWeaponsFireAtOnceWithBonusDamage) {
    struct Case {
        ITEM_KINDS kind;
        BULLET_KINDS motion;
        float speed;
        int damage;  // with bonus attack 4
        std::vector<Vec2> directions;
    };
    const Case cases[] = {
        {IK_FIREBALL, BT_FIREBALL, 600, 24, {{0, 1}}},
        {IK_TRACKROCKET, BT_TRACKROCKET, 700, 240, {{0, 1}}},
        {IK_SUPERGUN, BT_SUPERGUN, 1000, 12, {{0, 1}}},
        {IK_WINGMAN, BT_DEFAULT, 700, 36, {{0, 1}, {0, 1}}},
        {IK_SIDEBULLET, BT_DEFAULT, 700, 120, {{1, 0}, {-1, 0}}},
    };
    add(TestEnemy::make(10000, {240, 700}), 31);  // rockets wait for something to shoot at
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        data->m_nMissileCount = 0;
        CPlayerSprite* plane = activePlane(4);
        plane->addItemKind(c.kind, 10);
        EXPECT_TRUE(plane->isExistItem(c.kind));
        step();
        const std::vector<CBullet*> shots = bullets(40000);
        ASSERT_EQ(shots.size(), c.directions.size());
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_EQ(shots[i]->getData().mKind, c.motion);
            EXPECT_FLOAT_EQ(shots[i]->getData().mSpeed, c.speed);
            EXPECT_EQ(shots[i]->getData().mAttack, c.damage);
            EXPECT_EQ(shots[i]->getData().mDirection, c.directions[i]);
        }
        plane->removeFromParent();
        for (CBullet* b : shots) b->removeFromParent();
    }
}

TEST_F(ItemEffectTest, RocketStockIsCappedAndTheEntryEndsWithTheLastRocket) {
    CPlayerSprite* plane = activePlane(0);
    data->m_nMissileCount = 95;
    plane->addItem(IK_TRACKROCKET);
    EXPECT_EQ(data->m_nMissileCount, 99);
    step(10);
    EXPECT_TRUE(bullets(40000).empty());  // no enemy on screen: no rocket
    EXPECT_EQ(data->m_nMissileCount, 99);

    add(TestEnemy::make(10000, {240, 700}), 31);
    data->m_nMissileCount = 1;
    step();
    EXPECT_EQ(bullets(40000).size(), 1u);
    EXPECT_EQ(data->m_nMissileCount, 0);
    EXPECT_TRUE(plane->isExistItem(IK_TRACKROCKET));
    step();
    EXPECT_FALSE(plane->isExistItem(IK_TRACKROCKET));
}

TEST_F(ItemEffectTest, ShieldAndIronCurtainLastLongerWithBonusAttack) {
    CPlayerSprite* plane = activePlane(4);
    plane->addItem(IK_SHIELDTAKEN);
    plane->addItemKind(IK_IRONCURTAIN, 10);
    auto* blink = plane->getActionByTag(CPlayerSprite::kIronCurtainBlinkTag);
    ASSERT_NE(blink, nullptr);
    step(655);  // 10.9 s
    EXPECT_TRUE(plane->isShieldTaken());
    EXPECT_TRUE(plane->isExistItem(IK_IRONCURTAIN));
    step(15);   // 11.15 s
    EXPECT_FALSE(plane->isShieldTaken());
    EXPECT_FALSE(plane->m_pShield->isVisible());
    EXPECT_FALSE(plane->isExistItem(IK_IRONCURTAIN));
}

TEST_F(ItemEffectTest, SecondPickUpRestartsTheTimeWithoutASecondEntry) {
    CPlayerSprite* plane = activePlane(0);
    plane->addItem(IK_SUPERGUN);
    step(540);  // 9 s
    plane->addItem(IK_SUPERGUN);
    EXPECT_EQ(std::count(plane->m_vItems.begin(), plane->m_vItems.end(), IK_SUPERGUN), 1);
    step(540);
    EXPECT_TRUE(plane->isExistItem(IK_SUPERGUN));
    step(80);
    EXPECT_FALSE(plane->isExistItem(IK_SUPERGUN));
}

TEST_F(ItemEffectTest, NewWingMenStayWhileTheOldPairFliesAway) {
    CPlayerSprite* plane = activePlane(0);
    plane->addItem(IK_WINGMAN);
    EXPECT_TRUE(data->m_bHasWingMan);
    engine::Sprite* oldLeft = plane->m_pWingManLeft;
    ASSERT_NE(oldLeft, nullptr);
    step(90);
    EXPECT_EQ(oldLeft->getPosition(), Vec2(-12.5f, -27.5f));  // in formation
    step(13 * 60 - 90 + 2);  // the effect ends: the pair leaves
    EXPECT_FALSE(plane->isExistItem(IK_WINGMAN));
    EXPECT_EQ(oldLeft->getParent(), plane);

    plane->addItem(IK_WINGMAN);  // a new pair while the old one is still flying away
    engine::Sprite* newLeft = plane->m_pWingManLeft;
    EXPECT_NE(newLeft, oldLeft);
    step(100);  // the old pair's flight is over
    EXPECT_EQ(plane->m_pWingManLeft, newLeft);
    EXPECT_EQ(newLeft->getParent(), plane);
    EXPECT_TRUE(data->m_bHasWingMan);
    size_t wingMen = 0;
    for (const auto& child : plane->getChildren())
        wingMen += child->getScale() == 0.8f;
    EXPECT_EQ(wingMen, 2u);
}

} // namespace
