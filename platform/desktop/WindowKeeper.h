#pragma once
#include <string>

#include "platform/desktop/WindowState.h"

struct SDL_Renderer;
struct SDL_Window;

namespace platform {

// The SDL side of WindowState: puts a new window where the player left it, toggles full screen
// (the desktop's own resolution; the game letterboxed at 3:5) and writes the placement back.
class WindowKeeper {
public:
    explicit WindowKeeper(std::string folder) : m_folder(std::move(folder)) {}

    // The size to open at: the remembered one fitted to the display it was on, else `fallback`.
    PixelSize openingSize(PixelSize fallback);
    // Once the renderer exists: shows the window at the remembered position, full screen if
    // it was left so.
    void restore(SDL_Window* window);
    void toggleFullScreen(SDL_Window* window);
    // The windowed placement (while full screen, the one before it) and the full-screen flag.
    bool remember(SDL_Window* window);
    // Tracks the windowed placement as the window moves and resizes.
    void windowChanged(SDL_Window* window);

    static bool isFullScreen(SDL_Window* window);
    // Draws the game in the largest 3:5 part of the renderer's output (WindowGeometry::letterbox).
    static void letterbox(SDL_Renderer* renderer);
    // A 3:5 size no larger than the largest that fits `room` (a window leaving full screen may
    // first be told the display's size).
    static PixelSize fitRoom(PixelSize size, PixelSize room);

private:
    std::string m_folder;
    WindowState::Placement m_placement;
    bool m_bLoaded = false;
};

} // namespace platform
