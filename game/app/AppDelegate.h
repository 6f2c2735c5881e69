#pragma once
#include "platform/AppEntry.h"

// The game's answers to the runtime's life-cycle calls: launch, background, foreground.
class AppDelegate : public platform::Application {
public:
    static constexpr float kDesignWidth = 480.0f;
    static constexpr float kDesignHeight = 800.0f;
    static constexpr double kFrameInterval = 1.0 / 60.0;

    // Sets the design frame and the frame interval and runs the first scene: the loading
    // screen, or for the development jumps (--level N [--plane K], --screen menu|missions|battle) the
    // battle or the main menu straight away, over sheets loaded at once. Always true.
    bool applicationDidFinishLaunching(const platform::Options& options) override;
    // Stops the frame loop and pauses the music; effects are left alone.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Whether a level number 1..9 and a plane index 0..7 exist.
    static bool isValidJump(int level, int plane);
};
