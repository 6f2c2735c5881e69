#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One boss cycle of the endless level: from the (re)start of the schedules until the boss of
// the cycle is gone and the schedules start again.
struct CycleFigures {
    int bossLevel = 0;       // the schedule level whose boss came
    double endedAt = 0;      // game seconds since the battle began
    long liveAtEnd = 0;      // engine::Ref::liveCount() on the frame the schedules restarted
    long liveLow = 0;        // fewest objects alive on any frame of the cycle
    long liveHigh = 0;       // most objects alive on any frame of the cycle
    int64_t residentKb = 0;  // at the end of the cycle
    int64_t heapKb = 0;      // heap in use on the frame of the fewest objects alive
};

// What a soak run measured.
struct SoakFigures {
    uint64_t frames = 0;
    double gameSeconds = 0;
    long liveBeforeBattle = 0;   // with the sheets loaded, before the battle is built
    long liveAtStart = 0;        // after the battle's set-up
    long livePeak = 0;
    long livePeakAfterFirstCycle = 0;
    long liveFinal = 0;          // on the last frame
    long liveAfterTeardown = 0;  // the battle scene released again
    int64_t residentAtStartKb = 0;
    int64_t residentAfterFirstCycleKb = 0;
    int64_t residentPeakKb = 0;
    int64_t residentAtEndKb = 0;
    int64_t heapAtStartKb = 0;
    int64_t heapAtEndKb = 0;
    std::vector<CycleFigures> cycles;
    int bombsPressed = 0;        // super-bomb presses that finished lingering bosses
    int livesLost = 0;           // revives the battle made (the shield should keep this at 0)
    int leakChecks = 0;          // sanitizer leak checks run during the soak
    int leakChecksThatFound = 0;
    unsigned effectsPlayed = 0;
    // Why the battle stopped before the time was up; empty when it ran to the end.
    std::string stoppedEarly;
};
