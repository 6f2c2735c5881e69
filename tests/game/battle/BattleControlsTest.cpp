/*
 * Exercises the player's controls and the HUD of a running battle: counters, held item, dragging,
 * pausing, the invincibility button and the boss bar. Tests start a quiet battle through the
 * BattleTest fixture, change game data or send input, and then read the layer's nodes. Displayed
 * values follow the data only when a frame is stepped, whereas touches and callbacks take effect
 * at once. Pausing stops the director itself, so stepping frames no longer advances the battle.
 */
#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ProgressTimer.h"
#include "game/battle/BattleFixture.h"
#include "game/player/CPlayerSprite.h"

using gameworld::stepFrames;

namespace {

engine::EventDispatcher& input() { return engine::Director::shared().getEventDispatcher(); }

TEST_F(BattleTest, TheHudShowsTheCountersEveryFrame) {
    startQuietBattle(1);
    stepFrames(1);
    data->m_nScore = 4321;
    data->m_nMissileCount = 7;
    data->addSuperBombNum(2);
    // The labels are refreshed by the frame update, so the new values need one step to appear.
    stepFrames(1);
    EXPECT_EQ(layer->m_pScoreLabel->getString(), "4321");
    EXPECT_EQ(layer->m_pMissileLabel->getString(), "7");
    // The bombs were added to whatever the battle started with, so the label is compared with the
    // resulting total rather than with 2.
    EXPECT_EQ(layer->m_pBombCountLabel->getString(), std::to_string(data->m_nSuperBombNum));
    // The life label is checked against the saved value, not the copy in the game data.
    EXPECT_EQ(layer->m_pLifeLabel->getString(), std::to_string(data->m_pUserDefault->getIntegerForKey("LifeNumber")));
    EXPECT_FLOAT_EQ(layer->m_pHPBar->getPercentage(), 100.0f);
    // The bar background is flush with the top edge, over everything but the menus.
    engine::Node* bar = layer->m_pScoreLabel->getParent();
    EXPECT_EQ(bar->getLocalZOrder(), 60);
    EXPECT_FLOAT_EQ(bar->getBoundingBox().getMaxY(), 800.0f);
}

TEST_F(BattleTest, TheHeldItemIconFollowsTheHeldKind) {
    startQuietBattle(1);
    EXPECT_FALSE(layer->m_pHoldItemIcon->isVisible());
    data->m_nHoldItemKind = IK_SUPERGUN;
    stepFrames(1);
    EXPECT_TRUE(layer->m_pHoldItemIcon->isVisible());
    EXPECT_TRUE(layer->m_pHoldItemIcon->isFrameDisplayed(
        engine::SpriteFrameCache::shared().getSpriteFrameByName("Item_SuperGun_01.png").get()));
    // IK_DEFAULT stands for holding nothing and hides the icon again.
    data->m_nHoldItemKind = IK_DEFAULT;
    stepFrames(1);
    EXPECT_FALSE(layer->m_pHoldItemIcon->isVisible());
}

TEST_F(BattleTest, DraggingMovesThePlaneByTheFingersMotionNotToTheFinger) {
    startQuietBattle(1);
    stepFrames(70);  // past the entry flight
    ASSERT_EQ(layer->m_pPlayer->m_nState, CPlayerSprite::kActive);
    const engine::Vec2 start = layer->m_pPlayer->getPosition();
    input().dispatchTouchBegan(1, {300, 500});
    input().dispatchTouchMoved(1, {330, 490});
    EXPECT_EQ(layer->m_pPlayer->getPosition(), start + engine::Vec2(30, -10));
    // This move is (-10, +5) from the previous point, so the plane ends (20, -5) from its start.
    // Adding the distance from the first touch on every move would give (50, -15) instead.
    input().dispatchTouchMoved(1, {320, 495});
    EXPECT_EQ(layer->m_pPlayer->getPosition(), start + engine::Vec2(20, -5));
    input().dispatchTouchEnded(1, {320, 495});
}

TEST_F(BattleTest, TheBackKeyPausesAndThenResumes) {
    startQuietBattle(1);
    layer->onKeyReleased(engine::KeyCode::Back, nullptr);
    EXPECT_TRUE(engine::Director::shared().isPaused());
    EXPECT_TRUE(layer->m_pPauseOverlay->isVisible());
    EXPECT_TRUE(layer->m_pMainMenuItem->isVisible());
    EXPECT_TRUE(layer->m_pReturnItem->isVisible());
    EXPECT_FALSE(layer->m_pPauseButton->isEnabled());
    // The button is disabled but keeps its pressed look for as long as the pause lasts.
    EXPECT_TRUE(layer->m_pPauseButton->isSelected());
    const float clock = layer->m_fLevelTime;
    stepFrames(10);
    // An exact comparison is right here, as a paused clock has nothing added to it.
    EXPECT_EQ(layer->m_fLevelTime, clock) << "the battle ran while paused";

    layer->onKeyReleased(engine::KeyCode::Back, nullptr);
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_FALSE(layer->m_pPauseOverlay->isVisible());
    EXPECT_FALSE(layer->m_pReturnItem->isVisible());
    EXPECT_TRUE(layer->m_pPauseButton->isEnabled());
    EXPECT_FALSE(layer->m_pPauseButton->isSelected());
}

TEST_F(BattleTest, ThePauseButtonIsPressedThroughTheMenu) {
    startQuietBattle(1);
    // Converting the item's anchor point gives a screen position on the button, so the touch goes
    // the whole way through the dispatcher and the menu.
    const engine::Vec2 button = layer->m_pPauseButton->convertToWorldSpaceAR({0, 0});
    EXPECT_EQ(button, engine::Vec2(62, 775));
    input().dispatchTouchBegan(2, button);
    input().dispatchTouchEnded(2, button);
    EXPECT_TRUE(engine::Director::shared().isPaused());
    const engine::Vec2 back = layer->m_pReturnItem->convertToWorldSpaceAR({0, 0});
    // The director is paused at this point, so this also proves that touches still reach the menu
    // during a pause.
    input().dispatchTouchBegan(3, back);
    input().dispatchTouchEnded(3, back);
    EXPECT_FALSE(engine::Director::shared().isPaused());
}

TEST_F(BattleTest, OnlyTheGhostHasTheInvincibilityButton) {
    startQuietBattle(1);
    EXPECT_EQ(layer->m_pWuDiButton, nullptr);

    // The button is decided when the battle is built, so the plane has to be selected before a new
    // one is started.
    data->setSelectedPlayerID(PK_GHOST);
    startQuietBattle(1);
    ASSERT_NE(layer->m_pWuDiButton, nullptr);
    stepFrames(1);
    layer->wuDiCallback(nullptr);
    EXPECT_FALSE(layer->m_pWuDiButton->isEnabled());
    // The button comes back after 45 seconds, 2700 frames at 60 a second, with two frames to
    // spare.
    stepFrames(45 * 60 + 2);
    EXPECT_TRUE(layer->m_pWuDiButton->isEnabled());
    EXPECT_FLOAT_EQ(layer->m_pWuDiCooldown->getPercentage(), 100.0f);
}

TEST_F(BattleTest, TheBossBarWaitsHiddenUnderItsTags) {
    startQuietBattle(4);
    // The three parts must already exist at the start, found by tag and hidden, and not be created
    // when the boss arrives.
    for (int tag : {BattleTag::kBossHPFrame, BattleTag::kBossHPBar, BattleTag::kBossHPTitle}) {
        engine::Node* node = layer->getChildByTag(tag);
        ASSERT_NE(node, nullptr) << tag;
        EXPECT_FALSE(node->isVisible()) << tag;
    }
    EXPECT_FLOAT_EQ(layer->m_pBossHPBar->getPercentage(), 100.0f);
}

} // namespace
