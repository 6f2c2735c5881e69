#include "platform/desktop/KeyBindings.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/assets/FileUtils.h"
#include "engine/ui/TextMetrics.h"
#include "platform/desktop/FileReplace.h"

namespace platform {

namespace {

constexpr const char* kPadPrefix = "pad ";
constexpr const char* kHeader =
    "# Tessaro controls: one action per line, 'action = input, input, ...'.\n"
    "# Inputs are SDL key names (Up, W, Space, Left Shift, Return), optionally with Shift+, Ctrl+\n"
    "# or Alt+, and gamepad buttons written 'pad a', 'pad start', 'pad dpup' ...\n"
    "# An action left out keeps its default; 'action =' with nothing unbinds it.\n";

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

constexpr int kModifierKeys[] = {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT};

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

std::string KeyBindings::shown(const std::string& word) {
    const bool utf8 = isUtf8(word);
    std::string out;
    char hex[5];
    for (unsigned char c : word) {
        // Well-formed multi-byte characters stay; anything that would steer the terminal goes.
        if ((c >= 0x20 && c < 0x7F) || (utf8 && c >= 0x80)) {
            out += char(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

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
            why = "unknown gamepad button '" + shown(name) + "'";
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
        why = key.empty() ? "an empty key name" : "unknown key '" + shown(key) + "'";
        return false;
    }
    out = input;
    return true;
}

std::string KeyBindings::nameOf(const Input& input) {
    if (input.pad) {
        const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(input.code));
        return name ? std::string(kPadPrefix) + name : std::string();
    }
    const std::string key = SDL_GetKeyName(input.code);
    if (key.empty()) return key;
    for (const ModifierName& m : kModifiers)
        if (m.modifier == input.modifier) return m.prefix + key;
    return key;
}

KeyBindings::Input KeyBindings::inputOfKey(int keycode, int heldModifiers) {
    Input input;
    input.code = keycode;
    if (std::find(std::begin(kModifierKeys), std::end(kModifierKeys), keycode) != std::end(kModifierKeys)) return input;
    for (const ModifierName& m : kModifiers)
        if (heldModifiers & m.mask) {
            input.modifier = m.modifier;
            break;
        }
    return input;
}

bool KeyBindings::hasKey(const std::vector<Input>& inputs) {
    return std::any_of(inputs.begin(), inputs.end(), [](const Input& input) { return !input.pad; });
}

void KeyBindings::parseLine(const std::string& raw, const std::string& source, int number, std::vector<int>& lineOf,
                            std::vector<std::string>& problems) {
    const std::string where = source + " line " + std::to_string(number) + ": ";
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#') return;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
        problems.push_back(where + "expected 'action = inputs', not '" + shown(line) + "'");
        return;
    }
    const std::string name = trim(line.substr(0, eq));
    const ControlLine* control = ControlTable::find(name);
    if (!control) {
        problems.push_back(where + "unknown action '" + shown(name) + "' (ignored)");
        return;
    }
    const std::string keeps = "; '" + name + "' keeps its default (" + control->defaults + ")";
    std::vector<Input> inputs;
    for (const std::string& word : splitInputs(line.substr(eq + 1))) {
        Input input;
        std::string why;
        if (!parseInput(word, input, why)) {
            problems.push_back(where + why + " for '" + name + "'" + keeps);
            return;
        }
        if (std::find(inputs.begin(), inputs.end(), input) != inputs.end()) {
            problems.push_back(where + "'" + name + "' names " + shown(word) + " twice; once is enough");
            continue;
        }
        inputs.push_back(input);
    }
    if (control->action == InputAction::Back && !hasKey(inputs)) {
        problems.push_back(where + "'back' needs a key, the way out of every dialog without a mouse" + keeps);
        return;
    }
    m_inputs[index(control->action)] = std::move(inputs);
    lineOf[index(control->action)] = number;
}

void KeyBindings::reportConflicts(const std::string& source, const std::vector<int>& lineOf,
                                  std::vector<std::string>& problems) const {
    for (const Conflict& c : conflicts()) {
        const int line = std::max(lineOf[index(c.first)], lineOf[index(c.second)]);
        if (line == 0) continue;  // two defaults: they were chosen to share
        problems.push_back(source + " line " + std::to_string(line) + ": " + shown(nameOf(c.input)) +
                           " is bound to both '" + ControlTable::line(c.first).name + "' and '" +
                           ControlTable::line(c.second).name + "'; both keep it");
    }
}

KeyBindings KeyBindings::parse(const std::string& text, const std::string& source, std::vector<std::string>& problems) {
    KeyBindings bindings;
    std::vector<int> lineOf(ControlTable::lines().size(), 0);
    std::stringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);)
        bindings.parseLine(line, source, ++number, lineOf, problems);
    bindings.reportConflicts(source, lineOf, problems);
    return bindings;
}

std::string KeyBindings::defaultText() { return KeyBindings().text(); }

std::string KeyBindings::text() const {
    std::string out = kHeader;
    for (const ControlLine& line : ControlTable::lines()) {
        out += std::string(line.name) + " =";
        const char* separator = " ";
        for (const Input& input : inputs(line.action)) {
            out += separator + nameOf(input);
            separator = ", ";
        }
        out += "\n";
    }
    return out;
}

bool KeyBindings::save(const std::string& folder, std::string& why) const {
    const std::filesystem::path path = std::filesystem::path(folder) / ControlTable::kFileName;
    if (FileReplace::write(path.string(), text(), why)) return true;
    why = path.string() + " was not written (" + why + "); the old one is kept";
    return false;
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

void KeyBindings::setInputs(InputAction action, std::vector<Input> inputs) { m_inputs[index(action)] = std::move(inputs); }

std::vector<KeyBindings::Conflict> KeyBindings::conflicts() const {
    std::vector<Conflict> found;
    const auto lines = ControlTable::lines();
    for (size_t a = 0; a < lines.size(); ++a)
        for (size_t b = a + 1; b < lines.size(); ++b) {
            if ((lines[a].places & lines[b].places) == 0) continue;
            for (const Input& input : m_inputs[a])
                if (std::find(m_inputs[b].begin(), m_inputs[b].end(), input) != m_inputs[b].end())
                    found.push_back({input, lines[a].action, lines[b].action});
        }
    return found;
}

} // namespace platform
