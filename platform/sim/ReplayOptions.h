#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform::sim {

// The options a replay carries: those that decide what the recorded session plays (mission,
// plane, seed, language, day, advertisements, first screen). The rest of a command line is the
// business of whoever runs the game (files and folders to read or write, the window, what to
// print) and is never taken from a replay, which anyone may have sent.
class ReplayOptions {
public:
    struct Refusal {
        size_t index;  // of the word in the command line
        std::string why;
    };

    // Null when every word of `args` is an option a replay may carry, with a value it takes.
    static std::optional<Refusal> check(const std::vector<std::string>& args);
    // Of a command line the runtime accepted, what a recording keeps.
    static std::vector<std::string> keep(const std::vector<std::string>& args);
    // What playback passes on: how the session ran (--headless) gives way to how it is played.
    static std::vector<std::string> forPlayback(const std::vector<std::string>& args);
};

} // namespace platform::sim
