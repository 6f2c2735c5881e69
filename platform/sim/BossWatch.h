#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "platform/sim/MissionStats.h"

class BossBase;
class CBossSeven;

namespace platform::sim {

// Follows the bosses of a battle frame by frame into `fights`: when each arrives, when each of
// its parts (a fighting stage, a drone) can first be hit and when it falls, and which part a
// hit lands on. It asks the boss only what the bullets ask it (isCheck, getCurBoundbox), and
// keeps the boss alive one frame longer than the battle does, which the game cannot notice.
class BossWatch {
public:
    explicit BossWatch(std::vector<BossFight>& fights);

    // Once a frame: the boss on the battle layer (null when there is none) and its kind.
    void look(engine::Node* boss, int kind, float clock);
    // The boss met last is beaten.
    void beaten(float clock);
    // The part of the current fight that `target` is, about to be hit: the boss in its
    // fighting stage, or one of its drones; null for anything else.
    BossPart* partOf(const engine::Node& target);
    // The kind of the boss being fought, or 0.
    int currentKind() const;

    static std::string stageName(int stage);  // from 0: "stage 1"
    static std::string droneName(int drone);  // from 0: "drone 1"

private:
    BossFight* current();
    BossPart& part(const std::string& name);
    BossPart* findPart(const std::string& name);
    void lookAtStage(BossBase& boss, float clock);
    void lookAtDrones(CBossSeven& boss, float clock);

    std::vector<BossFight>& m_fights;
    engine::RefPtr<engine::Node> m_boss;
    int m_nStage = -1;  // the fighting stage seen last frame, from 0; -1 outside one
};

} // namespace platform::sim
