#pragma once
#include <array>
#include <cstdint>

// Hit points of a boss's fighting stages, as its hit-point bar counts them. Stage indices are
// 0-based; the stage states 2, 4 and 6 are stages 0, 1 and 2.
class BossStages {
public:
    static constexpr int kMaxStages = 3;

    constexpr BossStages(int first, int second, int third = 0)
        : m_hitPoints{first, second, third}, m_count(third > 0 ? 3 : 2) {}

    constexpr int count() const { return m_count; }
    constexpr int hitPoints(int stage) const { return isStage(stage) ? m_hitPoints[static_cast<size_t>(stage)] : 0; }
    constexpr int total() const { return remainingFrom(0); }
    constexpr bool isLast(int stage) const { return stage == m_count - 1; }
    // Hit points of all the stages after `stage`.
    constexpr int remainingAfter(int stage) const { return remainingFrom(stage + 1); }
    // What the bar shows in `stage` with `hitPoints` left there: this stage's rest plus every
    // later stage, as a percentage of all stages (negative hit points give less than 0).
    constexpr float barPercentage(int stage, int hitPoints) const {
        const int all = total();
        return all > 0 ? 100.0f * static_cast<float>(int64_t{hitPoints} + remainingAfter(stage)) / static_cast<float>(all)
                       : 0.0f;
    }

    // The stage a fighting stage state (2, 4, 6) stands for, or -1.
    static constexpr int stageOf(int stageState) {
        return stageState == 2 || stageState == 4 || stageState == 6 ? stageState / 2 - 1 : -1;
    }

private:
    constexpr bool isStage(int stage) const { return stage >= 0 && stage < m_count; }
    constexpr int remainingFrom(int stage) const {
        int sum = 0;
        for (int i = stage < 0 ? 0 : stage; i < m_count; ++i) sum += m_hitPoints[static_cast<size_t>(i)];
        return sum;
    }

    std::array<int, kMaxStages> m_hitPoints;
    int m_count;
};
