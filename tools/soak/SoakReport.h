#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/soak/SoakFigures.h"

// How much a soak may drift once its first boss cycle is over before it counts as growth.
struct SoakBounds {
    size_t cyclesCompared = 3;    // cycles in each of the two windows compared
    long liveSlack = 25;          // objects
    // Objects alive after the battle is released (its cached animations dropped) that were not
    // before it: the pictures it loads into the texture cache, its background and two digit
    // fonts; measured after runs of 2.5 minutes to 4 hours.
    long teardownSlack = 3;
    int64_t heapSlackKb = 64;
    double heapSlackShare = 0.05;
    int64_t residentSlackKb = 4096;
    double residentSlackShare = 0.02;
    // The resident set is judged over the second half of runs at least this long: under
    // AddressSanitizer it climbs for about the first game hour while the sanitizer's
    // quarantine of freed blocks fills.
    double residentJudgedFromSeconds = 4.0 * 3600.0;
};

struct SoakVerdict {
    bool passed = true;
    bool growthJudged = false;  // enough boss cycles to compare two windows
    std::vector<std::string> failures;
    std::vector<std::string> notes;
};

// Judges and prints a soak's figures. Growth is measured between two windows of boss cycles:
// the ones right after the first cycle and the last ones. A window's floor of objects is the
// fewest alive on any frame of its cycles; the floor stays put while nothing leaks, whatever
// happens to be flying when a cycle ends.
class SoakReport {
public:
    static SoakVerdict judge(const SoakFigures& figures, const SoakBounds& bounds = {});
    static std::string summary(const SoakFigures& figures, const SoakVerdict& verdict);
    static std::string cycleLine(const SoakFigures& figures, size_t index);

    // Cycles [first, first + count) clipped to what exists.
    static long highestFloor(const SoakFigures& figures, size_t first, size_t count);
    static long lowestFloor(const SoakFigures& figures, size_t first, size_t count);
    // The cycle windows compared: right after the first cycle, and the last ones.
    static size_t earlyWindowStart() { return 1; }
    static size_t lateWindowStart(const SoakFigures& figures, const SoakBounds& bounds);
};
