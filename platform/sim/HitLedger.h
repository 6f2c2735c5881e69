#pragma once
#include <string>
#include <vector>

#include "game/data/HitListener.h"
#include "platform/sim/MissionStats.h"

namespace platform::sim {

class BossWatch;
class TraceEvent;
class TraceSink;

// The simulator's ear for hits: tallies every hit the player's side deals by target kind and
// source, credits the boss part it lands on, and writes one "target_hit" event per target and
// source at the end of each frame. A hit on an enemy already going down changes nothing and
// is not counted.
class HitLedger final : public HitListener {
public:
    // `trace` may be null.
    HitLedger(MissionStats& stats, BossWatch& bosses, TraceSink* trace);

    void onHit(engine::Node& target, HitSource source, int damage) override;
    // The frame is over: its hits go to the trace, stamped like `stamp`.
    void endFrame(const TraceEvent& stamp);

    static const char* sourceName(HitSource source);
    // What a target is called in the tables: its enemy kind, "boss", "drone" or "rocket".
    static const char* targetName(const engine::Node& target);
    static bool isGoingDown(const engine::Node& target);

private:
    struct Pending {
        const engine::Node* target;  // a key within the frame only
        int tag;
        const char* kind;
        std::string part;
        int boss;
        HitSource source;
        HitCount count;
    };

    void tally(const char* kind, HitSource source, int damage);
    void remember(const engine::Node& target, const char* kind, const BossPart* part, HitSource source, int damage);

    MissionStats& m_stats;
    BossWatch& m_bosses;
    TraceSink* m_trace;
    std::vector<Pending> m_frame;
};

} // namespace platform::sim
