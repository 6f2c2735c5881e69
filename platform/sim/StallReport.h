#pragma once
#include <string>

#include "platform/sim/MissionStats.h"

namespace platform::sim {

// Why a mission was not won, in one line that names the mission, the boss and the part that
// held the battle up, e.g. "mission 7: boss 7 not beaten in 750 s: drone 3 took no bullet
// damage in 742 s". Empty for a mission won, or stopped once it had beaten its bosses.
class StallReport {
public:
    static std::string explain(const MissionStats& stats);

private:
    static std::string lost(const MissionStats& stats);
    static std::string timedOut(const MissionStats& stats);
    static std::string bossStands(const MissionStats& stats, const BossFight& fight);
    static std::string bossName(const MissionStats& stats, const BossFight& fight);
};

} // namespace platform::sim
