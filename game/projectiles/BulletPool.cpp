#include "game/projectiles/BulletPool.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

#include "engine/assets/SpriteFrameCache.h"
#include "game/projectiles/CBullet.h"

namespace {

// A kept bullet is touched by nobody until it is taken: a stale pointer to it is caught as a
// use after free would be.
void poison(CBullet* bullet) { ASAN_POISON_MEMORY_REGION(bullet, sizeof(CBullet)); }
void unpoison(CBullet* bullet) { ASAN_UNPOISON_MEMORY_REGION(bullet, sizeof(CBullet)); }

} // namespace

engine::RefPtr<BulletPool> BulletPool::create() { return engine::makeRef<BulletPool>(); }

BulletPool::~BulletPool() { destroyKept(); }

engine::RefPtr<CBullet> BulletPool::take() {
    engine::RefPtr<CBullet> bullet;
    if (m_vKept.empty()) {
        bullet = engine::makeRef<CBullet>();
        // Room to keep every bullet made, so taking one back never grows the list: it grows
        // here, as rarely as the battle reaches a new most bullets.
        if (m_vKept.capacity() < ++m_nMade) m_vKept.reserve(2 * m_nMade);
    } else {
        CBullet* kept = m_vKept.back();
        m_vKept.pop_back();
        unpoison(kept);
        bullet = kept;
    }
    bullet->m_pPool = this;
    return bullet;
}

bool BulletPool::keep(CBullet& bullet) {
    if (m_bClosed) return false;
    // Letting go of what the bullet holds may bring other bullets back here meanwhile.
    bullet.resetAsNew();
    m_vKept.push_back(&bullet);
    poison(&bullet);
    return true;
}

engine::RefPtr<engine::SpriteFrame> BulletPool::stillFrame(BULLET_KINDS look, std::string_view name) {
    const engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    if (look < 0 || size_t(look) >= m_stillFrames.size()) return cache.getSpriteFrameByName(name);
    StillFrame& still = m_stillFrames[size_t(look)];
    if (!still.known || still.generation != cache.generation()) {
        still.frame = cache.getSpriteFrameByName(name);
        still.generation = cache.generation();
        still.known = true;
    }
    return still.frame;
}

void BulletPool::close() {
    m_bClosed = true;
    destroyKept();
}

void BulletPool::destroyKept() {
    std::vector<CBullet*> kept;
    kept.swap(m_vKept);
    for (CBullet* bullet : kept) {
        unpoison(bullet);
        delete bullet;
    }
}
