#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/controls/FixedStepClock.h"

using platform::FixedStepClock;

TEST(FixedStepClock, TurnsFrameTimesIntoWholeSteps) {
    const double step = FixedStepClock::kStep;
    const struct {
        const char* name;
        std::vector<double> frames;
        std::vector<int> steps;
        double keptLag = 0;
    } cases[] = {
        {"60 Hz display with jitter", {0.0166, 0.0168, 0.0165, 0.0169}, {1, 1, 1, 1}},
        {"120 Hz display", {step / 2, step / 2, step / 2, step / 2}, {0, 1, 0, 1}},
        {"30 Hz display", {step * 2, step * 2}, {2, 2}},
        {"catch up three then drop the lag", {step * 10, step}, {3, 1}},
        {"exactly three behind", {step * 3}, {3}},
        {"clock went backwards or stalled", {-1.0, 0.0, step}, {0, 0, 1}},
        {"kept lag is run off three steps a frame", {step * 10, step, step, step}, {3, 3, 3, 3}, 0.25},
        {"lag over what is kept is dropped", {step * 30, step, step, step, step, step, step, step, step}, {3, 3, 3, 3, 3, 3, 3, 3, 2}, 15 * step},
        {"kept lag does not let a frame race", {step * 4, step * 4}, {3, 3}, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixedStepClock clock(c.keptLag);
        std::vector<int> steps;
        for (double f : c.frames) steps.push_back(clock.advance(f));
        EXPECT_EQ(steps, c.steps);
    }
}

// A page whose frames come late now and then (a busy machine) keeps real time with kept lag,
// and falls behind by every stall without.
TEST(FixedStepClock, StallsCostGameTimeOnlyWithoutKeptLag) {
    for (const double kept : {0.0, 0.25}) {
        SCOPED_TRACE(kept);
        FixedStepClock clock(kept);
        int total = 0;
        double seconds = 0;
        for (int i = 0; i < 3600; ++i) {
            const double frame = i % 60 == 0 ? 0.1 : 1.0 / 60.0;
            seconds += frame;
            total += clock.advance(frame);
        }
        const int behind = int(std::lround(seconds * 60)) - total;
        if (kept > 0) EXPECT_LE(behind, 1);
        else EXPECT_GE(behind, 60 * 2);
    }
}

// A minute of frames from displays near 60 Hz, with jitter: the steps are the minute's, whatever
// the display's own rate; no frame runs more than two.
TEST(FixedStepClock, StepsKeepRealTimeOnDisplaysNear60Hz) {
    const double step = FixedStepClock::kStep;
    for (const double hertz : {60.0, 59.7, 59.94, 60.3}) {
        SCOPED_TRACE(hertz);
        FixedStepClock clock;
        int total = 0;
        int most = 0;
        const int frames = int(60 * hertz);
        for (int i = 0; i < frames; ++i) {
            const int steps = clock.advance(1 / hertz + (i % 2 ? 0.0008 : -0.0008));
            total += steps;
            most = std::max(most, steps);
        }
        EXPECT_NEAR(total, frames / hertz / step, 1.0);
        EXPECT_LE(most, 2);
    }
}
