#include "platform/web/WebImageDecoder.h"

#include <cstring>

#include "engine/assets/TextureCache.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include "stb/stb_image.h"

namespace platform {

std::optional<engine::Image> WebImageDecoder::decode(const std::vector<uint8_t>& bytes) {
    const std::optional<engine::Image> header = engine::TextureCache::decodableSize(bytes);
    if (!header) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    std::optional<engine::Image> image;
    if (width == header->width && height == header->height) {
        image.emplace();
        image->width = width;
        image->height = height;
        image->rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    }
    stbi_image_free(pixels);
    return image;
}

void WebImageDecoder::install() { engine::TextureCache::shared().setDecoder(&WebImageDecoder::decode); }

} // namespace platform
