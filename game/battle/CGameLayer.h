#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/battle/BattleTypes.h"
#include "game/data/GameRecords.h"

class BulletPool;
class CPlayerSprite;
class VedioLayer;

namespace engine {
class Action;
class LabelAtlas;
class LabelTTF;
class Menu;
class MenuItemSprite;
class ProgressTimer;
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
    static constexpr int kBombsPerStock = 10;      // one stock unit pays for the whole salvo
    static constexpr float kBombInterval = 0.1f;   // between two launches of a salvo
    static constexpr int kSalvoTag = 20300;        // the salvo's launch sequence on the layer

    static engine::RefPtr<CGameLayer> create();
    // The running battle layer, or null.
    static CGameLayer* getInstance();
    // Where this battle's bullets come from and go back to.
    BulletPool* getBulletPool() const { return m_pBulletPool.get(); }

    CGameLayer();
    ~CGameLayer() override;

    // The set-up: builds the battle in its fixed order. Always true.
    bool init() override;


    void gameUpdate(float dt);
    void moveMap(float dt);
    // How far the map (and the airport on it) scrolls in dt, on the map's grid.
    engine::Vec2 mapStep(float dt) const;
    void moveCloud(float dt);
    void playerUpdate();
    void displayWarning();
    void setLevelEnd();
    void setHoldItem(int kind);
    void scoreCurLevel();
    void toPopBuyLeftDialog();
    // A rewarded revive: one more life, so the next frame brings a new plane.
    void doBuyRevive();

    // ---- controls
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool isOnHoldItemIcon(engine::Vec2 location) const;
    // The layer-space boxes of the buttons on screen (pause, super bomb, invincibility), which
    // pop-ups keep clear of.
    const std::vector<engine::Rect>& buttonBoxes() const;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(int keyCode, engine::Event* event) override;
    void pauseCallback(engine::Ref* sender);
    void continueCallback(engine::Ref* sender);
    void backMainCallback(engine::Ref* sender);
    void qiangHuaZhanJi(engine::Ref* sender);
    // The bomb button: while the plane is under control one stock unit launches ten bombs; an
    // empty stock offers a video for a bomb when one is ready.
    void fireBombCallback(engine::Ref* sender);
    // One bomb of the salvo: a CSuperBomb on the layer at z 20.
    void fireSuperBomb();
    // The ghost plane's skill: 5 s of iron curtain, then a 45 s radial cooldown.
    void wuDiCallback(engine::Ref* sender);
    void setWuDiCanUse();
    void showVideoDialog(int kind);
    void HideVideoDialog(int kind, bool rewarded);
    void showMissionFailGuide(bool show);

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

    // ---- the player, a child at z 42 (z 20 after the level end)
    CPlayerSprite* m_pPlayer = nullptr;

    // ---- HUD, pause menu, battle buttons and boss bar: children kept for the battle's life
    engine::ProgressTimer* m_pHPBar = nullptr;
    engine::Sprite* m_pHoldItemIcon = nullptr;
    engine::LabelAtlas* m_pScoreLabel = nullptr;
    engine::LabelAtlas* m_pMissileLabel = nullptr;
    engine::LabelAtlas* m_pLifeLabel = nullptr;
    engine::LabelTTF* m_pBombCountLabel = nullptr;
    engine::Menu* m_pMenu = nullptr;
    engine::MenuItemSprite* m_pPauseButton = nullptr;
    engine::Sprite* m_pPauseOverlay = nullptr;
    engine::MenuItemSprite* m_pMainMenuItem = nullptr;
    engine::MenuItemSprite* m_pReturnItem = nullptr;
    engine::MenuItemSprite* m_pBombButton = nullptr;
    engine::MenuItemSprite* m_pWuDiButton = nullptr;
    // What buttonBoxes() last gave, refilled on every call: its storage stays, so placing a
    // pop-up in a frame asks the heap for nothing.
    mutable std::vector<engine::Rect> m_vButtonBoxes;
    engine::RefPtr<BulletPool> m_pBulletPool;
    engine::ProgressTimer* m_pWuDiCooldown = nullptr;
    engine::Sprite* m_pBossHPFrame = nullptr;
    engine::ProgressTimer* m_pBossHPBar = nullptr;
    engine::Sprite* m_pBossHPTitle = nullptr;
    // Rewarded-video offers (1 super bomb, 2 revive).
    VedioLayer* m_pBombVideoLayer = nullptr;
    VedioLayer* m_pReviveVideoLayer = nullptr;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;

    // ---- boss warning and level-won banner: removed during the battle
    engine::RefPtr<engine::Sprite> m_pWarning;
    engine::RefPtr<engine::Sprite> m_pWarnFrame;
    engine::RefPtr<engine::Sprite> m_pScoreBanner;

    // ---- results
    engine::Sprite* m_pResultPanel = nullptr;
    engine::Sprite* m_pResultTitle = nullptr;
    engine::LabelAtlas* m_pResultScoreLabel = nullptr;
    engine::LabelAtlas* m_pResultStarLabel = nullptr;
    engine::LabelTTF* m_pChipLabel = nullptr;
    engine::Node* m_pResultStars = nullptr; // the level's stars on the results dialog, levels 1-7
    engine::MenuItemSprite* m_pContinueButton = nullptr;
    engine::MenuItemSprite* m_pCloseButton = nullptr;
    engine::MenuItemSprite* m_pStrengthenButton = nullptr;
    engine::MenuItemSprite* m_pGetFighterButton = nullptr;

protected:
    void childInserted(engine::Node* child, uint64_t stampBefore) override;

private:
    void updateWaves(float dt);
    void updateBossFight(float dt);
    void updateToAirfield(float dt);
    void updateLanding(float dt);
    void updateLanded(float dt);
    void updateResults(float dt);
    void refreshCounters();
    // The ten launches of one press, 0.1 s apart.
    engine::RefPtr<engine::Action> salvo();
    // Before leaving: the results' count-up finished at once, or a won battle that is left
    // before its results opened paid as if they had; then the 20000-point life as in a frame.
    void settleResults();

    void dropPeriodicItem(float dt);
    void checkBossWarning();
    void checkBossArrival();
    void releaseAirSpawn();
    void releaseGroundSpawn();
    void payEndlessMilestones(int score);
    void giveBonusLife(int score);

    void buildHud();
    void buildPauseMenu();
    void buildBattleButtons();
    void buildBossBar();
    void buildResultPanel();
    void buildResultButtons();
    void buildResultExtras(engine::Sprite* dialog);
    void showLevelStars(bool won);
    void buildVideoOffers();
    void createPlayer();
    void revivePlayer();
    void reloadSchedules();
    void buildMapTiles();
    void buildBigClouds();
    void buildSmallClouds();
    void drawScheduleLevel();
    void fillQueues();
    int bossLevel();

    engine::Size m_winSize;
    bool m_bLeaving = false;  // the way back to the main menu is taken
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
};
