// tessaro: the desktop window, offscreen screenshots and the headless runtime in one program.
#include <cstdio>
#include <memory>

#include "platform/AppEntry.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/headless/PlaceholderApplication.h"
#include "platform/sim/SimDispatch.h"

#if defined(TESSARO_HAS_DESKTOP)
#include "platform/desktop/DesktopRuntime.h"
#include "platform/desktop/OffscreenRuntime.h"
#endif

// The game plugs in by providing its application delegate; until it exists the runtimes show
// a placeholder scene.
#if __has_include("game/app/AppDelegate.h")
#include "game/app/AppDelegate.h"
static std::unique_ptr<platform::Application> makeApplication() { return std::make_unique<AppDelegate>(); }
#else
static std::unique_ptr<platform::Application> makeApplication() {
    return std::make_unique<platform::PlaceholderApplication>();
}
#endif

int main(int argc, char** argv) {
    // `tessaro sim`, --record and --replay are settled before the runtime reads its options.
    platform::sim::SimDispatch sim(argc, argv);
    if (sim.finished()) return sim.exitCode();
    const platform::CommandLine::Result parsed = platform::CommandLine::parse(sim.runtimeArgs());
    if (parsed.outcome == platform::CommandLine::Outcome::Help) {
        std::fputs(platform::CommandLine::usage().c_str(), stdout);
        std::fputs(platform::sim::SimDispatch::usage().c_str(), stdout);
        return 0;
    }
    if (parsed.outcome == platform::CommandLine::Outcome::Error) {
        std::fprintf(stderr, "tessaro: %s\n\n%s", parsed.message.c_str(), platform::CommandLine::usage().c_str());
        return 2;
    }
    for (const std::string& note : parsed.notes) std::fprintf(stderr, "tessaro: %s\n", note.c_str());
    const platform::Options& options = parsed.options;
    std::unique_ptr<platform::Application> app = sim.wrap(makeApplication());

#if defined(TESSARO_HAS_DESKTOP)
    if (options.offscreen()) return platform::OffscreenRuntime::run(*app, options);
    if (options.headless) return platform::HeadlessRuntime::run(*app, options);
    return platform::DesktopRuntime::run(*app, options);
#else
    if (options.offscreen()) {
        std::fprintf(stderr, "tessaro: this build has no renderer for --screenshot (configure with TESSARO_DESKTOP=ON)\n");
        return 2;
    }
    if (!options.headless) std::fprintf(stderr, "tessaro: this build has no window; running headless\n");
    return platform::HeadlessRuntime::run(*app, options);
#endif
}
