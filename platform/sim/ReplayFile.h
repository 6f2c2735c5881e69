#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "platform/sim/BattleDigest.h"

namespace platform::sim {

// A replay: the game options of the recorded session, the digest of the rules it flew on, the
// store as it was at launch, every touch and key by frame, and a digest every 300 frames. The
// events are lines of the headless input script (platform::InputScript), everything else is '#'
// lines it skips, so the file itself is the replay's input:
//   # tessaro replay 1
//   # arg --level
//   # arg 1
//   # rules 5be2a1c0d4f39e87
//   # store tessaro-store 1
//   120 down 240 260
//   # digest 300 rng=0123abcd4567ef01 score=0 hp=100 objects=57
//   # end 7890
// A replay comes from anyone, so a line the recorder does not write refuses the whole file:
// an option that is not a game option (ReplayOptions), an unknown '#' line, a line longer than
// any it writes. Replays recorded before the rules line still load, with `rules` empty.
class ReplayFile {
public:
    static constexpr const char* kMagic = "# tessaro replay 1";
    static constexpr uint64_t kDigestInterval = 300;
    // The recorder's longest lines are a few dozen characters.
    static constexpr size_t kMaxLineBytes = 4096;

    std::vector<std::string> args;
    std::string rules;  // RulesDigest of the ConfigData it was recorded on; "" when it names none
    std::string store;  // the store file's text, "" when there was none
    std::vector<BattleDigest> digests;
    uint64_t endFrame = 0;

    // Null, with `error` ("line 12: ..."), when the text is not a replay.
    static std::optional<ReplayFile> parse(const std::string& text, std::string* error = nullptr);
    // The same, with `error` naming the file and line ("run.replay:12: ...").
    static std::optional<ReplayFile> load(const std::string& path, std::string* error = nullptr);
};

// Writes a replay as the session runs; every line is flushed so a crash keeps what came before.
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    bool open(const std::string& path);
    bool isOpen() const { return m_file != nullptr; }
    // `rules` is left out when empty, as in replays recorded before it was written.
    void header(const std::vector<std::string>& args, const std::string& rules, const std::string& store);
    // `what` is down, move or up.
    void touch(uint64_t frame, const char* what, engine::Vec2 at);
    void key(uint64_t frame, int keyCode);
    void digest(const BattleDigest& digest);
    void end(uint64_t frame);

private:
    void line(const std::string& text);

    std::FILE* m_file = nullptr;
};

} // namespace platform::sim
