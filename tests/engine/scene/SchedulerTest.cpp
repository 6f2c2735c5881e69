#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/WorldFixture.h"

namespace engine {
namespace {

using testing::stepFrames;

// Logs its updates and runs an optional hook inside them.
class Probe : public Node {
public:
    Probe(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    // The hook runs first, so a node that removes itself still logs (and so touches itself).
    void update(float) override {
        if (hook) hook(*this);
        m_log.push_back(m_name);
    }
    std::function<void(Probe&)> hook;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class SchedulerTest : public testing::WorldFixture {
protected:
    RefPtr<Probe> probe(const std::string& name, Node* parent = nullptr) {
        auto p = makeRef<Probe>(name, log);
        (parent ? parent : scene.get())->addChild(p);
        p->scheduleUpdate();
        return p;
    }
    std::vector<std::string> log;
};

TEST_F(SchedulerTest, UpdatesRunInOrderOfSchedulingNotChildOrder) {
    auto c = makeRef<Probe>("c", log);
    auto a = makeRef<Probe>("a", log);
    auto b = makeRef<Probe>("b", log);
    b->scheduleUpdate();
    a->scheduleUpdate();
    c->scheduleUpdate();
    scene->addChild(a, 3);
    scene->addChild(b, 1);
    scene->addChild(c, 2);
    stepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c", "b", "a", "c"}));
}

TEST_F(SchedulerTest, NodesOutsideTheRunningSceneAreNotUpdated) {
    auto loose = makeRef<Probe>("loose", log);
    loose->scheduleUpdate();
    stepFrames(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, NodeRemovingItselfDuringUpdate) {
    auto a = probe("a");
    auto b = probe("b");
    a->hook = [](Probe& self) { self.removeFromParent(); };
    a = nullptr;  // the scene held the last reference
    stepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(SchedulerTest, NodeRemovedBySiblingIsNotUpdatedLaterThatFrame) {
    auto a = probe("a");
    auto b = probe("b");
    auto c = probe("c");
    a->hook = [&](Probe&) { b->removeFromParent(); };
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    // Even re-added without cleanup in the same frame it waits: its entry was dropped.
    EXPECT_FALSE(b->isUpdateScheduled());
}

TEST_F(SchedulerTest, NodeRemovingItsParentDuringUpdate) {
    auto parent = probe("parent");
    auto child = probe("child", parent.get());
    auto other = probe("other");
    child->hook = [](Probe& self) { self.getParent()->removeFromParent(); };
    parent = nullptr;  // the scene owns them now
    child = nullptr;
    stepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child", "other", "other"}));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, RemovalWithoutCleanupOnlyPauses) {
    auto a = probe("a");
    a->removeFromParentAndCleanup(false);
    stepFrames(1);
    scene->addChild(a);
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(SchedulerTest, EntriesMadeDuringAStepStartOnTheNext) {
    auto a = probe("a");
    RefPtr<Probe> late;
    a->hook = [&](Probe&) {
        if (!late) late = probe("late");
    };
    stepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "late"}));
}

TEST_F(SchedulerTest, TimedCallbacksFireOnInterval) {
    std::vector<uint64_t> fired;
    auto node = Node::create();
    scene->addChild(node);
    node->schedule([&](float) { fired.push_back(Director::shared().getTotalFrames()); }, 0.5f, "tick");
    stepFrames(120);
    EXPECT_EQ(fired, (std::vector<uint64_t>{30, 60, 90, 120}));
    // Steps whose float sum falls a hair short of the interval still fire on time.
    fired.clear();
    node->schedule([&](float) { fired.push_back(Director::shared().getTotalFrames()); }, 0.3f, "tick");
    stepFrames(9, 0.1f);
    EXPECT_EQ(fired, (std::vector<uint64_t>{123, 126, 129}));
}

TEST_F(SchedulerTest, DelayAndRepeatCountTheCalls) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<uint64_t> frames;
    };
    const std::vector<Case> cases = {
        {0.1f, 2, 0.2f, {12, 18, 24}},
        {0.0f, 3, 0.0f, {1, 2, 3, 4}},
        {0.25f, 0, 0.0f, {15}},
        {0.0f, 0, 1.0f, {60}},
    };
    for (const Case& c : cases) {
        Director::shared().reset();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        std::vector<uint64_t> fired;
        auto node = Node::create();
        scene->addChild(node);
        node->schedule([&](float) { fired.push_back(Director::shared().getTotalFrames()); }, c.interval, c.repeat,
                       c.delay, "k");
        stepFrames(100);
        EXPECT_EQ(fired, c.frames) << "interval " << c.interval << " repeat " << c.repeat;
        EXPECT_FALSE(node->isScheduled("k"));
    }
}

TEST_F(SchedulerTest, ScheduleOnceAndUnscheduleFromInside) {
    auto node = Node::create();
    scene->addChild(node);
    int once = 0, selfStopping = 0;
    node->scheduleOnce([&](float) { ++once; }, 0.1f, "once");
    node->schedule([&](float) {
        if (++selfStopping == 3) node->unschedule("self");
    }, "self");
    stepFrames(30);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(selfStopping, 3);
}

TEST_F(SchedulerTest, RescheduleFromInsideItsOwnCallback) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    std::function<void(float)> tick = [&](float) {
        ++calls;
        node->schedule(tick, 0.5f, "tick");
    };
    node->schedule(tick, 0.1f, "tick");
    stepFrames(36);  // 0.1 s, then 0.5 s
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, PausingStopsUpdatesAndActionsNotTheClock) {
    auto a = probe("a");
    a->runAction(MoveBy::create(1.0f, {60, 0}));
    stepFrames(30);
    Director::shared().pause();
    stepFrames(30);
    EXPECT_TRUE(Director::shared().isPaused());
    EXPECT_EQ(log.size(), 30u);
    EXPECT_NEAR(a->getPositionX(), 30, 1e-3);
    Director::shared().resume();
    stepFrames(30);
    EXPECT_EQ(log.size(), 60u);
    EXPECT_EQ(a->getPositionX(), 60);
}

TEST_F(SchedulerTest, PausedNodeHoldsOnlyItself) {
    auto a = probe("a");
    auto b = probe("b", a.get());
    a->pause();
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    a->resume();
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "b"}));
}

TEST_F(SchedulerTest, CleanupUnschedulesTheWholeSubtree) {
    auto a = probe("a");
    auto b = probe("b", a.get());
    b->schedule([&](float) { log.push_back("timer"); }, "timer");
    a->removeFromParent();
    EXPECT_FALSE(b->isUpdateScheduled());
    EXPECT_FALSE(b->isScheduled("timer"));
    EXPECT_EQ(Director::shared().getScheduler().entryCount(), 0u);
}

} // namespace
} // namespace engine
