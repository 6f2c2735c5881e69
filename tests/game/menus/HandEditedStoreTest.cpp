// A store with a valid checksum whose numbers were edited by hand to the int and float limits:
// every number the game reads comes out within what its rule allows, and the main menu, the
// refit dialog of every plane and a battle play on it (the sanitizers catch any overflow).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/CMainUIScene.h"
#include "game/battle/BattleFixture.h"
#include "game/data/ProgressStore.h"
#include "game/menus/RefitAttributeRow.h"
#include "game/menus/RefitLayer.h"
#include "game/player/CPlayerSprite.h"

using gameworld::stepFrames;

namespace {

// What each key's rule allows, written from the rules and not from the reader's table.
struct KeyRule {
    std::string key;
    int lo, hi;
};

std::vector<KeyRule> intRules() {
    std::vector<KeyRule> rules = {
        {"StarNumber", 0, 999999},  {"PlayerPoint", 0, 999999}, {"PlayerSpeed", 0, 20},  {"PlayerArmor", 0, 20},
        {"PlayerAttack", 0, 20},    {"PlayerBouns", 0, 20},     {"LevelUnlock", 0, 6},   {"PlaneUnlock", 0, 7},
        {"SuperBombNum", 0, 999999}, {"LifeNumber", 0, 9},      {"nYear", 0, 9999},      {"nMonth", 0, 12},
        {"nDay", 0, 31},            {"nMrdlNum", 1, 7},         {"PK_GHOST_CHIP", 0, 999999},
    };
    for (int level = 1; level <= 7; ++level) rules.push_back({ProgressStore::levelPointKey(level), 0, 3});
    for (int level = 1; level <= 8; ++level) rules.push_back({ProgressStore::levelScoreKey(level), 0, INT_MAX});
    return rules;
}

struct FloatRule {
    const char* key;
    float lo, hi;
};
constexpr FloatRule kFloatRules[] = {{"MusicValue", 0, 1}, {"FXValue", 0, 1}, {"Difficulty", 0, 10}};

constexpr int kIntLimits[] = {INT_MIN, -1, INT_MAX};
constexpr float kFloatLimits[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(), -1.0f};

class HandEditedStore : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        StartScene::loadSheetsNow();
    }

    // The game started over a store that holds only `edit` besides "isExisted".
    template <typename Edit>
    void startOver(Edit edit) {
        newStoreFolder();
        {
            engine::KeyValueStore store(m_folder->path());
            store.setBoolForKey(ProgressStore::kIsExisted, true);
            edit(store);
            ASSERT_TRUE(store.flush());
        }
        data = CGlobalData::resetForTests(m_folder->path(), TESSARO_RESOURCES_DIR);
    }

    void newStoreFolder() { m_folder = std::make_unique<TempDir>(); }

    // Every plane as the game builds it keeps each refitted attribute between base and cap.
    void expectPlanesWithinCaps() {
        for (int kind = 0; kind < kPlayerKindCount; ++kind) {
            const PLAYER_DATA plane = data->getDataByKind(static_cast<PLAYER_KINDS>(kind));
            SCOPED_TRACE(kind);
            EXPECT_GE(plane.mArmor, plane.mBaseArmor);
            EXPECT_LE(plane.mArmor, plane.mMaxArmor);
            EXPECT_GE(plane.mAttack, 5 + plane.mBaseAttack);
            EXPECT_LE(plane.mAttack, 5 + plane.mMaxAttack);
            EXPECT_GE(plane.mBonusAttack, plane.mBaseBonus);
            EXPECT_LE(plane.mBonusAttack, plane.mMaxBonus);
            EXPECT_GE(plane.mSpeed, 750);
            EXPECT_LE(plane.mSpeed, 750 + 20 * 23);
        }
    }

    // The main menu, the refit dialog of every plane with each "+" pressed, and a battle.
    void play() {
        engine::Director::shared().runWithScene(CMainUIScene::scene());
        stepFrames(10);
        for (int kind = 0; kind < kPlayerKindCount; ++kind) {
            data->setSelectedPlayerID(static_cast<unsigned>(kind));
            auto dialogScene = runEmptyScene();
            auto dialog = RefitLayer::create();
            dialogScene->addChild(dialog);
            stepFrames(1);
            for (int attribute = 0; attribute < kRefitAttributeCount; ++attribute) {
                dialog->addPoint(attribute);
                const float bar = dialog->m_rows[static_cast<size_t>(attribute)].valueBar()->getPercentage();
                EXPECT_GE(bar, 0.0f);
                EXPECT_LE(bar, 100.0f);
            }
        }
        data->setSelectedPlayerID(PK_TITAN);
        startBattle(1);
        stepFrames(240);
        ASSERT_NE(layer->m_pPlayer, nullptr);
        EXPECT_GT(layer->m_fLevelTime, 3.0f) << "the battle did not run";
        EXPECT_LE(layer->m_pPlayer->m_curData.mBonusAttack, layer->m_pPlayer->m_curData.mMaxBonus);
    }

    std::unique_ptr<TempDir> m_folder;
};

