#include "DataTestSupport.h"
#include "LogCapture.h"

#include "engine/audio/AudioEngine.h"

namespace {

using CatalogueTest = DataTest;

TEST_F(CatalogueTest, TablesHoldOneRecordPerKindInValueOrder) {
    CGlobalData* data = buildTuned();
    ASSERT_EQ(data->m_vEnemyData.size(), 10u);
    const int pictures[] = {1, 2, 3, 4, 7, 8, 5, 6, 9, 10};
    for (int k = 0; k < 10; ++k) {
        const ENEMY_DATA& e = data->m_vEnemyData[k];
        EXPECT_EQ(e.mKind, k);
        EXPECT_EQ(e.mPictureIndex, pictures[k]) << k;
        EXPECT_EQ(e.mAttack, k + 1);
        EXPECT_EQ(e.mHealthPoint, 10 * (k + 1));
        EXPECT_FLOAT_EQ(e.mMoveSpeed, 100.5f + k);
        EXPECT_EQ(e.mScoreValue, 100 * (k + 1));
    }
    ASSERT_EQ(data->m_vArmyData.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        const ARMY_DATA a = data->getDataByKind(static_cast<ARMY_KINDS>(k));
        EXPECT_EQ(a.mKind, k);
        EXPECT_EQ(a.mPictureIndex, k + 1);
        EXPECT_EQ(a.mAttack, 20 + k);
        EXPECT_EQ(a.mHealthPoint, 50 + k); // ground units are not scaled by level
        EXPECT_FLOAT_EQ(a.mMoveSpeed, 80.25f);
        EXPECT_EQ(a.mScoreValue, 1000 + k);
    }
    ASSERT_EQ(data->m_vLevelData.size(), 9u);
    for (int n = 1; n <= 9; ++n) {
        const LEVEL_DATA& l = data->m_vLevelData[n - 1];
        EXPECT_EQ(l.mLevelId, n);
        EXPECT_FLOAT_EQ(l.mBossTime, 100.0f + n);
        EXPECT_FLOAT_EQ(l.mMapSpeed, 50.0f + 0.5f * n);
    }
}

TEST_F(CatalogueTest, EnemyHitPointsScaleWithTheCurrentLevel) {
    struct Case {
        int levelIndex; // -1: no setLevelID yet
        ENEMY_KINDS kind;
        int hitPoints;
    };
    const Case cases[] = {
        {-1, EK_DEFAULT, 8}, // level 0 before any choice: 80 %
        {0, EK_DEFAULT, 10}, {1, EK_DEFAULT, 12}, {5, EK_DEFAULT, 20}, {7, EK_DEFAULT, 24},
        {2, EK_ARMOR, 112},  {8, EK_GHOST, 260},
    };
    for (const Case& c : cases) {
        CGlobalData* data = buildTuned();
        if (c.levelIndex >= 0) data->setLevelID(static_cast<unsigned>(c.levelIndex));
        const ENEMY_DATA e = data->getDataByKind(c.kind);
        EXPECT_EQ(e.mHealthPoint, c.hitPoints) << "level index " << c.levelIndex << " kind " << c.kind;
        EXPECT_EQ(e.mKind, c.kind);
        EXPECT_EQ(e.mAttack, c.kind + 1) << "only hit points are scaled";
    }
}

TEST_F(CatalogueTest, KindsWithoutARecordGiveTheZeroRecord) {
    CGlobalData* data = buildTuned();
    data->setLevelID(3);
    const ENEMY_DATA e = data->getDataByKind(static_cast<ENEMY_KINDS>(42));
    EXPECT_EQ(e.mKind, 0);
    EXPECT_EQ(e.mHealthPoint, 0);
    EXPECT_EQ(e.mScoreValue, 0);
    const ARMY_DATA a = data->getDataByKind(static_cast<ARMY_KINDS>(-1));
    EXPECT_EQ(a.mHealthPoint, 0);
    EXPECT_EQ(a.mPictureIndex, 0);
    const PLAYER_DATA p = data->getDataByKind(static_cast<PLAYER_KINDS>(9));
    EXPECT_EQ(p.mHealthPoint, 0);
    EXPECT_EQ(p.mIndex, 0);
}

TEST_F(CatalogueTest, RosterIsBuiltInCode) {
    CGlobalData* data = buildTuned();
    ASSERT_EQ(data->m_vPlayerData.size(), 8u);
    const int bounds[8][6] = {{1, 1, 1, 10, 10, 10}, {1, 3, 1, 12, 14, 12}, {6, 1, 1, 18, 12, 14},
                              {4, 4, 4, 14, 16, 16}, {2, 2, 9, 16, 18, 18}, {7, 7, 7, 20, 20, 20},
                              {7, 7, 7, 20, 20, 20}, {7, 7, 7, 20, 20, 20}};
    for (int k = 0; k < 8; ++k) {
        const PLAYER_DATA& p = data->m_vPlayerData[k];
        EXPECT_EQ(p.mKind, k);
        EXPECT_EQ(p.mIndex, k + 1);
        EXPECT_EQ(p.mLevel, 1);
        EXPECT_EQ(p.mSpeed, 750);
        EXPECT_EQ(p.mAttack, 5);
        EXPECT_EQ(p.mHealthPoint, 100);
        EXPECT_FALSE(p.mIsOwn);
        const int got[6] = {p.mBaseArmor, p.mBaseAttack, p.mBaseBonus, p.mMaxArmor, p.mMaxAttack, p.mMaxBonus};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], bounds[k][i]) << "kind " << k << " field " << i;
    }
}

