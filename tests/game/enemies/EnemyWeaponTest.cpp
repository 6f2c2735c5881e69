#include <cmath>
#include <set>

#include "EnemyTestSupport.h"

namespace {

using enemytest::boxCentre;
using enemytest::EnemyTest;
using engine::Vec2;

class EnemyWeaponTest : public EnemyTest {
protected:
    static constexpr FLYING_ATTITUDE kStill = static_cast<FLYING_ATTITUDE>(15);

    std::vector<CEnemySprite*> mines() const {
        std::vector<CEnemySprite*> found;
        for (engine::Node* node : childrenTagged(10000)) {
            auto* enemy = dynamic_cast<CEnemySprite*>(node);
            if (enemy && enemy->getData().mKind == EK_MINE) found.push_back(enemy);
        }
        return found;
    }
};

TEST_F(EnemyWeaponTest, DefaultWeaponFiresAtMostOnceAndOnlyAtItsFirstChance) {
    placeTarget({240, 100});
    int planesThatFired = 0;
    for (int plane = 0; plane < 8; ++plane) {
        seenBullets.clear();
        auto enemy = spawn(EK_DEFAULT, kStill, {240, 600});
        step(600);  // 10 s: at least three more firing chances
        EXPECT_GE(enemy->getShots(), 4);
        ASSERT_LE(seenBullets.size(), 1u) << "plane " << plane;
        if (!seenBullets.empty()) {
            ++planesThatFired;
            EXPECT_EQ(seenBullets[0].frame % 600, 1) << "the accumulator starts full: the first frame";
            EXPECT_EQ(seenBullets[0].bullet->getData().mSpeed, 250.0f);
        }
        enemy->removeFromParent();
    }
    EXPECT_GT(planesThatFired, 0);
    EXPECT_LT(planesThatFired, 8);
}

TEST_F(EnemyWeaponTest, WithoutAPlayerTheAimedChancePassesUnused) {
    auto enemy = spawn(EK_ARMOR, FA_ARMORED, {240, 700}, EW_AIMED);
    step(120);
    EXPECT_GE(enemy->getShots(), 2);
    EXPECT_TRUE(seenBullets.empty());
}

TEST_F(EnemyWeaponTest, SpreadFiresExactlyOneFanOfTen) {
    setLevel(3);
    auto enemy = spawn(EK_DEFAULT, kStill, {240, 600}, EW_SPREAD);
    step(600);
    ASSERT_EQ(seenBullets.size(), 10u);
    for (size_t i = 0; i < seenBullets.size(); ++i) {
        const CBullet& bullet = *seenBullets[i].bullet;
        const Vec2 expected = Vec2(0.16f * static_cast<float>(i) - 0.8f, -1.0f).normalized();
        EXPECT_EQ(seenBullets[i].frame, 1);
        EXPECT_NEAR(bullet.getData().mDirection.x, expected.x, 1e-6f) << i;
        EXPECT_NEAR(bullet.getData().mDirection.y, expected.y, 1e-6f) << i;
        EXPECT_EQ(bullet.getData().mSpeed, 400.0f);
        EXPECT_EQ(bullet.getData().mKind, BT_BULLET03);
        EXPECT_EQ(bullet.getData().mAttack, 3 + 4 * 2) << "mAttack + 4 (L - 1)";
        EXPECT_EQ(bullet.getTag(), 30000);
        EXPECT_EQ(bullet.getLocalZOrder(), 30);
        EXPECT_EQ(seenBullets[i].start, Vec2(240, 600)) << "from the box centre";
    }
}

TEST_F(EnemyWeaponTest, ArmouredPlaneFiresAnAimedBulletEveryPointEightSeconds) {
    setLevel(2);
    const Vec2 target{100, 80};
    placeTarget(target);
    auto armour = spawn(EK_ARMOR, FA_ARMORED, {240, 700}, EW_AIMED);
    step(240);
    ASSERT_EQ(seenBullets.size(), 5u) << "at once, then every 0.8 s for 4 s";
    EXPECT_EQ(seenBullets[0].frame, 1);
    for (size_t i = 1; i < seenBullets.size(); ++i) {
        const int gap = seenBullets[i].frame - seenBullets[i - 1].frame;
        EXPECT_TRUE(gap == 48 || gap == 49) << "gap " << gap;
    }
    const engine::Size box = armour->getBoundingBox().size;
    const Vec2 centreToOrigin{box.width / 2, box.height / 2};
    for (const auto& seen : seenBullets) {
        // Aimed from the box's lower-left corner, not from where the shot leaves.
        const Vec2 aim = (target - (seen.start - centreToOrigin)).normalized();
        EXPECT_NEAR(seen.bullet->getData().mDirection.x, aim.x, 1e-5f);
        EXPECT_NEAR(seen.bullet->getData().mDirection.y, aim.y, 1e-5f);
        EXPECT_EQ(seen.bullet->getData().mSpeed, 250.0f);
        EXPECT_EQ(seen.bullet->getData().mAttack, 6 + 4) << "mAttack + 4 (L - 1)";
    }
    EXPECT_EQ(seenBullets[0].start, Vec2(240, 700)) << "the box centre, also at scale 1.5";
}

// The aim runs from the box's lower-left corner and the shot from its centre, so a shot at a
// player who keeps still passes beside it by the box's offset, scaled to the distance.
TEST_F(EnemyWeaponTest, AnAimedShotPassesBesideAPlayerWhoKeepsStill) {
    struct Case {
        const char* name;
        ENEMY_KINDS kind;
        FLYING_ATTITUDE attitude;
        ENEMY_WEAPON weapon;
        Vec2 half;  // half the enemy's bounding box
    };
    const Case cases[] = {
        {"armoured plane, scale 1.5", EK_ARMOR, FA_ARMORED, EW_AIMED, {63.0f, 50.25f}},
        {"fighter", EK_DEFAULT, kStill, EW_DEFAULT, {42.0f, 33.5f}},
    };
    const Vec2 enemyAt{240, 700};
    for (const Case& c : cases) {
        for (const Vec2 player : {Vec2{240, 100}, Vec2{120, 200}}) {
            auto target = placeTarget(player);
            // A fighter fires its one shot with chance 0.6: take the first seed that fires.
            for (int seed = 1; seenBullets.empty() && seed < 20; ++seed) {
                engine::Random::shared().setSeed(seed);
                auto enemy = spawn(c.kind, c.attitude, enemyAt, c.weapon);
                step(1);
                enemy->removeFromParent();
            }
            ASSERT_FALSE(seenBullets.empty()) << c.name;
            const CBullet& shot = *seenBullets[0].bullet;
            const Vec2 from = seenBullets[0].start;
            EXPECT_EQ(from, enemyAt) << c.name << ": the shot leaves from the box centre";
            const Vec2 d = shot.getData().mDirection;
            const float along = (player.y - from.y) / d.y;
            const float passesAt = from.x + d.x * along;
            const Vec2 aim = player - (enemyAt - c.half);
            const float expected = player.x + c.half.x - c.half.y * aim.x / aim.y;
            EXPECT_NEAR(passesAt, expected, 0.01f) << c.name;
            EXPECT_GT(std::abs(passesAt - player.x), 30.0f) << c.name << ": wide of the still player";
            target->removeFromParent();
            seenBullets.clear();
        }
    }
}

TEST_F(EnemyWeaponTest, MineLayerLaysNineMinesOnePerTenthOfTheScreen) {
    auto layerPlane = spawn(EK_AIRMINE, FA_MINELAYER, {580, 600}, EW_MINELAYER);
    std::set<CEnemySprite*> laid;
    std::vector<engine::RefPtr<CEnemySprite>> order;
    for (int frame = 0; frame < 210; ++frame) {
        step(1);
        int newThisFrame = 0;
        for (CEnemySprite* mine : mines()) {
            if (!laid.insert(mine).second) continue;
            ++newThisFrame;
            order.push_back(mine);
        }
        ASSERT_LE(newThisFrame, 1) << "frame " << frame;
    }
    ASSERT_EQ(order.size(), 9u);
    for (size_t k = 0; k < order.size(); ++k) {
        const float threshold = static_cast<float>(9 - k) * 48.0f;
        const CEnemySprite& mine = *order[k];
        EXPECT_LT(mine.getSpawn().x, threshold) << k;
        EXPECT_GT(mine.getSpawn().x, threshold - 4.0f) << "laid on the frame it passed the mark, " << k;
        EXPECT_EQ(mine.getSpawn().mAttitude, FA_MINE);
        EXPECT_EQ(mine.getSpawn().y, 600.0f);
        EXPECT_EQ(mine.getWeapon(), EW_NONE);
        EXPECT_EQ(mine.getLocalZOrder(), 30);
    }
    EXPECT_FALSE(onLayer(layerPlane.get()));
    EXPECT_TRUE(seenBullets.empty()) << "neither the layer nor its mines shoot";
}

TEST_F(EnemyWeaponTest, AMineLayerPastEveryMarkStillLaysOneMinePerFrame) {
    auto layerPlane = spawn(EK_AIRMINE, kStill, {20, 600}, EW_MINELAYER);
    for (size_t frame = 1; frame <= 9; ++frame) {
        step(1);
        EXPECT_EQ(mines().size(), frame);
    }
    step(60);
    EXPECT_EQ(mines().size(), 9u);
    EXPECT_EQ(layerPlane->getShots(), 9);
}

} // namespace
