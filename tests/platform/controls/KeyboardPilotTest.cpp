#include <gtest/gtest.h>

#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "platform/controls/KeyboardPilot.h"

using platform::KeyboardPilot;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Records every touch it receives, like the battle layer it claims them all.
class TouchLog : public engine::Layer {
public:
    struct Seen {
        char what;
        int id;
        engine::Vec2 at, delta;
    };
    bool onTouchBegan(engine::Touch* t, engine::Event*) override {
        seen.push_back({'b', t->getID(), t->getLocation(), {}});
        return true;
    }
    void onTouchMoved(engine::Touch* t, engine::Event*) override {
        seen.push_back({'m', t->getID(), t->getLocation(), t->getDelta()});
    }
    void onTouchEnded(engine::Touch* t, engine::Event*) override { seen.push_back({'e', t->getID(), t->getLocation(), {}}); }
    engine::Vec2 travelled() const {
        engine::Vec2 sum;
        for (const Seen& s : seen)
            if (s.what == 'm') sum += s.delta;
        return sum;
    }
    std::vector<Seen> seen;
};

class Pilot : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        auto scene = engine::Scene::create();
        auto layer = engine::makeRef<TouchLog>();
        layer->init();
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().step(kDt);
        log = layer.get();
    }
    void TearDown() override { engine::Director::shared().reset(); }
    engine::EventDispatcher& input() { return engine::Director::shared().getEventDispatcher(); }
    void fly(int steps) {
        for (int i = 0; i < steps; ++i) pilot.step(input(), kDt);
    }

    KeyboardPilot pilot;
    TouchLog* log = nullptr;
};

TEST_F(Pilot, AHeldDirectionIsAFingerMovingAtTheSteadyPace) {
    const struct {
        int held;
        engine::Vec2 unit;
    } cases[] = {
        {KeyboardPilot::Right, {1, 0}},
        {KeyboardPilot::Up, {0, 1}},
        {KeyboardPilot::Left | KeyboardPilot::Down, {-0.70710678f, -0.70710678f}},  // no faster on a diagonal
        {KeyboardPilot::Left | KeyboardPilot::Right | KeyboardPilot::Up, {0, 1}},    // opposites cancel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        log->seen.clear();
        for (int d : {KeyboardPilot::Up, KeyboardPilot::Down, KeyboardPilot::Left, KeyboardPilot::Right})
            pilot.setHeld(KeyboardPilot::Direction(d), (c.held & d) != 0);
        fly(12);
        const engine::Vec2 expected = c.unit * (KeyboardPilot::kFingerSpeed * 12 * kDt);
        EXPECT_NEAR(log->travelled().x, expected.x, 0.01f);
        EXPECT_NEAR(log->travelled().y, expected.y, 0.01f);
        ASSERT_FALSE(log->seen.empty());
        EXPECT_EQ(log->seen.front().what, 'b');
        EXPECT_EQ(log->seen.front().id, KeyboardPilot::kTouchId);
        EXPECT_EQ(log->seen.front().at, KeyboardPilot::kStart);
        pilot.release(input());
        EXPECT_EQ(log->seen.back().what, 'e');
    }
}

TEST_F(Pilot, LettingGoLiftsTheFingerAndNothingHeldTouchesNothing) {
    fly(5);
    EXPECT_TRUE(log->seen.empty());
    pilot.setHeld(KeyboardPilot::Up, true);
    fly(3);
    pilot.setHeld(KeyboardPilot::Up, false);
    fly(3);
    ASSERT_EQ(log->seen.size(), 5u);  // down, three moves, up
    EXPECT_EQ(log->seen.back().what, 'e');
    EXPECT_FALSE(pilot.fingerDown());
}

TEST_F(Pilot, AFarFingerIsPutDownAgainAtItsStartWithoutLosingMotion) {
    pilot.setHeld(KeyboardPilot::Right, true);
    const int steps = 120;  // two seconds: far beyond the reach
    fly(steps);
    int downs = 0;
    for (const auto& s : log->seen) {
        if (s.what == 'b') ++downs;
        EXPECT_LE(s.at.distance(KeyboardPilot::kStart), KeyboardPilot::kReach + KeyboardPilot::kFingerSpeed * kDt + 0.01f);
        EXPECT_GE(s.at.x, 0.0f);
        EXPECT_LE(s.at.x, 480.0f);
    }
    EXPECT_GT(downs, 1);
    EXPECT_NEAR(log->travelled().x, KeyboardPilot::kFingerSpeed * steps * kDt, 0.05f);
}

TEST_F(Pilot, TheStickHasADeadZoneAndSteersInProportion) {
    pilot.setStick({0.15f, 0.0f});
    fly(6);
    EXPECT_TRUE(log->seen.empty()) << "a resting stick drifts a little; that must not fly";
    pilot.setStick({0.5f, 0.0f});
    fly(6);
    EXPECT_NEAR(log->travelled().x, 0.5f * KeyboardPilot::kFingerSpeed * 6 * kDt, 0.01f);
    pilot.setStick({3.0f, 4.0f});  // beyond full travel: full speed, no more
    log->seen.clear();
    fly(6);
    EXPECT_NEAR(log->travelled().length(), KeyboardPilot::kFingerSpeed * 6 * kDt, 0.01f);
}

} // namespace
