// Replay headers (platform::sim::ReplayFile, ReplayOptions, RulesDigest), the part of a replay
// that decides what playback does: a replay that loads carries game options only, plays back
// over nothing but the store folder and the file it came from, restores its store into that
// folder alone, and reads as the input script it also is. A refusal names a line of the text.
// Any command line the game runs, as the recorder keeps it, is one a replay may carry.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/InputScript.h"
#include "platform/sim/ReplayFile.h"
#include "platform/sim/ReplayOptions.h"
#include "platform/sim/ReplayRunner.h"
#include "platform/sim/RulesDigest.h"

namespace {

using platform::CommandLine;
using platform::sim::ReplayFile;
using platform::sim::ReplayOptions;
using platform::sim::ReplayRunner;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void checkRefusal(const std::string& text, const std::string& error) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0);
    const size_t line = std::stoul(error.substr(5));
    FUZZ_CHECK(line >= 1 && line <= std::max<size_t>(1, linesOf(text).size()));
}

void checkPlayback(const ReplayFile& replay, const fuzz::ScratchDir& scratch) {
    const std::string store = scratch.fresh("store");
    const std::string path = scratch.file("sent.replay");
    for (const bool headless : {false, true}) {
        const CommandLine::Result parsed = CommandLine::parse(ReplayRunner::playbackArgs(path, replay, store, headless));
        FUZZ_CHECK(parsed.outcome == CommandLine::Outcome::Run);
        const platform::Options& o = parsed.options;
        FUZZ_CHECK(o.screenshot.empty() && o.assetsDir.empty() && o.dataDir == store && o.input == path);
        FUZZ_CHECK(o.frames && static_cast<uint64_t>(*o.frames) == replay.endFrame);
        FUZZ_CHECK(o.headless == headless && !o.keepRunning && !o.traceInput && !o.stats);
    }
    FUZZ_CHECK(ReplayRunner::restoreStore(replay, store));
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        FUZZ_CHECK(entry.path().filename() == "store");
        ++entries;
    }
    FUZZ_CHECK(entries == 1);
    entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(store)) {
        FUZZ_CHECK(entry.path().filename() == "UserDefault.store");
        ++entries;
    }
    FUZZ_CHECK(entries == (replay.store.empty() ? 0u : 1u));
}

// Each line of the input as one word of a command line.
void checkRecorderKeeps(const std::string& text) {
    const std::vector<std::string> args = linesOf(text);
    if (CommandLine::parse(args).outcome != CommandLine::Outcome::Run) return;
    const std::vector<std::string> kept = ReplayOptions::keep(args);
    FUZZ_CHECK(!ReplayOptions::check(kept));
    FUZZ_CHECK(ReplayOptions::keep(kept) == kept);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ScratchDir scratch;
    fuzz::quietLog();
    const std::string text = fuzz::text(data, size);
    checkRecorderKeeps(text);
    std::string error;
    const auto replay = ReplayFile::parse(text, &error);
    if (!replay) {
        checkRefusal(text, error);
        return 0;
    }
    FUZZ_CHECK(!ReplayOptions::check(replay->args));
    FUZZ_CHECK(ReplayOptions::keep(replay->args) == replay->args);
    FUZZ_CHECK(replay->rules.empty() || platform::sim::RulesDigest::isDigest(replay->rules));
    FUZZ_CHECK(replay->endFrame <= static_cast<uint64_t>(CommandLine::kMaxFrames));
    FUZZ_CHECK(platform::InputScript::parse(text).has_value());
    checkPlayback(*replay, scratch);
    return 0;
}
