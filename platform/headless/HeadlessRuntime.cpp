#include "platform/headless/HeadlessRuntime.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "platform/AppEntry.h"
#include "platform/headless/AppControl.h"
#include "platform/headless/EngineSetup.h"
#include "platform/headless/StepLoop.h"

namespace platform {

uint64_t HeadlessRuntime::frameCount(const Options& options, const std::optional<InputScript>& script) {
    if (options.frames) return static_cast<uint64_t>(*options.frames);
    const uint64_t scripted = script && !script->events().empty() ? script->lastFrame() + 1 : 0;
    return std::max(kDefaultFrames, scripted);
}

bool HeadlessRuntime::loadInput(const Options& options, std::optional<InputScript>& script,
                                std::string& error) {
    script.reset();
    if (options.input.empty()) return true;
    script = InputScript::load(options.input, &error);
    return script.has_value();
}

int HeadlessRuntime::run(Application& app, const Options& options) {
    std::optional<InputScript> script;
    std::string error;
    if (!loadInput(options, script, error)) {
        std::fprintf(stderr, "tessaro: %s\n", error.c_str());
        return 2;
    }
    EngineSetup::apply(options, 0);
    engine::AudioEngine::shared().setBackend(nullptr);
    if (!app.applicationDidFinishLaunching(options)) return 1;

    const uint64_t frames = frameCount(options, script);
    StepLoop loop(std::move(script), options.traceInput, true);
    while (loop.stepsDone() < frames && !AppControl::quitRequested()) loop.step();

    std::printf("tessaro headless: %llu frames\n", static_cast<unsigned long long>(loop.stepsDone()));
    engine::Director::shared().reset();
    return AppControl::quitRequested() ? AppControl::exitCode() : 0;
}

} // namespace platform
