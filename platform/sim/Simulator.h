#pragma once
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Options.h"
#include "platform/sim/MissionStats.h"
#include "platform/sim/SimOptions.h"
#include "platform/sim/FlightDocuments.h"

namespace platform::sim {

class TraceSink;

// `tessaro sim`: flies the missions one after another in this process, each from the battle's
// set-up to the end of the results' count-up (or the lost panel), headless, with a fresh store
// in a temporary folder and the game's own application jumping straight into the battle.
class Simulator {
public:
    explicit Simulator(SimOptions options);
    // Flies with the documents in `documentsDir`, prepared once for a batch (FlightDocuments).
    Simulator(SimOptions options, std::string documentsDir);

    // Checks the documents, flies every run, prints the tables (or the JSON) on `out` and the
    // progress on `err` when it is a terminal. The process exit code.
    int run(std::FILE* out, std::FILE* err);

    // Checks the art pack (unless --without-art), reads and checks the ConfigData to fly;
    // false with `error` when they will not do.
    bool prepareDocuments(std::string& error);
    // The art pack check alone (none when `withoutArt`): null, or what is missing and what to do.
    static std::optional<std::string> artProblem(const std::string& assetsDir, bool withoutArt);
    // One mission (prepareDocuments first); run numbers start at 1. `trace` may be null;
    // `record` writes the replay named by the options.
    MissionStats fly(int level, int run, int64_t seed, TraceSink* trace, bool record);
    // One mission over the store in `storeDir` as it stands, which the mission then changes
    // like a player's (stars, refit points, planes, lives, bombs, the next mission opened by
    // leaving the results); --refit is not applied.
    MissionStats flyOver(const std::string& storeDir, int level, int run, int64_t seed);

    // The runtime options a mission's launch gets, and the command line that replays it.
    Options missionOptions(int level, int64_t seed, const std::string& storeDir) const;
    std::vector<std::string> missionArgs(int level, int64_t seed) const;

    const std::string& documentsDir() const { return m_documentsDir; }

private:
    // A fresh store takes --refit; one that lives on is left through the results' button.
    MissionStats flyIn(const std::string& storeDir, int level, int run, int64_t seed, TraceSink* trace, bool record,
                       bool storeLivesOn);
    void flyBattle(MissionStats& stats, TraceSink* trace) const;
    void pace(uint64_t frames, double startSeconds) const;

    SimOptions m_options;
    std::string m_documentsDir;
    std::unique_ptr<FlightDocuments> m_documents;
};

} // namespace platform::sim
