#pragma once
#include <string>

#include "platform/Options.h"

namespace platform {

class Application;

// The game on a web page: WebGL on the page's canvas (the 3:5 frame letterboxed in the window
// at the screen's pixel density, at most 2x and less while frames are slow), Web Audio, touches
// anywhere on the page and the mouse as the finger, keys and gamepads through the player's
// controls (PlayerControls) as in the window, the back gesture as the back key, the store in
// browser storage (one tab writing; a read-only tab takes over on its main menu once the
// writing tab has closed), and the web host. Logic in fixed 1/60 s steps (FixedStepClock, a
// late frame's lag run off by the next ones) driven by the browser's animation frames; a hidden
// tab, a page without focus (unless --keep-running) and the page's rotate hint are the
// background, and a battle in play comes back to its pause menu. Textures load on the main
// thread between frames (the page has no threads); the battle's pictures, which the page fetches
// behind the menu, go into their textures as they arrive, and a battle waits for them.
// Returns at once: the browser runs the frames.
class WebRuntime {
public:
    // Folder of the store in the page's file system; the page mounts browser storage there.
    static constexpr const char* kDataDir = "/data";

    // false (after telling the page why) when the game cannot start.
    static bool start(Application& app, const Options& options);
    // Shows a message over the page instead of the game.
    static void showPageError(const std::string& message);
    // A line of JSON the tests read: screen, steps taken, draw calls, the player's position,
    // store copies, the canvas size, how often the game asked the host to leave, what is in
    // front, whether the focus ring shows, and whether the tab is read-only or shows the save band.
    static std::string stateJson();
};

} // namespace platform
