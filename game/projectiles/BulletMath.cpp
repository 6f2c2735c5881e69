#include "game/projectiles/BulletMath.h"

#include <cmath>

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
} // namespace

float BulletMath::heading(engine::Vec2 v) {
    // Straight sideways (either zero) is +-90; the division would give -90 for (1, -0.0).
    if (v.y == 0.0f) return v.x > 0 ? 90.0f : (v.x < 0 ? -90.0f : 0.0f);
    const float a = std::atan(v.x / v.y) * kDegreesPerRadian;
    if (v.y < 0) return v.x < 0 ? std::fabs(a) + 180.0f : 180.0f - std::fabs(a);
    return a;
}

engine::Vec2 BulletMath::turnClockwise(engine::Vec2 v, float degrees) {
    const double r = degrees * kRadiansPerDegree;
    const double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(v.x * c + v.y * s), static_cast<float>(-v.x * s + v.y * c)};
}

engine::Vec2 BulletMath::directionOfRotation(float degrees) {
    const double r = degrees * kRadiansPerDegree;
    return {static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r))};
}
