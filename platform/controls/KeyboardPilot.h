#pragma once
#include "engine/base/Geometry.h"

namespace engine {
class EventDispatcher;
}

namespace platform {

// Flies the plane from held direction keys, a d-pad or an analog stick as a finger would: while
// a direction is held a touch of its own rests on the screen and moves at a steady pace in that
// direction, so the battle steers from the touch's motion exactly as it does for a finger.
// Letting go lifts the finger. A finger that has wandered far from where it began is lifted and
// put down again at its start point, which keeps it on the screen (steering is relative).
class KeyboardPilot {
public:
    static constexpr int kTouchId = 7;                   // apart from the mouse's finger 0
    static constexpr float kFingerSpeed = 480.0f;        // design points per second
    static constexpr float kStickDeadZone = 0.2f;        // of a stick's full travel
    static constexpr float kReach = 150.0f;              // farthest the finger strays from its start
    static constexpr engine::Vec2 kStart{240.0f, 400.0f}; // the screen centre: no battle button there

    enum Direction { Up = 1, Down = 2, Left = 4, Right = 8 };

    void setHeld(Direction direction, bool held);
    // An analog stick, each axis -1..1 with y up; inside the dead zone it counts as centred.
    void setStick(engine::Vec2 stick);

    // One logic step of dt seconds: puts the finger down, moves it or lifts it.
    void step(engine::EventDispatcher& dispatcher, float dt);
    // Lifts the finger now and forgets every held direction (focus lost, battle left).
    void release(engine::EventDispatcher& dispatcher);
    // Lifts the finger and keeps the held directions (the battle paused under them).
    void lift(engine::EventDispatcher& dispatcher);

    // Where the wanted motion points, length 0..1.
    engine::Vec2 heading() const;
    bool fingerDown() const { return m_down; }
    engine::Vec2 fingerAt() const { return m_at; }

private:
    int m_held = 0;
    engine::Vec2 m_stick;
    bool m_down = false;
    engine::Vec2 m_at;
};

} // namespace platform
