#pragma once
// A running scene on a fresh director, stepped at a fixed 60 Hz.
#include <gtest/gtest.h>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

constexpr float kDt = 1.0f / 60.0f;

inline void stepFrames(int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i) Director::shared().step(dt);
}

// A frame over its own texture (no pixels), optionally registered in the frame cache.
inline RefPtr<SpriteFrame> makeFrame(float w, float h, const std::string& cacheName = {}) {
    auto texture = makeRef<Texture2D>(cacheName.empty() ? "test.png" : cacheName, Image{int(w), int(h), {}});
    auto frame = SpriteFrame::fromTexture(texture);
    if (!cacheName.empty()) SpriteFrameCache::shared().addSpriteFrame(frame, cacheName);
    return frame;
}

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        scene = nullptr;
        Director::shared().reset();
        SpriteFrameCache::shared().removeAll();
    }

    RefPtr<Scene> scene;
};

} // namespace engine::testing
