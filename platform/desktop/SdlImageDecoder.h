#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/assets/Texture2D.h"

namespace platform {

// Full decoding of PNG and JPEG file bytes to RGBA8 with SDL_image, for the texture cache of
// every runtime that draws pixels. Safe on the loader thread: it touches no shared state.
class SdlImageDecoder {
public:
    static std::optional<engine::Image> decode(const std::vector<uint8_t>& bytes);
    // Installs decode() into engine::TextureCache::shared().
    static void install();
};

} // namespace platform
