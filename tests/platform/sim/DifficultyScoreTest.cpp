#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/sim/DifficultyScore.h"

using platform::sim::DifficultyScore;
using Point = DifficultyScore::Point;

TEST(DifficultyScoreTest, TheWilsonIntervalMatchesItsFormula) {
    struct Case {
        int wins, runs;
        double low, high;
    };
    // Published values of the 95 % Wilson score interval.
    for (const Case& c : {Case{0, 10, 0.0, 0.2775}, Case{10, 10, 0.7225, 1.0}, Case{5, 10, 0.2366, 0.7634},
                          Case{14, 20, 0.4810, 0.8545}, Case{1, 2, 0.0945, 0.9055}}) {
        const DifficultyScore::Interval ci = DifficultyScore::wilson(c.wins, c.runs);
        EXPECT_NEAR(ci.low, c.low, 5e-4) << c.wins << "/" << c.runs;
        EXPECT_NEAR(ci.high, c.high, 5e-4) << c.wins << "/" << c.runs;
    }
    const DifficultyScore::Interval none = DifficultyScore::wilson(0, 0);
    EXPECT_EQ(none.low, 0.0);
    EXPECT_EQ(none.high, 1.0);
}

TEST(DifficultyScoreTest, TheDelayAtHalfWonIsFoundBetweenTwoDelays) {
    struct Case {
        const char* what;
        std::vector<Point> points;
        std::optional<double> estimate;
        const char* text;
    };
    const Case cases[] = {
        {"a clean fall", {{0, 20, 20}, {100, 16, 20}, {200, 4, 20}, {300, 0, 20}}, 150.0, "150 ms (117-183)"},
        // A rise with the delay is noise: pooled with its neighbour (10+12 of 40 = 55 %).
        {"a noisy rise", {{0, 20, 20}, {100, 10, 20}, {200, 12, 20}, {300, 0, 20}}, 209.1, nullptr},
        {"never below half", {{0, 10, 10}, {300, 8, 10}}, std::nullopt, "> 300 ms"},
        {"below half from the start", {{0, 3, 10}, {300, 0, 10}}, std::nullopt, "< 0 ms"},
        {"an empty delay is left out", {{0, 10, 10}, {100, 0, 0}, {200, 0, 10}}, 100.0, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<DifficultyScore> score = DifficultyScore::of(c.points);
        ASSERT_TRUE(score) << c.what;
        EXPECT_EQ(score->estimate.has_value(), c.estimate.has_value()) << c.what;
        if (c.estimate && score->estimate) {
            EXPECT_NEAR(*score->estimate, *c.estimate, 0.5) << c.what;
            EXPECT_LE(score->low.delay, *score->estimate) << c.what;
            EXPECT_GE(score->high.delay, *score->estimate) << c.what;
        }
        if (c.text) {
            EXPECT_EQ(score->text(), c.text) << c.what;
        }
    }
    EXPECT_FALSE(DifficultyScore::of({}));
    EXPECT_FALSE(DifficultyScore::of({{0, 0, 0}}));
}

TEST(DifficultyScoreTest, FewerRunsGiveAWiderInterval) {
    const auto wide = DifficultyScore::of({{0, 5, 5}, {100, 4, 5}, {200, 1, 5}, {300, 0, 5}});
    const auto narrow = DifficultyScore::of({{0, 80, 80}, {100, 64, 80}, {200, 16, 80}, {300, 0, 80}});
    ASSERT_TRUE(wide && narrow);
    EXPECT_GT(wide->high.delay - wide->low.delay, narrow->high.delay - narrow->low.delay);
}
