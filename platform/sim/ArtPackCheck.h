#pragma once
#include <optional>
#include <string>

namespace platform::sim {

// Whether an art pack is there to fly with. The game carries on without pictures, but then
// every sprite is a box of no size, hits go otherwise and a battle's figures are not the game's.
class ArtPackCheck {
public:
    // Null when `assetsDir` holds every frame list the loading screen registers.
    static std::optional<std::string> problem(const std::string& assetsDir);
};

} // namespace platform::sim
