#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/menus/MainUIFixture.h"
#include "game/menus/RefitLayer.h"
#include "game/menus/VedioLayer.h"

namespace {

using namespace mainui;

class VideoTest : public MainUIWorld {
protected:
    // The main menu on its refit panel with the refit-point offer opened on a ready video.
    CMainUILayer* openOffer() {
        signedInToday();
        CMainUILayer* menu = openMainMenu();
        menu->refitAirPlane(nullptr);
        Java_com_zorvik_vantor_Tessaro_tellRewordADOK(nullptr, nullptr);
        menu->showVideoDialog();
        EXPECT_TRUE(menu->m_pVideoLayer->isVisible());
        EXPECT_FALSE(menu->m_pRefitPanel->isVisible());
        return menu;
    }
    int videoRequests() const { return static_cast<int>(std::count(hostCalls.begin(), hostCalls.end(), "showRewordAD")); }
};

TEST_F(VideoTest, TheOfferShowsTheTextOfItsKindOverTheMenu) {
    CMainUILayer* menu = openOffer();
    EXPECT_EQ(menu->m_pVideoLayer->getLocalZOrder(), CMainUILayer::kVideoZ);
    EXPECT_EQ(menu->m_pVideoLayer->m_pText->getString(), data->getLocalString("vedioAdString", 0));
    EXPECT_FALSE(menu->m_pVideoLayer->m_pText->getString().empty());
    // The offer is modal: a press on a usable main-menu button below it reaches nothing.
    menu->setOtherButtonUsed(true);
    tap(menu->m_pSettingButton);
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelRefit);
}

// Each offer names what it gives on the dialog's ribbon, above the question.
TEST_F(VideoTest, EachOfferCarriesItsOwnTitleAboveItsText) {
    std::vector<std::string> titles;
    for (int kind : {VedioLayer::kRefitPoint, VedioLayer::kSuperBomb, VedioLayer::kRevive}) {
        auto offer = VedioLayer::create(kind);
        ASSERT_NE(offer->m_pTitle, nullptr);
        EXPECT_EQ(offer->m_pTitle->getString(), data->getLocalString("vedioAdTitle", kind)) << kind;
        EXPECT_FALSE(offer->m_pTitle->getString().empty()) << kind;
        EXPECT_GT(offer->m_pTitle->getPositionY(), offer->m_pText->getPositionY()) << kind;
        EXPECT_LT(offer->m_pTitle->getPositionY(), offer->m_pDialog->getContentSize().height) << kind;
        titles.push_back(offer->m_pTitle->getString());
    }
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(std::unique(titles.begin(), titles.end()), titles.end()) << "three offers, three titles";
}

TEST_F(VideoTest, WatchingAsksTheHostOnceAndUsesUpTheReadyVideo) {
    CMainUILayer* menu = openOffer();
    tap(menu->m_pVideoLayer->m_pWatchButton);
    EXPECT_EQ(videoRequests(), 1);
    EXPECT_FALSE(CGlobalData::isRewordADOK);
    EXPECT_EQ(VedioLayer::AD_INITTYPE, VedioLayer::kRefitPoint);
    EXPECT_TRUE(menu->m_pVideoLayer->isVisible()) << "the offer waits for the host's answer";
    tap(menu->m_pVideoLayer->m_pWatchButton);
    EXPECT_EQ(videoRequests(), 1) << "a second press would ask for a second answer";
    Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 0);
}

TEST_F(VideoTest, OnlyAnAnswerOfOnePaysAndEveryAnswerHidesTheOffer) {
    for (int result : {1, 0, 2, -1}) {
        CMainUILayer* menu = openOffer();
        const int points = data->m_nPlayerPoint;
        tap(menu->m_pVideoLayer->m_pWatchButton);
        Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, result);
        EXPECT_EQ(data->m_nPlayerPoint, points + (result == 1 ? 1 : 0)) << "result " << result;
        EXPECT_FALSE(menu->m_pVideoLayer->isVisible()) << "result " << result;
        EXPECT_TRUE(menu->m_pRefitPanel->isVisible()) << "result " << result;
        Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 1);
        EXPECT_EQ(data->m_nPlayerPoint, points + (result == 1 ? 1 : 0)) << "a second answer pays nothing";
    }
}

