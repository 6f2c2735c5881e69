#pragma once
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "platform/sim/BattleView.h"

namespace platform::sim {

// What the pilot's hand does this frame: tap somewhere first (the super-bomb button, the revive
// offer's decline button), then drag the finger by `drag`.
struct PilotMove {
    std::optional<engine::Vec2> tap;
    std::optional<engine::Vec2> drag;
};

// Flies the plane the way a player does: looks at the battle (BattleView) and answers with a
// finger drag. Every frame it weighs a fan of short moves by the danger ahead (enemy bullets,
// rockets and ramming bodies, predicted along their flight) and by where it wants to be: under
// the enemy it attacks, or on the power-up it goes for. A move is judged by the better of two
// plans after it: hold there, or keep going the same way (which finds the way round a wall of
// slow bullets). It fires a super bomb when bullets close in from many sides or a hit cannot be
// dodged, and declines revive offers.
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
        float bombCooldown = 2.5f;    // seconds between two bombs
    };

    Autopilot() = default;
    explicit Autopilot(const Tuning& tuning) : m_tuning(tuning) {}

    PilotMove decide(const BattleView& view, float dt);

    // Danger of holding the plane at `p` for the look-ahead: 0 when nothing reaches it.
    float danger(const BattleView& view, engine::Vec2 p) const;
    // The earliest time in [0, horizon] at which `threat` overlaps the plane at `p` moving at
    // `planeVelocity` (boxes grown by the margin), or a negative number when it does not.
    float contactTime(const Threat& threat, engine::Vec2 p, engine::Vec2 planeVelocity, float horizon) const;
    float contactTime(const Threat& threat, engine::Vec2 p) const { return contactTime(threat, p, {}, m_tuning.horizon); }
    // How far the plane at `p` is inside `threat` (boxes grown by the margin), 0 when outside.
    float overlapDepth(const Threat& threat, engine::Vec2 p) const;

    const Tuning& tuning() const { return m_tuning; }

private:
    struct Plan {
        float danger = 0.0f;
        float firstContact = -1.0f;  // seconds, negative when there is none
    };

    Plan hold(const std::vector<Threat>& threats, engine::Vec2 p) const;
    Plan keepGoing(const std::vector<Threat>& threats, engine::Vec2 p, engine::Vec2 velocity, float dt) const;
    Plan judge(engine::Vec2 from, engine::Vec2 to, float dt, bool fullSpeed) const;
    float place(const BattleView& view, engine::Vec2 p, engine::Vec2 goal) const;

    const Target* chooseTarget(const BattleView& view);
    std::optional<engine::Vec2> chooseItem(const BattleView& view) const;
    engine::Vec2 goalOf(const BattleView& view);
    bool wantsBomb(const BattleView& view, const Plan& best) const;
    // The threats that can reach any move of this frame's fan.
    void gatherNear(const BattleView& view);

    Tuning m_tuning;
    engine::RefPtr<engine::Node> m_target;  // kept between frames so the aim does not jitter
    float m_fBombWait = 0.0f;
    std::vector<Threat> m_near;      // for headings kept
    std::vector<Threat> m_nearHold;  // for moves held
    bool m_bShielded = false;
};

} // namespace platform::sim
