/*
 * Turns pointer and key input into dispatcher calls for one finger. Presses, moves, releases and
 * cancels share a pressed flag and a last location, which are updated before the dispatch, so a
 * handler that looks back at the feed sees the new state. Key events keep no state and pass
 * straight through.
 */
#include "platform/headless/TouchFeed.h"

#include <cstdio>

#include "engine/input/EventDispatcher.h"

namespace platform {

void TouchFeed::press(engine::EventDispatcher& dispatcher, engine::Vec2 location) {
    // Ends the old touch at its own last point, before m_last takes the new location.
    if (m_pressed) release(dispatcher);
    m_pressed = true;
    m_last = location;
    trace("began", location);
    dispatcher.dispatchTouchBegan(kTouchId, location);
}

void TouchFeed::move(engine::EventDispatcher& dispatcher, engine::Vec2 location) {
    if (!m_pressed) return;
    m_last = location;
    trace("moved", location);
    dispatcher.dispatchTouchMoved(kTouchId, location);
}

void TouchFeed::release(engine::EventDispatcher& dispatcher, std::optional<engine::Vec2> location) {
    if (!m_pressed) return;
    // Cleared before dispatching, so a second release or cancel from inside a handler is dropped
    // instead of ending the touch twice.
    m_pressed = false;
    if (location) m_last = *location;
    trace("ended", m_last);
    dispatcher.dispatchTouchEnded(kTouchId, m_last);
}

void TouchFeed::cancel(engine::EventDispatcher& dispatcher) {
    if (!m_pressed) return;
    m_pressed = false;
    trace("cancelled", m_last);
    dispatcher.dispatchTouchCancelled(kTouchId, m_last);
}

void TouchFeed::key(engine::EventDispatcher& dispatcher, int keyCode) {
    keyPressed(dispatcher, keyCode);
    keyReleased(dispatcher, keyCode);
}

void TouchFeed::keyPressed(engine::EventDispatcher& dispatcher, int keyCode) {
    traceKey("pressed", keyCode);
    dispatcher.dispatchKeyPressed(keyCode);
}

void TouchFeed::keyReleased(engine::EventDispatcher& dispatcher, int keyCode) {
    traceKey("released", keyCode);
    dispatcher.dispatchKeyReleased(keyCode);
}

void TouchFeed::trace(const char* what, engine::Vec2 p) const {
    if (!m_trace) return;
    std::printf("touch %s %d %.1f %.1f\n", what, kTouchId, double(p.x), double(p.y));
    // Flushed line by line, so the trace shows up at once even when the output goes to a pipe.
    std::fflush(stdout);
}

void TouchFeed::traceKey(const char* what, int code) const {
    if (!m_trace) return;
    std::printf("key %s %d\n", what, code);
    std::fflush(stdout);
}

} // namespace platform
