#pragma once
// How the game plugs into the runtimes. The game's application delegate derives from
// platform::Application; main() builds it when "game/app/AppDelegate.h" exists (a class
// `AppDelegate` with a default constructor) and otherwise runs a placeholder scene.
// Header-only on purpose: the game library includes it without linking the platform.
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "platform/Options.h"

namespace platform {

class Application {
public:
    virtual ~Application() = default;

    // Launch finished: the engine is configured (search paths, store folder, language, seed);
    // set the design frame and interval and run the first scene. false ends the runtime (exit 1).
    virtual bool applicationDidFinishLaunching(const Options& options) = 0;

    // The app went to the background (window minimised, or focus lost without --keep-running).
    virtual void applicationDidEnterBackground() {
        engine::Director::shared().stopAnimation();
        engine::AudioEngine::shared().pauseBackgroundMusic();
    }

    // The app is back in the foreground.
    virtual void applicationWillEnterForeground() {
        engine::Director::shared().startAnimation();
        engine::AudioEngine::shared().resumeBackgroundMusic();
    }
};

} // namespace platform
