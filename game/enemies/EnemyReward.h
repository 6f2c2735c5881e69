#pragma once
#include "engine/base/Geometry.h"

namespace engine {
class Node;
} // namespace engine

// What every destroyed small enemy (plane, helicopter, ground unit) leaves on the battle layer:
// the praise pop-ups and, now and then, a power-up. The drop clock is shared by all of them.
class EnemyReward {
public:
    static constexpr int kPopUpZ = 58;
    static constexpr int kItemZ = 42;
    // Whole seconds since the last drop must exceed this before another item may drop.
    static constexpr int kDropGapSeconds = 5;
    static constexpr float kDropChance = 0.7f;

    // Two praise pop-ups on `parent`: the first of kind 1 or 0 (even odds) at `first`, the
    // second of `secondKind` at `second`.
    static void showPraise(engine::Node* parent, engine::Vec2 first, int secondKind, engine::Vec2 second);
    // The drop rule: when more than 5 whole seconds of battle clock have passed since the last
    // drop, a random power-up at `at` with chance 0.7. Returns whether the rule dropped.
    static bool dropItem(engine::Node* parent, engine::Vec2 at);
};
