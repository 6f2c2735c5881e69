#include <gtest/gtest.h>

#include "engine/ui/MenuItemSprite.h"
#include "game/battle/CGameLayer.h"
#include "game/menus/MainUIFixture.h"
#include "game/menus/VedioLayer.h"

namespace {

using namespace mainui;

// The two battle offers, answered by a recording host.
class VideoBattleTest : public MainUIWorld {
protected:
    CGameLayer* startBattle() {
        data->setLevelID(0);
        auto scene = runEmptyScene();
        battle = CGameLayer::create();
        scene->addChild(battle);
        stepFrames(1);
        return battle.get();
    }
    VedioLayer* bombOffer() const { return dynamic_cast<VedioLayer*>(battle->m_pBombVideoLayer); }
    VedioLayer* reviveOffer() const { return dynamic_cast<VedioLayer*>(battle->m_pReviveVideoLayer); }
    static bool paused() { return engine::Director::shared().isPaused(); }

    // The last life is lost with a video ready: the revive offer pauses the battle.
    void loseLastLife() {
        Java_com_zorvik_vantor_Tessaro_tellRewordADOK(nullptr, nullptr);
        battle->toPopBuyLeftDialog();
        ASSERT_TRUE(reviveOffer()->isVisible());
        ASSERT_TRUE(paused());
    }

    engine::RefPtr<CGameLayer> battle;
};

TEST_F(VideoBattleTest, TheBattleBuildsBothOffersHiddenAboveTheHud) {
    startBattle();
    ASSERT_NE(bombOffer(), nullptr);
    ASSERT_NE(reviveOffer(), nullptr);
    EXPECT_EQ(bombOffer()->getKind(), VedioLayer::kSuperBomb);
    EXPECT_EQ(reviveOffer()->getKind(), VedioLayer::kRevive);
    EXPECT_FALSE(bombOffer()->isVisible());
    EXPECT_FALSE(reviveOffer()->isVisible());
    EXPECT_EQ(reviveOffer()->getLocalZOrder(), 100);
}

TEST_F(VideoBattleTest, AWatchedReviveAddsALifeAndTheBattleGoesOn) {
    startBattle();
    const int lives = data->m_nLifeNumber;
    loseLastLife();
    tap(reviveOffer()->m_pWatchButton);  // the engine is paused; the offer still answers
    EXPECT_EQ(hostCalls, std::vector<std::string>{"showRewordAD"});
    EXPECT_EQ(VedioLayer::AD_INITTYPE, VedioLayer::kRevive);
    Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 1);
    EXPECT_EQ(data->m_nLifeNumber, lives + 1);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(reviveOffer()->isVisible());
    EXPECT_FALSE(battle->m_pResultPanel->isVisible());
    EXPECT_TRUE(battle->m_pPauseButton->isEnabled());
}

TEST_F(VideoBattleTest, AReviveNotWatchedOrDeclinedEndsOnTheLostResults) {
    for (bool declined : {false, true}) {
        startBattle();
        const int lives = data->m_nLifeNumber;
        loseLastLife();
        if (declined) {
            tap(reviveOffer()->m_pCancelButton);
        } else {
            tap(reviveOffer()->m_pWatchButton);
            Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 0);
        }
        EXPECT_EQ(data->m_nLifeNumber, lives) << (declined ? "declined" : "closed early");
        EXPECT_FALSE(reviveOffer()->isVisible());
        EXPECT_TRUE(battle->m_pResultPanel->isVisible()) << (declined ? "declined" : "closed early");
        EXPECT_EQ(battle->m_nGameState, BS_RESULTS);
    }
}

TEST_F(VideoBattleTest, ASecondLostLifeWithoutANewReadyReportGoesStraightToTheResults) {
    startBattle();
    loseLastLife();
    tap(reviveOffer()->m_pWatchButton);
    Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 1);
    battle->toPopBuyLeftDialog();
    EXPECT_FALSE(reviveOffer()->isVisible());
    EXPECT_TRUE(battle->m_pResultPanel->isVisible());
    EXPECT_EQ(hostCalls.size(), 1u);
}

TEST_F(VideoBattleTest, TheSuperBombOfferGivesOneBombWhenWatchedAndNoneWhenCancelled) {
    data->addSuperBombNum(-data->m_nSuperBombNum);
    startBattle();
    Java_com_zorvik_vantor_Tessaro_tellRewordADOK(nullptr, nullptr);
    battle->showVideoDialog(VedioLayer::kSuperBomb);
    EXPECT_TRUE(paused());
    tap(bombOffer()->m_pCancelButton);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(bombOffer()->isVisible());
    EXPECT_EQ(data->m_nSuperBombNum, 0);
    EXPECT_TRUE(hostCalls.empty());

    battle->showVideoDialog(VedioLayer::kSuperBomb);
    tap(bombOffer()->m_pWatchButton);
    Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 1);
    EXPECT_EQ(data->m_nSuperBombNum, 1);
    EXPECT_EQ(store().getIntegerForKey("SuperBombNum"), 1);
    EXPECT_FALSE(paused());
    EXPECT_TRUE(battle->m_pPauseButton->isEnabled());
    EXPECT_FALSE(bombOffer()->isVisible());
}

} // namespace
