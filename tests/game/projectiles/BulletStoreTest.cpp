// Bullets stepped from their layer's store against the same bullets each taking its own update:
// two copies of one random battle side by side, frame by frame, must agree to the bit.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/base/Random.h"
#include "game/player/CPlayerSprite.h"

using namespace battletest;
using engine::Vec2;

namespace {

constexpr int kPlayerSide = 40000;
constexpr int kEnemySide = 30000;
constexpr int kFrames = 360;
constexpr int kWaveEvery = 12;
constexpr int kWaveSize = 40;
constexpr float kLongShield = 3600.0f;
// Looks of one picture each; 02 and 03 spin.
constexpr BULLET_KINDS kStillLooks[] = {BT_DEFAULT, BT_BULLET02, BT_BULLET03, BT_BULLET04, BT_BULLET10, BT_BULLET15};

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One copy of the battle: a shielded plane that never falls, two enemies, and its bullets in
// the order they were made.
struct World {
    engine::RefPtr<engine::Layer> layer;
    CPlayerSprite* plane = nullptr;
    std::vector<TestEnemy*> enemies;
    std::vector<engine::RefPtr<CBullet>> bullets;
    std::vector<int> sides;  // as made
};

class BulletStoreTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        stored.layer = layer;
        alone.layer = engine::Layer::create();
        scene->addChild(alone.layer);
        for (World* world : {&stored, &alone}) populate(*world);
    }

    void populate(World& world) {
        auto plane = CPlayerSprite::createPlayer(PK_DEFAULT);
        plane->stopAllActions();
        plane->setVisible(true);
        plane->m_nState = CPlayerSprite::kActive;
        plane->m_nPowerLevel = 9;  // its own gun stays silent
        plane->setPosition({240, 200});
        world.layer->addChild(plane, 42);
        plane->addItem(IK_SHIELDTAKEN);
        plane->grantItemKind(IK_IRONCURTAIN, kLongShield);
        world.plane = plane.get();
        for (const Vec2 at : {Vec2{120, 620}, Vec2{360, 560}}) {
            auto enemy = TestEnemy::make(10000, at, {60, 40});
            world.layer->addChild(enemy, 31);
            world.enemies.push_back(enemy.get());
        }
    }

    // A bullet made from the same draws in both worlds; the copy that must take its own update
    // carries a watch of its own, which keeps it out of any store.
    struct Shot {
        int tag;
        BULLET_DATA record;
        BULLET_KINDS look;
        Vec2 at;
    };
    Shot drawShot() {
        Shot shot{};
        shot.tag = random.uniform() < 0.15f ? kPlayerSide : kEnemySide;
        shot.look = kStillLooks[random.next31() % (sizeof kStillLooks / sizeof kStillLooks[0])];
        const float angle = 6.2831853f * random.uniform();
        const Vec2 direction{std::sin(angle), std::cos(angle)};
        shot.record = BULLET_DATA{shot.look, 400 * random.uniform(), direction, 1 + int(random.next31() % 5), 0.0f};
        // Many near the plane, so some reach its gate and its shield.
        const bool nearPlane = random.uniform() < 0.4f;
        const float u = random.uniform(), v = random.uniform();
        shot.at = nearPlane ? Vec2{180 + 120 * u, 200 + 140 * v} : Vec2{480 * u, 800 * v};
        return shot;
    }
    void fireWave() {
        std::vector<Shot> shots;
        for (int i = 0; i < kWaveSize; ++i) shots.push_back(drawShot());
        // Each world's bullets are made one after another, so the stored ones form stretches.
        for (World* world : {&stored, &alone}) {
            for (const Shot& shot : shots) {
                auto bullet = CBullet::createBullet(shot.tag, shot.record, shot.look);
                bullet->setPosition(shot.at);
                if (world == &alone) bullet->setChangeWatch(&aloneWatch);
                world->layer->addChild(bullet, shot.tag == kPlayerSide ? 40 : 30);
                world->bullets.push_back(bullet);
                world->sides.push_back(shot.tag);
            }
        }
    }

    // What the game or a test may do to a bullet from outside between two frames.
    void meddle() {
        if (stored.bullets.empty() || random.uniform() > 0.5f) return;
        const size_t k = random.next31() % stored.bullets.size();
        const int what = int(random.next31() % 4);
        const float value = random.uniform();
        for (World* world : {&stored, &alone}) {
            CBullet& bullet = *world->bullets[k];
            switch (what) {
            case 0: bullet.setPosition(bullet.getPosition() + Vec2{40 * value - 20, 40 * value - 20}); break;
            case 1: bullet.setScale(0.5f + 2 * value); break;
            case 2: bullet.setRotation(360 * value); break;
            default: bullet.removeFromParent(); break;
            }
        }
    }

    // The first difference between the worlds, or an empty string.
    std::string difference() const {
        for (size_t i = 0; i < stored.bullets.size(); ++i) {
            const CBullet& a = *stored.bullets[i];
            const CBullet& b = *alone.bullets[i];
            const std::string at = "bullet " + std::to_string(i) + ": ";
            if (!sameBits(a.getPositionX(), b.getPositionX()) || !sameBits(a.getPositionY(), b.getPositionY()))
                return at + "position";
            if (!sameBits(a.getRotation(), b.getRotation())) return at + "rotation";
            if (a.getState() != b.getState()) return at + "state";
            if (a.getTag() != b.getTag()) return at + "side";
            if ((a.getParent() == nullptr) != (b.getParent() == nullptr)) return at + "on the layer";
        }
        for (size_t e = 0; e < stored.enemies.size(); ++e)
            if (stored.enemies[e]->hits != alone.enemies[e]->hits) return "enemy " + std::to_string(e) + " hits";
        if (stored.plane->isDead() != alone.plane->isDead()) return "plane";
        return {};
    }

    World stored, alone;
    bool aloneWatch = false;
    engine::Random random{2027};
};

