// Pictures: the size-only reader every headless run uses and, where SDL_image is at hand,
// the full decoder of the desktop runtime. Both refuse or give a sane picture, and when both
// accept a file they agree on its size (layouts must not differ between runtimes).
#include <cstdint>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "fuzz/FuzzSupport.h"
#if TESSARO_FUZZ_SDL_IMAGE
#include "platform/desktop/SdlImageDecoder.h"
#endif

#if TESSARO_FUZZ_SDL_IMAGE
// SDL keeps a few lazily made allocations for the life of the process (error text, loader
// state); making them before the first input keeps them out of the leak check.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const char kWarmUp[][16] = {"<svg", "\x89PNG\r\n", "\xff\xd8\xff", "GIF89a", "BM"};
    for (const char* text : kWarmUp) (void)platform::SdlImageDecoder::decode({text, text + 15});
    return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::vector<uint8_t> bytes(data, data + size);
    const auto header = engine::TextureCache::decodeSizeOnly(bytes);
    if (header) {
        FUZZ_CHECK(header->width > 0 && header->height > 0);
        FUZZ_CHECK(header->rgba.empty());
    }
#if TESSARO_FUZZ_SDL_IMAGE
    const auto full = platform::SdlImageDecoder::decode(bytes);
    if (full) {
        FUZZ_CHECK(full->width > 0 && full->height > 0);
        FUZZ_CHECK(full->rgba.size() == size_t(full->width) * size_t(full->height) * 4);
        if (header) FUZZ_CHECK(header->width == full->width && header->height == full->height);
    }
#endif
    return 0;
}
