// Every screen and dialog of the game under keys: where the focus starts and what Back does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/scene/Director.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "game/app/StartScene.h"
#include "game/battle/CGameLayer.h"
#include "game/data/ProgressStore.h"
#include "game/menus/MainUIFixture.h"
#include "game/menus/RefitLayer.h"
#include "game/menus/SelectMission.h"
#include "game/menus/VedioLayer.h"
#include "game/player/CPlayerSprite.h"
#include "platform/controls/DecisionGuard.h"
#include "platform/desktop/DesktopKeys.h"
#include "platform/controls/FrontDialog.h"
#include "platform/controls/MissionWheelFocus.h"
#include "platform/headless/AppControl.h"
#include "platform/headless/StepLoop.h"
#include "platform/host/DesktopHostBridge.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/QuitConfirmOverlay.h"

namespace {

using desktopkeys::input;
using desktopkeys::keyEvent;
using desktopkeys::Keys;
using desktopkeys::padEvent;
using platform::DesktopHostBridge;
using platform::FrontDialog;
using platform::InputAction;
using Kind = FrontDialog::Kind;

// Enough frames for a dialog the battle opens to settle.
constexpr int kSettleFrames = int(platform::DecisionGuard::kSettleSeconds * 60) + 2;

class FrontDialogTest : public mainui::MainUIWorld {
protected:
    void SetUp() override {
        MainUIWorld::SetUp();
        platform::AppControl::reset();
        DesktopHostBridge::installFor(platform::Options{});
    }
    void TearDown() override {
        platform::StepLoop::setStepHook({});
        platform::AppControl::reset();
        MainUIWorld::TearDown();
    }

    // Each case starts from nothing: no screen, a new host and new controls, no answer pending.
    void fresh() {
        engine::Director::shared().reset();
        DesktopHostBridge::installFor(platform::Options{});
        VedioLayer::routeRewordADClosed(false);
        CGlobalData::isRewordADOK = false;
        data->m_bLevelPassed = false;
        keysOwned = std::make_unique<Keys>();
    }
    Keys& keys() { return *keysOwned; }

    static DesktopHostBridge& host() { return *DesktopHostBridge::installed(); }
    static Kind front() { return FrontDialog::find().kind; }

    CMainUILayer* menu() {
        signedInToday();
        return openMainMenu();
    }
    // A battle of level 1 without enemies, past the plane's entry flight.
    CGameLayer* battle() {
        data->setLevelID(0);
        auto scene = engine::Scene::create();
        auto layer = CGameLayer::create();
        layer->m_vFlyQueue.clear();
        layer->m_vLandQueue.clear();
        scene->addChild(layer);
        engine::Director::shared().replaceScene(scene);
        if (!engine::Director::shared().getRunningScene()) engine::Director::shared().runWithScene(scene);
        keys().frames(70);
        EXPECT_EQ(layer->m_pPlayer->m_nState, CPlayerSprite::kActive);
        return layer.get();
    }
    static void videoReady() { Java_com_zorvik_vantor_Tessaro_tellRewordADOK(nullptr, nullptr); }
    static VedioLayer* refitOffer(CMainUILayer* m) {
        videoReady();
        m->refitAirPlane(nullptr);
        m->showVideoDialog();
        return m->m_pVideoLayer;
    }
    CGameLayer* reviveOffered() {
        CGameLayer* b = battle();
        videoReady();
        b->toPopBuyLeftDialog();
        return b;
    }
    CGameLayer* results(bool won) {
        CGameLayer* b = battle();
        data->m_bLevelPassed = won;
        b->scoreCurLevel();
        return b;
    }
    bool focusedIsAChoice() {
        const auto choices = keys().controls.focus().choices();
        return std::find(choices.begin(), choices.end(), keys().controls.focus().focused()) != choices.end();
    }

