#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ProgressTimer.h"
#include "game/app/CMainUIScene.h"
#include "game/battle/BattleFixture.h"
#include "game/menus/VedioLayer.h"
#include "game/player/CPlayerSprite.h"
#include "game/player/ItemKinds.h"

using gameworld::stepFrames;

namespace {

class HudTest : public BattleTest {
protected:
    bool menuIsNext() const {
        engine::Scene* next = engine::Director::shared().getNextScene();
        return next && next->getChildByTag(CMainUIScene::kMainLayerTag);
    }
    static engine::Vec2 onScreen(const engine::Node* node) { return node->convertToWorldSpaceAR({0, 0}); }
};

TEST_F(HudTest, EveryButtonSitsAtItsPlaceOnScreen) {
    data->setSelectedPlayerID(PK_GHOST);
    startQuietBattle(1);
    struct Place {
        const char* name;
        engine::Node* node;
        engine::Vec2 at;
    };
    const Place places[] = {
        {"pause", layer->m_pPauseButton, {62, 775}},
        {"main menu", layer->m_pMainMenuItem, {240, 432}},
        {"return", layer->m_pReturnItem, {240, 368}},
        {"bomb", layer->m_pBombButton, {70, 160}},
        {"invincibility", layer->m_pWuDiButton, {430, 150}},
        {"continue", layer->m_pContinueButton, {240, 355}},
        {"close", layer->m_pCloseButton, {435, 570}},
        {"strengthen", layer->m_pStrengthenButton, {370, 430}},
        {"get fighter", layer->m_pGetFighterButton, {370, 380}},
        {"pause overlay", layer->m_pPauseOverlay, {240, 400}},
        {"results panel", layer->m_pResultPanel, {240, 400}},
    };
    for (const Place& p : places) {
        ASSERT_NE(p.node, nullptr) << p.name;
        EXPECT_EQ(onScreen(p.node), p.at) << p.name;
    }
}

TEST_F(HudTest, TheHudLayersStackInTheirOrder) {
    startQuietBattle(1);
    struct Layering {
        const char* name;
        engine::Node* node;
        int z;
    };
    const Layering layers[] = {
        {"bar", layer->m_pScoreLabel->getParent(), 60},
        {"pause overlay", layer->m_pPauseOverlay, 60},
        {"results panel", layer->m_pResultPanel, 61},
        {"menu", layer->m_pPauseButton->getParent(), 62},
        {"boss bar frame", layer->m_pBossHPFrame, 62},
        {"boss bar fill", layer->m_pBossHPBar, 63},
        {"boss bar title", layer->m_pBossHPTitle, 63},
        {"bomb offer", layer->m_pBombVideoLayer, 100},
        {"revive offer", layer->m_pReviveVideoLayer, 100},
    };
    for (const Layering& l : layers) {
        ASSERT_NE(l.node, nullptr) << l.name;
        EXPECT_EQ(l.node->getParent(), layer.get()) << l.name;
        EXPECT_EQ(l.node->getLocalZOrder(), l.z) << l.name;
    }
    EXPECT_EQ(layer->m_pBossHPFrame->getTag(), 10085);
    EXPECT_EQ(layer->m_pBossHPBar->getTag(), 10086);
    EXPECT_EQ(layer->m_pBossHPTitle->getTag(), 10087);
    EXPECT_EQ(layer->m_pBossHPBar->getPosition(), layer->m_pBossHPFrame->getPosition());
    EXPECT_FALSE(layer->m_pBombVideoLayer->isVisible());
    EXPECT_FALSE(layer->m_pReviveVideoLayer->isVisible());
}

TEST_F(HudTest, TheBombCountSitsOnTheBombButtonInYellow) {
    data->m_nSuperBombNum = 0;
    data->addSuperBombNum(3);
    startQuietBattle(1);
    engine::LabelTTF* count = layer->m_pBombCountLabel;
    EXPECT_EQ(count->getParent(), layer->m_pBombButton);
    EXPECT_EQ(count->getPosition(), engine::Vec2(40, 15));
    EXPECT_EQ(count->getString(), "3");
    EXPECT_EQ(count->getColor(), (engine::Color3B{255, 255, 0}));
}

enum class After { Paused, Resumed, Left };

struct BackKeyCase {
    const char* what;
    int state;
    bool pauseMenuOpen;
    bool continueShown;
    After after;
};

class HudBackKeyTest : public HudTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(HudBackKeyTest, TheBackKeyPausesResumesOrLeavesByTheBattlesState) {
    const BackKeyCase c = GetParam();
    startQuietBattle(2);
    layer->m_nGameState = c.state;
    if (c.pauseMenuOpen) layer->pauseCallback(nullptr);
    layer->m_pContinueButton->setVisible(c.continueShown);
    layer->onKeyReleased(engine::KeyCode::Back, nullptr);

