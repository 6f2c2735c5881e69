#pragma once
#include <span>
#include <string>

namespace platform {

// What a key or gamepad button can do in the desktop game, with its default inputs. The one
// list behind the bindings file, its defaults and the controls part of --help.
enum class InputAction { Up, Down, Left, Right, Bomb, Item, Pause, Back, Next, Previous, Press, FullScreen, Screenshot };

// Where an action does something: one input may serve two actions that never meet ("pad a"
// bombs in flight and presses in menus), never two of the same place.
enum ControlPlace : unsigned { InFlight = 1u, InMenus = 2u, Everywhere = InFlight | InMenus };

struct ControlLine {
    InputAction action;
    const char* name;      // as written in the bindings file
    const char* defaults;  // comma-separated inputs: SDL key names, "Alt+Return", "pad a"
    const char* what;      // for the player
    unsigned places;       // ControlPlace bits
};

class ControlTable {
public:
    static std::span<const ControlLine> lines();
    static const ControlLine& line(InputAction action);
    // The action named `name` in the bindings file, or null.
    static const ControlLine* find(const std::string& name);
    // The controls paragraph of --help.
    static std::string usage();

    static constexpr const char* kFileName = "bindings.txt";
};

} // namespace platform
