#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include "engine/assets/FileUtils.h"
#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/SdlImageDecoder.h"
#include "platform/desktop/SdlLibraries.h"
#include "platform/desktop/TextRasterizer.h"

using platform::SdlImageDecoder;
using platform::TextRasterizer;

namespace {
std::vector<uint8_t> fixture(const char* name) {
    return engine::FileUtils::readFileBytes(std::string(TESSARO_FIXTURES_DIR) + "/engine/" + name);
}
} // namespace

TEST(SdlImageDecoder, DecodesWholePicturesAndRefusesBrokenOnes) {
    platform::SdlLibraries sdl(false);
    ASSERT_TRUE(sdl.ok()) << sdl.error();
    for (const char* name : {"tiny.png", "tiny.jpg", "progressive.jpg"}) {
        SCOPED_TRACE(name);
        const auto bytes = fixture(name);
        ASSERT_FALSE(bytes.empty());
        const auto image = SdlImageDecoder::decode(bytes);
        ASSERT_TRUE(image);
        EXPECT_GT(image->width, 0);
        EXPECT_EQ(image->rgba.size(), size_t(image->width) * size_t(image->height) * 4);
    }
    EXPECT_FALSE(SdlImageDecoder::decode(fixture("truncated.png")));
    EXPECT_FALSE(SdlImageDecoder::decode({}));
    EXPECT_FALSE(SdlImageDecoder::decode({'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}));
}

TEST(FontLibrary, ArialAndChineseTextGetFontsThatHaveTheirGlyphs) {
    platform::SdlLibraries sdl(false);
    ASSERT_TRUE(sdl.ok()) << sdl.error();
    platform::FontLibrary fonts;
    const auto latin = fonts.resolve("Arial", false);
    const auto cjk = fonts.resolve("Arial", true);
    if (latin.path.empty() || cjk.path.empty()) GTEST_SKIP() << "fontconfig finds no fonts on this machine";

    TTF_Font* latinFace = fonts.font("Arial", false, 20);
    TTF_Font* cjkFace = fonts.font("Arial", true, 20);
    ASSERT_TRUE(latinFace && cjkFace);
    EXPECT_TRUE(TTF_GlyphIsProvided32(latinFace, U'A'));
    EXPECT_TRUE(TTF_GlyphIsProvided32(cjkFace, U'\u4E2D')) << cjk.path;  // 中
    EXPECT_EQ(fonts.font("Arial", false, 20), latinFace);              // cached
}

TEST(TextRasterizer, PicksTheFontAndSizePerString) {
    EXPECT_FALSE(TextRasterizer::needsCjkFont("Score 1200"));
    EXPECT_TRUE(TextRasterizer::needsCjkFont("\xe5\x88\x86\xe6\x95\xb0 1200"));  // 分数 1200
    EXPECT_FALSE(TextRasterizer::needsCjkFont("\xc3\xa9t\xc3\xa9"));            // été
    const struct {
        float points, scale;
        int pixels;
    } sizes[] = {{20, 1, 20}, {20, 1.25f, 25}, {40, 1.25f, 52}, {40, 1.3f, 52}, {0, 1, 0}, {0.2f, 1, 1}, {1000, 2, 400}};
    for (const auto& s : sizes) EXPECT_EQ(TextRasterizer::pixelSizeFor(s.points, s.scale), s.pixels) << s.points << " " << s.scale;
}
