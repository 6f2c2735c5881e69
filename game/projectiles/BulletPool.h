#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"
#include "game/projectiles/BulletKinds.h"

class CBullet;

// The bullets of one battle that have left it, kept for the next ones: a battle fires dozens
// a frame, and a kept node is made ready again without the heap, the node's construction or its
// destruction. A bullet made from the pool comes back to it when its last reference goes,
// already reset to what a new bullet is. Each bullet it makes holds the pool, so a bullet that
// outlives its battle finds it still there; once closed (the battle is over) the pool lets go of
// what it keeps and destroys what still comes back.
class BulletPool : public engine::Ref {
public:
    static engine::RefPtr<BulletPool> create();
    ~BulletPool() override;

    // A new bullet: a kept one when there is one, else a newly made one.
    engine::RefPtr<CBullet> take();
    // Takes back a bullet whose last reference has gone (false when closed: destroy it then).
    bool keep(CBullet& bullet);
    // The battle is over: what is kept is destroyed, and so is whatever comes back later.
    void close();

    // The one picture of a still look, named `name`, as the sprite-frame cache has it: looked up
    // once, and again only once the cache has changed.
    engine::RefPtr<engine::SpriteFrame> stillFrame(BULLET_KINDS look, std::string_view name);

    size_t keptCount() const { return m_vKept.size(); }
    bool isClosed() const { return m_bClosed; }

private:
    void destroyKept();

    // Reset, referenced by nothing, and under AddressSanitizer poisoned until taken.
    std::vector<CBullet*> m_vKept;
    size_t m_nMade = 0;  // bullets this pool has made
    bool m_bClosed = false;

    struct StillFrame {
        bool known = false;
        uint64_t generation = 0;
        engine::RefPtr<engine::SpriteFrame> frame;
    };
    std::array<StillFrame, BT_BULLET15 + 1> m_stillFrames;
};
