#pragma once
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

union SDL_Event;
struct _SDL_GameController;

namespace platform {

// Gamepads through SDL's game-controller API, plugged in and out while the game runs. Buttons
// arrive as SDL events (the caller maps them through KeyBindings); this keeps the pads open
// and reads their left sticks.
class GamepadInput {
public:
    GamepadInput();
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // What a device event did to the pads.
    struct Change {
        bool handled = false;  // the event was about a pad coming or going
        enum class Kind { None, Connected, Disconnected } kind = Kind::None;
        std::string name;          // of the pad that came or went
    };

    // Opens a pad that was plugged in, closes one pulled out.
    Change deviceEvent(const SDL_Event& event);
    // The most deflected left stick of all pads, each axis -1..1, y up.
    engine::Vec2 stick() const;
    size_t count() const { return m_pads.size(); }

    // A raw axis value (-32768..32767) as -1..1.
    static float axis(int raw);

private:
    // The pad opened, or null (not a gamepad, or open already).
    _SDL_GameController* open(int deviceIndex);
    static std::string nameOf(_SDL_GameController* pad);

    bool m_subsystem = false;
    std::vector<_SDL_GameController*> m_pads;
};

} // namespace platform
