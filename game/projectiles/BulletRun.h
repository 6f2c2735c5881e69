#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/projectiles/TargetIndex.h"

class BossBase;

// What the bullets of one run of updates look up on the battle layer, looked up once: the
// layer, its target index and the two lists of targets as the index gave them. A bullet that
// did more than fly on and miss (it aimed, hit, turned or left) may have changed the layer or
// its targets, and the next one looks again. What a boss answers to the hit test is asked once
// too: between two such bullets nothing changes a boss.
class BulletRun {
public:
    // The target index of `layer`, which must not be null.
    TargetIndex* targetsOn(engine::Node* layer) {
        if (layer != m_layer) {
            forget();
            m_index = TargetIndex::on(layer);
            m_layer = layer;
        }
        return m_index;
    }
    // The index's lists as targetsOn() last found them, with their probes up to date.
    const TargetIndex::View& foeView() {
        if (!m_haveFoes) {
            m_foes = m_index->foeView();
            m_haveFoes = true;
        }
        return m_foes;
    }
    const TargetIndex::View& playerView() {
        if (!m_havePlayers) {
            m_players = m_index->playerView();
            m_havePlayers = true;
        }
        return m_players;
    }
    // Can `boss` be hit (isCheck), and where (getCurBoundbox, asked only when it can)?
    struct BossAnswer {
        bool hittable = false;
        engine::Rect box;
    };
    const BossAnswer& answerOf(BossBase& boss) {
        if (&boss != m_boss) ask(boss);
        return m_bossAnswer;
    }
    void forget() {
        ++m_forgotten;
        m_layer = nullptr;
        m_index = nullptr;
        m_haveFoes = m_havePlayers = false;
        m_boss = nullptr;
    }

    // How often forget() was called: a bullet whose update left it unchanged changed nothing
    // that the bullets after it read.
    unsigned forgotten() const { return m_forgotten; }

private:
    unsigned m_forgotten = 0;
    engine::Node* m_layer = nullptr;
    TargetIndex* m_index = nullptr;
    TargetIndex::View m_foes{};
    TargetIndex::View m_players{};
    bool m_haveFoes = false;
    bool m_havePlayers = false;
    BossBase* m_boss = nullptr;
    BossAnswer m_bossAnswer;

    void ask(BossBase& boss);
};
