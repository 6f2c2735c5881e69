#include "platform/controls/KeyboardPilot.h"

#include "engine/input/EventDispatcher.h"

namespace platform {

void KeyboardPilot::setHeld(Direction direction, bool held) {
    if (held)
        m_held |= direction;
    else
        m_held &= ~direction;
}

void KeyboardPilot::setStick(engine::Vec2 stick) { m_stick = stick.length() < kStickDeadZone ? engine::Vec2{} : stick; }

engine::Vec2 KeyboardPilot::heading() const {
    engine::Vec2 keys{float(bool(m_held & Right)) - float(bool(m_held & Left)),
                      float(bool(m_held & Up)) - float(bool(m_held & Down))};
    engine::Vec2 wanted = keys + m_stick;
    // A diagonal is as fast as a straight line; a half-tilted stick is slower.
    return wanted.length() > 1.0f ? wanted.normalized() : wanted;
}

void KeyboardPilot::step(engine::EventDispatcher& dispatcher, float dt) {
    const engine::Vec2 motion = heading() * (kFingerSpeed * dt);
    if (motion.length() == 0.0f) {
        lift(dispatcher);
        return;
    }
    if (m_down && (m_at - kStart).length() > kReach) lift(dispatcher);
    if (!m_down) {
        m_down = true;
        m_at = kStart;
        dispatcher.dispatchTouchBegan(kTouchId, m_at);
    }
    m_at = m_at + motion;
    dispatcher.dispatchTouchMoved(kTouchId, m_at);
}

void KeyboardPilot::lift(engine::EventDispatcher& dispatcher) {
    if (!m_down) return;
    m_down = false;
    dispatcher.dispatchTouchEnded(kTouchId, m_at);
}

void KeyboardPilot::release(engine::EventDispatcher& dispatcher) {
    m_held = 0;
    m_stick = {};
    lift(dispatcher);
}

} // namespace platform
