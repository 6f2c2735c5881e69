#include "platform/web/WebKeyMap.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace platform {

namespace {

struct KeyName {
    std::string_view name;  // in the control table
    std::string_view code;  // KeyboardEvent.code
};

constexpr KeyName kKeys[] = {
    {"Up", "ArrowUp"},          {"Down", "ArrowDown"},      {"Left", "ArrowLeft"},
    {"Right", "ArrowRight"},    {"Space", "Space"},         {"Left Shift", "ShiftLeft"},
    {"Right Shift", "ShiftRight"}, {"Escape", "Escape"},    {"Backspace", "Backspace"},
    {"AC Back", "BrowserBack"}, {"Tab", "Tab"},             {"Return", "Enter"},
    {"Keypad Enter", "NumpadEnter"}, {"F11", "F11"},
};

constexpr std::string_view kModifierCodes[] = {"ShiftLeft", "ShiftRight", "ControlLeft",
                                               "ControlRight", "AltLeft", "AltRight"};

struct PadName {
    std::string_view name;  // SDL's, as the control table writes them
    int button;             // the standard gamepad mapping
};

constexpr PadName kPadButtons[] = {
    {"a", 0},  {"b", 1},      {"x", 2},       {"y", 3},       {"leftshoulder", 4},
    {"rightshoulder", 5},     {"back", 8},    {"start", 9},   {"leftstick", 10},
    {"rightstick", 11},       {"dpup", 12},   {"dpdown", 13}, {"dpleft", 14},
    {"dpright", 15},          {"guide", 16},
};

constexpr std::string_view kPadPrefix = "pad ";

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

} // namespace

WebKeyMap::WebKeyMap() {
    for (const ControlLine& line : ControlTable::lines()) {
        if (line.action == InputAction::Screenshot) continue;
        std::string_view rest = line.defaults;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            add(line.action, trim(rest.substr(0, comma)));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
}

void WebKeyMap::add(InputAction action, std::string_view word) {
    if (word.substr(0, kPadPrefix.size()) == kPadPrefix) {
        const int button = padButtonOf(word.substr(kPadPrefix.size()));
        if (button >= 0) m_bindings.push_back({action, "", button});
        return;
    }
    Modifier modifier = Modifier::None;
    constexpr std::pair<std::string_view, Modifier> kPrefixes[] = {
        {"Shift+", Modifier::Shift}, {"Ctrl+", Modifier::Ctrl}, {"Alt+", Modifier::Alt}};
    for (const auto& [prefix, which] : kPrefixes)
        if (word.substr(0, prefix.size()) == prefix) {
            modifier = which;
            word.remove_prefix(prefix.size());
        }
    const std::string code = codeOf(word);
    if (!code.empty()) m_bindings.push_back({action, code, -1, modifier});
}

std::string WebKeyMap::codeOf(std::string_view name) {
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::string("Key") + char(std::toupper(static_cast<unsigned char>(name[0])));
    for (const KeyName& key : kKeys)
        if (key.name == name) return std::string(key.code);
    return "";
}

int WebKeyMap::padButtonOf(std::string_view name) {
    for (const PadName& pad : kPadButtons)
        if (pad.name == name) return pad.button;
    return -1;
}

bool WebKeyMap::isHeld(Modifier modifier, Held held) {
    switch (modifier) {
    case Modifier::Shift: return held.shift;
    case Modifier::Ctrl: return held.ctrl;
    case Modifier::Alt: return held.alt;
    default: return false;
    }
}

std::vector<InputAction> WebKeyMap::actionsForKey(std::string_view code, Held held) const {
    // A modifier pressed alone carries its own flag: it is the key, not a modifier of one.
    if (std::find(std::begin(kModifierCodes), std::end(kModifierCodes), code) != std::end(kModifierCodes)) held = {};
    std::vector<InputAction> withModifier, plain;
    for (const Binding& b : m_bindings) {
        if (b.code.empty() || b.code != code) continue;
        if (b.modifier == Modifier::None)
            plain.push_back(b.action);
        else if (isHeld(b.modifier, held))
            withModifier.push_back(b.action);
    }
    return withModifier.empty() ? plain : withModifier;
}

std::vector<InputAction> WebKeyMap::actionsForPadButton(int button) const {
    std::vector<InputAction> actions;
    for (const Binding& b : m_bindings)
        if (b.code.empty() && b.padButton == button) actions.push_back(b.action);
    return actions;
}

int WebKeyMap::inputOf(std::string_view code) {
    return static_cast<int>(std::hash<std::string_view>{}(code) & 0x3fffffff);
}

} // namespace platform
