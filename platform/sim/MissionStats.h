#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/HitListener.h"
#include "game/data/GameKinds.h"

namespace platform::sim {

// Hits of one source and the damage they dealt.
struct HitCount {
    int hits = 0;
    int damage = 0;
};
// By HitSource: bullet, bomb, ram.
using HitsBySource = std::array<HitCount, kHitSourceCount>;

// The hits one kind of target took: an enemy kind (EK_PLANE02, AK_TANK), "boss", "drone" or
// "rocket".
struct TargetHits {
    std::string target;
    HitsBySource bySource{};
};

// One target of a boss fight: a fighting stage of the boss (whatever part it offers then) or
// one of its drones.
struct BossPart {
    std::string name;                // "stage 1", "drone 3"
    std::optional<float> openedAt;   // battle clock when it could first be hit
    std::optional<float> downAt;     // when it fell (its stage ended, the drone was wrecked)
    HitsBySource hits{};
};

// One boss met in the battle, from its arrival.
struct BossFight {
    int boss = 0;                    // its kind: the level it belongs to, 1..7 or 9
    float arrivedAt = 0.0f;
    std::optional<float> beatenAt;
    int stageState = 0;              // the last one seen (sprite bosses)
    std::vector<BossPart> parts;     // in the order they opened or were first hit
};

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
    std::vector<std::string> killedBy;  // per plane lost, what dealt the last hit (BT_..., EK_...)
    int bombOffers = 0;                 // the battle's video offers that opened
    int reviveOffers = 0;
    float battleTime = 0.0f;          // battle clock at the end
    uint64_t frames = 0;
    std::array<int, kItemKinds> itemsDropped{};  // [0]: all kinds together
    std::array<int, kItemKinds> itemsPicked{};
    std::array<int, kEnemyKindCount> airSent{};
    std::array<int, kEnemyKindCount> airDestroyed{};
    std::array<int, kArmyKindCount> groundSent{};
    std::array<int, kArmyKindCount> groundDestroyed{};
    std::vector<TargetHits> hitsDealt;  // in the order each kind was first hit
    std::vector<BossFight> bossFights;

    // Hit points lost per minute of battle.
    double damagePerMinute() const { return battleTime > 0 ? damageTaken * 60.0 / battleTime : 0.0; }
};

} // namespace platform::sim
