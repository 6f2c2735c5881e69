#pragma once
#include "engine/base/Geometry.h"
#include "platform/sim/ThreatMap.h"

namespace platform::sim {

// Picks this frame's move from a fan of short moves: each is weighed by the danger after it
// (the better of holding there or keeping the heading, from the ThreatMap) and by how far it
// leaves the plane from where it wants to be.
class DodgePlanner {
public:
    struct Tuning {
        float maxDrag = 14.0f;  // points per frame: a quick swipe
        float topY = 470.0f;    // the plane climbs higher only to get out of a trap
    };
    struct Choice {
        engine::Vec2 to;
        DodgePlan plan;
    };

    explicit DodgePlanner(const Tuning& tuning) : m_tuning(tuning) {}

    // The move of the plane at `from` toward `goal`; `shielded` when hits cannot hurt it.
    Choice choose(const ThreatMap& threats, engine::Vec2 from, engine::Vec2 goal, float dt, bool shielded) const;

    // The cost of being at `p` when the plane at `from` wants to be at `goal`.
    float place(engine::Vec2 from, engine::Vec2 p, engine::Vec2 goal) const;

private:
    DodgePlan judge(const ThreatMap& threats, engine::Vec2 from, engine::Vec2 to, float dt, bool fullSpeed,
                    bool shielded) const;

    Tuning m_tuning;
};

} // namespace platform::sim
