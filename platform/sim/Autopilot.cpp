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

// How much of the aim's error is kept from one frame to the next: it drifts over about half a
// second instead of jittering.
constexpr float kAimKeep = 0.97f;
// Seeds the pilot's own noise apart from the mission's seed as the game uses it.
constexpr uint64_t kNoiseSalt = 0x9e3779b97f4a7c15ull;
// The fixed step every runtime takes: the pilot looks once a frame.
constexpr float kFrame = 1.0f / 60.0f;

ThreatMap::Reach reachOf(const Autopilot::Tuning& t) { return {t.margin, t.horizon, t.moveHorizon, t.maxDrag}; }

} // namespace

Autopilot::Tuning Autopilot::tuned(Tuning tuning, const PilotSkill& skill) {
    tuning.maxDrag = std::min(tuning.maxDrag, skill.maxDrag);
    tuning.itemReach *= skill.greed;
    return tuning;
}

Autopilot::Autopilot(const Tuning& tuning, const PilotSkill& skill, uint64_t seed)
    : m_tuning(tuned(tuning, skill)),
      m_skill(skill),
      m_delay(skill.delayFrames(kFrame), skill.reaction * skill.foresight),
      m_noise(seed ^ kNoiseSalt),
      m_threats(reachOf(m_tuning)),
      m_planner(DodgePlanner::Tuning{m_tuning.maxDrag, m_tuning.topY}) {}

// NOTE: the standard library shapes the normal draws; another library would wobble otherwise.
float Autopilot::gaussian(float spread) {
    return spread * std::normal_distribution<float>(0.0f, 1.0f)(m_noise);
}

engine::Vec2 Autopilot::aimAt(engine::Vec2 goal) {
    if (m_skill.aimNoise <= 0.0f) return goal;
    const float fresh = m_skill.aimNoise * std::sqrt(1.0f - kAimKeep * kAimKeep);
    m_aim = m_aim * kAimKeep + engine::Vec2{gaussian(fresh), gaussian(fresh)};
    return goal + m_aim;
}

engine::Vec2 Autopilot::wobble(engine::Vec2 drag) {
    if (m_skill.steerNoise <= 0.0f) return drag;
    drag = drag + engine::Vec2{gaussian(m_skill.steerNoise), gaussian(m_skill.steerNoise)};
    const float reach = length(drag);
    return reach > m_tuning.maxDrag ? drag * (m_tuning.maxDrag / reach) : drag;
}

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

bool Autopilot::wantsBomb(const BattleView& view, const std::vector<Threat>& seen, const DodgePlan& best) const {
    const bool noBomb = m_skill.countsBombs && view.superBombs <= 0;
    if (noBomb || !view.bombButtonShown || m_fBombWait > 0.0f || view.player.invulnerable) return false;
    if (heavyHitAhead(view, best, m_tuning.bombLead)) return true;
    // Every move runs into something at once, and the plane cannot take much more.
    const bool cornered = best.firstContact >= 0.0f && best.firstContact < m_tuning.cornered &&
                          view.player.hitPoints < m_tuning.corneredHealth * static_cast<float>(view.player.maxHitPoints);
    if (cornered) return true;
    int closing = 0;
    const engine::Vec2 p = view.player.position;
    for (const Threat& threat : seen) {
        const float distance = length(threat.center - p);
        if (distance > m_tuning.bombRadius) continue;
        if (distance < m_tuning.bombRadius / 2 || contactTime(threat, p) >= 0.0f) ++closing;
    }
    return closing >= m_tuning.crowdForBomb;
}

// The invincibility skill first (it costs nothing but its cool-down), then a bomb.
std::optional<engine::Vec2> Autopilot::chooseTap(const BattleView& view, const std::vector<Threat>& seen,
                                                 const DodgePlan& best) {
    if (view.wuDiReady && !view.player.invulnerable && heavyHitAhead(view, best, m_tuning.bombLead))
        return view.wuDiButton;
    if (wantsBomb(view, seen, best)) {
        m_fBombWait = m_tuning.bombCooldown;
        return view.bombButton;
    }
    return std::nullopt;
}

PilotMove Autopilot::decide(const BattleView& view, float dt) {
    PilotMove move;
    const std::vector<Threat>& seen = m_delay.see(view.threats);
    m_fBombWait = std::max(0.0f, m_fBombWait - dt);
    if (view.reviveOffered) {
        move.tap = view.declineButton;
        return move;
    }
    if (view.paused || !view.player.present || !view.player.active) return move;
    if (view.gameState != BS_WAVES && view.gameState != BS_BOSS) return move;

    const engine::Vec2 p = view.player.position;
    const engine::Vec2 goal = aimAt(goalOf(view));
    m_threats.gather(seen, p, view.player.hitPoints);
    const DodgePlanner::Choice best = m_planner.choose(m_threats, p, goal, dt, view.player.invulnerable);
    const engine::Vec2 drag = wobble(best.to - p);
    if (drag.x != 0.0f || drag.y != 0.0f) move.drag = drag;
    move.tap = chooseTap(view, seen, best.plan);
    return move;
}

} // namespace platform::sim
