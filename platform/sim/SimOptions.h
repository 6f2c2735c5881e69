#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/PilotSkill.h"

namespace platform::sim {

// Refit points given to the plane before every mission (armour, attack, bonus attack).
struct Refit {
    int armor = 0;
    int attack = 0;
    int bonus = 0;
};

// What `tessaro sim` was asked for.
struct SimOptions {
    std::vector<int> levels;   // flown in this order, every one `runs` times
    int plane = 0;
    int runs = 1;
    int64_t seed = 1;          // run i (from 0) flies with seed + i
    std::string config;        // a "ConfigData" to fly with instead of ours
    std::optional<Refit> refit;
    bool json = false;         // one JSON document on stdout instead of tables; no progress line
    std::string trace;         // JSON lines of the events that matter
    double speed = 0.0;        // 0: as fast as possible; otherwise times real time
    std::string record;        // a replay of the first run
    PilotSkill pilot;          // who flies; the idle pilot lets the plane stay where it arrives
    bool ads = false;          // the desktop host's simulated videos (the pilot declines revives)
    bool acceptRevives = false;  // with ads: the battle's video offers are watched instead of declined
    double maxTime = 900.0;    // battle seconds before a run is called off
    int bosses = 0;            // above 0: a run stops once this many bosses are beaten
    std::string assetsDir;     // art pack (default: the build's)
    bool withoutArt = false;   // fly even with no art pack (every sprite a box of no size)
};

// The parser of `tessaro sim [flags]`, the same flag grammar as the runtime's command line
// (value as the next word or after '=', the last repeat wins).
class SimCommandLine {
public:
    enum class Outcome { Run, Help, Error };
    struct Result {
        Outcome outcome = Outcome::Run;
        SimOptions options;
        std::string message;
    };

    // `args` after the word "sim".
    static Result parse(const std::vector<std::string>& args);
    static std::string usage(const std::string& program = "tessaro");
};

} // namespace platform::sim
