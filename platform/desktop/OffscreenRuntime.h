#pragma once
#include <cstdint>

#include "platform/Options.h"

namespace platform {

class Application;

// `tessaro --screenshot FILE --after S`: the game runs in fixed 1/60 s steps with no display
// and no sound (S seconds, or --frames N steps; --input works as headless), then the last
// frame is drawn by the real renderer into a design-sized picture written as PNG. The same
// options and seed give the same picture.
class OffscreenRuntime {
public:
    static int run(Application& app, const Options& options);
    static uint64_t stepCount(const Options& options);
};

} // namespace platform
