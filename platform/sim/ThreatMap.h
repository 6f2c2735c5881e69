#pragma once
#include <algorithm>
#include <vector>

#include "engine/base/Geometry.h"
#include "platform/sim/BattleView.h"

namespace platform::sim {

// What a move leads to: how bad it is, the first contact ahead, and the hits on the way.
struct DodgePlan {
    float danger = 0.0f;
    float firstContact = -1.0f;  // seconds, negative when there is none
    int damage = 0;              // the summed attack of every threat met in the look-ahead
};

// The threats of one frame that can reach the plane, and what they do to a plane that holds a
// spot or keeps a heading (and stops at the field's edge). Every threat is taken on its line.
// A contact costs more the nearer it is and the harder it hits.
class ThreatMap {
public:
    struct Reach {
        float margin = 5.0f;        // points kept between the plane's box and a threat's
        float horizon = 0.45f;      // seconds looked ahead when holding still
        float moveHorizon = 0.7f;   // seconds looked ahead when keeping a heading
        float maxDrag = 14.0f;      // points the plane can move in one frame
    };

    explicit ThreatMap(const Reach& reach) : m_reach(reach) {}

    // Keeps the threats that can reach a move of this frame from `plane`, which has
    // `hitPoints` left (hits are weighed against them).
    void gather(const std::vector<Threat>& threats, engine::Vec2 plane, int hitPoints);

    DodgePlan hold(engine::Vec2 p) const;
    // The plane at `p` after this frame's move keeps `velocity`; bullets take their next step
    // before it moves again.
    DodgePlan keepGoing(engine::Vec2 p, engine::Vec2 velocity, float dt) const;

    // The earliest time in [0, horizon] at which `threat` overlaps the plane that starts at `p`
    // and moves at `planeVelocity` (boxes grown by the margin), or a negative number.
    float contactTime(const Threat& threat, engine::Vec2 p, engine::Vec2 planeVelocity, float horizon) const;
    // How far the plane at `p` is inside `threat` (boxes grown by the margin), 0 when outside.
    float overlapDepth(const Threat& threat, engine::Vec2 p) const;

    const std::vector<Threat>& near() const { return m_near; }
    const Reach& reach() const { return m_reach; }

private:
    // The plane's path in the look-ahead: from `start` at `velocity` until `stop`, then still.
    struct Flight {
        engine::Vec2 start;
        engine::Vec2 velocity;
        float stop = 0.0f;
        float horizon = 0.0f;
        engine::Vec2 at(float t) const { return start + velocity * std::min(t, stop); }
    };

    float meet(const Threat& threat, const Flight& flight) const;
    void count(DodgePlan& plan, const Threat& threat, float t, float horizon, engine::Vec2 p) const;
    bool mayReach(const Threat& threat, engine::Vec2 plane, float slack, float horizon) const;

    Reach m_reach;
    int m_nHitPoints = 1;
    std::vector<Threat> m_near;      // for headings kept
    std::vector<Threat> m_nearHold;  // for moves held
};

} // namespace platform::sim
