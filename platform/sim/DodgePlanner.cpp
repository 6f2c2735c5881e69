#include "platform/sim/DodgePlanner.h"

#include <algorithm>
#include <cmath>

#include "platform/sim/PilotField.h"

namespace platform::sim {

namespace {

// While the iron curtain holds, bullets only steer the plane a little.
constexpr float kShieldedDanger = 0.05f;

// Where the plane likes to be, in cost per point: on the goal; not high up (where enemies
// arrive), not at the bottom edge (nowhere left to back off to); without needless moves.
constexpr float kWeightX = 1.0f;
constexpr float kWeightY = 0.4f;
constexpr float kWeightMove = 0.05f;
constexpr float kHeightCost = 6.0f;
constexpr float kFloorY = 90.0f;
constexpr float kFloorCost = 8.0f;
constexpr float kSideMargin = 50.0f;  // from the side edges, where rockets corner the plane
constexpr float kSideCost = 3.0f;

// The fan of moves weighed every frame: 16 headings at three lengths, and holding still.
constexpr int kHeadings = 16;
constexpr float kStepFractions[] = {0.3f, 0.65f, 1.0f};

float length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

} // namespace

float DodgePlanner::place(engine::Vec2 from, engine::Vec2 p, engine::Vec2 goal) const {
    const float tooHigh = std::max(0.0f, p.y - m_tuning.topY);
    const float tooLow = std::max(0.0f, kFloorY - p.y);
    const float aside =
        std::max({0.0f, PilotField::kLeft + kSideMargin - p.x, p.x - (PilotField::kRight - kSideMargin)});
    return kWeightX * std::fabs(p.x - goal.x) + kWeightY * std::fabs(p.y - goal.y) + kWeightMove * length(p - from) +
           kHeightCost * tooHigh + kFloorCost * tooLow + kSideCost * aside;
}

// The better of the two plans after moving from `from` to `to` in one frame; a heading is
// only kept at full speed.
DodgePlan DodgePlanner::judge(const ThreatMap& threats, engine::Vec2 from, engine::Vec2 to, float dt, bool fullSpeed,
                              bool shielded) const {
    DodgePlan plan = threats.hold(to);
    const engine::Vec2 step = to - from;
    if (fullSpeed && plan.danger > 0.0f && dt > 0 && (step.x != 0 || step.y != 0)) {
        const DodgePlan going = threats.keepGoing(to, step * (1.0f / dt), dt);
        if (going.danger < plan.danger) plan = going;
    }
    if (shielded) plan.danger *= kShieldedDanger;
    return plan;
}

DodgePlanner::Choice DodgePlanner::choose(const ThreatMap& threats, engine::Vec2 from, engine::Vec2 goal, float dt,
                                          bool shielded) const {
    Choice best{from, judge(threats, from, from, dt, false, shielded)};
    float bestCost = best.plan.danger + place(from, from, goal);
    for (int h = 0; h < kHeadings; ++h) {
        const float angle = 6.2831853f * static_cast<float>(h) / kHeadings;
        for (float fraction : kStepFractions) {
            const float reach = m_tuning.maxDrag * fraction;
            engine::Vec2 c{from.x + reach * std::cos(angle), from.y + reach * std::sin(angle)};
            c.x = std::clamp(c.x, PilotField::kLeft, PilotField::kRight);
            c.y = std::clamp(c.y, PilotField::kBottom, PilotField::kTop);
            const DodgePlan plan = judge(threats, from, c, dt, fraction == 1.0f, shielded);
            const float cost = plan.danger + place(from, c, goal);
            if (cost < bestCost) {
                bestCost = cost;
                best = {c, plan};
            }
        }
    }
    return best;
}

} // namespace platform::sim
