#pragma once
#include <functional>

#include "engine/base/Geometry.h"
#include "platform/web/WebViewport.h"

namespace platform {

class StepLoop;

// The page's touches, mouse and keys as the game's input: the first finger down is the finger
// (a second one is ignored until the first lifts), a mouse drag is the finger, Escape,
// Backspace and the browser's back gesture are the back key. Every event the game takes is
// kept from the page (no scrolling, zooming or text selection while playing). `hidden` hears
// the tab being hidden and shown.
class WebInput {
public:
    WebInput(StepLoop& steps, std::function<void(bool hidden)> visibility);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    void setFrame(const WebViewport::Frame& frame, engine::Size design);
    // The browser's back gesture (or button), caught by the page.
    void backGesture();
    // The touch is lost (tab hidden).
    void cancelTouch();

    void press(engine::Vec2 css);
    void move(engine::Vec2 css);
    void release(engine::Vec2 css);
    void key(int keyCode, bool down);
    void visibility(bool hidden) { m_visibility(hidden); }

    // The finger that is the touch, -1 when none is down.
    int trackedFinger = -1;
    bool mouseDown = false;

private:
    engine::Vec2 toDesign(engine::Vec2 css) const;

    StepLoop& m_steps;
    std::function<void(bool)> m_visibility;
    WebViewport::Frame m_frame;
    engine::Size m_design{480, 800};
};

} // namespace platform
