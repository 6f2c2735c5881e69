#pragma once
#include <string>
#include <vector>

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
};

} // namespace platform::sim
