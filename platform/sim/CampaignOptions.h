#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/PilotSkill.h"
#include "platform/sim/SpendPolicy.h"

namespace platform::sim {

// What the campaign's player does with rewarded videos: none are offered (the host has none),
// every offer is declined, or every offer is watched.
enum class Videos { None, Decline, Accept };

// What `tessaro sim --campaign` was asked for.
struct CampaignOptions {
    int runs = 1;
    int64_t seed = 1;               // campaign i (from 0) plays with seed + i
    SpendPolicy::Kind spend = SpendPolicy::Kind::Balanced;
    double daysPerMission = 1.0;    // the player opens the game every this many days, one mission a visit
    Videos ads = Videos::None;
    int maxAttempts = 10;           // a mission lost this many times stalls the campaign
    double maxTime = 900.0;         // battle seconds before a mission is called off
    int jobs = 1;                   // campaigns flown side by side, one process each
    bool json = false;
    std::string assetsDir;
    bool withoutArt = false;
    std::string config;             // a ConfigData to play with instead of ours
    PilotSkill pilot;
    std::string report;             // an HTML report of the batch to write, when named

    static constexpr int kMostAttempts = 999;  // per mission; mission seeds leave room for them
};

// The parser of `tessaro sim --campaign [flags]`.
class CampaignCommandLine {
public:
    enum class Outcome { Run, Help, Error };
    struct Result {
        Outcome outcome = Outcome::Run;
        CampaignOptions options;
        std::string message;
    };

    // `args` after the word "sim", "--campaign" among them.
    static Result parse(const std::vector<std::string>& args);
    static std::string usage(const std::string& program = "tessaro");
};

} // namespace platform::sim
