/*
 * Runs the main menu against the desktop host bridge and checks how a reward video, an
 * interstitial, a notice and the quit question appear over the scene, end and hand control back.
 * Time is simulated: waits are counted in loop steps and measured against the bridge's own delay
 * constants. The fixture puts the bridge in the place of the recording host, and the tests then
 * act through taps, the back key or direct host calls. Outcomes are read from the bridge, the
 * player's counters, the director's pause state and AppControl.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/menus/MainUIFixture.h"
#include "game/menus/RefitLayer.h"
#include "game/menus/VedioLayer.h"
#include "platform/headless/AppControl.h"
#include "platform/headless/StepLoop.h"
#include "platform/host/DesktopHostBridge.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/QuitConfirmOverlay.h"

namespace {

using namespace mainui;
using platform::DesktopHostBridge;

// One logic step counts as a sixtieth of a second; run() converts seconds to steps with this.
constexpr int kStepsPerSecond = 60;

class HostDesktopTest : public MainUIWorld {
protected:
    void SetUp() override {
        MainUIWorld::SetUp();
        platform::AppControl::reset();
        // The base SetUp has just installed the recording host, so the bridge must be installed
        // after it to be the one that answers HostBridge::get().
        DesktopHostBridge::installFor(platform::Options{});
        host = DesktopHostBridge::installed();
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        // The hook belongs to the StepLoop class, not to this test's loop object, so it is emptied
        // before the world goes; otherwise a hook that is still set could run in a later test.
        platform::StepLoop::setStepHook({});
        platform::AppControl::reset();
        MainUIWorld::TearDown();
    }

    // Logic steps as the runtimes take them.
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest step: 0.1 s gives 6 and 2 s gives 120, and a float
        // product just below a whole number does not lose a step.
        for (int i = 0; i < static_cast<int>(seconds * kStepsPerSecond + 0.5f); ++i) loop.step();
    }

    // The main menu with the refit-point offer asking for a video the host reported ready.
    CMainUILayer* requestVideo() {
        signedInToday();
        CMainUILayer* menu = openMainMenu();
        run(DesktopHostBridge::kReadyDelay + 0.1f);
        EXPECT_TRUE(CGlobalData::isRewordADOK);
        menu->refitAirPlane(nullptr);
        menu->showVideoDialog();
        tap(menu->m_pVideoLayer->m_pWatchButton);
        EXPECT_EQ(host->showing(), DesktopHostBridge::Show::Video);
        return menu;
    }

    // Borrowed from the bridge's own installation, not owned; a test that installs again must not
    // use it afterwards.
    DesktopHostBridge* host = nullptr;
    platform::StepLoop loop{std::nullopt, false, false};
};

TEST_F(HostDesktopTest, AVideoIsReadyAFewSecondsAfterStartAndAgainAfterEachVideo) {
    signedInToday();
    openMainMenu();
    // The delay is bracketed from both sides: 0.1 s before it ends there is no report, and 0.2 s
    // later, 0.1 s past it, there is.
    run(DesktopHostBridge::kReadyDelay - 0.1f);
    EXPECT_FALSE(CGlobalData::isRewordADOK);
    run(0.2f);
    EXPECT_TRUE(CGlobalData::isRewordADOK);

    CMainUILayer* menu = CMainUILayer::getInstance();
    menu->refitAirPlane(nullptr);
    menu->showVideoDialog();
    tap(menu->m_pVideoLayer->m_pWatchButton);
    // Counted from the tap, the video and a fresh delay must both pass: 0.2 s short of their sum
    // is too early, and the next 0.3 s end 0.1 s past it.
    run(DesktopHostBridge::kVideoSeconds + DesktopHostBridge::kReadyDelay - 0.2f);
    EXPECT_FALSE(CGlobalData::isRewordADOK) << "no report while the video plays or just after";
    run(0.3f);
    EXPECT_TRUE(CGlobalData::isRewordADOK);
}

TEST_F(HostDesktopTest, TheVideoIsDrawnOverTheRunningSceneAndWatchedToTheEndPaysOnce) {
    CMainUILayer* menu = requestVideo();
    platform::HostOverlay* overlay = host->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), engine::Director::shared().getRunningScene());
    EXPECT_EQ(overlay->getLocalZOrder(), platform::HostOverlay::kZOrder);
    const std::string firstLine = overlay->line();
    run(2.0f);
    EXPECT_NE(overlay->line(), firstLine) << "the countdown moves";

    // Modal: the menu below does not hear presses.
    menu->setOtherButtonUsed(true);
    // The other menu items were just enabled, so an unchanged panel means that the overlay
    // swallowed the press and not that the button was off.
    tap(menu->m_pSettingButton);
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelRefit);

    // Two seconds have already passed, so this ends 0.1 s after the full length.
    run(DesktopHostBridge::kVideoSeconds - 2.0f + 0.1f);
    EXPECT_EQ(host->showing(), DesktopHostBridge::Show::None);
    EXPECT_EQ(host->overlay(), nullptr);
    EXPECT_EQ(data->m_nPlayerPoint, 1);
    EXPECT_FALSE(menu->m_pVideoLayer->isVisible());
    EXPECT_TRUE(menu->m_pRefitPanel->isVisible());
    run(DesktopHostBridge::kVideoSeconds);
    EXPECT_EQ(data->m_nPlayerPoint, 1);
}

TEST_F(HostDesktopTest, ClosingTheVideoEarlyByButtonOrBackKeyGivesNothing) {
    for (bool byKey : {false, true}) {
        CMainUILayer* menu = requestVideo();
        run(1.0f);
        if (byKey)
            engine::Director::shared().getEventDispatcher().dispatchKeyReleased(engine::KeyCode::Back);
        else
            tap(host->overlay()->closeButton());
        EXPECT_EQ(host->showing(), DesktopHostBridge::Show::None);
        EXPECT_FALSE(menu->m_pVideoLayer->isVisible());
        // Runs past the moment the video would have ended by itself, so a countdown that survived
        // the closing would pay here.
        run(DesktopHostBridge::kVideoSeconds);
        EXPECT_EQ(data->m_nPlayerPoint, 0);
        EXPECT_FALSE(platform::AppControl::quitRequested()) << "the back key went to the video, not the menu";
    }
}

TEST_F(HostDesktopTest, AVideoWhoseScreenGoesAwayEndsUnwatched) {
    requestVideo();
    openMainMenu();  // the scene under the video is replaced
    run(0.1f);
    EXPECT_EQ(host->showing(), DesktopHostBridge::Show::None);
    // It is not enough that the overlay is gone: the offer must have been given its answer, or it
    // would still count as waiting.
    EXPECT_FALSE(VedioLayer::isWaitingForHost()) << "the host answered";
    run(DesktopHostBridge::kVideoSeconds);
    EXPECT_EQ(data->m_nPlayerPoint, 0);
}

TEST_F(HostDesktopTest, TheVideoRunsWhileTheGameIsPaused) {
    CMainUILayer* menu = requestVideo();
    engine::Director::shared().pause();  // as the battle does under its offers
    // The countdown has to advance with the loop's steps even though the director, and with it the
    // scene, is paused.
    run(DesktopHostBridge::kVideoSeconds + 0.1f);
    EXPECT_EQ(data->m_nPlayerPoint, 1);
    EXPECT_FALSE(menu->m_pVideoLayer->isVisible());
    engine::Director::shared().resume();
}

TEST_F(HostDesktopTest, AnInterstitialAskedDuringAScreenChangeShowsOnTheNewScreenAndCanBeSkipped) {
    signedInToday();
    openMainMenu();
    auto next = CMainUIScene::scene();
    engine::Director::shared().replaceScene(next);
    // No step has run since replaceScene, so the change is still pending; an overlay put on the
    // old scene would vanish with it, hence the parent check against the next one.
    HostBridge::get().showAdvertisment();
    ASSERT_NE(host->overlay(), nullptr);
    EXPECT_EQ(host->overlay()->getParent(), next.get());
    run(1.0f);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), next.get());
    EXPECT_EQ(host->showing(), DesktopHostBridge::Show::Interstitial);
    tap(host->overlay()->closeButton());
    EXPECT_EQ(host->overlay(), nullptr);

    HostBridge::get().showAdvertisment();
    run(DesktopHostBridge::kInterstitialSeconds + 0.1f);
    EXPECT_EQ(host->showing(), DesktopHostBridge::Show::None);
}

TEST_F(HostDesktopTest, MoreGamesIsANoticeThatDoesNotStopTheMenu) {
    signedInToday();
    CMainUILayer* menu = openMainMenu();
    tap(menu->m_pMoreGameButton);
    EXPECT_EQ(host->showing(), DesktopHostBridge::Show::Notice);
    // Unlike a video, the notice lets presses through, so the settings open while it is still up.
    tap(menu->m_pSettingButton);
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelSettings);
    run(DesktopHostBridge::kNoticeSeconds + 0.1f);
    EXPECT_EQ(host->overlay(), nullptr);
}

void pressBack() { engine::Director::shared().getEventDispatcher().dispatchKeyReleased(engine::KeyCode::Back); }

TEST_F(HostDesktopTest, TheBackKeyOnTheMainMenuAsksAndQuitEndsTheGame) {
    signedInToday();
    openMainMenu();
    pressBack();
    platform::QuitConfirmOverlay* question = host->quitQuestion();
    ASSERT_NE(question, nullptr) << "the back key quit without asking";
    EXPECT_FALSE(platform::AppControl::quitRequested());
    EXPECT_TRUE(engine::Director::shared().isPaused()) << "the game runs on under the question";
    tap(question->quitButton());
    EXPECT_TRUE(platform::AppControl::quitRequested());
    EXPECT_EQ(platform::AppControl::exitCode(), 0);
}

// The two ways back to the game: the back key again, or Cancel.
enum class Answer { BackKey, CancelButton };

class QuitQuestionAnswer : public HostDesktopTest, public ::testing::WithParamInterface<Answer> {
protected:
    void answer() {
        if (GetParam() == Answer::BackKey)
            pressBack();
        else
            tap(host->quitQuestion()->cancelButton());
    }
};

TEST_P(QuitQuestionAnswer, ReturnsToTheSettingsExactlyAsTheyWere) {
    signedInToday();
    CMainUILayer* menu = openMainMenu();
    tap(menu->m_pSettingButton);
    ASSERT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelSettings);
    pressBack();  // the settings do not close on the back key: the main menu hands it to the host
    ASSERT_NE(host->quitQuestion(), nullptr);
    // If the press got through, the current panel would change to the planes.
    tap(menu->m_pPlaneButton);  // under the question: nothing reaches the menu
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelSettings);

    answer();
    run(0.1f);
    EXPECT_EQ(host->quitQuestion(), nullptr);
    EXPECT_FALSE(platform::AppControl::quitRequested());
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelSettings);
    EXPECT_TRUE(menu->m_pSettingDialog->isVisible());
    EXPECT_EQ(CMainUILayer::getInstance(), menu);
    // Asked again, it asks again.
    pressBack();
    EXPECT_NE(host->quitQuestion(), nullptr);
}

TEST_P(QuitQuestionAnswer, LeavesAGameThatWasPausedBeforePaused) {
    signedInToday();
    openMainMenu();
    engine::Director::shared().pause();
    HostBridge::get().exitGame();
    ASSERT_NE(host->quitQuestion(), nullptr);
    answer();
    EXPECT_EQ(host->quitQuestion(), nullptr);
    // The question pauses the game itself, so closing it must restore the earlier state and not
    // simply resume.
    EXPECT_TRUE(engine::Director::shared().isPaused());
    EXPECT_FALSE(platform::AppControl::quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitQuestionAnswer, ::testing::Values(Answer::BackKey, Answer::CancelButton));

// No scene was opened, so there is nothing to put the question on.
TEST_F(HostDesktopTest, WithoutAScreenToAskOnExitQuitsAtOnce) {
    HostBridge::get().exitGame();
    EXPECT_TRUE(platform::AppControl::quitRequested());
}

TEST_F(HostDesktopTest, NoAdsSkipsEveryHostCall) {
    platform::Options options;
    options.noAds = true;
    DesktopHostBridge::installFor(options);
    EXPECT_EQ(DesktopHostBridge::installed(), nullptr);
    EXPECT_NE(dynamic_cast<NullHostBridge*>(&HostBridge::get()), nullptr);

    CMainUILayer* menu = openMainMenu();  // first visit of the day: the sign-in is up
    run(DesktopHostBridge::kReadyDelay * 2);
    EXPECT_FALSE(CGlobalData::isRewordADOK) << "no host, no video";
    HostBridge::get().showAdvertisment();
    HostBridge::get().exitGame();
    EXPECT_FALSE(platform::AppControl::quitRequested());
    // Overlays are attached to the scene, the menu's parent, so its children are the place to look
    // for one.
    for (const auto& child : menu->getParent()->getChildren())
        EXPECT_EQ(dynamic_cast<platform::HostOverlay*>(child.get()), nullptr);
}

} // namespace
