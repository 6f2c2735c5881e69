#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/desktop/FramePacer.h"

using platform::FramePacer;
using std::chrono::milliseconds;

namespace {

// Delays (ms) the pacer asks for when frames end at these times (ms since the start).
std::vector<long> delays(const std::vector<long>& endsMs) {
    FramePacer pacer(milliseconds(16));
    const FramePacer::Clock::time_point start{};
    std::vector<long> out;
    for (long at : endsMs)
        out.push_back(long(std::chrono::duration_cast<milliseconds>(pacer.delayAt(start + milliseconds(at))).count()));
    return out;
}

} // namespace

TEST(FramePacer, SleepsToEachDeadlineAndNeverRacesToCatchUp) {
    const struct {
        const char* name;
        std::vector<long> ends;
        std::vector<long> delays;
    } cases[] = {
        // A driver that returns at once: every frame waits out its interval.
        {"frames that cost nothing", {0, 16, 32, 48}, {16, 16, 16, 16}},
        {"frames that cost part of the interval", {0, 21, 37}, {16, 11, 11}},
        // Past its deadline (32) by less than an interval: no wait, and the next deadline is
        // still 48, so the rhythm holds.
        {"one frame a little late", {0, 36, 40}, {16, 0, 8}},
        // Late by more than an interval: the rhythm starts again from that frame.
        {"a stall", {0, 100, 100, 116}, {16, 0, 16, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(delays(c.ends), c.delays);
    }
}

TEST(FramePacer, ResetStartsTheRhythmAgain) {
    FramePacer pacer(milliseconds(16));
    const FramePacer::Clock::time_point start{};
    pacer.delayAt(start);
    pacer.reset();
    EXPECT_EQ(pacer.delayAt(start + milliseconds(500)), milliseconds(16));
}

TEST(FramePacer, WaitingHoldsTheLoopToItsRate) {
    FramePacer pacer(milliseconds(5));
    const auto begin = FramePacer::Clock::now();
    for (int i = 0; i < 10; ++i) pacer.waitForNextFrame();
    // Ten frames of 5 ms cannot take less than 50 ms (a spinning loop would take none).
    EXPECT_GE(FramePacer::Clock::now() - begin, milliseconds(50));
}
