#include "platform/desktop/OffscreenRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/AppEntry.h"
#include "platform/desktop/OffscreenCanvas.h"
#include "platform/controls/SaveNotice.h"
#include "platform/desktop/SdlImageDecoder.h"
#include "platform/desktop/SdlLibraries.h"
#include "platform/headless/AppControl.h"
#include "platform/headless/EngineSetup.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/headless/StepLoop.h"

namespace platform {

namespace {
// Bounds the picture if a game sets an odd design frame.
constexpr int kMaxSide = 4096;
} // namespace

uint64_t OffscreenRuntime::stepCount(const Options& options) {
    if (options.frames) return uint64_t(*options.frames);
    return uint64_t(std::llround(options.after / double(StepLoop::kStep)));
}

int OffscreenRuntime::run(Application& app, const Options& options) {
    std::optional<InputScript> script;
    std::string error;
    if (!HeadlessRuntime::loadInput(options, script, error)) {
        std::fprintf(stderr, "tessaro: %s\n", error.c_str());
        return 2;
    }
    SdlLibraries sdl(false);
    if (!sdl.ok()) {
        std::fprintf(stderr, "tessaro: cannot start SDL for the screenshot: %s\n", sdl.error().c_str());
        return 1;
    }
    SdlImageDecoder::install();
    EngineSetup::apply(options, 0);
    engine::AudioEngine::shared().setBackend(nullptr);
    if (!app.applicationDidFinishLaunching(options)) return 1;

    engine::Director& director = engine::Director::shared();
    const uint64_t steps = stepCount(options);
    StepLoop loop(std::move(script), options.traceInput, true);
    while (loop.stepsDone() < steps && !AppControl::quitRequested()) loop.step();

    int status = 0;
    {
        const engine::Size design = director.getWinSize();
        const int w = std::clamp(int(std::lround(design.width)), 1, kMaxSide);
        const int h = std::clamp(int(std::lround(design.height)), 1, kMaxSide);
        OffscreenCanvas canvas(w, h, design);
        SaveNotice notice;
        notice.update();
        canvas.drawScene(director.getRunningScene());
        std::string why = "no offscreen canvas";
        if (!canvas.ok() || !canvas.savePng(options.screenshot, why)) {
            std::fprintf(stderr, "tessaro: cannot write '%s': %s\n", options.screenshot.c_str(), why.c_str());
            status = 1;
        } else {
            std::printf("tessaro: wrote %s (%d x %d, after %llu frames)\n", options.screenshot.c_str(), w, h,
                        static_cast<unsigned long long>(loop.stepsDone()));
        }
    }
    director.reset();
    return status;
}

} // namespace platform
