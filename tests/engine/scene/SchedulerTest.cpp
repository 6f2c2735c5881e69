#include <gtest/gtest.h>

#include <algorithm>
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
    // `n` more named probes, kept in `probes` and listed in `expected` in order of scheduling.
    void join(int n, std::vector<RefPtr<Probe>>& probes, std::vector<std::string>& expected) {
        for (int i = 0; i < n; ++i) {
            // Appended: GCC 12 at -O3 warns falsely (-Wrestrict) on "p" + a temporary string.
            const std::string name = std::string("p").append(std::to_string(m_made++));
            probes.push_back(probe(name));
            probes.back()->setName(name);
            expected.push_back(name);
        }
    }
    std::vector<std::string> log;

private:
    int m_made = 0;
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

// Many entries leaving (each from inside its own update) and joining over several steps: the
// survivors and the newcomers still run in order of scheduling, once each, and the count of
// live entries follows.
TEST_F(SchedulerTest, ManyLeavingAndJoiningKeepTheOrderOfScheduling) {
    std::vector<RefPtr<Probe>> probes;
    std::vector<std::string> expected;  // the live probes, in order of scheduling
    auto join = [&](int n) { SchedulerTest::join(n, probes, expected); };
    join(300);
    // Rounds of departures: every k-th live probe leaves during the step.
    for (int k : {3, 2, 5, 2, 7}) {
        std::vector<std::string> leaving;
        for (size_t i = 0; i < expected.size(); i += size_t(k)) leaving.push_back(expected[i]);
        for (auto& p : probes)
            if (std::find(leaving.begin(), leaving.end(), p->getName()) != leaving.end())
                p->hook = [](Probe& self) { self.removeFromParent(); };
        log.clear();
        stepFrames(1);
        EXPECT_EQ(log, expected) << "the step in which every " << k << "th leaves";
        std::erase_if(expected, [&](const std::string& n) {
            return std::find(leaving.begin(), leaving.end(), n) != leaving.end();
        });
        std::erase_if(probes, [](const RefPtr<Probe>& p) { return p->getParent() == nullptr; });
        join(40);
        log.clear();
        stepFrames(1);
        EXPECT_EQ(log, expected) << "the step after every " << k << "th left";
        EXPECT_EQ(Director::shared().getScheduler().entryCount(), expected.size());
    }
}

// A battle's thousands of bullets, dozens leaving and joining every step: the holes they leave
// are closed over several steps, during which the order of scheduling holds at every step, and
// entries that leave or join in the middle of that are neither lost nor fired twice.
TEST_F(SchedulerTest, HolesClosedOverManyStepsKeepTheOrderOfScheduling) {
    std::vector<RefPtr<Probe>> probes;
    std::vector<std::string> expected;
    auto join = [&](int n) { SchedulerTest::join(n, probes, expected); };
    join(4000);
    for (int round = 0; round < 60; ++round) {
        // A tenth leave at once now and then (a screenful flying off), else a few dozen.
        const size_t every = round % 15 == 0 ? 10 : 97;
        std::vector<std::string> leaving;
        for (size_t i = size_t(round) % every; i < expected.size(); i += every) leaving.push_back(expected[i]);
        for (auto& p : probes)
            if (std::binary_search(leaving.begin(), leaving.end(), p->getName(),
                                   [](const std::string& a, const std::string& b) {
                                       return a.size() != b.size() ? a.size() < b.size() : a < b;
                                   }))
                p->hook = [](Probe& self) { self.removeFromParent(); };
        log.clear();
        stepFrames(1);
        ASSERT_EQ(log, expected) << "round " << round;
        std::erase_if(expected, [&](const std::string& n) {
            return std::find(leaving.begin(), leaving.end(), n) != leaving.end();
        });
        std::erase_if(probes, [](const RefPtr<Probe>& p) { return p->getParent() == nullptr; });
        join(60);
        ASSERT_EQ(Director::shared().getScheduler().entryCount(), expected.size()) << "round " << round;
    }
    log.clear();
    stepFrames(1);
    EXPECT_EQ(log, expected);
}

