/*
 * Moves a window by repeated requests: moveTo() asks, reads back where the window landed, and has
 * nextRequest() correct the next request by the miss and by any change in the frame sides.
 */
#include "platform/desktop/WindowPlacer.h"

#include <SDL2/SDL.h>

namespace platform {

namespace {

WindowPlacer::FrameSides frameSides(SDL_Window* window) {
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0) return {};
    return {left, top};
}

PixelPoint position(SDL_Window* window) {
    PixelPoint p;
    SDL_GetWindowPosition(window, &p.x, &p.y);
    return p;
}

} // namespace

PixelPoint WindowPlacer::nextRequest(PixelPoint asked, PixelPoint landed, PixelPoint wanted, FrameSides sidesThen,
                                     FrameSides sidesNow) {
    // With y wanted and asked at 100, landed at 130 and a top side just learnt as 30, 100 - 30 +
    // 30 asks 100 again. With the sides unchanged only the miss counts, and 70 is asked.
    return {asked.x + (wanted.x - landed.x) + (sidesNow.left - sidesThen.left),
            asked.y + (wanted.y - landed.y) + (sidesNow.top - sidesThen.top)};
}

bool WindowPlacer::moveTo(SDL_Window* window, PixelPoint wanted) {
    PixelPoint asked = wanted;
    PixelPoint landed = position(window);
    for (int attempt = 0; attempt < kAttempts && landed != wanted; ++attempt) {
        const FrameSides then = frameSides(window);
        const PixelPoint before = landed;
        SDL_SetWindowPosition(window, asked.x, asked.y);
        SDL_PumpEvents();  // the window manager's answer: where it went and the frame it gave
        landed = position(window);
        // An unmoved window ends the loop only from the second request on.
        if (landed == before && attempt > 0) break;  // the window manager keeps it where it is
        asked = nextRequest(asked, landed, wanted, then, frameSides(window));
    }
    return landed == wanted;
}

} // namespace platform