    std::unique_ptr<Keys> keysOwned = std::make_unique<Keys>();
};

TEST_F(FrontDialogTest, BackClosesWhatIsInFrontAndTheFocusStartsOnTheChoiceThatKeepsProgress) {
    // Each bring-up returns the button the focus starts on, or null for none: Enter presses
    // nothing there until a key moves the focus.
    const struct {
        const char* where;
        std::function<engine::MenuItem*()> bringUp;
        Kind before;
        Kind afterBack;
    } cases[] = {
        {"loading screen", [] {
             engine::Director::shared().runWithScene(StartScene::scene());
             return nullptr;
         }, Kind::Other, Kind::Other},
        {"bare main menu: asks to quit", [this]() -> engine::MenuItem* {
             menu();
             return nullptr;
         }, Kind::MainMenu, Kind::QuitQuestion},
        {"quit question: keeps playing", [this]() -> engine::MenuItem* {
             menu();
             keys().press(InputAction::Back);
             return host().quitQuestion()->cancelButton();
         }, Kind::QuitQuestion, Kind::MainMenu},
        {"sign-in opened by itself", [this]() -> engine::MenuItem* {
             storeSignIn({2024, 5, 9}, 2, false);
             CMainUILayer* m = openMainMenu();
             return signInDialog(m)->card(2);
         }, Kind::SignIn, Kind::MainMenu},
        {"settings", [this]() -> engine::MenuItem* {
             CMainUILayer* m = menu();
             m->settingCallback(nullptr);
             return m->m_pMusicToggle;
         }, Kind::Settings, Kind::MainMenu},
        {"refit", [this]() -> engine::MenuItem* {
             CMainUILayer* m = menu();
             m->refitAirPlane(nullptr);
             return m->m_pRefitPanel->m_pAddButtons.front();
         }, Kind::Refit, Kind::MainMenu},
        {"refit-point video offer: back to the refit", [this]() -> engine::MenuItem* {
             return refitOffer(menu())->m_pWatchButton;
         }, Kind::RefitVideoOffer, Kind::Refit},
        {"host's video: closed unwatched, back to the refit", [this]() -> engine::MenuItem* {
             refitOffer(menu());
             keys().frames(1);
             keys().press(InputAction::Press);  // Enter on the offer's first choice: watch
             return nullptr;
         }, Kind::HostVideo, Kind::Refit},
        {"host's advertisement", [this]() -> engine::MenuItem* {
             menu();
             host().showAdvertisment();
             return host().overlay()->closeButton();
         }, Kind::HostAdvert, Kind::MainMenu},
        {"mission selection: back to the main menu", [this]() -> engine::MenuItem* {
             menu();
             engine::Director::shared().replaceScene(SelectMission::scene());
             keys().frames(2);
             // Its chosen mission: Enter starts it, up and down turn the wheel.
             return platform::MissionWheelFocus::of(dynamic_cast<SelectMission*>(
                 engine::Director::shared().getRunningScene()->getChildByTag(SelectMission::kLayerTag)));
         }, Kind::MissionSelection, Kind::MainMenu},
        {"battle: pauses", [this]() -> engine::MenuItem* {
             battle();
             return nullptr;
         }, Kind::Flight, Kind::PauseMenu},
        {"pause menu: resumes", [this]() -> engine::MenuItem* {
             CGameLayer* b = battle();
             keys().press(InputAction::Pause);
             return b->m_pReturnItem;
         }, Kind::PauseMenu, Kind::Flight},
        {"super-bomb offer: declined, the battle goes on", [this]() -> engine::MenuItem* {
             CGameLayer* b = battle();
             videoReady();
             b->showVideoDialog(VedioLayer::kSuperBomb);
             return b->m_pBombVideoLayer->m_pWatchButton;
         }, Kind::BombOffer, Kind::Flight},
        {"revive offer: declined, the battle is lost", [this]() -> engine::MenuItem* {
             return reviveOffered()->m_pReviveVideoLayer->m_pWatchButton;
         }, Kind::ReviveOffer, Kind::Results},
        {"won results: to the main menu, under an interstitial", [this]() -> engine::MenuItem* {
             return results(true)->m_pContinueButton;
         }, Kind::Results, Kind::HostAdvert},
        {"lost results: to the main menu, under an interstitial", [this]() -> engine::MenuItem* {
             return results(false)->m_pStrengthenButton;
         }, Kind::Results, Kind::HostAdvert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        fresh();
        engine::MenuItem* first = c.bringUp();
        keys().frames(kSettleFrames);
        keys().controls.beforeDraw();  // the focus ring follows what is drawn
        ASSERT_EQ(front(), c.before) << FrontDialog::name(front());
        if (first)
            EXPECT_EQ(keys().controls.focus().focused(), first);
        else
            EXPECT_FALSE(focusedIsAChoice()) << "the focus starts on a button";
        keys().press(InputAction::Back);
        keys().frames(2);
        EXPECT_EQ(front(), c.afterBack) << FrontDialog::name(front());
        EXPECT_FALSE(platform::AppControl::quitRequested());
    }
}

TEST_F(FrontDialogTest, ADialogTheBattleOpensTakesNoPressInItsFirstHalfSecond) {
    const struct {
        const char* input;
        SDL_Event down, up;
        Kind answered;  // in front once it is taken
    } cases[] = {
        {"Enter", keyEvent(SDLK_RETURN, true), keyEvent(SDLK_RETURN, false), Kind::HostVideo},
        {"pad A", padEvent(SDL_CONTROLLER_BUTTON_A, true), padEvent(SDL_CONTROLLER_BUTTON_A, false), Kind::HostVideo},
        {"Escape", keyEvent(SDLK_ESCAPE, true), keyEvent(SDLK_ESCAPE, false), Kind::Results},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        fresh();
        reviveOffered();
        for (int attempt = 0; attempt < 2; ++attempt) {
            keys().frames(attempt == 0 ? kSettleFrames / 2 : kSettleFrames);
            keys().controls.handle(c.down, keys().feed, input());
            keys().controls.handle(c.up, keys().feed, input());
            keys().frames(1);
            EXPECT_EQ(front(), attempt == 0 ? Kind::ReviveOffer : c.answered) << FrontDialog::name(front());
        }
    }
}

TEST_F(FrontDialogTest, TheReviveOfferPassesOverABombButtonHeldOrHammeredAsThePlaneGoesDown) {
    const struct {
        const char* how;
        int hammerEvery;  // frames between presses; 0: held down
    } cases[] = {{"held", 0}, {"hammered ten times a second", 6}};
    const SDL_Event aDown = padEvent(SDL_CONTROLLER_BUTTON_A, true), aUp = padEvent(SDL_CONTROLLER_BUTTON_A, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        fresh();
        CGameLayer* b = battle();
        data->addSuperBombNum(9);
        data->m_nLifeNumber = 0;
        data->m_pUserDefault->setIntegerForKey(ProgressStore::kLifeNumber, 0);
        videoReady();
        keys().controls.handle(aDown, keys().feed, input());  // a bomb in flight...
        b->m_pPlayer->underAttack(1 << 20);                // ...as the plane is shot down
        int frame = 0, openedAt = -1;
        for (; frame < 900 && (openedAt < 0 || frame < openedAt + 120); ++frame) {
            if (c.hammerEvery && frame % c.hammerEvery == 0) {
                keys().controls.handle(aUp, keys().feed, input());
                keys().controls.handle(aDown, keys().feed, input());
            }
            keys().frames(1);
            if (openedAt < 0 && front() == Kind::ReviveOffer) openedAt = frame;
        }
        ASSERT_GE(openedAt, 0) << "no revive was offered";
        keys().controls.handle(aUp, keys().feed, input());
        keys().frames(12);  // a fresh press 0.2 s after letting go is still the same hammering
        keys().controls.handle(aDown, keys().feed, input());
        keys().controls.handle(aUp, keys().feed, input());
        keys().frames(1);
        EXPECT_EQ(front(), Kind::ReviveOffer) << FrontDialog::name(front());
        EXPECT_FALSE(VedioLayer::isWaitingForHost());

        keys().frames(kSettleFrames);  // left alone, A answers: the focus is on watching
        keys().controls.handle(aDown, keys().feed, input());
        keys().controls.handle(aUp, keys().feed, input());
        EXPECT_TRUE(VedioLayer::isWaitingForHost()) << "A did not watch the video";
        EXPECT_EQ(front(), Kind::HostVideo) << FrontDialog::name(front());
    }
}

TEST_F(FrontDialogTest, ThePauseMenuStartsOnResumeAndTabNeverLeavesIt) {
    CGameLayer* b = battle();
    keys().controls.handle(keyEvent(SDLK_p, true), keys().feed, input());
    keys().controls.beforeDraw();
    EXPECT_EQ(keys().controls.focus().focused(), b->m_pReturnItem);
    EXPECT_TRUE(keys().controls.focus().shown());
    std::vector<engine::MenuItem*> visited;
    for (int i = 0; i < 4; ++i) {
        keys().press(InputAction::Next);
        visited.push_back(keys().controls.focus().focused());
    }
    for (engine::MenuItem* item : visited)
        EXPECT_TRUE(item == b->m_pReturnItem || item == b->m_pMainMenuItem) << "Tab reached a battle button";
    EXPECT_NE(std::find(visited.begin(), visited.end(), b->m_pMainMenuItem), visited.end());
    keys().controls.focus().focus(b->m_pReturnItem);
    keys().press(InputAction::Press);
    EXPECT_FALSE(engine::Director::shared().isPaused());
}

TEST_F(FrontDialogTest, LeavingTheWindowPausesABattleInPlayAndItWaitsForThePlayer) {
    CGameLayer* b = battle();
    keys().controls.windowLeft(input());
    EXPECT_EQ(front(), Kind::PauseMenu);
    // What the application does while the window is away and when it comes back.
    engine::Director::shared().stopAnimation();
    engine::Director::shared().startAnimation();
    keys().frames(kSettleFrames);
    EXPECT_TRUE(engine::Director::shared().isPaused());
    keys().press(InputAction::Press);  // Resume
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_FALSE(b->m_pPauseOverlay->isVisible());

    videoReady();
    b->toPopBuyLeftDialog();
    keys().controls.windowLeft(input());
    EXPECT_EQ(front(), Kind::ReviveOffer) << "the offer is what the player comes back to";
}

} // namespace
