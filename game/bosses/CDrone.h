#pragma once
#include "engine/scene/Sprite.h"
#include "game/bosses/DroneTarget.h"
#include "game/player/HitTint.h"

namespace engine {
class SpriteFrameCache;
} // namespace engine

// One of the five drones the level-7 boss brings: a gun on the battle layer (tag 14000) that
// flies into formation with the boss, then every second turns to the player and fires a pair of
// bullets from its two muzzles. Destroyed, it stays in the formation as a wreck until the boss's
// death removes it. The boss holds it; the battle layer is its parent.
class CDrone : public engine::Node, public DroneTarget {
public:
    static constexpr int kTag = 14000;
    static constexpr int kZ = 34;
    static constexpr int kHitPoints = 11000;
    static constexpr int kSuperBombDamage = 70;

    // Phases (m_nPhase).
    static constexpr int kPhaseCreated = 2;
    static constexpr int kPhaseFiring = 6;
    // States (m_nState).
    static constexpr int kWaiting = 1;
    static constexpr int kFighting = 2;
    static constexpr int kDestroyed = 3;

    static constexpr float kStartDelay = 6.5f;  // from entry until it aims, fires and can be hit

    static engine::RefPtr<CDrone> createDrone();

    // Entry: the gun and the explosion sprite, state 1, and the start 6.5 s later.
    void onEnter() override;
    // Exit: every child goes with clean-up, then the node's own exit.
    void onExit() override;

    // The aim-and-fire loop begins (only while waiting); from now on the drone can be hit.
    void droneCallback();
    // Turns in 0.5 s so that its lower side faces the player; without a player it keeps its heading.
    void lockTarget();
    // Two bullets from the muzzles, 8 degrees outwards of the way it faces.
    void fireTarget();
    void droneUpdate(float dt);

    void underAttack(int damage) override;
    // The wreck's explosion: 11 plays hopping over the gun picture.
    void runEffect();

    // Hit points are exactly 0.
    bool isDead() const { return m_nHealthPoint == 0; }
    bool isCheck() const override { return m_nState == kFighting; }
    // The drone's box in the battle layer's coordinates.
    engine::Rect getCurBoundbox() const override { return getBoundingBox(); }

    int getPhase() const { return m_nPhase; }
    int getState() const { return m_nState; }
    int getHealthPoint() const { return m_nHealthPoint; }
    bool isFlashRestored() const { return m_hitTint.isNormalColor(); }
    engine::Sprite* getGun() const { return m_pGun.get(); }
    engine::Sprite* getExplosionSprite() const { return m_pExplosion.get(); }

private:
    void createSprite();
    void buildPictures();
    void tintGun();

    engine::Size m_winSize;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
    int m_nPhase = 0;
    int m_nState = 0;
    int m_nHealthPoint = 0;
    engine::RefPtr<engine::Sprite> m_pGun;
    engine::RefPtr<engine::Sprite> m_pExplosion;
    HitTint m_hitTint;  // saved colour, flash timer, flash restored
};
