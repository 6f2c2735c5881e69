#pragma once
#include "game/bosses/SweeperBoss.h"

// The boss of level 9: the sweeping body with no parts, firing fans every 0.5 s and a ring
// after every fifth fan; in stage 2 wider fans and bursts of three rings. No escorts. Its
// defeat may drop a chip towards the ghost plane.
class BossBat : public SweeperBoss {
public:
    static constexpr int kStageHitPoints = 7500;
    // The chip comes with chance 0.7: a uniform draw of at least 0.3.
    static constexpr float kChipDrawAtLeast = 0.3f;
    static constexpr const char* kChipKey = "PK_GHOST_CHIP";

    static engine::RefPtr<BossBat> createBoss();

    BossBat();

    // Nothing in the entry; at the stage change it starts stage 2 at once.
    void flareWeapon() override;
    // The sweep carries no weapons of its own.
    void stage1Fire() override {}
    void stage2Fire() override {}
    void removeSelf() override;

    int getFanCount() const { return m_nFanCount; }
    int getRingCount() const { return m_nRingCount; }

protected:
    void buildParts() override;
    void fireTimedWeapons(float dt) override;
    void endStage1() override;
    void beginStage2() override;

private:
    // One fan from the boss: d0 = (0, -1) turned by the boss's rotation, and d0 turned by each
    // of `turns` degrees both ways (counter-clockwise first).
    void fireFan(std::initializer_list<float> turns);
    void fireBatRing(BULLET_KINDS motion);
    void fireStage1(float dt);
    void fireStage2(float dt);
    // The ghost-plane chip, with chance 0.7.
    static void dropChip();

    float m_fRingTime = 0.0f;  // m_fStageTime is the fan timer
    int m_nFanCount = 0;
    int m_nRingCount = 0;
};