TEST_F(CatalogueTest, EffectivePlaneAppliesRefitWithinCaps) {
    struct Case {
        PLAYER_KINDS kind;
        int speed, armor, attack, bonus; // refit points
        int wantSpeed, wantArmor, wantAttack, wantBonus;
    };
    const Case cases[] = {
        {PK_DEFAULT, 0, 0, 0, 0, 750, 1, 6, 1},
        {PK_DEFAULT, 1, 0, 0, 0, 772, 1, 6, 1},
        {PK_DEFAULT, 2, 0, 0, 0, 795, 1, 6, 1},
        {PK_DEFAULT, 3, 0, 0, 0, 817, 1, 6, 1},
        {PK_DEFAULT, 0, 20, 0, 0, 750, 10, 6, 1},
        {PK_HURRICANE, 0, 4, 20, 2, 750, 5, 19, 3},
        {PK_KINGKONG, 0, 0, 0, 5, 750, 2, 7, 14},
        {PK_TITAN, 0, 13, 13, 13, 750, 20, 25, 20},
        // A damaged store must not overflow the sums.
        {PK_DEFAULT, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 10, 15, 10},
    };
    for (const Case& c : cases) {
        CGlobalData* data = buildTuned();
        data->m_nPlayerSpeed = c.speed;
        data->m_nPlayerArmor = c.armor;
        data->m_nPlayerAttack = c.attack;
        data->m_nPlayerBouns = c.bonus;
        const PLAYER_DATA p = data->getDataByKind(c.kind);
        EXPECT_EQ(p.mSpeed, c.wantSpeed) << "kind " << c.kind << " speed points " << c.speed;
        EXPECT_EQ(p.mArmor, c.wantArmor) << "kind " << c.kind;
        EXPECT_EQ(p.mAttack, c.wantAttack) << "kind " << c.kind;
        EXPECT_EQ(p.mBonusAttack, c.wantBonus) << "kind " << c.kind;
        EXPECT_EQ(p.mHealthPoint, 100);
    }
}

TEST_F(CatalogueTest, EffectivePlaneOwnershipComesFromTheStore) {
    CGlobalData* data = buildTuned();
    EXPECT_TRUE(data->getDataByKind(PK_DEFAULT).mIsOwn);
    EXPECT_FALSE(data->getDataByKind(PK_TITAN).mIsOwn);
    data->setPlayerOwn(PK_TITAN, true);
    EXPECT_TRUE(data->getDataByKind(PK_TITAN).mIsOwn);
    EXPECT_FALSE(data->m_vPlayerData[PK_TITAN].mIsOwn) << "the roster itself stays unowned";
}