TEST_F(BulletStoreTest, StoredBulletsMoveTurnHitAndLeaveAsBulletsUpdatedAloneDo) {
    size_t reflected = 0, left = 0, enemyHits = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (frame % kWaveEvery == 1) fireWave();
        meddle();
        step();
        const std::string diff = difference();
        ASSERT_EQ(diff, "") << "frame " << frame;
    }
    for (size_t i = 0; i < stored.bullets.size(); ++i) {
        reflected += stored.sides[i] == kEnemySide && stored.bullets[i]->getTag() == kPlayerSide;
        left += stored.bullets[i]->getParent() == nullptr;
    }
    for (const TestEnemy* enemy : stored.enemies) enemyHits += enemy->hits.size();
    // The battle went through every path: bullets left, were turned by the shield and hit.
    EXPECT_GT(left, stored.bullets.size() / 2);
    EXPECT_GT(reflected, 0u);
    EXPECT_GT(enemyHits, 0u);
    EXPECT_GT(TargetIndex::on(stored.layer.get())->bullets().size(), 0u);
    EXPECT_EQ(TargetIndex::on(alone.layer.get())->bullets().size(), 0u);
}

// A bullet the store steps is where its own update would have put it after an outside move,
// a new picture size or a new side, in the same frame.
TEST_F(BulletStoreTest, AStoredBulletReadsWhatChangedItFromOutside) {
    auto bullet = fire(kEnemySide, BULLET_DATA{BT_BULLET03, 60, {0, -1}, 1, 0.0f}, BT_BULLET03, {100, 700});
    step(3);
    ASSERT_EQ(TargetIndex::on(layer.get())->bullets().size(), 1u);
    bullet->setPosition({300, 650});
    step();
    EXPECT_FLOAT_EQ(bullet->getPositionX(), 300);
    EXPECT_FLOAT_EQ(bullet->getPositionY(), 650 - 1.0f);
    bullet->setTag(kPlayerSide);  // now tests the enemies instead, by its own update
    auto enemy = add(TestEnemy::make(10000, {300, 640}, {40, 40}), 31);
    step();
    EXPECT_EQ(enemy->hits, std::vector<int>{1});
    EXPECT_EQ(bullet->getState(), CBullet::kRemoving);
}

// A node whose change watch someone else takes could change without its entry seeing it: the
// bullet goes back to its own update.
TEST_F(BulletStoreTest, ABulletWhoseWatchIsTakenIsLeftToItsOwnUpdate) {
    auto bullet = fire(kEnemySide, BULLET_DATA{BT_DEFAULT, 60, {0, -1}, 1, 0.0f}, BT_DEFAULT, {100, 700});
    step(2);
    bool taken = false;
    bullet->setChangeWatch(&taken);
    bullet->setPosition({200, 600});
    step();
    EXPECT_FLOAT_EQ(bullet->getPositionX(), 200);
    EXPECT_FLOAT_EQ(bullet->getPositionY(), 599);
    EXPECT_EQ(bullet->getChangeWatch(), &taken);
    bullet->setChangeWatch(nullptr);
}

} // namespace
