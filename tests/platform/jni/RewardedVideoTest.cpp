/*
 * Plays the rewarded video exchange between a running battle and Java in both directions. A tap on
 * the empty bomb button opens an offer that pauses the battle, the watch button sends showRewordAD
 * through the installed JNI bridge, and HostDriver then answers through the native entry points,
 * which pay a bomb or not and close the offer. The tests vary that answer: early, repeated, odd in
 * value, or absent because the host lacks the method or throws. A ready report has to precede each
 * offer, because a watch press uses it up.
 */
#ifdef TESSARO_HAS_JVM
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/battle/CGameLayer.h"
#include "game/battle/GameWorld.h"
#include "game/services/HostBridge.h"
#include "game/menus/VedioLayer.h"
#include "platform/host/JniHostBridge.h"
#include "platform/jni/TestVm.h"

namespace {

using gameworld::stepFrames;
using jnitest::TestVm;
using Calls = std::vector<std::string>;

// A battle whose host is Java: the game reaches the stand-in host class through the JNI
// bridge, and the host answers through the two native entry points.
class RewardedVideoTest : public gameworld::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        StartScene::loadSheetsNow();
        TestVm::driver("reset");
        TestVm::takeCalls();
        installBridge(nullptr);
    }
    void TearDown() override {
        // The installed bridge logs into this fixture, so it is taken out before the fixture goes
        // away, as is the handler for closed videos.
        HostBridge::install(nullptr);
        HostBridge::setRewordADClosedHandler({});
        TestVm::driver("reset");
        TestVm::expectNoPendingException();
        GameWorld::TearDown();
    }

    void installBridge(jobject classLoader) {
        // HostBridge takes ownership of the new bridge, so a test can call this again to swap the
        // one from SetUp.
        HostBridge::install(std::make_unique<platform::JniHostBridge>(
            TestVm::vm(), classLoader, [this](const std::string& line) { log.push_back(line); }));
    }

    void startBattleWithNoBombs() {
        // Adding the negated stock brings it to zero whatever it was: 3 + (-3) = 0.
        data->addSuperBombNum(-data->m_nSuperBombNum);
        data->setLevelID(0);
        auto scene = runEmptyScene();
        battle = CGameLayer::create();
        scene->addChild(battle);
        stepFrames(1);
    }

    static void tap(const engine::Node* node) {
        // The middle of the node is worked out in its own coordinates and then converted, so the
        // tap lands wherever the node's parents have put it. A node of 80 by 40 is touched at its
        // local point (40, 20).
        const engine::Size size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
        auto& input = engine::Director::shared().getEventDispatcher();
        input.dispatchTouchBegan(1, at);
        // Ending the same touch at the point where it began makes this a press and not a drag.
        input.dispatchTouchEnded(1, at);
    }

    // The host reports a video, and the bomb button, with no bombs left, opens the offer.
    void openBombOffer() {
        TestVm::driver("reportVideoReady");
        tap(battle->m_pBombButton);
        ASSERT_TRUE(bombOffer()->isVisible());
    }

    VedioLayer* bombOffer() const { return dynamic_cast<VedioLayer*>(battle->m_pBombVideoLayer); }
    static bool paused() { return engine::Director::shared().isPaused(); }
    int bombs() const { return data->m_nSuperBombNum; }

    engine::RefPtr<CGameLayer> battle;
    std::vector<std::string> log;
};

TEST_F(RewardedVideoTest, TheReadyReportFromJavaOpensTheSuperBombOfferWhenTheStockIsEmpty) {
    startBattleWithNoBombs();
    // The stock is empty but Java has reported nothing, so the tap must neither open the offer nor
    // pause the battle.
    tap(battle->m_pBombButton);
    EXPECT_FALSE(bombOffer()->isVisible()) << "no video is ready yet";
    EXPECT_FALSE(paused());

    TestVm::driver("reportVideoReady");
    EXPECT_TRUE(CGlobalData::isRewordADOK);
    tap(battle->m_pBombButton);
    EXPECT_TRUE(bombOffer()->isVisible());
    EXPECT_TRUE(paused());
    EXPECT_TRUE(TestVm::takeCalls().empty()) << "opening the offer asks the host for nothing";
}

TEST_F(RewardedVideoTest, OneWatchPressReachesJavaExactlyOnce) {
    startBattleWithNoBombs();
    openBombOffer();
    tap(bombOffer()->m_pWatchButton);
    // The second press comes while the first request is still unanswered and must not send
    // another.
    tap(bombOffer()->m_pWatchButton);
    EXPECT_EQ(TestVm::takeCalls(), Calls{"showRewordAD"});
    EXPECT_FALSE(CGlobalData::isRewordADOK) << "the next offer needs a new ready report";
    EXPECT_TRUE(bombOffer()->isVisible()) << "the offer waits for the host's answer";
}

