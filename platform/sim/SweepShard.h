#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/Sweep.h"
#include "platform/sim/SweepOptions.h"

namespace platform::sim {

// What one shard of a sweep flew: the sweep (its options and the rules of every side), which
// shard of how many, and the answers of its jobs in job order. Written as a JSON document by
// `--sweep --shard I/N`, read back by `--merge`, which takes it as outside input: every number
// is checked against the limits the command line has, and the slice against the sweep.
struct SweepShard {
    static constexpr size_t kMostBytes = size_t(1) << 30;

    int shard = 0;   // 1..shards
    int shards = 0;
    SweepOptions options;  // levels, planes, refits, runs, seed, maxTime, withoutArt, pilot, reactions, config, compare
    std::vector<SweepSide> sides;  // one, or two when comparing
    std::vector<std::string> answers;  // of its jobs (Sweep::shardJob), in order

    std::string json() const;
    // False with `error` naming what does not fit.
    static std::optional<SweepShard> parse(const std::string& text, std::string& error);
    static std::optional<SweepShard> read(const std::string& path, std::string& error);
    // The sweep it belongs to, as text: every shard of one sweep has the same.
    std::string sweepKey() const;
};

} // namespace platform::sim
