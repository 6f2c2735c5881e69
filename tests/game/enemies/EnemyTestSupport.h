#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/data/CGlobalData.h"
#include "game/enemies/CEnemySprite.h"
#include "game/projectiles/CBullet.h"

namespace enemytest {

constexpr float kDt = 1.0f / 60.0f;

// Tuning of the test battle: round numbers, so every expectation can be worked out by hand.
inline const char* kConfig = R"({
 "isUseConfigPlaneData": false, "isConfigLandData": false,
 "ENEMY_KINDS": {
  "EK_DEFAULT": {"mAttack": 3, "mHealthPoint": 10, "mMoveSpeed": 100, "mScoreValue": 100},
  "EK_PLANE02": {"mAttack": 3, "mHealthPoint": 10, "mMoveSpeed": 100, "mScoreValue": 120},
  "EK_PLANE03": {"mAttack": 3, "mHealthPoint": 10, "mMoveSpeed": 100, "mScoreValue": 130},
  "EK_PLANE04": {"mAttack": 3, "mHealthPoint": 10, "mMoveSpeed": 100, "mScoreValue": 140},
  "EK_HELI01": {"mAttack": 4, "mHealthPoint": 20, "mMoveSpeed": 100, "mScoreValue": 200},
  "EK_HELI02": {"mAttack": 4, "mHealthPoint": 20, "mMoveSpeed": 100, "mScoreValue": 200},
  "EK_AIRMINE": {"mAttack": 5, "mHealthPoint": 50, "mMoveSpeed": 200, "mScoreValue": 500},
  "EK_ARMOR": {"mAttack": 6, "mHealthPoint": 80, "mMoveSpeed": 100, "mScoreValue": 800},
  "EK_MINE": {"mAttack": 7, "mHealthPoint": 5, "mMoveSpeed": 100, "mScoreValue": 50},
  "EK_GHOST": {"mAttack": 3, "mHealthPoint": 10, "mMoveSpeed": 100, "mScoreValue": 300}
 },
 "ARMY_DATA": {},
 "LEVEL_DATA": {
  "Level1": {"mBossTime": 100, "mMapSpeed": 50}, "Level2": {"mBossTime": 100, "mMapSpeed": 50},
  "Level3": {"mBossTime": 100, "mMapSpeed": 50}, "Level4": {"mBossTime": 100, "mMapSpeed": 50},
  "Level5": {"mBossTime": 100, "mMapSpeed": 50}, "Level6": {"mBossTime": 100, "mMapSpeed": 50},
  "Level7": {"mBossTime": 100, "mMapSpeed": 50}, "Level8": {"mBossTime": 100, "mMapSpeed": 50},
  "Level9": {"mBossTime": 100, "mMapSpeed": 50}
 }
})";

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-enemy-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(m_path + "/" + name, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::string m_path;
};

// Frames the air enemies name: five banking pictures per set (the ghost's set 10 has two),
// a three-frame explosion, the hit flash, the praise words and the two enemy bullets.
inline void registerFrames() {
    auto& cache = engine::SpriteFrameCache::shared();
    cache.removeAll();
    auto texture = engine::makeRef<engine::Texture2D>("enemy-test", engine::Image{16, 16, {}});
    auto add = [&](const std::string& name, engine::Size size) {
        cache.addSpriteFrame(engine::makeRef<engine::SpriteFrame>(texture, engine::Rect{0, 0, 16, 16}, false,
                                                                  engine::Vec2{}, size),
                             name);
    };
    char name[64];
    for (int picture = 1; picture <= 10; ++picture) {
        const int frames = picture == 10 ? 2 : 5;
        for (int i = 1; i <= frames; ++i) {
            std::snprintf(name, sizeof name, "NPC_Plane%02d_%04d.png", picture, i);
            add(name, {84, 67});
        }
    }
    for (int i = 1; i <= 3; ++i) {
        std::snprintf(name, sizeof name, "Explode01_%02d.png", i);
        add(name, {64, 64});
    }
    add("Flash02_01.png", {16, 16});
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(name, sizeof name, "CN_Assess%02d.png", i);
        add(name, {60, 20});
    }
    add("Bullet_04.png", {8, 8});
    add("Bullet_10.png", {8, 8});
}

// A running scene with a plain layer standing in for the battle layer, over a fresh
// CGlobalData on level 1.
class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        engine::Random::shared().setSeed(20240611);
        registerFrames();
        m_resources.write("ConfigData", kConfig);
        data = CGlobalData::resetForTests(m_store.path(), m_resources.path());
        setLevel(1);
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::shared().reset();
        engine::SpriteFrameCache::shared().removeAll();
    }

    void setLevel(int level) {
        data->setLevelID(static_cast<unsigned>(level - 1));
        data->resetLevelScore();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::shared().step(kDt);
            noteBullets();
        }
    }

    engine::RefPtr<CEnemySprite> spawn(ENEMY_KINDS kind, FLYING_ATTITUDE attitude, engine::Vec2 at,
                                       ENEMY_WEAPON weapon = EW_DEFAULT, int z = 31) {
        auto enemy = CEnemySprite::createEnemy(kind, FLY_DATA{attitude, at.x, at.y, 0.0f, kind}, weapon);
        layer->addChild(enemy, z);
        return enemy;
    }

    // A node where the player would be; enough for the weapons, which only aim at it.
    engine::RefPtr<engine::Node> placeTarget(engine::Vec2 at) {
        auto target = engine::Node::create();
        target->setPosition(at);
        layer->addChild(target, 42, 20000);
        return target;
    }

    bool onLayer(const engine::Node* node) const { return node->getParent() == layer.get(); }

    std::vector<engine::Node*> childrenTagged(int tag) const {
        std::vector<engine::Node*> found;
        for (const auto& child : layer->getChildren())
            if (child->getTag() == tag) found.push_back(child.get());
        return found;
    }

    // Every enemy bullet that has appeared on the layer, in order, with the frame it appeared on.
    struct SeenBullet {
        engine::RefPtr<CBullet> bullet;
        int frame;
        engine::Vec2 start;
    };
    void noteBullets() {
        ++m_frame;
        for (const auto& child : layer->getChildren()) {
            if (child->getTag() != 30000 || m_seen.count(child.get())) continue;
            m_seen.insert(child.get());
            seenBullets.push_back({engine::RefPtr<CBullet>(dynamic_cast<CBullet*>(child.get())), m_frame,
                                   child->getPosition()});
        }
    }

    TempFolder m_store;
    TempFolder m_resources;
    CGlobalData* data = nullptr;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Layer> layer;
    std::vector<SeenBullet> seenBullets;

private:
    int m_frame = 0;
    std::set<const engine::Node*> m_seen;
};

inline engine::Vec2 boxCentre(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

} // namespace enemytest
