#pragma once
#include <vector>

// The arithmetic of the level's rewards, apart from where its numbers are kept.
class ScoreRules {
public:
    static constexpr int kMaxLevelStars = 3;
    static constexpr int kBonusPerDestroyed = 10;
    static constexpr int kCountUpStep = 100;

    static int sum(const std::vector<int>& counts);
    // truncate(destroyed x 100 / sent) in single precision, clamped to 0..100; 0 when
    // nothing was sent in.
    static int desPercentage(int destroyed, int sent);
    // Stars a cleared level gains when it holds `starsBefore` (< 3) stars: one per 10 %
    // above 70 % + 10 % per star already held, and at least one.
    static int starsGained(int starsBefore, int percentage);

    // The bonus points one count-up step moves into the score (all of `rewardScore` up to 100).
    static int countUpPoints(int rewardScore);
};
