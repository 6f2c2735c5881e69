#include "platform/web/WebGamepads.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::vector<WebGamepads::Change> WebGamepads::update(const std::vector<Sample>& pads, std::vector<Press>& presses) {
    std::vector<Change> changes;
    if (m_slots.size() < pads.size()) m_slots.resize(pads.size());
    m_stick = {};
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Sample gone;
        const Sample& sample = i < pads.size() ? pads[i] : gone;
        updateSlot(m_slots[i], sample, changes, presses);
        if (sample.connected) m_stick = m_stick + engine::Vec2{sample.axisX, -sample.axisY};
    }
    m_stick = {std::clamp(m_stick.x, -1.0f, 1.0f), std::clamp(m_stick.y, -1.0f, 1.0f)};
    return changes;
}

void WebGamepads::updateSlot(Slot& slot, const Sample& sample, std::vector<Change>& changes,
                             std::vector<Press>& presses) {
    if (sample.connected != slot.connected) {
        changes.push_back({sample.connected, sample.connected ? sample.name : slot.name});
        slot.connected = sample.connected;
        slot.name = sample.name;
    }
    for (int b = 0; b < kButtons; ++b) {
        const bool down = sample.connected && size_t(b) < sample.buttons.size() && sample.buttons[size_t(b)];
        if (down == slot.down[size_t(b)]) continue;
        slot.down[size_t(b)] = down;
        presses.push_back({b, down});
    }
}

namespace {

bool isHexId(const std::string& id, size_t from) {
    for (size_t i = from; i < from + 4; ++i)
        if (i >= id.size() || !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

std::string trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// At most `length` characters, the last an ellipsis when cut, never inside a UTF-8 sequence.
std::string cut(const std::string& text, size_t length) {
    const auto chars = size_t(std::count_if(text.begin(), text.end(), startsCharacter));
    if (chars <= length) return text;
    size_t seen = 0;
    size_t end = 0;
    while (end < text.size() && !(startsCharacter(text[end]) && seen++ == length - 1)) ++end;
    return trimmed(text.substr(0, end)) + "\u2026";
}

} // namespace

std::string WebGamepads::shortName(const std::string& id) {
    std::string name = id;
    if (isHexId(name, 0) && name.size() > 9 && name[4] == '-' && isHexId(name, 5) && name[9] == '-') name.erase(0, 10);
    const size_t bracket = name.find(" (");
    if (bracket != std::string::npos) name.erase(bracket);
    if (!name.empty() && name.front() == '(') name.clear();
    name = trimmed(name);
    if (name.empty()) return "Gamepad";
    return cut(name, kNameLength);
}

size_t WebGamepads::count() const {
    return size_t(std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.connected; }));
}

} // namespace platform
