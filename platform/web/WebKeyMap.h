#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/ControlTable.h"

namespace platform {

// The keys and buttons of the control table (the window's defaults) as the page hears them:
// keys by their physical code ("ArrowUp", "KeyW", "ShiftLeft", "Enter"), gamepad buttons by
// their index in the browser's standard mapping (0 is A, 9 is Start, 12 the d-pad's up). As
// in the window, a binding that asks for a held modifier wins over a plain one, and a modifier
// key alone is a key of its own. Screenshots are the browser's own: F12 stays with it.
class WebKeyMap {
public:
    struct Held {
        bool shift = false;
        bool ctrl = false;
        bool alt = false;
    };

    WebKeyMap();

    std::vector<InputAction> actionsForKey(std::string_view code, Held held) const;
    std::vector<InputAction> actionsForPadButton(int button) const;
    // A number of its own for each key code, zero or above (pad buttons are below zero).
    static int inputOf(std::string_view code);

    // The page's code of a key the control table names ("Left Shift" is "ShiftLeft"); empty
    // for a name the page has no key for.
    static std::string codeOf(std::string_view name);
    // The standard mapping's index of a pad button the table names ("a", "dpup"); -1 if none.
    static int padButtonOf(std::string_view name);

private:
    enum class Modifier { None, Shift, Ctrl, Alt };
    struct Binding {
        InputAction action;
        std::string code;  // empty for a pad button
        int padButton = -1;
        Modifier modifier = Modifier::None;
    };

    void add(InputAction action, std::string_view word);
    static bool isHeld(Modifier modifier, Held held);

    std::vector<Binding> m_bindings;
};

} // namespace platform
