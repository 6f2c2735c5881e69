#pragma once
#include <cstdint>

// The process's own memory.
class ProcessMemory {
public:
    // Resident set in kilobytes, as the kernel reports it (/proc/self/statm); 0 where /proc
    // cannot be read.
    static int64_t residentKb();
    // Heap blocks the program holds now, in kilobytes: what it allocated and has not freed.
    // Unlike the resident set it leaves out what the allocator and the engine's small-object
    // pool keep for reuse, and under AddressSanitizer the freed blocks it holds back to catch
    // late uses.
    static int64_t heapInUseKb();
};
