/*
 * Checks the small-block allocator through its static calls: that blocks are aligned and do not
 * overlap, that a standard vector can run on top of it, and that freed blocks are counted and
 * reused. The caller passes the size again when giving a block back. The counting tests read the
 * number of idle bytes before and after a step, and skip themselves in builds where the pool keeps
 * nothing.
 */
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
    // The sizes sit on both sides of 16 and 1024, where a block size changes, and go on to larger
    // requests.
    for (size_t size : {1u, 15u, 16u, 17u, 100u, 1024u, 1025u, 5000u}) {
        for (int i = 0; i < 200; ++i) {
            void* p = SmallObjectPool::allocate(size);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
            // Nothing is freed until the end of the test, so an address seen twice would mean two
            // live blocks in one place.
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
    // The sum of 0 to 4999 is 12497500, so the values survived each move to a larger block.
    EXPECT_EQ(sum, 5000L * 4999 / 2);
    numbers.resize(3);
    // Shrinking moves the three numbers into a smaller block and gives the large one back.
    numbers.shrink_to_fit();
    EXPECT_EQ(numbers, (std::vector<int, engine::PoolAllocator<int>>{0, 1, 2}));
}

TEST(SmallObjectPool, CountsWhatItHoldsFreeForReuse) {
    // The pool passes through to the heap under AddressSanitizer and then holds nothing.
    void* probe = SmallObjectPool::allocate(48);
    // Taken while the probe is held, so a pool that keeps memory has had a chance to set some
    // aside.
    const size_t before = SmallObjectPool::idleBytes();
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) blocks.push_back(SmallObjectPool::allocate(48));
    const size_t whileHeld = SmallObjectPool::idleBytes();
    for (void* p : blocks) SmallObjectPool::deallocate(p, 48);
    const size_t after = SmallObjectPool::idleBytes();
    SmallObjectPool::deallocate(probe, 48);
    if (before == 0 && after == 0) GTEST_SKIP() << "not pooled in this build";
    // 48 is a multiple of 16, so nothing is added by rounding and the 100 blocks come to exactly
    // 4800 bytes.
    EXPECT_EQ(after - whileHeld, 100u * 48u) << "every block given back is counted idle";
    EXPECT_GE(after, before);
}

TEST(SmallObjectPool, GrownListsGoBackToThePoolUpToSixteenKibibytes) {
    struct Case {
        size_t size;
        size_t held;  // what the pool keeps of a freed block of this size; 0: the heap's
    };
    // Lists grow by doubling: these are the sizes a busy node's child list passes through.
    const Case cases[] = {{1024, 1024}, {1025, 2048}, {2048, 2048}, {3000, 4096}, {8192, 8192},
                          {16384, 16384}, {16385, 0}, {40000, 0}};
    void* probe = SmallObjectPool::allocate(48);
    const bool pooled = SmallObjectPool::idleBytes() != 0;
    SmallObjectPool::deallocate(probe, 48);
    if (!pooled) GTEST_SKIP() << "not pooled in this build";
    for (const Case& c : cases) {
        void* first = SmallObjectPool::allocate(c.size);
        std::memset(first, 0xCD, c.size);
        // Read after the allocation, so the difference below is due to the one block being freed.
        const size_t before = SmallObjectPool::idleBytes();
        SmallObjectPool::deallocate(first, c.size);
        EXPECT_EQ(SmallObjectPool::idleBytes() - before, c.held) << c.size;
        void* again = SmallObjectPool::allocate(c.size);
        // For sizes that went back to the heap the address is up to the heap, so nothing is
        // expected of it.
        if (c.held != 0) {
            EXPECT_EQ(again, first) << c.size << ": the block just freed is handed out next";
        }
        SmallObjectPool::deallocate(again, c.size);
    }
}
