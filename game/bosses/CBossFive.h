#pragma once
#include "game/bosses/CBossThreeFamily.h"

// The boss of level 5 (and of the endless level when it draws 5), built like CBossThree with
// three stages (targets D, B, C) and a turret on its back that turns to the player and fires
// heavy lasers, twice as often from stage 2 on. Stage 1 adds a straight stream, stages 2 and 3
// pairs of rockets (four at a time in rage). The turret stops during each stage change.
class CBossFive : public CBossThreeFamily {
public:
    enum Part { kPartA, kPartB, kPartC, kPartD };
    static constexpr int kTurretZ = 11;

    static engine::RefPtr<CBossFive> createBoss();

    CBossFive();

    // The turret turns in 0.5 s to face the player (nothing when there is none).
    void lockTarget();
    // A laser from the turret's muzzle, the way the turret faces now.
    void lockFire();

    engine::Sprite* getTurret() const { return m_pTurret.get(); }

protected:
    void buildExtraParts() override;
    void beginStage(int stage) override;
    void endStageExtras(int stage) override;
    void fireTimedWeapons(float dt) override;

private:
    void startTurretLoop(float wait);
    void fireRockets(float dt, bool toTheRight);

    engine::RefPtr<engine::Sprite> m_pTurret;
};
