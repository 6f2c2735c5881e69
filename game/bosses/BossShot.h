#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/projectiles/BulletKinds.h"

namespace engine {
class Node;
} // namespace engine
class CBullet;

// The shots of bosses and drones: enemy bullets (tag 30000) put on the battle layer, and the
// directions their fans, rings and aimed shots fly along.
class BossShot {
public:
    static constexpr int kEnemySide = 30000;
    static constexpr int kPlayerTag = 20000;

    // The motion of a bullet whose pattern leaves it unset: the look's own straight motion
    // (spinning for looks 2 and 3), so such a bullet flies as its picture suggests.
    static BULLET_KINDS unsetMotion(BULLET_KINDS look);
    // {motion, speed, direction, attack, param}.
    static BULLET_DATA data(BULLET_KINDS motion, float speed, engine::Vec2 direction, int attack,
                            float param = 0.0f);
    // The same with the motion left unset (see unsetMotion).
    static BULLET_DATA unsetData(BULLET_KINDS look, float speed, engine::Vec2 direction, int attack);

    // One enemy bullet at `at` (layer coordinates) on `layer` with z `z`; null without a layer.
    static CBullet* fire(engine::Node* layer, const BULLET_DATA& data, BULLET_KINDS look, engine::Vec2 at, int z);
    // `count` bullets along (0, 1) turned clockwise by 360 / count x i, i = 0 .. count - 1.
    static void fireRing(engine::Node* layer, int count, BULLET_DATA data, BULLET_KINDS look, engine::Vec2 at,
                         int z);

    // Ring direction i of `count`: (0, 1) turned clockwise by 360 / count x i.
    static engine::Vec2 ringDirection(int i, int count);
    // The unit vector of (x, -1): the downward fans laid out by their x offsets.
    static engine::Vec2 spreadDirection(float x);
    // Unit vector from `from` to `to`; (0, 0) when they coincide.
    static engine::Vec2 aimDirection(engine::Vec2 from, engine::Vec2 to);

    // The aiming angle of turrets and drones from `from` to `to`: atan(dx / dy) in degrees, plus
    // 180 when dy < 0 (a turret faces the target at this angle + 180). Straight sideways is
    // +-90; a target on the point itself gives 0.
    static float lockAngle(engine::Vec2 from, engine::Vec2 to);

    // The player plane among `layer`'s children (tag 20000), or null.
    static engine::Node* findPlayer(const engine::Node* layer);
};
