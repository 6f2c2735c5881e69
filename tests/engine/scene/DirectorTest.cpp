#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/WorldFixture.h"

namespace engine {
namespace {

using testing::stepFrames;

// Logs entering, leaving and updates under its name.
class LoggingScene : public Scene {
public:
    LoggingScene(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {
        scheduleUpdate();
    }
    void onEnter() override {
        Scene::onEnter();
        m_log.push_back(m_name + " enter");
    }
    void onExit() override {
        Scene::onExit();
        m_log.push_back(m_name + " exit");
    }
    void update(float) override { ++updates; }
    int updates = 0;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override { Director::shared().reset(); }
    Director& director = Director::shared();
    std::vector<std::string> log;
};

TEST_F(DirectorTest, DefaultsOfTheDesignFrame) {
    EXPECT_EQ(director.getVisibleSize(), (Size{480, 800}));
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    director.setDesignResolution(320, 480);
    EXPECT_EQ(Scene::create()->getContentSize(), (Size{320, 480}));
    director.step(0.02f);
    EXPECT_FLOAT_EQ(director.getDeltaTime(), 0.02f);
    director.step(-1.0f);  // a clock that went backwards moves nothing
    EXPECT_EQ(director.getDeltaTime(), 0.0f);
}

TEST_F(DirectorTest, ReplaceTakesEffectAtTheStartOfTheNextStep) {
    auto first = makeRef<LoggingScene>("first", log);
    auto second = makeRef<LoggingScene>("second", log);
    director.runWithScene(first);
    EXPECT_EQ(director.getRunningScene(), first.get());
    stepFrames(1);
    director.replaceScene(second);
    EXPECT_EQ(director.getRunningScene(), first.get());
    EXPECT_EQ(director.getNextScene(), second.get());
    stepFrames(1);
    EXPECT_EQ(director.getRunningScene(), second.get());
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "first exit", "second enter"}));
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 1);
    // The old scene was cleaned up: no more updates even if it is kept.
    EXPECT_FALSE(first->isUpdateScheduled());
}

TEST_F(DirectorTest, LastReplaceInAStepWins) {
    auto first = makeRef<LoggingScene>("first", log);
    director.runWithScene(first);
    director.replaceScene(makeRef<LoggingScene>("skipped", log));
    auto last = makeRef<LoggingScene>("last", log);
    director.replaceScene(last);
    stepFrames(1);
    EXPECT_EQ(director.getRunningScene(), last.get());
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "first exit", "last enter"}));
}

TEST_F(DirectorTest, FadeRunsItsDurationThenReplaces) {
    auto loading = makeRef<LoggingScene>("loading", log);
    auto next = makeRef<LoggingScene>("menu", log);
    director.runWithScene(loading);
    auto fade = TransitionFade::create(4.0f, next);
    director.replaceScene(fade);
    stepFrames(1);
    EXPECT_EQ(director.getRunningScene(), fade.get());
    EXPECT_EQ(log, (std::vector<std::string>{"loading enter", "menu enter"}));
    EXPECT_FALSE(director.getEventDispatcher().isEnabled());

    // Dark in the middle, out scene before it, in scene after it.
    RecordingRenderer recorder;
    stepFrames(119);
    EXPECT_EQ(fade->overlayOpacity(), 255);
    stepFrames(60);
    EXPECT_NEAR(fade->overlayOpacity(), 128, 1);
    director.drawScene(recorder);
    EXPECT_EQ(recorder.lastFrame().meshCount(), 1u);

    stepFrames(60);  // 4.0 s: the transition ends, the replace is applied on the next step
    EXPECT_TRUE(fade->isFinished());
    EXPECT_EQ(director.getRunningScene(), fade.get());
    stepFrames(1);
    EXPECT_EQ(director.getRunningScene(), next.get());
    EXPECT_EQ(log, (std::vector<std::string>{"loading enter", "menu enter", "loading exit"}));
    EXPECT_TRUE(director.getEventDispatcher().isEnabled());
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(loading->isRunning());
    // Both scenes ran under the transition.
    EXPECT_EQ(loading->updates, 240);
    EXPECT_EQ(next->updates, 241);
}

TEST_F(DirectorTest, ReplacingAFadeMidwayExitsBothOfItsScenes) {
    auto a = makeRef<LoggingScene>("a", log);
    auto b = makeRef<LoggingScene>("b", log);
    auto c = makeRef<LoggingScene>("c", log);
    director.runWithScene(a);
    director.replaceScene(TransitionFade::create(1.0f, b));
    stepFrames(10);
    director.replaceScene(c);
    stepFrames(1);
    EXPECT_EQ(director.getRunningScene(), c.get());
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_TRUE(c->isRunning());
}

TEST_F(DirectorTest, StoppedAnimationIsAFlagForTheRuntime) {
    director.stopAnimation();
    EXPECT_FALSE(director.isAnimating());
    director.startAnimation();
    EXPECT_TRUE(director.isAnimating());
}

TEST_F(DirectorTest, ResetDropsEverything) {
    const long before = Ref::liveCount();
    {
        auto s = Scene::create();
        auto layer = Layer::create();
        layer->setTouchEnabled(true);
        s->addChild(layer);
        director.runWithScene(s);
        director.replaceScene(TransitionFade::create(1.0f, Scene::create()));
        director.pause();
        stepFrames(3);
    }
    director.reset();
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_FALSE(director.isPaused());
    EXPECT_EQ(director.getTotalFrames(), 0u);
    EXPECT_EQ(director.getEventDispatcher().listenerCount(), 0u);
    EXPECT_EQ(Ref::liveCount(), before);
}

} // namespace
} // namespace engine
