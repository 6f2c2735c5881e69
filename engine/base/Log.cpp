#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
};

LogState& state() {
    // Never destroyed: lines may still come from destructors while the program exits.
    static LogState* instance = new LogState;
    return *instance;
}

} // namespace

void Log::warning(const std::string& line) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.sink)
        s.sink(line);
    else
        std::fprintf(stderr, "tessaro: %s\n", line.c_str());
}

void Log::setSink(Sink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

} // namespace engine