TEST_F(VideoTest, ARewardedVideoReachesTheCounterWithinATenthOfASecond) {
    CMainUILayer* menu = openOffer();
    tap(menu->m_pVideoLayer->m_pWatchButton);
    Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 1);
    stepFrames(7);
    EXPECT_EQ(menu->m_pPointLabel->getString(), "01");
}

TEST_F(VideoTest, ASecondOfferNeedsANewReadyReport) {
    CMainUILayer* menu = openOffer();
    tap(menu->m_pVideoLayer->m_pWatchButton);
    Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 1);

    menu->showVideoDialog();
    EXPECT_FALSE(menu->m_pVideoLayer->isVisible());
    EXPECT_TRUE(menu->m_pRefitPanel->isVisible());
    RefitLayer::getInstance()->gameUpdate(0);
    EXPECT_FALSE(RefitLayer::getInstance()->m_pGetStarButton->isEnabled());

    Java_com_zorvik_vantor_Tessaro_tellRewordADOK(nullptr, nullptr);
    menu->showVideoDialog();
    EXPECT_TRUE(menu->m_pVideoLayer->isVisible());
    EXPECT_TRUE(menu->m_pVideoLayer->m_pWatchButton->isEnabled()) << "a new showing can be answered again";
    tap(menu->m_pVideoLayer->m_pWatchButton);
    EXPECT_EQ(videoRequests(), 2);
    Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 1);
    EXPECT_EQ(data->m_nPlayerPoint, 2);
}

TEST_F(VideoTest, CancellingHidesTheOfferWithoutTheHostAndALateAnswerPaysNothing) {
    for (bool watchFirst : {false, true}) {
        CMainUILayer* menu = openOffer();
        if (watchFirst) tap(menu->m_pVideoLayer->m_pWatchButton);  // a host that never answers
        tap(menu->m_pVideoLayer->m_pCancelButton);
        EXPECT_FALSE(menu->m_pVideoLayer->isVisible());
        EXPECT_TRUE(menu->m_pRefitPanel->isVisible());
        EXPECT_EQ(videoRequests(), watchFirst ? 1 : 0);
        Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 1);
        EXPECT_EQ(data->m_nPlayerPoint, 0);
        hostCalls.clear();
    }
    CMainUILayer* menu = openOffer();
    tap(menu->m_pVideoLayer->m_pCloseButton);
    EXPECT_FALSE(menu->m_pVideoLayer->isVisible());
}

TEST_F(VideoTest, TheAnswerGoesToTheOfferThatAskedLast) {
    CMainUILayer* menu = openOffer();
    // Offers built later (a battle builds kinds 1 and 2) take over the kind until one asks.
    auto bombOffer = VedioLayer::create(VedioLayer::kSuperBomb);
    auto reviveOffer = VedioLayer::create(VedioLayer::kRevive);
    EXPECT_EQ(VedioLayer::AD_INITTYPE, VedioLayer::kRevive);
    EXPECT_EQ(reviveOffer->m_pText->getString(), data->getLocalString("vedioAdString", 2));

    const int bombs = data->m_nSuperBombNum;
    tap(menu->m_pVideoLayer->m_pWatchButton);
    Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 1);
    EXPECT_EQ(data->m_nPlayerPoint, 1);
    EXPECT_EQ(data->m_nSuperBombNum, bombs);
}

TEST_F(VideoTest, ABombOfferAnsweredWithoutABattleStillGivesTheBomb) {
    auto bombOffer = VedioLayer::create(VedioLayer::kSuperBomb);
    const int bombs = data->m_nSuperBombNum;
    bombOffer->showVedioAd(nullptr);
    Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 1);
    EXPECT_EQ(data->m_nSuperBombNum, bombs + 1);

    auto reviveOffer = VedioLayer::create(VedioLayer::kRevive);
    reviveOffer->showVedioAd(nullptr);
    Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 1);  // no battle: nothing to revive
    EXPECT_EQ(data->m_nLifeNumber, ProgressStore::kFirstRunLives);
}

} // namespace
