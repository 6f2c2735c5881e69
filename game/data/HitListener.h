#pragma once

namespace engine {
class Node;
} // namespace engine

// Where a hit on one of the player's foes came from.
enum class HitSource : int {
    Bullet,  // a player bullet (the plane's, a wingman's, a rocket's, a reflected shot)
    Bomb,    // a super-bomb explosion
    Ram,     // an enemy plane that flew into the player
};
constexpr int kHitSourceCount = 3;

// Hears every hit a foe of the player takes (an air enemy, helicopter, ground unit, boss,
// drone or shootable rocket), just before the target takes it. It only watches: nothing it
// does may change the battle, so a battle plays the same with or without one.
class HitListener {
public:
    virtual ~HitListener() = default;
    // `damage` is what the hit deals; a ram destroys the enemy, so it deals its hit points.
    virtual void onHit(engine::Node& target, HitSource source, int damage) = 0;
};
