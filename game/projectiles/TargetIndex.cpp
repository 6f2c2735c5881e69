#include "game/projectiles/TargetIndex.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "engine/scene/Director.h"

#include "game/battle/BattleTypes.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/DroneTarget.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"

namespace {

constexpr float kFar = std::numeric_limits<float>::infinity();
constexpr BulletMath::Extent kBoundless{-kFar, kFar, -kFar, kFar};

// Air enemies, ground units, helicopters and enemy rockets are hit by their own box. The plane
// is hit by its box and turns bullets in the square above it that holds its shield's reach; a
// bullet's position lies inside its reach. Bosses and drones pass every reach to the full test.
BulletMath::Extent gateOf(const TargetIndex::Probe& probe) {
    switch (probe.tag) {
    case BattleTag::kAirEnemy:
    case BattleTag::kGroundUnit:
    case BattleTag::kHelicopter:
    case BattleTag::kEnemyBullet: return probe.extent;
    case BattleTag::kPlayer: {
        const BulletMath::Extent& box = probe.extent;
        const engine::Vec2 at = probe.position;
        return {std::min(box.minX, at.x - CBullet::kShieldReach), std::max(box.maxX, at.x + CBullet::kShieldReach),
                std::min(box.minY, at.y), std::max(box.maxY, at.y + CBullet::kShieldReach)};
    }
    default: return kBoundless;
    }
}

} // namespace

engine::RefPtr<TargetIndex> TargetIndex::of(engine::Node* layer) {
    if (TargetIndex* index = find(layer)) return engine::RefPtr<TargetIndex>(index);
    auto index = engine::makeRef<TargetIndex>(layer);
    layer->setUserObject(engine::RefPtr<engine::Ref>(index.get()));
    return index;
}


TargetIndex::~TargetIndex() {
    m_players.unwatch();
    m_foes.unwatch();
}

TargetIndex& TargetIndex::refreshNow() {
    if (!m_built || m_stamp != m_layer->getChildOrderStamp()) {
        rebuild();
    } else if (const uint64_t frame = m_director->getTotalFrames(); frame != m_prunedFrame) {
        // Once a frame, so the nodes that left do not live on here.
        m_prunedFrame = frame;
        std::erase_if(m_all, [this](const auto& node) { return node->getParent() != m_layer; });
        m_players.prune(m_layer);
        m_foes.prune(m_layer);
    }
    return *this;
}

engine::Node* TargetIndex::firstWithTag(int tag) {
    const List& list = tag == BattleTag::kPlayer ? players() : all();
    return findFirst(list, [tag](engine::Node* n) { return n->getTag() == tag; });
}

CPlayerSprite* TargetIndex::livePlaneMeeting(const engine::Rect& box) {
    engine::Node* found = findFirst(players(), [&box](engine::Node* node) {
        const auto* plane = dynamic_cast<const CPlayerSprite*>(node);
        return plane && !plane->isDead() && node->getBoundingBox().intersectsRect(box);
    });
    return static_cast<CPlayerSprite*>(found);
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
        list.gates.push_back(kBoundless);
    }
    m_players.watch();
    m_foes.watch();
    m_stamp = m_layer->getChildOrderStamp();
    m_prunedFrame = m_director->getTotalFrames();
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

void TargetIndex::Watched::refreshBlock(size_t block) {
    std::array<bool, 8>& changed = flags[block].changed;
    for (size_t j = 0; j < changed.size(); ++j) {
        if (!changed[j]) continue;
        refresh(block * 8 + j);
        changed[j] = false;
    }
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
    probe.box = node.getBoundingBox();
    gates[i] = gateOf(probe);
    file(i);
}

void TargetIndex::Watched::file(size_t i) {
    const uint64_t bit = uint64_t{1} << (i % 64);
    uint64_t* word = columns.data() + i / 64;
    for (int c = spans[i][0]; c <= spans[i][1]; ++c) word[size_t(c) * words] &= ~bit;
    const BulletMath::Extent& gate = gates[i];
    // A gate that is not a number meets every reach, as the comparisons of a walk would find.
    const bool known = gate.minX == gate.minX && gate.maxX == gate.maxX;
    const int first = known ? columnOf(gate.minX) : 0, last = known ? columnOf(gate.maxX) : kColumns - 1;
    spans[i] = {uint8_t(first), uint8_t(last)};
    for (int c = first; c <= last; ++c) word[size_t(c) * words] |= bit;
}

void TargetIndex::Watched::insert(size_t at, engine::Node* node) {
    unwatch();
    nodes.insert(nodes.begin() + std::ptrdiff_t(at), engine::RefPtr<engine::Node>(node));
    probes.insert(probes.begin() + std::ptrdiff_t(at), Probe{});
    gates.insert(gates.begin() + std::ptrdiff_t(at), kBoundless);
    watch();
}

void TargetIndex::Watched::clear() {
    unwatch();
    nodes.clear();
    probes.clear();
    gates.clear();
    flags.clear();
}

namespace {

// `list` holds `count` copies of `value`. Its room grows by doubling, as a push would grow it:
// a list that gains one entry at a time must not take new memory every time.
template <class T>
void assignGrowing(std::vector<T>& list, size_t count, const T& value) {
    if (list.capacity() < count) list.reserve(std::max(count, 2 * list.capacity()));
    list.assign(count, value);
}

} // namespace

void TargetIndex::Watched::watch() {
    // The flags past the last node stay false for good: nothing watches them.
    assignGrowing(flags, (nodes.size() + 7) / 8, FlagBlock{});
    words = (nodes.size() + 63) / 64;
    assignGrowing(columns, kColumns * words, uint64_t{0});
    assignGrowing(spans, nodes.size(), std::array<uint8_t, 2>{1, 0});
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->setChangeWatch(&changedFlag(i));
        changedFlag(i) = true;  // a probe keeps what it found of its node's class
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
        gates[kept] = gates[i];
        ++kept;
    }
    nodes.resize(kept);
    probes.resize(kept);
    gates.resize(kept);
    watch();
}
