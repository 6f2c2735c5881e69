#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "platform/desktop/SdlImageDecoder.h"
#include "platform/desktop/SdlLibraries.h"

// Pictures that once reached SDL_image loaders we do not ship, and the promise that the full
// decoder and the headless size reader agree on every picture they both accept.
using platform::SdlImageDecoder;

namespace {

// `surface` written by SDL in a format of its own choosing, as file bytes.
template <typename Save>
std::vector<uint8_t> encode(SDL_Surface* surface, Save save) {
    std::vector<uint8_t> bytes(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), int(bytes.size()));
    const bool ok = rw && save(surface, rw) == 0;
    bytes.resize(ok ? size_t(SDL_RWtell(rw)) : 0);
    if (rw) SDL_RWclose(rw);
    return bytes;
}

} // namespace

TEST(PictureRegression, OnlyPngAndJpegReachTheLoaders) {
    platform::SdlLibraries sdl(false);
    ASSERT_TRUE(sdl.ok()) << sdl.error();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const auto png = encode(surface, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
    const auto bmp = encode(surface, [](SDL_Surface* s, SDL_RWops* rw) { return SDL_SaveBMP_RW(s, rw, 0); });
    SDL_FreeSurface(surface);
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(bmp.empty());

    const auto image = SdlImageDecoder::decode(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    EXPECT_FALSE(SdlImageDecoder::decode(bmp)) << "a bitmap is no picture we ship";

    // Found by fuzzing: PNG-like bytes carrying "<svg" went to the SVG loader, which leaked.
    const std::string svgInPng = "\x89<svgPNG\r\n\x1a\n<svg width=\"3\" height=\"2\"/>";
    EXPECT_FALSE(SdlImageDecoder::decode({svgInPng.begin(), svgInPng.end()}));
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
    EXPECT_FALSE(SdlImageDecoder::decode({svg.begin(), svg.end()}));
}

// Found by fuzzing: 221 bytes of progressive JPEG claiming 15163 x 15419 pixels made the JPEG
// loader ask for more than 2 GB before failing on the missing scans.
TEST(PictureRegression, APictureClaimingTooManyPixelsIsRefusedBeforeDecoding) {
    platform::SdlLibraries sdl(false);
    ASSERT_TRUE(sdl.ok()) << sdl.error();
    const auto path = std::filesystem::path(TESSARO_FIXTURES_DIR) / "../../fuzz/corpus/picture" /
                      "oom-progressive-jpeg-15163x15419.jpg";
    const auto bytes = engine::FileUtils::readFileBytes(path.string());
    ASSERT_EQ(bytes.size(), 221u) << path;
    const auto header = engine::TextureCache::decodeSizeOnly(bytes);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 15163);
    EXPECT_EQ(header->height, 15419);
    EXPECT_FALSE(SdlImageDecoder::decode(bytes));
}

TEST(PictureRegression, FullDecoderAndSizeReaderAgreeOnTheFuzzingCorpus) {
    platform::SdlLibraries sdl(false);
    ASSERT_TRUE(sdl.ok()) << sdl.error();
    const std::filesystem::path corpus = std::filesystem::path(TESSARO_FIXTURES_DIR) / "../../fuzz/corpus/picture";
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    int decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        const auto bytes = engine::FileUtils::readFileBytes(entry.path().string());
        const auto full = SdlImageDecoder::decode(bytes);
        if (!full) continue;
        const auto header = engine::TextureCache::decodeSizeOnly(bytes);
        ASSERT_TRUE(header) << "decoded in full but refused headless";
        EXPECT_EQ(full->width, header->width);
        EXPECT_EQ(full->height, header->height);
        ++decoded;
    }
    EXPECT_GT(decoded, 0);
}
