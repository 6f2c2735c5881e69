#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/SpriteFrameCache.h"

// Frame lists that once broke the cache's promise that every frame it keeps lies on its
// texture, and a replay of the fuzzing corpus of frame lists against that promise.
using namespace engine;

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every frame as it will be drawn lies on the texture.
void expectAllOnTexture(const SpriteFrameCache& cache, const Texture2D& texture, const std::string& what) {
    for (const std::string& name : cache.frameNames()) {
        RefPtr<SpriteFrame> frame = cache.getSpriteFrameByName(name);
        ASSERT_TRUE(frame) << what << ": " << name;
        const Rect& r = frame->rect();
        const float sheetW = frame->rotated() ? r.size.height : r.size.width;
        const float sheetH = frame->rotated() ? r.size.width : r.size.height;
        EXPECT_LE(r.origin.x + sheetW, float(texture.pixelsWide())) << what << ": " << name;
        EXPECT_LE(r.origin.y + sheetH, float(texture.pixelsHigh())) << what << ": " << name;
    }
}

std::string format1List(const std::string& name, const std::string& rect) {
    return "<plist><dict><key>frames</key><dict><key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>rotated</key><true/></dict></dict><key>metadata</key><dict><key>format</key>"
           "<integer>1</integer></dict></dict></plist>";
}

} // namespace

// Format 1 never turns a frame, so its "rotated" flag must not decide whether it fits.
TEST(FrameListRegression, Format1FramesAreCheckedAgainstTheTextureUnturned) {
    auto texture = makeRef<Texture2D>("sheet.png", Image{64, 32, {}});
    SpriteFrameCache cache;
    // 20 x 8 at x 54: fits only if it were turned; it is drawn as it stands.
    EXPECT_EQ(cache.addSpriteFramesWithData(format1List("wide.png", "{{54,0},{20,8}}"), texture), 0);
    // 8 x 30 at x 50: fits as it stands, would not if turned.
    EXPECT_EQ(cache.addSpriteFramesWithData(format1List("tall.png", "{{50,0},{8,30}}"), texture), 1);
    ASSERT_TRUE(cache.hasFrame("tall.png"));
    EXPECT_FALSE(cache.getSpriteFrameByName("tall.png")->rotated());
    expectAllOnTexture(cache, *texture, "format 1");
}

TEST(FrameListRegression, FuzzingCorpusKeepsEveryFrameOnItsTexture) {
    const std::filesystem::path corpus = std::filesystem::path(TESSARO_FIXTURES_DIR) / "../../fuzz/corpus/framelist";
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    int lists = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string text = readText(entry.path());
        for (const Image& image : {Image{4096, 4096, {}}, Image{64, 32, {}}}) {
            auto texture = makeRef<Texture2D>("sheet.png", image);
            SpriteFrameCache cache;
            cache.addSpriteFramesWithData(text, texture);
            expectAllOnTexture(cache, *texture, entry.path().filename().string());
        }
        ++lists;
    }
    EXPECT_GT(lists, 0);
}
