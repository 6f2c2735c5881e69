#pragma once
#include "game/bosses/SweeperBoss.h"

// The boss of level 2 (and of the endless level when it draws 2). Two wings under the body fire
// aimed pairs and rings while it sweeps; at the end of stage 1 they break off and become two
// spinning gun platforms on the battle layer that spray mirrored spirals while the body fires
// lasers. Escorts come every 3 s.
class CBossTwo : public SweeperBoss {
public:
    static constexpr int kStageHitPoints = 5250;
    static constexpr int kWingZ = 33;
    static constexpr int kBrokenWingZ = -1;
    static constexpr int kFreeWingZ = 31;

    static engine::RefPtr<CBossTwo> createBoss();

    CBossTwo();

    void onExit() override;

    void flareWeapon() override;
    void stage1Fire() override;
    void stage2Fire() override;
    void removeSelf() override;

    engine::Sprite* getLeftWing() const { return m_pLeftWing.get(); }
    engine::Sprite* getRightWing() const { return m_pRightWing.get(); }
    // The wings once they broke off (children of the battle layer), or null.
    engine::Sprite* getFreeLeftWing() const { return m_pFreeLeftWing.get(); }
    engine::Sprite* getFreeRightWing() const { return m_pFreeRightWing.get(); }
    engine::Sprite* getPropeller() const { return m_pPropeller.get(); }

protected:
    void buildParts() override;
    void fireTimedWeapons(float dt) override;
    void endStage1() override;
    void beginStage2() override;

private:
    void unfoldWings();
    void breakOffWings();
    engine::RefPtr<engine::Sprite> launchFreeWing(const char* frameName, float turn, float x);
    void fireRings(float dt);
    void fireSpirals(float dt);
    // A wing's point in the parent's coordinates.
    engine::Vec2 wingInParent(const engine::Node* wing) const;

    engine::RefPtr<engine::Sprite> m_pPropeller;
    engine::RefPtr<engine::Sprite> m_pLeftWing;
    engine::RefPtr<engine::Sprite> m_pRightWing;
    engine::RefPtr<engine::Sprite> m_pFreeLeftWing;
    engine::RefPtr<engine::Sprite> m_pFreeRightWing;
    float m_fRingTime = 0.0f;  // stage 1: since the last ring; m_fStageTime is the pause timer
    int m_nShotCount = 0;      // rings of the current burst, or the spiral step
};
