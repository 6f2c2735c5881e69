/*
 * Covers how a battle ends and what is carried out of it. A lost plane is replaced from the stored
 * lives, or else leads to a revive offer or to the lost results; a won level goes through
 * BS_TO_AIRFIELD, BS_LANDING, BS_LANDED and BS_RESULTS to BS_FINISHED. Tests set the triggering
 * state or flag directly and step frames until the layer reacts. Leaving the battle queues the
 * menu scene and settles the score and the next level, so those checks read the director's next
 * scene without stepping further.
 */
#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/app/CMainUIScene.h"
#include "game/battle/BattleFixture.h"
#include "game/data/ProgressStore.h"
#include "game/menus/CMainUILayer.h"
#include "game/services/HostBridge.h"
#include "game/menus/VedioLayer.h"
#include "game/player/CPlayerSprite.h"

using gameworld::kDt;
using gameworld::stepFrames;

namespace {

class BattleEndTest : public BattleTest {
protected:
    // Writes the store and its mirror in the game data together, so that they agree unless a test
    // makes them differ on purpose.
    void setStoredLives(int lives) {
        data->m_nLifeNumber = lives;
        data->m_pUserDefault->setIntegerForKey(ProgressStore::kLifeNumber, lives);
    }
    // The default of -1 tells a missing entry from a stored 0.
    int storedLives() const { return data->m_pUserDefault->getIntegerForKey(ProgressStore::kLifeNumber, -1); }
    // The plane's explosion has just ended.
    void explosionOver() { layer->m_pPlayer->m_nState = CPlayerSprite::kExplosionOver; }

