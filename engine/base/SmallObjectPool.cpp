#include "engine/base/SmallObjectPool.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <vector>

#include "engine/base/AddressSanitizer.h"

namespace engine {

namespace {

constexpr bool kPooled = !kUnderAddressSanitizer;

// Blocks up to kFineLargest come in steps of kGrain; above it, in powers of two up to kLargest,
// the sizes a growing list of a busy node asks for.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kFineLargest = 1024;
constexpr std::size_t kFineClasses = kFineLargest / kGrain;
constexpr std::size_t kLargest = 16 * 1024;
constexpr std::size_t kClasses = kFineClasses + 4;  // 2, 4, 8 and 16 KiB
// A class's first chunk; each later one is twice the one before, up to kMaxChunkBytes, so a
// working set that creeps up now and then asks the heap ever more rarely.
constexpr std::size_t kChunkBytes = 8 * 1024;
constexpr std::size_t kMaxChunkBytes = 64 * 1024;

constexpr std::size_t classOf(std::size_t size) {
    if (size <= kFineLargest) return (size - 1) / kGrain;
    std::size_t index = kFineClasses;
    for (std::size_t block = 2 * kFineLargest; block < size; block *= 2) ++index;
    return index;
}

constexpr std::size_t blockBytesOf(std::size_t index) {
    return index < kFineClasses ? (index + 1) * kGrain : kFineLargest << (index - kFineClasses + 1);
}

static_assert(classOf(kLargest) == kClasses - 1 && blockBytesOf(kClasses - 1) == kLargest);
static_assert(classOf(kFineLargest + 1) == kFineClasses && blockBytesOf(kFineClasses) == 2 * kFineLargest);

struct FreeBlock {
    FreeBlock* next;
};

class Pools {
public:
    void* take(std::size_t size) {
        const std::size_t index = classOf(size);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_free[index]) grow(index);
        FreeBlock* block = m_free[index];
        m_free[index] = block->next;
        m_idle -= blockBytesOf(index);
        return block;
    }

    void give(void* p, std::size_t size) noexcept {
        const std::size_t index = classOf(size);
        std::lock_guard<std::mutex> lock(m_mutex);
        auto* block = static_cast<FreeBlock*>(p);
        block->next = m_free[index];
        m_free[index] = block;
        m_idle += blockBytesOf(index);
    }

    std::size_t idle() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_idle;
    }

private:
    void grow(std::size_t index) {
        const std::size_t blockBytes = blockBytesOf(index);
        std::size_t& chunkBytes = m_nextChunkBytes[index];
        if (chunkBytes == 0) chunkBytes = std::max(kChunkBytes, 2 * blockBytes);
        const std::size_t count = chunkBytes / blockBytes;
        chunkBytes = std::min(2 * chunkBytes, std::max(kMaxChunkBytes, chunkBytes));
        auto* chunk = static_cast<unsigned char*>(::operator new(blockBytes * count));
        m_chunks.push_back(chunk);
        m_idle += blockBytes * count;
        for (std::size_t i = count; i > 0; --i) {
            auto* block = reinterpret_cast<FreeBlock*>(chunk + (i - 1) * blockBytes);
            block->next = m_free[index];
            m_free[index] = block;
        }
    }

    std::mutex m_mutex;
    std::array<FreeBlock*, kClasses> m_free{};
    std::array<std::size_t, kClasses> m_nextChunkBytes{};
    std::vector<unsigned char*> m_chunks;  // kept for the life of the process
    std::size_t m_idle = 0;
};

// Never destroyed: objects freed during the process's exit still come back here.
Pools& pools() {
    static Pools* instance = new Pools;
    return *instance;
}

bool pooledSize(std::size_t size) { return kPooled && size > 0 && size <= kLargest; }

} // namespace

void* SmallObjectPool::allocate(std::size_t size) {
    return pooledSize(size) ? pools().take(size) : ::operator new(size);
}

std::size_t SmallObjectPool::idleBytes() { return kPooled ? pools().idle() : 0; }

void SmallObjectPool::deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (pooledSize(size))
        pools().give(block, size);
    else
        ::operator delete(block);
}

} // namespace engine
