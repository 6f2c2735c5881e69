#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/DecisionGuard.h"
#include "platform/desktop/FrontDialog.h"
#include "platform/desktop/GamepadInput.h"
#include "platform/desktop/KeyBindings.h"
#include "platform/desktop/KeyboardPilot.h"
#include "platform/desktop/MenuFocus.h"
#include "platform/desktop/PadNotice.h"

union SDL_Event;

namespace engine {
class EventDispatcher;
}

namespace platform {

class ControlsPage;
class TouchFeed;

// Keys and gamepads in the window, turned into what a phone player does: in a battle under
// control the directions fly the plane (KeyboardPilot) and the battle keys tap their buttons
// (BattleShortcuts); elsewhere, and while paused, the directions move the menu focus
// (MenuFocus) and Enter or A taps the focused button. Back closes what is in front
// (FrontDialog): a dialog's close button, else the device back key for the screen. A dialog the
// battle opens takes no hasty press (DecisionGuard). A pad pulled out, or the window left, in a
// battle in play opens its pause menu; pads coming and going are told on screen (PadNotice).
// Full screen and screenshots are the window's: the session gives the two call-backs.
class DesktopControls {
public:
    static constexpr float kStickNudge = 0.6f;    // a stick pushed this far moves the focus once...
    static constexpr float kStickCentred = 0.3f;  // ...and must come back this near to move it again

    explicit DesktopControls(KeyBindings bindings);

    // Where the controls page writes bindings.txt; none: the page's changes are not written.
    void setBindingsFolder(std::string folder) { m_folder = std::move(folder); }
    // Opens the controls page over what is shown (the settings dialog's button does).
    void openControlsPage();
    // The controls page while it is up, else null.
    static ControlsPage* controlsPage();

    // --trace-input: also print where each keyboard flight starts and ends.
    void setTrace(bool trace) { m_bTrace = trace; }

    std::function<void()> onFullScreen;
    std::function<void()> onScreenshot;

    // Keys, gamepad buttons and pads coming and going; true when the event was the controls'.
    bool handle(const SDL_Event& event, TouchFeed& feed, engine::EventDispatcher& dispatcher);
    // An action's input went down or up, as one input of its own.
    void perform(InputAction action, bool down, TouchFeed& feed, engine::EventDispatcher& dispatcher);
    // Every logic step: the sticks, the pilot's finger, the clock of the guard and the notice.
    void step(engine::EventDispatcher& dispatcher, float dt);
    // Before drawing: the focus ring follows its button, the pad notice its screen.
    void beforeDraw();
    // The mouse was used: the focus ring goes.
    void mouseUsed();
    // The window lost focus: the pilot lets go.
    void letGo(engine::EventDispatcher& dispatcher) { m_pilot.release(dispatcher); }
    // The window went to the background: the pilot lets go and a battle in play pauses, so the
    // player comes back to its pause menu.
    void windowLeft(engine::EventDispatcher& dispatcher);

    MenuFocus& focus() { return m_focus; }
    const FrontDialog& front() const { return m_front; }
    const PadNotice& padNotice() const { return m_padNotice; }
    KeyboardPilot& pilot() { return m_pilot; }
    const KeyBindings& bindings() const { return m_bindings; }
    size_t gamepads() const { return m_pads.count(); }

private:
    void handleActions(const std::vector<InputAction>& actions, bool down, bool repeat, int input, TouchFeed& feed,
                       engine::EventDispatcher& dispatcher);
    void act(InputAction action, bool down, int input, TouchFeed& feed, engine::EventDispatcher& dispatcher);
    void direct(InputAction action, bool down);
    // Up and down on the chosen mission turn the wheel; false when they move the focus.
    bool turnWheel(MenuFocus::Move move);
    // Back decides on release, and only for the dialog that was in front when it went down.
    void back(bool down, int input, TouchFeed& feed, engine::EventDispatcher& dispatcher);
    bool decides(int input) const { return !m_front.duringPlay || m_guard.accepts(input); }
    bool deviceEvent(const SDL_Event& event, engine::EventDispatcher& dispatcher);
    // What is in front now; a new dialog there resets the guard and takes the focus.
    void refreshFront();
    void nudgeFocus(engine::Vec2 stick);
    void traceFlight(bool wasDown) const;
    // While the controls page listens, a key or button pressed is its, not an action's.
    bool captured(const SDL_Event& event);
    std::string keep(const KeyBindings& bindings);

    KeyBindings m_bindings;
    std::string m_folder;
    KeyboardPilot m_pilot;
    MenuFocus m_focus;
    GamepadInput m_pads;
    PadNotice m_padNotice;
    FrontDialog m_front;
    DecisionGuard m_guard;
    FrontDialog m_backFront;    // in front when Back went down
    bool m_bBackArmed = false;  // that Back may decide when it comes up
    bool m_bKeysLast = true;    // keys or pads, not the mouse, were used last
    bool m_bStickCentred = true;
    bool m_bTrace = false;
    bool m_bFlightTraced = false;
};

} // namespace platform
