#pragma once
// A fresh director, the art pack's sheets, and CGlobalData over a private store and the game's
// documents: the world a battle or a screen of the game runs in, stepped at 60 Hz.
#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/StartScene.h"
#include "game/data/CGlobalData.h"
#include "game/data/DataTestSupport.h"

namespace gameworld {

constexpr float kDt = 1.0f / 60.0f;

inline void stepFrames(int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine::Director::shared().step(dt);
}

// Drops every texture, frame and pending load of an earlier test.
inline void clearAssets() {
    auto& textures = engine::TextureCache::shared();
    textures.waitForAsyncLoads();
    textures.processAsyncCompletions();
    textures.removeAllTextures();
    engine::SpriteFrameCache::shared().removeAll();
}

class GameWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        engine::AudioEngine::shared().setBackend(nullptr);
        engine::Device::setLanguageOverride(engine::LanguageType::English);
        engine::Random::shared().setSeed(424242);
        engine::FileUtils::shared().setSearchPaths({TESSARO_ASSETS_DIR, TESSARO_RESOURCES_DIR});
        clearAssets();
        data = CGlobalData::resetForTests(m_store.path(), TESSARO_RESOURCES_DIR);
    }
    void TearDown() override {
        clearAssets();
        engine::Director::shared().reset();
        engine::Device::clearLanguageOverride();
    }

    // A running scene of its own for the test's nodes.
    engine::RefPtr<engine::Scene> runEmptyScene() {
        auto scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        return scene;
    }

    CGlobalData* data = nullptr;
    TempDir m_store;
};

} // namespace gameworld
