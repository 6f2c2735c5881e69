#pragma once

namespace engine {
class EventDispatcher;
}

class CGameLayer;

namespace platform {

// The battle's buttons under keys: each shortcut taps the button a finger would (ButtonTap),
// so the battle cannot tell a key from a tap.
class BattleShortcuts {
public:
    // The running battle layer, or null.
    static CGameLayer* battle();
    // Is the plane under the player's control (a battle runs, is not paused, and its plane is
    // neither entering, going down nor landing)? Only then do the directions fly.
    static bool inFlight();

    // The super-bomb button.
    static bool bomb(engine::EventDispatcher& dispatcher);
    // The held item on the HUD when one is shown, else the skill button when the plane has one.
    static bool useItem(engine::EventDispatcher& dispatcher);
    // The pause button, when the battle can pause now (it is in play: no pause menu, offer or
    // results up).
    static bool pause(engine::EventDispatcher& dispatcher);
    // The pause button; while paused, the pause menu's return button.
    static bool togglePause(engine::EventDispatcher& dispatcher);
};

} // namespace platform
