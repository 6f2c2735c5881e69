/*
 * Draws a chosen percentage of a sprite, either as a bar or as a clockwise sweep around a
 * midpoint. Both shapes are worked out in fractions of the sprite, from (0, 0) at the bottom left
 * to (1, 1) at the top right, by barRegion() and radialFan(). draw() then maps those fractions
 * onto the sprite's quad and texture coordinates, so the image is cropped rather than squeezed.
 * The sprite is a source of frame, flips, colour and opacity and is not added as a child.
 */
#include "engine/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render/RenderContext.h"
#include "engine/render/SpriteQuad.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

Vec2 clamp01(Vec2 v) { return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)}; }

// Clockwise angle from 12 o'clock of `p` seen from `centre`, in [0, 2 pi).
float clockAngle(Vec2 centre, Vec2 p) {
    // Passing x before y puts zero straight up and makes angles grow clockwise: from (0.5, 0.5),
    // the point (1, 0.5) gives pi / 2.
    float a = std::atan2(p.x - centre.x, p.y - centre.y);
    return a < 0 ? a + kTwoPi : a;
}

// Where the ray from `centre` at clock angle `angle` leaves the unit square.
Vec2 squareExit(Vec2 centre, float angle) {
    const Vec2 dir{std::sin(angle), std::cos(angle)};
    // The nearest edge the ray heads for wins. From (0.5, 0.5) at angle pi / 2 the direction is
    // (1, 0), t is 0.5 and the exit is (1, 0.5). Directions almost parallel to an edge skip it,
    // which avoids dividing by nearly zero.
    float t = std::numeric_limits<float>::max();
    if (dir.x > 1e-6f) t = std::min(t, (1 - centre.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -centre.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1 - centre.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -centre.y / dir.y);
    return clamp01(centre + dir * t);
}

Vec2 bilinear(const Vec2 (&corner)[4], Vec2 f) {
    // Corners bottom-left, bottom-right, top-right, top-left.
    const Vec2 bottom = corner[0] * (1 - f.x) + corner[1] * f.x;
    const Vec2 top = corner[3] * (1 - f.x) + corner[2] * f.x;
    return bottom * (1 - f.y) + top * f.y;
}

} // namespace

RefPtr<ProgressTimer> ProgressTimer::create(const RefPtr<Sprite>& sprite) {
    auto timer = makeRef<ProgressTimer>();
    timer->initWithSprite(sprite);
    return timer;
}

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

bool ProgressTimer::initWithSprite(const RefPtr<Sprite>& sprite) {
    init();
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(const RefPtr<Sprite>& sprite) {
    m_sprite = sprite;
    setContentSize(m_sprite ? m_sprite->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN would poison every vertex; treat it as empty.
    m_percentage = std::isnan(percentage) ? 0.0f : std::clamp(percentage, 0.0f, 100.0f);
}

// Kept inside the sprite because the fan and the bar both take the midpoint as a point of the unit
// square.
void ProgressTimer::setMidpoint(Vec2 midpoint) { m_midpoint = clamp01(midpoint); }

void ProgressTimer::setBarChangeRate(Vec2 rate) { m_barChangeRate = clamp01(rate); }

Rect ProgressTimer::barRegion() const {
    const float alpha = m_percentage / 100.0f;
    // Axes that change grow with alpha; the others stay whole.
    const Vec2 half = Vec2{(1 - m_barChangeRate.x) + alpha * m_barChangeRate.x,
                           (1 - m_barChangeRate.y) + alpha * m_barChangeRate.y} * 0.5f;
    // With midpoint (0, 0), rate (1, 0) and 25 percent, half is (0.125, 0.5). The region starts as
    // x -0.125 to 0.125 and y -0.5 to 0.5, and sliding turns it into x 0 to 0.25 and y 0 to 1, so
    // the bar grows from the left at full height.
    Vec2 lo = m_midpoint - half, hi = m_midpoint + half;
    // Slide the region back inside the sprite where the midpoint sits near an edge.
    if (lo.x < 0) { hi.x -= lo.x; lo.x = 0; }
    if (hi.x > 1) { lo.x -= hi.x - 1; hi.x = 1; }
    if (lo.y < 0) { hi.y -= lo.y; lo.y = 0; }
    if (hi.y > 1) { lo.y -= hi.y - 1; hi.y = 1; }
    lo = clamp01(lo);
    hi = clamp01(hi);
    return {lo, Size{hi.x - lo.x, hi.y - lo.y}};
}

std::vector<Vec2> ProgressTimer::radialFan() const {
    std::vector<Vec2> fan;
    if (m_percentage <= 0) return fan;
    const Vec2 centre = m_midpoint;
    const float sweep = m_percentage / 100.0f * kTwoPi;
    // The sweep begins on the top edge directly above the midpoint.
    const Vec2 start{centre.x, 1};
    fan.push_back(centre);
    fan.push_back(start);

    struct Corner { float angle; Vec2 point; };
    std::vector<Corner> corners;
    for (Vec2 p : {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}}) {
        if (p == centre) continue;
        const float a = clockAngle(centre, p);
        // Only corners strictly inside the sweep are needed to follow the outline. At 50 percent
        // around the middle, (1, 1) and (1, 0) qualify, and the fan ends at (0.5, 0).
        if (a > 0 && a < sweep) corners.push_back({a, p});
    }
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    for (const Corner& c : corners) fan.push_back(c.point);
    // A full sweep reuses the start point, so rounding in the sine and cosine cannot leave a gap.
    fan.push_back(m_percentage >= 100 ? start : squareExit(centre, sweep));
    return fan;
}

void ProgressTimer::draw(RenderContext& context, const AffineTransform& world) {
    if (!m_sprite || !m_sprite->getSpriteFrame() || !m_sprite->getTexture() || m_percentage <= 0) return;
    const SpriteQuad quad =
        SpriteQuad::fromFrame(*m_sprite->getSpriteFrame(), m_sprite->isFlippedX(), m_sprite->isFlippedY());
    const Color3B tint = m_sprite->getColor();
    const Color4B color = context.vertexColor({tint.r, tint.g, tint.b, m_sprite->getOpacity()});
    // One fraction drives both the position and the texture coordinate, including for a flipped
    // sprite, whose quad is already built with its flips.
    auto at = [&](Vec2 f) { return Vertex{world.apply(bilinear(quad.position, f)), bilinear(quad.uv, f), color}; };

    if (m_type == Type::Bar) {
        const Rect r = barRegion();
        if (r.size.width <= 0 || r.size.height <= 0) return;
        const Vertex corners[4] = {at({r.getMinX(), r.getMinY()}), at({r.getMaxX(), r.getMinY()}),
                                   at({r.getMaxX(), r.getMaxY()}), at({r.getMinX(), r.getMaxY()})};
        context.drawList.addQuad(m_sprite->getTexture(), corners);
        return;
    }
    const std::vector<Vec2> fan = radialFan();
    if (fan.size() < 3) return;
    std::vector<Vertex> vertices;
    vertices.reserve(fan.size());
    for (Vec2 f : fan) vertices.push_back(at(f));
    std::vector<uint32_t> indices;
    // Each triangle joins the midpoint, vertex 0, to two neighbouring outline points: five points
    // give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (uint32_t i = 1; i + 1 < fan.size(); ++i) indices.insert(indices.end(), {0u, i, i + 1});
    context.drawList.addTriangles(m_sprite->getTexture(), vertices, indices);
}

} // namespace engine
