/*
 * Does the angle and box arithmetic for bullets. Angles are degrees clockwise from straight up, so
 * heading and directionOfRotation undo each other for unit vectors, up to whole turns. The box
 * helpers err on the large side, so a miss they report is final while a meeting still needs an
 * exact test.
 */
#include "game/projectiles/BulletMath.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr float kBoxSlack = 0.05f;
constexpr float kReachSlack = 0.5f;
constexpr float kReachGrowth = 1.001f;
} // namespace

float BulletMath::heading(engine::Vec2 v) {
    // Straight sideways (either zero) is +-90; the division would give -90 for (1, -0.0).
    if (v.y == 0.0f) return v.x > 0 ? 90.0f : (v.x < 0 ? -90.0f : 0.0f);
    const float a = std::atan(v.x / v.y) * kDegreesPerRadian;
    // (1, -1) has a = -45 and gives 135; (-1, -1) gives 225. Results thus run from -90 to below
    // 270, and the difference of two headings needs wrapping.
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

BulletMath::Extent BulletMath::extentOf(const engine::Node& node) {
    // The box of a transformed rectangle: its centre, and half extents from the matrix.
    const engine::AffineTransform& t = node.nodeToParentTransform();
    const engine::Size size = node.getContentSize();
    const float hw = size.width * 0.5f, hh = size.height * 0.5f;
    const float cx = t.a * hw + t.c * hh + t.tx, cy = t.b * hw + t.d * hh + t.ty;
    // Absolute values keep the half extents right under any rotation or flip.
    const float ex = std::fabs(t.a) * hw + std::fabs(t.c) * hh + kBoxSlack;
    const float ey = std::fabs(t.b) * hw + std::fabs(t.d) * hh + kBoxSlack;
    return {cx - ex, cx + ex, cy - ey, cy + ey};
}

float BulletMath::reachRadius(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    const engine::Vec2 anchor = node.getAnchorPointInPoints();
    // The corner farthest from the anchor bounds every rotation: a 30 x 40 node anchored at its
    // centre, at scale 1, reaches 25, returned as 25.525 with the slack.
    const float dx = std::max(std::fabs(anchor.x), std::fabs(size.width - anchor.x));
    const float dy = std::max(std::fabs(anchor.y), std::fabs(size.height - anchor.y));
    const float scale = std::max(std::fabs(node.getScaleX()), std::fabs(node.getScaleY()));
    return std::sqrt(dx * dx + dy * dy) * scale * kReachGrowth + kReachSlack;
}

