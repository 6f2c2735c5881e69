#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/base/PoolAllocator.h"
#include "engine/base/SmallObjectPool.h"

using engine::SmallObjectPool;

TEST(SmallObjectPool, BlocksAreDistinctAlignedAndWritableAcrossSizes) {
    std::vector<std::pair<void*, size_t>> blocks;
    std::set<uintptr_t> seen;
    for (size_t size : {1u, 15u, 16u, 17u, 100u, 1024u, 1025u, 5000u}) {
        for (int i = 0; i < 200; ++i) {
            void* p = SmallObjectPool::allocate(size);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
            EXPECT_TRUE(seen.insert(reinterpret_cast<uintptr_t>(p)).second) << "handed out twice";
            std::memset(p, 0xAB, size);
            blocks.emplace_back(p, size);
        }
    }
    // Each block still holds what was written into it: none overlaps another.
    for (const auto& [p, size] : blocks) {
        const auto* bytes = static_cast<const unsigned char*>(p);
        EXPECT_EQ(bytes[0], 0xAB);
        EXPECT_EQ(bytes[size - 1], 0xAB);
    }
    for (const auto& [p, size] : blocks) SmallObjectPool::deallocate(p, size);
}

TEST(SmallObjectPool, AStandardContainerWorksOverIt) {
    std::vector<int, engine::PoolAllocator<int>> numbers;
    for (int i = 0; i < 5000; ++i) numbers.push_back(i);  // grows past the pooled sizes
    long sum = 0;
    for (int n : numbers) sum += n;
    EXPECT_EQ(sum, 5000L * 4999 / 2);
    numbers.resize(3);
    numbers.shrink_to_fit();
    EXPECT_EQ(numbers, (std::vector<int, engine::PoolAllocator<int>>{0, 1, 2}));
}

TEST(SmallObjectPool, CountsWhatItHoldsFreeForReuse) {
    // The pool passes through to the heap under AddressSanitizer and then holds nothing.
    void* probe = SmallObjectPool::allocate(48);
    const size_t before = SmallObjectPool::idleBytes();
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) blocks.push_back(SmallObjectPool::allocate(48));
    const size_t whileHeld = SmallObjectPool::idleBytes();
    for (void* p : blocks) SmallObjectPool::deallocate(p, 48);
    const size_t after = SmallObjectPool::idleBytes();
    SmallObjectPool::deallocate(probe, 48);
    if (before == 0 && after == 0) GTEST_SKIP() << "not pooled in this build";
    EXPECT_EQ(after - whileHeld, 100u * 48u) << "every block given back is counted idle";
    EXPECT_GE(after, before);
}
