#pragma once
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace platform {

// The browser's gamepads, sampled once a frame (the Gamepad API sends no button events):
// buttons that went down or up since the last sample, pads that came or went, and the left
// stick of every pad added together, each axis -1..1 with y up. A pad gone lets go of every
// button it held.
class WebGamepads {
public:
    static constexpr int kButtons = 17;  // the standard mapping's, up to Home

    struct Sample {
        bool connected = false;
        std::string name;
        std::vector<bool> buttons;  // in the standard mapping's order
        float axisX = 0.0f;
        float axisY = 0.0f;         // down is positive, as the browser reports it
    };
    struct Press {
        int button;
        bool down;
    };
    struct Change {
        bool connected;
        std::string name;
    };

    // One sample per pad slot, in the browser's order; returns the changes, and the presses in `presses`.
    std::vector<Change> update(const std::vector<Sample>& pads, std::vector<Press>& presses);
    // The name a player knows the pad by, from the browser's id: Chromium appends the mapping
    // and USB ids in brackets, Firefox puts the ids in front; over kNameLength characters the
    // name is cut with an ellipsis. An id with no name left becomes "Gamepad".
    static std::string shortName(const std::string& id);
    static constexpr size_t kNameLength = 32;
    engine::Vec2 stick() const { return m_stick; }
    size_t count() const;

private:
    struct Slot {
        bool connected = false;
        std::string name;
        std::vector<bool> down = std::vector<bool>(kButtons, false);
    };

    void updateSlot(Slot& slot, const Sample& sample, std::vector<Change>& changes, std::vector<Press>& presses);

    std::vector<Slot> m_slots;
    engine::Vec2 m_stick;
};

} // namespace platform
