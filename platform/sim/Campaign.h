#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/CampaignOptions.h"
#include "platform/sim/FlightDocuments.h"
#include "platform/sim/SimOptions.h"

class CGlobalData;

namespace platform::sim {

// How one mission of a campaign went, over all its attempts.
struct CampaignMission {
    int level = 0;
    int attempts = 0;
    bool won = false;
    float battleTime = 0.0f;  // seconds, every attempt together
    int stars = 0;            // the level's stored stars after the last attempt (levels 1..7)
    int pointsEarned = 0;     // refit points its battles paid
    int pointsGiven = 0;      // refit points from the sign-in and videos before its attempts
    int pointsSpent = 0;      // refit points placed before its attempts
    int plane = 0;            // flown in the last attempt
    Refit refit;              // placed in the last attempt
    int livesLeft = 0;        // in stock after the last attempt
    int bombsLeft = 0;
    int livesUsed = 0;        // planes lost, every attempt together
    int bombsUsed = 0;
    int bombOffers = 0;       // video offers that opened in its battles: a bomb for an empty stock...
    int reviveOffers = 0;     // ...and a revive for the last plane lost
    int pointsUnspent = 0;    // refit points left before its last attempt: the plane had no room
    double day = 0.0;         // simulated day of its last attempt
    std::string notWon;       // why the last attempt was not won (StallReport); empty once won
};

// One campaign from a fresh store.
struct CampaignResult {
    int run = 0;  // from 1
    int64_t seed = 0;
    std::vector<CampaignMission> missions;  // in the order played
    int finished = 0;                       // missions won
    int attempts = 0;
    double playTime = 0.0;                  // battle seconds, every attempt together
    double days = 0.0;                      // simulated days gone by
    int signIns = 0;
    int videosWatched = 0;
    std::optional<int> stalledAt;           // the mission it could not win
};

// Plays the game as a whole: from a fresh store, the missions in the order the mission wheel
// opens them, each retried until it is won or lost `maxAttempts` times. Every attempt is a visit
// of the game, `daysPerMission` days after the last; on it the player collects the sign-in when
// that day's is not collected yet (one a visit, however many days went by), watches one refit-point video
// when videos are accepted, switches to a stronger plane (PlaneChoice) and spends the refit
// points (SpendPolicy). Attempt j (from 0) of the campaign with seed s flies with seed
// s * 1000 + j, so a campaign replays exactly.
class Campaign {
public:
    // The missions of a campaign, in the wheel's order (9 opens with 4, after 3 is cleared).
    static constexpr int kOrder[] = {1, 2, 3, 4, 9, 5, 6, 7};
    static constexpr int kSeedStride = 1000;

    explicit Campaign(CampaignOptions options);

    // Plays the batch (campaign i with seed + i) on the options' workers and prints the tables
    // or the JSON on `out`, the progress on `err` when it is a terminal. The process exit code.
    int run(std::FILE* out, std::FILE* err);

    // Reads the documents; false with `error` when they will not do.
    bool prepare(std::string& error);
    CampaignResult play(int run, int64_t seed);

    // The next mission to play: the first of kOrder the wheel opens that is not won yet.
    static std::optional<int> nextMission(const std::vector<int>& won);
    // The sign-in reward of ladder day 1..7 goes to the store; the next ladder day.
    static int collectSignIn(CGlobalData& data, int day);

private:
    struct Player;
    void betweenMissions(Player& player, CampaignMission& mission, CampaignResult& result);

    CampaignOptions m_options;
    FlightDocuments m_documents;
};

} // namespace platform::sim
