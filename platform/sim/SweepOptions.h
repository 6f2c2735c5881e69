#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/PilotSkill.h"

namespace platform::sim {

// What `tessaro sim --sweep` was asked for: every level x plane x refit x reaction delay,
// `runs` times each, on one ConfigData or, compared, on two.
struct SweepOptions {
    // A sweep bigger than this is a slip of the fingers (a year of a big machine's time).
    static constexpr int64_t kMostMissions = 100000000;
    static constexpr int kMostShards = 10000;

    std::vector<int> levels = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> planes = {0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<int> refits = {0, 5, 10};  // points placed in each of armour, attack and bonus attack
    std::vector<int> reactions;            // milliseconds; none: the pilot's own delay only
    PilotSkill pilot;
    int runs = 20;
    int64_t seed = 1;                      // run i (from 0) of every combination flies with seed + i
    int jobs = 1;                          // worker processes
    std::string out = "sweep";             // writes OUT.csv, OUT.json, OUT.png and OUT.html
    double maxTime = 900.0;
    std::string assetsDir;
    bool withoutArt = false;
    std::string config;                    // side A's ConfigData; empty: the game's own
    std::string compare;                   // side B's ConfigData; empty: no comparison
    int shard = 0;                         // with shards > 0: this one of them (1..shards)
    int shards = 0;
    bool check = false;                    // stop once the flags, documents and --out are found fit

    bool comparing() const { return !compare.empty(); }
    int sides() const { return comparing() ? 2 : 1; }
    // The reaction delays flown, in milliseconds.
    std::vector<int> reactionAxis() const { return reactions.empty() ? std::vector<int>{pilot.reactionMs()} : reactions; }
    int combinations() const {
        return static_cast<int>(levels.size() * planes.size() * refits.size() * reactionAxis().size());
    }
    int missions() const { return combinations() * runs; }
    // Every mission of every side: the sweep's jobs.
    int jobCount() const { return missions() * sides(); }
};

// The parser of `tessaro sim --sweep [flags]`.
class SweepCommandLine {
public:
    enum class Outcome { Run, Help, Error };
    struct Result {
        Outcome outcome = Outcome::Run;
        SweepOptions options;
        std::string message;
    };

    // `args` after the word "sim", "--sweep" among them.
    static Result parse(const std::vector<std::string>& args);
    static std::string usage(const std::string& program = "tessaro");
};

} // namespace platform::sim
