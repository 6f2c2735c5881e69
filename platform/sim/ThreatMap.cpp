#include "platform/sim/ThreatMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sim/PilotField.h"

namespace platform::sim {

namespace {

// Cost of a contact: any contact in the look-ahead is bad, a near one far worse; being inside
// a body already is worse the deeper it is, so the plane slides out the shortest way.
constexpr float kContactCost = 200.0f;
constexpr float kNearContactCost = 1800.0f;
constexpr float kDepthCost = 40.0f;
// A hit that would take all the plane has left costs this much more than a graze.
constexpr float kHeavyHit = 3.0f;

// Seconds until a plane at `p` moving at `v` meets the field's edge.
float timeToEdge(engine::Vec2 p, engine::Vec2 v) {
    float t = std::numeric_limits<float>::max();
    if (v.x > 0) t = std::min(t, (PilotField::kRight - p.x) / v.x);
    if (v.x < 0) t = std::min(t, (PilotField::kLeft - p.x) / v.x);
    if (v.y > 0) t = std::min(t, (PilotField::kTop - p.y) / v.y);
    if (v.y < 0) t = std::min(t, (PilotField::kBottom - p.y) / v.y);
    return std::max(t, 0.0f);
}

} // namespace

float ThreatMap::contactTime(const Threat& threat, engine::Vec2 p, engine::Vec2 planeVelocity, float horizon) const {
    const engine::Vec2 half{threat.half.x + PilotField::kPlaneHalf.x + m_reach.margin,
                            threat.half.y + PilotField::kPlaneHalf.y + m_reach.margin};
    const engine::Vec2 d = threat.center - p;
    const engine::Vec2 v = threat.velocity - planeVelocity;
    float lo = 0.0f, hi = horizon;
    // Overlap on one axis holds while |d + v t| < h.
    const auto axis = [&lo, &hi](float dist, float speed, float h) {
        if (std::fabs(speed) < 1e-3f) return std::fabs(dist) < h;
        float a = (-h - dist) / speed, b = (h - dist) / speed;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        return lo <= hi;
    };
    if (!axis(d.x, v.x, half.x) || !axis(d.y, v.y, half.y)) return -1.0f;
    return lo;
}

float ThreatMap::overlapDepth(const Threat& threat, engine::Vec2 p) const {
    const float reachX = threat.half.x + PilotField::kPlaneHalf.x + m_reach.margin;
    const float reachY = threat.half.y + PilotField::kPlaneHalf.y + m_reach.margin;
    return std::max(0.0f, std::min(reachX - std::fabs(threat.center.x - p.x), reachY - std::fabs(threat.center.y - p.y)));
}

// A threat on its line against the plane's flight: while the plane moves, then where it stops.
// NOTE: homing rockets are taken on their line too. Following their turn toward the plane
// made every spot near one look lost, and the plane fled into corners: it was hit more often.
float ThreatMap::meet(const Threat& threat, const Flight& flight) const {
    if (flight.stop <= 0.0f) return contactTime(threat, flight.start, {}, flight.horizon);
    const float moving = std::min(flight.stop, flight.horizon);
    const float t = contactTime(threat, flight.start, flight.velocity, moving);
    if (t >= 0.0f || moving >= flight.horizon) return t;
    Threat later = threat;
    later.center = threat.center + threat.velocity * moving;
    const float after = contactTime(later, flight.at(moving), {}, flight.horizon - moving);
    return after >= 0.0f ? moving + after : -1.0f;
}

void ThreatMap::count(DodgePlan& plan, const Threat& threat, float t, float horizon, engine::Vec2 p) const {
    const float share = std::min(1.0f, static_cast<float>(threat.damage) / static_cast<float>(m_nHitPoints));
    const float weight = 1.0f + kHeavyHit * share;
    const float nearness = 1.0f - t / horizon;
    plan.danger += weight * (kContactCost + kNearContactCost * nearness * nearness);
    if (t == 0.0f) plan.danger += weight * kDepthCost * overlapDepth(threat, p);
    plan.damage += threat.damage;
    if (plan.firstContact < 0.0f || t < plan.firstContact) plan.firstContact = t;
}

bool ThreatMap::mayReach(const Threat& threat, engine::Vec2 plane, float slack, float horizon) const {
    Threat grown = threat;
    grown.half.x += slack;
    grown.half.y += slack;
    return contactTime(grown, plane, {}, horizon) >= 0.0f;
}

void ThreatMap::gather(const std::vector<Threat>& threats, engine::Vec2 plane, int hitPoints) {
    m_nHitPoints = std::max(hitPoints, 1);
    m_near.clear();
    m_nearHold.clear();
    // What a heading kept after this frame's move can meet, and what a move held can meet.
    const float reach = m_reach.maxDrag * (1.0f + 60.0f * m_reach.moveHorizon) + 1.0f;
    const float holdReach = m_reach.maxDrag + 1.0f;
    for (const Threat& threat : threats) {
        if (!mayReach(threat, plane, reach, m_reach.moveHorizon)) continue;
        m_near.push_back(threat);
        if (mayReach(threat, plane, holdReach, m_reach.horizon)) m_nearHold.push_back(threat);
    }
}

DodgePlan ThreatMap::hold(engine::Vec2 p) const {
    DodgePlan plan;
    const Flight still{p, {}, 0.0f, m_reach.horizon};
    for (const Threat& threat : m_nearHold) {
        const float t = meet(threat, still);
        if (t >= 0.0f) count(plan, threat, t, m_reach.horizon, p);
    }
    return plan;
}

DodgePlan ThreatMap::keepGoing(engine::Vec2 p, engine::Vec2 velocity, float dt) const {
    // Bullets move and hit before the next drag does: the plane waits at `p` for their first
    // step, so it flies as if it had set off one frame later. At the field's edge it stops.
    const Flight flight{p - velocity * dt, velocity, dt + timeToEdge(p, velocity), m_reach.moveHorizon};
    DodgePlan plan;
    for (const Threat& threat : m_near) {
        const float t = meet(threat, flight);
        if (t >= 0.0f) count(plan, threat, t, m_reach.moveHorizon, p);
    }
    return plan;
}

} // namespace platform::sim
