/*
 * Moves one placement, m_placement, between the saved state and the window. openingSize() has to
 * run before restore(), which applies what it loaded. From then on windowChanged() refreshes the
 * rectangle only outside full screen, so it stays the windowed one that toggleFullScreen() returns
 * to and remember() saves.
 */
#include "platform/desktop/WindowKeeper.h"

#include <SDL2/SDL.h>

#include <vector>

#include "platform/desktop/WindowPlacer.h"

namespace platform {

namespace {

// Every display's usable area, the primary first.
std::vector<PixelRect> usableDisplays() {
    std::vector<PixelRect> displays;
    // A negative count, SDL's error result, skips the loop, and a display whose bounds cannot be
    // read is left out; the list may be empty.
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayUsableBounds(i, &bounds) == 0) displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return displays;
}

} // namespace

PixelSize WindowKeeper::openingSize(PixelSize fallback) {
    const std::optional<WindowState::Placement> saved = WindowState::load(m_folder);
    if (!saved) return fallback;
    m_placement = WindowState::fit(*saved, usableDisplays());
    m_bLoaded = true;
    return {m_placement.rect.w, m_placement.rect.h};
}

void WindowKeeper::restore(SDL_Window* window) {
    if (!m_bLoaded) {
        windowChanged(window);
        return;
    }
    // Placed once shown: only then does the window manager give it a frame to allow for.
    SDL_ShowWindow(window);
    // Moved before full screen is entered, while the window still has a windowed position to set.
    WindowPlacer::moveTo(window, {m_placement.rect.x, m_placement.rect.y});
    if (m_placement.fullScreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool WindowKeeper::isFullScreen(SDL_Window* window) {
    // The desktop flag contains the SDL_WINDOW_FULLSCREEN bit, so either kind of full screen
    // counts.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowKeeper::letterbox(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const PixelRect box = WindowGeometry::letterbox({w, h});
    const SDL_Rect viewport{box.x, box.y, box.w, box.h};
    SDL_RenderSetViewport(renderer, &viewport);
}

PixelSize WindowKeeper::fitRoom(PixelSize size, PixelSize room) {
    if (room.w <= 0 || room.h <= 0) return size;
    const PixelSize largest = WindowGeometry::initialSize(room);
    // Comparing widths is enough while both sizes are 3:5: with 420x700 as the largest, 480x800
    // shrinks to it and 300x500 stays.
    return size.w > largest.w ? largest : size;
}

void WindowKeeper::toggleFullScreen(SDL_Window* window) {
    const bool full = !isFullScreen(window);
    if (full) windowChanged(window);  // the windowed placement to come back to
    SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    m_placement.fullScreen = full;
    // A window manager puts the window back itself; without one SDL may keep the display's size.
    if (!full) SDL_SetWindowSize(window, m_placement.rect.w, m_placement.rect.h);
}

void WindowKeeper::windowChanged(SDL_Window* window) {
    if (isFullScreen(window)) return;
    SDL_GetWindowPosition(window, &m_placement.rect.x, &m_placement.rect.y);
    SDL_GetWindowSize(window, &m_placement.rect.w, &m_placement.rect.h);
}

bool WindowKeeper::remember(SDL_Window* window) {
    windowChanged(window);
    // Read from the window itself, not from what toggleFullScreen() last asked for.
    m_placement.fullScreen = isFullScreen(window);
    return WindowState::save(m_folder, m_placement);
}

} // namespace platform
