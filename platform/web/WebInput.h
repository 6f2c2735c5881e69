#pragma once
#include <functional>

#include "engine/base/Geometry.h"
#include "platform/web/WebGamepads.h"
#include "platform/web/WebKeyMap.h"
#include "platform/web/WebViewport.h"

namespace platform {

class PlayerControls;
class StepLoop;

// The page's touches, mouse, keys and gamepads as the game's input. A touch anywhere on the
// page is the finger, the bands beside the game too: the first finger down is the finger (a
// second one is ignored until the first lifts), a mouse drag is the finger. Keys and pad
// buttons go through the control table (WebKeyMap) to the player's controls, as in the window;
// keys the table does not name stay the browser's. Every event the game takes is kept from the
// page (no scrolling, zooming or text selection while playing). `hidden` hears the tab being
// hidden and shown, `focused` the page gaining and losing focus.
class WebInput {
public:
    WebInput(StepLoop& steps, PlayerControls& controls, std::function<void(bool hidden)> visibility,
             std::function<void(bool focused)> focus);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    void setFrame(const WebViewport::Frame& frame, engine::Size design);
    // The browser's back gesture (or button), caught by the page.
    void backGesture();
    // The touch is lost (tab hidden, focus gone).
    void cancelTouch();
    // Once a frame: buttons pressed and pads plugged in or out since the last frame.
    void pollGamepads();
    engine::Vec2 stick() const { return m_pads.stick(); }

    void press(engine::Vec2 css);
    void move(engine::Vec2 css);
    void release(engine::Vec2 css);
    // A key of the page by its physical code; false when the game has no use for it.
    bool key(const char* code, WebKeyMap::Held held, bool down, bool repeat);
    void visibility(bool hidden) { m_visibility(hidden); }
    void focus(bool focused) { m_focus(focused); }

    // The finger that is the touch, -1 when none is down.
    int trackedFinger = -1;
    bool mouseDown = false;

private:
    engine::Vec2 toDesign(engine::Vec2 css) const;

    StepLoop& m_steps;
    PlayerControls& m_controls;
    std::function<void(bool)> m_visibility;
    std::function<void(bool)> m_focus;
    WebViewport::Frame m_frame;
    engine::Size m_design{480, 800};
    WebKeyMap m_keys;
    WebGamepads m_pads;
};

} // namespace platform
