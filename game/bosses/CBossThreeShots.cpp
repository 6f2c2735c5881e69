/*
 * Turns weapon records into bullets. Fans and single shots pass through fire, rings go straight to
 * BossShot, and both build their bullet record with data, so the unset motion is resolved in one
 * place.
 */
#include "game/bosses/CBossThreeShots.h"

#include "engine/scene/Node.h"
#include "game/bosses/BossShot.h"
#include "game/projectiles/CBullet.h"

BULLET_DATA CBossThreeShots::data(const Shot& shot, engine::Vec2 direction) {
    const BULLET_KINDS motion = shot.motion == kMotionUnset ? BossShot::unsetMotion(shot.look) : shot.motion;
    return BossShot::data(motion, shot.speed, direction, shot.attack);
}

engine::Vec2 CBossThreeShots::pointOf(const engine::Node& boss, engine::Vec2 fraction) {
    const engine::Size size = boss.getContentSize();
    return boss.getPosition() + engine::Vec2{fraction.x * size.width, fraction.y * size.height};
}

CBullet* CBossThreeShots::fire(const engine::Node& boss, const Shot& shot, engine::Vec2 direction, engine::Vec2 at) {
    return BossShot::fire(boss.getParent(), data(shot, direction), shot.look, at, shot.z);
}

CBullet* CBossThreeShots::fire(const engine::Node& boss, const Directed& directed, engine::Vec2 at) {
    return fire(boss, directed.shot, directed.direction, at);
}

void CBossThreeShots::fireFan(const engine::Node& boss, const Fan& fan, engine::Vec2 at) {
    // Treats the one point as a span of length 1; it refers to the parameter, so it is valid only
    // during this call.
    fireFan(boss, fan, std::span<const engine::Vec2>(&at, 1));
}

void CBossThreeShots::fireFan(const engine::Node& boss, const Fan& fan, std::span<const engine::Vec2> muzzles) {
    for (int i = 0; i < fan.count; ++i) {
        // With firstX -1, stepX 0.5 and count 5, x runs from -1 to 1 and bullet 2 goes straight
        // down. Steps are even in x, not in angle.
        const engine::Vec2 direction = BossShot::spreadDirection(fan.firstX + fan.stepX * static_cast<float>(i));
        for (const engine::Vec2& at : muzzles) fire(boss, fan.shot, direction, at);
    }
}

void CBossThreeShots::fireRing(const engine::Node& boss, const Shot& shot, int count, engine::Vec2 at) {
    BossShot::fireRing(boss.getParent(), count, data(shot, {0.0f, 1.0f}), shot.look, at, shot.z);
}
