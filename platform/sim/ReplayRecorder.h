#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "platform/AppEntry.h"
#include "platform/sim/BattleDigest.h"
#include "platform/sim/ReplayFile.h"

namespace engine {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
}

namespace platform::sim {

// The runtime's step hook for recorded and replayed sessions: the desktop host's clock as
// before, then a wait for texture loads so their completions land on the same step in every
// runtime (the desktop does not wait by itself), then `afterStep` with the frame number.
class ReplaySteps {
public:
    static void install(std::function<void(uint64_t frame)> afterStep = {});
    static void remove();
};

// Wraps the game's application for `--record FILE`: at launch it writes the game options
// (completed with the day and language the session runs with), the rules and the store as they
// are, then listens ahead of everything else to every touch and key the game gets, and digests
// the game every 300 frames. `finish` (or the destructor) writes the last digest and the end frame.
class ReplayRecorder : public Application {
public:
    // `args` is the session's command line without --record and its file, with a seed; `rules`
    // the RulesDigest of the ConfigData the session flies on.
    ReplayRecorder(std::unique_ptr<Application> game, std::string path, std::vector<std::string> args,
                   std::string rules);
    ~ReplayRecorder() override;

    bool ok() const { return m_writer.isOpen(); }
    const std::string& path() const { return m_path; }

    bool applicationDidFinishLaunching(const Options& options) override;
    void applicationDidEnterBackground() override { m_game->applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { m_game->applicationWillEnterForeground(); }

    void finish();

    // Of a command line, what a replay keeps: its game options (ReplayOptions), not the store
    // folder, the input script, the frame limit, the screenshot or the recording itself.
    static std::vector<std::string> replayArgs(const std::vector<std::string>& args);

private:
    void listen();
    void afterStep(uint64_t frame);
    uint64_t frameNow() const;

    std::unique_ptr<Application> m_game;
    std::string m_path;
    std::vector<std::string> m_args;
    std::string m_rules;
    ReplayWriter m_writer;
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_touches;
    engine::RefPtr<engine::EventListenerKeyboard> m_keys;
    uint64_t m_frames = 0;
    BattleDigest m_last;
    bool m_bLaunched = false;
    bool m_bFinished = false;
};

} // namespace platform::sim
