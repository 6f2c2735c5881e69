// The page's entry: the URL query is the command line. With ?verify the game does not start;
// the page then asks for replays to be verified (tessaro_verify_replay) instead.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/assets/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "platform/headless/CommandLine.h"
#include "platform/sim/ReplayFile.h"
#include "platform/sim/ReplayRunner.h"
#include "platform/web/WebQuery.h"
#include "platform/web/WebRuntime.h"

EM_JS(char*, tessaro_page_query, (), { return allocateUTF8(window.location.search || ""); });

namespace {

std::unique_ptr<AppDelegate> g_app;

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int tessaro_verify_replay(const char* path) {
    std::string error;
    const auto replay = platform::sim::ReplayFile::load(path, &error);
    if (!replay) {
        std::fprintf(stderr, "tessaro: %s\n", error.c_str());
        return 2;
    }
    const int status = platform::sim::ReplayRunner::verify(path, *replay, stdout, stderr);
    std::fflush(stdout);
    return status;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaro_state() {
    static std::string state;
    state = platform::WebRuntime::stateJson();
    return state.c_str();
}

int main() {
    // The page has no threads: pictures load between frames.
    engine::TextureCache::shared().setLoaderThread(false);
    char* raw = tessaro_page_query();
    const platform::WebQuery::Result query = platform::WebQuery::toArgs(raw ? raw : "");
    std::free(raw);
    for (const std::string& name : query.ignored)
        if (name != "verify") std::printf("tessaro: the page ignores the option '%s'\n", name.c_str());
    if (std::find(query.ignored.begin(), query.ignored.end(), "verify") != query.ignored.end()) {
        EM_ASM({ if (Module.tessaroReady) Module.tessaroReady(); });
        return 0;
    }
    const platform::CommandLine::Result parsed = platform::CommandLine::parse(query.args);
    if (parsed.outcome != platform::CommandLine::Outcome::Run) {
        platform::WebRuntime::showPageError("Tessaro does not understand this page address: " + parsed.message);
        return 0;
    }
    g_app = std::make_unique<AppDelegate>();
    platform::WebRuntime::start(*g_app, parsed.options);
    return 0;
}
