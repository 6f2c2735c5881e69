#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameRecords.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/HitTint.h"
#include "game/projectiles/BulletKinds.h"

namespace engine {
class SpriteFrameCache;
} // namespace engine

class CPlayerSprite;

// The helicopter: drops a short way into the screen, then turns its nose to the player and
// fires, cycle after cycle, and after its last cycle turns about and leaves upwards. It casts a
// shadow on the battle layer, spins a propeller, and hurts the player by touching it without
// being hurt itself. Child of the battle layer; finds the player there by tag.
class CHelicopterSprite : public EnemyBase {
public:
    // Life states (m_nState).
    static constexpr int kCreated = 0;
    static constexpr int kAiming = 1;    // descending, then turning to the player next
    static constexpr int kFiring = 2;    // turning to the player; fires when the turn ends
    static constexpr int kIdle = 3;
    static constexpr int kLeave = 4;     // turns about after this cycle's shots
    static constexpr int kLeaving = 5;   // turning about and flying off the top
    static constexpr int kDying = 6;
    static constexpr int kFinished = 7;  // the next frame update removes it and its shadow

    static constexpr int kTag = 13000;
    static constexpr int kShadowZ = 21;
    static constexpr int kBulletZ = 30;
    static constexpr int kBulletTag = 30000;
    // A rocket helicopter starts one cycle on, so it fires 3 cycles to the gun helicopter's 4.
    static constexpr int kLastCycle = 2;
    static constexpr float kVolleyGap = 0.25f;
    static constexpr float kRocketWait = 1.0f;
    static constexpr float kSpreadDegrees = 25.0f;
    // Boxes closer than this to the top edge are under the HUD and cannot be hit.
    static constexpr float kTopMargin = 70.0f;

    static engine::RefPtr<CHelicopterSprite> createHeli(ENEMY_KINDS kind, FLY_DATA spawn);

    CHelicopterSprite();
    ~CHelicopterSprite() override;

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
    int getCycles() const { return m_nCycles; }
    const FLY_DATA& getSpawn() const { return m_flyData; }
    engine::Sprite* getBody() const { return m_pBody.get(); }
    engine::Sprite* getPropeller() const { return m_pPropeller; }
    engine::Sprite* getShadow() const { return m_pShadow.get(); }
    const HitTint& getTint() const { return m_tint; }

    // The behaviour sequencer: called once the entry descent and every later action ends.
    void nextAction();

private:
    void createSprite(ENEMY_KINDS kind);
    void createShadow();
    void removeShadow();

    void aimAtPlayer();
    void fireCycle();
    void leave();
    void fireBullet();
    void fireGuns();
    void fireRocket();
    void addBullet(BULLET_KINDS motion, float speed, engine::Vec2 direction, BULLET_KINDS look);

    void enemyUpdate(float dt);
    void followWithShadow();
    void boundPlayer();
    engine::Node* findPlayer() const;

    void runEffect();
    void removeSelf();

    engine::Size m_winSize;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
    ENEMY_DATA m_data;
    engine::RefPtr<engine::Sprite> m_pBody;
    engine::Sprite* m_pPropeller = nullptr;
    engine::Sprite* m_pExplosion = nullptr;
    // On the battle layer, not in this node: held so it can be removed with the helicopter.
    engine::RefPtr<engine::Sprite> m_pShadow;
    int m_nState = kCreated;
    HitTint m_tint;
    float m_fVolleyGap = kVolleyGap;
    int m_nCycles = 0;
    FLY_DATA m_flyData;
};
