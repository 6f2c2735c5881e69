#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/data/GameKinds.h"
#include "game/data/GameRecords.h"
#include "game/data/HitListener.h"
#include "rapidjson/document.h"

namespace engine {
class FileUtils;
class KeyValueStore;
} // namespace engine

// The one global data object: the catalogue, the chosen level and plane, the values a
// running battle shares, the stored progress and options, the score counters, the spawn
// schedules and the texts. Main thread only.
class CGlobalData {
public:
    // Far above any document we write; a larger one is refused before it is read.
    static constexpr size_t kMaxDocumentBytes = 16u << 20;

    // The one instance, built on first use over the shared store and resource search paths.
    static CGlobalData* getSingleton();
    // Replaces the instance by a fresh one over the store folder `storeDir` (the shared
    // store is reopened there) and the documents in `resourceDir`; resets the class-wide
    // values. Tests use it to start from any store and any documents.
    static CGlobalData* resetForTests(const std::string& storeDir, const std::string& resourceDir);
    // The same over the documents found first in `searchPaths`, as the game finds them.
    static CGlobalData* resetForTests(const std::string& storeDir, const std::vector<std::string>& searchPaths);

    // Builds itself in the fixed order: store (first run), progress, "ConfigData", roster,
    // texts, tables, volumes. `files` is only read during construction.
    CGlobalData(engine::KeyValueStore& store, const engine::FileUtils& files);
    ~CGlobalData();
    CGlobalData(const CGlobalData&) = delete;
    CGlobalData& operator=(const CGlobalData&) = delete;

    // ---- catalogue
    ENEMY_DATA getDataByKind(ENEMY_KINDS kind);   // hit points scaled by the current level
    ARMY_DATA getDataByKind(ARMY_KINDS kind);
    PLAYER_DATA getDataByKind(PLAYER_KINDS kind); // ownership and refit applied
    void setLevelID(unsigned index);
    void setSelectedPlayerID(unsigned index);
    void resetPlayerData();
    void resetEndlessData();

    // ---- spawn schedules (level 1..9)
    std::vector<FLY_DATA> getLevelPlaneData(int level);
    std::vector<LAND_DATA> getLevelLandData(int level);
    std::vector<FLY_DATA> getLevelPlaneData_D(int level);
    std::vector<LAND_DATA> getLevelLandData_D(int level);
    engine::Vec2 getPosByFlyAttitude(FLYING_ATTITUDE attitude);

    // ---- progress store
    void initProData();
    void loadProData();
    void saveFighterConfigure();
    void setOption();
    void addLife(int n);
    void addSuperBombNum(int n);
    void addPlayerPoint(int n);
    bool getPlayerOwn(PLAYER_KINDS kind);
    void setPlayerOwn(PLAYER_KINDS kind, bool own);
    int getChip(const char* key);
    void saveChip(const char* key, int n, bool add);
    static void saveMRDL();
    static bool isMRDL();

    // ---- scores and rewards
    void resetLevelScore();
    void addScore(int n);
    void addAirScore(ENEMY_KINDS kind);
    void addDesAirScore(ENEMY_KINDS kind);
    void addArmyScore(ARMY_KINDS kind);
    void addDesArmyScore(ARMY_KINDS kind);
    int getDesPercentage();
    // Tells the hit listener, if one is set, of a hit about to land on `target`.
    void reportHit(engine::Node& target, HitSource source, int damage) {
        if (m_pHitListener) m_pHitListener->onHit(target, source, damage);
    }
    void countCurLevelReward(int level);
    bool convertRewardScore();
    void convertAllRewardScore();
    void setRewardByLevel(int level);

    // ---- texts
    std::string getLocalString(const char* key, int index);
    int getLocalStringIntValue(const char* key, int index);
    std::string getPlayerInfo(PLAYER_KINDS kind, int index);
    std::string getPlayerKindName(PLAYER_KINDS kind);
    std::string getPlayerKindUnlockDes(PLAYER_KINDS kind);

    // ---- catalogue and documents
    engine::KeyValueStore* m_pUserDefault = nullptr;
    std::vector<PLAYER_DATA> m_vPlayerData;
    std::vector<LEVEL_DATA> m_vLevelData;
    std::vector<ENEMY_DATA> m_vEnemyData;
    std::vector<ARMY_DATA> m_vArmyData;
    rapidjson::Document m_configDoc;
    rapidjson::Document m_localStringDoc;
    LEVEL_DATA m_curLevelData;
    PLAYER_DATA m_curPlayerData;
    PLAYER_KINDS m_nSelectedPlayer = PK_DEFAULT;

    // ---- values of the running battle
    float m_fGameTime = 0.0f;
    float m_fLastDropTime = 0.0f;
    int m_nMissileCount = 0;
    int m_nHoldItemKind = 0;
    bool m_bHasWingMan = false;
    int m_nLifeNumber = 0;
    bool m_bLevelPassed = false;
    int m_nEndlessLevel = 0;
    bool m_bReloadSchedule = false;
    HitListener* m_pHitListener = nullptr;  // not owned; whoever sets it clears it before it goes

    // ---- score counters
    int m_nScore = 0;
    std::vector<int> m_vAirCount;     // by ENEMY_KINDS 0..7
    std::vector<int> m_vDesAirCount;
    std::vector<int> m_vArmyCount;    // by ARMY_KINDS / 2
    std::vector<int> m_vDesArmyCount;
    int m_nRewardStar = 0;
    int m_nRewardScore = 0;

    // ---- progress and options (mirrors of the store)
    bool m_bMusic = false;
    bool m_bFX = false;
    float m_fMusicValue = 0.0f;
    float m_fFXValue = 0.0f;
    float m_fDifficulty = 0.0f;
    bool m_bTouch = false;
    bool m_bGravity = false;
    bool m_bRun = false;
    bool m_bDouble = false;
    int m_nPlayerPoint = 0;
    int m_nPlayerSpeed = 0;
    int m_nPlayerArmor = 0;
    int m_nPlayerAttack = 0;
    int m_nPlayerBouns = 0;
    std::array<int, 7> m_nLevelPoint{};  // stars of levels 1..7
    std::array<int, 8> m_nLevelScore{};  // best scores of levels 1..8
    int m_nLevelUnlock = 0;
    int m_nPlaneUnlock = 0;
    int m_nSuperBombNum = 0;

    // ---- schedule caches
    std::vector<FLY_DATA> m_vPlaneSchedule;
    std::vector<LAND_DATA> m_vLandSchedule;

    // ---- class-wide values
    static int diaoLuoChip;    // chips dropped in the running level
    static bool isRewordADOK;  // the host has a rewarded video ready
    static int sg_nYear;       // date of the last collected daily reward
    static int sg_nMonth;
    static int sg_nDay;
    static int sg_nMrdlNum;    // day 1..7 of the next daily reward

    static constexpr int kAirTallyCount = 8;
    static constexpr int kArmyTallyCount = 4;
    static constexpr int kMaxLives = 9;
    static constexpr int kHighestRecordedUnlock = 6;

private:
    void loadConfig(const engine::FileUtils& files);
    void loadLocalString(const engine::FileUtils& files);
    void setLevelData();
    void setEnemyData();
    void setArmyData();
    void initAllPlayersData();
    void fillTallies();
};
