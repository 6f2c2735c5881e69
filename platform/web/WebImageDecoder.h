#pragma once
#include <optional>
#include <vector>

#include "engine/assets/Texture2D.h"

namespace platform {

// PNG and JPEG pixels for the page, decoded in the game with stb_image (the page has no
// SDL_image). The header reader of the other runtimes decides first, so every runtime agrees
// on which pictures exist and on their sizes, and oversized pictures are refused unread.
class WebImageDecoder {
public:
    static std::optional<engine::Image> decode(const std::vector<uint8_t>& bytes);
    static void install();
};

} // namespace platform