// A dropped callback that held the last reference to a node kills that node's entries while the
// dead ones are reaped; the holes closed in the same reap move those entries' slots, and the
// next reap must still find them where they went, not where they were.
TEST_F(SchedulerTest, EntriesKilledWhileDeadCallbacksGoAreReapedAfterTheirSlotsMoved) {
    std::vector<RefPtr<Probe>> probes;
    std::vector<std::string> staying;
    for (int i = 0; i < 150; ++i) {
        const std::string name = std::string("p").append(std::to_string(i));
        probes.push_back(probe(name));
        if (i % 2 == 1) staying.push_back(name);
    }
    // Held by one callback alone, with its own entry after every probe's.
    auto holder = Node::create();
    scene->addChild(holder);
    {
        auto held = Node::create();
        held->schedule([](float) {}, "idle");
        holder->schedule([keep = held](float) {}, "hold");
    }
    auto last = probe("last");
    staying.push_back("last");
    // Half the probes leave in one step, and the holder's callback goes with them: enough holes
    // to close them up in the reap that releases the held node.
    for (size_t i = 0; i < probes.size(); i += 2) probes[i]->hook = [](Probe& self) { self.removeFromParent(); };
    probes[0]->hook = [&holder](Probe& self) {
        holder->unschedule("hold");
        self.removeFromParent();
    };
    stepFrames(2);
    // A newcomer (its entry recycled from the dead), a crowd after it, and most of the crowd
    // leaving, so the holes are closed again; then the newcomer is unscheduled: it must fire no
    // more.
    auto newcomer = probe("newcomer");
    staying.push_back("newcomer");
    std::vector<RefPtr<Probe>> crowd;
    for (int i = 0; i < 200; ++i) {
        crowd.push_back(probe(std::string("q").append(std::to_string(i))));
        if (i % 4 == 0) staying.push_back(std::string("q").append(std::to_string(i)));
        else crowd.back()->hook = [](Probe& self) { self.removeFromParent(); };
    }
    stepFrames(1);
    newcomer->unscheduleUpdate();
    std::erase(staying, "newcomer");
    for (int round = 0; round < 3; ++round) {
        log.clear();
        stepFrames(1);
        ASSERT_EQ(log, staying) << "round " << round;
    }
    EXPECT_EQ(Director::shared().getScheduler().entryCount(), staying.size());
}

// Counts itself out when destroyed.
class Tracker : public Ref {
public:
    Tracker(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~Tracker() override { m_log.push_back("released " + m_name); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// An entry dropped during a step, before or after its own turn, keeps its callback (and what the
// callback holds) to the end of that step; then the dead callbacks go, in order of scheduling.
TEST_F(SchedulerTest, DroppedCallbacksAreReleasedAtTheEndOfTheStepInOrderOfScheduling) {
    auto node = Node::create();
    scene->addChild(node);
    auto hold = [&](const std::string& name) { return makeRef<Tracker>(log, name); };
    node->schedule([&, t = hold("first")](float) { log.push_back("first"); }, "first");
    node->schedule([&](float) {
        log.push_back("dropper");
        node->unschedule("third");
        node->unschedule("first");
        node->unschedule("dropper");
    }, "dropper");
    node->schedule([&, t = hold("third")](float) { log.push_back("third"); }, "third");
    node->schedule([&](float) { log.push_back("last"); }, "last");
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "dropper", "last", "released first", "released third"}));
    log.clear();
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"last"}));
    EXPECT_EQ(Director::shared().getScheduler().entryCount(), 1u);
}

// Entries made during a step wait for the next one; dropped in that same step (unscheduled, or
// their node removed with cleanup) they never fire at all.
TEST_F(SchedulerTest, EntriesMadeAndDroppedInOneStepNeverFire) {
    auto maker = probe("maker");
    RefPtr<Probe> doomed;
    RefPtr<Probe> kept;
    auto node = Node::create();
    scene->addChild(node);
    maker->hook = [&](Probe&) {
        if (doomed) return;
        doomed = probe("doomed");
        kept = probe("kept");
        node->schedule([&](float) { log.push_back("timer"); }, "timer");
    };
    auto dropper = probe("dropper");
    dropper->hook = [&](Probe&) {
        if (!doomed || doomed->getParent() == nullptr) return;
        doomed->removeFromParent();
        node->unschedule("timer");
    };
    stepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"maker", "dropper", "maker", "dropper", "kept"}));
    EXPECT_FALSE(node->isScheduled("timer"));
    EXPECT_FALSE(doomed->isUpdateScheduled());
    EXPECT_EQ(Director::shared().getScheduler().entryCount(), 3u);
}

