/*
 * Lets projectile tests run a battle frame by frame and read the outcome from simple targets.
 * SetUp resets the engine's shared objects, makes a temporary store, registers the pictures and
 * puts an empty layer into a running scene. Tests then place targets with add and shots with fire,
 * call step and look at what changed. The enemy, boss and drone doubles lose no health: they list
 * the damage of each hit, in order. Pictures must be registered before a bullet is created,
 * because bullets show frames from the shared cache, which TearDown empties again.
 */
#pragma once
// A running scene with a plain layer standing in for the battle layer, the game's global data
// over a private store, a recording audio backend and a small set of registered pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/DroneTarget.h"
#include "game/data/CGlobalData.h"
#include "game/enemies/EnemyBase.h"
#include "game/projectiles/CBullet.h"

namespace battletest {

// One frame at 60 frames per second, so step(60) is one second of battle and a speed of 600 moves
// a bullet 10 points per step.
constexpr float kDt = 1.0f / 60.0f;

// Picture sets: a name pattern, the number of frames and their size.
struct PictureSet {
    const char* pattern;  // one integer conversion, or none for a single picture
    int count;
    float width, height;
};

// Sizes differ per look, so tests can tell pictures apart and check size-dependent offsets.
inline const std::vector<PictureSet>& pictureSets() {
    static const std::vector<PictureSet> sets{
        {"Bullet_01.png", 1, 8, 18},       {"Bullet_02.png", 1, 12, 24},     {"Bullet_03.png", 1, 10, 10},
        {"Bullet_04.png", 1, 12, 12},      {"Bullet_10.png", 1, 10, 20},     {"Bullet_15.png", 1, 14, 14},
        {"Bullet05_%02d.png", 4, 22, 30},  {"Bullet06_%02d.png", 4, 12, 34}, {"Bullet06_EX.png", 1, 28, 28},
        {"Bullet07_%02d.png", 3, 12, 40},  {"Bullet08_%02d.png", 3, 10, 50}, {"Bullet09_%02d.png", 4, 34, 34},
        {"Bullet11_01.png", 1, 16, 16},    {"Bullet13_01.png", 1, 30, 30},   {"Explode01_%02d.png", 8, 64, 64},
        {"Explode03_%02d.png", 10, 128, 128}, {"Flash01_%02d.png", 3, 24, 30}, {"Flash02_%02d.png", 4, 24, 24},
        {"ShieldTaken_01.png", 1, 100, 100},
        {"PC_Plane01_%04d.png", 5, 60, 50}, {"PC_Plane02_%04d.png", 5, 60, 50}, {"PC_Plane03_%04d.png", 5, 60, 50},
        {"PC_Plane04_%04d.png", 5, 60, 50}, {"PC_Plane05_%04d.png", 5, 60, 50}, {"PC_Plane06_%04d.png", 5, 60, 50},
        {"Ghost_Plane07_%04d.png", 5, 60, 50}, {"PC_Plane08_%04d.png", 5, 60, 50},
    };
    return sets;
}

// A pattern without a conversion comes back unchanged, because snprintf ignores the spare
// argument; "Bullet05_%02d.png" with 3 gives "Bullet05_03.png". Names longer than 63 characters
// would be cut to fit the buffer.
inline std::string frameName(const char* pattern, int number) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

// Frames are numbered from 1, as in the pattern names. Each name gets a texture and a frame of its
// own, with a size but no pixel data, so a frame found on a sprite leads back to exactly one name.
inline void registerPictures() {
    auto& cache = engine::SpriteFrameCache::shared();
    for (const auto& set : pictureSets()) {
        for (int n = 1; n <= set.count; ++n) {
            const std::string name = frameName(set.pattern, n);
            auto texture = engine::makeRef<engine::Texture2D>(name, engine::Image{int(set.width), int(set.height), {}});
            cache.addSpriteFrame(engine::SpriteFrame::fromTexture(texture), name);
        }
    }
}

// A small enemy with a switchable hit state that records the hits it takes.
class TestEnemy : public EnemyBase {
public:
    // The anchor is the centre, so the default enemy at (240, 400) covers 220 to 260 across and
    // 380 to 420 up. The draw order is not set here; add takes it.
    static engine::RefPtr<TestEnemy> make(int tag, engine::Vec2 at, engine::Size size = {40, 40}) {
        auto enemy = engine::makeRef<TestEnemy>();
        enemy->setTag(tag);
        enemy->setContentSize(size);
        enemy->setAnchorPoint({0.5f, 0.5f});
        enemy->setPosition(at);
        return enemy;
    }
    bool isCheck() const override { return hittable; }
    // The hit is recorded before the callback runs, so a callback that clears the layer still
    // finds it counted.
    void underAttack(int damage) override {
        hits.push_back(damage);
        if (onHit) onHit(this);
    }

