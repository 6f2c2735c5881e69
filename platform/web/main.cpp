// The page's entry: the URL query is the command line. With ?verify the game does not start;
// the page then runs command lines without a window instead (tessaro_run_headless), such as
// `--replay FILE --verify` or a recording, over files it puts in the page's file system.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/sim/SimDispatch.h"
#include "platform/web/WebQuery.h"
#include "platform/web/WebRuntime.h"

EM_JS(char*, tessaro_page_query, (), { return allocateUTF8(window.location.search || ""); });

// A line over the game for a few seconds (what of the address the page ignored).
EM_JS(void, tessaro_page_notice, (const char* text), {
    if (Module.tessaroNotice) Module.tessaroNotice(UTF8ToString(text));
});

namespace {

std::unique_ptr<platform::Application> g_app;

} // namespace

// One command line run as the native program runs it without a window (`sim ...`,
// `--replay FILE --verify`, `--headless ...`); `args` holds one argument per line. Returns the
// exit code.
extern "C" EMSCRIPTEN_KEEPALIVE int tessaro_run_headless(const char* args) {
    std::vector<std::string> words{"tessaro"};
    std::string word;
    for (const char* c = args; *c; ++c) {
        if (*c != '\n') {
            word += *c;
            continue;
        }
        words.push_back(std::move(word));
        word.clear();
    }
    if (!word.empty()) words.push_back(std::move(word));
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    platform::sim::SimDispatch sim(int(argv.size()), argv.data());
    int status = sim.exitCode();
    if (!sim.finished()) {
        const platform::CommandLine::Result parsed = platform::CommandLine::parse(sim.runtimeArgs());
        if (parsed.outcome != platform::CommandLine::Outcome::Run) {
            std::fprintf(stderr, "tessaro: %s\n", parsed.message.c_str());
            status = 2;
        } else {
            std::unique_ptr<platform::Application> app = sim.wrap(std::make_unique<AppDelegate>());
            status = platform::HeadlessRuntime::run(*app, parsed.options);
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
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
    for (const std::string& why : query.refused) {
        std::printf("tessaro: %s\n", why.c_str());
        tessaro_page_notice(("The page address: " + why).c_str());
    }
    if (std::find(query.ignored.begin(), query.ignored.end(), "verify") != query.ignored.end()) {
        EM_ASM({ if (Module.tessaroReady) Module.tessaroReady(); });
        return 0;
    }
    // As the native main(): a replay becomes its recorded command line over a copy of its store.
    static platform::sim::SimDispatch sim(query.args);
    if (sim.finished()) {
        platform::WebRuntime::showPageError("Tessaro cannot play this page address (exit code " + std::to_string(sim.exitCode()) + ").");
        return 0;
    }
    platform::CommandLine::Result parsed = platform::CommandLine::parse(sim.runtimeArgs());
    if (parsed.outcome != platform::CommandLine::Outcome::Run) {
        // Options that each make sense but not together: the game starts without them.
        tessaro_page_notice(("The page address is ignored: " + parsed.message).c_str());
        parsed = platform::CommandLine::parse(std::vector<std::string>{});
    }
    g_app = sim.wrap(std::make_unique<AppDelegate>());
    platform::WebRuntime::start(*g_app, parsed.options);
    return 0;
}
