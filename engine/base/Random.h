#pragma once
#include <cstdint>

namespace engine {

// The one seedable generator of the game: the C library's 48-bit linear-congruential
// generator (srand48/lrand48 constants), kept in-process so every runtime replays alike.
class Random {
public:
    explicit Random(int64_t seed = 0) { setSeed(seed); }

    void setSeed(int64_t seed);
    // 31-bit draw, as lrand48.
    int32_t next31();
    // Uniform real in [0, 1): a 31-bit draw times 2^-31.
    float uniform();
    double uniformDouble();

    static Random& shared();

private:
    uint64_t m_state = 0;
};

} // namespace engine
