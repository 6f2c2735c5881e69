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
// Homing rockets are followed frame by frame, as the game moves and tests them; the boxes are
// grown by half of what rocket and plane cover in a step, so that the rocket cannot pass
// through the plane between two looks.
constexpr float kHomingStep = 1.0f / 60.0f;
constexpr float kDegreesToRadians = 0.017453293f;

float length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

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

// The rocket turns toward where the plane is at each step, never faster than its rate. Turns
// are done on the heading vector (no trigonometry in the loop: this runs for every move of the
// fan). A rocket that can no longer close the distance in the time left is let go.
float ThreatMap::homingContact(const Threat& threat, const Flight& flight) const {
    const float speed = length(threat.velocity);
    const float maxTurn = threat.turnRate * kDegreesToRadians * kHomingStep;
    const float cosTurn = std::cos(maxTurn), sinTurn = std::sin(maxTurn);
    const float planeSpeed = length(flight.velocity);
    const float stepLength = speed * kHomingStep;
    const engine::Vec2 planeStep = flight.velocity * kHomingStep;
    const float reachX = threat.half.x + PilotField::kPlaneHalf.x + m_reach.margin;
    const float reachY = threat.half.y + PilotField::kPlaneHalf.y + m_reach.margin;
    engine::Vec2 at = threat.center;
    engine::Vec2 heading = threat.velocity * (1.0f / speed);
    for (float t = 0.0f; t <= flight.horizon; t += kHomingStep) {
        const engine::Vec2 plane = flight.at(t);
        const engine::Vec2 to = plane - at;
        const float sweepX = std::fabs(heading.x * stepLength - (t < flight.stop ? planeStep.x : 0.0f)) / 2;
        const float sweepY = std::fabs(heading.y * stepLength - (t < flight.stop ? planeStep.y : 0.0f)) / 2;
        if (std::fabs(to.x) < reachX + sweepX && std::fabs(to.y) < reachY + sweepY) return t;
        const float distance = length(to);
        if (distance - reachX - reachY > (speed + planeSpeed) * (flight.horizon - t)) return -1.0f;
        const engine::Vec2 aim = to * (1.0f / std::max(distance, 1e-3f));
        if (heading.x * aim.x + heading.y * aim.y >= cosTurn) {
            heading = aim;
        } else {
            const float side = heading.x * aim.y - heading.y * aim.x >= 0.0f ? sinTurn : -sinTurn;
            heading = {heading.x * cosTurn - heading.y * side, heading.x * side + heading.y * cosTurn};
        }
        at = at + heading * stepLength;
    }
    return -1.0f;
}

// A straight threat against the plane's flight: while it moves, then where it stops.
float ThreatMap::straightContact(const Threat& threat, const Flight& flight) const {
    const float moving = std::min(flight.stop, flight.horizon);
    const float t = contactTime(threat, flight.start, flight.velocity, moving);
    if (t >= 0.0f || moving >= flight.horizon) return t;
    Threat later = threat;
    later.center = threat.center + threat.velocity * moving;
    const float after = contactTime(later, flight.at(moving), {}, flight.horizon - moving);
    return after >= 0.0f ? moving + after : -1.0f;
}

float ThreatMap::meet(const Threat& threat, const Flight& flight) const {
    if (threat.turnRate > 0.0f && length(threat.velocity) >= 1.0f) return homingContact(threat, flight);
    return straightContact(threat, flight);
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
    if (threat.turnRate > 0.0f) {
        const float reach = length(threat.velocity) * horizon + slack + length(threat.half) + length(PilotField::kPlaneHalf);
        return length(threat.center - plane) <= reach + m_reach.margin;
    }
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
