#include "platform/sim/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battle/BattleTypes.h"
#include "platform/sim/PilotField.h"

namespace platform::sim {

namespace {

constexpr float kPlayerBulletSpeed = 900.0f;
constexpr float kTopOfScreen = 760.0f;
// While the iron curtain holds, bullets only steer the plane a little.
constexpr float kShieldedDanger = 0.05f;

// Hysteresis of the aim: the enemy already attacked counts as this much nearer.
constexpr float kKeepTargetBonus = 80.0f;
constexpr float kGroundPenalty = 150.0f;

float length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

ThreatMap::Reach reachOf(const Autopilot::Tuning& t) { return {t.margin, t.horizon, t.moveHorizon, t.maxDrag}; }

} // namespace

Autopilot::Autopilot(const Tuning& tuning)
    : m_tuning(tuning), m_threats(reachOf(tuning)), m_planner(DodgePlanner::Tuning{tuning.maxDrag, tuning.topY}) {}

float Autopilot::danger(const BattleView& view, engine::Vec2 p) const {
    ThreatMap all(reachOf(m_tuning));
    all.gather(view.threats, p, view.player.hitPoints);
    const float sum = all.hold(p).danger;
    return view.player.invulnerable ? sum * kShieldedDanger : sum;
}

const Target* Autopilot::chooseTarget(const BattleView& view) {
    const engine::Vec2 p = view.player.position;
    const Target* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Target& target : view.targets) {
        // The guns fire upward: what is below the plane or off the top cannot be hit.
        if (target.center.y < p.y + PilotField::kPlaneHalf.y || target.center.y > kTopOfScreen) continue;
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

// Even the best move runs into a hit, within `within` seconds, that takes what the plane has
// left or a large share of its full hit points.
bool Autopilot::heavyHitAhead(const BattleView& view, const DodgePlan& best, float within) const {
    if (best.firstContact < 0.0f || best.firstContact > within) return false;
    const float full = static_cast<float>(view.player.maxHitPoints);
    return best.damage >= view.player.hitPoints || static_cast<float>(best.damage) >= m_tuning.heavyHit * full;
}

bool Autopilot::wantsBomb(const BattleView& view, const DodgePlan& best) const {
    if (view.superBombs <= 0 || !view.bombButtonShown || m_fBombWait > 0.0f || view.player.invulnerable) return false;
    if (heavyHitAhead(view, best, m_tuning.bombLead)) return true;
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

// The invincibility skill first (it costs nothing but its cool-down), then a bomb.
std::optional<engine::Vec2> Autopilot::chooseTap(const BattleView& view, const DodgePlan& best) {
    if (view.wuDiReady && !view.player.invulnerable && heavyHitAhead(view, best, m_tuning.bombLead))
        return view.wuDiButton;
    if (wantsBomb(view, best)) {
        m_fBombWait = m_tuning.bombCooldown;
        return view.bombButton;
    }
    return std::nullopt;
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
    m_threats.gather(view.threats, p, view.player.hitPoints);
    const DodgePlanner::Choice best = m_planner.choose(m_threats, p, goal, dt, view.player.invulnerable);
    if (best.to.x != p.x || best.to.y != p.y) move.drag = best.to - p;
    move.tap = chooseTap(view, best.plan);
    return move;
}

} // namespace platform::sim
