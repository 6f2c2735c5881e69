#include "EnemyTestSupport.h"
#include "game/battle/SpawnFactory.h"

namespace {

using enemytest::EnemyTest;

class EnemyFactoryTest : public EnemyTest {};

TEST_F(EnemyFactoryTest, ScheduledAirKindsBecomeEnemiesWithTheirWeapon) {
    struct Case {
        ENEMY_KINDS kind;
        bool isEnemy;
        ENEMY_WEAPON weapon;
    };
    const Case cases[] = {
        {EK_DEFAULT, true, EW_DEFAULT}, {EK_PLANE02, true, EW_DEFAULT},   {EK_PLANE03, true, EW_DEFAULT},
        {EK_PLANE04, true, EW_DEFAULT}, {EK_GHOST, true, EW_DEFAULT},     {EK_AIRMINE, true, EW_MINELAYER},
        {EK_ARMOR, true, EW_AIMED},     {EK_HELI01, false, EW_DEFAULT},   {EK_MINE, false, EW_DEFAULT},
    };
    for (const Case& c : cases) {
        const FLY_DATA record{FA_TOP_DIVE, 200, 730, 4.0f, c.kind};
        auto node = SpawnFactory::createAirSpawn(record);
        auto* enemy = dynamic_cast<CEnemySprite*>(node.get());
        ASSERT_EQ(enemy != nullptr, c.isEnemy) << c.kind;
        if (!enemy) continue;
        EXPECT_EQ(enemy->getWeapon(), c.weapon) << c.kind;
        EXPECT_EQ(enemy->getTag(), 10000);
        EXPECT_EQ(enemy->getData().mKind, c.kind);
        EXPECT_EQ(enemy->getSpawn().m_fTime, 4.0f);
        EXPECT_EQ(enemy->getPosition(), engine::Vec2(200, 730));
    }
}

TEST_F(EnemyFactoryTest, APlayerBulletReachesTheEnemyThroughItsBase) {
    auto enemy = spawn(EK_DEFAULT, static_cast<FLYING_ATTITUDE>(15), {240, 400}, EW_NONE);
    auto bullet = CBullet::createBullet(40000, BULLET_DATA{BT_DEFAULT, 600.0f, {0, 1}, 4, 0}, BT_DEFAULT);
    bullet->setPosition(240, 340);
    layer->addChild(bullet, 40, 40000);
    step(10);
    EXPECT_EQ(enemy->getHealthPoint(), 10 - 4);
    EXPECT_FALSE(onLayer(bullet.get()));
}

} // namespace