TEST_F(RewardedVideoTest, TheHostsAnswerPaysOneBombOnlyWhenTheVideoWasWatched) {
    struct Answer {
        int result;
        int bombs;
    };
    // Exactly 1 pays. The value 2, the negative numbers and the two extremes of int would each pay
    // if the result were merely tested for being nonzero.
    const Answer answers[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}, {INT_MAX, 0}, {INT_MIN, 0}};
    startBattleWithNoBombs();
    for (const Answer& answer : answers) {
        // The first row leaves one bomb behind. Without this the next tap would find a stock of 1,
        // and the offer is for an empty one.
        data->addSuperBombNum(-bombs());
        openBombOffer();
        tap(bombOffer()->m_pWatchButton);
        TestVm::driver("finishVideo", answer.result);
        EXPECT_EQ(bombs(), answer.bombs) << "closeRewordAD(" << answer.result << ")";
        EXPECT_FALSE(bombOffer()->isVisible()) << answer.result;
        EXPECT_FALSE(paused()) << answer.result;
        EXPECT_TRUE(battle->m_pPauseButton->isEnabled()) << answer.result;
        // The repeat carries 1, the paying result, so a request left open would show up as an
        // extra bomb: 2 instead of 1 in the first row, 1 instead of 0 in the others.
        TestVm::driver("finishVideo", 1);  // a second answer to the same request
        EXPECT_EQ(bombs(), answer.bombs) << "a repeated answer after closeRewordAD(" << answer.result << ")";
    }
    // One request per row, six in all; the repeated answers add none.
    EXPECT_EQ(TestVm::takeCalls().size(), std::size(answers));
}

TEST_F(RewardedVideoTest, AHostThatAnswersInsideTheRequestIsHeard) {
    startBattleWithNoBombs();
    // Set before the press, so that the answer arrives while the call to Java is still running and
    // the offer has to cope with being closed from inside its own request.
    TestVm::driver("answerWhenShown", 1);
    openBombOffer();
    tap(bombOffer()->m_pWatchButton);
    EXPECT_EQ(TestVm::takeCalls(), Calls{"showRewordAD"});
    EXPECT_EQ(bombs(), 1);
    EXPECT_FALSE(bombOffer()->isVisible());
    EXPECT_FALSE(paused());
}

TEST_F(RewardedVideoTest, WithAHostLackingShowRewordADTheOfferStaysUntilCancelled) {
    jobject loader = TestVm::isolatedClassLoader(TESSARO_JAVA_HOST_WITHOUT_REWORD_AD_DIR);
    // Replaces the bridge from SetUp with one that looks up the host class through this loader.
    installBridge(loader);
    startBattleWithNoBombs();
    openBombOffer();
    tap(bombOffer()->m_pWatchButton);
    TestVm::expectNoPendingException();
    EXPECT_TRUE(bombOffer()->isVisible());
    EXPECT_TRUE(paused());
    tap(bombOffer()->m_pCancelButton);
    EXPECT_FALSE(bombOffer()->isVisible());
    EXPECT_FALSE(paused());
    EXPECT_EQ(bombs(), 0);
    EXPECT_TRUE(log.empty());

    jclass olderHost = TestVm::hostClassOf(loader);
    EXPECT_TRUE(TestVm::takeCalls(olderHost).empty());
    battle->backMainCallback(nullptr);  // the host's other methods still answer
    EXPECT_EQ(TestVm::takeCalls(olderHost), Calls{"showAdvertisment"});
    // The bridge was built over this loader, so it is removed before the loader's reference is
    // deleted.
    HostBridge::install(nullptr);
    TestVm::env()->DeleteGlobalRef(olderHost);
    TestVm::env()->DeleteGlobalRef(loader);
}

TEST_F(RewardedVideoTest, AThrowingShowRewordADIsClearedAndTheBattleGoesOn) {
    startBattleWithNoBombs();
    TestVm::driver("throwFrom", "showRewordAD");
    for (int offer = 0; offer < 2; ++offer) {
        // The first round pays a bomb, so the second has to empty the stock again before an offer
        // can open.
        data->addSuperBombNum(-bombs());
        openBombOffer();
        tap(bombOffer()->m_pWatchButton);
        TestVm::expectNoPendingException();
        EXPECT_TRUE(bombOffer()->isVisible()) << "the request may still be answered";
        TestVm::driver("finishVideo", 1);
        EXPECT_EQ(bombs(), 1);
        EXPECT_FALSE(paused());
    }
    EXPECT_EQ(TestVm::takeCalls(), (Calls{"showRewordAD", "showRewordAD"}));
    EXPECT_EQ(log.size(), 1u) << "logged the first time only";
    // The level clock must move on over 30 frames, which shows that the battle is really running
    // and not just reported as unpaused.
    const float clock = battle->m_fLevelTime;
    stepFrames(30);
    EXPECT_GT(battle->m_fLevelTime, clock);
}

} // namespace
#endif
