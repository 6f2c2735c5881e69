#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {
class SpriteFrameCache;
} // namespace engine

// One bomb of a super-bomb salvo: it rises from below the screen to a random point, explodes
// there with a halo and a shake of the battle layer, hits every enemy, boss, drone and enemy
// bullet on the layer once, and removes itself when the halo has grown (1.3 s in all).
class CSuperBomb : public engine::Node {
public:
    static constexpr float kRiseTime = 0.5f;
    static constexpr float kExplodeFrameDelay = 0.1f;
    static constexpr float kHaloTime = 0.8f;
    static constexpr float kHaloStartScale = 0.2f;
    static constexpr float kHaloEndScale = 5.0f;
    static constexpr float kSideScale = 2.0f;
    static constexpr engine::Vec2 kRightSide{50.0f, 50.0f};
    static constexpr engine::Vec2 kLeftSide{-50.0f, 50.0f};
    static constexpr int kAirDamage = 350;   // air enemies, ground units, helicopters
    static constexpr int kDroneDamage = 70;  // drones of the level-7 boss

    // A new bomb with its pictures; it starts rising when it enters the battle layer.
    static engine::RefPtr<CSuperBomb> createSuperBomb();

    CSuperBomb();
    ~CSuperBomb() override;

    // Entry: half a screen below the bottom, then the rise to the explosion point.
    void onEnter() override;
    void onExit() override;

    void runExplode();
    void removeSelf();

    // What one explosion deals to a boss of `bossLevel` (0: the boss is not hit).
    static int bossDamageOf(int bossLevel);
    // The boss level the bombs go by: the level's own, or the endless level's current boss.
    static int currentBossLevel();

    engine::Sprite* getBombSprite() const { return m_pBomb.get(); }
    engine::Sprite* getCentreExplosion() const { return m_pCentre.get(); }
    engine::Sprite* getRightExplosion() const { return m_pRight.get(); }
    engine::Sprite* getLeftExplosion() const { return m_pLeft.get(); }
    engine::Sprite* getHalo() const { return m_pHalo.get(); }

private:
    void createSprite();
    void runExplosionAnimations();
    void runHalo();
    void shakeParent();
    void damageParentChildren();

    engine::Size m_winSize;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
    engine::RefPtr<engine::Sprite> m_pBomb;
    engine::RefPtr<engine::Sprite> m_pCentre;
    engine::RefPtr<engine::Sprite> m_pRight;
    engine::RefPtr<engine::Sprite> m_pLeft;
    engine::RefPtr<engine::Sprite> m_pHalo;
    bool m_bLaunched = false;
};
