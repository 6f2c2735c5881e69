#include "platform/headless/ControlTable.h"

#include <array>
#include <sstream>

namespace platform {

namespace {

constexpr std::array kLines{
    ControlLine{InputAction::Up, "up", "Up, W, pad dpup", "fly up / move the focus up", Everywhere},
    ControlLine{InputAction::Down, "down", "Down, S, pad dpdown", "fly down / move the focus down", Everywhere},
    ControlLine{InputAction::Left, "left", "Left, A, pad dpleft", "fly left / move the focus left", Everywhere},
    ControlLine{InputAction::Right, "right", "Right, D, pad dpright", "fly right / move the focus right", Everywhere},
    ControlLine{InputAction::Bomb, "bomb", "Space, pad a", "fire the super bomb", InFlight},
    ControlLine{InputAction::Item, "item", "Left Shift, Right Shift, X, pad y", "use the held item or the skill", InFlight},
    ControlLine{InputAction::Pause, "pause", "P, pad start", "pause or resume the battle", Everywhere},
    ControlLine{InputAction::Back, "back", "Escape, Backspace, AC Back, pad b", "back key (closes dialogs, pauses)", Everywhere},
    ControlLine{InputAction::Next, "next", "Tab, pad rightshoulder", "focus the next button", InMenus},
    ControlLine{InputAction::Previous, "previous", "Shift+Tab, pad leftshoulder", "focus the previous button", InMenus},
    ControlLine{InputAction::Press, "press", "Return, Keypad Enter, pad a", "press the focused button", InMenus},
    ControlLine{InputAction::FullScreen, "fullscreen", "F11, Alt+Return", "toggle full screen", Everywhere},
    ControlLine{InputAction::Screenshot, "screenshot", "F12", "save a screenshot", Everywhere},
};

// Readers index their tables by action: the lines stand in the order of the enumeration.
constexpr bool inActionOrder() {
    for (size_t i = 0; i < kLines.size(); ++i)
        if (static_cast<size_t>(kLines[i].action) != i) return false;
    return kLines.size() == static_cast<size_t>(InputAction::Screenshot) + 1;
}
static_assert(inActionOrder(), "one line per action, in the order of InputAction");

} // namespace

std::span<const ControlLine> ControlTable::lines() { return kLines; }

const ControlLine& ControlTable::line(InputAction action) {
    for (const ControlLine& l : kLines)
        if (l.action == action) return l;
    return kLines.front();
}

const ControlLine* ControlTable::find(const std::string& name) {
    for (const ControlLine& l : kLines)
        if (name == l.name) return &l;
    return nullptr;
}

std::string ControlTable::usage() {
    std::ostringstream out;
    out << "Controls (window): mouse drag is a finger; the left stick of a gamepad flies and moves the\n"
        << "focus; Ctrl+Q quits at once.\n";
    for (const ControlLine& l : kLines) {
        std::string head = std::string("  ") + l.defaults;
        out << head << (head.size() < 40 ? std::string(40 - head.size(), ' ') : std::string("  ")) << l.what << "\n";
    }
    out << "Change them in " << kFileName << " in the data folder: one line per action, e.g.\n"
        << "  bomb = Space, B, pad a\n";
    return out.str();
}

} // namespace platform
