#pragma once
#include "platform/desktop/WindowGeometry.h"

struct SDL_Window;

namespace platform {

// Puts a shown window's inside at a desktop position, the one SDL_GetWindowPosition reports.
// On X11, SDL asks the window manager for a frame position: the asked point less the frame
// sides it knows, and just after the window is shown it knows none yet, so the inside lands a
// title bar lower. The move is checked and asked again, once the frame is known or by the
// distance it missed by.
class WindowPlacer {
public:
    // The frame's left and top sides as SDL knows them (SDL_GetWindowBordersSize).
    struct FrameSides {
        int left = 0, top = 0;
        bool operator==(const FrameSides&) const = default;
    };

    // Asking `asked` with `sidesThen` known put the inside at `landed`; the position to ask
    // next, with `sidesNow` known, so that it lands at `wanted`. SDL takes a frame side it
    // learnt in between off the next request itself.
    static PixelPoint nextRequest(PixelPoint asked, PixelPoint landed, PixelPoint wanted, FrameSides sidesThen,
                                  FrameSides sidesNow);

    // Moves the window until its inside is at `wanted`, a few requests at most; false when it
    // is not there (a window manager that places windows itself).
    static bool moveTo(SDL_Window* window, PixelPoint wanted);

private:
    static constexpr int kAttempts = 3;
};

} // namespace platform
