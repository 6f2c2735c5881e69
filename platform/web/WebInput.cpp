#include "platform/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "engine/scene/Director.h"
#include "platform/controls/PlayerControls.h"
#include "platform/headless/StepLoop.h"

// The canvas's top-left corner in the page, in CSS pixels.
EM_JS(void, tessaro_canvas_origin, (float* x, float* y), {
    var r = Module.canvas.getBoundingClientRect();
    HEAPF32[x >> 2] = r.left;
    HEAPF32[y >> 2] = r.top;
});

// Something of the page's own (a message, the rotate hint) is over the game.
EM_JS(int, tessaro_page_covers_game, (), { return Module.tessaroCovered && Module.tessaroCovered() ? 1 : 0; });

namespace platform {

namespace {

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
        if (input->trackedFinger < 0 && !tessaro_page_covers_game())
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
        if (event->button != 0 || tessaro_page_covers_game()) return EM_FALSE;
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
    // Browsers that name the back key only by its value.
    const bool namedBack = std::strcmp(event->key, "BrowserBack") == 0 || std::strcmp(event->key, "GoBack") == 0;
    const char* code = namedBack ? "BrowserBack" : event->code;
    const WebKeyMap::Held held{event->shiftKey != 0, event->ctrlKey != 0, event->altKey != 0};
    // Backspace, taken, no longer leaves the page.
    return static_cast<WebInput*>(data)->key(code, held, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat != 0);
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    static_cast<WebInput*>(data)->visibility(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* data) {
    static_cast<WebInput*>(data)->focus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

WebGamepads::Sample sample(int index) {
    WebGamepads::Sample pad;
    EmscriptenGamepadEvent state;
    if (emscripten_get_gamepad_status(index, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) return pad;
    pad.connected = true;
    pad.name = WebGamepads::shortName(state.id);
    for (int b = 0; b < WebGamepads::kButtons; ++b) pad.buttons.push_back(b < state.numButtons && state.digitalButton[b]);
    if (state.numAxes >= 2) {
        pad.axisX = float(state.axis[0]);
        pad.axisY = float(state.axis[1]);
    }
    return pad;
}

WebInput* g_backTarget = nullptr;  // where the page's back gesture goes

} // namespace

WebInput::WebInput(StepLoop& steps, PlayerControls& controls, std::function<void(bool hidden)> visibility,
                   std::function<void(bool focused)> focus)
    : m_steps(steps), m_controls(controls), m_visibility(std::move(visibility)), m_focus(std::move(focus)) {
    // The stage covers the whole page, so the bands above and below the game steer too; the
    // page's own messages lie over it and keep their touches. (On the document itself the
    // browser would make touch listeners passive, and a touch could scroll.)
    const char* stage = "#stage";
    emscripten_set_touchstart_callback(stage, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(stage, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(stage, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(stage, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(stage, this, EM_TRUE, onMouse);
    // Moves and the release are heard on the whole page, so a drag that leaves the window's
    // content still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onFocus);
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
    m_controls.mouseUsed();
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

bool WebInput::key(const char* code, WebKeyMap::Held held, bool down, bool repeat) {
    const std::vector<InputAction> actions = m_keys.actionsForKey(code, held);
    if (actions.empty()) return false;
    m_controls.handleActions(actions, down, repeat, WebKeyMap::inputOf(code), m_steps.touches(),
                             engine::Director::shared().getEventDispatcher());
    return true;
}

void WebInput::pollGamepads() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    std::vector<WebGamepads::Sample> pads;
    for (int i = 0, n = emscripten_get_num_gamepads(); i < n; ++i) pads.push_back(sample(i));
    std::vector<WebGamepads::Press> presses;
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
    for (const WebGamepads::Change& change : m_pads.update(pads, presses))
        m_controls.padChanged(change.connected, change.name, dispatcher);
    for (const WebGamepads::Press& p : presses)
        m_controls.handleActions(m_keys.actionsForPadButton(p.button), p.down, false, PlayerControls::padInput(p.button),
                                 m_steps.touches(), dispatcher);
}

void WebInput::backGesture() {
    // As the Back key: what is in front closes first, the bare main menu asks before leaving.
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
    m_controls.perform(InputAction::Back, true, m_steps.touches(), dispatcher);
    m_controls.perform(InputAction::Back, false, m_steps.touches(), dispatcher);
}

} // namespace platform

// The page calls this when the browser's back gesture pops the history entry it keeps.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_back_gesture() {
    if (platform::g_backTarget) platform::g_backTarget->backGesture();
}
