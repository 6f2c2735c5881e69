#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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

// `tessaro sim --sweep`: every combination of the options' levels, planes and refits flown
// `runs` times, job by job on a WorkerPool. Job k is combination k / runs (levels outermost,
// then planes, refits and reaction delays) and its run k % runs, flown exactly as `tessaro sim
// --level L --plane K --refit R,R,R --pilot P,reaction=D --seed S + run` flies it. The endless mission is flown until it
// has beaten kEndlessBosses bosses, which counts as its win.
class Sweep {
public:
    static constexpr int kEndlessLevel = 8;
    static constexpr int kEndlessBosses = 2;

    struct Job {
        int level = 0;
        int plane = 0;
        int refit = 0;
        int reaction = 0;  // ms
        int run = 0;       // from 0
    };

    explicit Sweep(SweepOptions options);

    // Flies everything and writes the files; the progress line on `err` when it is a
    // terminal, the table on `out`. The process exit code.
    int run(std::FILE* out, std::FILE* err);

    Job jobOf(int index) const;
    // Flies job `index` here; its answer line.
    std::string flyJob(int index) const;
    // Groups the answers of every job into cells, in job order; false when one cannot be read.
    bool cells(const std::vector<std::string>& answers, std::vector<SweepCell>& out, std::string& error) const;

    static std::string encode(const MissionStats& stats);
    static std::optional<SweepRun> decode(const std::string& answer);

    const SweepOptions& options() const { return m_options; }

private:
    SweepOptions m_options;
};

} // namespace platform::sim
