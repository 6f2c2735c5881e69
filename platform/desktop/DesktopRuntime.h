#pragma once
#include <string>

#include "platform/Options.h"

namespace platform {

class Application;

// The game in a window: SDL2 window keeping the 3:5 shape, the design frame stretched to it,
// sound through SDL_mixer, the mouse as finger 0, Escape/Backspace as the back key, F12 saves a
// screenshot, Ctrl+Q quits. Logic in fixed 1/60 s steps (FixedStepClock), drawing at the
// display's rate. Minimising (and losing focus, unless --keep-running) sends the application to
// the background until it comes back; a battle in play opens its pause menu first and waits there.
class DesktopRuntime {
public:
    // Exit code. Without a display it explains the --screenshot way and returns 0.
    static int run(Application& app, const Options& options);

    // Is there a display to open a window on (X11 or Wayland, or a driver chosen explicitly)?
    static bool displayAvailable();
    static std::string noDisplayMessage();
};

} // namespace platform
