#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform::sim {

// A fingerprint of the running game at one frame, for replays: the random generator's state
// (as its next two draws, taken from a copy), the score, the plane's hit points and the number
// of live objects (the battle layer's children; outside a battle, every node of the scene).
// -1 marks a value there is nothing to read for.
struct BattleDigest {
    uint64_t frame = 0;
    uint32_t random1 = 0;
    uint32_t random2 = 0;
    int score = -1;
    int hitPoints = -1;
    int objects = -1;

    bool operator==(const BattleDigest&) const = default;

    static BattleDigest take(uint64_t frame);
    // "rng=0123abcd4567ef01 score=1200 hp=87 objects=64" (without the frame).
    std::string values() const;
    // Reads what values() writes.
    static std::optional<BattleDigest> parseValues(uint64_t frame, const std::string& text);
};

} // namespace platform::sim
