#pragma once
#include <cstdint>
#include <optional>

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

    // The seed a screen takes from the clock (the current time in seconds). A run given a
    // fixed seed takes that seed instead, so that it plays alike every time, menus included.
    static int64_t clockSeed();
    static void fixClockSeed(std::optional<int64_t> seed);

private:
    uint64_t m_state = 0;
};

} // namespace engine
