#pragma once
// A running scene on a fresh director, with helpers to touch it and to draw it.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine::uitest {

constexpr float kDt = 1.0f / 60.0f;

inline void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Director::shared().step(kDt);
}

inline EventDispatcher& input() { return Director::shared().getEventDispatcher(); }

// One finger pressed at `from`, moved through `path`, lifted at the last point.
inline void tap(Vec2 at, int id = 1) {
    input().dispatchTouchBegan(id, at);
    input().dispatchTouchEnded(id, at);
}
inline void drag(Vec2 from, const std::vector<Vec2>& path, int id = 1) {
    input().dispatchTouchBegan(id, from);
    for (Vec2 p : path) input().dispatchTouchMoved(id, p);
    input().dispatchTouchEnded(id, path.empty() ? from : path.back());
}

// A frame of w x h over its own texture (size only).
inline RefPtr<SpriteFrame> makeFrame(float w, float h, const std::string& name = "ui-test.png") {
    auto texture = makeRef<Texture2D>(name, Image{int(w), int(h), {}});
    return SpriteFrame::fromTexture(texture);
}

inline const DrawList& drawFrame() { return Director::shared().getRenderer().buildFrame(Director::shared().getRunningScene()); }

template <class T>
std::vector<T> commandsOf(const DrawList& list) {
    std::vector<T> out;
    for (const DrawCommand& c : list.commands())
        if (const T* t = std::get_if<T>(&c)) out.push_back(*t);
    return out;
}

class UiFixture : public ::testing::Test {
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
        TextureCache::shared().setDecoder(nullptr);
        TextureCache::shared().removeAllTextures();
    }

    RefPtr<Scene> scene;
};

} // namespace engine::uitest
