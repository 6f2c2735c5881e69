#include "platform/desktop/SdlImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/assets/TextureCache.h"

namespace platform {

std::optional<engine::Image> SdlImageDecoder::decode(const std::vector<uint8_t>& bytes) {
    // The header reader of the headless runtime decides first: the picture is refused before
    // any pixel is allocated when it is too large, and every runtime agrees on its size.
    const std::optional<engine::Image> header = engine::TextureCache::decodableSize(bytes);
    if (!header) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return std::nullopt;
    // Only the two formats we ship: left to itself SDL_image picks any loader it has (SVG,
    // TGA, XCF ...) from the first bytes, and its SVG loader leaks on every call.
    SDL_Surface* loaded = bytes[0] == 0x89 ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return std::nullopt;
    if (loaded->w != header->width || loaded->h != header->height) {
        SDL_FreeSurface(loaded);
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;

    std::optional<engine::Image> image;
    if (SDL_LockSurface(rgba) == 0) {  // its size is the checked header's
        image.emplace();
        image->width = rgba->w;
        image->height = rgba->h;
        const size_t row = size_t(rgba->w) * 4;
        image->rgba.resize(row * size_t(rgba->h));
        const auto* src = static_cast<const uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(image->rgba.data() + row * size_t(y), src + size_t(rgba->pitch) * size_t(y), row);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return image;
}

void SdlImageDecoder::install() { engine::TextureCache::shared().setDecoder(&SdlImageDecoder::decode); }

} // namespace platform
