#pragma once
#include "game/bosses/CBossThreeFamily.h"

// The boss of level 3 (and of the endless level when it draws 3): three stages with targets
// D (the nose), B (the left wing) and C (the right wing). Stage 1 sweeps and fires fans; stage 2
// streams bullets from B in six sweeping steps and fires a rocket every 2 s; stage 3 streams
// over a quarter circle from C and fires rockets, finer and faster in rage.
class CBossThree : public CBossThreeFamily {
public:
    enum Part { kPartA, kPartB, kPartC, kPartD };

    static engine::RefPtr<CBossThree> createBoss();

    CBossThree();

    // Refreshes the stream's record: the next of six 18-degree steps from down-left.
    void stage2Direction();
    // One bullet of the stream from part B.
    void stage2Fire();

protected:
    void beginStage(int stage) override;
    void fireTimedWeapons(float dt) override;

private:
    void fireStage3(float dt);
};
