#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/WorldFixture.h"

namespace engine {
namespace {

// A layer that logs the touches and keys it hears.
class LogLayer : public Layer {
public:
    LogLayer(std::string name, std::vector<std::string>& log, bool claims = true)
        : m_name(std::move(name)), m_log(log), m_claims(claims) {}
    bool onTouchBegan(Touch* t, Event*) override {
        m_log.push_back(m_name + " began");
        lastDelta = t->getDelta();
        return m_claims;
    }
    void onTouchMoved(Touch* t, Event*) override {
        if (onMove) onMove();
        m_log.push_back(m_name + " moved");
        lastDelta = t->getDelta();
    }
    void onTouchEnded(Touch*, Event*) override { m_log.push_back(m_name + " ended"); }
    void onTouchCancelled(Touch*, Event*) override { m_log.push_back(m_name + " cancelled"); }
    void onKeyReleased(int code, Event*) override { m_log.push_back(m_name + " key " + std::to_string(code)); }

    Vec2 lastDelta;
    std::function<void()> onMove;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    bool m_claims;
};

class InputTest : public testing::WorldFixture {
protected:
    RefPtr<LogLayer> layer(const std::string& name, int z, bool swallow = true, bool claims = true) {
        auto l = makeRef<LogLayer>(name, log, claims);
        l->setSwallowsTouches(swallow);
        l->setTouchEnabled(true);
        scene->addChild(l, z);
        return l;
    }
    void tap(int id = 0, Vec2 at = {100, 100}) {
        dispatcher().dispatchTouchBegan(id, at);
        dispatcher().dispatchTouchEnded(id, at);
    }
    static EventDispatcher& dispatcher() { return Director::shared().getEventDispatcher(); }
    std::vector<std::string> log;
};

TEST_F(InputTest, TopmostSwallowerTakesTheWholeTouch) {
    auto bottom = layer("bottom", 0);
    auto top = layer("top", 5);
    dispatcher().dispatchTouchBegan(1, {10, 10});
    dispatcher().dispatchTouchMoved(1, {15, 12});
    dispatcher().dispatchTouchEnded(1, {15, 12});
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "top moved", "top ended"}));
    EXPECT_EQ(top->lastDelta, (Vec2{5, 2}));
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

TEST_F(InputTest, DrawOrderDecidesNotAdditionOrder) {
    auto child = makeRef<LogLayer>("child", log);
    auto front = layer("front", 1);
    auto back = layer("back", -1);
    back->addChild(child, 3);  // drawn after `back`, before `front`
    child->setTouchEnabled(true);
    for (auto* l : {front.get(), back.get(), child.get()}) l->setSwallowsTouches(false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "child began", "back began", "front ended",
                                             "child ended", "back ended"}));
}

TEST_F(InputTest, NonClaimingListenersLetTheTouchThrough) {
    auto bottom = layer("bottom", 0);
    auto top = layer("top", 5, true, false);
    dispatcher().dispatchTouchBegan(1, {10, 10});
    dispatcher().dispatchTouchMoved(1, {11, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "bottom began", "bottom moved"}));
}

TEST_F(InputTest, InvisibleOrDetachedListenersAreSkipped) {
    auto bottom = layer("bottom", 0);
    auto hidden = layer("hidden", 5);
    auto holder = Node::create();
    holder->setVisible(false);
    auto nested = makeRef<LogLayer>("nested", log);
    holder->addChild(nested);
    nested->setTouchEnabled(true);
    scene->addChild(holder, 10);
    auto detached = makeRef<LogLayer>("detached", log);
    detached->setTouchEnabled(true);
    hidden->setVisible(false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"bottom began", "bottom ended"}));
}

TEST_F(InputTest, RemovingTheLayerDuringItsHandlerIsSafe) {
    auto bottom = layer("bottom", 0);
    auto top = layer("top", 5);
    top->onMove = [t = top.get()] { t->removeFromParent(); };
    top = nullptr;  // the scene holds the only reference
    dispatcher().dispatchTouchBegan(1, {10, 10});
    dispatcher().dispatchTouchMoved(1, {12, 10});
    dispatcher().dispatchTouchMoved(1, {14, 10});
    dispatcher().dispatchTouchEnded(1, {14, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "top moved"}));
    tap(2);
    EXPECT_EQ(log.back(), "bottom ended");
}

TEST_F(InputTest, DisablingTouchesDropsTheListener) {
    auto top = layer("top", 5);
    top->setTouchEnabled(false);
    tap();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(InputTest, FixedPrioritiesSurroundTheSceneGraph) {
    auto graph = layer("graph", 0, false);
    auto early = EventListenerTouchOneByOne::create();
    early->onTouchBegan = [&](Touch*, Event*) { log.push_back("early"); return false; };
    auto late = EventListenerTouchOneByOne::create();
    late->onTouchBegan = [&](Touch*, Event*) { log.push_back("late"); return false; };
    dispatcher().addEventListenerWithFixedPriority(late, 10);
    dispatcher().addEventListenerWithFixedPriority(early, -10);
    dispatcher().dispatchTouchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"early", "graph began", "late"}));
    dispatcher().removeEventListener(early.get());
    dispatcher().removeEventListener(late.get());
}

TEST_F(InputTest, TouchesWaitOutATransition) {
    auto top = layer("top", 5);
    dispatcher().dispatchTouchBegan(1, {10, 10});
    dispatcher().setEnabled(false);
    tap(2);
    dispatcher().setEnabled(true);
    dispatcher().dispatchTouchEnded(1, {10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "top cancelled"}));
}

TEST_F(InputTest, KeyReleaseReachesEveryRunningListenerUntilStopped) {
    auto bottom = makeRef<LogLayer>("bottom", log);
    auto top = makeRef<LogLayer>("top", log);
    scene->addChild(bottom, 0);
    scene->addChild(top, 1);
    bottom->setKeypadEnabled(true);
    top->setKeypadEnabled(true);
    dispatcher().dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(log, (std::vector<std::string>{"top key 6", "bottom key 6"}));

    log.clear();
    auto stopper = EventListenerKeyboard::create();
    stopper->onKeyReleased = [&](int, Event* e) {
        log.push_back("stopper");
        e->stopPropagation();
    };
    dispatcher().addEventListenerWithFixedPriority(stopper, -1);
    dispatcher().dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(log, (std::vector<std::string>{"stopper"}));
    dispatcher().removeEventListener(stopper.get());
}

TEST_F(InputTest, AccelerometerReadingsReachEnabledLayers) {
    struct Tilt : Layer {
        void onAcceleration(const Acceleration& a, Event*) override { seen = a.x; }
        double seen = 0;
    };
    auto tilt = makeRef<Tilt>();
    scene->addChild(tilt);
    dispatcher().dispatchAcceleration({0.5, 0, -1});
    EXPECT_EQ(tilt->seen, 0);
    tilt->setAccelerometerEnabled(true);
    dispatcher().dispatchAcceleration({0.5, 0, -1});
    EXPECT_EQ(tilt->seen, 0.5);
}

TEST_F(InputTest, ListenersDieWithTheirNode) {
    {
        auto temporary = layer("temporary", 0);
        temporary->setKeypadEnabled(true);
        EXPECT_EQ(dispatcher().listenerCount(), 2u);
        temporary->removeFromParent();
    }
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

} // namespace
} // namespace engine
