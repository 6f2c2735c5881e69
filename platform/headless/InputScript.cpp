#include "platform/headless/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/assets/FileUtils.h"
#include "platform/headless/TouchFeed.h"

namespace platform {

namespace {

// Hours of scripted touches fit many times over; a larger file is refused before it is read.
constexpr size_t kMaxFileBytes = 256u << 20;

struct KindName {
    const char* word;
    InputScript::Kind kind;
};
constexpr KindName kKinds[] = {
    {"down", InputScript::Kind::Down},
    {"move", InputScript::Kind::Move},
    {"up", InputScript::Kind::Up},
    {"key", InputScript::Kind::Key},
};

// Whole words only: "12x" is not a number.
template <class T>
bool readWord(std::istringstream& in, T& out) {
    std::string word;
    if (!(in >> word)) return false;
    std::istringstream w(word);
    return (w >> out) && (w >> std::ws).eof();
}

bool readPoint(std::istringstream& in, engine::Vec2& p) {
    float x = 0, y = 0;
    if (!readWord(in, x) || !readWord(in, y) || !std::isfinite(x) || !std::isfinite(y)) return false;
    p = {x, y};
    return true;
}

bool atEnd(std::istringstream& in) { return (in >> std::ws).eof(); }

std::string frameProblem(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "the frame number '" + word.substr(0, 24) + (word.size() > 24 ? "..." : "") + "' is too large";
    return "a line starts with a frame number (0 or more)";
}

std::optional<std::string> parseLine(const std::string& raw, std::optional<InputScript::Event>& out) {
    const std::string line = raw.substr(0, raw.find('#'));
    std::istringstream in(line);
    if (atEnd(in)) return std::nullopt;  // blank or comment

    InputScript::Event e;
    long long frame = -1;
    if (!readWord(in, frame) || frame < 0) return frameProblem(line);
    e.frame = static_cast<uint64_t>(frame);

    std::string word;
    in >> word;
    const auto* kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                    [&](const KindName& k) { return word == k.word; });
    if (kind == std::end(kKinds)) return "unknown event '" + word + "' (down, move, up, key)";
    e.kind = kind->kind;

    switch (e.kind) {
    case InputScript::Kind::Down:
    case InputScript::Kind::Move: {
        engine::Vec2 p;
        if (!readPoint(in, p)) return word + " needs X Y";
        e.location = p;
        break;
    }
    case InputScript::Kind::Up:
        if (!atEnd(in)) {
            engine::Vec2 p;
            if (!readPoint(in, p)) return "up takes nothing or X Y";
            e.location = p;
        }
        break;
    case InputScript::Kind::Key:
        if (!readWord(in, e.keyCode) || e.keyCode < 0) return "key needs a key code (0 or more)";
        break;
    }
    if (!atEnd(in)) return "unexpected text after the event";
    out = e;
    return std::nullopt;
}

} // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string* error) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::optional<Event> event;
        if (auto problem = parseLine(line, event)) {
            if (error) *error = "line " + std::to_string(number) + ": " + *problem;
            return std::nullopt;
        }
        if (event) script.m_events.push_back(*event);
    }
    std::stable_sort(script.m_events.begin(), script.m_events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
    std::string text;
    std::string failure;
    if (!engine::FileUtils::readFile(path, kMaxFileBytes, text, failure)) {
        if (error) *error = "cannot read '" + path + "': " + failure;
        return std::nullopt;
    }
    std::string problem;
    auto script = parse(text, &problem);
    if (!script && error) *error = path + ": " + problem;
    return script;
}

void InputScript::deliverDue(uint64_t frame, engine::EventDispatcher& dispatcher, TouchFeed& feed) {
    for (; m_next < m_events.size() && m_events[m_next].frame <= frame; ++m_next) {
        const Event& e = m_events[m_next];
        switch (e.kind) {
        case Kind::Down: feed.press(dispatcher, *e.location); break;
        case Kind::Move: feed.move(dispatcher, *e.location); break;
        case Kind::Up: feed.release(dispatcher, e.location); break;
        case Kind::Key: feed.key(dispatcher, e.keyCode); break;
        }
    }
}

} // namespace platform
