#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class EventDispatcher;
}

namespace platform {

class TouchFeed;

// Scripted input for fixed-step runs. One event a line, frame number first:
//   120 down 240 200     finger 0 touches (design coordinates)
//   130 move 250 210
//   140 up               (or "140 up X Y")
//   200 key 6            key pressed and released (6 is the back key)
// Blank lines and text after '#' are ignored. Events of frame F are delivered after F logic
// steps have run, before the next one; events of one frame keep their order in the file.
class InputScript {
public:
    enum class Kind { Down, Move, Up, Key };
    struct Event {
        uint64_t frame = 0;
        Kind kind = Kind::Down;
        std::optional<engine::Vec2> location;
        int keyCode = 0;
    };

    // Null and `error` ("line 3: ...") when a line does not read.
    static std::optional<InputScript> parse(const std::string& text, std::string* error = nullptr);
    static std::optional<InputScript> load(const std::string& path, std::string* error = nullptr);

    // Delivers every event due by `frame` that has not been delivered yet.
    void deliverDue(uint64_t frame, engine::EventDispatcher& dispatcher, TouchFeed& feed);

    const std::vector<Event>& events() const { return m_events; }
    bool finished() const { return m_next >= m_events.size(); }
    // Frame of the last event (0 when empty).
    uint64_t lastFrame() const { return m_events.empty() ? 0 : m_events.back().frame; }

private:
    std::vector<Event> m_events;  // sorted by frame, stable
    size_t m_next = 0;
};

} // namespace platform
