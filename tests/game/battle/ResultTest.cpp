#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/app/CMainUIScene.h"
#include "game/battle/BattleFixture.h"
#include "game/battle/CAssess.h"
#include "game/data/ProgressStore.h"
#include "game/player/CPlayerSprite.h"

using gameworld::stepFrames;

namespace {

class ResultTest : public BattleTest {
protected:
    int storedInt(const std::string& key) const { return data->m_pUserDefault->getIntegerForKey(key.c_str(), -1); }
    void setStoredLives(int lives) {
        data->m_nLifeNumber = lives;
        data->m_pUserDefault->setIntegerForKey(ProgressStore::kLifeNumber, lives);
    }
    void untilStateLeaves(int state, int limit = 3000) {
        for (int i = 0; i < limit && layer->m_nGameState == state; ++i) stepFrames(1);
    }
    bool titleShows(const char* frame) const {
        return layer->m_pResultTitle->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame).get());
    }
    // A won battle: the boss is gone, the plane flies to the airfield and lands.
    void winAndLand() {
        stepFrames(70);  // past the plane's entry flight
        data->m_bLevelPassed = true;
        untilStateLeaves(BS_WAVES);
        untilStateLeaves(BS_TO_AIRFIELD);
        untilStateLeaves(BS_LANDING);
        ASSERT_EQ(layer->m_nGameState, BS_LANDED);
    }
};

TEST_F(ResultTest, ALostBattleShowsTheLostTitleAndButtonsAndNoChipText) {
    startQuietBattle(9);
    setStoredLives(0);
    CGlobalData::isRewordADOK = false;
    CGlobalData::diaoLuoChip = 1;  // a chip dropped, but the battle is lost
    data->m_nScore = 777;
    layer->m_pPlayer->m_nState = CPlayerSprite::kExplosionOver;
    stepFrames(1);
    ASSERT_EQ(layer->m_nGameState, BS_RESULTS);
    EXPECT_TRUE(titleShows("CN_FailScoreTitle.png"));
    EXPECT_TRUE(layer->m_pCloseButton->isVisible());
    EXPECT_TRUE(layer->m_pStrengthenButton->isVisible());
    EXPECT_TRUE(layer->m_pGetFighterButton->isVisible());
    EXPECT_FALSE(layer->m_pContinueButton->isVisible());
    EXPECT_FALSE(layer->m_pChipLabel->isVisible());
    EXPECT_EQ(layer->m_pResultScoreLabel->getString(), "777");
    EXPECT_EQ(layer->m_pResultStarLabel->getString(), "0");
    EXPECT_FALSE(layer->m_pBossHPTitle->isVisible());
    CGlobalData::diaoLuoChip = 0;
}

struct ChipCase {
    int level;
    int chips;
    bool named;  // the chip's plane is named (level 9 only)
};

class ResultChipTest : public ResultTest, public ::testing::WithParamInterface<ChipCase> {};

TEST_P(ResultChipTest, AWonBattleShowsTheChipTextOnlyWhenAChipDropped) {
    const ChipCase c = GetParam();
    startQuietBattle(c.level);
    winAndLand();
    CGlobalData::diaoLuoChip = c.chips;
    untilStateLeaves(BS_LANDED);
    ASSERT_EQ(layer->m_nGameState, BS_RESULTS);
    EXPECT_TRUE(titleShows("CN_ScoreTitle.png"));
    EXPECT_TRUE(layer->m_pContinueButton->isVisible());
    EXPECT_FALSE(layer->m_pCloseButton->isVisible());
    EXPECT_FALSE(layer->m_pStrengthenButton->isVisible());
    EXPECT_EQ(layer->m_pChipLabel->isVisible(), c.chips > 0);
    if (c.chips > 0) {
        const std::string name = c.named ? data->getLocalString("PK_GHOST", 1) : "";
        ASSERT_FALSE(data->getLocalString("Gain", 1).empty());
        EXPECT_EQ(layer->m_pChipLabel->getString(), data->getLocalString("Gain", 1) + name +
                                                        data->getLocalString("Gain", 2) + ":" + std::to_string(c.chips));
    }
    CGlobalData::diaoLuoChip = 0;
}

INSTANTIATE_TEST_SUITE_P(Chips, ResultChipTest,
                         ::testing::Values(ChipCase{9, 1, true}, ChipCase{3, 2, false}, ChipCase{9, 0, false},
                                           ChipCase{1, 0, false}));

// How a won level 3 is left: after the count-up, during it, or in the landing wait before the
// results open.
enum class LeaveAt { AfterCountUp, DuringCountUp, InLandingWait };

