#pragma once
#include <optional>
#include <span>
#include <string>

#include "platform/desktop/WindowGeometry.h"

namespace platform {

// The window as the player left it: position, size (windowed) and full screen, kept in the
// data folder ("window.txt", one line "x y width height fullscreen") and read at the next start.
// The position is the top-left of the window's inside on the desktop (SDL_GetWindowPosition),
// never its frame's, so the place read back is the place written whatever the title bar.
class WindowState {
public:
    static constexpr const char* kFileName = "window.txt";

    struct Placement {
        PixelRect rect;  // the windowed position (of the inside, desktop coordinates) and size
        bool fullScreen = false;
        bool operator==(const Placement&) const = default;
    };

    // Sides beyond any display (16K is 15360 pixels) and places beyond X11's 16-bit ones are
    // brought to these, so the sums the placement goes through stay far inside int.
    static constexpr long long kLargestSide = 16384;
    static constexpr long long kLargestPosition = 32767;

    // Null when the text is not one well-formed line with a size at least the minimum window.
    // Larger sides and farther places read as the largest above.
    static std::optional<Placement> parse(const std::string& text);
    static std::string format(const Placement& placement);

    static std::optional<Placement> load(const std::string& folder);
    // False when the file could not be written.
    static bool save(const std::string& folder, const Placement& placement);

    // The saved placement fitted to the displays (their usable areas, the primary first, any of
    // them left of or above it at negative places): on the display it overlaps most, or the
    // primary when it overlaps none, the size shrunk (keeping 3:5) to that display's room and
    // the position kept if the whole window then lies inside it, else centred on it. With no
    // display known, the position is kept.
    static Placement fit(const Placement& saved, std::span<const PixelRect> displays);
};

} // namespace platform
