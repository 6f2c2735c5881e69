#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "platform/sim/BattleView.h"
#include "platform/sim/DodgePlanner.h"
#include "platform/sim/PilotSkill.h"
#include "platform/sim/ThreatDelay.h"
#include "platform/sim/ThreatMap.h"

namespace platform::sim {

// What the pilot's hand does this frame: tap somewhere first (the super-bomb button, the
// invincibility button, the revive offer's decline button), then drag the finger by `drag`.
struct PilotMove {
    std::optional<engine::Vec2> tap;
    std::optional<engine::Vec2> drag;
};

// Flies the plane the way a player does: looks at the battle (BattleView) and answers with a
// finger drag. Each frame it chooses where it wants to be (the power-up it goes for, or under
// the enemy it attacks), maps the threats that can reach it (ThreatMap) and lets the
// DodgePlanner pick the move. When a heavy hit is coming that no move avoids it fires the
// invincibility skill or a super bomb; it also bombs when bullets close in from many sides,
// and declines revive offers. A PilotSkill makes it human: it sees the threats late (the
// ThreatDelay), means to be a little off its goal, wobbles, moves slower and strays less for
// power-ups; its noise comes from a generator of its own, so the game's draws stay the same.
class Autopilot {
public:
    struct Tuning {
        float maxDrag = 14.0f;        // points per frame: a quick swipe
        float horizon = 0.45f;        // seconds looked ahead when holding still
        float moveHorizon = 0.7f;     // seconds looked ahead when keeping a heading
        float margin = 5.0f;          // points kept between the plane's box and a threat's
        float cruiseY = 130.0f;       // where the plane waits below its target
        float topY = 470.0f;          // it climbs higher only to get out of a trap
        float itemTopY = 420.0f;      // power-ups above this are left alone
        float itemReach = 420.0f;     // and so are those further away
        int crowdForBomb = 7;         // bullets about to arrive that call for a bomb
        float bombRadius = 110.0f;
        float cornered = 0.1f;        // a contact this close on every move calls for a bomb...
        float corneredHealth = 0.6f;  // ...when the plane has less than this share of its hit points
        float heavyHit = 0.5f;        // a hit of this share of the full hit points (or a lethal one)...
        float bombLead = 0.75f;       // ...this close on the best move calls for the invincibility skill or,
                                      // when it is not ready, a bomb (which takes 0.5 s to go off)
        float bombCooldown = 2.5f;    // seconds between two bombs
    };

    Autopilot() : Autopilot(Tuning{}) {}
    explicit Autopilot(const Tuning& tuning, const PilotSkill& skill = {}, uint64_t seed = 0);
    // The autopilot's tuning with the finger and the greed of `skill`.
    static Tuning tuned(Tuning tuning, const PilotSkill& skill);

    PilotMove decide(const BattleView& view, float dt);

    // Danger of holding the plane at `p` for the look-ahead: 0 when nothing reaches it.
    float danger(const BattleView& view, engine::Vec2 p) const;
    // The earliest time in [0, horizon] at which `threat` overlaps the plane at `p` (boxes grown
    // by the margin), or a negative number when it does not.
    float contactTime(const Threat& threat, engine::Vec2 p) const {
        return m_threats.contactTime(threat, p, {}, m_tuning.horizon);
    }
    float overlapDepth(const Threat& threat, engine::Vec2 p) const { return m_threats.overlapDepth(threat, p); }

    const Tuning& tuning() const { return m_tuning; }
    const PilotSkill& skill() const { return m_skill; }

private:
    const Target* chooseTarget(const BattleView& view);
    std::optional<engine::Vec2> chooseItem(const BattleView& view) const;
    engine::Vec2 goalOf(const BattleView& view);
    bool heavyHitAhead(const BattleView& view, const DodgePlan& best, float within) const;
    bool wantsBomb(const BattleView& view, const std::vector<Threat>& seen, const DodgePlan& best) const;
    std::optional<engine::Vec2> chooseTap(const BattleView& view, const std::vector<Threat>& seen,
                                          const DodgePlan& best);
    // Where the pilot means to be: the goal off by its drifting aim.
    engine::Vec2 aimAt(engine::Vec2 goal);
    // The finger's move: the planned one with its wobble, no faster than the finger goes.
    engine::Vec2 wobble(engine::Vec2 drag);
    float gaussian(float spread);

    Tuning m_tuning;
    PilotSkill m_skill;
    ThreatDelay m_delay;
    std::mt19937_64 m_noise;
    engine::Vec2 m_aim;
    ThreatMap m_threats;
    DodgePlanner m_planner;
    engine::RefPtr<engine::Node> m_target;  // kept between frames so the aim does not jitter
    float m_fBombWait = 0.0f;
};

} // namespace platform::sim
