#pragma once
#include <optional>

#include "engine/base/Geometry.h"

namespace engine {
class EventDispatcher;
}

namespace platform {

// One pointer as finger 0: keeps the press state so the dispatcher always sees a well-formed
// touch (a second press ends the first; moves and releases without a press are dropped), and
// optionally prints each event (--trace-input).
class TouchFeed {
public:
    static constexpr int kTouchId = 0;

    explicit TouchFeed(bool trace = false) : m_trace(trace) {}

    void press(engine::EventDispatcher& dispatcher, engine::Vec2 location);
    void move(engine::EventDispatcher& dispatcher, engine::Vec2 location);
    // Without a location the touch ends where it last was.
    void release(engine::EventDispatcher& dispatcher, std::optional<engine::Vec2> location = {});
    // The window lost the pointer mid-drag (focus loss): the touch is cancelled, not ended.
    void cancel(engine::EventDispatcher& dispatcher);
    // Key pressed then released.
    void key(engine::EventDispatcher& dispatcher, int keyCode);
    void keyPressed(engine::EventDispatcher& dispatcher, int keyCode);
    void keyReleased(engine::EventDispatcher& dispatcher, int keyCode);

    bool isPressed() const { return m_pressed; }
    engine::Vec2 lastLocation() const { return m_last; }

private:
    void trace(const char* what, engine::Vec2 p) const;
    void traceKey(const char* what, int code) const;

    bool m_trace;
    bool m_pressed = false;
    engine::Vec2 m_last;
};

} // namespace platform
