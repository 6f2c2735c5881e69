#pragma once
#include "platform/AppEntry.h"

namespace platform {

// Runs when the game's application delegate is not built into the program: one scene saying
// so, so that the runtimes (window, screenshots, headless) can be tried on their own.
class PlaceholderApplication : public Application {
public:
    static constexpr const char* kMessage = "Tessaro \u2014 game screens not built yet";

    bool applicationDidFinishLaunching(const Options& options) override;
};

} // namespace platform
