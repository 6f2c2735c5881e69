#include "platform/sim/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battle/BattleTypes.h"
#include "game/player/CPlayerSprite.h"

namespace platform::sim {

namespace {

constexpr engine::Vec2 kPlaneHalf{CPlayerSprite::kWidth / 2, CPlayerSprite::kHeight / 2};
constexpr float kFieldLeft = 20.0f;
constexpr float kFieldRight = 460.0f;
constexpr float kFieldBottom = 30.0f;
constexpr float kFieldTop = 730.0f;  // the HUD bar starts above
constexpr float kPlayerBulletSpeed = 900.0f;
constexpr float kTopOfScreen = 760.0f;

// Cost of a contact: any contact in the look-ahead is bad, a near one far worse; being inside
// a body already is worse the deeper it is, so the plane slides out the shortest way.
constexpr float kContactCost = 200.0f;
constexpr float kNearContactCost = 1800.0f;
constexpr float kDepthCost = 40.0f;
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

// Hysteresis of the aim: the enemy already attacked counts as this much nearer.
constexpr float kKeepTargetBonus = 80.0f;
constexpr float kGroundPenalty = 150.0f;

// The fan of moves weighed every frame: 16 headings at three lengths, and holding still.
constexpr int kHeadings = 16;
constexpr float kStepFractions[] = {0.3f, 0.65f, 1.0f};

float length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Seconds until a plane at `p` moving at `v` meets the field's edge.
float timeToEdge(engine::Vec2 p, engine::Vec2 v) {
    float t = std::numeric_limits<float>::max();
    if (v.x > 0) t = std::min(t, (kFieldRight - p.x) / v.x);
    if (v.x < 0) t = std::min(t, (kFieldLeft - p.x) / v.x);
    if (v.y > 0) t = std::min(t, (kFieldTop - p.y) / v.y);
    if (v.y < 0) t = std::min(t, (kFieldBottom - p.y) / v.y);
    return std::max(t, 0.0f);
}

} // namespace

float Autopilot::contactTime(const Threat& threat, engine::Vec2 p, engine::Vec2 planeVelocity, float horizon) const {
    const engine::Vec2 half{threat.half.x + kPlaneHalf.x + m_tuning.margin, threat.half.y + kPlaneHalf.y + m_tuning.margin};
    const engine::Vec2 d = threat.center - p;
    const engine::Vec2 v = threat.velocity - planeVelocity;
    float lo = 0.0f, hi = horizon;
    // Overlap on one axis holds while |d + v t| < h.
    const auto axis = [&lo, &hi](float dist, float speed, float h) {
        if (std::fabs(speed) < 1e-3f) return std::fabs(dist) < h;
        float a = (-h - dist) / speed, b = (h - dist) / speed;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        return lo <= hi;
    };
    if (!axis(d.x, v.x, half.x) || !axis(d.y, v.y, half.y)) return -1.0f;
    return lo;
}

float Autopilot::overlapDepth(const Threat& threat, engine::Vec2 p) const {
    const float reachX = threat.half.x + kPlaneHalf.x + m_tuning.margin;
    const float reachY = threat.half.y + kPlaneHalf.y + m_tuning.margin;
    return std::max(0.0f, std::min(reachX - std::fabs(threat.center.x - p.x), reachY - std::fabs(threat.center.y - p.y)));
}

Autopilot::Plan Autopilot::hold(const std::vector<Threat>& threats, engine::Vec2 p) const {
    Plan plan;
    for (const Threat& threat : threats) {
        const float t = contactTime(threat, p, {}, m_tuning.horizon);
        if (t < 0.0f) continue;
        const float nearness = 1.0f - t / m_tuning.horizon;
        plan.danger += kContactCost + kNearContactCost * nearness * nearness;
        if (t == 0.0f) plan.danger += kDepthCost * overlapDepth(threat, p);
        if (plan.firstContact < 0.0f || t < plan.firstContact) plan.firstContact = t;
    }
    return plan;
}

Autopilot::Plan Autopilot::keepGoing(const std::vector<Threat>& threats, engine::Vec2 p, engine::Vec2 velocity,
                                     float dt) const {
    const float horizon = std::min(m_tuning.moveHorizon, timeToEdge(p, velocity));
    // Bullets move and hit before the next drag does: the plane waits at `p` for their first
    // step, so it flies as if it had set off one frame later.
    const engine::Vec2 start = p - velocity * dt;
    Plan plan;
    if (horizon <= 0.0f) {
        plan.danger = std::numeric_limits<float>::max();
        return plan;
    }
    for (const Threat& threat : threats) {
        const float t = contactTime(threat, start, velocity, horizon);
        if (t < 0.0f) continue;
        const float nearness = 1.0f - t / m_tuning.moveHorizon;
        plan.danger += kContactCost + kNearContactCost * nearness * nearness;
        if (t == 0.0f) plan.danger += kDepthCost * overlapDepth(threat, p);
        if (plan.firstContact < 0.0f || t < plan.firstContact) plan.firstContact = t;
    }
    return plan;
}

// The better of the two plans after moving from `from` to `to` in one frame; a heading is
// only kept at full speed.
Autopilot::Plan Autopilot::judge(engine::Vec2 from, engine::Vec2 to, float dt, bool fullSpeed) const {
    Plan plan = hold(m_nearHold, to);
    const engine::Vec2 step = to - from;
    if (fullSpeed && plan.danger > 0.0f && dt > 0 && (step.x != 0 || step.y != 0)) {
        const Plan going = keepGoing(m_near, to, step * (1.0f / dt), dt);
        if (going.danger < plan.danger) plan = going;
    }
    if (m_bShielded) plan.danger *= kShieldedDanger;
    return plan;
}

float Autopilot::danger(const BattleView& view, engine::Vec2 p) const {
    const float sum = hold(view.threats, p).danger;
    return view.player.invulnerable ? sum * kShieldedDanger : sum;
}

void Autopilot::gatherNear(const BattleView& view) {
    m_near.clear();
    m_nearHold.clear();
    const engine::Vec2 p = view.player.position;
    // What a heading kept after this frame's move can meet, and what a move held can meet.
    const float reach = m_tuning.maxDrag * (1.0f + 60.0f * m_tuning.moveHorizon) + 1.0f;
    const float holdReach = m_tuning.maxDrag + 1.0f;
    for (const Threat& threat : view.threats) {
        Threat grown = threat;
        grown.half.x += reach;
        grown.half.y += reach;
        if (contactTime(grown, p, {}, m_tuning.moveHorizon) < 0.0f) continue;
        m_near.push_back(threat);
        grown.half = {threat.half.x + holdReach, threat.half.y + holdReach};
        if (contactTime(grown, p, {}, m_tuning.horizon) >= 0.0f) m_nearHold.push_back(threat);
    }
}

float Autopilot::place(const BattleView& view, engine::Vec2 p, engine::Vec2 goal) const {
    const engine::Vec2 from = view.player.position;
    const float tooHigh = std::max(0.0f, p.y - m_tuning.topY);
    const float tooLow = std::max(0.0f, kFloorY - p.y);
    const float aside = std::max({0.0f, kFieldLeft + kSideMargin - p.x, p.x - (kFieldRight - kSideMargin)});
    return kWeightX * std::fabs(p.x - goal.x) + kWeightY * std::fabs(p.y - goal.y) + kWeightMove * length(p - from) +
           kHeightCost * tooHigh + kFloorCost * tooLow + kSideCost * aside;
}

const Target* Autopilot::chooseTarget(const BattleView& view) {
    const engine::Vec2 p = view.player.position;
    const Target* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Target& target : view.targets) {
        // The guns fire upward: what is below the plane or off the top cannot be hit.
        if (target.center.y < p.y + kPlaneHalf.y || target.center.y > kTopOfScreen) continue;
        float score = (target.center.y - p.y) + 0.7f * std::fabs(target.center.x - p.x);
        if (target.ground) score += kGroundPenalty;
        if (target.node == m_target.get()) score -= kKeepTargetBonus;
        if (score < bestScore) {
            bestScore = score;
            best = &target;
        }
    }
    m_target = best ? best->node : nullptr;
    return best;
}

