#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

// Values of CGameLayer::m_nGameState. Value 1 is not used.
enum BATTLE_STATE : int {
    BS_NONE = 0,         // constructed, set-up not finished
    BS_WAVES = 2,        // schedules, level clock and boss timer run
    BS_BOSS = 3,         // the boss is on screen
    BS_TO_AIRFIELD = 4,  // the boss is destroyed; the airfield scrolls in
    BS_LANDING = 5,      // the landing is ordered this frame
    BS_LANDED = 6,       // landed, or a results hand-over is pending; 2 s wait
    BS_RESULTS = 7,      // results shown; reward count-up
    BS_FINISHED = 8,     // the frame update removes itself
};

// One cloud of the two cloud lists; its sprite is a child of the battle layer.
struct CLOUD_DATA {
    float fSpeed = 0.0f;
    engine::RefPtr<engine::Sprite> pSprite;
    engine::Vec2 vDirection{0.0f, -1.0f};
    bool bActive = false;
};

// Tags of the battle objects among the battle layer's children.
namespace BattleTag {
constexpr int kAirEnemy = 10000;
constexpr int kGroundUnit = 11000;
constexpr int kBoss = 12000;
constexpr int kHelicopter = 13000;
constexpr int kDrone = 14000;
constexpr int kPlayer = 20000;
constexpr int kEnemyBullet = 30000;
constexpr int kPlayerBullet = 40000;
constexpr int kBossHPFrame = 10085;
constexpr int kBossHPBar = 10086;
constexpr int kBossHPTitle = 10087;
} // namespace BattleTag

// Z-orders on the battle layer.
namespace BattleZ {
constexpr int kMap = 1;
constexpr int kGroundUnit = 11;
constexpr int kPlayerLanding = 20;
constexpr int kSuperBomb = 20;
constexpr int kSmallCloud = 21;
constexpr int kEnemyBullet = 30;
constexpr int kAirEnemy = 31;
constexpr int kBoss = 34;
constexpr int kPlayerBullet = 40;
constexpr int kPlayer = 42;
constexpr int kItem = 42;
constexpr int kBigCloud = 51;
constexpr int kPopUp = 58;
constexpr int kHudBar = 60;
constexpr int kBanner = 61;
constexpr int kMenu = 62;
constexpr int kBossHPBar = 63;
constexpr int kVideoOffer = 100;
} // namespace BattleZ
