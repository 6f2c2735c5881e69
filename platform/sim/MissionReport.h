#pragma once
#include <string>
#include <vector>

#include "platform/sim/MissionStats.h"

namespace platform::sim {

// The simulator's tables: one per run and a summary, as text or as one JSON document. Only
// battle values go in (no wall time), so the same seed and flags print the same bytes.
class MissionReport {
public:
    static std::string runTable(const MissionStats& stats);
    // One summary per level, in the order the levels were flown.
    static std::string summaryTable(const std::vector<MissionStats>& runs);
    static std::string levelSummary(int level, const std::vector<MissionStats>& runs);
    static std::string json(const std::vector<MissionStats>& runs);

    struct Summary {
        int runs = 0;
        int won = 0;
        int lost = 0;
        int timedOut = 0;
        int stopped = 0;
        double winRate = 0;  // percent
        double meanScore = 0;
        double meanDestruction = 0;
        double meanStars = 0;
        double meanLivesUsed = 0;
        double meanBombsUsed = 0;
        double meanBossAt = 0;    // over the runs that met the boss
        double meanBossKill = 0;  // over the runs that beat it
        int bossMet = 0;
        int bossBeaten = 0;
        double meanBulletHits = 0;  // hits dealt per run, every target together
        double meanBombHits = 0;
        double meanRamHits = 0;
    };
    static Summary summarize(const std::vector<MissionStats>& runs);
    static std::vector<int> levelsOf(const std::vector<MissionStats>& runs);
    static std::vector<MissionStats> runsOfLevel(const std::vector<MissionStats>& runs, int level);
};

} // namespace platform::sim
