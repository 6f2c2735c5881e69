#include "platform/sim/SweepComparison.h"

#include <algorithm>

namespace platform::sim {

namespace {

CellDifference differenceOf(const SweepCell& a, const SweepCell& b) {
    CellDifference d;
    d.level = a.level;
    d.plane = a.plane;
    d.refit = a.refit;
    d.reaction = a.reaction;
    d.runs = static_cast<int>(a.runs.size());
    d.successRate = {a.successRate(), b.successRate()};
    for (size_t i = 0; i < kSweepFigureCount; ++i) d.means[i] = {a.mean(kSweepFigures[i].of), b.mean(kSweepFigures[i].of)};
    const size_t paired = std::min(a.runs.size(), b.runs.size());
    for (size_t r = 0; r < paired; ++r) {
        d.gained += !a.runs[r].succeeded() && b.runs[r].succeeded();
        d.lost += a.runs[r].succeeded() && !b.runs[r].succeeded();
    }
    return d;
}

} // namespace

SweepComparison SweepComparison::of(SweepSide a, const std::vector<SweepCell>& cellsA, SweepSide b,
                                    const std::vector<SweepCell>& cellsB) {
    SweepComparison c;
    c.a = std::move(a);
    c.b = std::move(b);
    int runs = 0, succeededA = 0, succeededB = 0;
    for (size_t i = 0; i < std::min(cellsA.size(), cellsB.size()); ++i) {
        c.cells.push_back(differenceOf(cellsA[i], cellsB[i]));
        runs += static_cast<int>(cellsA[i].runs.size());
        succeededA += cellsA[i].succeeded();
        succeededB += cellsB[i].succeeded();
        c.gained += c.cells.back().gained;
        c.lost += c.cells.back().lost;
    }
    if (runs > 0) c.successRate = {succeededA / double(runs), succeededB / double(runs)};
    return c;
}

} // namespace platform::sim