std::optional<engine::Vec2> Autopilot::chooseItem(const BattleView& view) const {
    const engine::Vec2 p = view.player.position;
    std::optional<engine::Vec2> best;
    float bestDistance = m_tuning.itemReach;
    for (const SeenItem& item : view.items) {
        // High up is where the enemies arrive: not worth the trip.
        if (item.center.y > m_tuning.itemTopY) continue;
        const float distance = length(item.center - p);
        if (distance >= bestDistance) continue;
        // Aim where it will be when the plane gets there.
        const float lead = std::min(distance / (m_tuning.maxDrag * 60.0f), 0.5f);
        best = item.center + item.velocity * lead;
        bestDistance = distance;
    }
    return best;
}

engine::Vec2 Autopilot::goalOf(const BattleView& view) {
    const engine::Vec2 p = view.player.position;
    if (auto item = chooseItem(view)) return *item;
    if (const Target* target = chooseTarget(view)) {
        const float lead = (target->center.y - p.y) / kPlayerBulletSpeed;
        return {target->center.x + target->velocity.x * lead, m_tuning.cruiseY};
    }
    return {240.0f, m_tuning.cruiseY};
}

bool Autopilot::wantsBomb(const BattleView& view, const Plan& best) const {
    if (view.superBombs <= 0 || !view.bombButtonShown || m_fBombWait > 0.0f || view.player.invulnerable) return false;
    // Every move runs into something at once, and the plane cannot take much more.
    const bool cornered = best.firstContact >= 0.0f && best.firstContact < m_tuning.cornered &&
                          view.player.hitPoints < m_tuning.corneredHealth * static_cast<float>(view.player.maxHitPoints);
    if (cornered) return true;
    int closing = 0;
    const engine::Vec2 p = view.player.position;
    for (const Threat& threat : view.threats) {
        const float distance = length(threat.center - p);
        if (distance > m_tuning.bombRadius) continue;
        if (distance < m_tuning.bombRadius / 2 || contactTime(threat, p) >= 0.0f) ++closing;
    }
    return closing >= m_tuning.crowdForBomb;
}

