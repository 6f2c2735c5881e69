#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/sim/Sweep.h"
#include "platform/sim/SweepFigures.h"

namespace platform::sim {

// One figure on side A and on side B.
struct FigurePair {
    double a = 0;
    double b = 0;
    double change() const { return b - a; }
};

// One level x plane x refit x reaction delay flown on both sides with the same seeds and pilot.
struct CellDifference {
    int level = 0;
    int plane = 0;
    int refit = 0;
    int reaction = 0;  // ms
    int runs = 0;
    FigurePair successRate;                           // 0..1
    std::array<FigurePair, kSweepFigureCount> means;  // by kSweepFigures
    int gained = 0;  // runs that succeed on B and not on A with the same seed
    int lost = 0;    // runs that succeed on A and not on B
};

// An A/B sweep: two ConfigData documents flown on the same missions and seeds, cell by cell.
// Plain data, so any report can take it; CompareReport writes it as a table, CSV and JSON.
struct SweepComparison {
    SweepSide a;
    SweepSide b;
    std::vector<CellDifference> cells;  // in job order
    FigurePair successRate;             // over every run of every cell
    int gained = 0;
    int lost = 0;

    // Of the two sides' cells, which list the same combinations in the same order.
    static SweepComparison of(SweepSide a, const std::vector<SweepCell>& cellsA, SweepSide b,
                              const std::vector<SweepCell>& cellsB);
};

} // namespace platform::sim