    // Steps until the state changes (at most `limit` frames); the frames it took.
    int framesUntilStateLeaves(int state, int limit = 2000) {
        int frames = 0;
        // Reaching the limit is not a failure in itself, so callers have to check the state they
        // end up in.
        while (layer->m_nGameState == state && frames < limit) {
            stepFrames(1);
            ++frames;
        }
        return frames;
    }
    // Recognises the menu by its layer tag in the queued scene. Once a step has installed that
    // scene, this no longer finds it.
    bool menuIsNext() const {
        engine::Scene* next = engine::Director::shared().getNextScene();
        return next && next->getChildByTag(CMainUIScene::kMainLayerTag);
    }
};

TEST_F(BattleEndTest, ADeadPlaneIsReplacedFromTheStoredLives) {
    startQuietBattle(1);
    data->m_bRun = false;  // the revive shield applies at once even while picked-up items are held
    setStoredLives(2);
    // The reference keeps the old plane alive after its removal, so its parent can still be read
    // and its address cannot be reused by the new plane.
    engine::RefPtr<CPlayerSprite> old(layer->m_pPlayer);
    explosionOver();
    stepFrames(1);
    ASSERT_NE(layer->m_pPlayer, old.get());
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(layer->m_pPlayer->getParent(), layer.get());
    EXPECT_EQ(layer->m_pPlayer->getLocalZOrder(), 42);
    // One of the two lives pays for the new plane, in the store and in the mirror alike.
    EXPECT_EQ(storedLives(), 1);
    EXPECT_EQ(data->m_nLifeNumber, 1);
    EXPECT_TRUE(layer->m_pPlayer->isExistItem(IK_IRONCURTAIN));
    EXPECT_FLOAT_EQ(layer->m_pPlayer->m_fIronCurtainBase, 10.0f);
    EXPECT_EQ(layer->m_pLifeLabel->getString(), "1");
    EXPECT_EQ(layer->m_nGameState, BS_WAVES);
}

TEST_F(BattleEndTest, TheStoreNotTheMirrorDecidesWhetherAPlaneIsLeft) {
    startQuietBattle(1);
    setStoredLives(0);
    data->m_nLifeNumber = 3;  // a stale mirror does not give a plane
    CPlayerSprite* old = layer->m_pPlayer;
    explosionOver();
    stepFrames(1);
    EXPECT_EQ(layer->m_pPlayer, old);
    EXPECT_EQ(layer->m_nGameState, BS_RESULTS);
}

TEST_F(BattleEndTest, ADyingPlaneIsNotReplacedBeforeItsExplosionEnds) {
    startQuietBattle(1);
    setStoredLives(1);
    CPlayerSprite* plane = layer->m_pPlayer;
    // kDestroyed is the state before kExplosionOver. Reacting to it would cut the explosion short
    // and take the life too early.
    plane->m_nState = CPlayerSprite::kDestroyed;
    stepFrames(1);
    EXPECT_EQ(layer->m_pPlayer, plane);
    EXPECT_EQ(storedLives(), 1);
}

TEST_F(BattleEndTest, TheLastPlaneLostWithNoVideoReadyOpensTheLostResults) {
    startQuietBattle(3);
    setStoredLives(0);
    // The flag is static and so not tied to one battle; tests that depend on it set it themselves.
    CGlobalData::isRewordADOK = false;
    explosionOver();
    stepFrames(1);
    EXPECT_EQ(layer->m_nGameState, BS_RESULTS);
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_TRUE(layer->m_pResultPanel->isVisible());
    // The lost panel offers closing, strengthening and getting a fighter, but not continuing,
    // which belongs to a won level.
    EXPECT_FALSE(layer->m_pContinueButton->isVisible());
    EXPECT_TRUE(layer->m_pCloseButton->isVisible());
    EXPECT_TRUE(layer->m_pStrengthenButton->isVisible());
    EXPECT_TRUE(layer->m_pGetFighterButton->isVisible());
    EXPECT_FALSE(layer->m_pChipLabel->isVisible());
    EXPECT_FALSE(layer->m_pPauseButton->isVisible());
    EXPECT_FALSE(layer->m_pBombButton->isVisible());
}

TEST_F(BattleEndTest, TheLastPlaneLostWithAVideoReadyPausesForTheReviveOffer) {
    startQuietBattle(3);
    setStoredLives(0);
    CGlobalData::isRewordADOK = true;
    explosionOver();
    stepFrames(1);
    EXPECT_TRUE(engine::Director::shared().isPaused());
    EXPECT_TRUE(layer->m_pReviveVideoLayer->isVisible());
    EXPECT_FALSE(layer->m_pBombVideoLayer->isVisible());
    EXPECT_FALSE(layer->m_pPauseButton->isEnabled());
    // The offer leaves the battle in its wave state, so that a revive can carry on from there.
    // Only declining moves it to the results.
    EXPECT_EQ(layer->m_nGameState, BS_WAVES);

    layer->HideVideoDialog(2, false);  // declined
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_FALSE(layer->m_pReviveVideoLayer->isVisible());
    EXPECT_EQ(layer->m_nGameState, BS_RESULTS);
    EXPECT_TRUE(layer->m_pCloseButton->isVisible());
}

TEST_F(BattleEndTest, ARewardedReviveBringsAShieldedPlaneAndLeavesNoLife) {
    startQuietBattle(1);
    data->m_bRun = false;
    setStoredLives(0);
    CGlobalData::isRewordADOK = true;
    explosionOver();
    stepFrames(1);
    ASSERT_TRUE(engine::Director::shared().isPaused());
    // The order matters: the dialog closes first, then doBuyRevive() resumes the battle and the
    // next step shows the shielded plane.
    layer->HideVideoDialog(2, true);  // watched: the bridge then pays the revive
    layer->doBuyRevive();
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_TRUE(layer->m_pPauseButton->isEnabled());
    stepFrames(1);
    // The granted plane is used up at once, so the store stays at 0 and the next loss finds no
    // life left.
    EXPECT_EQ(storedLives(), 0);
    EXPECT_EQ(layer->m_nGameState, BS_WAVES);
    EXPECT_TRUE(layer->m_pPlayer->isExistItem(IK_IRONCURTAIN));
}

// Says what a level is expected to show on landing, since the airport sprite and the star bonus do
// not occur together on every level.
struct LandingCase {
    int level;
    bool airportShown;
    bool bonus;  // levels with stars count a bonus in
};

class LandingTest : public BattleEndTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, AWonLevelFliesToTheAirfieldLandsAndCountsTheReward) {
    startQuietBattle(GetParam().level);
    stepFrames(70);  // the plane's entry flight is over
    data->m_nScore = 1234;
    data->m_vDesAirCount[0] = 3;
    data->m_vAirCount[0] = 4;
    data->m_bLevelPassed = true;
    stepFrames(1);

    EXPECT_EQ(layer->m_nGameState, BS_TO_AIRFIELD);
    ASSERT_NE(layer->m_pAirport, nullptr);
    // The airport node exists even on levels that do not show it, because its position still times
    // the landing.
    EXPECT_EQ(layer->m_pAirport->isVisible(), GetParam().airportShown);
    EXPECT_EQ(layer->m_pAirport->getLocalZOrder(), 1);
    EXPECT_EQ(layer->m_pPlayer->getLocalZOrder(), 20);
    EXPECT_EQ(layer->m_pPlayer->m_nState, CPlayerSprite::kAutoFlight);
    ASSERT_NE(layer->m_pScoreBanner, nullptr);
    EXPECT_EQ(layer->m_pScoreBanner->getParent(), layer.get());

