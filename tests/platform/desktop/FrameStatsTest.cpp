#include <gtest/gtest.h>

#include "platform/desktop/FrameStats.h"

using platform::FrameStats;

TEST(FrameStats, SummarisesTheFramesOfItsWindow) {
    FrameStats stats(5.0);
    // Two seconds at 50 frames a second: steps of 1 ms, drawing 2 ms, one slow frame of each;
    // the process used 0.5 s of CPU in those two seconds.
    for (int i = 0; i <= 100; ++i) {
        const double at = i * 0.02;
        stats.addFrame(at, i == 50 ? 0.010 : 0.001, i == 60 ? 0.030 : 0.002, 1.0 + at * 0.25);
    }
    const FrameStats::Summary s = stats.summary();
    EXPECT_EQ(s.frames, 101);
    EXPECT_NEAR(s.framesPerSecond, 50.0, 1e-9);
    EXPECT_NEAR(s.stepMedianMs, 1.0, 1e-9);
    EXPECT_NEAR(s.renderMedianMs, 2.0, 1e-9);
    EXPECT_NEAR(s.stepP99Ms, 1.0, 1e-9) << "one slow frame in a hundred is the 100th percentile";
    EXPECT_NEAR(s.cpuShare, 0.25, 1e-9);
}

TEST(FrameStats, CountsOnlyFramesDrawnAndForgetsOldOnes) {
    FrameStats stats(1.0);
    for (int i = 0; i <= 300; ++i) {
        // Every third frame of a 60 Hz loop brought a new picture.
        stats.addFrame(i / 60.0, 0.0005, i % 3 == 0 ? 0.004 : 0.00001, 0, i % 3 == 0);
    }
    const FrameStats::Summary s = stats.summary();
    EXPECT_EQ(s.frames, 61) << "a one-second window";
    EXPECT_NEAR(s.framesPerSecond, 20.0, 1e-6);
    EXPECT_NEAR(s.renderP99Ms, 4.0, 1e-9);
}

TEST(FrameStats, DescribesASummaryOnOneLine) {
    FrameStats::Summary s;
    s.framesPerSecond = 59.94;
    s.stepMedianMs = 0.412;
    s.stepP99Ms = 0.951;
    s.renderMedianMs = 2.1;
    s.renderP99Ms = 3.519;
    s.cpuShare = 0.137;
    EXPECT_EQ(FrameStats::describe(s), "59.9 fps  step 0.41 / 0.95 ms  draw 2.10 / 3.52 ms  cpu 14 %");
    EXPECT_EQ(FrameStats::describe(FrameStats().summary()), "0.0 fps  step 0.00 / 0.00 ms  draw 0.00 / 0.00 ms  cpu 0 %");
}
