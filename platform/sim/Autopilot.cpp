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
constexpr float kPlayerBulletSpeed = 900.0f;

// Cost of a contact: any contact in the look-ahead is bad, a near one far worse.
constexpr float kContactCost = 200.0f;
constexpr float kNearContactCost = 1800.0f;
// While the iron curtain holds, bullets only steer the plane a little.
constexpr float kShieldedDanger = 0.05f;
constexpr float kWeightX = 1.0f;
constexpr float kWeightY = 0.4f;
constexpr float kWeightMove = 0.05f;
// Hysteresis of the aim: the enemy already attacked counts as this much nearer.
constexpr float kKeepTargetBonus = 80.0f;
constexpr float kGroundPenalty = 150.0f;
constexpr float kTopOfScreen = 760.0f;

// The fan of moves weighed every frame: 16 headings at three lengths, and holding still.
constexpr int kHeadings = 16;
constexpr float kStepFractions[] = {0.3f, 0.65f, 1.0f};

float length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

} // namespace

float Autopilot::contactTime(const Threat& threat, engine::Vec2 p) const {
    const engine::Vec2 half{threat.half.x + kPlaneHalf.x + m_tuning.margin, threat.half.y + kPlaneHalf.y + m_tuning.margin};
    const engine::Vec2 d = threat.center - p;
    float lo = 0.0f, hi = m_tuning.horizon;
    // Overlap on one axis holds while |d + v t| < h.
    const auto axis = [&lo, &hi](float dist, float speed, float h) {
        if (std::fabs(speed) < 1e-3f) return std::fabs(dist) < h;
        float a = (-h - dist) / speed, b = (h - dist) / speed;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        return lo <= hi;
    };
    if (!axis(d.x, threat.velocity.x, half.x) || !axis(d.y, threat.velocity.y, half.y)) return -1.0f;
    return lo;
}

float Autopilot::danger(const BattleView& view, engine::Vec2 p) const {
    return danger(view.threats, view.player.invulnerable, p);
}

float Autopilot::danger(const std::vector<Threat>& threats, bool invulnerable, engine::Vec2 p) const {
    float sum = 0.0f;
    for (const Threat& threat : threats) {
        const float t = contactTime(threat, p);
        if (t < 0.0f) continue;
        const float nearness = 1.0f - t / m_tuning.horizon;
        sum += kContactCost + kNearContactCost * nearness * nearness;
    }
    return invulnerable ? sum * kShieldedDanger : sum;
}

void Autopilot::gatherNear(const BattleView& view) {
    m_near.clear();
    const engine::Vec2 p = view.player.position;
    for (const Threat& threat : view.threats) {
        Threat grown = threat;
        grown.half.x += m_tuning.maxDrag + 1.0f;
        grown.half.y += m_tuning.maxDrag + 1.0f;
        if (contactTime(grown, p) >= 0.0f) m_near.push_back(threat);
    }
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

float Autopilot::cost(const BattleView& view, engine::Vec2 p, engine::Vec2 goal) const {
    const engine::Vec2 from = view.player.position;
    return danger(m_near, view.player.invulnerable, p) + kWeightX * std::fabs(p.x - goal.x) + kWeightY * std::fabs(p.y - goal.y) +
           kWeightMove * length(p - from);
}

bool Autopilot::wantsBomb(const BattleView& view) const {
    if (view.superBombs <= 0 || !view.bombButtonShown || !view.player.active || m_fBombWait > 0.0f) return false;
    if (view.player.invulnerable) return false;
    int closing = 0;
    const engine::Vec2 p = view.player.position;
    for (const Threat& threat : view.threats) {
        if (length(threat.center - p) > m_tuning.bombRadius) continue;
        if (contactTime(threat, p) >= 0.0f || length(threat.center - p) < m_tuning.bombRadius / 2) ++closing;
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
    engine::Vec2 best = p;
    float bestCost = cost(view, p, goal);
    for (int h = 0; h < kHeadings; ++h) {
        const float angle = 6.2831853f * static_cast<float>(h) / kHeadings;
        for (float fraction : kStepFractions) {
            const float reach = m_tuning.maxDrag * fraction;
            engine::Vec2 c{p.x + reach * std::cos(angle), p.y + reach * std::sin(angle)};
            c.x = std::clamp(c.x, kFieldLeft, kFieldRight);
            c.y = std::clamp(c.y, kFieldBottom, m_tuning.topY);
            const float candidateCost = cost(view, c, goal);
            if (candidateCost < bestCost) {
                bestCost = candidateCost;
                best = c;
            }
        }
    }
    if (best.x != p.x || best.y != p.y) move.drag = best - p;
    if (wantsBomb(view)) {
        move.tap = view.bombButton;
        m_fBombWait = m_tuning.bombCooldown;
    }
    return move;
}

} // namespace platform::sim
