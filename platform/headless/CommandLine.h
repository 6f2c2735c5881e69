#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Options.h"

namespace platform {

// The one parser of `tessaro [flags]`, shared by the desktop and headless runtimes.
// Flags take their value as the next word or after '=' (--seed=7). A repeated flag keeps its
// last value.
class CommandLine {
public:
    // Far beyond any session anyone plays (19 days); also bounds a replay's length.
    static constexpr int kMaxFrames = 100000000;

    enum class Outcome { Run, Help, Error };
    struct Result {
        Outcome outcome = Outcome::Run;
        Options options;
        std::string message;  // what is wrong (Error), or why nothing runs (Help)
        std::vector<std::string> notes;  // what was given but has no effect, for Outcome::Run
    };

    // `args` without the program name.
    static Result parse(const std::vector<std::string>& args);
    static Result parse(int argc, char** argv);
    static std::string usage(const std::string& program = "tessaro");

    // Whether the option `name` (without "=value") takes a value; null when it is no option.
    static std::optional<bool> takesValue(const std::string& name);

    // "YYYY-MM-DD" naming a real calendar day.
    static bool parseDate(const std::string& text, DateOption& out);
};

} // namespace platform
