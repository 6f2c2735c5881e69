#include "game/projectiles/TargetIndex.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "engine/scene/Director.h"

#include "game/battle/BattleTypes.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/DroneTarget.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"

TargetIndex* TargetIndex::find(const engine::Node* layer) {
    // Asked by every bullet every frame: an exact type test is far cheaper than a cast.
    engine::Ref* object = layer->getUserObject();
    if (!object || typeid(*object) != typeid(TargetIndex)) return nullptr;
    auto* index = static_cast<TargetIndex*>(object);
    return index->layer() == layer ? index : nullptr;
}

engine::RefPtr<TargetIndex> TargetIndex::of(engine::Node* layer) {
    if (TargetIndex* index = find(layer)) return engine::RefPtr<TargetIndex>(index);
    auto index = engine::makeRef<TargetIndex>(layer);
    layer->setUserObject(engine::RefPtr<engine::Ref>(index.get()));
    return index;
}

TargetIndex* TargetIndex::on(engine::Node* layer) {
    if (TargetIndex* index = find(layer)) return index;
    return of(layer).get();  // the layer keeps the new index alive
}

TargetIndex::~TargetIndex() {
    m_players.unwatch();
    m_foes.unwatch();
}

TargetIndex& TargetIndex::refreshed() {
    if (!m_built || m_stamp != m_layer->getChildOrderStamp()) {
        rebuild();
    } else if (const uint64_t frame = engine::Director::shared().getTotalFrames(); frame != m_prunedFrame) {
        // Once a frame, so the nodes that left do not live on here.
        m_prunedFrame = frame;
        std::erase_if(m_all, [this](const auto& node) { return node->getParent() != m_layer; });
        m_players.prune(m_layer);
        m_foes.prune(m_layer);
    }
    return *this;
}

bool TargetIndex::isTarget(const engine::Node* child) {
    switch (child->getTag()) {
    case BattleTag::kAirEnemy:
    case BattleTag::kGroundUnit:
    case BattleTag::kBoss:
    case BattleTag::kHelicopter:
    case BattleTag::kDrone:
    case BattleTag::kPlayer: return true;
    case BattleTag::kEnemyBullet: return CBullet::isShootableRocket(child);
    default: return false;
    }
}

void TargetIndex::rebuild() {
    m_all.clear();
    m_players.clear();
    m_foes.clear();
    for (const auto& child : m_layer->getChildren()) {
        if (!isTarget(child.get())) continue;
        m_all.push_back(child);
        Watched& list = child->getTag() == BattleTag::kPlayer ? m_players : m_foes;
        list.nodes.push_back(child);
        list.probes.emplace_back();
    }
    m_players.watch();
    m_foes.watch();
    m_stamp = m_layer->getChildOrderStamp();
    m_prunedFrame = engine::Director::shared().getTotalFrames();
    m_built = true;
}

void TargetIndex::childAdded(engine::Node* child, uint64_t stampBefore) {
    // Only an index that was up to date before this add can take it in place.
    if (!m_built || m_stamp != stampBefore || child->getParent() != m_layer) return;
    m_stamp = m_layer->getChildOrderStamp();
    if (!isTarget(child)) return;
    // A node listed from an earlier stay on the layer would be listed twice.
    if (std::any_of(m_all.begin(), m_all.end(), [child](const auto& node) { return node.get() == child; })) {
        m_built = false;
        return;
    }
    const int z = child->getLocalZOrder();
    m_all.insert(m_all.begin() + std::ptrdiff_t(insertionPoint(m_all, z)), engine::RefPtr<engine::Node>(child));
    Watched& list = child->getTag() == BattleTag::kPlayer ? m_players : m_foes;
    list.insert(insertionPoint(list.nodes, z), child);
}

size_t TargetIndex::insertionPoint(const List& list, int z) const {
    for (size_t i = list.size(); i > 0; --i) {
        const engine::Node* node = list[i - 1].get();
        if (node->getParent() == m_layer && node->getLocalZOrder() <= z) return i;
    }
    return 0;
}

// ---------------------------------------------------------------- watched lists

TargetIndex::View TargetIndex::Watched::view() {
    for (size_t block = 0; block < flags.size(); ++block) {
        std::array<bool, 8>& changed = flags[block].changed;
        uint64_t any = 0;
        std::memcpy(&any, changed.data(), sizeof any);
        if (any == 0) continue;
        for (size_t j = 0; j < changed.size(); ++j) {
            if (!changed[j]) continue;
            refresh(block * 8 + j);
            changed[j] = false;
        }
    }
    return {nodes, probes};
}

void TargetIndex::Watched::refresh(size_t i) {
    Probe& probe = probes[i];
    engine::Node& node = *nodes[i];
    if (!probe.typed) {
        probe.enemy = dynamic_cast<EnemyBase*>(&node);
        probe.boss = dynamic_cast<BossBase*>(&node);
        probe.drone = dynamic_cast<DroneTarget*>(&node);
        probe.player = dynamic_cast<CPlayerSprite*>(&node);
        probe.typed = true;
    }
    probe.tag = node.getTag();
    probe.position = node.getPosition();
    probe.extent = BulletMath::extentOf(node);
}

void TargetIndex::Watched::insert(size_t at, engine::Node* node) {
    unwatch();
    nodes.insert(nodes.begin() + std::ptrdiff_t(at), engine::RefPtr<engine::Node>(node));
    probes.insert(probes.begin() + std::ptrdiff_t(at), Probe{});
    watch();
}

void TargetIndex::Watched::clear() {
    unwatch();
    nodes.clear();
    probes.clear();
    flags.clear();
}

void TargetIndex::Watched::watch() {
    // The flags past the last node stay false for good: nothing watches them.
    flags.assign((nodes.size() + 7) / 8, FlagBlock{});
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->setChangeWatch(&changedFlag(i));
        changedFlag(i) = true;
        probes[i].typed = false;
    }
}

void TargetIndex::Watched::unwatch() {
    // A node that has moved on to another layer's index keeps that one's watch.
    for (size_t i = 0; i < nodes.size() && i / 8 < flags.size(); ++i)
        if (nodes[i]->getChangeWatch() == &changedFlag(i)) nodes[i]->setChangeWatch(nullptr);
}

void TargetIndex::Watched::prune(const engine::Node* layer) {
    if (std::all_of(nodes.begin(), nodes.end(), [layer](const auto& node) { return node->getParent() == layer; })) return;
    unwatch();
    size_t kept = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->getParent() != layer) continue;
        nodes[kept] = std::move(nodes[i]);
        probes[kept] = probes[i];
        ++kept;
    }
    nodes.resize(kept);
    probes.resize(kept);
    watch();
}
