#include "engine/base/Ref.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<long> g_liveRefs{0};
}

Ref::Counter::Counter() { ++g_liveRefs; }
Ref::Counter::~Counter() { --g_liveRefs; }

long Ref::liveCount() { return g_liveRefs.load(); }

} // namespace engine
