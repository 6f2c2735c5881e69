/*
 * Checks the skill button: a press gives the plane an iron curtain and disables the button for a
 * 45-second sweep of its radial timer. The sweep stands still while the battle is paused, and the
 * full timer stays at 100 % until the next press starts it from 0.
 */
#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ProgressTimer.h"
#include "game/battle/BattleFixture.h"
#include "game/player/CPlayerSprite.h"

using gameworld::stepFrames;

namespace {

constexpr int kCooldownFrames = 45 * 60;

class WuDiTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        data->setSelectedPlayerID(PK_GHOST);
        data->m_bRun = false;  // the skill's curtain applies at once even while items are held
        startQuietBattle(2);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // button without checking it again.
        ASSERT_NE(layer->m_pWuDiButton, nullptr);
    }
    // Goes through touch dispatch at the button's own place, so a disabled button refuses the
    // press as it would in play.
    void press() {
        engine::EventDispatcher& input = engine::Director::shared().getEventDispatcher();
        const engine::Vec2 at = layer->m_pWuDiButton->convertToWorldSpaceAR({0, 0});
        input.dispatchTouchBegan(9, at);
        input.dispatchTouchEnded(9, at);
    }
};

TEST_F(WuDiTest, TheButtonSitsBottomRightWithAnEmptyCooldown) {
    EXPECT_EQ(layer->m_pWuDiButton->convertToWorldSpaceAR({0, 0}), engine::Vec2(430, 150));
    EXPECT_TRUE(layer->m_pWuDiButton->isEnabled());
    EXPECT_EQ(layer->m_pWuDiCooldown->getType(), engine::ProgressTimer::Type::Radial);
    EXPECT_FLOAT_EQ(layer->m_pWuDiCooldown->getPercentage(), 0.0f);
    EXPECT_EQ(layer->m_pWuDiCooldown->getParent(), layer->m_pWuDiButton);
}

TEST_F(WuDiTest, PressingWhilePausedDoesNothing) {
    layer->pauseCallback(nullptr);
    // Called directly, past the button and the touch input, so the callback itself has to refuse
    // while paused.
    layer->wuDiCallback(nullptr);
    EXPECT_TRUE(layer->m_pWuDiButton->isEnabled());
    EXPECT_FALSE(layer->m_pPlayer->isExistItem(IK_IRONCURTAIN));
    EXPECT_EQ(layer->m_pWuDiCooldown->getNumberOfRunningActions(), 0u);
}

TEST_F(WuDiTest, APressShieldsThePlaneAndTheButtonComesBackAfter45Seconds) {
    stepFrames(1);
    press();
    EXPECT_FALSE(layer->m_pWuDiButton->isEnabled());
    EXPECT_TRUE(layer->m_pPlayer->isExistItem(IK_IRONCURTAIN));
    EXPECT_FLOAT_EQ(layer->m_pPlayer->m_fIronCurtainBase, 5.0f);

    stepFrames(kCooldownFrames / 2);
    EXPECT_NEAR(layer->m_pWuDiCooldown->getPercentage(), 50.0f, 0.1f);
    press();  // disabled: a second press changes nothing
    EXPECT_NEAR(layer->m_pWuDiCooldown->getPercentage(), 50.0f, 0.1f);

    // A pause holds the cooldown.
    layer->pauseCallback(nullptr);
    // Ten seconds of steps would add about 22 % if the sweep ran on.
    stepFrames(600);
    EXPECT_NEAR(layer->m_pWuDiCooldown->getPercentage(), 50.0f, 0.1f);
    layer->continueCallback(nullptr);

    // Stops at frame 2698 of 2700, so the next two frames show the button coming back on time.
    stepFrames(kCooldownFrames / 2 - 2);
    EXPECT_FALSE(layer->m_pWuDiButton->isEnabled());
    stepFrames(2);
    EXPECT_TRUE(layer->m_pWuDiButton->isEnabled());
    EXPECT_FLOAT_EQ(layer->m_pWuDiCooldown->getPercentage(), 100.0f);

    // Full until the next use, which starts the sweep again from 0 %.
    stepFrames(60);
    EXPECT_FLOAT_EQ(layer->m_pWuDiCooldown->getPercentage(), 100.0f);
    press();
    stepFrames(1);
    // One frame of the new sweep is about 0.04 %.
    EXPECT_LT(layer->m_pWuDiCooldown->getPercentage(), 1.0f);
    EXPECT_FALSE(layer->m_pWuDiButton->isEnabled());
}

} // namespace
