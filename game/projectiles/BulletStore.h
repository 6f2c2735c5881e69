#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/projectiles/BulletMath.h"

class CBullet;

// What the enemy bullets on one battle layer that may just fly on keep from frame to frame, as
// a structure of arrays: position, motion, rotation, spin, age, and the reach and screen that
// their shape gives. A stretch of such bullets whose updates come one after another is stepped
// from here in one pass: the arrays are read, each node gets its new position and rotation, and
// the bullets' own memory is not touched. A bullet whose reach meets a plane's gate, and any
// other bullet, takes its own update in its turn.
//
// The node stays what every other object reads. Each entry watches its node (the node's change
// watch), so a move, turn, resize or new tag from outside makes the entry read its bullet again
// before its next step; the bullet's own changes outside a step (a hit, a new target, its own
// update) go through CBullet::releaseFromStore. While an entry steps its bullet, its age is the
// bullet's; it is written back whenever the bullet takes its own update or leaves.
//
// Entries are kept in the order the bullets came onto the layer, which is nearly always the
// order their updates were scheduled in: a frame's steps follow a cursor through the arrays
// and fall back on the index each bullet keeps when they meet one out of order.
class BulletStore {
public:
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

    BulletStore() = default;
    BulletStore(const BulletStore&) = delete;
    BulletStore& operator=(const BulletStore&) = delete;
    ~BulletStore();

    // Can `bullet` ever be stepped from a store (an enemy bullet of a kind that flies straight)?
    static bool admits(const CBullet& bullet);
    // `bullet` came onto the layer (admits held).
    void enter(CBullet& bullet);
    // `bullet` leaves the layer.
    void leave(CBullet& bullet);
    // `bullet`'s own state is about to change outside a step: its age goes back to it and its
    // entry reads it again before its next step.
    void release(uint32_t index);

    // The entry of `bullet` when it is ready to be stepped from here (it just flies on, as
    // read again if anything changed it), or kNone: it takes its own update. `frame` is the
    // director's frame: a frame's look-ups follow a cursor from the first entry.
    // Inline (defined after CBullet): every member of a run asks, and nearly always it is the
    // entry under the cursor.
    inline uint32_t readyEntry(const CBullet& bullet, uint64_t frame);

    // The new state of a stretch of entries [first, first + count), worked out by advance()
    // and written by commit(): kept apart, so an entry the stretch did not reach stays as it
    // was. Entries between the members (holes, bullets updated elsewhere) are worked out too,
    // and never written.
    struct Pass {
        static constexpr size_t kCapacity = 256;
        uint32_t first = 0;
        size_t count = 0;
        std::array<float, kCapacity> x, y, rotation;
        std::array<int32_t, kCapacity> leaving, mayHit, member;
    };
    // The tight pass over the stretch: each bullet's off-screen test and its new position and
    // rotation. True when some bullet stays on screen.
    bool advance(Pass& pass, float dt) const;
    // Marks the staying bullets whose reach meets one of `count` plane gates (all of them past
    // a short list): those take their own update, which tests them in full.
    void markReach(Pass& pass, const BulletMath::Extent* gates, size_t count) const;
    // The members from `from` on take what the pass found, into their nodes too, up to the
    // first that may hit: its place in the pass, or the pass's count.
    size_t commitUntilHit(const Pass& pass, size_t from, float dt);
    CBullet& bulletAt(uint32_t i) const { return *m_bullets[i]; }

    size_t size() const { return m_bullets.size() - m_holes; }

private:
    // A node's change watch points at one of these.
    struct Watch {
        bool changed = false;
    };

    // Does the bullet's node still raise this entry's flag (nothing else took its watch)?
    inline bool ownsWatch(const CBullet& bullet, uint32_t i) const;
    uint32_t find(const CBullet& bullet, uint64_t frame);
    uint32_t readyEntryFound(const CBullet& bullet, uint64_t frame);
    // The entry reads its bullet again; false when that bullet does not just fly on.
    bool load(uint32_t i);
    void watchAll();
    void compact();

    std::vector<CBullet*> m_bullets;  // null: a hole left by a bullet that left
    std::vector<Watch> m_watch;
    std::vector<uint8_t> m_ready;     // the entry steps its bullet (what it read just flies on)
    std::vector<float> m_x, m_y, m_speed, m_dirX, m_dirY, m_rotation, m_spinRate, m_age, m_radius;
    std::vector<float> m_minX, m_maxX, m_minY, m_maxY;  // the screen beyond which the bullet is off it
    size_t m_holes = 0;
    uint32_t m_cursor = 0;
    uint64_t m_frame = std::numeric_limits<uint64_t>::max();
};
