/*
 * Makes enemy bullets and works out where they fly, keeping no state of its own. data packs the
 * motion, fire turns it into a bullet on a layer, and fireRing repeats fire with directions from
 * ringDirection. The other direction functions serve callers that aim or spread their shots
 * themselves.
 */
#include "game/bosses/BossShot.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "game/projectiles/BulletMath.h"
#include "game/projectiles/CBullet.h"

BULLET_KINDS BossShot::unsetMotion(BULLET_KINDS look) {
    switch (look) {
    case BT_DEFAULT:
    case BT_BULLET02:
    case BT_BULLET03:
    case BT_BULLET04:
    case BT_LASER:
    case BT_BULLET10:
    case BT_BULLET15: return look;
    default: return BT_DEFAULT;  // no pattern leaves a homing or curving look unset
    }
}

BULLET_DATA BossShot::data(BULLET_KINDS motion, float speed, engine::Vec2 direction, int attack, float param) {
    return BULLET_DATA{motion, speed, direction, attack, param};
}

BULLET_DATA BossShot::unsetData(BULLET_KINDS look, float speed, engine::Vec2 direction, int attack) {
    return data(unsetMotion(look), speed, direction, attack);
}

CBullet* BossShot::fire(engine::Node* layer, const BULLET_DATA& data, BULLET_KINDS look, engine::Vec2 at, int z) {
    if (!layer) return nullptr;
    auto bullet = CBullet::createBullet(kEnemySide, data, look);
    bullet->setPosition(at);
    layer->addChild(bullet, z, kEnemySide);
    // The layer keeps the bullet alive; the returned pointer owns nothing and suits adjustments
    // made right after firing.
    return bullet.get();
}

void BossShot::fireRing(engine::Node* layer, int count, BULLET_DATA data, BULLET_KINDS look, engine::Vec2 at,
                        int z) {
    for (int i = 0; i < count; ++i) {
        // data is this function's own copy, so any direction the caller put in it is ignored and
        // the caller's data stays unchanged.
        data.mDirection = ringDirection(i, count);
        fire(layer, data, look, at, z);
    }
}

engine::Vec2 BossShot::ringDirection(int i, int count) {
    if (count <= 0) return {0.0f, 1.0f};
    // With 20 bullets the step is 18 degrees, and bullet 5 flies along (1, 0).
    return BulletMath::turnClockwise({0.0f, 1.0f}, 360.0f / static_cast<float>(count) * static_cast<float>(i));
}

engine::Vec2 BossShot::spreadDirection(float x) { return engine::Vec2{x, -1.0f}.normalized(); }

engine::Vec2 BossShot::aimDirection(engine::Vec2 from, engine::Vec2 to) { return (to - from).normalized(); }

float BossShot::lockAngle(engine::Vec2 from, engine::Vec2 to) {
    constexpr float kDegreesPerRadian = 57.29578f;
    const engine::Vec2 d = to - from;
    if (d.y == 0.0f) return d.x > 0 ? 90.0f : (d.x < 0 ? -90.0f : 0.0f);
    const float a = std::atan(d.x / d.y) * kDegreesPerRadian;
    // atan cannot tell down-right from up-left, hence the 180 for targets below: d = (100, -100)
    // gives -45 + 180 = 135.
    return d.y < 0 ? a + 180.0f : a;
}

engine::Node* BossShot::findPlayer(const engine::Node* layer) {
    return layer ? layer->getChildByTag(kPlayerTag) : nullptr;
}
