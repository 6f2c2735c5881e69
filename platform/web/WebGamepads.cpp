#include "platform/web/WebGamepads.h"

#include <algorithm>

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

size_t WebGamepads::count() const {
    return size_t(std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.connected; }));
}

} // namespace platform
