#pragma once
#include "game/bosses/CBossThreeFamily.h"

// The boss of level 4 (and of the endless level when it draws 4), built like CBossThree with two
// stages: target B (the bow) while it sweeps firing pairs of fans from the bottom gun and rings;
// then target A (the hull) while the left gun streams bullets and rockets and rings come, twice
// as often and twice as dense in rage.
class CBossFour : public CBossThreeFamily {
public:
    enum Part { kPartA, kPartB, kLeftGun, kRightGun, kBottomGun };

    static engine::RefPtr<CBossFour> createBoss();

    CBossFour();

    // Refreshes the stream's record: the next of six 18-degree steps, at a speed drawn anew.
    void stage2Direction();
    // One bullet of the stream from the lower edge of the left gun.
    void stage2Fire();

protected:
    void beginStage(int stage) override;
    void fireTimedWeapons(float dt) override;

private:
    void fireStage1(float dt);
    void fireStage2(float dt);
};
