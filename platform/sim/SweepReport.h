#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/DifficultyScore.h"
#include "platform/sim/HeatMap.h"
#include "platform/sim/Sweep.h"

namespace platform::sim {

// The sweep's outputs: one CSV line and one JSON object per cell, a text grid of the rates and
// the heat map's table (levels as rows, plane x refit as columns). Only battle values go in,
// so the same options give the same bytes whatever the number of workers.
class SweepReport {
public:
    static std::string csv(const std::vector<SweepCell>& cells);
    static std::string json(const SweepOptions& options, const std::vector<SweepCell>& cells);
    static std::string table(const SweepOptions& options, const std::vector<SweepCell>& cells);
    static HeatMap::Table heatMap(const SweepOptions& options, const std::vector<SweepCell>& cells);
    // One page for a browser: the win rates as a heat map with runs and 95 % intervals, the
    // difficulty scores when more than one reaction delay was flown, and the per-run figures.
    static std::string html(const SweepOptions& options, const std::vector<SweepCell>& cells);
    // The difficulty score of a level x plane x refit over the reaction delays flown.
    static std::optional<DifficultyScore> difficulty(const std::vector<SweepCell>& cells, int level, int plane, int refit);
};

} // namespace platform::sim
