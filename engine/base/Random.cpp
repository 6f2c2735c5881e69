/*
 * Steps a 48-bit state and scales its top 31 bits into reals; each draw advances the state once,
 * so call order determines the sequence.
 */
#include "engine/base/Random.h"

#include <ctime>

namespace engine {

namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xBULL;
constexpr uint64_t kMask = (1ULL << 48) - 1;

std::optional<int64_t>& fixedClockSeed() {
    static std::optional<int64_t> seed;
    return seed;
}
} // namespace

void Random::setSeed(int64_t seed) {
    // The mask keeps only the seed's low 32 bits, so seeds 2^32 apart replay alike.
    m_state = ((static_cast<uint64_t>(seed) << 16) | 0x330EULL) & kMask;
}

int32_t Random::next31() {
    // Unsigned overflow is harmless: wrapping at 2^64 preserves the low 48 bits.
    m_state = (kMultiplier * m_state + kIncrement) & kMask;
    return static_cast<int32_t>(m_state >> 17);
}

double Random::uniformDouble() { return next31() * (1.0 / 2147483648.0); }

float Random::uniform() {
    // Rounding to float can reach 1.0 for the largest draws; keep the half-open range.
    float v = static_cast<float>(uniformDouble());
    return v < 1.0f ? v : 0.99999994f;
}

Random& Random::shared() {
    static Random instance;
    return instance;
}

int64_t Random::clockSeed() { return fixedClockSeed().value_or(static_cast<int64_t>(std::time(nullptr))); }

void Random::fixClockSeed(std::optional<int64_t> seed) { fixedClockSeed() = seed; }

} // namespace engine
