/*
 * Checks how a level's tallies, score, stars and stored records follow from one another in
 * CGlobalData. Most tests clear the counters with resetLevelScore, send in and destroy enemies,
 * set m_bLevelPassed and let countCurLevelReward turn that into a pending bonus and pending stars.
 * convertRewardScore then pays these into m_nScore and m_nPlayerPoint step by step, and
 * setRewardByLevel writes the result to the store. Stored values are read back through
 * reopenStore, so they are checked apart from the members in memory.
 */
#include "DataTestSupport.h"

#include "game/data/ScoreRules.h"

namespace {

using ScoresTest = DataTest;

// Sends in `sent` air enemies of kind 0 and destroys `destroyed` of them.
void tally(CGlobalData* data, int sent, int destroyed) {
    for (int i = 0; i < sent; ++i) data->addAirScore(EK_DEFAULT);
    for (int i = 0; i < destroyed; ++i) data->addDesAirScore(EK_DEFAULT);
}

// The counters get values other than the expected ones first, so that a zero afterwards can only
// come from the reset. The life number and the battle clock mark the two exceptions: one is
// reloaded, the other is left alone.
TEST_F(ScoresTest, ResetLevelScoreStartsTheCountersOfANewLevel) {
    CGlobalData* data = buildTuned();
    tally(data, 3, 2);
    data->addArmyScore(AK_BUNKER02);
    data->addScore(700);
    data->m_nMissileCount = 12;
    data->m_nHoldItemKind = 4;
    data->m_bLevelPassed = true;
    data->m_nLifeNumber = 6;
    data->m_fGameTime = 33.0f;
    // A static member, shared by all CGlobalData objects: without the reset its count would carry
    // over into the next level and even into another object.
    CGlobalData::diaoLuoChip = 2;
    data->resetLevelScore();
    EXPECT_EQ(data->m_vAirCount, std::vector<int>(8, 0));
    EXPECT_EQ(data->m_vDesAirCount, std::vector<int>(8, 0));
    EXPECT_EQ(data->m_vArmyCount, std::vector<int>(4, 0));
    EXPECT_EQ(data->m_vDesArmyCount, std::vector<int>(4, 0));
    EXPECT_EQ(data->m_nScore, 0);
    EXPECT_EQ(data->m_nMissileCount, 0);
    EXPECT_EQ(data->m_nHoldItemKind, 0);
    EXPECT_FALSE(data->m_bLevelPassed);
    EXPECT_EQ(CGlobalData::diaoLuoChip, 0);
    EXPECT_EQ(data->m_nLifeNumber, 1) << "reloaded from the store";
    EXPECT_EQ(data->m_fGameTime, 33.0f) << "the battle clock is not a level counter";
}

TEST_F(ScoresTest, TalliesIgnoreKindsOutsideTheirLists) {
    CGlobalData* data = buildTuned();
    data->resetLevelScore();
    for (int k : {8, 9, -1, 100}) {
        data->addAirScore(static_cast<ENEMY_KINDS>(k));
        data->addDesAirScore(static_cast<ENEMY_KINDS>(k));
    }
    // Ground kinds are halved to find their slot, which makes -1 the tricky one: -1 / 2 is 0 in
    // C++, so a range check made after the division would count it in slot 0. The -2 gives slot
    // -1, and 8 gives slot 4, one past the end.
    for (int k : {8, 9, -1, -2, 1000}) {
        data->addArmyScore(static_cast<ARMY_KINDS>(k));
        data->addDesArmyScore(static_cast<ARMY_KINDS>(k));
    }
    EXPECT_EQ(data->m_vAirCount, std::vector<int>(8, 0));
    EXPECT_EQ(data->m_vArmyCount, std::vector<int>(4, 0));
    EXPECT_EQ(data->getDesPercentage(), 0);
    data->addAirScore(EK_ARMOR);
    data->addArmyScore(AK_MISSILEARMY);
    data->addArmyScore(AK_BUNKER01);
    data->addDesArmyScore(AK_BUNKER02);
    EXPECT_EQ(data->m_vAirCount[7], 1);
    EXPECT_EQ(data->m_vArmyCount[0], 1) << "ground kinds are counted in pairs";
    // The two bunkers share slot 3, so AK_BUNKER01 sent in and AK_BUNKER02 destroyed meet in the
    // same pair.
    EXPECT_EQ(data->m_vArmyCount[3], 1);
    EXPECT_EQ(data->m_vDesArmyCount[3], 1);
}

// The lists must have their full length as soon as the object is built, because here nothing has
// called resetLevelScore to size them.
TEST_F(ScoresTest, TalliesWorkBeforeTheFirstReset) {
    CGlobalData* data = buildTuned();
    data->addAirScore(EK_PLANE04);
    data->addDesAirScore(EK_PLANE04);
    EXPECT_EQ(data->getDesPercentage(), 100);
}

TEST_F(ScoresTest, DestructionPercentage) {
    struct Case {
        int destroyed, sent, percentage;
    };
    // The percentage is cut, not rounded (2 of 3 gives 66), and held between 0 and 100: 9 of 4
    // would be 225 and gives 100, -5 of 4 gives 0. With nothing sent in the result is 0, whatever
    // was destroyed.
    for (Case c : {Case{0, 0, 0}, Case{5, 0, 0}, Case{1, 3, 33}, Case{2, 3, 66}, Case{3, 3, 100}, Case{17, 20, 85},
                   Case{7, 10, 70}, Case{9, 4, 100}, Case{-5, 4, 0}})
        EXPECT_EQ(ScoreRules::desPercentage(c.destroyed, c.sent), c.percentage) << c.destroyed << "/" << c.sent;
}

// A passed level gains at least one star, even with 0 % destroyed or with two stars already held,
// and the total stops at three. Thus 100 % is worth 3 stars from 0 but only 1 from 2.
TEST_F(ScoresTest, StarRuleExamples) {
    struct Case {
        int starsBefore, percentage, gained;
    };
    const Case cases[] = {{0, 100, 3}, {0, 85, 1}, {0, 40, 1}, {1, 100, 2}, {1, 95, 1}, {2, 100, 1}, {2, 85, 1},
                          {0, 99, 2},  {0, 0, 1}};
    for (const Case& c : cases) {
        CGlobalData* data = buildTuned();
        data->resetLevelScore();
        // With 100 sent in, the number destroyed is the percentage itself.
        tally(data, 100, c.percentage);
        // Levels count from 1 in the methods and from 0 in the arrays, so level 5 is index 4. The
        // old stars must be set before countCurLevelReward, which works out the gain from them and
        // adds it here itself.
        data->m_nLevelPoint[4] = c.starsBefore;
        data->m_bLevelPassed = true;
        data->countCurLevelReward(5);
        EXPECT_EQ(data->m_nRewardStar, c.gained) << c.starsBefore << " stars at " << c.percentage << " %";
        EXPECT_EQ(data->m_nLevelPoint[4], c.starsBefore + c.gained);
        EXPECT_LE(data->m_nLevelPoint[4], 3);
    }
}

// The bonus does not hang on the stars: a level that has no star left to give still pays for the
// destruction.
TEST_F(ScoresTest, ThreeStarLevelKeepsItsStarsButPaysTheBonus) {
    CGlobalData* data = buildTuned();
    data->resetLevelScore();
    tally(data, 10, 10);
    data->m_nLevelPoint[0] = 3;
    data->m_bLevelPassed = true;
    data->countCurLevelReward(1);
    EXPECT_EQ(data->m_nRewardStar, 0);
    EXPECT_EQ(data->m_nLevelPoint[0], 3);
    EXPECT_EQ(data->m_nRewardScore, 100);
}

TEST_F(ScoresTest, ClearedLevelThreeExample) {
    CGlobalData* data = buildTuned();
    data->resetLevelScore();
    tally(data, 20, 20);
    data->addScore(1000);
    data->m_bLevelPassed = true;
    data->countCurLevelReward(3);
    EXPECT_EQ(data->getDesPercentage(), 100);
    EXPECT_EQ(data->m_nRewardStar, 3);
    EXPECT_EQ(data->m_nRewardScore, 200);
    // The plane is saved by countCurLevelReward, whereas score and stars wait for
    // setRewardByLevel.
    EXPECT_TRUE(reopenStore().getBoolForKey("PLAYEROWN02")) << "PK_WOLFANG is stored at once";
    // Each call moves up to 100 points and one star: 1100 and 1, 1200 and 2, then 1200 and 3. The
    // fourth call finds nothing left and returns true.
    EXPECT_FALSE(data->convertRewardScore());
    EXPECT_FALSE(data->convertRewardScore());
    EXPECT_FALSE(data->convertRewardScore()) << "the third star";
    EXPECT_TRUE(data->convertRewardScore());
    EXPECT_EQ(data->m_nScore, 1200);
    EXPECT_EQ(data->m_nPlayerPoint, 3);
    EXPECT_EQ(reopenStore().getIntegerForKey("PlayerPoint"), 0) << "nothing stored before setRewardByLevel";
    data->setRewardByLevel(3);
    engine::KeyValueStore store = reopenStore();
    EXPECT_EQ(store.getIntegerForKey("Level03Score"), 1200);
    EXPECT_EQ(store.getIntegerForKey("Level03Point"), 3);
    EXPECT_EQ(store.getIntegerForKey("PlayerPoint"), 3);
}

TEST_F(ScoresTest, ClearingLevelsGrantsTheirPlanes) {
    // Indexed by level. The first two entries are fillers, and the range check below keeps levels
    // 8 and 9 from reading past the end.
    const PLAYER_KINDS granted[] = {PK_DEFAULT, PK_DEFAULT, PK_HURRICANE, PK_WOLFANG, PK_EAGLEEYE,
                                    PK_KINGKONG, PK_TITAN, PK_GHOST};
    for (int level = 1; level <= 9; ++level) {
        // Granted planes are stored, so without a new store a plane from one level would still be
        // owned in the next round and spoil the count.
        newStore();
        CGlobalData* data = buildTuned();
        data->resetLevelScore();
        data->m_bLevelPassed = true;
        data->countCurLevelReward(level);
        int owned = 0;
        for (int k = 1; k < 8; ++k) owned += data->getPlayerOwn(static_cast<PLAYER_KINDS>(k)) ? 1 : 0;
        if (level >= 2 && level <= 7) {
            EXPECT_EQ(owned, 1) << "level " << level;
            EXPECT_TRUE(data->getPlayerOwn(granted[level])) << "level " << level;
            EXPECT_EQ(data->m_nRewardStar, 1) << "nothing sent in: one star";
        } else {
            EXPECT_EQ(owned, 0) << "level " << level;
            EXPECT_EQ(data->m_nRewardStar, level == 1 ? 1 : 0) << "levels 8 and 9 earn nothing";
        }
    }
}

TEST_F(ScoresTest, CountUpMovesAHundredPointsAndOneStarPerStep) {
    CGlobalData* data = buildTuned();
    data->resetLevelScore();
    data->m_nRewardScore = 250;
    data->m_nRewardStar = 2;
    struct Step {
        int score, points;
        bool done;
    };
    // The call that moves the last 50 points still returns false; true comes one call later, when
    // nothing was left to move.
    for (Step s : {Step{100, 1, false}, Step{200, 2, false}, Step{250, 2, false}, Step{250, 2, true}}) {
        EXPECT_EQ(data->convertRewardScore(), s.done);
        EXPECT_EQ(data->m_nScore, s.score);
        EXPECT_EQ(data->m_nPlayerPoint, s.points);
    }
    data->m_nRewardScore = 1050;
    data->m_nRewardStar = 1;
    data->convertAllRewardScore();
    EXPECT_EQ(data->m_nScore, 1300);
    EXPECT_EQ(data->m_nPlayerPoint, 3);
    EXPECT_EQ(data->m_nRewardScore, 0);
    EXPECT_EQ(data->m_nRewardStar, 0);
    // A loop that waits for the star count to be exactly zero would run away from it here.
    data->m_nRewardStar = -2; // damaged: must still end
    data->convertAllRewardScore();
    EXPECT_EQ(data->m_nScore, 1300);
}

TEST_F(ScoresTest, FailedLevelRecordsOnlyANewBestScore) {
    CGlobalData* data = buildTuned();
    data->m_nLevelScore[1] = 4000;
    data->m_nLevelPoint[1] = 1;
    data->resetLevelScore();
    tally(data, 10, 10);
    data->addScore(5000);
    data->countCurLevelReward(2); // not passed
    // True on the first call means that no bonus and no star were pending, although 10 of 10 were
    // destroyed: the level was not passed.
    EXPECT_TRUE(data->convertRewardScore());
    data->setRewardByLevel(2);
    engine::KeyValueStore store = reopenStore();
    EXPECT_EQ(store.getIntegerForKey("Level02Score"), 5000);
    EXPECT_EQ(store.getIntegerForKey("Level02Point"), 1);
    EXPECT_EQ(store.getIntegerForKey("PlayerPoint"), 0);
    EXPECT_FALSE(data->getPlayerOwn(PK_HURRICANE));

    data->resetLevelScore();
    data->addScore(3000);
    data->setRewardByLevel(2);
    EXPECT_EQ(reopenStore().getIntegerForKey("Level02Score"), 5000) << "a lower score is not a best";
}

TEST_F(ScoresTest, EndlessAndLevelNineRewards) {
    CGlobalData* data = buildTuned();
    data->resetLevelScore();
    tally(data, 5, 5);
    data->addScore(90000);
    data->m_bLevelPassed = true;
    data->countCurLevelReward(8);
    EXPECT_EQ(data->m_nRewardScore, 0) << "no bonus on level 8";
    EXPECT_TRUE(data->convertRewardScore());
    data->setRewardByLevel(8);
    // Level 8 records its best score but no stars; level 9, below, records neither and still saves
    // the player's star total.
    EXPECT_EQ(reopenStore().getIntegerForKey("Level08Score"), 90000);
    EXPECT_FALSE(reopenStore().hasKey("Level08Point"));

    data->m_nPlayerPoint = 6;
    data->setRewardByLevel(9);
    engine::KeyValueStore store = reopenStore();
    EXPECT_FALSE(store.hasKey("Level09Score"));
    EXPECT_FALSE(store.hasKey("Level09Point"));
    EXPECT_EQ(store.getIntegerForKey("PlayerPoint"), 6);
    for (int bad : {0, -1, 10, 1000}) data->setRewardByLevel(bad); // nothing beyond the tables
    EXPECT_EQ(reopenStore().getIntegerForKey("PlayerPoint"), 6);
}

TEST_F(ScoresTest, GhostsScoreButAreNotTallied) {
    CGlobalData* data = buildTuned();
    data->resetLevelScore();
    tally(data, 2, 1);
    // The tally stands at 1 of 2, or 50 %. If ghosts were counted it would become 2 of 3, or 66 %.
    const int before = data->getDesPercentage();
    data->addAirScore(EK_GHOST);
    data->addDesAirScore(EK_GHOST);
    data->addScore(data->getDataByKind(EK_GHOST).mScoreValue);
    EXPECT_EQ(data->getDesPercentage(), before);
    EXPECT_EQ(data->m_nScore, 1000);
}

} // namespace