TEST_F(CatalogueTest, SetLevelIdRecordsUnlocksUpToLevelSeven) {
    struct Step {
        unsigned index;
        int currentLevel; // m_curLevelData.mLevelId afterwards
        int unlock;       // m_nLevelUnlock and the stored "LevelUnlock" afterwards
    };
    const Step steps[] = {
        {3, 4, 3}, {2, 3, 3}, {6, 7, 6}, {6, 7, 6}, {7, 8, 6}, {8, 9, 6},
        {9, 9, 6}, // beyond the table: the current level stays
        {4000000000u, 9, 6},
    };
    CGlobalData* data = buildTuned();
    for (const Step& s : steps) {
        data->setLevelID(s.index);
        EXPECT_EQ(data->m_curLevelData.mLevelId, s.currentLevel) << "index " << s.index;
        EXPECT_EQ(data->m_nLevelUnlock, s.unlock) << "index " << s.index;
        EXPECT_EQ(reopenStore().getIntegerForKey("LevelUnlock", -1), s.unlock) << "index " << s.index;
    }
    EXPECT_FLOAT_EQ(data->m_curLevelData.mBossTime, 109.0f);
}

TEST_F(CatalogueTest, SetSelectedPlayerIdIgnoresIndicesBeyondTheRoster) {
    CGlobalData* data = buildTuned();
    EXPECT_EQ(data->m_nSelectedPlayer, PK_DEFAULT);
    data->setSelectedPlayerID(3);
    EXPECT_EQ(data->m_nSelectedPlayer, PK_EAGLEEYE);
    EXPECT_EQ(data->m_curPlayerData.mIndex, 4);
    data->setSelectedPlayerID(8);
    EXPECT_EQ(data->m_nSelectedPlayer, PK_EAGLEEYE);
    EXPECT_EQ(data->m_curPlayerData.mKind, PK_EAGLEEYE);
}

TEST_F(CatalogueTest, BattleValuesStartAtZeroAndResetAsNamed) {
    CGlobalData* data = buildTuned();
    EXPECT_EQ(data->m_fGameTime, 0.0f);
    EXPECT_EQ(data->m_fLastDropTime, 0.0f);
    EXPECT_EQ(data->m_nScore, 0);
    EXPECT_FALSE(data->m_bReloadSchedule);
    EXPECT_EQ(data->m_curLevelData.mLevelId, 0);
    data->m_nMissileCount = 42;
    data->resetPlayerData();
    EXPECT_EQ(data->m_nMissileCount, 0);
    data->resetEndlessData();
    EXPECT_TRUE(data->m_bReloadSchedule);
}

TEST_F(CatalogueTest, ConstructionSetsStartUpVolumesWhateverTheOptionsSay) {
    CGlobalData* data = buildTuned();
    data->m_bMusic = false;
    data->m_bFX = false;
    data->setOption();
    engine::AudioEngine::shared().setBackend(nullptr);
    CGlobalData::resetForTests(m_store->path(), fixturesDir("tuned"));
    engine::RecordingAudioBackend* rec = engine::AudioEngine::shared().recording();
    ASSERT_NE(rec, nullptr);
    EXPECT_FLOAT_EQ(rec->effectsVolume, 0.3f);
    EXPECT_FLOAT_EQ(rec->musicVolume, 1.0f);
    EXPECT_FALSE(CGlobalData::getSingleton()->m_bMusic) << "the stored option is still shown";
}

// ---------------------------------------------------------------- damaged documents

struct BadDocument {
    const char* name;
    const char* text; // nullptr: no file at all
};

void PrintTo(const BadDocument& doc, std::ostream* os) { *os << doc.name; }

class UnreadableConfigTest : public DataTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(UnreadableConfigTest, LeavesEveryTableEmptyAndEveryLookUpZero) {
    const BadDocument& doc = GetParam();
    if (doc.text != nullptr) m_resources.write("ConfigData", doc.text);
    CGlobalData* data = build(m_resources.path());
    EXPECT_TRUE(data->m_vLevelData.empty());
    EXPECT_TRUE(data->m_vEnemyData.empty());
    EXPECT_TRUE(data->m_vArmyData.empty());
    EXPECT_EQ(data->m_vPlayerData.size(), 8u) << "the roster does not come from the document";
    data->setLevelID(2);
    EXPECT_EQ(data->m_curLevelData.mLevelId, 0);
    EXPECT_EQ(data->m_nLevelUnlock, 2) << "the unlock is recorded all the same";
    EXPECT_EQ(data->getDataByKind(EK_PLANE03).mHealthPoint, 0);
    EXPECT_EQ(data->getDataByKind(EK_PLANE03).mPictureIndex, 0);
    EXPECT_EQ(data->getDataByKind(AK_BUNKER01).mScoreValue, 0);
    EXPECT_TRUE(data->getLevelPlaneData(1).empty());
    EXPECT_TRUE(data->getLevelLandData(3).empty());
}

