#pragma once
#include <cstdint>

// Counts the calls of the global operator new in this program (the benchmark binaries replace
// it; the game never does), so a benchmark can report how many heap allocations a frame makes.
class AllocationCounter {
public:
    // Allocations made so far by every thread.
    static uint64_t count();
};
