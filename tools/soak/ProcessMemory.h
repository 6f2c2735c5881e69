#pragma once
#include <cstdint>

// The process's own memory as the kernel reports it (/proc/self/statm).
class ProcessMemory {
public:
    // Resident set in kilobytes; 0 where /proc cannot be read.
    static int64_t residentKb();
};
