#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/AppEntry.h"
#include "platform/headless/InputScript.h"
#include "platform/sim/ReplayFile.h"
#include "platform/sim/TempFolder.h"

namespace platform::sim {

// Plays replays back. `--replay FILE --verify` runs one headless at full speed and compares
// every digest; `--replay FILE` hands the runtime the recorded game options, over a copy of
// the recorded store, with the file as its input script. Both first say whether the replay was
// recorded on the rules they fly it on.
class ReplayRunner {
public:
    // Where a verification finds its ConfigData besides the game's own folders, as the player
    // says: the art pack (--assets DIR, read as the game reads it) and a ConfigData of its own
    // (--config FILE, read before any other).
    struct Rules {
        std::string assetsDir;
        std::string config;
    };

    // 0 when every digest matches; 1 at the first that differs (naming the frame); 2 when the
    // replay cannot be run.
    static int verify(const std::string& path, const ReplayFile& replay, const Rules& rules, std::FILE* out,
                      std::FILE* err);

    // Says on `err` when `replay` names other rules than the ConfigData that `searchPaths` give
    // the game, or names none; true when the rules are the same.
    static bool compareRules(const std::string& path, const ReplayFile& replay,
                             const std::vector<std::string>& searchPaths, std::FILE* err);

    // Writes the recorded store into `storeDir`.
    static bool restoreStore(const ReplayFile& replay, const std::string& storeDir);
    // The command line that plays `replay` (read from `path`) over the store in `storeDir`: its
    // game options only, whatever else the replay holds.
    static std::vector<std::string> playbackArgs(const std::string& path, const ReplayFile& replay,
                                                 const std::string& storeDir, bool headless);

private:
    // Flies `replay` headless over the documents in `documents`, digest by digest.
    static int fly(const std::string& path, const ReplayFile& replay, const Options& options,
                   const std::vector<std::string>& documents, InputScript script, bool sameRules, std::FILE* out,
                   std::FILE* err);
};

// Wraps the game's application for an on-screen replay: the steps wait for texture loads as
// the recording did.
class ReplayPlayback : public Application {
public:
    explicit ReplayPlayback(std::unique_ptr<Application> game) : m_game(std::move(game)) {}
    ~ReplayPlayback() override;

    bool applicationDidFinishLaunching(const Options& options) override;
    void applicationDidEnterBackground() override { m_game->applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { m_game->applicationWillEnterForeground(); }

private:
    std::unique_ptr<Application> m_game;
};

} // namespace platform::sim
