#pragma once
#include <functional>
#include <vector>

#include "platform/desktop/GamepadInput.h"
#include "platform/desktop/KeyBindings.h"
#include "platform/desktop/KeyboardPilot.h"
#include "platform/desktop/MenuFocus.h"

union SDL_Event;

namespace engine {
class EventDispatcher;
}

namespace platform {

class TouchFeed;

// Keys and gamepads in the window, turned into what a phone player does: in a battle under
// control the directions fly the plane (KeyboardPilot) and the battle keys tap their buttons
// (BattleShortcuts); elsewhere, and while paused, the directions move the menu focus
// (MenuFocus) and Enter or A taps the focused button. The back key is the device back key. The
// quit question answers Enter with Quit. Full screen and screenshots are the window's: the
// session gives the two call-backs.
class DesktopControls {
public:
    static constexpr float kStickNudge = 0.6f;    // a stick pushed this far moves the focus once...
    static constexpr float kStickCentred = 0.3f;  // ...and must come back this near to move it again

    explicit DesktopControls(KeyBindings bindings);

    // --trace-input: also print where each keyboard flight starts and ends.
    void setTrace(bool trace) { m_bTrace = trace; }

    std::function<void()> onFullScreen;
    std::function<void()> onScreenshot;

    // Keys, gamepad buttons and pads coming and going; true when the event was the controls'.
    bool handle(const SDL_Event& event, TouchFeed& feed, engine::EventDispatcher& dispatcher);
    // An action's input went down or up (keys and pad buttons alike).
    void perform(InputAction action, bool down, TouchFeed& feed, engine::EventDispatcher& dispatcher);
    // Every logic step: the sticks, and the pilot's finger.
    void step(engine::EventDispatcher& dispatcher, float dt);
    // Before drawing: the focus ring follows its button.
    void beforeDraw() { m_focus.update(); }
    // The mouse was used: the focus ring goes.
    void mouseUsed() { m_focus.hide(); }
    // The window lost focus: the pilot lets go.
    void letGo(engine::EventDispatcher& dispatcher) { m_pilot.release(dispatcher); }

    MenuFocus& focus() { return m_focus; }
    KeyboardPilot& pilot() { return m_pilot; }
    const KeyBindings& bindings() const { return m_bindings; }
    size_t gamepads() const { return m_pads.count(); }

private:
    void handleActions(const std::vector<InputAction>& actions, bool down, bool repeat, TouchFeed& feed,
                       engine::EventDispatcher& dispatcher);
    // Enter on the quit question is Quit, unless a key put the focus on one of its buttons.
    bool pressAnswer();
    void nudgeFocus(engine::Vec2 stick);
    void traceFlight(bool wasDown) const;

    KeyBindings m_bindings;
    KeyboardPilot m_pilot;
    MenuFocus m_focus;
    GamepadInput m_pads;
    bool m_bStickCentred = true;
    bool m_bTrace = false;
    bool m_bFlightTraced = false;
};

} // namespace platform
