#pragma once
#include <functional>

namespace engine {
class MenuItem;
}

class CMainUILayer;

namespace platform {

// The desktop's row of the main menu's settings dialog: a button below the two toggles that
// opens the controls page. It lives in the dialog's own menu, so it shows, hides and is
// disabled with the dialog; the game never knows it is there.
class ControlsEntry {
public:
    static constexpr int kTag = 7301;  // in the settings menu

    // Adds the button to `menu`'s settings dialog if it lacks it; `open` runs on a press.
    static void attach(CMainUILayer* menu, std::function<void()> open);
    // The button on `menu`, or null.
    static engine::MenuItem* of(const CMainUILayer* menu);
};

} // namespace platform
