#include "platform/sim/HitLedger.h"

#include <algorithm>
#include <cstring>

#include "game/battle/BattleTypes.h"
#include "game/enemies/CArmySprite.h"
#include "game/enemies/CEnemySprite.h"
#include "game/enemies/CHelicopterSprite.h"
#include "platform/sim/BossWatch.h"
#include "platform/sim/MissionObserver.h"
#include "platform/sim/TraceSink.h"

namespace platform::sim {

namespace {

constexpr const char* kSourceNames[kHitSourceCount] = {"bullet", "bomb", "ram"};

size_t indexOf(HitSource source) { return static_cast<size_t>(source); }

void add(HitCount& count, int damage) {
    ++count.hits;
    count.damage += damage;
}

} // namespace

HitLedger::HitLedger(MissionStats& stats, BossWatch& bosses, TraceSink* trace)
    : m_stats(stats), m_bosses(bosses), m_trace(trace) {}

const char* HitLedger::sourceName(HitSource source) {
    const size_t i = indexOf(source);
    return i < std::size(kSourceNames) ? kSourceNames[i] : "unknown";
}

const char* HitLedger::targetName(const engine::Node& target) {
    switch (target.getTag()) {
    case BattleTag::kAirEnemy:
        if (const auto* enemy = dynamic_cast<const CEnemySprite*>(&target))
            return MissionObserver::enemyName(enemy->getData().mKind);
        break;
    case BattleTag::kHelicopter:
        if (const auto* heli = dynamic_cast<const CHelicopterSprite*>(&target))
            return MissionObserver::enemyName(heli->getData().mKind);
        break;
    case BattleTag::kGroundUnit:
        if (const auto* unit = dynamic_cast<const CArmySprite*>(&target))
            return MissionObserver::groundName(unit->getData().mKind);
        break;
    case BattleTag::kBoss: return "boss";
    case BattleTag::kDrone: return "drone";
    case BattleTag::kEnemyBullet: return "rocket";
    default: break;
    }
    return "unknown";
}

bool HitLedger::isGoingDown(const engine::Node& target) {
    if (const auto* enemy = dynamic_cast<const CEnemySprite*>(&target)) return enemy->getState() >= CEnemySprite::kDying;
    if (const auto* heli = dynamic_cast<const CHelicopterSprite*>(&target))
        return heli->getState() >= CHelicopterSprite::kDying;
    if (const auto* unit = dynamic_cast<const CArmySprite*>(&target)) return unit->getState() >= CArmySprite::kDying;
    return false;
}

void HitLedger::onHit(engine::Node& target, HitSource source, int damage) {
    if (isGoingDown(target)) return;
    const char* kind = targetName(target);
    tally(kind, source, damage);
    BossPart* part = m_bosses.partOf(target);
    if (part) add(part->hits[indexOf(source)], damage);
    remember(target, kind, part, source, damage);
}

void HitLedger::tally(const char* kind, HitSource source, int damage) {
    auto& list = m_stats.hitsDealt;
    auto it = std::find_if(list.begin(), list.end(), [kind](const TargetHits& t) { return t.target == kind; });
    if (it == list.end()) {
        list.push_back({kind});
        it = list.end() - 1;
    }
    add(it->bySource[indexOf(source)], damage);
}

void HitLedger::remember(const engine::Node& target, const char* kind, const BossPart* part, HitSource source,
                         int damage) {
    auto it = std::find_if(m_frame.begin(), m_frame.end(), [&](const Pending& p) {
        return p.target == &target && p.source == source && std::strcmp(p.kind, kind) == 0;
    });
    if (it == m_frame.end()) {
        m_frame.push_back({&target, target.getTag(), kind, part ? part->name : std::string(),
                           part ? m_bosses.currentKind() : 0, source, {}});
        it = m_frame.end() - 1;
    }
    add(it->count, damage);
}

void HitLedger::endFrame(const TraceEvent& stamp) {
    if (m_trace)
        for (const Pending& p : m_frame) {
            TraceEvent e = stamp;
            e.add("tag", p.tag).add("kind", p.kind);
            if (p.boss) e.add("boss", p.boss).add("part", p.part);
            e.add("source", sourceName(p.source)).add("hits", p.count.hits).add("damage", p.count.damage);
            m_trace->write(e);
        }
    m_frame.clear();
}

} // namespace platform::sim
