#pragma once
#include <span>

#include "engine/base/Geometry.h"
#include "game/projectiles/BulletKinds.h"

namespace engine {
class Node;
} // namespace engine
class CBullet;

// The shots of the bosses of levels 3 to 7 as records, so each boss lists its weapons as data.
// A shot leaves from a point given as a fraction of the boss's content size from its position
// ((x + a w, y + b h)) and goes to the boss's parent, the battle layer.
class CBossThreeShots {
public:
    // A pattern that leaves the motion unset; such a bullet flies as BossShot::unsetMotion says.
    static constexpr BULLET_KINDS kMotionUnset = static_cast<BULLET_KINDS>(-1);

    struct Shot {
        BULLET_KINDS motion;
        float speed;
        int attack;
        BULLET_KINDS look;
        int z;
    };
    // A shot along a fixed direction (tracking rockets, straight shots).
    struct Directed {
        Shot shot;
        engine::Vec2 direction;
    };
    // `count` bullets along the unit vectors of (firstX + stepX x i, -1), i = 0 .. count - 1.
    struct Fan {
        Shot shot;
        int count;
        float firstX;
        float stepX;
    };

    static BULLET_DATA data(const Shot& shot, engine::Vec2 direction);
    // The boss position plus (fraction.x x w, fraction.y x h).
    static engine::Vec2 pointOf(const engine::Node& boss, engine::Vec2 fraction);

    // One bullet at `at` (the parent's coordinates); null when the boss has no parent.
    static CBullet* fire(const engine::Node& boss, const Shot& shot, engine::Vec2 direction, engine::Vec2 at);
    static CBullet* fire(const engine::Node& boss, const Directed& directed, engine::Vec2 at);
    static void fireFan(const engine::Node& boss, const Fan& fan, engine::Vec2 at);
    // The same from several muzzles: each direction leaves every muzzle in turn.
    static void fireFan(const engine::Node& boss, const Fan& fan, std::span<const engine::Vec2> muzzles);
    // `count` bullets along (0, 1) turned clockwise by 360 / count x i.
    static void fireRing(const engine::Node& boss, const Shot& shot, int count, engine::Vec2 at);
};