    const float airportHeight = layer->m_pAirport->getContentSize().height;
    framesUntilStateLeaves(BS_TO_AIRFIELD);
    ASSERT_EQ(layer->m_nGameState, BS_LANDING);
    // The landing begins once the airport's centre has sunk below 800 minus half its height minus
    // 75. With a height of 200, for example, that is y 625.
    EXPECT_LT(layer->m_pAirport->getPositionY(), 800.0f - airportHeight / 2 - 75.0f);
    const float mapY = layer->m_vMapSprites[0]->getPositionY();

    stepFrames(1);
    EXPECT_EQ(layer->m_nGameState, BS_LANDED);
    const int landed = framesUntilStateLeaves(BS_LANDED);
    // The plane stands for about 2 seconds, 120 frames, with a tolerance of two frames for
    // rounding.
    EXPECT_NEAR(landed * kDt, 2.0f, 2 * kDt);
    ASSERT_EQ(layer->m_nGameState, BS_RESULTS);
    EXPECT_EQ(layer->m_vMapSprites[0]->getPositionY(), mapY) << "the map moved after the landing order";
    EXPECT_EQ(layer->m_pScoreBanner, nullptr);
    EXPECT_TRUE(layer->m_pContinueButton->isVisible());
    EXPECT_FALSE(layer->m_pCloseButton->isVisible());
    EXPECT_FALSE(layer->m_pChipLabel->isVisible());
    EXPECT_EQ(layer->m_pResultStarLabel->getString(), std::to_string(data->m_nRewardStar));

    // The count-up runs within BS_RESULTS, so the score is final only when that state ends.
    framesUntilStateLeaves(BS_RESULTS);
    EXPECT_EQ(layer->m_nGameState, BS_FINISHED);
    EXPECT_EQ(data->m_nScore > 1234, GetParam().bonus);
    EXPECT_EQ(layer->m_pResultScoreLabel->getString(), std::to_string(data->m_nScore));

    // The frame update has removed itself: the battle clock stands still.
    stepFrames(1);
    const float clock = data->m_fGameTime;
    stepFrames(5);
    EXPECT_EQ(data->m_fGameTime, clock);
}

// Level 2 covers the hidden airport and level 9 the landing without a bonus; level 1 has both.
INSTANTIATE_TEST_SUITE_P(Levels, LandingTest,
                         ::testing::Values(LandingCase{1, true, true}, LandingCase{2, false, true},
                                           LandingCase{9, true, false}));

TEST_F(BattleEndTest, TheCountUpWaitsASecondThenStepsAboutEveryTenthOfASecond) {
    startQuietBattle(2);
    data->m_bLevelPassed = true;
    // Fifteen steps are more than the ten that fit into the measured second, so the count cannot
    // run out while it is being timed.
    data->m_vDesAirCount[0] = 150;  // a bonus of 15 steps
    data->m_vAirCount[0] = 150;
    layer->scoreCurLevel();
    const int start = data->m_nScore;
    stepFrames(60);
    EXPECT_EQ(data->m_nScore, start) << "counted during the first second";
    int steps = 0, last = start;
    for (int frame = 0; frame < 60; ++frame) {
        stepFrames(1);
        if (data->m_nScore != last) ++steps;
        last = data->m_nScore;
    }
    // A tenth of a second is six frames, so 60 frames allow at most 10 steps. The lower bound of 8
    // leaves room for steps that fall a frame late.
    EXPECT_GE(steps, 8);
    EXPECT_LE(steps, 10);
}

TEST_F(BattleEndTest, EndlessBossDestroyedRestartsTheSchedules) {
    startQuietBattle(8);
    // Moves the clock past the boss time instead of flying the waves, so a single step brings the
    // boss state.
    layer->m_fLevelTime = layer->m_fBossTime + 1.0f;
    stepFrames(1);
    ASSERT_EQ(layer->m_nGameState, BS_BOSS);
    data->m_bReloadSchedule = true;
    stepFrames(1);
    EXPECT_EQ(layer->m_nGameState, BS_WAVES);
    EXPECT_FALSE(data->m_bReloadSchedule);
    // The clock reads 0 even though a frame was stepped, so the restart leaves nothing of that
    // frame's time behind.
    EXPECT_FLOAT_EQ(layer->m_fLevelTime, 0.0f);
    EXPECT_FLOAT_EQ(layer->m_fItemDropTime, 0.0f);
    EXPECT_FALSE(layer->m_vFlyQueue.empty());
    // The new cycle takes its waves from one of the levels 2 to 7, whichever is picked.
    EXPECT_GE(layer->m_nScheduleLevel, 2);
    EXPECT_LE(layer->m_nScheduleLevel, 7);

    // The next cycle warns again.
    layer->m_fLevelTime = layer->m_fBossTime - 2.0f;
    stepFrames(1);
    EXPECT_TRUE(layer->m_bWarningShown);
}