class HandEditedIntKey : public HandEditedStore, public ::testing::WithParamInterface<KeyRule> {};

TEST_P(HandEditedIntKey, ReadsWithinItsRuleAndPlays) {
    const KeyRule& rule = GetParam();
    for (int stored : kIntLimits) {
        SCOPED_TRACE(rule.key + " = " + std::to_string(stored));
        startOver([&](engine::KeyValueStore& store) { store.setIntegerForKey(rule.key, stored); });
        const int read = ProgressStore::readInt(*data->m_pUserDefault, rule.key);
        EXPECT_GE(read, rule.lo);
        EXPECT_LE(read, rule.hi);
        EXPECT_EQ(data->m_pUserDefault->getIntegerForKey(rule.key), stored) << "the player's file is not rewritten";
        expectPlanesWithinCaps();
        play();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKey, HandEditedIntKey, ::testing::ValuesIn(intRules()),
                         [](const auto& p) { return p.param.key; });

TEST_F(HandEditedStore, RealsReadWithinTheirRulesAndPlay) {
    for (const FloatRule& rule : kFloatRules)
        for (float stored : kFloatLimits) {
            SCOPED_TRACE(std::string(rule.key) + " = " + std::to_string(stored));
            startOver([&](engine::KeyValueStore& store) { store.setFloatForKey(rule.key, stored); });
            const float read = ProgressStore::readFloat(*data->m_pUserDefault, rule.key);
            EXPECT_FALSE(std::isnan(read));
            EXPECT_GE(read, rule.lo);
            EXPECT_LE(read, rule.hi);
            for (float member : {data->m_fMusicValue, data->m_fFXValue, data->m_fDifficulty})
                EXPECT_FALSE(std::isnan(member));
        }
    play();
}

// Within its rule a value reads as it was stored: the ranges change no game.
TEST_F(HandEditedStore, ValuesWithinTheRulesReadAsStored) {
    newStoreFolder();
    engine::KeyValueStore store(m_folder->path());
    for (const KeyRule& rule : intRules())
        for (int value : {rule.lo, rule.lo + (rule.hi - rule.lo) / 2, rule.hi}) {
            store.setIntegerForKey(rule.key, value);
            EXPECT_EQ(ProgressStore::readInt(store, rule.key), value) << rule.key;
        }
    for (const FloatRule& rule : kFloatRules)
        for (float value : {rule.lo, 0.25f, rule.hi}) {
            store.setFloatForKey(rule.key, value);
            EXPECT_EQ(ProgressStore::readFloat(store, rule.key), value) << rule.key;
        }
}

TEST_F(HandEditedStore, AStoredNumberOutsideItsRuleIsNamedOnceAtStart) {
    LogCapture log;
    startOver([](engine::KeyValueStore& store) {
        store.setIntegerForKey("PlayerArmor", INT_MAX);
        store.setFloatForKey("FXValue", std::numeric_limits<float>::quiet_NaN());
    });
    EXPECT_TRUE(log.has({"UserDefault.store", "\"PlayerArmor\" holds 2147483647", "plays with 20"}));
    EXPECT_TRUE(log.has({"UserDefault.store", "\"FXValue\" holds nan"}));
    EXPECT_FALSE(log.has({"\"PlayerAttack\""})) << "a key within its rule is not named";
    EXPECT_EQ(data->m_nPlayerArmor, 20);
}

} // namespace
