#pragma once
#include <vector>

#include "engine/base/PoolAllocator.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameRecords.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/HitTint.h"
#include "game/projectiles/BulletKinds.h"

namespace engine {
class SpriteFrameCache;
} // namespace engine

struct FLY_PATH;

// How an air enemy fires.
enum ENEMY_WEAPON : int {
    EW_DEFAULT = 0,     // first opportunity only, chance 0.6: one aimed bullet
    EW_NONE = 1,        // never fires (floating mines)
    EW_SPREAD = 2,      // first opportunity only: a fan of 10 (the level-1 boss's commandos)
    EW_MINELAYER = 3,   // lays up to 9 floating mines while crossing
    EW_AIMED = 4,       // one aimed bullet at every opportunity (armoured plane)
};

// An air enemy: the scheduled planes, the ghost, the mine layer and its floating mines, the
// armoured plane and the bosses' escorts. It flies the path of its spawn's attitude, fires its
// weapon, rams the player, takes hits, and on death explodes, pays its score and may drop an
// item. Child of the battle layer; finds the player there by tag.
class CEnemySprite : public EnemyBase {
public:
    // Life states (m_nState).
    static constexpr int kCreated = 0;
    static constexpr int kFlying = 1;
    static constexpr int kDying = 2;
    static constexpr int kFinished = 3;

    static constexpr int kTag = 10000;
    static constexpr int kBulletTag = 30000;
    static constexpr int kBulletZ = 30;
    static constexpr int kMineZ = 30;
    static constexpr int kMaxMines = 9;
    // Boxes closer than this to the top edge are under the HUD and cannot be hit.
    static constexpr float kTopMargin = 60.0f;

    static engine::RefPtr<CEnemySprite> createEnemy(ENEMY_KINDS kind, FLY_DATA spawn, ENEMY_WEAPON weapon);

    CEnemySprite();
    ~CEnemySprite() override;

    bool isCheck() const override;
    void underAttack(int damage) override;
    bool isInScene() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override { enemyUpdate(dt); }

    int getState() const { return m_nState; }
    const ENEMY_DATA& getData() const { return m_data; }
    int getHealthPoint() const { return m_data.mHealthPoint; }
    int getAttack() const { return m_data.mAttack; }
    ENEMY_WEAPON getWeapon() const { return m_weapon; }
    const FLY_DATA& getSpawn() const { return m_flyData; }
    // Firing opportunities taken, or mines laid by a mine layer.
    int getShots() const { return m_nShots; }
    float getFireInterval() const { return m_fFireInterval; }
    int getCurrentFrame() const { return m_nCurFrame; }
    // Pooled: every enemy that arrives builds its list.
    using FrameSprites = std::vector<engine::RefPtr<engine::Sprite>, engine::PoolAllocator<engine::RefPtr<engine::Sprite>>>;
    const FrameSprites& getFrames() const { return m_vFrames; }
    bool isFlashRestored() const { return m_hitTint.isNormalColor(); }

    // Look, motion and speed of one weapon's bullets.
    struct ShotData {
        BULLET_KINDS look;
        BULLET_KINDS motion;
        float speed;
    };

private:
    void createSprite(ENEMY_KINDS kind);
    void buildAttitudeFrames();
    void startPath();
    void applyPathSetUp(const FLY_PATH& path);
    void shiftFrame(int by);
    void adjustForLevel();
    void createShadow() {}

    void enemyUpdate(float dt);

    void fireBullet(float dt);
    void layMine();
    void takeFiringOpportunity();
    void fireSpread(int damage);
    void fireAimed(const ShotData& shot, int damage);
    void addBullet(const ShotData& shot, engine::Vec2 direction, int damage);
    engine::Node* findPlayer() const;
    engine::Vec2 muzzle() const;

    void boundPlayer();
    void mineAnimation();
    void finishCallback();
    // The kill: score, tallies, praise at `praiseAt` (and half a height above), explosion.
    void destroy(engine::Vec2 praiseAt);
    void runEffect();
    void removeSelf();

    static int currentLevel();

    engine::Size m_winSize;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
    ENEMY_DATA m_data{EK_DEFAULT, 1, 0, 300.0f, 5, 2};
    FrameSprites m_vFrames;
    engine::Sprite* m_pExplosion = nullptr;
    int m_nCurFrame = 0;
    int m_nState = kCreated;
    HitTint m_hitTint;  // the red flash of a hit and its 0.1 s restore
    float m_fFireInterval = 0.0f;
    float m_fFireTime = 3.0f;
    int m_nShots = 0;
    ENEMY_WEAPON m_weapon = EW_DEFAULT;
    FLY_DATA m_flyData;
};
