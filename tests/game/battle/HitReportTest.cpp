#include <gtest/gtest.h>

#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/BombTargets.h"
#include "game/data/HitListener.h"
#include "game/enemies/CEnemySprite.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"

using gameworld::stepFrames;

namespace {

constexpr int kExplodedFrames = 30;  // a bomb explodes on the 30th step after it is thrown

// Writes down every hit it hears, with how many hits the stand-in target had already taken:
// 0 proves it heard of the hit before the target took it.
class RecordingListener final : public HitListener {
public:
    struct Heard {
        engine::Node* target;
        HitSource source;
        int damage;
        size_t takenBefore;
    };
    void onHit(engine::Node& target, HitSource source, int damage) override {
        heard.push_back({&target, source, damage, taken(target)});
    }
    std::vector<Heard> of(const engine::Node* target) const {
        std::vector<Heard> found;
        for (const Heard& h : heard)
            if (h.target == target) found.push_back(h);
        return found;
    }
    std::vector<Heard> heard;

private:
    static size_t taken(engine::Node& target) {
        if (auto* enemy = dynamic_cast<CountingEnemy*>(&target)) return enemy->hits.size();
        if (auto* boss = dynamic_cast<CountingBoss*>(&target)) return boss->hits.size();
        if (auto* drone = dynamic_cast<CountingDrone*>(&target)) return drone->hits.size();
        return 0;
    }
};

class HitReportTest : public BattleTest {
protected:
    void listen() { data->m_pHitListener = &listener; }
    void TearDown() override {
        data->m_pHitListener = nullptr;
        BattleTest::TearDown();
    }
    template <class T>
    T* place(int tag, engine::Vec2 at, int z) {
        auto node = engine::makeRef<T>();
        node->setPosition(at);
        node->setContentSize({40, 40});
        node->setAnchorPoint({0.5f, 0.5f});
        layer->addChild(node, z, tag);
        return node.get();
    }
    // A player bullet that stands still on `at`.
    void shoot(engine::Vec2 at, int damage) {
        auto shot = CBullet::createBullet(BattleTag::kPlayerBullet, BULLET_DATA{BT_DEFAULT, 0.0f, {0, 1}, damage, 0},
                                          BT_DEFAULT);
        shot->setPosition(at);
        layer->addChild(shot, BattleZ::kPlayerBullet);
    }
    void expectHeardOnce(const engine::Node* target, HitSource source, int damage, const char* what) const {
        const auto heard = listener.of(target);
        ASSERT_EQ(heard.size(), 1u) << what;
        EXPECT_EQ(heard[0].source, source) << what;
        EXPECT_EQ(heard[0].damage, damage) << what;
        EXPECT_EQ(heard[0].takenBefore, 0u) << what << ": heard after the target took the hit";
    }

    RecordingListener listener;
};

TEST_F(HitReportTest, ABombExplosionReportsEveryTargetItHitsAndOnlyThose) {
    startQuietBattle(7);
    listen();
    // Out of the plane's line of fire, so only the bombs reach them.
    auto* air = place<CountingEnemy>(BattleTag::kAirEnemy, {30, 600}, BattleZ::kAirEnemy);
    auto* boss = place<CountingBoss>(BattleTag::kBoss, {450, 700}, BattleZ::kBoss);
    auto* hidingBoss = place<CountingBoss>(BattleTag::kBoss, {30, 700}, BattleZ::kBoss);
    hidingBoss->checkable = false;
    auto* drone = place<CountingDrone>(BattleTag::kDrone, {450, 500}, BattleZ::kBoss);
    layer->fireSuperBomb();
    stepFrames(kExplodedFrames);
    expectHeardOnce(air, HitSource::Bomb, 350, "air enemy");
    expectHeardOnce(boss, HitSource::Bomb, 116, "the level-7 boss");
    expectHeardOnce(drone, HitSource::Bomb, 70, "drone");
    EXPECT_TRUE(listener.of(hidingBoss).empty()) << "a boss that cannot be hit takes no bomb";
    EXPECT_EQ(air->hits, std::vector<int>{350});
}

TEST_F(HitReportTest, APlayerBulletReportsTheTargetItMeetsWithItsDamage) {
    struct Case {
        int tag;
        int z;
        const char* what;
    };
    const Case cases[] = {
        {BattleTag::kAirEnemy, BattleZ::kAirEnemy, "air enemy"},
        {BattleTag::kGroundUnit, BattleZ::kGroundUnit, "ground unit"},
        {BattleTag::kHelicopter, BattleZ::kAirEnemy, "helicopter"},
        {BattleTag::kDrone, BattleZ::kBoss, "drone"},
    };
    startQuietBattle(7);
    listen();
    std::vector<engine::RefPtr<engine::Node>> done;  // kept, so no later target takes the address of one
    for (const Case& c : cases) {
        // Out of the plane's line of fire, which is the middle of the screen.
        engine::Node* target = c.tag == BattleTag::kDrone
                                   ? static_cast<engine::Node*>(place<CountingDrone>(c.tag, {30, 600}, c.z))
                                   : static_cast<engine::Node*>(place<CountingEnemy>(c.tag, {30, 600}, c.z));
        shoot({30, 600}, 17);
        stepFrames(1);
        expectHeardOnce(target, HitSource::Bullet, 17, c.what);
        done.emplace_back(target);
        target->removeFromParent();
    }
}

TEST_F(HitReportTest, NoListenerNoReportAndTheHitStillLands) {
    startQuietBattle(2);
    auto* air = place<CountingEnemy>(BattleTag::kAirEnemy, {30, 600}, BattleZ::kAirEnemy);
    shoot({30, 600}, 9);
    stepFrames(1);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(air->hits, std::vector<int>{9});
}

TEST_F(HitReportTest, AnEnemyThatRamsThePlaneReportsItsHitPointsAsARam) {
    startQuietBattle(2);
    for (int i = 0; i < 300 && layer->m_pPlayer->m_nState != CPlayerSprite::kActive; ++i) stepFrames(1);
    ASSERT_EQ(layer->m_pPlayer->m_nState, CPlayerSprite::kActive);
    listen();
    const engine::Vec2 at = layer->m_pPlayer->getPosition();
    auto enemy = CEnemySprite::createEnemy(EK_DEFAULT, FLY_DATA{FA_TOP_DIVE, at.x, at.y, 0.0f, EK_DEFAULT}, EW_DEFAULT);
    const int hitPoints = enemy->getData().mHealthPoint;
    enemy->setPosition(at);
    layer->addChild(enemy, BattleZ::kAirEnemy, BattleTag::kAirEnemy);
    stepFrames(1);
    const auto heard = listener.of(enemy.get());
    ASSERT_FALSE(heard.empty()) << "the enemy met the plane and was not reported";
    EXPECT_EQ(heard.back().source, HitSource::Ram);
    EXPECT_EQ(heard.back().damage, hitPoints);
    EXPECT_EQ(enemy->getState(), CEnemySprite::kDying);
}

} // namespace
