#pragma once
#include <functional>
#include <string>

namespace engine {
class MenuItem;
}

class CMainUILayer;

namespace platform {

// A runtime's row of the main menu's settings dialog: a button below the two toggles that
// opens its controls page. It lives in the dialog's own menu, so it shows, hides and is
// disabled with the dialog; the game never knows it is there.
class ControlsEntry {
public:
    static constexpr int kTag = 7301;  // in the settings menu

    // Adds the button, reading `caption`, to `menu`'s settings dialog if it lacks it; `open`
    // runs on a press.
    static void attach(CMainUILayer* menu, const std::string& caption, std::function<void()> open);
    // The button on `menu`, or null.
    static engine::MenuItem* of(const CMainUILayer* menu);
};

} // namespace platform
