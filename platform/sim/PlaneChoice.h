#pragma once

#include "game/data/GameRecords.h"

class CGlobalData;

namespace platform::sim {

// Which owned plane the campaign's player flies: the one whose three hangar bars (armour,
// attack, bonus attack, each min(base + refit points placed, cap)) add up to most. A newly
// owned plane replaces the current one only when it adds up to strictly more.
class PlaneChoice {
public:
    static int strength(const PLAYER_DATA& plane, int armour, int attack, int bonus);
    // The plane to fly next, from `current`, with the refit points placed now.
    static int choose(CGlobalData& data, int current);
};

} // namespace platform::sim