struct Outcome {
    int score, points, stars, bestScore, storedStars, storedPoints, lives;
    bool planeOwned;
    auto tie() const { return std::tie(score, points, stars, bestScore, storedStars, storedPoints, lives, planeOwned); }
    bool operator==(const Outcome& o) const { return tie() == o.tie(); }
};

void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "score " << o.score << ", points " << o.points << ", stars " << o.stars << ", best " << o.bestScore
         << ", stored stars " << o.storedStars << ", stored points " << o.storedPoints << ", lives " << o.lives
         << (o.planeOwned ? ", plane owned" : ", plane not owned");
}

class ResultLeaveTest : public ResultTest, public ::testing::WithParamInterface<LeaveAt> {
protected:
    // A fresh store each time, so every way of leaving starts from the same progress.
    Outcome winLevel3AndLeave(LeaveAt when) {
        m_stores.push_back(std::make_unique<TempDir>());
        data = CGlobalData::resetForTests(m_stores.back()->path(), TESSARO_RESOURCES_DIR);
        startQuietBattle(3);
        setStoredLives(2);
        data->m_nScore = 19850;  // the second count-up step carries the score past 20000
        data->m_vAirCount[0] = 20;
        data->m_vDesAirCount[0] = 20;
        winAndLand();
        if (when != LeaveAt::InLandingWait) {
            untilStateLeaves(BS_LANDED);
            stepFrames(70);  // 1.17 s: one count-up step done, the score still below 20000
            EXPECT_EQ(layer->m_nGameState, BS_RESULTS);
            if (when == LeaveAt::AfterCountUp) untilStateLeaves(BS_RESULTS);
        }
        layer->onKeyReleased(engine::KeyCode::Back, nullptr);
        EXPECT_NE(engine::Director::shared().getNextScene(), nullptr) << "the battle was not left";
        return {data->m_nScore,
                data->m_nPlayerPoint,
                data->m_nLevelPoint[2],
                storedInt(ProgressStore::levelScoreKey(3)),
                storedInt(ProgressStore::levelPointKey(3)),
                storedInt(ProgressStore::kPlayerPoint),
                storedInt(ProgressStore::kLifeNumber),
                data->getPlayerOwn(PK_WOLFANG)};
    }
    std::vector<std::unique_ptr<TempDir>> m_stores;
};

TEST_P(ResultLeaveTest, LeavingEarlyGivesWhatWaitingGives) {
    const Outcome waited = winLevel3AndLeave(LeaveAt::AfterCountUp);
    // 20 of 20 destroyed: 3 stars, 200 bonus points, 3 refit points, the plane of level 3.
    EXPECT_EQ(waited.score, 20050);
    EXPECT_EQ(waited.stars, 3);
    EXPECT_EQ(waited.storedStars, 3);
    EXPECT_EQ(waited.bestScore, 20050);
    EXPECT_TRUE(waited.planeOwned);
    EXPECT_EQ(waited.lives, 3) << "the 20000-point life during the count-up";

    const Outcome left = winLevel3AndLeave(GetParam());
    EXPECT_EQ(left, waited);
}

INSTANTIATE_TEST_SUITE_P(Ways, ResultLeaveTest, ::testing::Values(LeaveAt::DuringCountUp, LeaveAt::InLandingWait),
                         [](const ::testing::TestParamInfo<LeaveAt>& param) {
                             return param.param == LeaveAt::DuringCountUp ? "DuringCountUp" : "InLandingWait";
                         });

TEST_F(ResultTest, TheExtraLifeComesOnceWhenItWasEarnedInTheBattle) {
    startQuietBattle(2);
    setStoredLives(1);
    data->m_nScore = 20001;
    stepFrames(1);
    EXPECT_EQ(storedInt(ProgressStore::kLifeNumber), 2);
    EXPECT_TRUE(layer->m_bBonusLifeGiven);
    data->m_vAirCount[0] = 50;
    data->m_vDesAirCount[0] = 50;
    winAndLand();
    untilStateLeaves(BS_LANDED);
    untilStateLeaves(BS_RESULTS);
    ASSERT_EQ(layer->m_nGameState, BS_FINISHED);
    EXPECT_EQ(data->m_nScore, 20501);
    EXPECT_EQ(storedInt(ProgressStore::kLifeNumber), 2);
    layer->backMainCallback(nullptr);
    EXPECT_EQ(storedInt(ProgressStore::kLifeNumber), 2);
}

