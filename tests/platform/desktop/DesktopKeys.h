#pragma once
// Keys, pad buttons and gamepads as the window delivers them to the desktop controls.
#include <SDL2/SDL.h>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/battle/GameWorld.h"
#include "platform/desktop/DesktopControls.h"
#include "platform/headless/TouchFeed.h"

namespace desktopkeys {

using platform::InputAction;

inline engine::EventDispatcher& input() { return engine::Director::shared().getEventDispatcher(); }

// Keys as the window delivers them: the controls' step, then the game's step.
class Keys {
public:
    void press(InputAction action) {
        controls.perform(action, true, feed, input());
        controls.perform(action, false, feed, input());
    }
    void hold(InputAction action, bool down) { controls.perform(action, down, feed, input()); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            controls.step(input(), gameworld::kDt);
            gameworld::stepFrames(1);
        }
    }
    platform::DesktopControls controls{platform::KeyBindings()};
    platform::TouchFeed feed;
};

inline SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

inline SDL_Event padEvent(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = Uint8(button);
    return e;
}

// A gamepad of SDL's own making, plugged in and out while the controls run.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        m_joystick = m_index >= 0 ? SDL_JoystickOpen(m_index) : nullptr;
    }
    ~VirtualPad() { unplug(); }
    bool plugged() const { return m_joystick != nullptr; }
    void unplug() {
        if (!m_joystick) return;
        SDL_JoystickClose(m_joystick);
        SDL_JoystickDetachVirtual(m_index);
        m_joystick = nullptr;
    }
    void stick(float x, float y) {
        SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x * 32767));
        SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTY, Sint16(-y * 32767));
    }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(m_joystick, b, down ? 1 : 0); }

private:
    int m_index = -1;
    SDL_Joystick* m_joystick = nullptr;
};

// What the window's event loop does with SDL's events.
inline void deliverEvents(Keys& keys) {
    SDL_JoystickUpdate();
    SDL_PumpEvents();
    for (SDL_Event e; SDL_PollEvent(&e);) keys.controls.handle(e, keys.feed, input());
}

} // namespace desktopkeys
