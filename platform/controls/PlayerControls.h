#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "platform/controls/DecisionGuard.h"
#include "platform/controls/FrontDialog.h"
#include "platform/controls/KeyboardPilot.h"
#include "platform/controls/MenuFocus.h"
#include "platform/controls/PadNotice.h"
#include "platform/headless/ControlTable.h"

namespace engine {
class EventDispatcher;
}

namespace platform {

class TouchFeed;

// Keys and gamepads turned into what a phone player does, whatever device they come from: in a
// battle under control the directions fly the plane (KeyboardPilot) and the battle keys tap
// their buttons (BattleShortcuts); elsewhere, and while paused, the directions move the menu
// focus (MenuFocus) and Press taps the focused button. Back closes what is in front
// (FrontDialog): a dialog's close button, else the device back key for the screen. A dialog the
// battle opens takes no hasty press (DecisionGuard). A pad pulled out, or the game left, in a
// battle in play opens its pause menu; pads coming and going are told on screen (PadNotice).
// The runtime maps its own key and button events to actions and hands them here.
class PlayerControls {
public:
    static constexpr float kStickNudge = 0.6f;    // a stick pushed this far moves the focus once...
    static constexpr float kStickCentred = 0.3f;  // ...and must come back this near to move it again

    // One number per physical input, for the guard: keys by their runtime's key code (zero or
    // above); pad buttons, and actions performed without an input of their own, below zero.
    static int padInput(int button) { return -1 - button; }

    // --trace-input: also print where each keyboard flight starts and ends.
    void setTrace(bool trace) { m_bTrace = trace; }

    std::function<void()> onFullScreen;
    std::function<void()> onScreenshot;
    // Runs each time what is in front is looked at afresh, before the look: the runtime adds
    // its own buttons to the screens (the desktop's controls entry).
    std::function<void()> onRefresh;

    // The actions of one input going down or up (`repeat`: a held key's repeat).
    void handleActions(const std::vector<InputAction>& actions, bool down, bool repeat, int input, TouchFeed& feed,
                       engine::EventDispatcher& dispatcher);
    // An action's input went down or up, as one input of its own.
    void perform(InputAction action, bool down, TouchFeed& feed, engine::EventDispatcher& dispatcher);
    // A pad came or went: told on screen; one gone lets go of what it held and pauses the battle.
    void padChanged(bool connected, const std::string& name, engine::EventDispatcher& dispatcher);
    // Every logic step: the stick (each axis -1..1, y up), the pilot's finger, the clock of the
    // guard and the notice.
    void step(engine::EventDispatcher& dispatcher, float dt, engine::Vec2 stick);
    // Before drawing: the focus ring follows its button, the pad notice its screen.
    void beforeDraw();
    // A key or button was used outside the actions (a controls page listening).
    void keysUsed() { m_bKeysLast = true; }
    // The mouse or a finger was used: the focus ring goes.
    void mouseUsed();
    // Focus lost: the pilot lets go.
    void letGo(engine::EventDispatcher& dispatcher) { m_pilot.release(dispatcher); }
    // The game went to the background: the pilot lets go and a battle in play pauses, so the
    // player comes back to its pause menu.
    void windowLeft(engine::EventDispatcher& dispatcher);

    MenuFocus& focus() { return m_focus; }
    const MenuFocus& focus() const { return m_focus; }
    const FrontDialog& front() const { return m_front; }
    const PadNotice& padNotice() const { return m_padNotice; }
    KeyboardPilot& pilot() { return m_pilot; }

private:
    void act(InputAction action, bool down, int input, TouchFeed& feed, engine::EventDispatcher& dispatcher);
    void direct(InputAction action, bool down);
    // Up and down on the chosen mission turn the wheel; false when they move the focus.
    bool turnWheel(MenuFocus::Move move);
    // Back decides on release, and only for the dialog that was in front when it went down.
    void back(bool down, int input, TouchFeed& feed, engine::EventDispatcher& dispatcher);
    bool decides(int input) const { return !m_front.duringPlay || m_guard.accepts(input); }
    // What is in front now; a new dialog there resets the guard and takes the focus.
    void refreshFront();
    void nudgeFocus(engine::Vec2 stick);
    void traceFlight(bool wasDown) const;

    KeyboardPilot m_pilot;
    MenuFocus m_focus;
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
