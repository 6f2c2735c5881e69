#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/FlightDocuments.h"
#include "platform/sim/MissionStats.h"
#include "platform/sim/SweepOptions.h"

namespace platform::sim {

// One run of a sweep, as far as the tables need it.
struct SweepRun {
    std::string outcome;  // won, lost, timeout, stopped
    int stars = 0;
    int destruction = 0;
    int score = 0;
    int livesUsed = 0;
    int hitsTaken = 0;
    float battleTime = 0.0f;
    int damageTaken = 0;
    int bombsUsed = 0;
    float bossKill = -1.0f;       // seconds from the boss's arrival to its defeat; negative: not beaten
    std::string killedBy = "-";   // what dealt the last hit before the first plane lost

    double damagePerMinute() const { return battleTime > 0 ? damageTaken * 60.0 / battleTime : 0.0; }

    // A win, or on the endless mission the bosses it was flown for beaten.
    bool succeeded() const { return outcome == "won" || outcome == "stopped"; }
};

// The runs of one level x plane x refit x reaction delay.
struct SweepCell {
    int level = 0;
    int plane = 0;
    int refit = 0;
    std::vector<SweepRun> runs;
    int reaction = 0;  // ms

    int count(const char* outcome) const;
    int succeeded() const;
    double successRate() const;  // 0..1
    double mean(double (*of)(const SweepRun&)) const;
};

// The ConfigData one side of a sweep flies: as named on the command line ("" for the game's
// own) and the digest of its text.
struct SweepSide {
    std::string config;
    std::string rules;
};

// `tessaro sim --sweep`: every combination of the options' levels, planes, refits and reaction
// delays flown `runs` times, job by job on a WorkerPool. Job k is side k / missions (0, or 1 for the
// ConfigData compared), then combination k % missions / runs (levels outermost, then planes,
// refits and reaction delays) and its run k % runs, flown exactly as `tessaro sim --level L
// --plane K --refit R,R,R --pilot P,reaction=D --seed S + run [--config FILE]` flies it. The
// endless mission is flown until it has beaten kEndlessBosses bosses, which counts as its win.
// The answers are kept by job number, so the files are the same whoever flew which job. Shard
// I of N flies every N-th job from job I - 1, so each shard gets its share of every level,
// long or short.
class Sweep {
public:
    static constexpr int kEndlessLevel = 8;
    static constexpr int kEndlessBosses = 2;

    struct Job {
        int side = 0;
        int level = 0;
        int plane = 0;
        int refit = 0;
        int reaction = 0;  // ms
        int run = 0;       // from 0
    };

    explicit Sweep(SweepOptions options);

    // Flies everything (or the options' shard) and writes the files; the progress line on
    // `err` when it is a terminal, the table on `out`. The process exit code.
    int run(std::FILE* out, std::FILE* err);

    // Checks the art pack and reads the ConfigData of every side; false with `error`.
    bool prepare(std::string& error);
    // The sides as prepared (or as a merge read them).
    const std::vector<SweepSide>& sides() const { return m_sides; }
    void setSides(std::vector<SweepSide> sides) { m_sides = std::move(sides); }

    Job jobOf(int index) const;
    // Flies job `index` here; its answer line.
    std::string flyJob(int index) const;
    // Groups the answers of one side's jobs into cells, in job order; false when one cannot be read.
    bool cells(const std::vector<std::string>& answers, int side, std::vector<SweepCell>& out, std::string& error) const;
    // Shard `shard` (1..shards) of `count` jobs: how many it has, and which job its i-th is.
    static int shardSize(int shard, int shards, int count);
    static int shardJob(int shard, int shards, int i) { return shard - 1 + i * shards; }

    // Prints the table of every job's answers and writes the files; the process exit code.
    int finish(const std::vector<std::string>& answers, std::FILE* out, std::FILE* err) const;

    static std::string encode(const MissionStats& stats);
    static std::optional<SweepRun> decode(const std::string& answer);

    const SweepOptions& options() const { return m_options; }

private:
    std::vector<std::string> outputs() const;
    // Flies the jobs of shard `shard` of `shards` (1 of 1: every job) on the workers; their
    // answers in job order.
    bool fly(int shard, int shards, std::vector<std::string>& answers, std::FILE* err, std::string& error) const;
    bool writeShard(const std::vector<std::string>& answers, std::string& error) const;

    SweepOptions m_options;
    std::vector<SweepSide> m_sides;
    std::vector<FlightDocuments> m_documents;  // by side, once prepared
};

} // namespace platform::sim
