#include "platform/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "platform/headless/StepLoop.h"

// The canvas's top-left corner in the page, in CSS pixels.
EM_JS(void, tessaro_canvas_origin, (float* x, float* y), {
    var r = Module.canvas.getBoundingClientRect();
    HEAPF32[x >> 2] = r.left;
    HEAPF32[y >> 2] = r.top;
});

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";

engine::Vec2 canvasPoint(long clientX, long clientY) {
    float x = 0, y = 0;
    tessaro_canvas_origin(&x, &y);
    return {float(clientX) - x, float(clientY) - y};
}

const EmscriptenTouchPoint* findTouch(const EmscriptenTouchEvent* event, int identifier) {
    for (int i = 0; i < event->numTouches; ++i)
        if (event->touches[i].identifier == identifier && event->touches[i].isChanged) return &event->touches[i];
    return nullptr;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto* input = static_cast<WebInput*>(data);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        if (input->trackedFinger < 0)
            for (int i = 0; i < event->numTouches; ++i)
                if (event->touches[i].isChanged) {
                    input->trackedFinger = int(event->touches[i].identifier);
                    input->press(canvasPoint(event->touches[i].clientX, event->touches[i].clientY));
                    break;
                }
        return EM_TRUE;
    }
    const EmscriptenTouchPoint* finger = input->trackedFinger < 0 ? nullptr : findTouch(event, input->trackedFinger);
    if (!finger) return EM_TRUE;
    const engine::Vec2 at = canvasPoint(finger->clientX, finger->clientY);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        input->move(at);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        input->trackedFinger = -1;
        input->cancelTouch();
    } else {
        input->trackedFinger = -1;
        input->release(at);
    }
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto* input = static_cast<WebInput*>(data);
    if (input->trackedFinger >= 0) return EM_FALSE;  // a finger is the touch
    const engine::Vec2 at = canvasPoint(event->clientX, event->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (event->button != 0) return EM_FALSE;
        input->mouseDown = true;
        input->press(at);
        return EM_TRUE;
    }
    if (!input->mouseDown) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input->move(at);
    } else if (event->button == 0) {
        input->mouseDown = false;
        input->release(at);
    }
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
    const bool back = std::strcmp(event->key, "Escape") == 0 || std::strcmp(event->key, "Backspace") == 0 ||
                      std::strcmp(event->key, "BrowserBack") == 0 || std::strcmp(event->key, "GoBack") == 0;
    if (!back) return EM_FALSE;
    if (!event->repeat) static_cast<WebInput*>(data)->key(engine::KeyCode::Back, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;  // Backspace would otherwise leave the page
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    static_cast<WebInput*>(data)->visibility(event->hidden != 0);
    return EM_FALSE;
}

WebInput* g_backTarget = nullptr;  // where the page's back gesture goes

} // namespace

WebInput::WebInput(StepLoop& steps, std::function<void(bool hidden)> visibility)
    : m_steps(steps), m_visibility(std::move(visibility)) {
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    // Moves and the release are heard on the whole page, so a drag that leaves the canvas
    // still ends (at the frame's edge).
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    g_backTarget = this;
}

WebInput::~WebInput() {
    if (g_backTarget == this) g_backTarget = nullptr;
    emscripten_html5_remove_all_event_listeners();
}

void WebInput::setFrame(const WebViewport::Frame& frame, engine::Size design) {
    m_frame = frame;
    m_design = design;
}

engine::Vec2 WebInput::toDesign(engine::Vec2 css) const { return WebViewport::toDesign(css, m_frame, m_design); }

void WebInput::press(engine::Vec2 css) {
    m_steps.touches().press(engine::Director::shared().getEventDispatcher(), toDesign(css));
}

void WebInput::move(engine::Vec2 css) {
    m_steps.touches().move(engine::Director::shared().getEventDispatcher(), toDesign(css));
}

void WebInput::release(engine::Vec2 css) {
    m_steps.touches().release(engine::Director::shared().getEventDispatcher(), toDesign(css));
}

void WebInput::cancelTouch() {
    trackedFinger = -1;
    mouseDown = false;
    m_steps.touches().cancel(engine::Director::shared().getEventDispatcher());
}

void WebInput::key(int keyCode, bool down) {
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
    if (down)
        m_steps.touches().keyPressed(dispatcher, keyCode);
    else
        m_steps.touches().keyReleased(dispatcher, keyCode);
}

void WebInput::backGesture() { m_steps.touches().key(engine::Director::shared().getEventDispatcher(), engine::KeyCode::Back); }

} // namespace platform

// The page calls this when the browser's back gesture pops the history entry it keeps.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_back_gesture() {
    if (platform::g_backTarget) platform::g_backTarget->backGesture();
}