    engine::Director& director = engine::Director::shared();
    EXPECT_EQ(menuIsNext(), c.after == After::Left);
    EXPECT_EQ(director.isPaused(), c.after == After::Paused);
    if (c.after != After::Left) {
        EXPECT_EQ(layer->m_pPauseOverlay->isVisible(), c.after == After::Paused);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, HudBackKeyTest,
    ::testing::Values(BackKeyCase{"battle", BS_WAVES, false, false, After::Paused},
                      BackKeyCase{"landing ordered", BS_LANDING, false, false, After::Paused},
                      BackKeyCase{"pause menu open", BS_BOSS, true, false, After::Resumed},
                      BackKeyCase{"continue shown", BS_TO_AIRFIELD, false, true, After::Left},
                      BackKeyCase{"landing wait", BS_LANDED, false, false, After::Left},
                      BackKeyCase{"landing wait, paused", BS_LANDED, true, false, After::Left},
                      BackKeyCase{"results", BS_RESULTS, false, true, After::Left},
                      BackKeyCase{"finished", BS_FINISHED, false, true, After::Left}),
    [](const ::testing::TestParamInfo<BackKeyCase>& param) {
        std::string name = param.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(HudTest, TheHeldItemIconShowsEveryHoldableKindAndIgnoresTheRest) {
    startQuietBattle(1);
    struct Icon {
        ITEM_KINDS kind;
        const char* frame;  // null: the icon is left as it was
    };
    const Icon icons[] = {
        {IK_FIREBALL, "Item_FireBall_01.png"},         {IK_IRONCURTAIN, "Item_IronCurtain_01.png"},
        {IK_SHIELDTAKEN, "Item_ShieldTaken_01.png"},   {IK_SUPERGUN, "Item_SuperGun_01.png"},
        {IK_WINGMAN, "Item_WingMan_01.png"},           {IK_HP, nullptr},
        {IK_TRACKROCKET, nullptr},
    };
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.kind);
        const auto before = layer->m_pHoldItemIcon->getSpriteFrame();
        layer->setHoldItem(icon.kind);
        if (icon.frame) {
            EXPECT_TRUE(layer->m_pHoldItemIcon->isVisible());
            EXPECT_TRUE(layer->m_pHoldItemIcon->isFrameDisplayed(frames.getSpriteFrameByName(icon.frame).get()));
        } else {
            EXPECT_EQ(layer->m_pHoldItemIcon->getSpriteFrame(), before);
        }
    }
}

TEST_F(HudTest, TheReviveOfferWaitsOverAPausedBattleUntilAnswered) {
    startQuietBattle(2);
    layer->m_pPauseButton->setEnabled(false);
    engine::Director::shared().pause();
    layer->showVideoDialog(VedioLayer::kRevive);
    EXPECT_TRUE(layer->m_pReviveVideoLayer->isVisible());
    EXPECT_FALSE(layer->m_pBombVideoLayer->isVisible());
    // The back key cannot open the pause menu over the offer.
    layer->onKeyReleased(engine::KeyCode::Back, nullptr);
    EXPECT_FALSE(layer->m_pPauseOverlay->isVisible());
    EXPECT_TRUE(engine::Director::shared().isPaused());

    layer->HideVideoDialog(VedioLayer::kRevive, true);
    layer->doBuyRevive();
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_FALSE(layer->m_pReviveVideoLayer->isVisible());
    EXPECT_TRUE(layer->m_pPauseButton->isEnabled());
    EXPECT_NE(layer->m_nGameState, BS_RESULTS);
}

} // namespace

TEST_F(HudTest, ATapOnTheHeldItemIconUsesTheHeldItem) {
    data->m_bRun = false;  // picked-up items go to the held slot
    startQuietBattle(1);
    stepFrames(120);  // the plane has flown in
    data->m_nHoldItemKind = IK_SHIELDTAKEN;
    stepFrames(1);
    ASSERT_TRUE(layer->m_pHoldItemIcon->isVisible());
    engine::EventDispatcher& input = engine::Director::shared().getEventDispatcher();

    // A touch elsewhere only steers.
    input.dispatchTouchBegan(1, {240, 300});
    input.dispatchTouchEnded(1, {240, 300});
    EXPECT_EQ(data->m_nHoldItemKind, IK_SHIELDTAKEN);
    EXPECT_FALSE(layer->m_pPlayer->isExistItem(IK_SHIELDTAKEN));

    const engine::Vec2 icon = onScreen(layer->m_pHoldItemIcon);
    input.dispatchTouchBegan(2, icon);
    input.dispatchTouchEnded(2, icon);
    EXPECT_EQ(data->m_nHoldItemKind, IK_DEFAULT);
    EXPECT_TRUE(layer->m_pPlayer->isExistItem(IK_SHIELDTAKEN));
    stepFrames(1);
    EXPECT_FALSE(layer->m_pHoldItemIcon->isVisible());
}
