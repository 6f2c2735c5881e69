#include "platform/desktop/GamepadInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

namespace platform {

GamepadInput::GamepadInput() {
    m_subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Pads already plugged in arrive as "added" events when the subsystem starts.
}

GamepadInput::~GamepadInput() {
    for (SDL_GameController* pad : m_pads) SDL_GameControllerClose(pad);
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string GamepadInput::nameOf(SDL_GameController* pad) {
    const char* name = SDL_GameControllerName(pad);
    return name ? name : "?";
}

SDL_GameController* GamepadInput::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return nullptr;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad || std::find(m_pads.begin(), m_pads.end(), pad) != m_pads.end()) return nullptr;
    m_pads.push_back(pad);
    std::printf("tessaro: gamepad connected: %s\n", nameOf(pad).c_str());
    std::fflush(stdout);
    return pad;
}

GamepadInput::Change GamepadInput::deviceEvent(const SDL_Event& event) {
    Change change;
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        change.handled = true;
        if (SDL_GameController* pad = open(event.cdevice.which)) {
            change.kind = Change::Kind::Connected;
            change.name = nameOf(pad);
        }
        return change;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        change.handled = true;
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
        const auto at = std::find(m_pads.begin(), m_pads.end(), gone);
        if (at != m_pads.end()) {
            change.kind = Change::Kind::Disconnected;
            change.name = nameOf(*at);
            SDL_GameControllerClose(*at);
            m_pads.erase(at);
        }
    }
    return change;
}

float GamepadInput::axis(int raw) { return std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f); }

engine::Vec2 GamepadInput::stick() const {
    engine::Vec2 best;
    for (SDL_GameController* pad : m_pads) {
        // SDL's y axis points down.
        const engine::Vec2 s{axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                             -axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY))};
        if (s.length() > best.length()) best = s;
    }
    return best;
}

} // namespace platform
