#include "platform/sim/BossWatch.h"

#include <algorithm>

#include "game/bosses/BossBase.h"
#include "game/bosses/BossStages.h"
#include "game/bosses/CBossSeven.h"
#include "game/bosses/CDrone.h"

namespace platform::sim {

namespace {

// A part can be hit when the boss says so and offers a box a bullet can meet.
bool offersBox(const engine::Rect& box) { return box.size.width > 0 && box.size.height > 0; }

void open(BossPart& part, float clock) {
    if (!part.openedAt) part.openedAt = clock;
}

void fall(BossPart* part, float clock) {
    if (part && !part->downAt) part->downAt = clock;
}

} // namespace

BossWatch::BossWatch(std::vector<BossFight>& fights) : m_fights(fights) {}

std::string BossWatch::stageName(int stage) { return "stage " + std::to_string(stage + 1); }

std::string BossWatch::droneName(int drone) { return "drone " + std::to_string(drone + 1); }

BossFight* BossWatch::current() {
    if (!m_boss || m_fights.empty()) return nullptr;
    return &m_fights.back();
}

int BossWatch::currentKind() const { return m_boss && !m_fights.empty() ? m_fights.back().boss : 0; }

BossPart* BossWatch::findPart(const std::string& name) {
    BossFight* fight = current();
    if (!fight) return nullptr;
    auto it = std::find_if(fight->parts.begin(), fight->parts.end(), [&](const BossPart& p) { return p.name == name; });
    return it == fight->parts.end() ? nullptr : &*it;
}

// Only called with a current fight.
BossPart& BossWatch::part(const std::string& name) {
    if (BossPart* found = findPart(name)) return *found;
    current()->parts.push_back({name});
    return current()->parts.back();
}

void BossWatch::look(engine::Node* boss, int kind, float clock) {
    if (boss != m_boss.get()) {
        m_boss = boss;
        m_nStage = -1;
        if (boss) m_fights.push_back({kind, clock});
    }
    if (!boss) return;
    if (auto* sprite = dynamic_cast<BossBase*>(boss)) lookAtStage(*sprite, clock);
    if (auto* carrier = dynamic_cast<CBossSeven*>(boss)) lookAtDrones(*carrier, clock);
}

void BossWatch::lookAtStage(BossBase& boss, float clock) {
    const int state = boss.getStageState();
    current()->stageState = state;
    const int stage = BossStages::stageOf(state);
    if (m_nStage >= 0 && stage != m_nStage) fall(findPart(stageName(m_nStage)), clock);
    m_nStage = stage;
    if (stage >= 0 && boss.isCheck() && offersBox(boss.getCurBoundbox())) open(part(stageName(stage)), clock);
}

void BossWatch::lookAtDrones(CBossSeven& boss, float clock) {
    for (int i = 0; i < CBossSeven::kDroneCount; ++i) {
        const CDrone* drone = boss.getDrone(i);
        if (!drone) continue;
        if (drone->isCheck()) open(part(droneName(i)), clock);
        if (drone->isDead()) fall(findPart(droneName(i)), clock);
    }
}

void BossWatch::beaten(float clock) {
    if (m_fights.empty() || m_fights.back().beatenAt) return;
    m_fights.back().beatenAt = clock;
}

BossPart* BossWatch::partOf(const engine::Node& target) {
    if (!current()) return nullptr;
    if (&target == m_boss.get()) {
        const auto* sprite = dynamic_cast<const BossBase*>(&target);
        const int stage = sprite ? BossStages::stageOf(sprite->getStageState()) : -1;
        return stage >= 0 ? &part(stageName(stage)) : nullptr;
    }
    if (const auto* carrier = dynamic_cast<const CBossSeven*>(m_boss.get()))
        for (int i = 0; i < CBossSeven::kDroneCount; ++i)
            if (carrier->getDrone(i) == &target) return &part(droneName(i));
    return nullptr;
}

} // namespace platform::sim
