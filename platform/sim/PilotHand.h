#pragma once
#include "engine/base/Geometry.h"

namespace engine {
class EventDispatcher;
}

namespace platform {
class TouchFeed;
}

namespace platform::sim {

struct PilotMove;

// The pilot's finger on the glass: turns a PilotMove into the touches a player makes. Steering
// is relative, so the finger drags inside a pad clear of every button and, near the pad's
// edge, lifts and comes down again in its middle, as a thumb does.
class PilotHand {
public:
    static constexpr engine::Vec2 kPadCenter{240.0f, 260.0f};
    static constexpr float kPadHalf = 100.0f;

    explicit PilotHand(TouchFeed& feed) : m_feed(feed) {}

    void apply(const PilotMove& move, engine::EventDispatcher& dispatcher);
    // The finger leaves the glass.
    void lift(engine::EventDispatcher& dispatcher);

private:
    bool insidePad(engine::Vec2 p) const;

    TouchFeed& m_feed;
    engine::Vec2 m_finger = kPadCenter;
    bool m_steering = false;
};

} // namespace platform::sim
