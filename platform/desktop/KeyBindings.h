#pragma once
#include <string>
#include <vector>

#include "platform/headless/ControlTable.h"

namespace platform {

// Which keys and gamepad buttons do what. Starts from the defaults of ControlTable; a bindings
// text replaces the inputs of the actions it names, one line each:
//     # a comment
//     bomb = Space, B, pad a
// An input is an SDL key name ("Left Shift", "Return", "W"), optionally with one modifier
// ("Alt+Return", "Shift+Tab", "Ctrl+P"), or a gamepad button "pad <name>" in SDL's names (a, b,
// x, y, start, back, dpup, leftshoulder ...). A line that cannot be read (an unknown name, a
// name that is not UTF-8) leaves that action (or, for an unknown action, nothing) at its
// default and says why, naming the line. So do an action that names one input twice (once
// counts), an input two actions of one place share (both keep it), and a back without a key:
// back is the way out of every dialog for a player without a mouse, so it keeps its default.
class KeyBindings {
public:
    enum class Modifier { None, Shift, Ctrl, Alt };

    struct Input {
        bool pad = false;
        int code = 0;  // SDL_Keycode, or SDL_GameControllerButton when pad
        Modifier modifier = Modifier::None;
        bool operator==(const Input&) const = default;
    };

    // One input that two actions of the same place share.
    struct Conflict {
        Input input;
        InputAction first;
        InputAction second;
    };

    // A bindings file larger than this is not one: it is refused unread.
    static constexpr size_t kMaxFileBytes = 64u << 10;

    KeyBindings();

    // `source` names the text in messages ("bindings.txt"). Problems are appended to `problems`.
    static KeyBindings parse(const std::string& text, const std::string& source, std::vector<std::string>& problems);
    // The file in `folder`; a missing file is written with the defaults (so players find it).
    // One that is there but cannot be read (a folder, no rights, too large) gives the
    // defaults and a problem, and is left as it is.
    static KeyBindings load(const std::string& folder, std::vector<std::string>& problems);
    // load(), each problem printed to standard error.
    static KeyBindings loadReporting(const std::string& folder);
    static std::string defaultText();
    // The text of these bindings, as the bindings file holds it.
    std::string text() const;
    // Replaces bindings.txt in `folder` with text(), whole or not at all.
    bool save(const std::string& folder, std::string& why) const;

    // Parses one input word; false with a reason when it names no key or button.
    static bool parseInput(const std::string& word, Input& out, std::string& why);
    // A key pressed with the modifiers held (SDL_Keymod bits): a modifier key alone is a key of
    // its own; with another key, the first modifier held names the input ("Shift+Tab").
    static Input inputOfKey(int keycode, int heldModifiers);
    // The word parseInput reads back as `input` ("Shift+Tab", "pad a"); empty when SDL has no name.
    static std::string nameOf(const Input& input);
    // A word for a message: control bytes and bytes that are not UTF-8 written \xNN.
    static std::string shown(const std::string& word);
    // Whether `inputs` hold a key, not only gamepad buttons.
    static bool hasKey(const std::vector<Input>& inputs);

    // Actions of a key with the modifiers held (SDL_Keymod bits). Bindings that ask for a held
    // modifier win over plain ones, so Alt+Return toggles full screen without pressing a button.
    std::vector<InputAction> actionsForKey(int keycode, int heldModifiers) const;
    std::vector<InputAction> actionsForPadButton(int button) const;
    const std::vector<Input>& inputs(InputAction action) const;
    void setInputs(InputAction action, std::vector<Input> inputs);
    // Every input shared by two actions of one place, in the order of the actions.
    std::vector<Conflict> conflicts() const;

private:
    // Line `number` of `source`; `lineOf` learns which line set the action.
    void parseLine(const std::string& line, const std::string& source, int number, std::vector<int>& lineOf,
                   std::vector<std::string>& problems);
    void reportConflicts(const std::string& source, const std::vector<int>& lineOf,
                         std::vector<std::string>& problems) const;
    static bool modifierHeld(Modifier modifier, int heldModifiers);

    std::vector<std::vector<Input>> m_inputs;  // by action
};

} // namespace platform
