#pragma once
#include "game/bosses/BossBase.h"

// The design CBossTwo and BossBat share: a tall, narrow body (70 x 253) that descends from
// above the screen small and grows to full size, then sweeps left and right across the upper
// screen; two fighting stages of equal hit points; the whole body is the target. The sweep,
// the stage changes, the hits, the death explosion and the frame update live here; each boss
// adds its parts, its weapons and what happens at its stage change.
class SweeperBoss : public BossBase {
public:
    static constexpr engine::Size kContentSize{70.0f, 253.0f};
    static constexpr float kStartScale = 0.2f;
    static constexpr float kTopOffset = 70.0f;   // every flight height is a fraction of H minus this
    static constexpr int kSweepShots = 8;        // stage-1 shots on each side of the sweep
    static constexpr float kSweepShotGap = 0.1f;
    static constexpr float kSweepLeftX = 0.3f;   // of W
    static constexpr float kSweepRightX = 0.7f;
    static constexpr int kDeathPlays = 6;

    // What tells the two apart in the shared design.
    struct Design {
        const char* baseFrame;
        float entryLow;    // the first descent ends at entryLow x H - 70 ...
        float sweepHigh;   // ... the sweep flies at sweepHigh x H - 70
        BossStages stages;
        bool escorts;
    };

    explicit SweeperBoss(const Design& design);

    void onEnter() override;

    bool isCheck() override;
    engine::Rect getCurBoundbox() override;
    void underAttack(int damage) override;
    // The death explosion: six plays hopping over the body, then removeSelf; the boss shrinks.
    void runEffect() override;
    void bossUpdate(float dt) override;

    // Starts the next stage: the stage-1 sweep from the entry, stage 2 after the stage change.
    void bossCallback();
    // The wing manoeuvres, by stage state (entry and stage change).
    virtual void flareWeapon() = 0;
    // Weapons run by the movement loops.
    virtual void stage1Fire() = 0;
    virtual void stage2Fire() = 0;
    // The end of the boss (each ends with BossBase::removeSelf).
    virtual void removeSelf() = 0;

    const Design& getDesign() const { return m_design; }

protected:
    // The boss's pictures, built on entry before it is placed.
    virtual void buildParts() = 0;
    // The stage weapons of the frame update, by stage state.
    virtual void fireTimedWeapons(float dt) = 0;
    // Stage 1 is over (hit points are already one stage's worth again).
    virtual void endStage1() = 0;
    // Stage 2 begins (from bossCallback in state 3).
    virtual void beginStage2() = 0;

    // The height of a flight point, fraction x H - 70.
    float flightY(float fraction) const;
    // The endless stage-1 sweep: 8 shots, across to the right, 8 shots, back to the left.
    engine::RefPtr<engine::Action> makeSweepLoop();

private:
    void runEntry();
    void beginStage1();
    void die();

    Design m_design;
};
