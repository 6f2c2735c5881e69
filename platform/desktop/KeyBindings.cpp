#include "platform/desktop/KeyBindings.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/assets/FileUtils.h"
#include "engine/ui/TextMetrics.h"

namespace platform {

namespace {

constexpr const char* kPadPrefix = "pad ";
// A bindings text is a few hundred bytes; anything near this is not one.
constexpr size_t kMaxFileBytes = 1u << 20;

struct ModifierName {
    const char* prefix;
    KeyBindings::Modifier modifier;
    int mask;
};

constexpr ModifierName kModifiers[] = {
    {"Shift+", KeyBindings::Modifier::Shift, KMOD_SHIFT},
    {"Ctrl+", KeyBindings::Modifier::Ctrl, KMOD_CTRL},
    {"Alt+", KeyBindings::Modifier::Alt, KMOD_ALT},
};

std::string trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

bool startsWith(const std::string& s, const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    return s.size() >= n && std::equal(prefix, prefix + n, s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::vector<std::string> splitInputs(const std::string& list) {
    std::vector<std::string> words;
    std::stringstream in(list);
    for (std::string word; std::getline(in, word, ',');) words.push_back(trim(word));
    if (words.size() == 1 && words.front().empty()) words.clear();  // "action =" unbinds it
    return words;
}

int keyFromName(const std::string& name) {
    // Letters name the key, whatever their case.
    if (name.size() == 1) return std::tolower(static_cast<unsigned char>(name[0]));
    return SDL_GetKeyFromName(name.c_str());
}

size_t index(InputAction action) { return static_cast<size_t>(action); }

// Whether `text` is well-formed UTF-8: decoding turns every malformed byte into U+FFFD, so
// the text comes back unchanged only when it had none.
bool isUtf8(const std::string& text) {
    std::string again;
    for (char32_t c : engine::TextMetrics::decodeUtf8(text)) engine::TextMetrics::appendUtf8(again, c);
    return again == text;
}

// A word for a message: bytes that would garble the terminal are written \xNN.
std::string shown(const std::string& word) {
    if (isUtf8(word)) return word;
    std::string out;
    char hex[5];
    for (unsigned char c : word) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// The defaults, written only where no file is: a file of the player's is never replaced.
bool writeDefaults(const std::filesystem::path& path, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "wx");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    const std::string text = KeyBindings::defaultText();
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    why = std::strerror(written ? errno : writeError);
    std::remove(path.c_str());
    return false;
}

} // namespace

KeyBindings::KeyBindings() {
    m_inputs.resize(ControlTable::lines().size());
    std::string why;
    for (const ControlLine& line : ControlTable::lines())
        for (const std::string& word : splitInputs(line.defaults)) {
            Input input;
            if (parseInput(word, input, why)) m_inputs[index(line.action)].push_back(input);
        }
}

bool KeyBindings::parseInput(const std::string& word, Input& out, std::string& why) {
    // SDL would take such bytes for a name it does not know, or for one key code of its own.
    if (!isUtf8(word)) {
        why = "the key name '" + shown(word) + "' is not UTF-8 text";
        return false;
    }
    Input input;
    if (startsWith(word, kPadPrefix)) {
        const std::string name = trim(word.substr(std::char_traits<char>::length(kPadPrefix)));
        input.pad = true;
        input.code = SDL_GameControllerGetButtonFromString(name.c_str());
        if (input.code == SDL_CONTROLLER_BUTTON_INVALID) {
            why = "unknown gamepad button '" + name + "'";
            return false;
        }
        out = input;
        return true;
    }
    std::string key = word;
    for (const ModifierName& m : kModifiers)
        if (startsWith(key, m.prefix) && key.size() > std::char_traits<char>::length(m.prefix)) {
            input.modifier = m.modifier;
            key = trim(key.substr(std::char_traits<char>::length(m.prefix)));
            break;
        }
    input.code = key.empty() ? SDLK_UNKNOWN : keyFromName(key);
    if (input.code == SDLK_UNKNOWN) {
        why = key.empty() ? "an empty key name" : "unknown key '" + key + "'";
        return false;
    }
    out = input;
    return true;
}

bool KeyBindings::parseLine(const std::string& raw, std::string& why) {
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#') return true;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
        why = "expected 'action = inputs', not '" + line + "'";
        return false;
    }
    const std::string name = trim(line.substr(0, eq));
    const ControlLine* control = ControlTable::find(name);
    if (!control) {
        why = "unknown action '" + shown(name) + "' (ignored)";
        return false;
    }
    std::vector<Input> inputs;
    for (const std::string& word : splitInputs(line.substr(eq + 1))) {
        Input input;
        if (!parseInput(word, input, why)) {
            why += " for '" + name + "'; '" + name + "' keeps its default (" + control->defaults + ")";
            return false;
        }
        inputs.push_back(input);
    }
    m_inputs[index(control->action)] = std::move(inputs);
    return true;
}

KeyBindings KeyBindings::parse(const std::string& text, const std::string& source, std::vector<std::string>& problems) {
    KeyBindings bindings;
    std::stringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::string why;
        if (!bindings.parseLine(line, why)) problems.push_back(source + " line " + std::to_string(number) + ": " + why);
    }
    return bindings;
}

std::string KeyBindings::defaultText() {
    std::ostringstream out;
    out << "# Tessaro controls: one action per line, 'action = input, input, ...'.\n"
        << "# Inputs are SDL key names (Up, W, Space, Left Shift, Return), optionally with Shift+, Ctrl+\n"
        << "# or Alt+, and gamepad buttons written 'pad a', 'pad start', 'pad dpup' ...\n"
        << "# An action left out keeps its default; 'action =' with nothing unbinds it.\n";
    for (const ControlLine& line : ControlTable::lines())
        out << line.name << " = " << line.defaults << "\n";
    return out.str();
}

KeyBindings KeyBindings::load(const std::string& folder, std::vector<std::string>& problems) {
    const std::filesystem::path path = std::filesystem::path(folder) / ControlTable::kFileName;
    std::error_code ec;
    const bool present = std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
    if (!present) {
        std::filesystem::create_directories(folder, ec);
        std::string why;
        if (!writeDefaults(path, why))
            problems.push_back(path.string() + ": the default controls cannot be written there: " + why);
        return KeyBindings();
    }
    std::string text, failure;
    if (!engine::FileUtils::readFile(path.string(), kMaxFileBytes, text, failure)) {
        problems.push_back(path.string() + ": " + failure + "; the game plays with the default controls and leaves it as it is");
        return KeyBindings();
    }
    return parse(text, path.string(), problems);
}

KeyBindings KeyBindings::loadReporting(const std::string& folder) {
    std::vector<std::string> problems;
    KeyBindings bindings = load(folder, problems);
    for (const std::string& problem : problems) std::fprintf(stderr, "tessaro: %s\n", problem.c_str());
    return bindings;
}

bool KeyBindings::modifierHeld(Modifier modifier, int heldModifiers) {
    for (const ModifierName& m : kModifiers)
        if (m.modifier == modifier) return (heldModifiers & m.mask) != 0;
    return true;
}

std::vector<InputAction> KeyBindings::actionsForKey(int keycode, int heldModifiers) const {
    std::vector<InputAction> plain, withModifier;
    for (const ControlLine& line : ControlTable::lines())
        for (const Input& input : m_inputs[index(line.action)]) {
            if (input.pad || input.code != keycode) continue;
            if (input.modifier == Modifier::None)
                plain.push_back(line.action);
            else if (modifierHeld(input.modifier, heldModifiers))
                withModifier.push_back(line.action);
        }
    return withModifier.empty() ? plain : withModifier;
}

std::vector<InputAction> KeyBindings::actionsForPadButton(int button) const {
    std::vector<InputAction> actions;
    for (const ControlLine& line : ControlTable::lines())
        for (const Input& input : m_inputs[index(line.action)])
            if (input.pad && input.code == button) actions.push_back(line.action);
    return actions;
}

const std::vector<KeyBindings::Input>& KeyBindings::inputs(InputAction action) const { return m_inputs[index(action)]; }

} // namespace platform
