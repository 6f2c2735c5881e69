#pragma once
#include <functional>
#include <string>

#include "platform/controls/PlayerControls.h"
#include "platform/desktop/GamepadInput.h"
#include "platform/desktop/KeyBindings.h"

union SDL_Event;

namespace engine {
class EventDispatcher;
}

namespace platform {

class ControlsPage;
class TouchFeed;

// The window's keys and SDL's gamepads as the player's controls (PlayerControls): each key
// or button is looked up in the bindings, pads come and go through GamepadInput, and the
// settings dialog gains a row to the controls page, which rebinds keys and writes bindings.txt.
// Full screen and screenshots are the window's: the session gives the two call-backs.
class DesktopControls {
public:

    explicit DesktopControls(KeyBindings bindings);

    // Where the controls page writes bindings.txt; none: the page's changes are not written.
    void setBindingsFolder(std::string folder) { m_folder = std::move(folder); }
    // Opens the controls page over what is shown (the settings dialog's button does).
    void openControlsPage();
    // The controls page while it is up, else null.
    static ControlsPage* controlsPage();

    void setTrace(bool trace) { m_player.setTrace(trace); }

    std::function<void()> onFullScreen;
    std::function<void()> onScreenshot;

    // Keys, gamepad buttons and pads coming and going; true when the event was the controls'.
    bool handle(const SDL_Event& event, TouchFeed& feed, engine::EventDispatcher& dispatcher);
    void perform(InputAction action, bool down, TouchFeed& feed, engine::EventDispatcher& dispatcher) {
        m_player.perform(action, down, feed, dispatcher);
    }
    void step(engine::EventDispatcher& dispatcher, float dt);
    void beforeDraw() { m_player.beforeDraw(); }
    void mouseUsed() { m_player.mouseUsed(); }
    void letGo(engine::EventDispatcher& dispatcher) { m_player.letGo(dispatcher); }
    void windowLeft(engine::EventDispatcher& dispatcher) { m_player.windowLeft(dispatcher); }

    MenuFocus& focus() { return m_player.focus(); }
    const FrontDialog& front() const { return m_player.front(); }
    const PadNotice& padNotice() const { return m_player.padNotice(); }
    KeyboardPilot& pilot() { return m_player.pilot(); }
    const KeyBindings& bindings() const { return m_bindings; }
    size_t gamepads() const { return m_pads.count(); }

private:
    bool deviceEvent(const SDL_Event& event, engine::EventDispatcher& dispatcher);
    // While the controls page listens, a key or button pressed is its, not an action's.
    bool captured(const SDL_Event& event);
    std::string keep(const KeyBindings& bindings);

    KeyBindings m_bindings;
    std::string m_folder;
    GamepadInput m_pads;
    PlayerControls m_player;
};

} // namespace platform
