#pragma once
#include <array>

#include "game/bosses/CBossThreeFamily.h"

// The boss of level 6 (and of the endless level when it draws 6), built like CBossThree with two
// stages, but it stays put once it has arrived and is hit only inside a fixed 400 x 60 band
// across its middle; the stage parts DL and DR only carry the explosions. Two turrets track the
// player and fire lasers through the whole fight; stage 1 adds fans from two muzzles, stage 2
// rockets and rings, faster and denser in rage.
class CBossSix : public CBossThreeFamily {
public:
    enum Part { kPartA, kPartB, kPartC, kPartDL, kPartDR };
    static constexpr int kTurretCount = 2;
    static constexpr engine::Size kBandSize{400.0f, 60.0f};

    static engine::RefPtr<CBossSix> createBoss();

    CBossSix();

    // Each turret turns in 0.5 s to face the player from its own point (nothing without one).
    void lockTarget();
    // Each turret fires a laser the way it faces now.
    void lockFire();
    // Four of these, 0.2 s apart, then 1.5 s of quiet: 6 directions from two muzzles.
    void stage1Fire();

    engine::Sprite* getTurret(int index) const;
    engine::Sprite* getHitBand() const { return m_pHitBand.get(); }

protected:
    void buildExtraParts() override;
    void beginStage(int stage) override;
    void endStageExtras(int stage) override;
    void fireTimedWeapons(float dt) override;
    const engine::Node* hitPart() const override { return m_pHitBand.get(); }
    TintedParts tintedParts() const override;

private:
    // Where turret `index` aims and fires from, in the parent's coordinates.
    engine::Vec2 turretPoint(int index) const;
    void fireStage2(float dt);

    std::array<engine::RefPtr<engine::Sprite>, kTurretCount> m_vTurrets;
    engine::RefPtr<engine::Sprite> m_pHitBand;
};
