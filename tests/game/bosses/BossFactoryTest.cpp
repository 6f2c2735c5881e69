/*
 * Runs the real battle layer up to its boss time and checks which boss it adds for a level, and
 * with what z-order, game state and hit-point bar. The fixture's helper builds a fresh scene and
 * layer, empties the enemy queues, moves the level clock to the boss time and steps one frame, so
 * a test starts with the boss just added. The boss is looked up by tag and can be null, so the
 * tests assert on it first.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/ProgressTimer.h"
#include "game/battle/CGameLayer.h"
#include "game/battle/GameWorld.h"
#include "game/bosses/BossBat.h"
#include "game/bosses/CBoss.h"
#include "game/bosses/CBossTwo.h"

namespace {

class BossFactory : public gameworld::GameWorld {
protected:
    // A battle of `level` whose boss time has just come.
    engine::Node* bossOfLevel(int level, int scheduleLevel = 0) {
        StartScene::loadSheetsNow();
        // Level IDs count from 0: level 9 is stored as 8.
        data->setLevelID(static_cast<unsigned>(level - 1));
        scene = runEmptyScene();
        layer = CGameLayer::create();
        scene->addChild(layer);
        layer->m_vFlyQueue.clear();
        layer->m_vLandQueue.clear();
        // Has to come after create() and before the step that picks the boss; 0 keeps the layer's
        // own schedule level.
        if (scheduleLevel > 0) layer->m_nScheduleLevel = scheduleLevel;
        layer->m_fLevelTime = layer->m_fBossTime;
        gameworld::stepFrames(1);
        return layer->getChildByTag(12000);
    }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<CGameLayer> layer;
};

TEST_F(BossFactory, LevelsOneTwoAndNineGetTheirBossesAtZ34) {
    struct Case {
        int level;
        bool (*is)(engine::Node*);
    };
    const Case cases[] = {
        {1, [](engine::Node* n) { return dynamic_cast<CBoss*>(n) != nullptr; }},
        {2, [](engine::Node* n) { return dynamic_cast<CBossTwo*>(n) != nullptr; }},
        {9, [](engine::Node* n) { return dynamic_cast<BossBat*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Node* boss = bossOfLevel(c.level);
        ASSERT_NE(boss, nullptr);
        EXPECT_TRUE(c.is(boss));
        EXPECT_EQ(boss->getLocalZOrder(), 34);
        EXPECT_EQ(layer->m_nGameState, BS_BOSS);
    }
}

TEST_F(BossFactory, TheEndlessLevelGetsTheBossOfItsScheduleLevel) {
    engine::Node* boss = bossOfLevel(8, 2);
    ASSERT_NE(boss, nullptr);
    EXPECT_NE(dynamic_cast<CBossTwo*>(boss), nullptr);
    EXPECT_EQ(data->m_nEndlessLevel, 2);
}

TEST_F(BossFactory, ASpriteBossShowsTheBattleLayersBarFull) {
    engine::Node* boss = bossOfLevel(2);
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(layer->m_pBossHPFrame->isVisible());
    EXPECT_TRUE(layer->m_pBossHPBar->isVisible());
    EXPECT_TRUE(layer->m_pBossHPTitle->isVisible());
    EXPECT_FLOAT_EQ(layer->m_pBossHPBar->getPercentage(), 100.0f);
}

TEST_F(BossFactory, TheCommandosEndTheBattleWithTheLanding) {
    engine::Node* boss = bossOfLevel(1);
    ASSERT_NE(boss, nullptr);
    data->m_nLifeNumber = 9;
    // Gives the commandos at most 2400 frames, 40 seconds at 60 a second, and stops as soon as the
    // state leaves BS_BOSS.
    for (int i = 0; i < 60 * 40 && layer->m_nGameState == BS_BOSS; ++i) gameworld::stepFrames(1);
    EXPECT_TRUE(data->m_bLevelPassed);
    EXPECT_EQ(layer->m_nGameState, BS_TO_AIRFIELD);
}

} // namespace
