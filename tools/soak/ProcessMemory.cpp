#include "tools/soak/ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

#include "engine/base/SmallObjectPool.h"
#include "tools/soak/SanitizerBuild.h"

#ifdef TESSARO_SOAK_ASAN
// Part of the sanitizers' allocator interface; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

int64_t ProcessMemory::residentKb() {
    std::ifstream statm("/proc/self/statm");
    int64_t sizePages = 0, residentPages = 0;
    if (!(statm >> sizePages >> residentPages)) return 0;
    const long pageBytes = sysconf(_SC_PAGESIZE);
    return residentPages * (pageBytes > 0 ? pageBytes : 4096) / 1024;
}

int64_t ProcessMemory::heapInUseKb() {
#ifdef TESSARO_SOAK_ASAN
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    // Blocks the engine's pool holds free for reuse are not in use.
    const struct mallinfo2 info = mallinfo2();
    const size_t used = info.uordblks + info.hblkhd;
    const size_t idle = engine::SmallObjectPool::idleBytes();
    return static_cast<int64_t>((used > idle ? used - idle : 0) / 1024);
#endif
}
