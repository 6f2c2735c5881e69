#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Options.h"
#include "platform/headless/InputScript.h"

namespace platform {

class Application;

// `tessaro --headless`: no window, no sound (recording audio backend), pictures known by size
// only, fixed 1/60 s steps, input from --input. Used by tests, benchmarks and the simulator.
class HeadlessRuntime {
public:
    static constexpr uint64_t kDefaultFrames = 600;

    // Configures the engine, launches `app`, runs the steps; returns the process exit code.
    static int run(Application& app, const Options& options);

    // --frames, else 600 or up to the script's last event, whichever is later.
    static uint64_t frameCount(const Options& options, const std::optional<InputScript>& script);
    // The --input script; false (and `error`) when it is given but unreadable.
    static bool loadInput(const Options& options, std::optional<InputScript>& script, std::string& error);
};

} // namespace platform