std::string deepNesting() {
    return std::string(200000, '[') + std::string(200000, ']');
}

const std::string kDeep = deepNesting();

INSTANTIATE_TEST_SUITE_P(
    Documents, UnreadableConfigTest,
    ::testing::Values(BadDocument{"missing", nullptr}, BadDocument{"empty", ""},
                      BadDocument{"not_json", "{\"ENEMY_KINDS\": {"}, BadDocument{"garbage", "\x01\xff\xfe<xml/>"},
                      BadDocument{"array_root", "[{\"ENEMY_KINDS\": {}}]"}, BadDocument{"number_root", "42"},
                      BadDocument{"string_root", "\"ConfigData\""}, BadDocument{"null_root", "null"},
                      BadDocument{"deep_nesting", kDeep.c_str()},
                      BadDocument{"trailing_garbage", "{\"isUseConfigPlaneData\": true} x"}),
    [](const ::testing::TestParamInfo<BadDocument>& p) { return std::string(p.param.name); });

using ConfigKeysTest = DataTest;

TEST_F(ConfigKeysTest, MissingObjectsStillYieldRecordsWithOnlyKindAndPicture) {
    CGlobalData* data = buildWithConfig("{}");
    ASSERT_EQ(data->m_vEnemyData.size(), 10u);
    ASSERT_EQ(data->m_vArmyData.size(), 8u);
    ASSERT_EQ(data->m_vLevelData.size(), 9u);
    EXPECT_EQ(data->m_vEnemyData[EK_HELI01].mPictureIndex, 7);
    EXPECT_EQ(data->m_vEnemyData[EK_HELI01].mHealthPoint, 0);
    EXPECT_EQ(data->m_vArmyData[AK_BUNKER02].mPictureIndex, 8);
    EXPECT_EQ(data->m_vLevelData[4].mLevelId, 5);
    EXPECT_EQ(data->m_vLevelData[4].mBossTime, 0.0f);
    // No flags: the built-in schedules.
    EXPECT_EQ(data->getLevelPlaneData(1).size(), 192u);
}

TEST_F(ConfigKeysTest, WrongTypesReadAsMissing) {
    CGlobalData* data = buildWithConfig(R"({
        "isUseConfigPlaneData": "yes",
        "ENEMY_KINDS": {
            "EK_DEFAULT": {"mAttack": "3", "mHealthPoint": 10.5, "mMoveSpeed": "fast", "mScoreValue": 5000000000},
            "EK_PLANE02": [1, 2, 3],
            "EK_PLANE03": {"mAttack": -4, "mHealthPoint": 30, "mMoveSpeed": 250, "mScoreValue": null},
            "EK_PLANE04": {"mMoveSpeed": 1e300, "mHealthPoint": 2147483647}
        },
        "ARMY_DATA": 7,
        "LEVEL_DATA": {"Level1": {"mBossTime": true, "mMapSpeed": 60}, "Level2": "fast", "Level3": null}
    })");
    const ENEMY_DATA& e0 = data->m_vEnemyData[EK_DEFAULT];
    EXPECT_EQ(e0.mAttack, 0);
    EXPECT_EQ(e0.mHealthPoint, 0) << "a real where an integer belongs reads as missing";
    EXPECT_EQ(e0.mMoveSpeed, 0.0f);
    EXPECT_EQ(e0.mScoreValue, 1000000) << "beyond 32 bits reads as the largest score";
    EXPECT_EQ(data->m_vEnemyData[EK_PLANE02].mHealthPoint, 0);
    const ENEMY_DATA& e2 = data->m_vEnemyData[EK_PLANE03];
    EXPECT_EQ(e2.mAttack, 0) << "a negative attack reads as none";
    EXPECT_EQ(e2.mHealthPoint, 30);
    EXPECT_FLOAT_EQ(e2.mMoveSpeed, 250.0f) << "a number key takes an integer too";
    EXPECT_EQ(e2.mScoreValue, 0);
    EXPECT_EQ(data->m_vEnemyData[EK_PLANE04].mMoveSpeed, 10000.0f) << "beyond any speed reads as the largest";
    data->setLevelID(7); // level 8: x 2.4 of the largest hit points
    EXPECT_EQ(data->getDataByKind(EK_PLANE04).mHealthPoint, 2400000);
    EXPECT_EQ(data->m_vArmyData.size(), 8u);
    EXPECT_EQ(data->m_vArmyData[AK_BATTERY01].mHealthPoint, 0);
    EXPECT_EQ(data->m_vLevelData[0].mBossTime, 0.0f);
    EXPECT_FLOAT_EQ(data->m_vLevelData[0].mMapSpeed, 60.0f);
    EXPECT_EQ(data->m_vLevelData[1].mMapSpeed, 0.0f);
    EXPECT_EQ(data->getLevelPlaneData(1).size(), 192u) << "a flag that is not true means built-in";
}