    // Returned by isCheck; a test can switch it in mid-battle to make bullets and rockets pass
    // over this enemy.
    bool hittable = true;
    std::vector<int> hits;
    std::function<void(TestEnemy*)> onHit;
};

class TestBoss : public BossBase {
public:
    // The box reaches 100 points to either side of the given position and 50 above and below it,
    // so a bullet at the boss's position is at (100, 50) in the boss's own coordinates.
    static engine::RefPtr<TestBoss> make(engine::Vec2 at) {
        auto boss = engine::makeRef<TestBoss>();
        boss->setTag(12000);
        boss->setContentSize({200, 100});
        boss->setAnchorPoint({0.5f, 0.5f});
        boss->setPosition(at);
        return boss;
    }
    void underAttack(int damage) override { hits.push_back(damage); }
    std::vector<int> hits;
};

// Joins a plain node with the DroneTarget interface, so it is neither an EnemyBase nor a BossBase
// and bullets have to find it through that interface.
class TestDrone : public engine::Node, public DroneTarget {
public:
    static engine::RefPtr<TestDrone> make(engine::Vec2 at) {
        auto drone = engine::makeRef<TestDrone>();
        drone->setTag(14000);
        drone->setContentSize({27, 50});
        drone->setAnchorPoint({0.5f, 0.5f});
        drone->setPosition(at);
        return drone;
    }
    bool isCheck() const override { return true; }
    engine::Rect getCurBoundbox() const override { return getBoundingBox(); }
    void underAttack(int damage) override { hits.push_back(damage); }
    std::vector<int> hits;
};

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        engine::AudioEngine::shared().setBackend(nullptr);
        engine::Device::setLanguageOverride(engine::LanguageType::English);
        // A fixed seed makes random choices, such as the starting turn of a crescent, repeat from
        // run to run.
        engine::Random::shared().setSeed(4242);
        // mkdtemp replaces the six X characters in place, which is why it gets the string's own
        // buffer and the path is kept only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-battle-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_storeDir = pattern;
        data = CGlobalData::resetForTests(m_storeDir, TESSARO_RESOURCES_DIR);
        // Level 1 is one of the levels on which bullets do not hit a boss; boss tests choose
        // another.
        data->m_curLevelData.mLevelId = 1;
        data->m_bLevelPassed = false;
        registerPictures();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        layer = engine::Layer::create();
        scene->addChild(layer);
    }
    void TearDown() override {
        layer = nullptr;
        scene = nullptr;
        engine::Director::shared().reset();
        engine::SpriteFrameCache::shared().removeAll();
        engine::Device::clearLanguageOverride();
        // With an error code, remove_all reports a failed deletion there instead of throwing out
        // of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(m_storeDir, ec);
    }

    static void step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) engine::Director::shared().step(dt);
    }

    // The look is given apart from the record's kind, so a test can combine the motion of one with
    // the picture of another. The returned reference keeps the bullet alive after it leaves the
    // layer, which lets tests check that its parent is null.
    engine::RefPtr<CBullet> fire(int tag, BULLET_DATA record, BULLET_KINDS look, engine::Vec2 at, int z = 30) {
        auto bullet = CBullet::createBullet(tag, record, look);
        bullet->setPosition(at);
        layer->addChild(bullet, z);
        return bullet;
    }

    // Returns the concrete type, so tests can read members such as hits without a cast.
    template <class T>
    T* add(const engine::RefPtr<T>& node, int z) {
        layer->addChild(node, z);
        return node.get();
    }

    // The bullets on the layer in child order.
    std::vector<CBullet*> bullets(int tag) const {
        // The result is a separate list, so a caller may remove bullets from the layer while
        // looping over it.
        std::vector<CBullet*> found;
        for (const auto& child : layer->getChildren())
            if (auto* b = dynamic_cast<CBullet*>(child.get()); b && b->getTag() == tag) found.push_back(b);
        return found;
    }

    CGlobalData* data = nullptr;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Layer> layer;

private:
    std::string m_storeDir;
};

} // namespace battletest
