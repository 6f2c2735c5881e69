#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "game/projectiles/TargetIndex.h"

class CBullet;

// The enemy bullets of one run of updates that just fly on (flying, straight, aiming at
// nothing), gathered in order of scheduling from one layer and stepped together as a structure
// of arrays: one tight pass over them does the off-screen test, the motion, the spin and the
// age, and a second tests each one's reach against the planes' gates. Their nodes are written
// once, in order; the few whose reach meets a gate go through their own full update instead,
// in their turn.
//
// What is gathered is a copy: the nodes stay what every other object reads, and nothing but
// their own update changes them between the gather and the write, since a bullet that only
// flies on changes nothing else. The arithmetic is the per-bullet update's, in its order, so
// the results are the same to the bit.
class BulletBatch {
public:
    static constexpr size_t kCapacity = 256;

    // Can `bullet` join a batch of `layer` (null: a new batch takes the bullet's own layer)?
    static bool canJoin(const CBullet& bullet, const engine::Node* layer);

    void clear() {
        m_count = 0;
        m_layer = nullptr;
    }
    bool empty() const { return m_count == 0; }
    bool full() const { return m_count == kCapacity; }
    size_t size() const { return m_count; }
    engine::Node* layer() const { return m_layer; }

    // Gathers `bullet` (canJoin held); `after` is where its run stands once past it.
    void add(CBullet& bullet, engine::Scheduler::Run::Mark after);

    // The tight pass: each bullet's off-screen test, its new position, rotation and age.
    // True when some bullet stays on screen (only those test their reach).
    bool advance(float dt);
    // Marks the bullets that stay and whose reach meets the gate of a plane of `planes` (all of
    // them past a short list). Only those can hit.
    void markReach(const TargetIndex::View& planes);

    CBullet& bullet(size_t i) const { return *m_bullets[i]; }
    engine::Scheduler::Run::Mark markAfter(size_t i) const { return m_after[i]; }
    bool mayHit(size_t i) const { return m_mayHit[i] != 0; }
    // What advance() found for bullet i, into its node.
    void writeBack(size_t i) const;

private:
    template <class T>
    using Column = std::array<T, kCapacity>;

    engine::Node* m_layer = nullptr;
    size_t m_count = 0;
    Column<CBullet*> m_bullets;
    Column<engine::Scheduler::Run::Mark> m_after;
    // As gathered.
    Column<float> m_x, m_y, m_speed, m_dirX, m_dirY, m_rotation, m_spinRate, m_age, m_radius;
    Column<float> m_minX, m_maxX, m_minY, m_maxY;  // the screen beyond which the bullet is off it
    Column<uint8_t> m_cornerPlaced;                 // placed by its corner: the full test decides
    // As advanced.
    Column<float> m_newX, m_newY, m_newRotation, m_newAge;
    Column<uint8_t> m_leaving, m_mayHit;
};
