#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "platform/sim/BossWatch.h"
#include "platform/sim/HitLedger.h"
#include "platform/sim/HitWitness.h"
#include "platform/sim/MissionStats.h"

class CGameLayer;
class CGlobalData;
class CPlayerSprite;

namespace platform::sim {

class TraceEvent;
class TraceSink;

// Watches a battle from outside after every frame: the battle layer's children and the
// battle-wide counters of CGlobalData; and, through the hits the game reports while it plays,
// every hit the player's side deals. Counts what the tables show and writes the events that
// matter to the trace. Like the pilot's eyes it keeps the nodes it follows alive one frame
// longer than the battle does, which the game cannot notice.
class MissionObserver {
public:
    // `trace` may be null. Listens for the hits of the battle of the current CGlobalData until
    // it goes.
    MissionObserver(MissionStats& stats, TraceSink* trace);
    ~MissionObserver();
    MissionObserver(const MissionObserver&) = delete;
    MissionObserver& operator=(const MissionObserver&) = delete;

    void afterStep(uint64_t frame);
    // The results' count-up is over: the mission is done.
    bool finished() const { return m_bFinished; }
    // The simulator ends the mission before its results: "timeout" when it took too long,
    // "stopped" when it has seen what it was asked for.
    void callOff(uint64_t frame, const char* outcome);

    static const char* itemName(int kind);
    static const char* enemyName(int kind);
    static const char* groundName(int kind);

private:
    enum class Kind { Air, Helicopter, Ground };
    struct Followed {
        engine::RefPtr<engine::Node> node;
        Kind kind;
        int catalogueKind;
        bool dying = false;
        bool seen = false;
    };

    void emit(const TraceEvent& event);
    TraceEvent event(const char* name) const;

    void watchBattle(CGameLayer& layer);
    void watchChildren(CGameLayer& layer);
    void follow(engine::Node* node, Kind kind, int catalogueKind, bool dying, int score);
    void watchItem(engine::Node* node);
    void watchPopUp(engine::Node* node);
    void watchBoss(engine::Node* node);
    void watchPlayer(CGameLayer& layer);
    void watchCounters(CGameLayer& layer, CGlobalData& data);
    void watchOffers(CGameLayer& layer);
    void watchSchedule(const CGameLayer& layer);
    void forgetUnseen();

    MissionStats& m_stats;
    TraceSink* m_trace;
    uint64_t m_frame = 0;
    float m_fClock = 0.0f;
    int m_nScore = 0;

    std::vector<Followed> m_followed;
    std::vector<engine::RefPtr<engine::Node>> m_items;
    std::vector<engine::RefPtr<engine::Node>> m_popUps;
    engine::RefPtr<engine::Node> m_boss;
    int m_nBossStage = -1;
    BossWatch m_bossWatch;
    HitLedger m_ledger;
    engine::RefPtr<engine::Node> m_player;
    int m_nPlayerHp = 0;
    int m_nPlayerState = 0;
    HitCause m_lastHit;

    // The wave of the schedule last sent in: the spawns that share one time.
    size_t m_nFlyLeft = 0;
    float m_fNextWave = -1.0f;
    float m_fWaveTime = -1.0f;
    int m_nWave = 0;

    int m_nGameState = 0;
    int m_nBombs = -1;
    bool m_bLevelPassed = false;
    bool m_bReload = false;
    bool m_bReviveOffered = false;
    bool m_bBombOffered = false;
    bool m_bFinished = false;
};

} // namespace platform::sim
