#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// FNV-1a, 64 bits: tells one text from another (a store's checksum, the rules a replay was
// recorded on). Not a defence against someone who crafts a collision on purpose.
class Fnv1a {
public:
    static constexpr uint64_t hash(std::string_view bytes) {
        uint64_t h = 0xcbf29ce484222325ULL;
        for (const char c : bytes) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ULL;
        }
        return h;
    }
};

} // namespace engine
