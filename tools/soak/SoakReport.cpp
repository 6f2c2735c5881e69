/*
 * Turns the figures of a soak into a verdict and into printable text. The verdict first takes the
 * checks that hold for a run of any length, then compares an early window of boss cycles with the
 * last one, and leaves growth unjudged when too few cycles finished. The summary takes that
 * verdict as given and works out the window floors again through the same helpers, with default
 * bounds. Nothing is kept between calls.
 */
#include "tools/soak/SoakReport.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <map>

#include "tools/soak/LeakCheck.h"

namespace {

// Output beyond 511 characters is cut off. The values go through C varargs, so strings must come
// as c_str() and each type must match its pattern.
std::string format(const char* pattern, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// The larger of a fixed slack and a share of the reference. With the default heap bounds 1000 kB
// allows 64 kB, as 5% is only 50, while 2000 kB allows 100 kB.
int64_t allowance(int64_t reference, int64_t slack, double share) {
    return std::max(slack, static_cast<int64_t>(std::llround(share * static_cast<double>(reference))));
}

// The cycle that ended nearest to `seconds`.
const CycleFigures* cycleNear(const SoakFigures& figures, double seconds) {
    const CycleFigures* best = nullptr;
    // The strict comparison keeps the earlier cycle on a tie; with no cycles the result stays
    // null.
    for (const CycleFigures& cycle : figures.cycles)
        if (!best || std::fabs(cycle.endedAt - seconds) < std::fabs(best->endedAt - seconds)) best = &cycle;
    return best;
}

// Folds `pick` over the cycles of a window clipped to those that exist. An empty window returns
// `start` untouched, so `start` must be neutral for the pick: 0 for a maximum, INT64_MAX for a
// minimum.
template <class Pick>
int64_t across(const SoakFigures& figures, size_t first, size_t count, int64_t start, Pick pick) {
    const size_t end = std::min(figures.cycles.size(), first + count);
    int64_t value = start;
    for (size_t i = first; i < end; ++i) value = pick(value, figures.cycles[i]);
    return value;
}

double megabytes(int64_t kb) { return static_cast<double>(kb) / 1024.0; }

} // namespace

long SoakReport::highestFloor(const SoakFigures& figures, size_t first, size_t count) {
    return static_cast<long>(across(figures, first, count, 0, [](int64_t v, const CycleFigures& c) {
        return std::max<int64_t>(v, c.liveLow);
    }));
}

// A window with no cycles gives INT64_MAX, so callers make sure that one exists before using the
// result.
long SoakReport::lowestFloor(const SoakFigures& figures, size_t first, size_t count) {
    return static_cast<long>(across(figures, first, count, INT64_MAX, [](int64_t v, const CycleFigures& c) {
        return std::min<int64_t>(v, c.liveLow);
    }));
}

// Zero-based index. With 10 cycles and 3 compared it is 7, so cycles 8 to 10; with 4 cycles it is
// 1. Comparing before subtracting keeps the unsigned difference from wrapping, and the maximum
// keeps the first cycle out of the window.
size_t SoakReport::lateWindowStart(const SoakFigures& figures, const SoakBounds& bounds) {
    const size_t n = figures.cycles.size();
    return std::max(earlyWindowStart(), n > bounds.cyclesCompared ? n - bounds.cyclesCompared : 0);
}

SoakVerdict SoakReport::judge(const SoakFigures& figures, const SoakBounds& bounds) {
    SoakVerdict verdict;
    // Failures are collected rather than returned at the first, so one report shows them all.
    auto fail = [&verdict](std::string why) {
        verdict.passed = false;
        verdict.failures.push_back(std::move(why));
    };

    if (!figures.stoppedEarly.empty())
        fail(format("the battle stopped after %.2f h: %s", figures.gameSeconds / 3600.0, figures.stoppedEarly.c_str()));
    if (figures.leakChecksThatFound > 0)
        fail(format("%d of %d leak checks found leaks", figures.leakChecksThatFound, figures.leakChecks));
    const long leftBehind = figures.liveAfterTeardown - figures.liveBeforeBattle;
    if (leftBehind > bounds.teardownSlack)
        fail(format("%ld objects outlived the released battle (bound %ld)", leftBehind, bounds.teardownSlack));
    if (figures.livesLost > 0)
        verdict.notes.push_back(format("the plane was lost %d times despite its shield", figures.livesLost));

    // The first cycle is never compared, so the default of 3 compared cycles needs 4. A shorter
    // run returns here with the failures found so far, and its resident memory is not judged
    // either.
    if (figures.cycles.size() < 1 + bounds.cyclesCompared) {
        verdict.notes.push_back(format("only %zu boss cycles: growth is judged from %zu on", figures.cycles.size(),
                                       1 + bounds.cyclesCompared));
        return verdict;
    }
    verdict.growthJudged = true;
    const size_t late = lateWindowStart(figures, bounds);
    // The highest early floor is set against the lowest late one, so growth counts only when every
    // late cycle lies above every early one by more than the slack. Early floors 100, 110, 105 and
    // late floors 140, 138, 150 give 138 - 110 = 28, which exceeds 25 and fails.
    const long earlyFloor = highestFloor(figures, earlyWindowStart(), bounds.cyclesCompared);
    const long lateFloor = lowestFloor(figures, late, bounds.cyclesCompared);
    if (lateFloor - earlyFloor > bounds.liveSlack)
        fail(format("objects alive grew from a floor of %ld to %ld (bound %ld)", earlyFloor, lateFloor,
                    bounds.liveSlack));

    const int64_t earlyHeap = across(figures, earlyWindowStart(), bounds.cyclesCompared, 0,
                                     [](int64_t v, const CycleFigures& c) { return std::max(v, c.heapKb); });
    const int64_t lateHeap = across(figures, late, bounds.cyclesCompared, INT64_MAX,
                                    [](int64_t v, const CycleFigures& c) { return std::min(v, c.heapKb); });
    if (lateHeap - earlyHeap > allowance(earlyHeap, bounds.heapSlackKb, bounds.heapSlackShare))
        fail(format("heap in use grew from %" PRId64 " kB to %" PRId64 " kB", earlyHeap, lateHeap));

    if (figures.gameSeconds < bounds.residentJudgedFromSeconds) {
        verdict.notes.push_back(format("resident memory is judged on runs of %.0f h or more",
                                       bounds.residentJudgedFromSeconds / 3600.0));
    } else if (const CycleFigures* half = cycleNear(figures, figures.gameSeconds / 2)) {
        // The default allowance is 4096 kB up to 200 MB half-way and 2% beyond that: at 300 MB it
        // is 6144 kB.
        if (figures.residentAtEndKb - half->residentKb >
            allowance(half->residentKb, bounds.residentSlackKb, bounds.residentSlackShare))
            fail(format("resident memory grew from %.1f MB half-way to %.1f MB", megabytes(half->residentKb),
                        megabytes(figures.residentAtEndKb)));
    }
    return verdict;
}

std::string SoakReport::cycleLine(const SoakFigures& figures, size_t index) {
    const CycleFigures& c = figures.cycles.at(index);
    return format("  cycle %4zu  boss %d  ended %7.2f h  alive %4ld (floor %4ld, top %4ld)  heap %6" PRId64 " kB  "
                  "resident %7.1f MB",
                  index + 1, c.bossLevel, c.endedAt / 3600.0, c.liveAtEnd, c.liveLow, c.liveHigh, c.heapKb,
                  megabytes(c.residentKb));
}

std::string SoakReport::summary(const SoakFigures& figures, const SoakVerdict& verdict) {
    std::string text;
    auto line = [&text](const std::string& s) { text += s + "\n"; };

    std::map<int, int> bosses;
    for (const CycleFigures& c : figures.cycles) ++bosses[c.bossLevel];
    std::string bossList;
    for (const auto& [level, count] : bosses) bossList += format(" %d:%d", level, count);

    line(format("Endless level, %.2f h of game time (%llu frames)", figures.gameSeconds / 3600.0,
                static_cast<unsigned long long>(figures.frames)));
    line(format("Boss cycles: %zu (boss level:count%s); super-bomb presses %d; planes lost %d; effects played %u",
                figures.cycles.size(), bossList.c_str(), figures.bombsPressed, figures.livesLost,
                figures.effectsPlayed));
    line("Objects alive (engine::Ref::liveCount):");
    line(format("  before the battle %ld, after its set-up %ld, peak %ld (after the first cycle %ld), final %ld, "
                "after the battle is released %ld",
                figures.liveBeforeBattle, figures.liveAtStart, figures.livePeak, figures.livePeakAfterFirstCycle,
                figures.liveFinal, figures.liveAfterTeardown));
    // Both windows leave out the first cycle, so a floor needs a second one; with a single cycle
    // the late minimum would print as INT64_MAX. Ranges are printed from 1 and inclusive: 10
    // cycles give 2-4 and 8-10.
    if (figures.cycles.size() >= 2) {
        const SoakBounds bounds;
        const size_t late = lateWindowStart(figures, bounds);
        line(format("  floor: first cycle %ld, cycles %zu-%zu %ld, last cycles %zu-%zu %ld", figures.cycles[0].liveLow,
                    earlyWindowStart() + 1, std::min(figures.cycles.size(), earlyWindowStart() + bounds.cyclesCompared),
                    highestFloor(figures, earlyWindowStart(), bounds.cyclesCompared), late + 1, figures.cycles.size(),
                    lowestFloor(figures, late, bounds.cyclesCompared)));
    }
    const CycleFigures* first = figures.cycles.empty() ? nullptr : &figures.cycles.front();
    const CycleFigures* half = cycleNear(figures, figures.gameSeconds / 2);
    line("Resident memory (/proc/self/statm):");
    line(format("  start %.1f MB, after the first cycle %.1f MB, half-way %.1f MB, peak %.1f MB, end %.1f MB",
                megabytes(figures.residentAtStartKb), megabytes(first ? first->residentKb : 0),
                megabytes(half ? half->residentKb : 0), megabytes(figures.residentPeakKb),
                megabytes(figures.residentAtEndKb)));
    line(format("Heap in use: start %" PRId64 " kB, on the quietest frame of the first cycle %" PRId64
                " kB and of the last %" PRId64 " kB, end %" PRId64 " kB",
                figures.heapAtStartKb, first ? first->heapKb : 0,
                figures.cycles.empty() ? 0 : figures.cycles.back().heapKb, figures.heapAtEndKb));
    if (LeakCheck::available())
        line(format("Sanitizers: AddressSanitizer with leak checks; %d checks during the run, %d found leaks "
                    "(the last check runs at exit)",
                    figures.leakChecks, figures.leakChecksThatFound));
    else
        line("Sanitizers: none in this build");
    for (const std::string& note : verdict.notes) line("Note: " + note);
    for (const std::string& failure : verdict.failures) line("FAIL: " + failure);
    // Flat is claimed only when nothing failed and two windows were compared; a short run that
    // passes says so instead.
    if (!verdict.passed)
        line("Verdict: FAILED");
    else
        line(verdict.growthJudged ? "Verdict: flat" : "Verdict: nothing failed; too short to judge growth");
    return text;
}