// A running node that nothing holds (its count is 0) is updated and left alone: the scheduler's
// hold on it during the call must not be the one that deletes it.
TEST_F(SchedulerTest, ARunningNodeNothingHoldsOutlivesItsUpdates) {
    std::vector<std::string> released;
    struct Loose : Probe {
        Loose(std::vector<std::string>& log, std::vector<std::string>& released) : Probe("loose", log), gone(released) {}
        ~Loose() override { gone.push_back("loose"); }
        std::vector<std::string>& gone;
    };
    auto* loose = new Loose(log, released);
    loose->onEnter();
    loose->scheduleUpdate();
    loose->schedule([&](float) { log.push_back("timer"); }, "timer");
    stepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"loose", "timer", "loose", "timer"}));
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(loose->referenceCount(), 0);
    loose->onExit();
    delete loose;
    EXPECT_EQ(released, (std::vector<std::string>{"loose"}));
    EXPECT_EQ(Director::shared().getScheduler().entryCount(), 0u);
}

// Steps that run time backwards (only a caller of the scheduler itself can make one) carry the
// time over: an every-step callback of a node gets the same times as one of no node.
TEST_F(SchedulerTest, EveryStepCallbacksCarryOverTimeThatRanBack) {
    auto node = Node::create();
    scene->addChild(node);
    std::vector<float> ofNode, ofNone;
    node->schedule([&](float dt) { ofNode.push_back(dt); }, "tick");
    Scheduler& scheduler = Director::shared().getScheduler();
    scheduler.schedule([&](float dt) { ofNone.push_back(dt); }, nullptr, 0, Scheduler::kRepeatForever, 0, "tick");
    const std::vector<float> steps = {0.1f, -0.3f, 0.5f, -0.1f, -0.2f, 0.25f, 0.2f, 0.0f};
    for (float dt : steps) scheduler.update(dt);
    // The general rule: time adds up in double; a call comes once the sum is not below zero
    // and takes all of it.
    std::vector<float> expected;
    double sum = 0;
    for (float dt : steps) {
        sum += dt;
        if (sum + 1e-6 < 0) continue;
        expected.push_back(static_cast<float>(sum));
        sum = 0;
    }
    EXPECT_EQ(ofNode, expected);
    EXPECT_EQ(ofNone, expected);
}

// A callback that holds a node with entries of its own: dropping the callback releases the node,
// whose entries then die and release what they hold in turn. Nothing is left behind.
TEST_F(SchedulerTest, CallbacksHoldingNodesWithEntriesAreAllReleased) {
    const long before = Ref::liveCount();
    {
        auto owner = Node::create();
        scene->addChild(owner);
        auto held = Node::create();  // not in the scene: held only by the callback below
        held->schedule([t = makeRef<Tracker>(log, "inner")](float) {}, "inner");
        owner->schedule([h = held](float) {}, "outer");
        held = nullptr;
        stepFrames(1);
        owner->removeFromParent();
    }
    stepFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"released inner"}));
    EXPECT_EQ(Director::shared().getScheduler().entryCount(), 0u);
    EXPECT_EQ(Ref::liveCount(), before);
}

// Everything unscheduled from inside a callback: nothing fires after it, neither later in that
// step nor entries made earlier in it; the scheduler then takes new entries as usual.
TEST_F(SchedulerTest, UnschedulingEverythingFromInsideAStep) {
    auto a = probe("a");
    RefPtr<Probe> late;
    a->hook = [&](Probe&) { late = probe("late"); };
    auto b = probe("b");
    b->hook = [&](Probe&) { Director::shared().getScheduler().unscheduleAll(); };
    auto c = probe("c");
    stepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Director::shared().getScheduler().entryCount(), 0u);
    EXPECT_FALSE(late->isUpdateScheduled());
    c->scheduleUpdate();
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace
} // namespace engine
