#include "EnemyTestSupport.h"
#include "game/battle/CAssess.h"
#include "game/player/CPlayerSprite.h"

namespace {

using enemytest::EnemyTest;
using engine::Vec2;

class EnemySpriteTest : public EnemyTest {
protected:
    // A still enemy that never fires: only hits and rams happen to it.
    engine::RefPtr<CEnemySprite> still(ENEMY_KINDS kind = EK_DEFAULT, Vec2 at = {240, 400}) {
        return spawn(kind, static_cast<FLYING_ATTITUDE>(15), at, EW_NONE);
    }

    // The battle plane, past its entry, without armour, at `at`.
    engine::RefPtr<CPlayerSprite> player(Vec2 at) {
        auto plane = CPlayerSprite::createPlayer(PK_DEFAULT);
        layer->addChild(plane, 42, 20000);
        plane->stopAllActions();
        plane->m_nState = CPlayerSprite::kActive;
        plane->m_curData.mArmor = 0;
        plane->setPosition(at);
        plane->setTargetPoint(at);
        return plane;
    }

    std::vector<CAssess*> popUps() const {
        std::vector<CAssess*> found;
        for (const auto& child : layer->getChildren())
            if (auto* assess = dynamic_cast<CAssess*>(child.get())) found.push_back(assess);
        return found;
    }
};

TEST_F(EnemySpriteTest, AHitThatLeavesExactlyZeroDoesNotKillTheNextDoes) {
    auto enemy = still();
    enemy->underAttack(10);
    EXPECT_EQ(enemy->getHealthPoint(), 0);
    EXPECT_EQ(enemy->getState(), CEnemySprite::kFlying);
    EXPECT_EQ(data->m_nScore, 0);

    enemy->underAttack(1);
    EXPECT_EQ(enemy->getState(), CEnemySprite::kDying);
    EXPECT_EQ(enemy->getHealthPoint(), 0);
    EXPECT_EQ(data->m_nScore, 100);
    EXPECT_EQ(data->m_vDesAirCount[EK_DEFAULT], 1);
    EXPECT_FALSE(enemy->getFrames()[2]->isVisible()) << "the plane is hidden behind its explosion";
}

TEST_F(EnemySpriteTest, AKillRaisesTwoPraisePopUpsAtTheBoxAndTheEnemyGoesAfterItsExplosion) {
    auto enemy = still();
    enemy->underAttack(11);
    const auto praise = popUps();
    ASSERT_EQ(praise.size(), 2u);
    EXPECT_TRUE(praise[0]->getData().mKind == 0 || praise[0]->getData().mKind == 1);
    EXPECT_EQ(praise[0]->getData().mPosition, Vec2(198, 366.5f)) << "the box origin";
    EXPECT_EQ(praise[1]->getData().mKind, 2);
    EXPECT_EQ(praise[1]->getData().mPosition, Vec2(198, 400)) << "half a plane above the box origin";
    EXPECT_EQ(praise[0]->getLocalZOrder(), 58);

    // Three explosion frames of 0.066 s, then one more update removes it.
    step(12);
    EXPECT_EQ(enemy->getState(), CEnemySprite::kFinished);
    EXPECT_TRUE(onLayer(enemy.get()));
    step(1);
    EXPECT_FALSE(onLayer(enemy.get()));
    EXPECT_EQ(data->m_nScore, 100) << "paid once";
}

TEST_F(EnemySpriteTest, ADyingEnemyIgnoresHitsAndCannotRam) {
    auto enemy = still();
    enemy->underAttack(50);
    ASSERT_EQ(enemy->getState(), CEnemySprite::kDying);
    EXPECT_FALSE(enemy->isCheck());
    enemy->underAttack(50);
    EXPECT_EQ(enemy->getHealthPoint(), 0);
    EXPECT_EQ(data->m_nScore, 100);
    EXPECT_EQ(data->m_vDesAirCount[EK_DEFAULT], 1);

    auto plane = player(enemy->getPosition());
    const int hp = plane->m_curData.mHealthPoint;
    step(5);
    EXPECT_EQ(plane->m_curData.mHealthPoint, hp);
    EXPECT_EQ(data->m_nScore, 100);
}

TEST_F(EnemySpriteTest, RammingHurtsThePlayerByTheAttackAndPaysTheScore) {
    setLevel(2);
    auto plane = player({240, 400});
    const int hp = plane->m_curData.mHealthPoint;
    auto enemy = still(EK_DEFAULT, {250, 410});
    step(1);
    EXPECT_EQ(enemy->getState(), CEnemySprite::kDying);
    EXPECT_EQ(plane->m_curData.mHealthPoint, hp - (3 + 2)) << "mAttack + 2 (L - 1)";
    EXPECT_EQ(data->m_nScore, 100);
    EXPECT_EQ(data->m_vDesAirCount[EK_DEFAULT], 1);
    const auto praise = popUps();
    ASSERT_EQ(praise.size(), 2u);
    EXPECT_EQ(praise[0]->getData().mPosition, Vec2(250, 410)) << "at the enemy's position";
    EXPECT_EQ(praise[1]->getData().mPosition, Vec2(250, 443.5f));

    // One ram per enemy: the next frames leave the player alone.
    step(3);
    EXPECT_EQ(plane->m_curData.mHealthPoint, hp - 5);
}

TEST_F(EnemySpriteTest, OnlyOnePlayerIsRammedAndADeadOneNotAtAll) {
    auto dead = player({240, 400});
    dead->m_nState = CPlayerSprite::kExplosionOver;
    auto enemy = still(EK_DEFAULT, {240, 400});
    step(1);
    EXPECT_EQ(enemy->getState(), CEnemySprite::kFlying) << "a dead player is not rammed";

    auto first = player({240, 400});
    auto second = player({240, 400});
    const int hp = first->m_curData.mHealthPoint;
    step(1);
    EXPECT_EQ(enemy->getState(), CEnemySprite::kDying);
    EXPECT_EQ(first->m_curData.mHealthPoint, hp - 3);
    EXPECT_EQ(second->m_curData.mHealthPoint, hp) << "the walk stops at the first player";
}

TEST_F(EnemySpriteTest, AHitTintsRedForAFewFramesAndOnlyInScreenEnemiesCanBeHit) {
    auto enemy = still();
    enemy->underAttack(1);
    for (const auto& frame : enemy->getFrames()) EXPECT_EQ(frame->getColor(), engine::Color3B::red());
    step(1);
    EXPECT_FALSE(enemy->isFlashRestored());
    step(6);  // more than 0.1 s
    EXPECT_TRUE(enemy->isFlashRestored());
    for (const auto& frame : enemy->getFrames()) EXPECT_EQ(frame->getColor(), engine::Color3B::white());

    struct Case {
        Vec2 centre;
        bool hittable;
    };
    const Case cases[] = {
        {{240, 400}, true},    {{240, 739.5f}, true}, {{240, 740}, false}, {{240, 0}, false},
        {{0.5f, 400}, true},   {{0, 400}, false},     {{480, 400}, false}, {{479.5f, 0.5f}, true},
    };
    for (const Case& c : cases) {
        enemy->setPosition(c.centre);
        EXPECT_EQ(enemy->isCheck(), c.hittable) << c.centre.x << ", " << c.centre.y;
    }
}

TEST_F(EnemySpriteTest, LevelsRaiseHitPointsOfThePlanesAndTheAttackOfEveryKind) {
    struct Case {
        int level;
        ENEMY_KINDS kind;
        int hitPoints;  // planes: int(mHealthPoint x (1 + 0.2 (L - 1))) + 2 (L - 1)
        int attack;     // mAttack + 2 (L - 1)
    };
    const Case cases[] = {
        {1, EK_DEFAULT, 10, 3},  {2, EK_DEFAULT, 14, 5},  {6, EK_DEFAULT, 30, 13}, {8, EK_DEFAULT, 38, 17},
        {2, EK_PLANE04, 14, 5},  {2, EK_GHOST, 12, 5},    {1, EK_ARMOR, 80, 6},    {2, EK_ARMOR, 96, 8},
        {6, EK_ARMOR, 160, 16},  {8, EK_ARMOR, 192, 20},  {8, EK_MINE, 12, 21},    {8, EK_AIRMINE, 120, 19},
    };
    for (const Case& c : cases) {
        setLevel(c.level);
        auto enemy = still(c.kind);
        EXPECT_EQ(enemy->getHealthPoint(), c.hitPoints) << "level " << c.level << ", kind " << c.kind;
        EXPECT_EQ(enemy->getAttack(), c.attack) << "level " << c.level << ", kind " << c.kind;
        enemy->removeFromParent();
    }
}

TEST_F(EnemySpriteTest, AMineIsPaidForButNotTallied) {
    auto mine = spawn(EK_MINE, FA_MINE, {240, 600}, EW_NONE, 30);
    mine->underAttack(6);
    EXPECT_EQ(mine->getState(), CEnemySprite::kDying);
    EXPECT_EQ(data->m_nScore, 50);
    for (int count : data->m_vDesAirCount) EXPECT_EQ(count, 0);
}

} // namespace
