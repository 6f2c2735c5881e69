#pragma once
#include <functional>
#include <string>

namespace engine {

// One line for each thing the game refused or could not do (a picture, a frame list, a
// document, the store file), for whoever runs it. Lines go to standard error unless a sink is
// set. Any thread may write; lines never interleave.
class Log {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void warning(const std::string& line);
    // An empty sink restores standard error.
    static void setSink(Sink sink);
};

} // namespace engine
