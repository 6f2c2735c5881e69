#pragma once
// A running scene with a plain layer standing in for the battle layer, over a fresh CGlobalData
// with round tuning numbers, and the few frames helicopters and ground units name.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/data/CGlobalData.h"
#include "game/data/DataTestSupport.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"

namespace heliarmy {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kPlayerTag = 20000;
constexpr int kEnemyBulletTag = 30000;
constexpr int kPlayerBulletTag = 40000;

inline const char* kConfig = R"({
 "isUseConfigPlaneData": false, "isConfigLandData": false,
 "ENEMY_KINDS": {
  "EK_HELI01": {"mAttack": 4, "mHealthPoint": 20, "mMoveSpeed": 100, "mScoreValue": 200},
  "EK_HELI02": {"mAttack": 6, "mHealthPoint": 30, "mMoveSpeed": 100, "mScoreValue": 300}
 },
 "ARMY_DATA": {
  "AK_DEFAULT": {"mAttack": 10, "mHealthPoint": 40, "mMoveSpeed": 10, "mScoreValue": 300},
  "AK_MISSILEARMY": {"mAttack": 12, "mHealthPoint": 50, "mMoveSpeed": 10, "mScoreValue": 400},
  "AK_GREENGUN01": {"mAttack": 10, "mHealthPoint": 60, "mMoveSpeed": 10, "mScoreValue": 350},
  "AK_GREENGUN02": {"mAttack": 12, "mHealthPoint": 70, "mMoveSpeed": 10, "mScoreValue": 400},
  "AK_BATTERY01": {"mAttack": 14, "mHealthPoint": 90, "mMoveSpeed": 10, "mScoreValue": 500},
  "AK_BATTERY02": {"mAttack": 16, "mHealthPoint": 110, "mMoveSpeed": 120, "mScoreValue": 600},
  "AK_BUNKER01": {"mAttack": 15, "mHealthPoint": 150, "mMoveSpeed": 10, "mScoreValue": 700},
  "AK_BUNKER02": {"mAttack": 18, "mHealthPoint": 180, "mMoveSpeed": 10, "mScoreValue": 800}
 },
 "LEVEL_DATA": {
  "Level1": {"mBossTime": 100, "mMapSpeed": 50}, "Level2": {"mBossTime": 100, "mMapSpeed": 50},
  "Level3": {"mBossTime": 100, "mMapSpeed": 50}, "Level4": {"mBossTime": 100, "mMapSpeed": 50},
  "Level5": {"mBossTime": 100, "mMapSpeed": 50}, "Level6": {"mBossTime": 100, "mMapSpeed": 50},
  "Level7": {"mBossTime": 100, "mMapSpeed": 50}, "Level8": {"mBossTime": 100, "mMapSpeed": 50},
  "Level9": {"mBossTime": 100, "mMapSpeed": 50}
 }
})";

// Ground kinds whose set has cap frames.
inline bool isCapped(int kind) { return kind == 2 || kind == 3; }

// Helicopter bodies at the catalogue's size, a propeller, the shadow, every ground set (body,
// second body, turret, wreck, second wreck, and for the capped guns cap pictures 10..16), three
// frames of each explosion and the hit flash.
inline void registerFrames() {
    auto& cache = engine::SpriteFrameCache::shared();
    cache.removeAll();
    auto texture = engine::makeRef<engine::Texture2D>("heli-army-test", engine::Image{16, 16, {}});
    auto add = [&](const std::string& name, engine::Size size) {
        cache.addSpriteFrame(
            engine::makeRef<engine::SpriteFrame>(texture, engine::Rect{0, 0, 16, 16}, false, engine::Vec2{}, size),
            name);
    };
    add("NPC_Plane07.png", {38, 96});
    add("NPC_Plane08.png", {38, 96});
    add("Propeller.png", {60, 60});
    add("Shadow_H.png", {38, 96});
    char name[64];
    for (int kind = 0; kind < 8; ++kind) {
        auto tank = [&](int number, engine::Size size) {
            std::snprintf(name, sizeof name, "NPC_Tank%02d_%02d.png", kind + 1, number);
            add(name, size);
        };
        for (int number : {1, 2, 4, 5}) tank(number, {80, 120});
        tank(3, {30, 60});
        if (isCapped(kind))
            for (int number = 10; number <= 16; ++number) tank(number, {80, 120});
    }
    for (int i = 1; i <= 3; ++i) {
        std::snprintf(name, sizeof name, "Explode01_%02d.png", i);
        add(name, {64, 64});
        std::snprintf(name, sizeof name, "Explode02_%02d.png", i);
        add(name, {96, 96});
    }
    add("Flash02_01.png", {16, 16});
}

class HeliArmyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        engine::AudioEngine::shared().setBackend(nullptr);
        engine::Random::shared().setSeed(20240612);
        registerFrames();
        m_resources.write("ConfigData", kConfig);
        data = CGlobalData::resetForTests(m_store.path(), m_resources.path());
        data->setLevelID(0);
        data->resetLevelScore();
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::shared().reset();
        engine::SpriteFrameCache::shared().removeAll();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::shared().step(kDt);
            ++frame;
            noteBullets();
        }
    }
    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // A node where the player would be: enough to be aimed at, and never hurt.
    engine::RefPtr<engine::Node> placeTarget(engine::Vec2 at) {
        auto target = engine::Node::create();
        target->setPosition(at);
        layer->addChild(target, 42, kPlayerTag);
        return target;
    }

    // A real plane, flying and hittable, whose own gun is silenced so only the enemy under
    // test acts.
    engine::RefPtr<CPlayerSprite> placePlayer(engine::Vec2 at) {
        auto player = CPlayerSprite::createPlayer(PK_DEFAULT);
        layer->addChild(player, 42, kPlayerTag);
        player->stopAllActions();
        player->unschedule("playerUpdate");
        player->setPosition(at);
        player->activatePlayer();
        return player;
    }

    // A player bullet that stands still where it is put, so it hits whatever it meets there.
    engine::RefPtr<CBullet> placePlayerBullet(engine::Vec2 at, int attack) {
        auto bullet = CBullet::createBullet(kPlayerBulletTag, BULLET_DATA{BT_DEFAULT, 0.0f, {0, 1}, attack, 0.0f},
                                            BT_DEFAULT);
        bullet->setPosition(at);
        layer->addChild(bullet, 40, kPlayerBulletTag);
        return bullet;
    }

    bool onLayer(const engine::Node* node) const { return node->getParent() == layer.get(); }

    size_t countTagged(int tag) const {
        size_t n = 0;
        for (const auto& child : layer->getChildren()) n += child->getTag() == tag;
        return n;
    }

    // Every enemy bullet that has appeared on the layer, in order, with the frame it appeared on.
    struct SeenBullet {
        engine::RefPtr<CBullet> bullet;
        int frame;
        engine::Vec2 start;
        BULLET_DATA data;
    };
    void noteBullets() {
        for (const auto& child : layer->getChildren()) {
            if (child->getTag() != kEnemyBulletTag || m_seen.count(child.get())) continue;
            m_seen.insert(child.get());
            auto* bullet = dynamic_cast<CBullet*>(child.get());
            ASSERT_NE(bullet, nullptr);
            seenBullets.push_back({engine::RefPtr<CBullet>(bullet), frame, bullet->getPosition(), bullet->getData()});
        }
    }
    // Sizes of the groups of bullets that appeared on one frame each.
    std::vector<int> volleys() const {
        std::vector<int> sizes;
        int last = -1;
        for (const auto& seen : seenBullets) {
            if (seen.frame != last) sizes.push_back(0);
            ++sizes.back();
            last = seen.frame;
        }
        return sizes;
    }

    TempDir m_store;
    TempDir m_resources;
    CGlobalData* data = nullptr;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Layer> layer;
    std::vector<SeenBullet> seenBullets;
    int frame = 0;

private:
    std::set<const engine::Node*> m_seen;
};

inline engine::Vec2 boxCentre(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

} // namespace heliarmy
