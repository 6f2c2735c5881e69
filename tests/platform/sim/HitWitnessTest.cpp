#include <gtest/gtest.h>

#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/BattleTypes.h"
#include "game/enemies/CEnemySprite.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"
#include "platform/sim/HitWitness.h"

using platform::sim::HitCause;
using platform::sim::HitWitness;

namespace {

class HitWitnessTest : public BattleTest {
protected:
    engine::Vec2 plane() const { return layer->m_pPlayer->getPosition(); }

    void addBullet(BULLET_KINDS motion, int attack, engine::Vec2 at) {
        auto bullet = CBullet::createBullet(BattleTag::kEnemyBullet, BULLET_DATA{motion, 100, {0, -1}, attack, 0}, BT_DEFAULT);
        bullet->setPosition(at);
        layer->addChild(bullet, BattleZ::kEnemyBullet, BattleTag::kEnemyBullet);
    }
    void addEnemy(ENEMY_KINDS kind, engine::Vec2 at) {
        FLY_DATA spawn;
        spawn.mKind = kind;
        auto enemy = CEnemySprite::createEnemy(kind, spawn, EW_NONE);
        enemy->setPosition(at);
        layer->addChild(enemy, BattleZ::kAirEnemy, BattleTag::kAirEnemy);
    }
};

} // namespace

TEST_F(HitWitnessTest, NamesWhatTouchesThePlane) {
    struct Case {
        const char* name;
        BULLET_KINDS bullet;
        int attack;
        float bulletDx;           // 1000: no bullet
        float enemyDx;            // 1000: no enemy
        const char* what;
        const char* by;
    };
    const Case cases[] = {
        {"nothing near", BT_DEFAULT, 10, 1000, 1000, "", ""},
        {"a bullet on the plane", BT_LASER, 88, 0, 1000, "bullet", "BT_LASER"},
        {"a bullet beside it", BT_BULLET10, 10, 60, 1000, "", ""},
        {"a rammer on the plane", BT_DEFAULT, 10, 1000, 0, "ram", "EK_PLANE02"},
        {"a rocket harder than the rammer", BT_TRACKROCKET, 26, 0, 30, "bullet", "BT_TRACKROCKET"},
        {"a rammer harder than the bullet", BT_BULLET04, 2, 0, 30, "ram", "EK_PLANE02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startQuietBattle(1);
        ASSERT_NE(layer->m_pPlayer, nullptr);
        if (c.bulletDx < 1000) addBullet(c.bullet, c.attack, plane() + engine::Vec2{c.bulletDx, 0});
        if (c.enemyDx < 1000) addEnemy(EK_PLANE02, plane() + engine::Vec2{c.enemyDx, 0});
        const HitCause cause = HitWitness::look(*layer);
        EXPECT_EQ(cause.what, c.what);
        EXPECT_EQ(cause.by, c.by);
    }
}
