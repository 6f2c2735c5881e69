#include "platform/sim/DifficultyScore.h"

#include <algorithm>
#include <cmath>

namespace platform::sim {

namespace {

constexpr double kHalf = 0.5;

struct Block {
    double wins = 0;
    double runs = 0;
    size_t count = 0;  // points pooled
};

// Pool adjacent points whose rate rises with the delay until the rates fall; every point gets
// the wins and runs of its pool.
std::vector<DifficultyScore::Point> falling(const std::vector<DifficultyScore::Point>& points) {
    std::vector<Block> blocks;
    for (const auto& p : points) {
        blocks.push_back({double(p.wins), double(p.runs), 1});
        while (blocks.size() > 1) {
            const Block& b = blocks.back();
            const Block& a = blocks[blocks.size() - 2];
            if (a.wins * b.runs >= b.wins * a.runs) break;  // a's rate is at least b's
            const Block merged{a.wins + b.wins, a.runs + b.runs, a.count + b.count};
            blocks.pop_back();
            blocks.back() = merged;
        }
    }
    std::vector<DifficultyScore::Point> out;
    size_t i = 0;
    for (const Block& b : blocks)
        for (size_t k = 0; k < b.count; ++k, ++i)
            out.push_back({points[i].delay, static_cast<int>(std::lround(b.wins)), static_cast<int>(std::lround(b.runs))});
    return out;
}

// Where `rate` first falls under 50 % between two delays, by straight-line interpolation;
// open below the first delay when it starts under, open above the last when it never falls.
template <class Rate>
DifficultyScore::Bound crossing(const std::vector<DifficultyScore::Point>& points, Rate rate) {
    if (rate(points.front()) < kHalf) return {double(points.front().delay), true};
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double a = rate(points[i]), b = rate(points[i + 1]);
        if (b >= kHalf) continue;
        const double t = a > b ? (a - kHalf) / (a - b) : 0.0;
        return {points[i].delay + t * (points[i + 1].delay - points[i].delay), false};
    }
    return {double(points.back().delay), true};
}

std::string ms(double delay) { return std::to_string(std::lround(delay)); }

} // namespace

DifficultyScore::Interval DifficultyScore::wilson(int wins, int runs, double z) {
    if (runs <= 0) return {0.0, 1.0};
    const double n = runs, p = wins / n, z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double spread = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    return {std::max(0.0, centre - spread), std::min(1.0, centre + spread)};
}

std::optional<DifficultyScore> DifficultyScore::of(const std::vector<Point>& points) {
    std::vector<Point> flown;
    for (const Point& p : points)
        if (p.runs > 0) flown.push_back(p);
    if (flown.empty()) return std::nullopt;
    const std::vector<Point> pooled = falling(flown);
    DifficultyScore score;
    const Bound middle = crossing(pooled, [](const Point& p) { return double(p.wins) / p.runs; });
    score.belowFirst = middle.open && double(pooled.front().wins) / pooled.front().runs < kHalf;
    if (!middle.open) score.estimate = middle.delay;
    score.low = crossing(pooled, [](const Point& p) { return wilson(p.wins, p.runs).low; });
    score.high = crossing(pooled, [](const Point& p) { return wilson(p.wins, p.runs).high; });
    if (score.estimate) {
        score.low.delay = std::min(score.low.delay, *score.estimate);
        score.high.delay = std::max(score.high.delay, *score.estimate);
    }
    return score;
}

namespace {

// Built by appending: g++ 12 at -O3 takes "literal" + std::string for an overlapping copy.
std::string bound(const char* sign, double delay) {
    std::string text = sign;
    text += ms(delay);
    return text;
}

} // namespace

std::string DifficultyScore::text() const {
    if (belowFirst) return bound("< ", low.delay) + " ms";
    if (!estimate) return bound("> ", high.delay) + " ms";
    const std::string from = bound(low.open ? "<" : "", low.delay);
    const std::string to = bound(high.open ? ">" : "", high.delay);
    return ms(*estimate) + " ms (" + from + "-" + to + ")";
}

} // namespace platform::sim
