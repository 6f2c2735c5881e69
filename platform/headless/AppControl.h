#pragma once

namespace platform {

// Lets the game or the host ask the running runtime to end (the host's exitGame, Ctrl+Q).
// The runtimes check it after every logic step and leave their loop with the exit code.
class AppControl {
public:
    static void requestQuit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
    // Back to "running" (a runtime starting, tests).
    static void reset();
};

} // namespace platform
