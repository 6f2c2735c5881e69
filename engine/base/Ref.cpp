/*
 * Keeps an atomic count of live objects and takes their memory from the small-object pool.
 */
#include "engine/base/Ref.h"

#include <atomic>

#include "engine/base/SmallObjectPool.h"

namespace engine {

namespace {
std::atomic<long> g_liveRefs{0};
}

Ref::Counter::Counter() { ++g_liveRefs; }
Ref::Counter::~Counter() { --g_liveRefs; }

void* Ref::operator new(std::size_t size) { return SmallObjectPool::allocate(size); }

// The virtual destructor makes delete pass the most-derived object's size, matching its
// allocation.
void Ref::operator delete(void* block, std::size_t size) noexcept { SmallObjectPool::deallocate(block, size); }

long Ref::liveCount() { return g_liveRefs.load(); }

} // namespace engine