// Each number that does not read as written gets one line naming the document, the place and
// the key; our own document gets none.
TEST_F(ConfigKeysTest, NumbersThatDoNotReadAsWrittenAreNamed) {
    const struct {
        const char* document;
        const char* says;
    } cases[] = {
        {R"({"ENEMY_KINDS": {"EK_PLANE02": {"mAttack": "9"}}})",
         "\"ENEMY_KINDS\".\"EK_PLANE02\".\"mAttack\" is the string \"9\", not a number; it reads as 0"},
        {R"({"ARMY_DATA": {"AK_BUNKER01": {"mHealthPoint": 10.5}}})",
         "\"ARMY_DATA\".\"AK_BUNKER01\".\"mHealthPoint\" is the real number 10.5, not a whole number"},
        {R"({"LEVEL_DATA": {"Level4": {"mMapSpeed": [80]}}})", "\"Level4\".\"mMapSpeed\" is not a number"},
        {R"({"ENEMY_KINDS": {"EK_MINE": {"mAttack": 2147483647}}})",
         "\"EK_MINE\".\"mAttack\" is 2147483647, outside 0..10000; it reads as 10000"},
        {R"({"isUseConfigPlaneData": true, "LEVEL_DATA": {"Level1": {"PlaneData": [{"m_fTime": 1}, {"x": "1\n2"}]}}})",
         "\"LEVEL_DATA\".\"Level1\".\"PlaneData\"[1].\"x\" is the string \"1?2\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        LogCapture log;
        CGlobalData* data = buildWithConfig(c.document);
        data->getLevelPlaneData(1);
        EXPECT_TRUE(log.has({"document \"ConfigData\": ", c.says}));
        for (const std::string& line : log.lines()) EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    LogCapture log;
    build(TESSARO_RESOURCES_DIR);
    EXPECT_FALSE(log.has({"ConfigData"})) << "our own document reads as written";
}

} // namespace

namespace {

using ShippedConfigTest = DataTest;

TEST_F(ShippedConfigTest, TunesEveryKindAndLevel) {
    CGlobalData* data = build(TESSARO_RESOURCES_DIR);
    ASSERT_EQ(data->m_vEnemyData.size(), 10u);
    ASSERT_EQ(data->m_vArmyData.size(), 8u);
    ASSERT_EQ(data->m_vLevelData.size(), 9u);
    for (const ENEMY_DATA& e : data->m_vEnemyData) {
        EXPECT_GT(e.mHealthPoint, 0) << enemyKindName(e.mKind);
        EXPECT_GT(e.mScoreValue, 0) << enemyKindName(e.mKind);
        EXPECT_GT(e.mAttack, 0) << enemyKindName(e.mKind);
        EXPECT_GT(e.mMoveSpeed, 0.0f) << enemyKindName(e.mKind);
    }
    for (const ARMY_DATA& a : data->m_vArmyData) {
        EXPECT_GT(a.mHealthPoint, 0) << armyKindName(a.mKind);
        EXPECT_GT(a.mScoreValue, 0) << armyKindName(a.mKind);
        EXPECT_GT(a.mMoveSpeed, 0.0f) << armyKindName(a.mKind);
    }
    const float lastSpawn = data->getLevelPlaneData_D(1).back().m_fTime;
    for (const LEVEL_DATA& l : data->m_vLevelData) {
        EXPECT_GT(l.mBossTime, lastSpawn) << "level " << l.mLevelId << ": the boss comes after every wave";
        EXPECT_GT(l.mMapSpeed, 0.0f) << "level " << l.mLevelId;
    }
}

} // namespace
