/*
 * Starts SDL, SDL_image and SDL_ttf in that order, stopping at the first failure and keeping that
 * library's error text.
 */
#include "platform/desktop/SdlLibraries.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

namespace platform {

SdlLibraries::SdlLibraries(bool video) {
    if (SDL_Init(video ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0) != 0) {
        m_error = SDL_GetError();
        return;
    }
    m_sdl = true;
    const int formats = IMG_INIT_PNG | IMG_INIT_JPG;
    // IMG_Init may load only some of the formats; both must be there.
    m_image = (IMG_Init(formats) & formats) == formats;
    if (!m_image) {
        m_error = IMG_GetError();
        return;
    }
    m_ttf = TTF_Init() == 0;
    if (!m_ttf) {
        m_error = TTF_GetError();
        return;
    }
    m_ok = true;
}

// Reverse order of starting, skipping what never came up.
SdlLibraries::~SdlLibraries() {
    if (m_ttf) TTF_Quit();
    if (m_image) IMG_Quit();
    if (m_sdl) SDL_Quit();
}

} // namespace platform
