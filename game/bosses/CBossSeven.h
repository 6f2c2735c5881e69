#pragma once
#include <array>

#include "game/bosses/BossBase.h"
#include "game/bosses/CDrone.h"

// The boss of level 7 (and of the endless level when it draws 7): a carrier that rises from below
// the screen with five drones in formation. In stage 1 its core gun is the target and it fires
// fans; once the core gun is destroyed its body can no longer be damaged, it fires tracking
// rockets (five at a time in rage) and dies when all five drones are destroyed. The bar counts
// the boss and its drones together, and the boss keeps its drones alive until it is removed
// itself.
class CBossSeven : public BossBase {
public:
    static constexpr engine::Size kContentSize{440.0f, 352.0f};
    static constexpr int kHitPoints = 10000;
    static constexpr int kDroneCount = 5;
    static constexpr int kBarTotal = kHitPoints + kDroneCount * CDrone::kHitPoints;
    static constexpr int kSuperBombDamage = 116;
    static constexpr int kExplosionZ = 11;
    static constexpr int kExplosionPlays = 11;

    // The drones in order: far left, left, right, far right, centre.
    enum Drone { kFarLeft, kLeft, kRight, kFarRight, kCentre };

    static engine::RefPtr<CBossSeven> createBoss();

    CBossSeven();

    void onEnter() override;

    bool isCheck() override;
    engine::Rect getCurBoundbox() override;
    void underAttack(int damage) override;
    // The explosion around the target part, then effectCallback; this boss does not shrink.
    void runEffect() override;
    void bossUpdate(float dt) override;

    // Starts stage 1 after the entry, stage 2 after the core gun's explosion.
    void bossCallback();
    // A fan of 8 from the middle of the lower edge.
    void fireTarget();
    // After the core gun's explosion stage 2 begins; after the death the boss is hidden, its
    // drones leave the battle layer and the boss is removed 1 s later.
    void effectCallback();
    void removeSelf();

    // The bar: the boss's and the drones' hit points over all 65000, in percent.
    float barPercentage() const;

    CDrone* getDrone(int index) const;
    engine::Sprite* getCoreGun() const { return m_pCoreGun.get(); }
    engine::Sprite* getTargetPart() const { return m_pTarget; }

protected:
    TintedParts tintedParts() const override;

private:
    void buildParts();
    void launchDrones();
    void runEntry();
    void fireStage2(float dt);
    bool allDronesDead() const;
    void removeDrones();
    engine::Vec2 droneOffset(int index) const;

    engine::RefPtr<engine::Sprite> m_pCoreGun;
    std::array<engine::RefPtr<CDrone>, kDroneCount> m_vDrones;
    engine::Sprite* m_pTarget = nullptr;  // the core gun, the base, or none
};
