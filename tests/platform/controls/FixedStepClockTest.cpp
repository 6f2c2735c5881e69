#include <gtest/gtest.h>

#include "platform/controls/FixedStepClock.h"

using platform::FixedStepClock;

TEST(FixedStepClock, TurnsFrameTimesIntoWholeSteps) {
    const double step = FixedStepClock::kStep;
    const struct {
        const char* name;
        std::vector<double> frames;
        std::vector<int> steps;
    } cases[] = {
        {"60 Hz display with jitter", {0.0166, 0.0168, 0.0165, 0.0169}, {1, 1, 1, 1}},
        {"120 Hz display", {step / 2, step / 2, step / 2, step / 2}, {0, 1, 0, 1}},
        {"30 Hz display", {step * 2, step * 2}, {2, 2}},
        {"catch up three then drop the lag", {step * 10, step}, {3, 1}},
        {"exactly three behind", {step * 3}, {3}},
        {"clock went backwards or stalled", {-1.0, 0.0, step}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixedStepClock clock;
        std::vector<int> steps;
        for (double f : c.frames) steps.push_back(clock.advance(f));
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(FixedStepClock, NoDriftOverAMinuteOfVsync) {
    FixedStepClock clock;
    int total = 0;
    for (int i = 0; i < 3600; ++i) total += clock.advance(i % 2 ? 0.0175 : 0.0159);
    EXPECT_EQ(total, 3600);
}
