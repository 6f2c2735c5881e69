#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/battle/BattleTypes.h"
#include "game/data/GameRecords.h"

namespace engine {
class SpriteFrameCache;
class Sprite;
} // namespace engine

// The battle: the scrolling map and clouds, the player plane, the spawn schedules, the boss
// clock, the level-end landing and the hand-over to the results. Every battle object is a
// direct child of this layer and finds the others by tag among its children.
class CGameLayer : public engine::Layer {
public:
    static constexpr float kItemDropInterval = 10.0f;
    static constexpr float kWarningLead = 3.0f;
    static constexpr float kLandedWait = 2.0f;
    static constexpr float kResultsPause = 1.0f;
    static constexpr float kResultsStep = 1.1f;
    static constexpr int kBonusLifeScore = 19999;  // the extra life comes above this score
    static constexpr int kEndlessLevel = 8;

    static engine::RefPtr<CGameLayer> create();
    // The running battle layer, or null.
    static CGameLayer* getInstance();

    CGameLayer();
    ~CGameLayer() override;

    // The set-up: builds the battle in its fixed order. Always true.
    bool init() override;

    void gameUpdate(float dt);
    void moveMap(float dt);
    void moveCloud(float dt);
    void displayWarning();

    // ---- state and clocks
    int m_nGameState = BS_NONE;
    float m_fLevelTime = 0.0f;
    float m_fItemDropTime = 0.0f;
    float m_fStateTime = 0.0f;
    bool m_bWarningShown = false;

    // ---- level parameters
    int m_nLevelId = 0;
    float m_fMapSpeed = 0.0f;
    float m_fBossTime = 0.0f;
    engine::Vec2 m_vMapDir{0.0f, -1.0f};
    int m_nScheduleLevel = 0;
    std::string m_szUIPrefix;

    // ---- scenery
    std::vector<engine::RefPtr<engine::Sprite>> m_vMapSprites;
    std::vector<CLOUD_DATA> m_vBigClouds;
    std::vector<CLOUD_DATA> m_vSmallClouds;
    engine::RefPtr<engine::Sprite> m_pAirport;

    // ---- schedules, sorted by time; the front is the next spawn
    std::deque<FLY_DATA> m_vFlyQueue;
    std::deque<LAND_DATA> m_vLandQueue;

    // ---- per-battle bonuses
    bool m_bBonusLifeGiven = false;
    int m_nEndlessBombMilestone = 0;
    int m_nEndlessPointMilestone = 0;
    int m_nShownHoldItem = 0;

    // ---- boss warning
    engine::RefPtr<engine::Sprite> m_pWarning;
    engine::RefPtr<engine::Sprite> m_pWarnFrame;

private:
    void updateWaves(float dt);
    void updateBossFight(float dt);
    void updateToAirfield(float dt);
    void updateLanding(float dt);
    void updateLanded(float dt);
    void updateResults(float dt);
    void refreshCounters();

    void dropPeriodicItem(float dt);
    void checkBossWarning();
    void checkBossArrival();
    void releaseAirSpawn();
    void releaseGroundSpawn();
    void payEndlessMilestones(int score);
    void giveBonusLife(int score);

    void buildMapTiles();
    void buildBigClouds();
    void buildSmallClouds();
    void drawScheduleLevel();
    void fillQueues();
    int bossLevel();

    engine::Size m_winSize;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
};
