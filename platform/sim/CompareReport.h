#pragma once
#include <string>

#include "platform/sim/SweepComparison.h"
#include "platform/sim/SweepOptions.h"

namespace platform::sim {

// The A/B sweep's outputs: a table of the change in every cell, the same as CSV, and the whole
// comparison as one JSON document. Only battle values go in, so the same options and
// ConfigData documents give the same bytes however the missions were shared out.
class CompareReport {
public:
    static std::string table(const SweepOptions& options, const SweepComparison& comparison);
    static std::string csv(const SweepComparison& comparison);
    static std::string json(const SweepOptions& options, const SweepComparison& comparison);

    // "the game's ConfigData" or the file, with its digest.
    static std::string sideName(const SweepSide& side);
};

} // namespace platform::sim
