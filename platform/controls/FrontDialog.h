#pragma once
#include <vector>

namespace engine {
class MenuItem;
class Node;
} // namespace engine

namespace platform {

// What the player answers now, as keys and gamepads see it: the dialog (or bare screen) in
// front, the buttons the focus may walk, the choice the focus starts on and what Back does
// there. Back closes what is in front: a dialog's close button, or the back key for a screen
// that closes its own dialog on it (the pause menu, the results, the host's overlays); only on
// a bare screen does the key do the screen's own back (the main menu asks to quit). Found afresh
// from the running scene; it holds no node, so a copy is only good for comparing.
struct FrontDialog {
    enum class Kind {
        Other,  // a loading screen or a fade: nothing to answer
        MainMenu,
        SignIn,
        Settings,
        Refit,
        RefitVideoOffer,
        QuitQuestion,
        Controls,  // a runtime's controls page (ControlsPanel)
        HostVideo,
        HostAdvert,
        MissionSelection,
        Flight,  // a battle with nothing over it
        PauseMenu,
        BombOffer,
        ReviveOffer,
        Results,
    };

    // In front on the running scene now.
    static FrontDialog find();
    static const char* name(Kind kind);

    // Is `item` one of the buttons the focus may walk here?
    bool owns(const engine::MenuItem* item) const;
    bool sameAs(const FrontDialog& other) const { return kind == other.kind && node == other.node; }

    Kind kind = Kind::Other;
    // The dialog's own node, or the screen's layer for a dialog of loose nodes on it.
    engine::Node* node = nullptr;
    // The only buttons of a dialog of loose nodes; empty: every button under `node` (no node:
    // every button of the screen).
    std::vector<engine::MenuItem*> buttons;
    // The choice the focus starts on; null: the focus stays where it is (or, when that has
    // gone, takes the first button), unless `unfocused`.
    engine::MenuItem* first = nullptr;
    // The button Back presses; null: the back key goes to what is in front, which handles it.
    engine::MenuItem* back = nullptr;
    // Opened by the battle, not by the player's press: its first moments take no decision.
    bool duringPlay = false;
    // Every choice here gives something up: none is focused until a key moves the focus.
    bool unfocused = false;
};

} // namespace platform