PilotMove Autopilot::decide(const BattleView& view, float dt) {
    PilotMove move;
    m_fBombWait = std::max(0.0f, m_fBombWait - dt);
    if (view.reviveOffered) {
        move.tap = view.declineButton;
        return move;
    }
    if (view.paused || !view.player.present || !view.player.active) return move;
    if (view.gameState != BS_WAVES && view.gameState != BS_BOSS) return move;

    const engine::Vec2 p = view.player.position;
    const engine::Vec2 goal = goalOf(view);
    gatherNear(view);
    m_bShielded = view.player.invulnerable;
    engine::Vec2 best = p;
    Plan bestPlan = judge(p, p, dt, false);
    float bestCost = bestPlan.danger + place(view, p, goal);
    for (int h = 0; h < kHeadings; ++h) {
        const float angle = 6.2831853f * static_cast<float>(h) / kHeadings;
        for (float fraction : kStepFractions) {
            const float reach = m_tuning.maxDrag * fraction;
            engine::Vec2 c{p.x + reach * std::cos(angle), p.y + reach * std::sin(angle)};
            c.x = std::clamp(c.x, kFieldLeft, kFieldRight);
            c.y = std::clamp(c.y, kFieldBottom, kFieldTop);
            const Plan plan = judge(p, c, dt, fraction == 1.0f);
            const float cost = plan.danger + place(view, c, goal);
            if (cost < bestCost) {
                bestCost = cost;
                bestPlan = plan;
                best = c;
            }
        }
    }
    if (best.x != p.x || best.y != p.y) move.drag = best - p;
    if (view.bombButtonShown && wantsBomb(view, bestPlan)) {
        move.tap = view.bombButton;
        m_fBombWait = m_tuning.bombCooldown;
    }
    return move;
}

} // namespace platform::sim
