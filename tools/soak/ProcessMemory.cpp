#include "tools/soak/ProcessMemory.h"

#include <unistd.h>

#include <fstream>

int64_t ProcessMemory::residentKb() {
    std::ifstream statm("/proc/self/statm");
    int64_t sizePages = 0, residentPages = 0;
    if (!(statm >> sizePages >> residentPages)) return 0;
    const long pageBytes = sysconf(_SC_PAGESIZE);
    return residentPages * (pageBytes > 0 ? pageBytes : 4096) / 1024;
}
