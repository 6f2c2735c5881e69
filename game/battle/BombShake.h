#pragma once
#include <array>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

// The shake of a super-bomb explosion: 24 relative moves of 0.04 s (eight offsets, three times)
// around the node's rest position, ending exactly there. Explosions overlap, so a new shake takes
// over the rest position of the one still running instead of starting from a shaken position;
// plain relative moves would leave the layer a few points off after a salvo.
class BombShake : public engine::ActionInterval {
public:
    static constexpr int kTag = 20301;
    static constexpr float kMoveTime = 0.04f;
    static constexpr int kRounds = 3;
    static constexpr std::array<engine::Vec2, 8> kOffsets{{
        {2, 2}, {-2, -2}, {-2, -2}, {2, 2}, {-2, 2}, {2, -2}, {2, -2}, {-2, 2},
    }};
    static constexpr int kMoves = kRounds * static_cast<int>(kOffsets.size());

    // A shake around `rest`, tagged kTag.
    static engine::RefPtr<BombShake> create(engine::Vec2 rest);
    // Shakes `node`: takes over a running shake's rest position, or starts from where it is.
    static void shake(engine::Node* node);

    explicit BombShake(engine::Vec2 rest);

    engine::RefPtr<engine::Action> clone() const override;
    void update(float t) override;
    // Stopped early or at the end, the node is back at rest.
    void stop() override;

    engine::Vec2 getRest() const { return m_rest; }
    // Where the moves have taken the node after `seconds` of shaking, relative to rest.
    static engine::Vec2 offsetAt(float seconds);

private:
    engine::Vec2 m_rest;
};
