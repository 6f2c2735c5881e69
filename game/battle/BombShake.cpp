#include "game/battle/BombShake.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

engine::RefPtr<BombShake> BombShake::create(engine::Vec2 rest) {
    auto action = engine::makeRef<BombShake>(rest);
    action->setTag(kTag);
    return action;
}

void BombShake::shake(engine::Node* node) {
    if (!node) return;
    engine::Vec2 rest = node->getPosition();
    if (auto* running = dynamic_cast<BombShake*>(node->getActionByTag(kTag))) {
        rest = running->getRest();
        node->stopAction(running);
    }
    node->runAction(create(rest));
}

BombShake::BombShake(engine::Vec2 rest) : ActionInterval(kMoveTime * kMoves), m_rest(rest) {}

engine::RefPtr<engine::Action> BombShake::clone() const { return tagged(engine::makeRef<BombShake>(m_rest)); }

engine::Vec2 BombShake::offsetAt(float seconds) {
    const float moves = std::clamp(seconds / kMoveTime, 0.0f, static_cast<float>(kMoves));
    const int done = std::min(static_cast<int>(std::floor(moves)), kMoves);
    engine::Vec2 offset;
    for (int i = 0; i < done; ++i) offset = offset + kOffsets[static_cast<size_t>(i) % kOffsets.size()];
    if (done < kMoves) offset = offset + kOffsets[static_cast<size_t>(done) % kOffsets.size()] * (moves - done);
    return offset;
}

void BombShake::update(float t) {
    if (!m_target) return;
    // The moves add up to zero: the last step lands exactly on the rest position.
    m_target->setPosition(t >= 1.0f ? m_rest : m_rest + offsetAt(t * m_duration));
}

void BombShake::stop() {
    if (m_target) m_target->setPosition(m_rest);
    ActionInterval::stop();
}
