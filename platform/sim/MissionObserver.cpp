#include "platform/sim/MissionObserver.h"

#include <algorithm>
#include <span>

#include "engine/store/KeyValueStore.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/CAssess.h"
#include "game/battle/CGameLayer.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/CBoss.h"
#include "game/data/CGlobalData.h"
#include "game/data/ProgressStore.h"
#include "game/enemies/CArmySprite.h"
#include "game/enemies/CEnemySprite.h"
#include "game/enemies/CHelicopterSprite.h"
#include "game/menus/VedioLayer.h"
#include "game/player/CItemSprite.h"
#include "game/player/CPlayerSprite.h"
#include "platform/sim/HitWitness.h"
#include "platform/sim/TraceSink.h"

namespace platform::sim {

namespace {

constexpr const char* kItemNames[MissionStats::kItemKinds] = {
    "IK_DEFAULT",     "IK_HP",      "IK_FIREDEFAULT", "IK_FIREBALL", "IK_IRONCURTAIN", "IK_SHIELDTAKEN",
    "IK_TRACKROCKET", "IK_SUPERGUN", "IK_LIFE",       "IK_WINGMAN",  "IK_SIDEBULLET",
};

// The pick-up label of each item kind, by label kind 4..13.
constexpr int kItemOfLabel[] = {IK_FIREDEFAULT, IK_HP,          IK_LIFE,      IK_FIREBALL, IK_IRONCURTAIN,
                                IK_SHIELDTAKEN, IK_TRACKROCKET, IK_SUPERGUN,  IK_WINGMAN,  IK_SIDEBULLET};
constexpr int kFirstItemLabel = 4;

template <class T>
bool contains(const std::vector<engine::RefPtr<T>>& list, const engine::Node* node) {
    return std::any_of(list.begin(), list.end(), [node](const auto& held) { return held.get() == node; });
}

void count(std::span<int> tally, int kind) {
    if (kind >= 0 && static_cast<size_t>(kind) < tally.size()) ++tally[static_cast<size_t>(kind)];
}

int storedLives() {
    return ProgressStore::readInt(*CGlobalData::getSingleton()->m_pUserDefault, ProgressStore::kLifeNumber);
}

// The stage a boss shows: the sprite bosses' stage state, the level-1 boss's own state.
int bossStage(engine::Node* node) {
    if (auto* boss = dynamic_cast<BossBase*>(node)) return boss->getStageState();
    if (auto* commandos = dynamic_cast<CBoss*>(node)) return commandos->getState();
    return 0;
}

int bossLevel(const CGlobalData& data) {
    const int level = data.m_curLevelData.mLevelId;
    return level == CGameLayer::kEndlessLevel ? data.m_nEndlessLevel : level;
}

} // namespace

const char* MissionObserver::itemName(int kind) {
    return kind >= 0 && kind < MissionStats::kItemKinds ? kItemNames[kind] : "IK_UNKNOWN";
}

const char* MissionObserver::enemyName(int kind) {
    const char* name = enemyKindName(kind);
    return *name ? name : "EK_UNKNOWN";
}

const char* MissionObserver::groundName(int kind) {
    const char* name = armyKindName(kind);
    return *name ? name : "AK_UNKNOWN";
}

MissionObserver::MissionObserver(MissionStats& stats, TraceSink* trace)
    : m_stats(stats), m_trace(trace), m_bossWatch(stats.bossFights), m_ledger(stats, m_bossWatch, trace) {
    CGlobalData::getSingleton()->m_pHitListener = &m_ledger;
}

MissionObserver::~MissionObserver() {
    CGlobalData* data = CGlobalData::getSingleton();
    if (data->m_pHitListener == &m_ledger) data->m_pHitListener = nullptr;
}

TraceEvent MissionObserver::event(const char* name) const { return TraceEvent(name, m_stats.run, m_fClock, m_frame); }

void MissionObserver::emit(const TraceEvent& e) {
    if (m_trace) m_trace->write(e);
}

void MissionObserver::afterStep(uint64_t frame) {
    m_frame = frame;
    m_stats.frames = frame;
    CGameLayer* layer = CGameLayer::getInstance();
    if (layer && !m_bFinished) watchBattle(*layer);
    m_ledger.endFrame(event("target_hit"));
}

void MissionObserver::watchBattle(CGameLayer& layer) {
    CGlobalData& data = *CGlobalData::getSingleton();
    m_fClock = data.m_fGameTime;
    m_stats.battleTime = m_fClock;
    m_nScore = data.m_nScore;
    watchSchedule(layer);
    watchChildren(layer);
    watchPlayer(layer);
    watchCounters(layer, data);
    watchOffers(layer);
}

void MissionObserver::watchSchedule(const CGameLayer& layer) {
    const size_t left = layer.m_vFlyQueue.size();
    // The front taken since the last look is the wave sent in; a restart of the schedules
    // (the endless mission) fills the queue again.
    if (left < m_nFlyLeft && m_fNextWave != m_fWaveTime) {
        m_fWaveTime = m_fNextWave;
        ++m_nWave;
    }
    m_nFlyLeft = left;
    m_fNextWave = left ? layer.m_vFlyQueue.front().m_fTime : -1.0f;
}

void MissionObserver::callOff(uint64_t frame, const char* outcome) {
    m_frame = frame;
    if (m_bFinished) return;
    m_stats.outcome = outcome;
    m_stats.score = m_nScore;
    m_stats.destruction = CGlobalData::getSingleton()->getDesPercentage();
    emit(event("end").add("outcome", outcome).add("score", m_nScore));
    m_bFinished = true;
}

// ---------------------------------------------------------------- the children

void MissionObserver::watchChildren(CGameLayer& layer) {
    std::vector<engine::RefPtr<engine::Node>> items, popUps;
    engine::Node* boss = nullptr;
    for (const auto& child : layer.getChildren()) {
        engine::Node* node = child.get();
        switch (node->getTag()) {
        case BattleTag::kAirEnemy:
            if (auto* enemy = dynamic_cast<CEnemySprite*>(node))
                follow(node, Kind::Air, enemy->getData().mKind, enemy->getState() == CEnemySprite::kDying,
                       enemy->getData().mScoreValue);
            break;
        case BattleTag::kHelicopter:
            if (auto* heli = dynamic_cast<CHelicopterSprite*>(node))
                follow(node, Kind::Helicopter, heli->getData().mKind, heli->getState() == CHelicopterSprite::kDying,
                       heli->getData().mScoreValue);
            break;
        case BattleTag::kGroundUnit:
            if (auto* unit = dynamic_cast<CArmySprite*>(node))
                follow(node, Kind::Ground, unit->getData().mKind, unit->getState() == CArmySprite::kDying,
                       unit->getData().mScoreValue);
            break;
        case BattleTag::kBoss: boss = node; break;
        default:
            if (node->getLocalZOrder() == BattleZ::kItem && dynamic_cast<CItemSprite*>(node)) {
                if (!contains(m_items, node)) watchItem(node);
                items.emplace_back(node);
            } else if (node->getLocalZOrder() == BattleZ::kPopUp && dynamic_cast<CAssess*>(node)) {
                if (!contains(m_popUps, node)) watchPopUp(node);
                popUps.emplace_back(node);
            }
            break;
        }
    }
    m_items = std::move(items);
    m_popUps = std::move(popUps);
    watchBoss(boss);
    forgetUnseen();
}

void MissionObserver::follow(engine::Node* node, Kind kind, int catalogueKind, bool dying, int score) {
    auto it = std::find_if(m_followed.begin(), m_followed.end(), [node](const Followed& f) { return f.node.get() == node; });
    const bool ground = kind == Kind::Ground;
    if (it == m_followed.end()) {
        const engine::Vec2 at = node->getPosition();
        count(ground ? std::span<int>(m_stats.groundSent) : std::span<int>(m_stats.airSent), catalogueKind);
        emit(event("spawn")
                 .add("kind", ground ? groundName(catalogueKind) : enemyName(catalogueKind))
                 .add("x", double(at.x))
                 .add("y", double(at.y)));
        m_followed.push_back({node, kind, catalogueKind});
        it = m_followed.end() - 1;
    }
    it->seen = true;
    if (!dying || it->dying) return;
    it->dying = true;
    count(ground ? std::span<int>(m_stats.groundDestroyed) : std::span<int>(m_stats.airDestroyed), catalogueKind);
    emit(event("kill")
             .add("kind", ground ? groundName(catalogueKind) : enemyName(catalogueKind))
             .add("points", score)
             .add("score", m_nScore));
}

void MissionObserver::forgetUnseen() {
    m_followed.erase(std::remove_if(m_followed.begin(), m_followed.end(), [](const Followed& f) { return !f.seen; }),
                     m_followed.end());
    for (Followed& f : m_followed) f.seen = false;
}

void MissionObserver::watchItem(engine::Node* node) {
    const int kind = static_cast<CItemSprite*>(node)->getKind();
    ++m_stats.itemsDropped[IK_DEFAULT];
    if (kind > IK_DEFAULT && kind < MissionStats::kItemKinds) ++m_stats.itemsDropped[static_cast<size_t>(kind)];
    const engine::Vec2 at = node->getPosition();
    emit(event("drop").add("item", itemName(kind)).add("x", double(at.x)).add("y", double(at.y)));
}

void MissionObserver::watchPopUp(engine::Node* node) {
    const ASSESS_DATA& shown = static_cast<CAssess*>(node)->getData();
    const int label = shown.mKind - kFirstItemLabel;
    if (label < 0 || label >= static_cast<int>(std::size(kItemOfLabel))) return;  // praise, not a pick-up
    const int item = kItemOfLabel[label];
    ++m_stats.itemsPicked[static_cast<size_t>(item)];
    emit(event("pickup").add("item", itemName(item)));
}

void MissionObserver::watchBoss(engine::Node* node) {
    m_bossWatch.look(node, bossLevel(*CGlobalData::getSingleton()), m_fClock);
    if (node != m_boss.get()) {
        if (m_boss) emit(event("boss").add("stage", "gone"));
        m_boss = node;
        m_nBossStage = -1;
    }
    if (!node) return;
    const int stage = bossStage(node);
    if (stage == m_nBossStage) return;
    m_nBossStage = stage;
    emit(event("boss").add("level", bossLevel(*CGlobalData::getSingleton())).add("stage", stage));
}

// ---------------------------------------------------------------- the plane and the counters

void MissionObserver::watchOffers(CGameLayer& layer) {
    const bool revive = layer.m_pReviveVideoLayer && layer.m_pReviveVideoLayer->isVisible();
    if (revive && !m_bReviveOffered) {
        ++m_stats.reviveOffers;
        emit(event("revive_offer").add("lives", storedLives()));
    }
    m_bReviveOffered = revive;
    const bool bomb = layer.m_pBombVideoLayer && layer.m_pBombVideoLayer->isVisible();
    if (bomb && !m_bBombOffered) {
        ++m_stats.bombOffers;
        emit(event("bomb_offer").add("bombs", CGlobalData::getSingleton()->m_nSuperBombNum));
    }
    m_bBombOffered = bomb;
}

void MissionObserver::watchPlayer(CGameLayer& layer) {
    CPlayerSprite* player = layer.m_pPlayer;
    if (!player) return;
    const int hp = player->m_curData.mHealthPoint;
    if (player != m_player.get()) {
        m_player = player;
        m_nPlayerHp = hp;
        m_nPlayerState = player->m_nState;
        return;
    }
    if (hp < m_nPlayerHp) {
        ++m_stats.hitsTaken;
        m_stats.damageTaken += m_nPlayerHp - hp;
        const HitCause cause = HitWitness::look(layer);
        const engine::Vec2 at = player->getPosition();
        emit(event("hit")
                 .add("damage", m_nPlayerHp - hp)
                 .add("hp", hp)
                 .add("what", cause.what.empty() ? "unknown" : cause.what)
                 .add("by", cause.by)
                 .add("phase", layer.m_nGameState == BS_BOSS ? "boss" : "waves")
                 .add("x", double(at.x))
                 .add("y", double(at.y))
                 .add("wave", m_nWave)
                 .add("waveTime", double(m_fWaveTime)));
        m_lastHit = cause;
    }
    m_nPlayerHp = hp;
    const int state = player->m_nState;
    if (state >= CPlayerSprite::kDestroyed && m_nPlayerState < CPlayerSprite::kDestroyed) {
        ++m_stats.livesUsed;
        const std::string killer = m_lastHit.by.empty() ? "unknown" : m_lastHit.by;
        m_stats.killedBy.push_back(killer);
        emit(event("death")
                 .add("lives", storedLives())
                 .add("by", killer)
                 .add("what", m_lastHit.what.empty() ? "unknown" : m_lastHit.what)
                 .add("wave", m_nWave));
    }
    m_nPlayerState = state;
}

void MissionObserver::watchCounters(CGameLayer& layer, CGlobalData& data) {
    if (m_nBombs >= 0 && data.m_nSuperBombNum < m_nBombs) {
        m_stats.bombsUsed += m_nBombs - data.m_nSuperBombNum;
        emit(event("bomb").add("left", data.m_nSuperBombNum));
    }
    m_nBombs = data.m_nSuperBombNum;

    const int state = layer.m_nGameState;
    if (state == BS_BOSS && m_nGameState != BS_BOSS && !m_stats.bossAt) m_stats.bossAt = m_fClock;
    const bool beaten = (data.m_bLevelPassed && !m_bLevelPassed) || (data.m_bReloadSchedule && !m_bReload);
    if (beaten) {
        ++m_stats.bossesBeaten;
        m_bossWatch.beaten(m_fClock);
        if (m_stats.bossAt && !m_stats.bossKill) m_stats.bossKill = m_fClock - *m_stats.bossAt;
        emit(event(data.m_bLevelPassed ? "passed" : "cycle").add("score", m_nScore));
    }
    m_bLevelPassed = data.m_bLevelPassed;
    m_bReload = data.m_bReloadSchedule;


    if (state == BS_RESULTS && m_nGameState != BS_RESULTS) {
        m_stats.outcome = data.m_bLevelPassed ? "won" : "lost";
        m_stats.stars = data.m_bLevelPassed ? data.m_nRewardStar : 0;
        m_stats.destruction = data.getDesPercentage();
        emit(event("results")
                 .add("outcome", m_stats.outcome)
                 .add("score", m_nScore)
                 .add("stars", m_stats.stars)
                 .add("destroyed", m_stats.destruction));
    }
    if (state == BS_FINISHED && !m_bFinished) {
        m_stats.score = m_nScore;
        m_bFinished = true;
        emit(event("end").add("outcome", m_stats.outcome).add("score", m_nScore));
    }
    m_nGameState = state;
}

} // namespace platform::sim