TEST_F(ResultTest, TheResultsOpenOnlyOncePerBattle) {
    startQuietBattle(2);
    data->m_bLevelPassed = true;
    data->m_vAirCount[0] = 10;
    data->m_vDesAirCount[0] = 8;  // 80 %: one star a count
    layer->scoreCurLevel();
    const int stars = data->m_nLevelPoint[1];
    const int bonus = data->m_nRewardScore;
    layer->scoreCurLevel();
    EXPECT_EQ(data->m_nLevelPoint[1], stars);
    EXPECT_EQ(data->m_nRewardScore, bonus);
    EXPECT_EQ(stars, 1);
}

class ResultNextLevelTest : public ResultTest, public ::testing::WithParamInterface<int> {};

TEST_P(ResultNextLevelTest, LeavingAWonLevelSelectsAndUnlocksTheNextOneUpToLevelSeven) {
    const int level = GetParam();
    startQuietBattle(level);
    const int unlockedBefore = data->m_nLevelUnlock;
    data->m_bLevelPassed = true;
    layer->scoreCurLevel();
    layer->m_pContinueButton->activate();
    const int expected = level < 7 ? level + 1 : 7;
    EXPECT_EQ(data->m_curLevelData.mLevelId, expected);
    EXPECT_EQ(data->m_nLevelUnlock, level < 7 ? level : unlockedBefore);
    EXPECT_EQ(storedInt(ProgressStore::kLevelUnlock), data->m_nLevelUnlock);
}

INSTANTIATE_TEST_SUITE_P(Levels, ResultNextLevelTest, ::testing::Range(1, 8));

TEST_F(ResultTest, ALostBattleKeepsItsLevel) {
    startQuietBattle(4);
    layer->scoreCurLevel();
    layer->m_pGetFighterButton->activate();
    EXPECT_EQ(data->m_curLevelData.mLevelId, 4);
    EXPECT_NE(engine::Director::shared().getNextScene(), nullptr);
}

int litStars(const engine::Node* row) {
    int lit = 0;
    for (const auto& star : row->getChildren()) lit += star->getColor() == engine::Color3B::white() ? 1 : 0;
    return lit;
}

// The results dialog shows the level's stars after this battle's count, and none on the
// levels without stars.
TEST_F(ResultTest, TheDialogShowsTheLevelsStarsOnlyOnStarredLevels) {
    struct Case {
        int level, before;
        bool won;
        int shown;
    };
    const Case cases[] = {{3, 1, false, 1}, {3, 0, true, 1}, {5, 3, true, 3}, {7, 2, false, 2}};
    for (const Case& c : cases) {
        startQuietBattle(c.level);
        data->m_nLevelPoint[static_cast<size_t>(c.level - 1)] = c.before;
        data->m_bLevelPassed = c.won;
        layer->scoreCurLevel();
        ASSERT_NE(layer->m_pResultStars, nullptr);
        EXPECT_TRUE(layer->m_pResultStars->isVisible()) << c.level;
        EXPECT_EQ(litStars(layer->m_pResultStars), c.shown) << "level " << c.level << " with " << c.before;
        EXPECT_EQ(static_cast<int>(layer->m_pResultStars->getChildrenCount()), 3);
    }
    for (int level : {8, 9}) {
        startQuietBattle(level);
        layer->scoreCurLevel();
        EXPECT_FALSE(layer->m_pResultStars->isVisible()) << level;
    }
}

struct AssessCase {
    int kind;
    const char* frame;
};

class ResultAssessTest : public ResultTest, public ::testing::WithParamInterface<AssessCase> {};

TEST_P(ResultAssessTest, APopUpShowsItsKindsPictureSwellsAndGoesAfterAThirdOfASecond) {
    startQuietBattle(1);
    auto assess = CAssess::createAssess({GetParam().kind, {200, 300}});
    layer->addChild(assess, BattleZ::kPopUp);
    EXPECT_TRUE(assess->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName(GetParam().frame).get()));
    EXPECT_EQ(assess->getPosition(), engine::Vec2(200, 300));
    stepFrames(6);
    EXPECT_FLOAT_EQ(assess->getScale(), 1.5f);
    stepFrames(11);
    EXPECT_EQ(assess->getParent(), layer.get());
    stepFrames(2);
    EXPECT_EQ(assess->getParent(), nullptr);
    EXPECT_FLOAT_EQ(assess->getScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResultAssessTest,
                         ::testing::Values(AssessCase{0, "CN_Assess01.png"}, AssessCase{3, "CN_Assess04.png"},
                                           AssessCase{4, "CN_Assess05.png"}, AssessCase{13, "CN_Assess14.png"}));

} // namespace
