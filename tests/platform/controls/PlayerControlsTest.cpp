// The player's controls without any window: what a runtime hands them (actions, a stick, pads
// coming and going, the game being left) flies the battle and pauses it, as on the desktop.
#include <gtest/gtest.h>

#include "engine/base/Device.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/battle/BattleFixture.h"
#include "game/player/CPlayerSprite.h"
#include "platform/controls/KeyboardPilot.h"
#include "platform/controls/PlayerControls.h"
#include "platform/headless/TouchFeed.h"

namespace {

using platform::InputAction;
using platform::KeyboardPilot;
using platform::PlayerControls;

engine::EventDispatcher& input() { return engine::Director::shared().getEventDispatcher(); }

class PlayerControlsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        engine::Device::setLanguageOverride(engine::LanguageType::English);
    }
    void TearDown() override {
        engine::Device::clearLanguageOverride();
        BattleTest::TearDown();
    }

    CPlayerSprite* flying() {
        startQuietBattle(1);
        gameworld::stepFrames(70);  // past the entry flight
        EXPECT_EQ(layer->m_pPlayer->m_nState, CPlayerSprite::kActive);
        return layer->m_pPlayer;
    }
    // As a runtime's frame: the controls' step with the stick, then the game's.
    void frames(int n, engine::Vec2 stick = {}) {
        for (int i = 0; i < n; ++i) {
            controls.step(input(), gameworld::kDt, stick);
            gameworld::stepFrames(1);
        }
    }
    bool paused() const { return engine::Director::shared().isPaused() && layer->m_pReturnItem->isVisible(); }

    PlayerControls controls;
    platform::TouchFeed feed;
};

TEST_F(PlayerControlsTest, TheStickAndTheKeysOfAnyRuntimeFlyThePlane) {
    CPlayerSprite* plane = flying();
    const float travel = KeyboardPilot::kFingerSpeed * 10 * gameworld::kDt;
    engine::Vec2 start = plane->getPosition();
    frames(10, {-1, 0});
    frames(3);
    EXPECT_NEAR(plane->getPosition().x - start.x, -travel, 1.0f) << "the stick flew it left";

    start = plane->getPosition();
    controls.handleActions({InputAction::Up}, true, false, 5, feed, input());
    frames(10);
    controls.handleActions({InputAction::Up}, false, false, 5, feed, input());
    frames(3);
    EXPECT_NEAR(plane->getPosition().y - start.y, travel, 1.0f) << "a held key flew it up";
    EXPECT_FALSE(paused());
}

TEST_F(PlayerControlsTest, APadPulledOutOrTheGameLeftPausesABattleInFlight) {
    const struct {
        const char* what;
        void (*leave)(PlayerControls&);
    } ways[] = {
        {"pad pulled out", [](PlayerControls& c) { c.padChanged(false, "Test pad", input()); }},
        {"game left", [](PlayerControls& c) { c.windowLeft(input()); }},
    };
    for (const auto& way : ways) {
        flying();
        controls.padChanged(true, "Test pad", input());
        controls.beforeDraw();
        EXPECT_NE(controls.padNotice().text().find("connected"), std::string::npos) << controls.padNotice().text();
        controls.handleActions({InputAction::Right}, true, false, PlayerControls::padInput(15), feed, input());
        frames(2);
        ASSERT_TRUE(controls.pilot().fingerDown()) << way.what;
        way.leave(controls);
        EXPECT_TRUE(paused()) << way.what;
        EXPECT_FALSE(controls.pilot().fingerDown()) << way.what << ": the held direction is let go";
        frames(5);
        EXPECT_FALSE(controls.pilot().fingerDown()) << way.what << ": and stays let go";
        controls.handleActions({InputAction::Pause}, true, false, 9, feed, input());
        controls.handleActions({InputAction::Pause}, false, false, 9, feed, input());
        EXPECT_FALSE(paused()) << way.what << ": Pause resumes";
    }
}

} // namespace
