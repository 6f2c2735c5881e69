#pragma once
#include <cstddef>

#include "platform/sim/Sweep.h"

namespace platform::sim {

// The figures of a run a sweep averages over a cell, with their names in the JSON, in the CSV
// and in a table's heading, in the order every report lists them.
struct SweepFigure {
    const char* json;
    const char* csv;
    const char* heading;
    double (*of)(const SweepRun&);
};

inline constexpr SweepFigure kSweepFigures[] = {
    {"meanStars", "mean_stars", "stars", [](const SweepRun& r) { return double(r.stars); }},
    {"meanDestroyed", "mean_destruction", "destroyed", [](const SweepRun& r) { return double(r.destruction); }},
    {"meanScore", "mean_score", "score", [](const SweepRun& r) { return double(r.score); }},
    {"meanBattleTime", "mean_battle_time", "battle s", [](const SweepRun& r) { return double(r.battleTime); }},
    {"meanLivesUsed", "mean_lives_used", "lives used", [](const SweepRun& r) { return double(r.livesUsed); }},
    {"meanHitsTaken", "mean_hits_taken", "hits taken", [](const SweepRun& r) { return double(r.hitsTaken); }},
    {"meanDamagePerMinute", "mean_damage_per_minute", "damage/min", [](const SweepRun& r) { return r.damagePerMinute(); }},
    {"meanBombsUsed", "mean_bombs_used", "bombs used", [](const SweepRun& r) { return double(r.bombsUsed); }},
};
inline constexpr size_t kSweepFigureCount = sizeof kSweepFigures / sizeof kSweepFigures[0];

} // namespace platform::sim
