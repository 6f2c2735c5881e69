#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/data/GameKinds.h"

namespace platform::sim {

// How one simulated mission went.
struct MissionStats {
    static constexpr int kItemKinds = 11;  // ITEM_KINDS 0..10; 0 is never picked

    int run = 0;  // from 1
    int64_t seed = 0;
    int level = 0;
    int plane = 0;
    std::string outcome = "timeout";  // won, lost, timeout
    int destruction = 0;              // percent, the game's own count
    int stars = 0;
    int score = 0;                    // after the results' count-up
    std::optional<float> bossAt;      // battle clock when the (first) boss arrived
    std::optional<float> bossKill;    // seconds from its arrival to its defeat
    int bossesBeaten = 0;
    int livesUsed = 0;                // planes lost
    int bombsUsed = 0;
    int hitsTaken = 0;
    int damageTaken = 0;
    float battleTime = 0.0f;          // battle clock at the end
    uint64_t frames = 0;
    std::array<int, kItemKinds> itemsDropped{};  // [0]: all kinds together
    std::array<int, kItemKinds> itemsPicked{};
    std::array<int, kEnemyKindCount> airSent{};
    std::array<int, kEnemyKindCount> airDestroyed{};
    std::array<int, kArmyKindCount> groundSent{};
    std::array<int, kArmyKindCount> groundDestroyed{};
};

} // namespace platform::sim
