// Headless input scripts (platform::InputScript): parsing, the order of what it keeps, and a
// round trip through the text the replay writer produces; then every event is delivered.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/input/EventDispatcher.h"
#include "fuzz/FuzzSupport.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/TouchFeed.h"

namespace {

using platform::InputScript;

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string lineOf(const InputScript::Event& e) {
    static constexpr const char* kWords[] = {"down", "move", "up", "key"};
    std::string line = std::to_string(e.frame) + " " + kWords[static_cast<int>(e.kind)];
    if (e.kind == InputScript::Kind::Key) return line + " " + std::to_string(e.keyCode);
    if (e.location) line += " " + number(e.location->x) + " " + number(e.location->y);
    return line;
}

bool sameEvent(const InputScript::Event& a, const InputScript::Event& b) {
    if (a.frame != b.frame || a.kind != b.kind || a.keyCode != b.keyCode) return false;
    if (a.location.has_value() != b.location.has_value()) return false;
    return !a.location || (a.location->x == b.location->x && a.location->y == b.location->y);
}

void checkEvents(const InputScript& script) {
    uint64_t previous = 0;
    for (const InputScript::Event& e : script.events()) {
        FUZZ_CHECK(e.frame >= previous);
        previous = e.frame;
        const bool placed = e.kind == InputScript::Kind::Down || e.kind == InputScript::Kind::Move;
        if (placed) FUZZ_CHECK(e.location.has_value());
        if (e.location) FUZZ_CHECK(std::isfinite(e.location->x) && std::isfinite(e.location->y));
        if (e.kind == InputScript::Kind::Key) FUZZ_CHECK(e.keyCode >= 0 && !e.location);
    }
}

void checkRoundTrip(const InputScript& script) {
    std::string text;
    for (const InputScript::Event& e : script.events()) text += lineOf(e) + "\n";
    std::string error;
    const auto again = InputScript::parse(text, &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->events().size() == script.events().size());
    for (size_t i = 0; i < script.events().size(); ++i) FUZZ_CHECK(sameEvent(again->events()[i], script.events()[i]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = InputScript::parse(fuzz::text(data, size), &error);
    if (!script) {
        FUZZ_CHECK(error.rfind("line ", 0) == 0);
        return 0;
    }
    checkEvents(*script);
    checkRoundTrip(*script);

    engine::EventDispatcher dispatcher;
    platform::TouchFeed feed;
    script->deliverDue(script->lastFrame(), dispatcher, feed);
    FUZZ_CHECK(script->finished());
    return 0;
}