TEST_F(BattleEndTest, LeavingAWonBattleSelectsTheNextLevelOnce) {
    startQuietBattle(2);
    data->m_bLevelPassed = true;
    layer->scoreCurLevel();
    layer->onKeyReleased(engine::KeyCode::Back, nullptr);
    // No frame runs between the two presses, so the battle layer is still there to receive the
    // second. Without a guard the selection would go on from 3 to 4.
    layer->backMainCallback(nullptr);  // a second press in the same frame
    EXPECT_EQ(data->m_curLevelData.mLevelId, 3);
    EXPECT_EQ(data->m_nLevelUnlock, 2);
    EXPECT_TRUE(menuIsNext());
}

class CountingBridge final : public HostBridge {
public:
    // Counts into the caller's variable, because install() takes ownership of the bridge. That
    // variable has to outlive the installed bridge.
    explicit CountingBridge(int& adverts) : m_adverts(adverts) {}
    void showAdvertisment() override { ++m_adverts; }
    void moreGame() override {}
    void exitGame() override {}
    void showRewordAD() override {}

private:
    int& m_adverts;
};

TEST_F(BattleEndTest, TheMainMenuItemLeavesAPausedBattleAndAsksForAnAdvert) {
    int adverts = 0;
    HostBridge::install(std::make_unique<CountingBridge>(adverts));
    startQuietBattle(4);
    layer->pauseCallback(nullptr);
    ASSERT_TRUE(engine::Director::shared().isPaused());
    layer->backMainCallback(nullptr);
    // The pause must be lifted on leaving, or the menu would start on a stopped director.
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_TRUE(menuIsNext());
    EXPECT_EQ(adverts, 1);
    EXPECT_EQ(data->m_curLevelData.mLevelId, 4) << "a lost battle keeps its level";
    // Removes the bridge before the local counter it refers to goes out of scope.
    HostBridge::install(nullptr);
}

TEST_F(BattleEndTest, StrengtheningTheFighterOpensTheRefitPanelOnTheNewMenu) {
    startQuietBattle(2);
    layer->scoreCurLevel();
    layer->qiangHuaZhanJi(nullptr);
    ASSERT_TRUE(menuIsNext());
    auto* menu = dynamic_cast<CMainUILayer*>(
        engine::Director::shared().getNextScene()->getChildByTag(CMainUIScene::kMainLayerTag));
    ASSERT_NE(menu, nullptr);
    // getInstance() must already give the new menu's layer, as the refit panel is opened on it
    // before the scene is shown.
    EXPECT_EQ(CMainUILayer::getInstance(), menu);
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelRefit);
}

// Unlike level 2, which moves on to 3, a won level 7 does not select level 8, the one whose boss
// restarts the schedules.
TEST_F(BattleEndTest, LeavingAWonLevelSevenKeepsLevelSeven) {
    startQuietBattle(7);
    data->m_bLevelPassed = true;
    layer->scoreCurLevel();
    layer->backMainCallback(nullptr);
    EXPECT_EQ(data->m_curLevelData.mLevelId, 7);
}

TEST_F(BattleEndTest, LeavingDuringTheCountUpGivesTheFinalScoreAtOnce) {
    // Plays the same won level twice, once waiting for the count-up and once leaving in the middle
    // of it, and returns the score and the player's points for comparison.
    auto finalScore = [this](bool wait) {
        startQuietBattle(3);
        data->m_bLevelPassed = true;
        data->m_nScore = 5000;
        data->m_vDesAirCount[1] = 25;
        data->m_vAirCount[1] = 30;
        layer->scoreCurLevel();
        if (wait) framesUntilStateLeaves(BS_RESULTS);
        layer->backMainCallback(nullptr);
        return std::make_pair(data->m_nScore, data->m_nPlayerPoint);
    };
    const auto waited = finalScore(true);
    // The second run needs an empty store, or the points and scores saved by the first would
    // change its result. The directory must last to the end of the test, since the final check
    // still reads from that store.
    TempDir freshStore;
    data = CGlobalData::resetForTests(freshStore.path(), TESSARO_RESOURCES_DIR);
    const auto hurried = finalScore(false);
    EXPECT_EQ(hurried, waited);
    // The full score has to reach the saved level record too, not just the value in memory.
    EXPECT_EQ(data->m_pUserDefault->getIntegerForKey(ProgressStore::levelScoreKey(3), 0), hurried.first);
}

} // namespace
