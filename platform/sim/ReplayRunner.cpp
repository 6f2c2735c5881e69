#include "platform/sim/ReplayRunner.h"

#include <filesystem>
#include <fstream>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "game/app/AppDelegate.h"
#include "game/data/CGlobalData.h"
#include "platform/headless/AppControl.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/EngineSetup.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/StepLoop.h"
#include "platform/sim/BattleDigest.h"
#include "platform/sim/ReplayOptions.h"
#include "platform/sim/ReplayRecorder.h"
#include "platform/sim/RulesDigest.h"
#include "platform/sim/SilentAudio.h"

namespace platform::sim {

namespace {
constexpr const char* kStoreFile = "UserDefault.store";

void describe(std::FILE* err, const char* who, const BattleDigest& digest) {
    std::fprintf(err, "  %-9s %s\n", who, digest.values().c_str());
}

// A folder holding the player's --config FILE as "ConfigData", for the front of the search paths.
std::unique_ptr<TempFolder> configFolder(const std::string& config, std::string& error) {
    std::string text;
    std::string failure;
    if (!engine::FileUtils::readFile(config, CGlobalData::kMaxDocumentBytes, text, failure)) {
        error = "cannot read the ConfigData '" + config + "': " + failure;
        return nullptr;
    }
    auto folder = std::make_unique<TempFolder>("tessaro-replay-rules");
    if (folder->ok()) {
        std::ofstream file(std::filesystem::path(folder->path()) / RulesDigest::kDocument, std::ios::binary);
        if (file << text) return folder;
    }
    error = "cannot prepare a documents folder for '" + config + "'";
    return nullptr;
}

} // namespace

bool ReplayRunner::compareRules(const std::string& path, const ReplayFile& replay,
                                const std::vector<std::string>& searchPaths, std::FILE* err) {
    if (replay.rules.empty()) {
        std::fprintf(err, "tessaro: %s was recorded before replays named their rules; its ConfigData is not compared\n",
                     path.c_str());
        return false;
    }
    const std::string here = RulesDigest::of(searchPaths);
    if (here == replay.rules) return true;
    const std::string where = RulesDigest::whereIn(searchPaths);
    std::fprintf(err, "tessaro: %s was recorded on rules %s, these are %s (%s): the battle may not go as recorded\n",
                 path.c_str(), replay.rules.c_str(), here.c_str(), where.empty() ? "no ConfigData" : where.c_str());
    return false;
}

bool ReplayRunner::restoreStore(const ReplayFile& replay, const std::string& storeDir) {
    if (replay.store.empty()) return true;
    std::ofstream file(std::filesystem::path(storeDir) / kStoreFile, std::ios::binary);
    file << replay.store;
    return static_cast<bool>(file);
}

std::vector<std::string> ReplayRunner::playbackArgs(const std::string& path, const ReplayFile& replay,
                                                    const std::string& storeDir, bool headless) {
    std::vector<std::string> args = ReplayOptions::forPlayback(replay.args);
    if (headless) args.push_back("--headless");
    args.insert(args.end(), {"--data-dir", storeDir, "--input", path, "--frames", std::to_string(replay.endFrame)});
    return args;
}

int ReplayRunner::verify(const std::string& path, const ReplayFile& replay, const Rules& rules, std::FILE* out,
                         std::FILE* err) {
    TempFolder store("tessaro-replay-store");
    if (!store.ok() || !restoreStore(replay, store.path())) {
        std::fprintf(err, "tessaro: cannot prepare a store folder for the replay\n");
        return 2;
    }
    std::vector<std::string> args = playbackArgs(path, replay, store.path(), true);
    if (!rules.assetsDir.empty()) args.insert(args.end(), {"--assets", rules.assetsDir});
    const CommandLine::Result parsed = CommandLine::parse(args);
    if (parsed.outcome != CommandLine::Outcome::Run) {
        std::fprintf(err, "tessaro: %s: the recorded command line does not run: %s\n", path.c_str(), parsed.message.c_str());
        return 2;
    }
    std::string problem;
    const auto refuse = [&] {
        std::fprintf(err, "tessaro: %s\n", problem.c_str());
        return 2;
    };
    std::optional<InputScript> script = InputScript::load(path, &problem);
    if (!script) return refuse();
    std::vector<std::string> documents = EngineSetup::searchPaths(parsed.options);
    std::unique_ptr<TempFolder> config;
    if (!rules.config.empty()) {
        if (!(config = configFolder(rules.config, problem))) return refuse();
        documents.insert(documents.begin(), config->path());
    }
    const bool sameRules = compareRules(path, replay, documents, err);
    return fly(path, replay, parsed.options, documents, std::move(*script), sameRules, out, err);
}

int ReplayRunner::fly(const std::string& path, const ReplayFile& replay, const Options& options,
                      const std::vector<std::string>& documents, InputScript script, bool sameRules, std::FILE* out,
                      std::FILE* err) {
    EngineSetup::apply(options, 0);
    engine::FileUtils::shared().setSearchPaths(documents);
    engine::AudioEngine::shared().setBackend(std::make_unique<SilentAudio>());
    // Built now over the restored store and the game's documents, as a fresh process would on
    // the game's first use.
    CGlobalData::resetForTests(options.dataDir, documents);
    int status = 0;
    {
        AppDelegate game;
        ReplaySteps::install();
        game.applicationDidFinishLaunching(options);
        engine::TextureCache::shared().waitForAsyncLoads();
        StepLoop loop(std::move(script), false, true);
        size_t next = 0;
        while (loop.stepsDone() < replay.endFrame && !AppControl::quitRequested() && next < replay.digests.size()) {
            loop.step();
            const BattleDigest& recorded = replay.digests[next];
            if (loop.stepsDone() != recorded.frame) continue;
            ++next;
            const BattleDigest replayed = BattleDigest::take(loop.stepsDone());
            if (replayed == recorded) continue;
            std::fprintf(err, "tessaro: replay %s differs at frame %llu\n", path.c_str(),
                         static_cast<unsigned long long>(recorded.frame));
            describe(err, "recorded", recorded);
            describe(err, "replayed", replayed);
            if (!sameRules && !replay.rules.empty()) std::fprintf(err, "  (recorded on other rules, see above)\n");
            status = 1;
            break;
        }
        if (status == 0 && next < replay.digests.size()) {
            std::fprintf(err, "tessaro: replay %s: the game quit at frame %llu, before the digest of frame %llu\n",
                         path.c_str(), static_cast<unsigned long long>(loop.stepsDone()),
                         static_cast<unsigned long long>(replay.digests[next].frame));
            status = 1;
        }
        if (status == 0)
            std::fprintf(out, "tessaro: replay %s verified: %zu digests over %llu frames\n", path.c_str(),
                         replay.digests.size(), static_cast<unsigned long long>(replay.endFrame));
        ReplaySteps::remove();
        engine::Director::shared().reset();
    }
    return status;
}

ReplayPlayback::~ReplayPlayback() { ReplaySteps::remove(); }

bool ReplayPlayback::applicationDidFinishLaunching(const Options& options) {
    ReplaySteps::install();
    const bool launched = m_game->applicationDidFinishLaunching(options);
    engine::TextureCache::shared().waitForAsyncLoads();
    return launched;
}

} // namespace platform::sim
