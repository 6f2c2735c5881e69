/*
 * Keeps the finger's last position between calls, so that successive drags add up to one
 * continuous touch until a tap, a lift or the pad's edge breaks it.
 */
#include "platform/sim/PilotHand.h"

#include <cmath>

#include "platform/headless/TouchFeed.h"
#include "platform/sim/Autopilot.h"

namespace platform::sim {

bool PilotHand::insidePad(engine::Vec2 p) const {
    return std::fabs(p.x - kPadCenter.x) <= kPadHalf && std::fabs(p.y - kPadCenter.y) <= kPadHalf;
}

void PilotHand::apply(const PilotMove& move, engine::EventDispatcher& dispatcher) {
    if (move.tap) {
        m_feed.press(dispatcher, *move.tap);
        m_feed.release(dispatcher, *move.tap);
        // The tap moved the finger off the pad, so the next drag has to start from the centre.
        m_steering = false;
    }
    if (!move.drag) return;
    engine::Vec2 next = m_finger + *move.drag;
    // From x = 330 a drag of 20 would reach 350, past the edge at 340, so the finger restarts at
    // 240 and moves to 260; the full drag is kept.
    if (!m_steering || !m_feed.isPressed() || !insidePad(next)) {
        m_feed.press(dispatcher, kPadCenter);
        m_steering = true;
        next = kPadCenter + *move.drag;
    }
    m_feed.move(dispatcher, next);
    m_finger = next;
}

void PilotHand::lift(engine::EventDispatcher& dispatcher) {
    m_feed.release(dispatcher);
    m_steering = false;
}

} // namespace platform::sim
