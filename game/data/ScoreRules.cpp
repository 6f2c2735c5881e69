#include "game/data/ScoreRules.h"

#include <algorithm>

#include "game/data/SafeMath.h"

int ScoreRules::sum(const std::vector<int>& counts) {
    int total = 0;
    for (int n : counts) total = saturatingAdd(total, n);
    return total;
}

int ScoreRules::desPercentage(int destroyed, int sent) {
    if (sent == 0) return 0;
    const float ratio = static_cast<float>(destroyed) * 100.0f / static_cast<float>(sent);
    return std::clamp(truncateToInt(ratio), 0, 100);
}

int ScoreRules::starsGained(int starsBefore, int percentage) {
    // Wide arithmetic: a damaged store may hold any star count.
    const int64_t q = (int64_t{percentage} - 70 - 10 * int64_t{starsBefore}) / 10;
    return q > 0 ? clampToInt(q) : 1;
}

int ScoreRules::countUpPoints(int rewardScore) { return rewardScore > kCountUpStep ? kCountUpStep : rewardScore; }
